# docs/security.md, checked: its rule (the ```cpp block under "## The rule as code") is
# compiled into the checks, its table's library columns are checked on every platform and Qt
# major, its WHATWG columns by Node.js's URL class and its libcurl column by libcurl as a
# transfer reads a URL, and a differential check runs generated inputs through the rule, the
# library, Node.js and libcurl, and compares its figures with the document's.
# Uses teskurl_read_lines and teskurl_raw_literal from tests/docs/DocTests.cmake.

set(teskurl_security_doc "${PROJECT_SOURCE_DIR}/docs/security.md")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${teskurl_security_doc}")
set(teskurl_security_dir "${CMAKE_CURRENT_BINARY_DIR}/security")
teskurl_read_lines("${teskurl_security_doc}" security_lines)

# The sections by their "## " headings: the rule's code block, the table, the entries table.
set(section "")
set(in_code OFF)
set(rule_code "")
set(table_rows "")
set(entry_rows "")
foreach(line IN LISTS security_lines)
  if(line MATCHES "^## ")
    set(section "${line}")
  elseif(section STREQUAL "## The rule as code" AND line MATCHES "^```")
    if(line STREQUAL "```cpp")
      set(in_code ON)
    else()
      set(in_code OFF)
    endif()
  elseif(in_code)
    string(APPEND rule_code "${line}\n")
  elseif(line MATCHES "^\\| `")
    teskurl_raw_literal("${line}" row_literal)
    if(section STREQUAL "## The table")
      string(APPEND table_rows "    ${row_literal},\n")
    elseif(section STREQUAL "## Allow-list entries")
      string(APPEND entry_rows "    ${row_literal},\n")
    endif()
  endif()
endforeach()
if(rule_code STREQUAL "" OR table_rows STREQUAL "" OR entry_rows STREQUAL "")
  message(FATAL_ERROR "docs/security.md needs a ```cpp block under \"## The rule as code\" "
                      "and tables under \"## The table\" and \"## Allow-list entries\"")
endif()
string(REPLACE "<teskurl-semicolon>" ";" rule_code "${rule_code}")
string(REPLACE "<teskurl-semicolon>" ";" table_rows "${table_rows}")
string(REPLACE "<teskurl-semicolon>" ";" entry_rows "${entry_rows}")
file(WRITE "${teskurl_security_dir}/HandOffRule.h"
     "// Generated from docs/security.md by tests/security/SecurityTests.cmake.\n"
     "#pragma once\n${rule_code}")
file(WRITE "${teskurl_security_dir}/SecurityTableRows.h"
     "// Generated from docs/security.md by tests/security/SecurityTests.cmake.\n"
     "#pragma once\nnamespace teskurl_security {\ninline const char* const tableRows[] = {\n"
     "${table_rows}};\ninline const char* const entryRows[] = {\n${entry_rows}};\n"
     "}  // namespace teskurl_security\n")

function(teskurl_security_executable name source)
  add_executable(${name} "${CMAKE_CURRENT_SOURCE_DIR}/security/${source}")
  target_include_directories(${name} PRIVATE "${teskurl_security_dir}"
                                             "${CMAKE_CURRENT_SOURCE_DIR}/security")
  target_link_libraries(${name} PRIVATE TeskUrl::TeskUrl teskurl_warnings)
endfunction()

# The library's columns and the rule's, on the Qt major and platform being built.
teskurl_security_executable(security_library_columns LibraryColumns.cpp)
target_compile_definitions(security_library_columns
                           PRIVATE TESKURL_TEST_QT_MAJOR=${TESKURL_QT_MAJOR})
add_test(NAME docs.security_library_columns COMMAND security_library_columns)
set_tests_properties(docs.security_library_columns PROPERTIES LABELS "unit")

# What the next programs read: native builds only, since the readers are Linux programs.
if(CMAKE_CROSSCOMPILING)
  return()
endif()

find_package(CURL QUIET)
if(NOT CURL_FOUND)
  teskurl_skip_check("the libcurl column of docs/security.md" "libcurl (libcurl4-openssl-dev)")
else()
  add_executable(security_curl_column "${CMAKE_CURRENT_SOURCE_DIR}/security/CurlColumn.cpp")
  target_include_directories(security_curl_column PRIVATE "${teskurl_security_dir}"
                                                          "${CMAKE_CURRENT_SOURCE_DIR}/security")
  target_link_libraries(security_curl_column PRIVATE CURL::libcurl teskurl_warnings)
  add_test(NAME docs.security_curl_column COMMAND security_curl_column)
  set_tests_properties(docs.security_curl_column PROPERTIES LABELS "unit")
  set(teskurl_differential_curl "--curl=$<TARGET_FILE:security_curl_column>")
endif()

find_program(TESKURL_NODE NAMES node nodejs)
if(NOT TESKURL_NODE)
  teskurl_skip_check("the WHATWG columns and the differential check of docs/security.md"
                     "Node.js (nodejs)")
  return()
endif()
add_test(NAME docs.security_whatwg_columns
         COMMAND "${TESKURL_NODE}" "${CMAKE_CURRENT_SOURCE_DIR}/security/whatwg-columns.mjs"
                 "${teskurl_security_doc}")
set_tests_properties(docs.security_whatwg_columns PROPERTIES LABELS "unit")

teskurl_security_executable(security_confusion_inputs ConfusionInputs.cpp)
add_test(NAME security.differential
         COMMAND "${TESKURL_NODE}" "${CMAKE_CURRENT_SOURCE_DIR}/security/differential.mjs"
                 $<TARGET_FILE:security_confusion_inputs> "${teskurl_security_doc}"
                 ${teskurl_differential_curl} "--qt=${Qt${TESKURL_QT_MAJOR}Core_VERSION}")
set_tests_properties(security.differential PROPERTIES LABELS "unit")
