# docs/security.md, checked: its rule (the ```cpp block under "## The rule as code") and its
# display function (the one under "## Showing a URL to a person") are compiled into the checks;
# its tables' library columns are checked on every platform and Qt version, its WHATWG columns
# by Node.js's URL class and its libcurl column by libcurl as a transfer reads a URL, and a
# differential check runs generated inputs through the rule, the library, Node.js and libcurl,
# and compares its figures with the document's.
# The tables are read here, once: each cell decoded to the text it stands for and written as
# JSON, which both the C++ checks (SecurityTables.h) and the Node.js ones (security-tables.json)
# read. A cell is `text` (\xHH in it stands for a byte of UTF-8), "empty", a plain word
# ("rejects", "refuse 5"), or one of those per Qt version: "Qt 5: `a`<br>Qt 6.4: `b`", where a
# key names the first version of its major that the value holds for. Such a cell becomes a JSON
# object {"5": "a", "6.4": "b"}, any other a JSON string.
# Uses teskurl_read_lines and teskurl_raw_literal from tests/docs/DocTests.cmake.

set(teskurl_security_doc "${PROJECT_SOURCE_DIR}/docs/security.md")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${teskurl_security_doc}")
set(teskurl_security_dir "${CMAKE_CURRENT_BINARY_DIR}/security")
teskurl_read_lines("${teskurl_security_doc}" security_lines)

# `text` as the inside of a JSON string, without \xHH decoding.
function(teskurl_json_plain text out)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(REPLACE "\t" "\\t" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A run of \xHH escapes, which must spell whole UTF-8 sequences, as JSON \uXXXX escapes.
function(teskurl_json_bytes run out)
  string(REGEX MATCHALL "[0-9A-Fa-f][0-9A-Fa-f]" hexes "${run}")
  set(json "")
  set(pending 0)
  foreach(hex IN LISTS hexes)
    math(EXPR byte "0x${hex}")
    if(pending EQUAL 0)
      if(byte LESS 128)
        set(code ${byte})
      elseif(byte GREATER_EQUAL 240 AND byte LESS 248)
        math(EXPR code "${byte} & 7")
        set(pending 3)
      elseif(byte GREATER_EQUAL 224)
        math(EXPR code "${byte} & 15")
        set(pending 2)
      elseif(byte GREATER_EQUAL 192)
        math(EXPR code "${byte} & 31")
        set(pending 1)
      else()
        message(FATAL_ERROR "docs/security.md: \"${run}\" is no UTF-8 sequence")
      endif()
    elseif(byte LESS 128 OR byte GREATER_EQUAL 192)
      message(FATAL_ERROR "docs/security.md: \"${run}\" is no UTF-8 sequence")
    else()
      math(EXPR code "(${code} << 6) | (${byte} & 63)")
      math(EXPR pending "${pending} - 1")
    endif()
    if(pending EQUAL 0)
      if(code GREATER 65535)
        math(EXPR high "0xD800 + ((${code} - 0x10000) >> 10)" OUTPUT_FORMAT HEXADECIMAL)
        math(EXPR low "0xDC00 + ((${code} - 0x10000) & 1023)" OUTPUT_FORMAT HEXADECIMAL)
        string(SUBSTRING "${high}" 2 -1 high)
        string(SUBSTRING "${low}" 2 -1 low)
        string(APPEND json "\\u${high}\\u${low}")
      else()
        math(EXPR code "0x10000 + ${code}" OUTPUT_FORMAT HEXADECIMAL)
        string(SUBSTRING "${code}" 3 -1 code)
        string(APPEND json "\\u${code}")
      endif()
    endif()
  endforeach()
  if(NOT pending EQUAL 0)
    message(FATAL_ERROR "docs/security.md: \"${run}\" is no UTF-8 sequence")
  endif()
  set(${out} "${json}" PARENT_SCOPE)
endfunction()

# One value as the table writes it, as a JSON string: `text` becomes its bytes, "empty" the
# empty string, any other word stays as it is.
function(teskurl_json_value written out)
  string(STRIP "${written}" cell)
  if(cell STREQUAL "empty")
    set(${out} "\"\"" PARENT_SCOPE)
    return()
  endif()
  if(NOT cell MATCHES "^`(.*)`$")
    teskurl_json_plain("${cell}" json)
    set(${out} "\"${json}\"" PARENT_SCOPE)
    return()
  endif()
  set(rest "${CMAKE_MATCH_1}")
  set(json "")
  set(escape "\\\\x[0-9A-Fa-f][0-9A-Fa-f]")
  while(rest MATCHES "${escape}")
    string(REGEX MATCH "(${escape})+" run "${rest}")
    string(FIND "${rest}" "${run}" at)
    string(SUBSTRING "${rest}" 0 ${at} before)
    teskurl_json_plain("${before}" plain)
    teskurl_json_bytes("${run}" bytes)
    string(APPEND json "${plain}${bytes}")
    string(LENGTH "${before}${run}" used)
    string(SUBSTRING "${rest}" ${used} -1 rest)
  endwhile()
  teskurl_json_plain("${rest}" plain)
  set(${out} "\"${json}${plain}\"" PARENT_SCOPE)
endfunction()

# A cell as JSON: a string, or an object of one value per Qt version.
function(teskurl_json_cell written out)
  string(STRIP "${written}" cell)
  if(NOT cell MATCHES "^Qt [0-9.]+: ")
    teskurl_json_value("${cell}" json)
    set(${out} "${json}" PARENT_SCOPE)
    return()
  endif()
  string(REPLACE "<br>" ";" parts "${cell}")
  set(members "")
  foreach(part IN LISTS parts)
    if(NOT part MATCHES "^Qt ([0-9]+(\\.[0-9]+)?(\\.[0-9]+)?): (.*)$")
      message(FATAL_ERROR "docs/security.md: \"${part}\" in \"${cell}\" is not \"Qt N: value\"")
    endif()
    set(key "${CMAKE_MATCH_1}")
    teskurl_json_value("${CMAKE_MATCH_4}" json)
    list(APPEND members "\"${key}\": ${json}")
  endforeach()
  list(JOIN members ", " members)
  set(${out} "{${members}}" PARENT_SCOPE)
endfunction()

# The cells of a row "| a | b |", split at each | outside backticks.
function(teskurl_row_cells row out)
  string(REGEX MATCHALL "(`[^`]*`|[^`|]+|`)+" found "${row}")
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The sections by their "## " headings: the code blocks, and the tables under the headings in
# `tables` (one JSON name each).
set(tables "## The table" table "## Allow-list entries" entries
           "## Showing a URL to a person" display)
set(code_sections "## The rule as code" "## Showing a URL to a person")
set(section "")
set(in_code OFF)
set(rule_code "")
set(previous "")
foreach(line IN LISTS security_lines)
  if(line MATCHES "^## ")
    set(section "${line}")
    list(FIND tables "${line}" index)
    set(table "")
    if(index GREATER_EQUAL 0)
      math(EXPR index "${index} + 1")
      list(GET tables ${index} table)
      set(${table}_rows "")
      set(${table}_columns "")
    endif()
  elseif(line MATCHES "^```" AND section IN_LIST code_sections)
    if(line STREQUAL "```cpp")
      set(in_code ON)
    else()
      set(in_code OFF)
    endif()
  elseif(in_code)
    string(APPEND rule_code "${line}\n")
  elseif(table AND line MATCHES "^\\|---" AND previous MATCHES "^\\| ")
    teskurl_row_cells("${previous}" titles)
    foreach(title IN LISTS titles)
      string(STRIP "${title}" title)
      string(REPLACE "`" "" title "${title}")
      teskurl_json_plain("${title}" title)
      list(APPEND ${table}_columns "\"${title}\"")
    endforeach()
  elseif(table AND line MATCHES "^\\| (`|empty \\|)")
    teskurl_row_cells("${line}" row_cells)
    list(GET row_cells 0 name)
    string(STRIP "${name}" name)
    teskurl_json_plain("${name}" name)
    set(json_cells "")
    foreach(cell IN LISTS row_cells)
      teskurl_json_cell("${cell}" json)
      list(APPEND json_cells "${json}")
    endforeach()
    list(JOIN json_cells ", " json_cells)
    list(APPEND ${table}_rows "{\"name\": \"${name}\", \"cells\": [${json_cells}]}")
  endif()
  set(previous "${line}")
endforeach()

set(json_tables "")
set(cpp_tables "")
foreach(table IN ITEMS table entries display)
  if("${${table}_rows}" STREQUAL "" OR "${${table}_columns}" STREQUAL "")
    message(FATAL_ERROR "docs/security.md needs tables, with rows, under \"## The table\", "
                        "\"## Allow-list entries\" and \"## Showing a URL to a person\"")
  endif()
  list(JOIN ${table}_columns ", " columns)
  list(JOIN ${table}_rows ",\n    " rows)
  string(APPEND json_tables "  \"${table}\": {\n    \"columns\": [${columns}],\n    \"rows\": [\n"
         "    ${rows}]}")
  if(NOT table STREQUAL "display")
    string(APPEND json_tables ",\n")
  endif()
  teskurl_raw_literal("[${columns}]" columns_literal)
  set(row_literals "")
  foreach(row IN LISTS ${table}_rows)
    teskurl_raw_literal("${row}" row_literal)
    string(APPEND row_literals "     ${row_literal},\n")
  endforeach()
  string(APPEND cpp_tables "    {\"${table}\", ${columns_literal},\n    {\n${row_literals}    }},\n")
endforeach()
string(REPLACE "<teskurl-semicolon>" ";" rule_code "${rule_code}")
string(REPLACE "<teskurl-semicolon>" ";" json_tables "${json_tables}")
string(REPLACE "<teskurl-semicolon>" ";" cpp_tables "${cpp_tables}")
set(teskurl_security_tables "${teskurl_security_dir}/security-tables.json")
file(WRITE "${teskurl_security_tables}" "{\n${json_tables}\n}\n")
# The same JSON texts for the C++ checks: one literal per row keeps each literal short.
file(WRITE "${teskurl_security_dir}/SecurityTables.h"
     "// Generated from docs/security.md by tests/security/SecurityTests.cmake: the texts of\n"
     "// security-tables.json, a row to a literal.\n"
     "#pragma once\n#include <vector>\nnamespace teskurl_security {\n"
     "struct TableText {\n    const char* name;\n    const char* columns;\n"
     "    std::vector<const char*> rows;\n};\n"
     "inline const TableText tableTexts[] = {\n${cpp_tables}};\n"
     "}  // namespace teskurl_security\n")

function(teskurl_security_executable name source)
  add_executable(${name} "${CMAKE_CURRENT_SOURCE_DIR}/security/${source}")
  target_include_directories(${name} PRIVATE "${teskurl_security_dir}"
                                             "${CMAKE_CURRENT_SOURCE_DIR}/security")
  target_link_libraries(${name} PRIVATE TeskUrl::TeskUrl teskurl_warnings)
endfunction()

# The library's columns and the rule's, on the Qt version and platform it runs on.
teskurl_security_executable(security_library_columns LibraryColumns.cpp)
# qVersion(): the cells hold per Qt version, and the check picks the one it runs on.
target_link_libraries(security_library_columns PRIVATE ${TESKURL_QT_CORE})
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
                 "${teskurl_security_tables}")
set_tests_properties(docs.security_whatwg_columns PROPERTIES LABELS "unit")

teskurl_security_executable(security_confusion_inputs ConfusionInputs.cpp)
add_test(NAME security.differential
         COMMAND "${TESKURL_NODE}" "${CMAKE_CURRENT_SOURCE_DIR}/security/differential.mjs"
                 $<TARGET_FILE:security_confusion_inputs> "${teskurl_security_doc}"
                 ${teskurl_differential_curl} "--qt=${Qt${TESKURL_QT_MAJOR}Core_VERSION}")
set_tests_properties(security.differential PROPERTIES LABELS "unit")
