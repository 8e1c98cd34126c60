# The documentation's code, compiled and run: the README's API snippet, the header's @code
# example, and every row of the README's example and platform tables. A line
# `expression;  // claim` in a snippet becomes a check that the expression shows as the claim: a
# string in double quotes, a map as {"key": "value", ...}. The sources are generated at configure time and regenerated
# when the documents change.

set(teskurl_readme "${PROJECT_SOURCE_DIR}/README.md")
set(teskurl_header "${PROJECT_SOURCE_DIR}/include/tesk/format/url/Url.h")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${teskurl_readme}"
                                                               "${teskurl_header}")

# CMake lists take ';' as a separator: keep them in the text as a placeholder.
function(teskurl_read_lines file out)
  file(READ "${file}" text)
  string(REPLACE ";" "<teskurl-semicolon>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(${out} "${lines}" PARENT_SCOPE)
endfunction()

macro(teskurl_restore_semicolons variable)
  string(REPLACE "<teskurl-semicolon>" ";" ${variable} "${${variable}}")
endmacro()

# A C++ raw string literal of `text`.
function(teskurl_raw_literal text out)
  set(${out} "R\"teskurl(${text})teskurl\"" PARENT_SCOPE)
endfunction()

# A doc check: `body` (teskurl_doc::check calls) in a main() after `includes`, built and run as
# the test docs.NAME, which fails unless exactly `claims` claims ran and all held. The snippets'
# counts are pinned where they are called; a table's is its number of rows.
function(teskurl_doc_test name includes body claims)
  if(NOT claims GREATER 0)
    message(FATAL_ERROR "docs.${name} would check no claim")
  endif()
  file(READ "${CMAKE_CURRENT_LIST_DIR}/DocCheck.h" check_helpers)
  string(CONCAT text "// Generated from the documentation by tests/docs/DocTests.cmake.\n"
         "#include <tesk/format/url/Url.h>\n${includes}\n${check_helpers}\nint main() {\n"
         "${body}    return teskurl_doc::report(${claims});\n}\n")
  teskurl_restore_semicolons(text)
  set(file "${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp")
  file(WRITE "${file}" "${text}")
  add_executable(${name} "${file}")
  target_link_libraries(${name} PRIVATE TeskUrl::TeskUrl)
  add_test(NAME docs.${name} COMMAND ${name})
  set_tests_properties(docs.${name} PROPERTIES LABELS "unit")
endfunction()

# The lines of a snippet: includes and using-declarations at file scope, claimed lines as
# checks, anything else as it stands. `claims` is how many claimed lines the snippet holds.
function(teskurl_snippet_test name lines claims)
  set(includes "")
  set(body "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^#include")
      string(APPEND includes "${line}\n")
    elseif(line MATCHES "^using ")
      string(APPEND includes "${line}\n")
    elseif(line MATCHES "^(.+)<teskurl-semicolon>[ ]+// (.+)$")
      string(STRIP "${CMAKE_MATCH_1}" expression)
      set(claim "${CMAKE_MATCH_2}")
      teskurl_raw_literal("${expression}" expression_text)
      teskurl_raw_literal("${claim}" claim_text)
      string(APPEND body "    teskurl_doc::check(${expression_text}, ${expression}, ${claim_text});\n")
    elseif(NOT line STREQUAL "")
      string(APPEND body "    ${line}\n")
    endif()
  endforeach()
  teskurl_doc_test(${name} "${includes}" "${body}" ${claims})
endfunction()

# The lines of the list `lines` between the first line matching `begin` after the line
# `heading` (or after the start, for an empty heading) and the next line matching `end`.
function(teskurl_block lines heading begin end out)
  set(state heading)
  if(NOT heading STREQUAL "")
    set(state seek)
  endif()
  set(block "")
  foreach(line IN LISTS ${lines})
    if(state STREQUAL "seek" AND line STREQUAL "${heading}")
      set(state heading)
    elseif(state STREQUAL "heading" AND line MATCHES "${begin}")
      set(state block)
    elseif(state STREQUAL "block" AND line MATCHES "${end}")
      break()
    elseif(state STREQUAL "block")
      list(APPEND block "${line}")
    endif()
  endforeach()
  set(${out} "${block}" PARENT_SCOPE)
endfunction()

# The README's first ```cpp block after "## The API".
teskurl_read_lines("${teskurl_readme}" readme_lines)
teskurl_block(readme_lines "## The API" "^```cpp$" "^```$" snippet)
if(NOT snippet)
  message(FATAL_ERROR "README.md has no ```cpp block under \"## The API\"")
endif()
teskurl_snippet_test(readme_snippet "${snippet}" 6)

# The header's @code ... @endcode, without the comment's leading " * ".
teskurl_read_lines("${teskurl_header}" header_lines)
teskurl_block(header_lines "" "@code" "@endcode" snippet)
list(TRANSFORM snippet REPLACE "^ \\* ?" "")
if(NOT snippet)
  message(FATAL_ERROR "Url.h has no @code example")
endif()
teskurl_snippet_test(header_example "${snippet}" 4)

# The rows of the table under `heading` in the README whose header row matches `header`: the
# lines after its separator row up to the first that is not a row. Each row must be
# understood: none is passed over.
function(teskurl_readme_rows heading header out)
  teskurl_block(readme_lines "${heading}" "${header}" "^([^|]|$)" rows)
  list(POP_FRONT rows separator)
  if(NOT separator MATCHES "^\\|[-| ]+\\|$" OR NOT rows)
    message(FATAL_ERROR "README.md has no table under \"${heading}\" headed ${header}")
  endif()
  set(${out} "${rows}" PARENT_SCOPE)
endfunction()

# The example table: | `input` | `call` | `result` or empty | why |
set(body "")
teskurl_readme_rows("### What the members give, by example"
                    "^\\| Input \\| Call \\| Result \\| Why \\|$" example_rows)
foreach(line IN LISTS example_rows)
  if(NOT line MATCHES "^\\| `([^`]*)` \\| `([^`]*)` \\| (`([^`]*)`|empty) \\| ")
    message(FATAL_ERROR "README example row not understood: ${line}")
  endif()
  set(input "${CMAKE_MATCH_1}")
  set(call "${CMAKE_MATCH_2}")
  set(result "${CMAKE_MATCH_4}")
  # \xHH in the input is a byte; ending the literal after it keeps the next letter out.
  string(REGEX REPLACE "(\\\\x[0-9A-Fa-f][0-9A-Fa-f])" "\\1\" \"" input_literal "${input}")
  set(input_literal "std::string(\"${input_literal}\")")
  if(call STREQUAL "fromUserInput")
    set(expression "Url::fromUserInput(${input_literal}).toString()")
  elseif(call STREQUAL "percentEncode")
    set(expression "Url::percentEncode(${input_literal})")
  elseif(call MATCHES "^set")
    string(CONCAT expression "[] { Url url(${input_literal})<teskurl-semicolon> "
           "url.${call}<teskurl-semicolon> return url.toString()<teskurl-semicolon> }()")
  else()
    set(expression "Url(${input_literal}).${call}")
  endif()
  if(call STREQUAL "decodeQueryParameters()")
    set(claim "${result}")
  else()
    set(claim "\"${result}\"")
  endif()
  teskurl_raw_literal("${input} | ${call}" row_text)
  teskurl_raw_literal("${claim}" claim_text)
  string(APPEND body "    teskurl_doc::check(${row_text}, ${expression}, ${claim_text});\n")
endforeach()
list(LENGTH example_rows claims)
teskurl_doc_test(readme_examples "using tesk::format::url::Url;\n" "${body}" ${claims})

# The platform table: | `input` | `fromUserInput` | Linux | Windows |, each result `text` or
# empty. The column for the platform being built is checked; inputs are taken literally.
set(body "")
teskurl_readme_rows("### Platforms and Qt majors"
                    "^\\| Input \\| Call \\| Linux \\| Windows \\|$" platform_rows)
foreach(line IN LISTS platform_rows)
  if(NOT line MATCHES
     "^\\| `([^`]*)` \\| `fromUserInput` \\| (`([^`]*)`|empty) \\| (`([^`]*)`|empty) \\|$")
    message(FATAL_ERROR "README platform row not understood: ${line}")
  endif()
  set(input "${CMAKE_MATCH_1}")
  if(WIN32)
    set(result "${CMAKE_MATCH_5}")
  else()
    set(result "${CMAKE_MATCH_3}")
  endif()
  teskurl_raw_literal("${input}" input_literal)
  teskurl_raw_literal("${input} | fromUserInput" row_text)
  teskurl_raw_literal("\"${result}\"" claim_text)
  string(APPEND body "    teskurl_doc::check(${row_text}, "
         "Url::fromUserInput(${input_literal}).toString(), ${claim_text});\n")
endforeach()
list(LENGTH platform_rows claims)
teskurl_doc_test(readme_platforms "using tesk::format::url::Url;\n" "${body}" ${claims})

# The table of hosts by Qt major, in the same section: | `input`[, `input`] (note) | Qt 5 | Qt 6 |.
# A cell holds a result per input (`host`), or "empty, invalid URL" for every input; where the
# result changed within the major, such results keyed by the first version each applies to
# ("Qt 6.4: ...<br>Qt 6.8: ..."). The column of the Qt major being built is checked, the key
# chosen by the version of the Qt the program runs on. <U+XXXX> in an input is that character.
function(teskurl_decode_code_points text out)
  while(text MATCHES "<U\\+([0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f])>")
    string(JSON character GET "[\"\\u${CMAKE_MATCH_1}\"]" 0)
    string(REPLACE "<U+${CMAKE_MATCH_1}>" "${character}" text "${text}")
  endwhile()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The checks of one cell's results (`host`, ... or "empty, invalid URL") for `inputs`.
function(teskurl_host_checks row inputs results out)
  list(LENGTH inputs input_count)
  if(results STREQUAL "empty, invalid URL")
    set(hosts "")
    foreach(input IN LISTS inputs)
      list(APPEND hosts "<empty>")
    endforeach()
  else()
    string(REGEX MATCHALL "`[^`]*`" hosts "${results}")
    list(LENGTH hosts host_count)
    if(NOT host_count EQUAL input_count)
      message(FATAL_ERROR "README host row: ${input_count} inputs but results '${results}'")
    endif()
  endif()
  set(checks "")
  foreach(index RANGE 1 ${input_count})
    math(EXPR at "${index} - 1")
    list(GET inputs ${at} input)
    list(GET hosts ${at} host)
    if(host STREQUAL "<empty>")
      set(host "")
      set(validity "invalid URL")
    else()
      string(REGEX REPLACE "^`(.*)`$" "\\1" host "${host}")
      set(validity "valid URL")
    endif()
    teskurl_decode_code_points("${input}" text)
    teskurl_raw_literal("${text}" input_literal)
    teskurl_raw_literal("${input} | getHost() (${row})" row_text)
    teskurl_raw_literal("\"${host}\"" host_claim)
    teskurl_raw_literal("\"${validity}\"" validity_claim)
    string(APPEND checks
           "        teskurl_doc::check(${row_text}, Url(${input_literal}).getHost(), ${host_claim});\n"
           "        teskurl_doc::check(${row_text}, std::string(Url(${input_literal}).toString()"
           ".empty() ? \"invalid URL\" : \"valid URL\"), ${validity_claim});\n")
  endforeach()
  set(${out} "${checks}" PARENT_SCOPE)
endfunction()

set(hosts_body "    [[maybe_unused]] const int qt = teskurl_test::runtimeQtVersion();\n")
set(hosts_claims 0)
teskurl_readme_rows("### Platforms and Qt majors"
                    "^\\| Input \\| `getHost\\(\\)` on Qt 5 \\| on Qt 6 \\|$" host_rows)
foreach(line IN LISTS host_rows)
  if(NOT line MATCHES "^\\| `http")
    continue()
  endif()
  if(NOT line MATCHES "^\\| (`[^|]*`)( \\([^|]*\\))? \\| ([^|]+) \\| ([^|]+) \\|$")
    message(FATAL_ERROR "README host row not understood: ${line}")
  endif()
  set(inputs_cell "${CMAKE_MATCH_1}")
  if(TESKURL_QT_MAJOR STREQUAL "6")
    set(cell "${CMAKE_MATCH_4}")
  else()
    set(cell "${CMAKE_MATCH_3}")
  endif()
  string(REGEX MATCHALL "`[^`]*`" inputs "${inputs_cell}")
  string(REGEX REPLACE "`" "" inputs "${inputs}")
  string(REPLACE "<br>" ";" parts "${cell}")
  list(LENGTH parts part_count)
  # The latest key first, so that the first that the running Qt reaches decides.
  list(REVERSE parts)
  set(chain "    ")
  set(previous_key "")
  foreach(part IN LISTS parts)
    if(part MATCHES "^Qt ([56])\\.([0-9]+): (.+)$")
      if(NOT CMAKE_MATCH_1 STREQUAL TESKURL_QT_MAJOR)
        message(FATAL_ERROR "README host row: a Qt ${CMAKE_MATCH_1} key in the Qt "
                            "${TESKURL_QT_MAJOR} column: ${line}")
      endif()
      set(major "${CMAKE_MATCH_1}")
      set(minor "${CMAKE_MATCH_2}")
      set(results "${CMAKE_MATCH_3}")
      if(previous_key AND NOT minor LESS previous_key)
        message(FATAL_ERROR "README host row: keys out of order: ${line}")
      endif()
      set(previous_key "${minor}")
      teskurl_host_checks("Qt ${major}.${minor}" "${inputs}" "${results}" checks)
      string(APPEND chain "if (qt >= teskurl_test::qtVersion(${major}, ${minor})) {\n${checks}"
             "    } else ")
    elseif(part_count EQUAL 1)
      teskurl_host_checks("Qt ${TESKURL_QT_MAJOR}" "${inputs}" "${part}" checks)
      set(chain "    {\n${checks}    }\n")
    else()
      message(FATAL_ERROR "README host row: a result without its version key: ${line}")
    endif()
  endforeach()
  if(previous_key)
    # A Qt older than every key: the row says nothing for it.
    teskurl_raw_literal("${line}" line_literal)
    string(APPEND chain "{\n        teskurl_doc::check(${line_literal}, "
           "std::string(\"no result for this Qt\"), \"a result for this Qt\");\n    }\n")
  endif()
  string(APPEND hosts_body "${chain}")
  list(LENGTH inputs input_count)
  math(EXPR hosts_claims "${hosts_claims} + 2 * ${input_count}")
endforeach()
if(hosts_claims EQUAL 0)
  message(FATAL_ERROR "README.md has no table of hosts by Qt major")
endif()
teskurl_doc_test(readme_hosts "#include \"QtVersion.h\"\nusing tesk::format::url::Url;\n"
                 "${hosts_body}" ${hosts_claims})
target_link_libraries(readme_hosts PRIVATE teskurl_test_qt_version)
target_include_directories(readme_hosts PRIVATE "${PROJECT_SOURCE_DIR}/tests/support")
