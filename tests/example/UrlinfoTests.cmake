# The example client, run as a user runs it. Lines may end in \r\n on Windows.
set(eol "\r?\n")
add_test(NAME urlinfo.describes_a_url
         COMMAND urlinfo --scheme https --set page=2 "http://bücher.de/s?q=a+b&q=x&Z=%41")
set_tests_properties(
  urlinfo.describes_a_url
  PROPERTIES
    PASS_REGULAR_EXPRESSION
    "scheme: https${eol}host:   bücher.de${eol}url:    https://bücher.de/s\\?q=a\\+b&q=x&Z=A&page=2${eol}query:${eol}  Z = A${eol}  page = 2${eol}  q = a\\+b${eol}$"
)

add_test(NAME urlinfo.user_input COMMAND urlinfo --user-input example.com/x)
set_tests_properties(urlinfo.user_input PROPERTIES PASS_REGULAR_EXPRESSION
                                                   "url:    http://example.com/x${eol}")

add_test(NAME urlinfo.encode COMMAND urlinfo --encode "a b&c/ä")
set_tests_properties(urlinfo.encode PROPERTIES PASS_REGULAR_EXPRESSION
                                               "^a%20b%26c%2F%C3%A4${eol}$")

# The emulator is a list of its own, so it travels with | between its items.
string(REPLACE ";" "|" urlinfo_emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
set(urlinfo_runner "${CMAKE_COMMAND}" "-DEMULATOR=${urlinfo_emulator}"
                   -DPROGRAM=$<TARGET_FILE:urlinfo>)

add_test(NAME urlinfo.reads_standard_input
         COMMAND ${urlinfo_runner} "-DINPUT=${CMAKE_CURRENT_LIST_DIR}/urlinfo-input.txt"
                 -DEXPECTED_EXIT=0 -P "${CMAKE_CURRENT_LIST_DIR}/RunUrlinfo.cmake")
set_tests_properties(
  urlinfo.reads_standard_input
  PROPERTIES PASS_REGULAR_EXPRESSION
             "url:    http://a.example/${eol}.*url:    ${eol}.*url:    mailto:x@y${eol}")

# Control characters from the input are shown escaped, never sent to the terminal raw.
string(ASCII 27 esc)
string(ASCII 7 bel)
string(ASCII 127 del)
add_test(NAME urlinfo.escapes_control_characters
         COMMAND urlinfo "http://h/a${esc}[2Jb${bel}?k=${del}\\")
set_tests_properties(
  urlinfo.escapes_control_characters
  PROPERTIES PASS_REGULAR_EXPRESSION
             "input:  http://h/a\\\\x1B\\[2Jb\\\\x07\\?k=\\\\x7F\\\\\\\\${eol}"
             FAIL_REGULAR_EXPRESSION "${esc}|${bel}|${del}")

foreach(bad IN ITEMS "--set;novalue;http://h/" "--scheme" "--bogus;http://h/" "--encode")
  string(MAKE_C_IDENTIFIER "${bad}" name)
  add_test(NAME urlinfo.usage_error${name} COMMAND ${urlinfo_runner} "-DARGS=${bad}"
                                                   -DEXPECTED_EXIT=2
                                                   -P "${CMAKE_CURRENT_LIST_DIR}/RunUrlinfo.cmake")
  set_tests_properties(urlinfo.usage_error${name} PROPERTIES PASS_REGULAR_EXPRESSION "usage: urlinfo"
                                                               LABELS "example")
endforeach()

# Failures are reported, never hidden behind status 0: output that cannot be written and the
# library's exceptions. The cases are in urlinfo-failure.sh.
if(UNIX AND NOT CMAKE_CROSSCOMPILING)
  set(urlinfo_failure_cases full_device full_device_encode full_device_stdin closed_output
                            broken_pipe)
  # Sanitizers reserve terabytes of address space, so an address-space limit stops them first.
  if(NOT CMAKE_CXX_FLAGS MATCHES "sanitize")
    list(APPEND urlinfo_failure_cases out_of_memory)
  endif()
  foreach(failure_case IN LISTS urlinfo_failure_cases)
    add_test(NAME urlinfo.failure.${failure_case}
             COMMAND "${CMAKE_COMMAND}" -DPROGRAM=sh
                     "-DARGS=${CMAKE_CURRENT_LIST_DIR}/urlinfo-failure.sh;$<TARGET_FILE:urlinfo>;${failure_case}"
                     -DEXPECTED_EXIT=1 -P "${CMAKE_CURRENT_LIST_DIR}/RunUrlinfo.cmake")
    set_tests_properties(urlinfo.failure.${failure_case}
                         PROPERTIES PASS_REGULAR_EXPRESSION "urlinfo: [a-z]" LABELS "example")
  endforeach()
endif()

set_property(TEST urlinfo.describes_a_url urlinfo.user_input urlinfo.encode
                  urlinfo.reads_standard_input urlinfo.escapes_control_characters APPEND
             PROPERTY LABELS "example")

if(TESKURL_VALGRIND)
  add_test(NAME valgrind.urlinfo
           COMMAND "${TESKURL_VALGRIND}" --error-exitcode=1 --leak-check=full
                   --errors-for-leak-kinds=definite --quiet $<TARGET_FILE:urlinfo> --user-input
                   --scheme https --set "k=v w" "bücher.de/?k=1&k=2" "http://[]")
  set_tests_properties(valgrind.urlinfo PROPERTIES LABELS valgrind)
endif()
