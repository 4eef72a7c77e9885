# Installing the programs: each with its front and a manual page made from its --help, and the
# package that `cpack -G DEB` builds from the same install rules.
include(GNUInstallDirs)

# Installed programs and plug-ins are stripped (cmake --install and the package alike); their debug
# information stays in the build folder's copies. The first install rule, so that it comes before
# every folder's: a strip asked for or refused on the command line
# (cmake -DCMAKE_INSTALL_DO_STRIP=0 -P cmake_install.cmake) holds.
option(KAVRIT_INSTALL_STRIP "strip the programs and plug-ins installed" ON)
if(KAVRIT_INSTALL_STRIP)
  install(CODE "if(NOT DEFINED CMAKE_INSTALL_DO_STRIP)\n  set(CMAKE_INSTALL_DO_STRIP 1)\nendif()")
endif()

# The programs find their files relative to their own folder (../share/kavrit, ../lib/kavrit): the
# folder the programs themselves are installed in is as deep under the prefix as the one of their
# fronts.
foreach(folder CMAKE_INSTALL_BINDIR CMAKE_INSTALL_LIBEXECDIR)
  if(IS_ABSOLUTE "${${folder}}" OR "${${folder}}" MATCHES "/")
    message(FATAL_ERROR "${folder} must be one folder under the prefix, not ${${folder}}")
  endif()
endforeach()

# kavrit_add_program(NAME SUMMARY SOURCE...): the program NAME a user runs, as two executables. The
# program itself is target NAME.real, built from SOURCE... (its libraries, definitions and the rest
# are set on NAME.real). Its front is target NAME (startup/front/ProgramFront.cpp, linking only the
# C library): it answers a lone --help, -h or --version from startup/front/ProgramTexts.h before
# any of the program's libraries is loaded, and runs the program (exec) for every other command
# line. Built side by side (NAME and NAME.real in the folder's build folder), installed as
# bin/NAME and libexec/NAME.real; building NAME builds both. Also the manual page, section 1, made
# at build time from the program's --help (cmake/KavritManPage.cmake), SUMMARY its one-line
# description, and in test builds the programs' conventions.
function(kavrit_add_program name summary)
  add_executable(${name}.real ${ARGN})
  add_executable(${name} "${CMAKE_SOURCE_DIR}/startup/front/ProgramFront.cpp")
  file(RELATIVE_PATH installed "/${CMAKE_INSTALL_BINDIR}" "/${CMAKE_INSTALL_LIBEXECDIR}/${name}.real")
  # As /proc/self/exe names it: with no link in it.
  file(REAL_PATH "${CMAKE_CURRENT_BINARY_DIR}" build_folder)
  target_compile_definitions(${name} PRIVATE KAVRIT_FRONT_NAME="${name}" KAVRIT_VERSION="${PROJECT_VERSION}"
                             KAVRIT_FRONT_BUILD_FOLDER="${build_folder}"
                             KAVRIT_FRONT_BUILT_PROGRAM="${name}.real" KAVRIT_FRONT_INSTALLED_PROGRAM="${installed}")
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}")
  # No sanitizer runtime, no C++ library: the front's start is the C library's alone.
  target_compile_options(${name} PRIVATE -fno-sanitize=all -fno-exceptions -fno-rtti)
  target_link_options(${name} PRIVATE -fno-sanitize=all -nostdlib++ -Wl,--as-needed)
  add_dependencies(${name} ${name}.real)
  install(TARGETS ${name} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
  install(TARGETS ${name}.real RUNTIME DESTINATION "${CMAKE_INSTALL_LIBEXECDIR}")
  set(page "${CMAKE_BINARY_DIR}/man/${name}.1")
  add_custom_command(
    OUTPUT "${page}"
    COMMAND "${CMAKE_COMMAND}" -DPROGRAM=$<TARGET_FILE:${name}> -DNAME=${name} "-DSUMMARY=${summary}"
            -DVERSION=${PROJECT_VERSION} -DOUTPUT=${page} -P "${CMAKE_SOURCE_DIR}/cmake/KavritManPage.cmake"
    DEPENDS ${name} "${CMAKE_SOURCE_DIR}/cmake/KavritManPage.cmake"
    COMMENT "Manual page of ${name}"
    VERBATIM)
  add_custom_target(${name}_man ALL DEPENDS "${page}")
  install(FILES "${page}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
  if(KAVRIT_PROGRAM_TESTS)
    # The conventions of every program (its page is made only when --help prints and exits 0).
    add_test(NAME ${name}_version COMMAND ${name} --version)
    set_tests_properties(${name}_version PROPERTIES PASS_REGULAR_EXPRESSION "^${name} ${PROJECT_VERSION}\n$")
    add_test(NAME ${name}_unknown_option COMMAND ${name} --no-such-option)
    set_tests_properties(${name}_unknown_option PROPERTIES PASS_REGULAR_EXPRESSION "unknown option --no-such-option")
    # The front answers as the program does, loading nothing but the C library, and hands the rest
    # over unchanged.
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    add_test(NAME ${name}_front
             COMMAND Python3::Interpreter "${CMAKE_SOURCE_DIR}/startup/front/tests/front_test.py" answers
                     $<TARGET_FILE:${name}> $<TARGET_FILE:${name}.real>)
    set_tests_properties(${name}_front PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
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
