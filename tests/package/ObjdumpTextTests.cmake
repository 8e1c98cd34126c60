# The export-table check's reading of objdump's text, on the recorded output of two binutils
# releases, and its refusal of layouts it does not know (which would otherwise read as fewer
# names).
if(WIN32 AND CMAKE_OBJDUMP)
  set(teskurl_reader_cxxfilt "${teskurl_cxxfilt}")
elseif(NOT WIN32)
  find_program(TESKURL_CXXFILT c++filt)
  set(teskurl_reader_cxxfilt "${TESKURL_CXXFILT}")
endif()
if(teskurl_reader_cxxfilt)
  foreach(dump IN ITEMS binutils-2.40 binutils-2.44 names-not-last fewer-names-than-counted)
    add_test(NAME teskurl.exported_symbols.objdump_text.${dump}
             COMMAND "${CMAKE_COMMAND}" "-DCXXFILT=${teskurl_reader_cxxfilt}"
                     -DDUMP=${CMAKE_CURRENT_SOURCE_DIR}/package/objdump/${dump}.txt
                     -DLIBRARY=a.dll
                     -DEXPECTED=${CMAKE_CURRENT_SOURCE_DIR}/package/objdump/names.txt
                     -P "${CMAKE_CURRENT_SOURCE_DIR}/package/CheckExportedSymbols.cmake")
    set_tests_properties(teskurl.exported_symbols.objdump_text.${dump} PROPERTIES LABELS "package")
  endforeach()
  # CMake wraps a message's lines: any space may be a line break.
  set(teskurl_refusals
      "names-not-last|a line of a.dll's name table in a layout this check does not know"
      "fewer-names-than-counted|says a.dll exports 2 names, but its name table as read here holds 1"
  )
  foreach(refusal IN LISTS teskurl_refusals)
    string(REPLACE "|" ";" refusal "${refusal}")
    list(GET refusal 0 dump)
    list(GET refusal 1 expected_message)
    string(REPLACE "." "\\." expected_message "${expected_message}")
    string(REPLACE " " "[ \n]+" expected_message "${expected_message}")
    set_tests_properties(teskurl.exported_symbols.objdump_text.${dump}
                         PROPERTIES PASS_REGULAR_EXPRESSION "${expected_message}")
  endforeach()
  set_tests_properties(teskurl.exported_symbols.objdump_text.binutils-2.40
                       teskurl.exported_symbols.objdump_text.binutils-2.44
                       PROPERTIES PASS_REGULAR_EXPRESSION "2 exported symbols, as listed")
endif()
