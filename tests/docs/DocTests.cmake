# The documentation's code, compiled and run: the README's API snippet and the header's @code
# example, and every row of the README's example, platform and host tables. A line
# `expression;  // claim` in a snippet becomes a check that the expression shows as the claim: a
# string in double quotes, a map as {"key": "value", ...}. The snippets' sources are generated
# at configure time and regenerated when the documents change; the tables are read by
# DocTables.cpp when its tests run.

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

# The README's tables, read by the test program when it runs: each row a check.
add_executable(teskurl_doc_tables "${CMAKE_CURRENT_LIST_DIR}/DocTables.cpp")
target_link_libraries(teskurl_doc_tables PRIVATE TeskUrl::TeskUrl teskurl_test_qt_version
                                                 teskurl_warnings)
target_include_directories(teskurl_doc_tables PRIVATE "${CMAKE_CURRENT_LIST_DIR}"
                                                      "${PROJECT_SOURCE_DIR}/tests/support")
target_compile_definitions(teskurl_doc_tables PRIVATE TESKURL_QT_MAJOR=${TESKURL_QT_MAJOR})
foreach(table IN ITEMS examples platforms hosts)
  add_test(NAME docs.readme_${table} COMMAND teskurl_doc_tables "${teskurl_readme}" ${table})
  set_tests_properties(docs.readme_${table} PROPERTIES LABELS "unit")
endforeach()

# Every place that writes the text limit down gives the number the library names.
add_executable(teskurl_limit_mentions "${CMAKE_CURRENT_LIST_DIR}/LimitMentions.cpp")
target_link_libraries(teskurl_limit_mentions PRIVATE TeskUrl::TeskUrl teskurl_warnings)
target_include_directories(teskurl_limit_mentions PRIVATE "${PROJECT_SOURCE_DIR}/tests/support")
add_test(NAME docs.limit_mentions COMMAND teskurl_limit_mentions "${PROJECT_SOURCE_DIR}")
set_tests_properties(docs.limit_mentions PROPERTIES LABELS "unit")

# The names of the host read-back's failure classes: docs/host-readback.md's table, the enums
# of src/ and the rows of tests/unit/HostReadbackTest.cpp name the same classes.
add_executable(teskurl_readback_classes "${CMAKE_CURRENT_LIST_DIR}/ReadbackClasses.cpp")
target_link_libraries(teskurl_readback_classes PRIVATE teskurl_warnings)
add_test(NAME docs.readback_classes COMMAND teskurl_readback_classes "${PROJECT_SOURCE_DIR}")
set_tests_properties(docs.readback_classes PROPERTIES LABELS "unit")
