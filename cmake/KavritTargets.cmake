# The heavy outside headers nearly every source includes, compiled once per target.
set(KAVRIT_PRECOMPILED_HEADERS
  <QByteArray> <QHash> <QString> <QStringList>
  <algorithm> <array> <atomic> <cmath> <cstdint> <functional> <limits> <map> <memory> <mutex>
  <optional> <string> <vector>)
set(KAVRIT_PRECOMPILED_TEST_HEADERS ${KAVRIT_PRECOMPILED_HEADERS} <gmock/gmock.h> <gtest/gtest.h>)

# kavrit_precompile(TARGET [TESTS]): the precompiled headers of a library (of a test program with
# TESTS). Off with -DKAVRIT_PCH=OFF.
function(kavrit_precompile target)
  if(NOT KAVRIT_PCH)
    return()
  endif()
  if("TESTS" IN_LIST ARGN)
    target_precompile_headers(${target} PRIVATE ${KAVRIT_PRECOMPILED_TEST_HEADERS})
  else()
    target_precompile_headers(${target} PRIVATE ${KAVRIT_PRECOMPILED_HEADERS})
  endif()
endfunction()

# kavrit_library(NAME [DIR dir] [DEPS ...] [TEST_DEPS ...] [TEST_MAIN target] [NO_UNITY file...])
#   A static library of the .cpp files directly in DIR (default: the current source folder; a
#   subfolder is a library of its own), with the source root on the include path so headers are
#   included as "folder/File.h". Tests in DIR/tests/*.cpp form NAME_tests, started by TEST_MAIN
#   (default kavrit_test_main; kavrit_window_test_main for tests that make widgets). Unity builds
#   compile the sources in batches; NO_UNITY names the files (relative to DIR) compiled on their
#   own, those whose file-local names clash with another file of their batch.
function(kavrit_library name)
  cmake_parse_arguments(ARG "" "DIR;TEST_MAIN" "DEPS;TEST_DEPS;NO_UNITY" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  if(NOT ARG_TEST_MAIN)
    set(ARG_TEST_MAIN kavrit_test_main)
  endif()
  foreach(file IN LISTS ARG_NO_UNITY)
    set_source_files_properties("${ARG_DIR}/${file}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp")
  file(GLOB headers CONFIGURE_DEPENDS "${ARG_DIR}/*.h")
  add_library(${name} STATIC ${sources} ${headers})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  kavrit_precompile(${name})

  file(GLOB test_sources CONFIGURE_DEPENDS "${ARG_DIR}/tests/*.cpp")
  if(KAVRIT_TESTS AND test_sources)
    add_executable(${name}_tests ${test_sources})
    target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_TEST_DEPS} GTest::gtest GTest::gmock ${ARG_TEST_MAIN})
    target_compile_definitions(${name}_tests PRIVATE KAVRIT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    kavrit_precompile(${name}_tests TESTS)
    gtest_discover_tests(${name}_tests
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=set:detect_leaks=1")
  endif()
endfunction()

# kavrit_test_program_options(): the test programs (executables named *_tests) compile their own
# sources without the fuzzing instrumentation (only the libraries' objects need it, for the fuzz
# targets) and at -O0 (KAVRIT_DEBUG_OPTIMIZE optimises the code under test only). Called once,
# after every folder is added.
function(kavrit_test_program_options)
  set(folders "${CMAKE_SOURCE_DIR}")
  while(folders)
    list(POP_FRONT folders folder)
    get_property(subfolders DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(NOT type STREQUAL "EXECUTABLE" OR NOT target MATCHES "_tests$")
        continue()
      endif()
      if(KAVRIT_FUZZ)
        target_compile_options(${target} PRIVATE -fno-sanitize=fuzzer-no-link)
      endif()
      if(KAVRIT_DEBUG_OPTIMIZE AND CMAKE_BUILD_TYPE STREQUAL "Debug")
        target_compile_options(${target} PRIVATE -O0)
      endif()
    endforeach()
  endwhile()
endfunction()
