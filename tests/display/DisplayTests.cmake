# HostDisplay.h: the display table of docs/security.md and the generated hosts through the
# library, Qt's ASCII form, Node.js's URL and ICU's spoof checker; and the header's tables
# against Unicode's data files. Native builds only: the readers are Linux programs.
if(CMAKE_CROSSCOMPILING)
  return()
endif()

teskurl_add_test_executable(teskurl_display_tests display/HostDisplayTest.cpp)
target_link_libraries(teskurl_display_tests PRIVATE teskurl_test_qt_version ${TESKURL_QT_CORE})
target_compile_definitions(teskurl_display_tests
                           PRIVATE "TESKURL_SECURITY_DOC=\"${PROJECT_SOURCE_DIR}/docs/security.md\"")

# The tables are those tools/host-display-tables.cpp writes from ICU's data and the Unihan
# database's source references (skipped, as CTest says, where ICU is of another version than
# the tables').
set(TESKURL_UNIHAN_IRG_SOURCES /usr/share/unicode/Unihan_IRGSources.txt.bz2
    CACHE FILEPATH "The Unihan database's source references (Debian's unicode-data)")
find_package(ICU COMPONENTS uc i18n)
if(NOT ICU_FOUND)
  teskurl_skip_check("the host display tables check" "ICU (libicu-dev)")
elseif(NOT EXISTS "${TESKURL_UNIHAN_IRG_SOURCES}")
  teskurl_skip_check("the host display tables check" "the Unihan database (unicode-data)")
else()
  add_executable(host_display_tables "${PROJECT_SOURCE_DIR}/tools/host-display-tables.cpp")
  target_link_libraries(host_display_tables PRIVATE ICU::uc ICU::i18n teskurl_warnings)
  target_include_directories(host_display_tables PRIVATE "${PROJECT_SOURCE_DIR}/include")
  add_test(NAME display.tables_current
           COMMAND host_display_tables "${TESKURL_UNIHAN_IRG_SOURCES}" --check
                   "${PROJECT_SOURCE_DIR}/include/tesk/format/url/detail/HostDisplayTables.h")
  set_tests_properties(display.tables_current PROPERTIES LABELS "unit" SKIP_RETURN_CODE 77)
endif()

add_executable(display_shown_urls display/ShownUrls.cpp)
target_link_libraries(display_shown_urls PRIVATE TeskUrl::TeskUrl teskurl_warnings)
target_include_directories(display_shown_urls PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/support")
find_program(TESKURL_NODE NAMES node nodejs)
if(NOT TESKURL_NODE)
  teskurl_skip_check("the display read-back check" "Node.js (nodejs)")
elseif(NOT teskurl_sanitized)
  add_test(NAME display.whatwg_readback
           COMMAND "${TESKURL_NODE}" "${CMAKE_CURRENT_SOURCE_DIR}/display/display-readback.mjs"
                   $<TARGET_FILE:display_shown_urls> "${PROJECT_SOURCE_DIR}/docs/security.md")
  set_tests_properties(display.whatwg_readback PROPERTIES LABELS "unit")
endif()

if(NOT ICU_FOUND)
  teskurl_skip_check("the comparison with ICU's spoof checker" "ICU (libicu-dev)")
else()
  add_executable(display_icu_reference display/IcuReference.cpp)
  target_link_libraries(display_icu_reference PRIVATE TeskUrl::TeskUrl ICU::uc ICU::i18n
                                                      teskurl_warnings)
  target_include_directories(display_icu_reference PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/support")
  if(NOT teskurl_sanitized)
    add_test(NAME display.icu_reference COMMAND display_icu_reference)
    set_tests_properties(display.icu_reference PROPERTIES LABELS "unit")
  endif()

  # Firefox's own decision on the same kind of hosts (firefox-display.mjs). Firefox is installed
  # by build.sh's firefox stage alone, which configures with TESKURL_REQUIRE_FIREFOX=ON: the other
  # stages, which require every other check, do without it.
  add_executable(display_firefox_hosts display/FirefoxHosts.cpp)
  target_link_libraries(display_firefox_hosts PRIVATE TeskUrl::TeskUrl ICU::uc teskurl_warnings)
  target_include_directories(display_firefox_hosts PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/support")
  find_program(TESKURL_FIREFOX NAMES firefox-esr firefox)
  if(NOT TESKURL_FIREFOX OR NOT TESKURL_NODE)
    function(teskurl_skip_firefox_check missing)
      set(TESKURL_REQUIRE_ALL_CHECKS "${TESKURL_REQUIRE_FIREFOX}")
      teskurl_skip_check("the comparison with Firefox" "${missing}")
    endfunction()
    if(NOT TESKURL_NODE)
      teskurl_skip_firefox_check("Node.js (nodejs)")
    else()
      teskurl_skip_firefox_check("Firefox (firefox-esr)")
    endif()
  elseif(NOT teskurl_sanitized)
    add_test(NAME display.firefox_reference
             COMMAND "${TESKURL_NODE}" "${CMAKE_CURRENT_SOURCE_DIR}/display/firefox-display.mjs"
                     --firefox "${TESKURL_FIREFOX}" --hosts $<TARGET_FILE:display_firefox_hosts>
                     --qt "${Qt${TESKURL_QT_MAJOR}Core_VERSION}"
                     --page "${PROJECT_SOURCE_DIR}/docs/security.md")
    # Firefox starts in about a second; the comparison itself takes seconds more.
    set_tests_properties(display.firefox_reference PROPERTIES LABELS "firefox" TIMEOUT 900)
  endif()
endif()
