# docs/security.md, checked: its tables' library columns on every platform and Qt version, its
# WHATWG columns by Node.js's URL class and its libcurl column by libcurl as a transfer reads a
# URL, and a differential check runs generated inputs through the rule (HandOff.h), the library,
# Node.js and libcurl, and compares its figures with the document's.
# The checks read the page itself: EmbedDoc.cmake writes its text into SecurityDoc.h, and
# SecurityTable.h parses the tables, once, in C++; the Node.js checks take them as JSON from
# security_library_columns --tables.

set(teskurl_security_doc "${PROJECT_SOURCE_DIR}/docs/security.md")
set(teskurl_security_dir "${CMAKE_CURRENT_BINARY_DIR}/security")
add_custom_command(
  OUTPUT "${teskurl_security_dir}/SecurityDoc.h"
  COMMAND "${CMAKE_COMMAND}" "-DDOC=${teskurl_security_doc}"
          "-DOUTPUT=${teskurl_security_dir}/SecurityDoc.h"
          -P "${CMAKE_CURRENT_SOURCE_DIR}/security/EmbedDoc.cmake"
  DEPENDS "${teskurl_security_doc}" "${CMAKE_CURRENT_SOURCE_DIR}/security/EmbedDoc.cmake"
  COMMENT "Embedding docs/security.md for its checks")
add_custom_target(teskurl_security_doc DEPENDS "${teskurl_security_dir}/SecurityDoc.h")

function(teskurl_security_executable name source)
  add_executable(${name} "${CMAKE_CURRENT_SOURCE_DIR}/security/${source}")
  target_include_directories(${name} PRIVATE "${teskurl_security_dir}"
                                             "${CMAKE_CURRENT_SOURCE_DIR}/security"
                                             "${CMAKE_CURRENT_SOURCE_DIR}/support")
  target_link_libraries(${name} PRIVATE TeskUrl::TeskUrl teskurl_warnings)
  add_dependencies(${name} teskurl_security_doc)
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
                                                          "${CMAKE_CURRENT_SOURCE_DIR}/security"
                                                          "${CMAKE_CURRENT_SOURCE_DIR}/support")
  target_link_libraries(security_curl_column PRIVATE CURL::libcurl teskurl_warnings)
  add_dependencies(security_curl_column teskurl_security_doc)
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
                 $<TARGET_FILE:security_library_columns>)
set_tests_properties(docs.security_whatwg_columns PROPERTIES LABELS "unit")

teskurl_security_executable(security_confusion_inputs ConfusionInputs.cpp)
if(NOT teskurl_sanitized)
  add_test(NAME security.differential
           COMMAND "${TESKURL_NODE}" "${CMAKE_CURRENT_SOURCE_DIR}/security/differential.mjs"
                   $<TARGET_FILE:security_confusion_inputs> "${teskurl_security_doc}"
                   ${teskurl_differential_curl} "--qt=${Qt${TESKURL_QT_MAJOR}Core_VERSION}")
  set_tests_properties(security.differential PROPERTIES LABELS "unit")
endif()
