# Installing the programs: each with a manual page made from its --help, and the package that
# `cpack -G DEB` builds from the same install rules.
include(GNUInstallDirs)

# Installed programs and plug-ins are stripped (cmake --install and the package alike); their debug
# information stays in the build folder's copies. The first install rule, so that it comes before
# every folder's: a strip asked for or refused on the command line
# (cmake -DCMAKE_INSTALL_DO_STRIP=0 -P cmake_install.cmake) holds.
option(KAVRIT_INSTALL_STRIP "strip the programs and plug-ins installed" ON)
if(KAVRIT_INSTALL_STRIP)
  install(CODE "if(NOT DEFINED CMAKE_INSTALL_DO_STRIP)\n  set(CMAKE_INSTALL_DO_STRIP 1)\nendif()")
endif()

# Installs the program TARGET and its manual page, section 1, made at build time from the
# program's --help (cmake/KavritManPage.cmake); SUMMARY is the page's one-line description.
function(kavrit_install_program target summary)
  install(TARGETS ${target} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
  set(page "${CMAKE_BINARY_DIR}/man/${target}.1")
  add_custom_command(
    OUTPUT "${page}"
    COMMAND "${CMAKE_COMMAND}" -DPROGRAM=$<TARGET_FILE:${target}> -DNAME=${target} "-DSUMMARY=${summary}"
            -DVERSION=${PROJECT_VERSION} -DOUTPUT=${page} -P "${CMAKE_SOURCE_DIR}/cmake/KavritManPage.cmake"
    DEPENDS ${target} "${CMAKE_SOURCE_DIR}/cmake/KavritManPage.cmake"
    COMMENT "Manual page of ${target}"
    VERBATIM)
  add_custom_target(${target}_man ALL DEPENDS "${page}")
  install(FILES "${page}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
  if(KAVRIT_PROGRAM_TESTS)
    # The conventions of every program (its page is made only when --help prints and exits 0).
    add_test(NAME ${target}_version COMMAND ${target} --version)
    set_tests_properties(${target}_version PROPERTIES PASS_REGULAR_EXPRESSION "^${target} ${PROJECT_VERSION}\n$")
    add_test(NAME ${target}_unknown_option COMMAND ${target} --no-such-option)
    set_tests_properties(${target}_unknown_option PROPERTIES PASS_REGULAR_EXPRESSION "unknown option --no-such-option")
  endif()
endfunction()

# The Debian package of everything installed: cpack -G DEB in the build folder.
set(CPACK_PACKAGE_NAME kavrit)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "Kavrit developers <kavrit@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "word processor for long, structured, multilingual documents")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Installed under /usr with DESTDIR, so that install-time paths (the .thumbnailer's program) are
# the package's own.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
include(CPack)
