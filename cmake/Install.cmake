# Install rules and the Debian package.
#
# The package holds every install() rule of the project, whichever folder declares it (a
# plugin's rule under lib/lv2, say): no components are used, so CPack runs the whole install.
# Its dependencies are found by dpkg-shlibdeps from the installed programs and libraries, so
# a library linked later is named without a change here; only what is loaded by name at run
# time is listed by hand.
include(GNUInstallDirs)

set(PLECTORA_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/plectora)
set(PLECTORA_CONTACT "Plectora developers <plectora@users.noreply.example.org>")
find_program(GZIP_EXECUTABLE gzip REQUIRED)

# Manual pages and the change log go compressed, as Debian's policy has them; -n leaves the
# name and time out, so that the same source gives the same bytes.
function(plectora_gzip target source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${GZIP_EXECUTABLE} -9 -n -c ${source} > ${output}
    DEPENDS ${source} VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${output})
  set_property(GLOBAL APPEND PROPERTY PLECTORA_INSTALLED ${target})
endfunction()

if(TARGET plectora)
  install(TARGETS plectora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set_property(GLOBAL APPEND PROPERTY PLECTORA_INSTALLED plectora)
  plectora_gzip(plectora-manual ${PROJECT_SOURCE_DIR}/docs/plectora.1
    ${PROJECT_BINARY_DIR}/plectora.1.gz)
  install(FILES ${PROJECT_BINARY_DIR}/plectora.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# Found like every desktop program: the menu entry, its AppStream data, the pattern file's
# type and the icon in the hicolor theme, every PNG size and the scalable drawing.
if(TARGET plectora-icons)
  install(FILES ${PROJECT_SOURCE_DIR}/desktop/${PLECTORA_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/desktop/${PLECTORA_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
  # The pattern file's type, which the menu entry opens; the package's trigger, or
  # update-mime-database after an install from the source tree, adds it to the database.
  install(FILES ${PROJECT_SOURCE_DIR}/desktop/${PLECTORA_APP_ID}.mime.xml
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/mime/packages RENAME ${PLECTORA_APP_ID}.xml)
  set(icondir ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor)
  foreach(size IN LISTS PLECTORA_ICON_SIZES)
    install(FILES ${PROJECT_BINARY_DIR}/desktop/icons/${size}/${PLECTORA_APP_ID}.png
      DESTINATION ${icondir}/${size}x${size}/apps)
  endforeach()
  install(FILES ${PLECTORA_ICON_SVG} DESTINATION ${icondir}/scalable/apps)
  set_property(GLOBAL APPEND PROPERTY PLECTORA_INSTALLED plectora-icons)
endif()

# The audio module the program loads on its first play.
if(TARGET plectora_sink)
  install(TARGETS plectora_sink LIBRARY DESTINATION ${PLECTORA_SINK_DIR})
  set_property(GLOBAL APPEND PROPERTY PLECTORA_INSTALLED plectora_sink)
endif()

if(TARGET plectora-render)
  install(TARGETS plectora-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set_property(GLOBAL APPEND PROPERTY PLECTORA_INSTALLED plectora-render)
  # The manual page is made from the program's own --help and --version, with examples, the
  # exit status and the other pages written here.
  find_program(HELP2MAN_EXECUTABLE help2man REQUIRED)
  set(render_manual ${PROJECT_BINARY_DIR}/plectora-render.1)
  add_custom_command(OUTPUT ${render_manual}
    COMMAND ${HELP2MAN_EXECUTABLE} --no-info --section=1 --source=Plectora
      "--name=render Plectora pattern files to audio and MIDI files"
      --include=${PROJECT_SOURCE_DIR}/docs/plectora-render.h2m
      --output=${render_manual} $<TARGET_FILE:plectora-render>
    DEPENDS plectora-render ${PROJECT_SOURCE_DIR}/docs/plectora-render.h2m
    COMMENT "Writing the manual page of plectora-render")
  plectora_gzip(plectora-render-manual ${render_manual} ${render_manual}.gz)
  install(FILES ${render_manual}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# The change log names this version; its date is the configure time, or SOURCE_DATE_EPOCH.
string(TIMESTAMP PLECTORA_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${PROJECT_SOURCE_DIR}/docs/changelog.in ${PROJECT_BINARY_DIR}/changelog @ONLY)
plectora_gzip(plectora-changelog ${PROJECT_BINARY_DIR}/changelog
  ${PROJECT_BINARY_DIR}/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/demo.pat
  ${PROJECT_SOURCE_DIR}/docs/copyright ${PROJECT_BINARY_DIR}/changelog.gz
  DESTINATION ${PLECTORA_DOCDIR})
# Where the README shows it from.
install(FILES ${PROJECT_SOURCE_DIR}/docs/main-window.png ${PROJECT_SOURCE_DIR}/docs/playing.png
  ${PROJECT_SOURCE_DIR}/docs/edit-mode.png ${PROJECT_SOURCE_DIR}/docs/ardour-presets.png
  DESTINATION ${PLECTORA_DOCDIR}/docs)

# Everything the install rules above and the plugin's take from the build folder, and nothing
# else (no test, no benchmark): a build of it can be installed.
get_property(installed GLOBAL PROPERTY PLECTORA_INSTALLED)
add_custom_target(installable)
add_dependencies(installable ${installed})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plectora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Plectora")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_CONTACT ${PLECTORA_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "plucked-string pattern synthesiser for the Tu host")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Compose a one-bar, sixteen-step guitar pattern on a picture of a\n"
  "fretboard and render it with a Karplus-Strong string into a sample for\n"
  "the host program Tu. plectora-render renders pattern files to raw, WAV,\n"
  "FLAC, AIFF and Standard MIDI files from the command line.")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's "Arial" texts are drawn in Liberation Sans, which Qt finds by name; libsndfile
# is loaded by name when a WAV, FLAC or AIFF file is written (src/encoding).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, libsndfile1")
include(CPack)
