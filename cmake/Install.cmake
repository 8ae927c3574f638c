# Install rules and the Debian package.
#
# The package holds every install() rule of the project, whichever folder declares it (a
# plugin's rule under lib/lv2, say): no components are used, so CPack runs the whole install.
# Its dependencies are found by dpkg-shlibdeps from the installed programs and libraries, so
# a library linked later is named without a change here; only what is loaded by name at run
# time is listed by hand.
include(GNUInstallDirs)

set(PLECTORA_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/plectora)

if(TARGET plectora)
  install(TARGETS plectora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/docs/plectora.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

if(TARGET plectora-render)
  install(TARGETS plectora-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The manual page is made from the program's own --help and --version.
  find_program(HELP2MAN_EXECUTABLE help2man REQUIRED)
  set(render_manual ${PROJECT_BINARY_DIR}/plectora-render.1)
  add_custom_command(OUTPUT ${render_manual}
    COMMAND ${HELP2MAN_EXECUTABLE} --no-info --section=1 --source=Plectora
      "--name=render Plectora pattern files to audio and MIDI files"
      --output=${render_manual} $<TARGET_FILE:plectora-render>
    DEPENDS plectora-render
    COMMENT "Writing the manual page of plectora-render")
  add_custom_target(plectora-render-manual ALL DEPENDS ${render_manual})
  install(FILES ${render_manual} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/demo.pat
  DESTINATION ${PLECTORA_DOCDIR})
# Where the README shows it from.
install(FILES ${PROJECT_SOURCE_DIR}/docs/main-window.png DESTINATION ${PLECTORA_DOCDIR}/docs)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plectora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Plectora")
set(CPACK_PACKAGE_CONTACT "Plectora developers <plectora@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "plucked-string pattern synthesiser for the Tu host")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Compose a one-bar, sixteen-step guitar pattern on a picture of a fretboard and render it\n"
  "with a Karplus-Strong string into a sample for the host program Tu. plectora-render\n"
  "renders pattern files to raw, WAV, FLAC, AIFF and Standard MIDI files from the command\n"
  "line.")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's "Arial" texts are drawn in Liberation Sans, which Qt finds by name.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
include(CPack)
