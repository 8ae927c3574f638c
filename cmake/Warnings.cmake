# Project-wide compile settings, applied to every target through this interface library.
add_library(plectora_options INTERFACE)
target_compile_options(plectora_options INTERFACE -Wall -Wextra -Wpedantic)
if(PLECTORA_WERROR)
  target_compile_options(plectora_options INTERFACE -Werror)
endif()
# The program's own code also keeps every conversion that can change a value explicit; the
# tests, which compare such values on purpose, are left without these two.
set(PLECTORA_SOURCE_WARNINGS -Wconversion -Wsign-conversion)
if(PLECTORA_SANITIZE)
  target_compile_options(plectora_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(plectora_options INTERFACE -fsanitize=address,undefined)
endif()
if(PLECTORA_FUZZ)
  target_compile_options(plectora_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined)
  target_link_options(plectora_options INTERFACE -fsanitize=address,undefined)
endif()
