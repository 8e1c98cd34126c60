# The example client, run as a user runs it. It writes \n alone on every platform; the
# patterns take \r\n as well, so they do not depend on that.
set(eol "\r?\n")
# The emulator is a list of its own, so it travels with | between its items.
string(REPLACE ";" "|" urlinfo_emulator "${CMAKE_CROSSCOMPILING_EMULATOR}")
set(urlinfo_runner "${CMAKE_COMMAND}" "-DEMULATOR=${urlinfo_emulator}"
                   -DPROGRAM=$<TARGET_FILE:urlinfo>)

# teskurl_urlinfo_test(NAME [ARGS arg...] [INPUT file] [EXIT status] [STDERR_ONLY]
#                      [PROGRAM program] EXPECT regex)
# Runs urlinfo (or PROGRAM) through RunUrlinfo.cmake, which fails unless it exits with EXIT (0
# by default) and its output matches EXPECT. CTest's PASS_REGULAR_EXPRESSION would ignore the
# exit status. The pattern travels in a file, so that no quoting on the way can change it.
function(teskurl_urlinfo_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "STDERR_ONLY" "INPUT;EXIT;PROGRAM;EXPECT" "ARGS")
  if(NOT DEFINED arg_EXIT)
    set(arg_EXIT 0)
  endif()
  set(pattern_file "${CMAKE_CURRENT_BINARY_DIR}/urlinfo-expected/${name}.txt")
  file(WRITE "${pattern_file}" "${arg_EXPECT}")
  set(command ${urlinfo_runner})
  if(arg_PROGRAM)
    set(command "${CMAKE_COMMAND}" "-DPROGRAM=${arg_PROGRAM}")
  endif()
  list(JOIN arg_ARGS "<teskurl-list>" joined_args)
  list(APPEND command "-DARGS=${joined_args}" "-DEXPECTED_EXIT=${arg_EXIT}"
       "-DEXPECTED_OUTPUT_FILE=${pattern_file}")
  if(arg_INPUT)
    list(APPEND command "-DINPUT=${arg_INPUT}")
  endif()
  if(arg_STDERR_ONLY)
    list(APPEND command -DSTDERR_ONLY=ON)
  endif()
  add_test(NAME ${name} COMMAND ${command} -P "${CMAKE_CURRENT_LIST_DIR}/RunUrlinfo.cmake")
  set_tests_properties(${name} PROPERTIES LABELS "example")
endfunction()

teskurl_urlinfo_test(
  urlinfo.describes_a_url ARGS --scheme https --set page=2 "http://bücher.de/s?q=a+b&q=x&Z=%41"
  EXPECT
    "valid:  yes${eol}scheme: https${eol}host:   bücher.de${eol}url:    https://bücher.de/s\\?q=a\\+b&q=x&Z=A&page=2${eol}query:${eol}  \"Z\" = \"A\"${eol}  \"page\" = \"2\"${eol}  \"q\" = \"a\\+b\"${eol}$"
)
teskurl_urlinfo_test(urlinfo.user_input ARGS --user-input example.com/x
                     EXPECT "url:    http://example.com/x${eol}")
teskurl_urlinfo_test(urlinfo.encode ARGS --encode "a b&c/ä" EXPECT "^a%20b%26c%2F%C3%A4${eol}$")
teskurl_urlinfo_test(urlinfo.encode_json ARGS --json --encode "a b"
                     EXPECT "^{\"input\":\"a b\",\"encoded\":\"a%20b\"}${eol}$")
teskurl_urlinfo_test(urlinfo.version ARGS --version EXPECT "^urlinfo ${PROJECT_VERSION}${eol}$")

# A key holding " = " cannot pass for another key and value: keys and values are quoted.
teskurl_urlinfo_test(urlinfo.query_is_unambiguous ARGS "http://h/?a%20%3D%20b=c&a=b%20%3D%20c"
                     EXPECT "  \"a\" = \"b = c\"${eol}  \"a = b\" = \"c\"${eol}")

teskurl_urlinfo_test(
  urlinfo.reads_standard_input INPUT "${CMAKE_CURRENT_LIST_DIR}/urlinfo-input.txt"
  EXPECT "url:    http://a.example/${eol}.*url:    ${eol}.*url:    mailto:x@y${eol}")
# "-" stands for standard input among the URLs.
teskurl_urlinfo_test(
  urlinfo.dash_reads_standard_input ARGS http://x/ - http://y/
  INPUT "${CMAKE_CURRENT_LIST_DIR}/urlinfo-input.txt"
  EXPECT
    "input:  http://x/${eol}.*input:  http://a.example/${eol}.*input:  mailto:x@y${eol}.*input:  http://y/${eol}"
)
# Standard input is read as bytes: on Windows, text mode would end it at the byte 0x1A.
teskurl_urlinfo_test(
  urlinfo.reads_every_byte INPUT "${CMAKE_CURRENT_LIST_DIR}/urlinfo-control-z.txt"
  EXPECT "input:  http://a/x\\\\u{1A}y${eol}.*input:  http://b/${eol}")

# Invalid URLs: said on their own line, and status 3 under --strict once every URL is shown.
teskurl_urlinfo_test(urlinfo.invalid_url ARGS "http://a b.com/" http://h/
                     EXPECT "valid:  no${eol}.*valid:  yes${eol}")
teskurl_urlinfo_test(urlinfo.strict ARGS --strict "http://a b.com/" http://h/ EXIT 3
                     EXPECT "input:  http://h/${eol}")

# What could drive a terminal is shown escaped, each class through each line where it can
# stand (no '[' in them, which CMake's lists would take as a bracket): \u{HEX} for a control,
# a bidi character and any other that a person cannot see, \xHH for a byte that is not UTF-8.
# The url line shows the URL as forDisplay() writes it, which percent-encodes such a character
# again: still the same URL, and one that can be copied.
string(ASCII 27 esc)
string(ASCII 127 del)
set(escape_cases
    "c0_del_backslash_in_input|http://h/a${esc}c\\d?k=${del}|input:  http://h/a\\\\u{1B}c\\\\\\\\d\\?k=\\\\u{7F}${eol}"
    "c1_in_url|http://h/%C2%9B2J|url:    http://h/%C2%9B2J${eol}"
    "c1_in_query_value|http://h/?k=%C2%9D|  \"k\" = \"\\\\u{9D}\"${eol}"
    "bidi_in_query_key|http://h/?a%E2%80%AEb=1|  \"a\\\\u{202E}b\" = \"1\"${eol}"
    "bidi_in_url|http://h/%E2%81%A6x|url:    http://h/%E2%81%A6x${eol}"
    "zero_width_space_in_url|http://h/a%E2%80%8Bb|url:    http://h/a%E2%80%8Bb${eol}"
    "zero_width_space_in_query_key|http://h/?a%E2%80%8Bb=1|  \"a\\\\u{200B}b\" = \"1\"${eol}"
    "no_break_space_in_url|http://h/a%C2%A0b|url:    http://h/a%C2%A0b${eol}"
    "no_break_space_in_query_value|http://h/?k=%C2%A0|  \"k\" = \"\\\\u{A0}\"${eol}"
    "tag_in_url|http://h/a%F3%A0%80%81b|url:    http://h/a%F3%A0%80%81b${eol}"
    "tag_in_query_value|http://h/?k=a%F3%A0%80%81b|  \"k\" = \"a\\\\u{E0001}b\"${eol}")
foreach(escape_case IN LISTS escape_cases)
  string(REPLACE "|" ";" escape_case "${escape_case}")
  list(GET escape_case 0 name)
  list(GET escape_case 1 argument)
  list(GET escape_case 2 expected)
  teskurl_urlinfo_test(urlinfo.escapes.${name} ARGS "${argument}" EXPECT "${expected}")
endforeach()
# JSON writes a hidden character beyond the BMP as its surrogate pair; its display form holds
# the character percent-encoded.
teskurl_urlinfo_test(
  urlinfo.escapes.json_beyond_bmp ARGS --json "http://h/a%F3%A0%80%81b"
  EXPECT
    "\"url\":\"http://h/a\\\\uDB40\\\\uDC01b\".*\"displayUrl\":\"http://h/a%F3%A0%80%81b\"")
# Bytes that are not UTF-8 come through standard input, as no argument could carry them.
teskurl_urlinfo_test(
  urlinfo.escapes.invalid_utf8_in_input INPUT "${CMAKE_CURRENT_LIST_DIR}/urlinfo-invalid-utf8.txt"
  EXPECT "input:  http://h/x\\\\xFF\\\\x9B${eol}")
# A truncated sequence (E2 82) is two bytes the decoder refuses: two escapes in the text, and two
# U+FFFD in JSON, not one for the run.
teskurl_urlinfo_test(
  urlinfo.escapes.invalid_utf8_run INPUT "${CMAKE_CURRENT_LIST_DIR}/urlinfo-invalid-utf8-run.txt"
  EXPECT "input:  http://h/x\\\\xE2\\\\x82y${eol}")
teskurl_urlinfo_test(
  urlinfo.escapes.json_invalid_utf8_run ARGS --json
  INPUT "${CMAKE_CURRENT_LIST_DIR}/urlinfo-invalid-utf8-run.txt"
  EXPECT "\"input\":\"http://h/x��y\"")

# The value of a table cell for the Qt major urlinfo is built on: a cell whose result differs by
# major holds each, "Qt 5: a<br>Qt 6: b".
function(teskurl_qt_major_cell cell out)
  if(NOT cell MATCHES "^Qt ")
    set(${out} "${cell}" PARENT_SCOPE)
    return()
  endif()
  string(REPLACE "<br>" ";" values "${cell}")
  foreach(value IN LISTS values)
    if(NOT value MATCHES "^Qt [56]: ")
      message(FATAL_ERROR "not a value by Qt major: \"${value}\" in \"${cell}\"")
    endif()
    if(value MATCHES "^Qt ${TESKURL_QT_MAJOR}: (.*)$")
      set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "no value for Qt ${TESKURL_QT_MAJOR} in \"${cell}\"")
endfunction()

# `text` as a regular expression that matches it alone.
function(teskurl_regex_literal text out)
  string(REGEX REPLACE "([.*+?^$(){}\\\\])" "\\\\\\1" escaped "${text}")
  set(${out} "${escaped}" PARENT_SCOPE)
endfunction()

# What a person is shown and what a script decides with: the text output gives the host and the
# URL as HostDisplay.h shows them (displayHost(), forDisplay()); --json gives the library's
# readings (host, url) as they are, then the forms shown and the hand-off rule's decision by its
# name, each name once. Columns: input, host, url, displayHost, displayUrl, handOff. The hosts
# are of those whose display no spoof policy doubts: Latin and Cyrillic mixed in one label, a
# character drawn as a space, symbols, in ASCII form; Latin of one script and Japanese in Unicode.
# JSON escapes U+2800 (braille pattern blank) as \u2800, which a person cannot see.
set(cyrillic_o "о") # U+043E CYRILLIC SMALL LETTER O, which reads as the Latin o
set(display_cases
    "cyrillic_lookalike|https://g${cyrillic_o}${cyrillic_o}gle.com/x|g${cyrillic_o}${cyrillic_o}gle.com|https://g${cyrillic_o}${cyrillic_o}gle.com/x|xn--ggle-55da.com|https://xn--ggle-55da.com/x|accepted"
    "latin_in_unicode|https://Bücher.de/a|bücher.de|https://bücher.de/a|bücher.de|https://bücher.de/a|accepted"
    "japanese_in_unicode|http://例え.jp/|例え.jp|http://例え.jp/|例え.jp|http://例え.jp/|accepted"
    "emoji_in_ascii_form|http://😀.com/|Qt 5: <br>Qt 6: 😀.com|Qt 5: <br>Qt 6: http://😀.com/|Qt 5: <br>Qt 6: xn--e28h.com|Qt 5: <br>Qt 6: http://xn--e28h.com/|Qt 5: invalid<br>Qt 6: accepted"
    "georgian_capital|https://xn--a-6zg.de/|Qt 5: aႠ.de<br>Qt 6: xn--a-6zg.de|Qt 5: https://aႠ.de/<br>Qt 6: https://xn--a-6zg.de/|xn--a-6zg.de|Qt 5: https://a%E1%82%A0.de/<br>Qt 6: https://xn--a-6zg.de/|Qt 5: host-not-itself<br>Qt 6: accepted"
    "braille_blank|https://paypal.com%E2%A0%80.evil.de/|paypal.com\\u2800.evil.de|https://paypal.com\\u2800.evil.de/|paypal.xn--com-096a.evil.de|https://paypal.xn--com-096a.evil.de/|host-not-itself"
    "number_like_host|http://127.1./|127.1.|http://127.1./|127.1.|http://127.1./|number-like-host"
    "scheme_not_listed|mailto:x@y||mailto:x@y||mailto:x@y|scheme-not-listed"
    "host_on_file|file://evil.com/s|evil.com|file://evil.com/s|evil.com|file://evil.com/s|host-on-file"
    "empty_host|http:/x||http:/x||http:/x|empty-host")
foreach(display_case IN LISTS display_cases)
  string(REPLACE "|" ";" display_case "${display_case}")
  list(GET display_case 0 name)
  list(GET display_case 1 argument)
  set(column 2)
  foreach(field IN ITEMS host url display_host display_url hand_off)
    list(GET display_case ${column} cell)
    teskurl_qt_major_cell("${cell}" value)
    teskurl_regex_literal("${value}" ${field})
    math(EXPR column "${column} + 1")
  endforeach()
  teskurl_urlinfo_test(urlinfo.display.${name} ARGS "${argument}"
                       EXPECT "${eol}host:   ${display_host}${eol}url:    ${display_url}${eol}")
  teskurl_urlinfo_test(
    urlinfo.display.json_${name} ARGS --json "${argument}"
    EXPECT
      "\"host\":\"${host}\",\"url\":\"${url}\",\"query\":{[^}]*},\"displayHost\":\"${display_host}\",\"displayUrl\":\"${display_url}\",\"handOff\":\"${hand_off}\"}${eol}$"
  )
endforeach()

# Every byte and every character that hiddenFromPeople() finds, raw and percent-encoded, in each
# part of a URL: no output line of either format holds one, or invalid UTF-8.
add_executable(teskurl_terminal_safety "${CMAKE_CURRENT_LIST_DIR}/TerminalSafety.cpp")
target_link_libraries(teskurl_terminal_safety PRIVATE TeskUrl::TeskUrl teskurl_warnings)
target_include_directories(teskurl_terminal_safety PRIVATE "${PROJECT_SOURCE_DIR}/tests/support")
foreach(format IN ITEMS text json)
  set(json_option "")
  if(format STREQUAL "json")
    set(json_option -DJSON=ON)
  endif()
  add_test(NAME urlinfo.terminal_safe.${format}
           COMMAND "${CMAKE_COMMAND}" "-DEMULATOR=${urlinfo_emulator}"
                   -DURLINFO=$<TARGET_FILE:urlinfo>
                   -DSAFETY=$<TARGET_FILE:teskurl_terminal_safety>
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/terminal-safe-${format} ${json_option}
                   -P "${CMAKE_CURRENT_LIST_DIR}/CheckTerminalSafety.cmake")
  set_tests_properties(urlinfo.terminal_safe.${format} PROPERTIES LABELS "example")
endforeach()

# --json read back as JSON Lines, with the values of the text output, for the README's rows.
add_test(NAME urlinfo.json_matches_text
         COMMAND "${CMAKE_COMMAND}" "-DEMULATOR=${urlinfo_emulator}" -DURLINFO=$<TARGET_FILE:urlinfo>
                 "-DREADME=${PROJECT_SOURCE_DIR}/README.md"
                 -P "${CMAKE_CURRENT_LIST_DIR}/CheckJsonOutput.cmake")
set_tests_properties(urlinfo.json_matches_text PROPERTIES LABELS "example")

# The README's urlinfo sessions, each run and its output compared with the README's.
add_test(NAME docs.readme_urlinfo
         COMMAND "${CMAKE_COMMAND}" "-DEMULATOR=${urlinfo_emulator}" -DURLINFO=$<TARGET_FILE:urlinfo>
                 "-DREADME=${PROJECT_SOURCE_DIR}/README.md"
                 -P "${CMAKE_CURRENT_LIST_DIR}/CheckReadmeSession.cmake")
set_tests_properties(docs.readme_urlinfo PROPERTIES LABELS "example")

# Bad usage, each with its message and the usage: a malformed, incomplete or unknown option, and
# the combinations that the synopsis does not allow (--encode beside any option but --json, and
# --version or --help beside anything). Arguments are separated by commas.
set(usage_error_cases
    "--set,novalue,http://h/|--set needs KEY=VALUE"
    "--scheme|unknown or incomplete option: --scheme"
    "--bogus,http://h/|unknown or incomplete option: --bogus"
    "--encode|--encode takes exactly one TEXT"
    "--encode,a,b|--encode takes exactly one TEXT"
    "--strict,--encode,a|--encode takes no --strict"
    "--set,k=v,--encode,a|--encode takes no --set"
    "--encode,a,--user-input|--encode takes no --user-input"
    "--scheme,s,--json,--encode,a|--encode takes no --scheme"
    "http://h/,--version|--version takes no other argument"
    "--help,--json|--help takes no other argument")
foreach(usage_error_case IN LISTS usage_error_cases)
  string(REPLACE "|" ";" usage_error_case "${usage_error_case}")
  list(GET usage_error_case 0 bad)
  list(GET usage_error_case 1 message)
  string(REPLACE "," ";" bad "${bad}")
  string(MAKE_C_IDENTIFIER "${bad}" name)
  teskurl_urlinfo_test(urlinfo.usage_error${name} ARGS ${bad} EXIT 2 STDERR_ONLY
                       EXPECT "^urlinfo: ${message}${eol}usage: urlinfo ")
endforeach()

# Failures are reported, never hidden behind status 0, each with its own message: output that
# cannot be written (also with an endless input, which must end at once), input that cannot be
# read (a directory, a closed descriptor; after the URLs before it are described), memory that
# runs out, and a line that the library refuses, after which the run goes on.
if(UNIX AND NOT CMAKE_CROSSCOMPILING)
  set(cannot_write "urlinfo: cannot write standard output")
  set(cannot_read "^urlinfo: cannot read standard input: ")
  set(urlinfo_failure_cases
      "full_device|${cannot_write}" "full_device_encode|${cannot_write}"
      "full_device_stdin|${cannot_write}" "closed_output|${cannot_write}"
      "endless_input_full_device|${cannot_write}" "endless_input_reader_gone|${cannot_write}"
      "directory_input|${cannot_read}Is a directory${eol}$"
      "closed_input|${cannot_read}Bad file descriptor${eol}$"
      "directory_input_after_a_url|${cannot_read}Is a directory${eol}$")
  # Sanitizers reserve terabytes of address space, so an address-space limit stops them first,
  # and their bookkeeping makes the long line a matter of gigabytes.
  if(NOT CMAKE_CXX_FLAGS MATCHES "sanitize")
    list(APPEND urlinfo_failure_cases "out_of_memory|^urlinfo: out of memory${eol}"
         "too_long_line|urlinfo: line 2: tesk::format::url::Url: text longer than 238,609,294 bytes${eol}")
  endif()
  foreach(failure_case IN LISTS urlinfo_failure_cases)
    string(REPLACE "|" ";" failure_case "${failure_case}")
    list(GET failure_case 0 name)
    list(GET failure_case 1 message)
    teskurl_urlinfo_test(
      urlinfo.failure.${name} PROGRAM sh
      ARGS "${CMAKE_CURRENT_LIST_DIR}/urlinfo-failure.sh" $<TARGET_FILE:urlinfo> ${name}
      EXIT 1 STDERR_ONLY EXPECT "${message}")
    set_tests_properties(urlinfo.failure.${name} PROPERTIES TIMEOUT 60)
  endforeach()
endif()

if(TESKURL_VALGRIND)
  add_test(NAME valgrind.urlinfo
           COMMAND "${TESKURL_VALGRIND}" --error-exitcode=1 --leak-check=full
                   --errors-for-leak-kinds=definite --quiet $<TARGET_FILE:urlinfo> --user-input
                   --scheme https --set "k=v w" "bücher.de/?k=1&k=2" "http://[]")
  set_tests_properties(valgrind.urlinfo PROPERTIES LABELS valgrind)
endif()

# The manual page against --help, and formatted by groff where it is installed.
find_program(TESKURL_GROFF groff)
if(NOT TESKURL_GROFF AND NOT WIN32)
  teskurl_skip_check("formatting urlinfo's manual page" "groff")
endif()
add_test(NAME urlinfo.manual_page
         COMMAND "${CMAKE_COMMAND}" "-DEMULATOR=${urlinfo_emulator}" -DURLINFO=$<TARGET_FILE:urlinfo>
                 "-DPAGE=${PROJECT_SOURCE_DIR}/examples/urlinfo.1" "-DVERSION=${PROJECT_VERSION}"
                 "-DGROFF=${TESKURL_GROFF}" -P "${CMAKE_CURRENT_LIST_DIR}/CheckManualPage.cmake")
set_tests_properties(urlinfo.manual_page PROPERTIES LABELS "example")
