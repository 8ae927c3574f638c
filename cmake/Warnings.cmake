# Project-wide compile settings, applied to every target through this interface library.
add_library(plectora_options INTERFACE)
target_compile_options(plectora_options INTERFACE -Wall -Wextra -Wpedantic)
if(PLECTORA_SANITIZE)
  target_compile_options(plectora_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(plectora_options INTERFACE -fsanitize=address,undefined)
endif()
if(PLECTORA_FUZZ)
  target_compile_options(plectora_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined)
  target_link_options(plectora_options INTERFACE -fsanitize=address,undefined)
endif()
