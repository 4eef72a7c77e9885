# The heavy outside headers nearly every source includes, compiled once for all the libraries and
# once for all the test programs.
set(KAVRIT_PRECOMPILED_HEADERS
  <QByteArray> <QHash> <QString> <QStringList>
  <algorithm> <array> <atomic> <cmath> <cstdint> <functional> <limits> <map> <memory> <mutex>
  <optional> <string> <vector>)
set(KAVRIT_PRECOMPILED_TEST_HEADERS ${KAVRIT_PRECOMPILED_HEADERS} <gmock/gmock.h> <gtest/gtest.h>)

# kavrit_precompile(TARGET [TESTS]): the precompiled headers of a library (of a test program with
# TESTS). Targets compiled with the same options share one header, which the first of them compiles
# (kavrit_finish_targets assigns them once every target exists, as the fuzzing instrumentation
# decides the options); a target compiled with options of its own (hidden visibility: a plug-in's
# objects) compiles its own. Off with -DKAVRIT_PCH=OFF.
function(kavrit_precompile target)
  if(NOT KAVRIT_PCH)
    return()
  endif()
  get_target_property(visibility ${target} CXX_VISIBILITY_PRESET)
  if(visibility)
    target_precompile_headers(${target} PRIVATE ${KAVRIT_PRECOMPILED_HEADERS})
  elseif("TESTS" IN_LIST ARGN)
    set_property(GLOBAL APPEND PROPERTY KAVRIT_PRECOMPILED_TESTS ${target})
  else()
    set_property(GLOBAL APPEND PROPERTY KAVRIT_PRECOMPILED_LIBRARIES ${target})
  endif()
endfunction()

# kavrit_fuzz_target(TARGET): a libFuzzer program; it and every library it links carry the fuzzing
# instrumentation (kavrit_finish_targets).
function(kavrit_fuzz_target target)
  set_property(GLOBAL APPEND PROPERTY KAVRIT_FUZZ_TARGETS ${target})
endfunction()

# kavrit_executables(OUT): every executable target of the tree, once every folder is added.
function(kavrit_executables out)
  set(executables)
  set(folders "${CMAKE_SOURCE_DIR}")
  while(folders)
    list(POP_FRONT folders folder)
    get_property(subfolders DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${subfolders})
    get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "EXECUTABLE")
        list(APPEND executables ${target})
      endif()
    endforeach()
  endwhile()
  set(${out} ${executables} PARENT_SCOPE)
endfunction()

# The project's libraries that TARGETS link, directly or through other libraries, with TARGETS.
function(kavrit_link_closure out)
  set(closure "")
  set(pending ${ARGN})
  while(pending)
    list(POP_FRONT pending target)
    if(target IN_LIST closure)
      continue()
    endif()
    list(APPEND closure ${target})
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(items ${target} ${property})
      foreach(item IN LISTS items)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
        if(NOT TARGET "${item}")
          continue()
        endif()
        get_target_property(imported ${item} IMPORTED)
        get_target_property(aliased ${item} ALIASED_TARGET)
        if(NOT imported AND NOT aliased)
          list(APPEND pending ${item})
        endif()
      endforeach()
    endforeach()
  endwhile()
  set(${out} ${closure} PARENT_SCOPE)
endfunction()

# kavrit_add_test_suites(TARGET [EXCLUDE suite...] [PROPERTIES name value...]): one ctest test a
# test suite of the GoogleTest program TARGET (but the EXCLUDEd ones), named after the suite and
# running its cases in one process
# (--gtest_filter=SUITE.*): a process's start-up (the sanitizers' run-time, loading the program,
# static initialisation) costs about as much as a typical case. Each case's result and time go to
# TEST_RESULTS_DIR/TARGET.SUITE.xml, which scripts/test.sh reads for the slowest and the skipped
# cases; a failure's output names the failing cases. A suite whose every case skipped, or none of
# whose cases ran, is reported skipped; one with a failing case fails (the skip expression reads
# the skipped list to the end of the output, so a failure after it breaks the match). The suites are listed after each link (cmake/KavritListSuites.cmake), as
# gtest_discover_tests lists the cases.
set(KAVRIT_TEST_RESULTS_DIR "${CMAKE_BINARY_DIR}/test-results")
function(kavrit_add_test_suites target)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;PROPERTIES" ${ARGN})
  set(suites_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -D "PROGRAM=$<TARGET_FILE:${target}>" -D "SUITES_FILE=${suites_file}"
      -D TIMEOUT=60 -P "${CMAKE_SOURCE_DIR}/cmake/KavritListSuites.cmake"
    BYPRODUCTS "${suites_file}"
    VERBATIM)
  set(exclude "")
  if(ARG_EXCLUDE)
    set(exclude "  list(REMOVE_ITEM suites ${ARG_EXCLUDE})\n")
  endif()
  set(properties "")
  list(LENGTH ARG_PROPERTIES count)
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(index RANGE 0 ${last} 2)
      math(EXPR value_index "${index} + 1")
      list(GET ARG_PROPERTIES ${index} name)
      list(GET ARG_PROPERTIES ${value_index} value)
      string(APPEND properties " ${name} [==[${value}]==]")
    endforeach()
  endif()
  file(GENERATE OUTPUT "${include_file}" CONTENT "\
if(EXISTS \"${suites_file}\")
  include(\"${suites_file}\")
${exclude}  foreach(suite IN LISTS suites)
    string(REPLACE \"/\" \"_\" report \"\${suite}\")
    add_test(\"\${suite}\" \"$<TARGET_FILE:${target}>\" \"--gtest_filter=\${suite}.*\"
      \"--gtest_output=xml:${KAVRIT_TEST_RESULTS_DIR}/${target}.\${report}.xml\")
    set_tests_properties(\"\${suite}\" PROPERTIES
      SKIP_REGULAR_EXPRESSION [==[\\[==========\\] 0 tests from 0 test suites ran|\\[  PASSED  \\] 0 tests\\.[^[]*\\[  SKIPPED \\] [0-9]+ tests?, listed below:[^[]*(\\[  SKIPPED \\][^[]*)*$]==]${properties})
  endforeach()
else()
  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()

# kavrit_library(NAME [DIR dir] [DEPS ...] [TEST_DEPS ...] [TEST_MAIN target] [NO_UNITY file...]
#                [OWN_SUITES suite...])
#   A library (static; shared with KAVRIT_SHARED_LIBRARIES) of the .cpp files directly in DIR
#   (default: the current source folder; a subfolder is a library of its own), with the source root
#   on the include path so headers are included as "folder/File.h". Tests in DIR/tests/*.cpp form
#   NAME_tests, started by TEST_MAIN (default kavrit_test_main; kavrit_window_test_main for tests
#   that make widgets). Unity builds
#   compile the sources in batches; NO_UNITY names the files (relative to DIR) compiled on their
#   own, those whose file-local names clash with another file of their batch. OWN_SUITES names the
#   test suites the folder registers itself (under settings of their own), left out of the rest.
function(kavrit_library name)
  cmake_parse_arguments(ARG "" "DIR;TEST_MAIN" "DEPS;TEST_DEPS;NO_UNITY;OWN_SUITES" ${ARGN})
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
  add_library(${name} ${KAVRIT_LIBRARY_TYPE} ${sources} ${headers})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}")
  # The application's rows hold QObject classes with signals and slots: moc runs over them.
  # Without the compiler's predefined macros: given __cplusplus as a long literal (201402L), moc
  # 6.4 takes the C++20 part of <concepts> (which <compare> and <ranges> include) and fails on it.
  set(moc OFF)
  if(name MATCHES "^app_")
    set(moc ON)
  endif()
  set_target_properties(${name} PROPERTIES AUTOMOC ${moc} AUTOMOC_COMPILER_PREDEFINES OFF)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  kavrit_precompile(${name})

  file(GLOB test_sources CONFIGURE_DEPENDS "${ARG_DIR}/tests/*.cpp")
  if(KAVRIT_TESTS AND test_sources)
    add_executable(${name}_tests ${test_sources})
    set_target_properties(${name}_tests PROPERTIES AUTOMOC ${moc} AUTOMOC_COMPILER_PREDEFINES OFF)
    target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_TEST_DEPS} GTest::gtest GTest::gmock ${ARG_TEST_MAIN})
    target_compile_definitions(${name}_tests PRIVATE KAVRIT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    kavrit_precompile(${name}_tests TESTS)
    kavrit_add_test_suites(${name}_tests EXCLUDE ${ARG_OWN_SUITES}
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=set:${KAVRIT_TEST_ASAN_OPTIONS}")
  endif()
endfunction()

# kavrit_finish_targets(): called once, after every folder is added.
# - The fuzzing instrumentation goes only into the fuzz programs and the libraries they link: the
#   other libraries, the tools and the test programs' own sources are built without it (it costs a
#   quarter of an object's compile time).
# - The libraries of KAVRIT_FUZZ_UNTRACED_COMPARISONS have their branches counted but their
#   comparisons not traced, and no library has the functions of fuzz/coverage-ignorelist.txt
#   instrumented.
# - The libraries of KAVRIT_DEBUG_HOT_LIBRARIES compile at KAVRIT_DEBUG_HOT_OPTIMIZE in Debug builds.
# - The test programs (executables named *_tests) compile at -O0 (KAVRIT_DEBUG_OPTIMIZE optimises
#   the code under test only).
# - The targets that share a precompiled header are given it.
# - Every program that links base_zip or platform/graphics carries zlib's default level as the
#   programs take it (base/zip/TQDeflateDefaultLevel.cpp): in the program, it comes before zlib's.
function(kavrit_finish_targets)
  get_property(fuzz_targets GLOBAL PROPERTY KAVRIT_FUZZ_TARGETS)
  set(fuzzed "")
  if(KAVRIT_FUZZ AND fuzz_targets)
    kavrit_link_closure(fuzzed ${fuzz_targets})
    # Neither ccache nor the compiler's dependency lists know the ignore list: its hash in the
    # command line rebuilds the objects when it changes.
    set(ignorelist "${CMAKE_SOURCE_DIR}/fuzz/coverage-ignorelist.txt")
    set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ignorelist}")
    file(SHA1 "${ignorelist}" ignorelist_hash)
    string(SUBSTRING "${ignorelist_hash}" 0 12 ignorelist_hash)
    foreach(target IN LISTS fuzzed)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "INTERFACE_LIBRARY")
        continue()
      endif()
      target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link
        -fsanitize-coverage-ignorelist=${ignorelist} -DKAVRIT_COVERAGE_IGNORELIST=${ignorelist_hash})
      # The model's plumbing compares sizes, pointers and counts, not input bytes: tracing those
      # comparisons costs a fifth of a fuzz run and feeds the mutator nothing it can use.
      if(target IN_LIST KAVRIT_FUZZ_UNTRACED_COMPARISONS)
        target_compile_options(${target} PRIVATE -fno-sanitize-coverage=trace-cmp)
      endif()
    endforeach()
  endif()

  # The hot libraries at KAVRIT_DEBUG_HOT_OPTIMIZE: a per-target option, after the global one.
  # UndefinedBehaviorSanitizer's object-size check, which only optimised code has, keeps the inliner
  # from inlining even an iterator's comparison under AddressSanitizer, which catches the same
  # accesses out of bounds; its other checks make one-line accessors (a QStringView of a QString)
  # cost just over the inlining threshold, and the call then goes to the unoptimised copy another
  # library's object gave the link.
  set(optimised "")
  if(KAVRIT_DEBUG_HOT_OPTIMIZE AND CMAKE_BUILD_TYPE STREQUAL "Debug")
    set(hot_options ${KAVRIT_DEBUG_HOT_OPTIMIZE})
    if(sanitize STREQUAL "address")
      list(APPEND hot_options -fno-sanitize=object-size "SHELL:-mllvm -inline-threshold=325")
    endif()
    foreach(target IN LISTS KAVRIT_DEBUG_HOT_LIBRARIES)
      if(TARGET ${target})
        target_compile_options(${target} PRIVATE ${hot_options})
        list(APPEND optimised ${target})
      endif()
    endforeach()
  endif()

  kavrit_executables(executables)
  foreach(target IN LISTS executables)
    kavrit_link_closure(closure ${target})
    if("base_zip" IN_LIST closure OR "graphics" IN_LIST closure)
      target_link_libraries(${target} PRIVATE base_zip_default_level)
    endif()
  endforeach()

  if(KAVRIT_DEBUG_OPTIMIZE AND CMAKE_BUILD_TYPE STREQUAL "Debug")
    foreach(target IN LISTS executables)
      if(target MATCHES "_tests$")
        target_compile_options(${target} PRIVATE -O0)
      endif()
    endforeach()
  endif()

  foreach(kind LIBRARIES TESTS)
    get_property(targets GLOBAL PROPERTY KAVRIT_PRECOMPILED_${kind})
    set(headers ${KAVRIT_PRECOMPILED_HEADERS})
    if(kind STREQUAL "TESTS")
      set(headers ${KAVRIT_PRECOMPILED_TEST_HEADERS})
    endif()
    # A precompiled header is shared only by targets of the same fuzzing instrumentation and
    # optimisation (clang refuses one made with another __OPTIMIZE__).
    set(first_plain "")
    set(first_fuzzed "")
    set(first_plain_optimised "")
    set(first_fuzzed_optimised "")
    foreach(target IN LISTS targets)
      if(target IN_LIST fuzzed)
        set(group first_fuzzed)
      else()
        set(group first_plain)
      endif()
      if(target IN_LIST optimised)
        string(APPEND group _optimised)
      endif()
      if(${group})
        target_precompile_headers(${target} REUSE_FROM ${${group}})
      else()
        target_precompile_headers(${target} PRIVATE ${headers})
        set(${group} ${target})
      endif()
    endforeach()
  endforeach()
endfunction()
