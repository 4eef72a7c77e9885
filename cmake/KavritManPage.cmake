# Writes the manual page OUTPUT of the program PROGRAM (named NAME, described by SUMMARY, of
# version VERSION) from what its --help prints: the usage lines as the synopsis, the rest as the
# description, both as written.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen "${PROGRAM}" --help
                OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR help STREQUAL "")
  message(FATAL_ERROR "${NAME} --help exited ${status} or printed nothing")
endif()
# Text as troff shows it: backslashes escaped, no line taken for a request.
string(REPLACE "\\" "\\e" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
string(TOUPPER "${NAME}" title)
string(TIMESTAMP date "%Y-%m-%d" UTC)
file(WRITE "${OUTPUT}" ".TH ${title} 1 \"${date}\" \"Kavrit ${VERSION}\" \"User Commands\"\n"
                       ".SH NAME\n${NAME} \\- ${SUMMARY}\n.SH DESCRIPTION\n.nf\n${help}.fi\n")
