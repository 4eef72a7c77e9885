# kavrit_library(NAME [DIR dir] [DEPS ...] [TEST_DEPS ...])
#   A static library of the .cpp files directly in DIR (default: the current source folder; a
#   subfolder is a library of its own), with the source root on the include path so headers are
#   included as "folder/File.h". Tests in DIR/tests/*.cpp form NAME_tests.
function(kavrit_library name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS;TEST_DEPS" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  file(GLOB sources CONFIGURE_DEPENDS "${ARG_DIR}/*.cpp")
  file(GLOB headers CONFIGURE_DEPENDS "${ARG_DIR}/*.h")
  add_library(${name} STATIC ${sources} ${headers})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})

  file(GLOB test_sources CONFIGURE_DEPENDS "${ARG_DIR}/tests/*.cpp")
  if(KAVRIT_TESTS AND test_sources)
    add_executable(${name}_tests ${test_sources})
    target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_TEST_DEPS} GTest::gtest GTest::gmock kavrit_test_main)
    target_compile_definitions(${name}_tests PRIVATE KAVRIT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    gtest_discover_tests(${name}_tests
      DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=set:detect_leaks=1")
  endif()
endfunction()
