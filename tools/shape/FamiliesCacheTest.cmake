# kavrit-shape families three times over one cache folder: listed from fontconfig (the catalogue
# written), read back from the catalogue, and over a damaged catalogue (listed again, rewritten);
# the three print the same families with the same default faces.
set(catalogue "${CACHE}/kavrit/font-catalogue")
file(REMOVE_RECURSE "${CACHE}")
function(families out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "XDG_CACHE_HOME=${CACHE}" "${SHAPE}" families
                  OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR text STREQUAL "")
    message(FATAL_ERROR "kavrit-shape families failed (${status})")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
families(listed)
if(NOT EXISTS "${catalogue}")
  message(FATAL_ERROR "no catalogue written at ${catalogue}")
endif()
families(read)
file(WRITE "${catalogue}" "KavritFontCatalogue\nnot a catalogue")
families(relisted)
file(SIZE "${catalogue}" size)
if(NOT listed STREQUAL read OR NOT listed STREQUAL relisted OR size LESS 1000)
  message(FATAL_ERROR "the families differ between the listed and the kept catalogue (catalogue ${size} bytes)")
endif()
