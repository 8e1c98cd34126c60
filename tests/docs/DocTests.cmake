# The documentation's code, compiled and run: the README's API snippet, the header's @code
# example, and every row of the README's example table. A line `expression;  // claim` in a
# snippet becomes a check that the expression shows as the claim: a string in double quotes,
# a map as {"key": "value", ...}. The sources are generated at configure time and regenerated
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

# The checks and the code around them, as a main() in `file`.
function(teskurl_write_doc_program file includes body)
  file(READ "${CMAKE_CURRENT_LIST_DIR}/DocCheck.h" check_helpers)
  string(CONCAT text "// Generated from the documentation by tests/docs/DocTests.cmake.\n"
         "${includes}\n${check_helpers}\nint main() {\n${body}"
         "    return teskurl_doc::report();\n}\n")
  teskurl_restore_semicolons(text)
  file(WRITE "${file}" "${text}")
endfunction()

# The lines of a snippet: includes and using-declarations at file scope, claimed lines as
# checks, anything else as it stands.
function(teskurl_snippet_program name lines)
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
  set(file "${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp")
  teskurl_write_doc_program("${file}" "#include <tesk/format/url/Url.h>\n${includes}" "${body}")
  add_executable(${name} "${file}")
  target_link_libraries(${name} PRIVATE TeskUrl::TeskUrl)
  add_test(NAME docs.${name} COMMAND ${name})
  set_tests_properties(docs.${name} PROPERTIES LABELS "unit")
endfunction()

# The README's first ```cpp block after "## The API".
teskurl_read_lines("${teskurl_readme}" readme_lines)
set(state seek)
set(snippet "")
foreach(line IN LISTS readme_lines)
  if(state STREQUAL "seek" AND line STREQUAL "## The API")
    set(state heading)
  elseif(state STREQUAL "heading" AND line STREQUAL "```cpp")
    set(state code)
  elseif(state STREQUAL "code" AND line STREQUAL "```")
    break()
  elseif(state STREQUAL "code")
    list(APPEND snippet "${line}")
  endif()
endforeach()
if(NOT snippet)
  message(FATAL_ERROR "README.md has no ```cpp block under \"## The API\"")
endif()
teskurl_snippet_program(readme_snippet "${snippet}")

# The header's @code ... @endcode, without the comment's leading " * ".
teskurl_read_lines("${teskurl_header}" header_lines)
set(state seek)
set(snippet "")
foreach(line IN LISTS header_lines)
  if(line MATCHES "@code")
    set(state code)
  elseif(line MATCHES "@endcode")
    break()
  elseif(state STREQUAL "code")
    string(REGEX REPLACE "^ \\* ?" "" line "${line}")
    list(APPEND snippet "${line}")
  endif()
endforeach()
if(NOT snippet)
  message(FATAL_ERROR "Url.h has no @code example")
endif()
teskurl_snippet_program(header_example "${snippet}")

# The rows of the README's table under `heading`: lines from there to the next heading that
# start with a cell in backticks.
function(teskurl_readme_rows heading out)
  set(state seek)
  set(rows "")
  foreach(line IN LISTS readme_lines)
    if(line STREQUAL "${heading}")
      set(state table)
    elseif(state STREQUAL "table" AND line MATCHES "^### |^## ")
      break()
    elseif(state STREQUAL "table" AND line MATCHES "^\\| `")
      list(APPEND rows "${line}")
    endif()
  endforeach()
  set(${out} "${rows}" PARENT_SCOPE)
endfunction()

# The example table: | `input` | `call` | `result` or empty | why |
set(body "")
set(rows 0)
teskurl_readme_rows("### What the members give, by example" example_rows)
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
  math(EXPR rows "${rows} + 1")
endforeach()
if(rows EQUAL 0)
  message(FATAL_ERROR "README.md has no example table")
endif()
# The platform table: | `input` | `fromUserInput` | Linux | Windows |, each result `text` or
# empty. The column for the platform being built is checked; inputs are taken literally.
set(platform_body "")
set(platform_rows 0)
teskurl_readme_rows("### Platforms and Qt majors" platform_table)
foreach(line IN LISTS platform_table)
  # The table of hosts by Qt major follows in the same section.
  if(line MATCHES "^\\| `[^`]*` \\| `fromUserInput` \\|")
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
    string(APPEND platform_body "    teskurl_doc::check(${row_text}, "
           "Url::fromUserInput(${input_literal}).toString(), ${claim_text});\n")
    math(EXPR platform_rows "${platform_rows} + 1")
  endif()
endforeach()
if(platform_rows EQUAL 0)
  message(FATAL_ERROR "README.md has no platform table")
endif()
set(file "${CMAKE_CURRENT_BINARY_DIR}/readme_platforms.cpp")
teskurl_write_doc_program(
  "${file}" "#include <tesk/format/url/Url.h>\nusing tesk::format::url::Url;\n"
  "${platform_body}")
add_executable(readme_platforms "${file}")
target_link_libraries(readme_platforms PRIVATE TeskUrl::TeskUrl)
add_test(NAME docs.readme_platforms COMMAND readme_platforms)
set_tests_properties(docs.readme_platforms PROPERTIES LABELS "unit" PASS_REGULAR_EXPRESSION
                                                      "^${platform_rows} claims checked")

set(file "${CMAKE_CURRENT_BINARY_DIR}/readme_examples.cpp")
teskurl_write_doc_program(
  "${file}" "#include <tesk/format/url/Url.h>\nusing tesk::format::url::Url;\n" "${body}")
add_executable(readme_examples "${file}")
target_link_libraries(readme_examples PRIVATE TeskUrl::TeskUrl)
add_test(NAME docs.readme_examples COMMAND readme_examples)
set_tests_properties(docs.readme_examples PROPERTIES LABELS "unit" PASS_REGULAR_EXPRESSION
                                                     "^${rows} claims checked")
