# The interface strings: lupdate reads the sources of the application's rows and of the layers
# below them whose strings reach the screen, and writes translations/kavrit.ts (checked in) when
# the update_translations target is built. Each folder files its strings under one translation
# context of its own, a Tr struct of Q_DECLARE_TR_FUNCTIONS (docs/ARCHITECTURE.md, "Interface
# strings"). The test kavrit_translations runs lupdate into a temporary file and fails on a
# string under a Qt class's context or outside every context, and on a kavrit.ts that is not what
# lupdate writes now (tools/check_translations.py).
set(KAVRIT_TRANSLATED_FOLDERS app editing controller bibliography findsets model/styles)
set(KAVRIT_TRANSLATIONS_FILE "${CMAKE_SOURCE_DIR}/translations/kavrit.ts")
# The file holds no source locations, so that it changes only when a string does; strings no
# source holds any more leave it.
set(KAVRIT_LUPDATE_OPTIONS -no-obsolete -locations none)

set(translated_sources)
foreach(folder IN LISTS KAVRIT_TRANSLATED_FOLDERS)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.h" "${CMAKE_SOURCE_DIR}/${folder}/*.cpp"
       "${CMAKE_SOURCE_DIR}/${folder}/*.inc")
  list(FILTER found EXCLUDE REGEX "/tests/")
  list(APPEND translated_sources ${found})
endforeach()
list(SORT translated_sources)

if(KAVRIT_TESTS)
  find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
else()
  find_package(Qt6 QUIET COMPONENTS LinguistTools)
endif()
if(NOT TARGET Qt6::lupdate)
  return()
endif()

qt_add_lupdate(kavrit TS_FILES "${KAVRIT_TRANSLATIONS_FILE}" SOURCES ${translated_sources}
               INCLUDE_DIRECTORIES "${CMAKE_SOURCE_DIR}" OPTIONS ${KAVRIT_LUPDATE_OPTIONS})

if(KAVRIT_TESTS)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(sources_list "${CMAKE_BINARY_DIR}/translations/sources.lst")
  list(JOIN translated_sources "\n" lines)
  file(CONFIGURE OUTPUT "${sources_list}" CONTENT "${lines}\n")
  add_test(NAME kavrit_translations
           COMMAND Python3::Interpreter "${CMAKE_SOURCE_DIR}/tools/check_translations.py"
                   --lupdate $<TARGET_FILE:Qt6::lupdate> --root "${CMAKE_SOURCE_DIR}" --sources "${sources_list}"
                   --ts "${KAVRIT_TRANSLATIONS_FILE}" -- ${KAVRIT_LUPDATE_OPTIONS})
  add_test(NAME check_translations_test
           COMMAND Python3::Interpreter "${CMAKE_SOURCE_DIR}/tools/tests/check_translations_test.py"
                   --lupdate $<TARGET_FILE:Qt6::lupdate>)
endif()
