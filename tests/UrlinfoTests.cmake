# The example client, run as a user runs it.
add_test(NAME urlinfo.describes_a_url
         COMMAND urlinfo --scheme https --set page=2 "http://bücher.de/s?q=a+b&q=x&Z=%41")
set_tests_properties(
  urlinfo.describes_a_url
  PROPERTIES PASS_REGULAR_EXPRESSION
             "scheme: https\nhost:   bücher.de\nurl:    https://bücher.de/s\\?q=a\\+b&q=x&Z=A&page=2\nquery:\n  Z = A\n  page = 2\n  q = a\\+b\n$")

add_test(NAME urlinfo.user_input COMMAND urlinfo --user-input example.com/x)
set_tests_properties(urlinfo.user_input PROPERTIES PASS_REGULAR_EXPRESSION
                                                   "url:    http://example.com/x\n")

add_test(NAME urlinfo.encode COMMAND urlinfo --encode "a b&c/ä")
set_tests_properties(urlinfo.encode PROPERTIES PASS_REGULAR_EXPRESSION "^a%20b%26c%2F%C3%A4\n$")

add_test(NAME urlinfo.reads_standard_input
         COMMAND "${CMAKE_COMMAND}" -DPROGRAM=$<TARGET_FILE:urlinfo>
                 "-DINPUT=${CMAKE_CURRENT_SOURCE_DIR}/urlinfo-input.txt" -DEXPECTED_EXIT=0
                 -P "${CMAKE_CURRENT_SOURCE_DIR}/RunUrlinfo.cmake")
set_tests_properties(urlinfo.reads_standard_input
                     PROPERTIES PASS_REGULAR_EXPRESSION "url:    http://a.example/\n.*url:    \n.*url:    mailto:x@y\n")

foreach(bad IN ITEMS "--set;novalue;http://h/" "--scheme" "--bogus;http://h/" "--encode")
  string(MAKE_C_IDENTIFIER "${bad}" name)
  add_test(NAME urlinfo.usage_error${name}
           COMMAND "${CMAKE_COMMAND}" -DPROGRAM=$<TARGET_FILE:urlinfo> "-DARGS=${bad}"
                   -DEXPECTED_EXIT=2 -P "${CMAKE_CURRENT_SOURCE_DIR}/RunUrlinfo.cmake")
  set_tests_properties(urlinfo.usage_error${name} PROPERTIES PASS_REGULAR_EXPRESSION "usage: urlinfo"
                                                               LABELS "example")
endforeach()

set_property(TEST urlinfo.describes_a_url urlinfo.user_input urlinfo.encode
                  urlinfo.reads_standard_input APPEND PROPERTY LABELS "example")

if(TESKURL_VALGRIND)
  add_test(NAME valgrind.urlinfo
           COMMAND "${TESKURL_VALGRIND}" --error-exitcode=1 --leak-check=full
                   --errors-for-leak-kinds=definite --quiet $<TARGET_FILE:urlinfo> --user-input
                   --scheme https --set "k=v w" "bücher.de/?k=1&k=2" "http://[]")
  set_tests_properties(valgrind.urlinfo PROPERTIES LABELS valgrind)
endif()
