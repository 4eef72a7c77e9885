# Run after a test program is linked: writes the program's test suites (its --gtest_list_tests
# output, one suite a line without the cases) into SUITES_FILE as `set(suites ...)`, read by the
# program's ctest include file (kavrit_add_test_suites in cmake/KavritTargets.cmake).
# Arguments: PROGRAM, SUITES_FILE, TIMEOUT.
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
  TIMEOUT ${TIMEOUT}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  file(REMOVE "${SUITES_FILE}")
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${result}):\n${listing}\n${errors}")
endif()
# A suite line starts in the first column and ends in a dot, before a comment of typed or
# parameterised suites; its cases follow, indented.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
    list(APPEND suites "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(JOIN suites "\n  " suite_lines)
file(WRITE "${SUITES_FILE}.new" "set(suites\n  ${suite_lines})\n")
file(RENAME "${SUITES_FILE}.new" "${SUITES_FILE}")
