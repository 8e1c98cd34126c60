# The documents every install tree carries in share/doc/TeskUrl: README, CHANGELOG, LICENSE,
# THIRD-PARTY-NOTICES.md and the security guide, with the license texts of what a Windows bin/
# ships besides TeskUrl.
set(teskurl_notices_dir "${PROJECT_BINARY_DIR}/notices")

# Package versions as Debian records them, or empty where there is no dpkg.
function(teskurl_debian_package out package format)
  set(value "")
  find_program(TESKURL_DPKG_QUERY dpkg-query)
  mark_as_advanced(TESKURL_DPKG_QUERY)
  if(TESKURL_DPKG_QUERY)
    execute_process(COMMAND "${TESKURL_DPKG_QUERY}" -W "-f=${format}" "${package}"
                    OUTPUT_VARIABLE value ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

set(TESKURL_QT_VERSION "${Qt${TESKURL_QT_MAJOR}Core_VERSION}")
if(WIN32 AND NOT TESKURL_STATIC_BUILD)
  # Qt for Windows built by tools/qt-mingw.sh records its source next to its bin/.
  get_target_property(teskurl_qt_dll ${TESKURL_QT_CORE} IMPORTED_LOCATION_RELEASE)
  get_filename_component(teskurl_qt_prefix "${teskurl_qt_dll}/../.." ABSOLUTE)
  set(teskurl_qt_source_file "${teskurl_qt_prefix}/teskurl-qt-source.txt")
  if(EXISTS "${teskurl_qt_source_file}")
    file(STRINGS "${teskurl_qt_source_file}" teskurl_qt_source)
    set(TESKURL_QT_SOURCE_NOTICE "It was built for this archive from Qt's sources as Debian ships them:\n")
    foreach(line IN LISTS teskurl_qt_source)
      string(APPEND TESKURL_QT_SOURCE_NOTICE "\n- ${line}")
    endforeach()
    # The record's lines are a CMake list here: a version ends at a space or at the ';' that
    # joins the next line.
    string(REGEX MATCH "Debian source package: ([^ ;]+) ([^ ;]+)" _ "${teskurl_qt_source}")
    string(APPEND TESKURL_QT_SOURCE_NOTICE
           "\n\nThe corresponding source is that Debian source package. On Debian, with a "
           "`deb-src` entry, `apt-get source ${CMAKE_MATCH_1}=${CMAKE_MATCH_2}` fetches it "
           "(Debian's snapshot archive keeps every version), and TeskUrl's release puts the same "
           "files beside this archive as `TeskUrl-${PROJECT_VERSION}-qt${TESKURL_QT_MAJOR}-source.tar`: "
           "`dpkg-source -x` on its `.dsc` unpacks Qt's sources with Debian's patches applied. "
           "TeskUrl's `tools/qt-mingw.sh ${TESKURL_QT_MAJOR}` repeats the build.")
  else()
    set(TESKURL_QT_SOURCE_NOTICE
        "Its corresponding source is Qt ${TESKURL_QT_VERSION}'s `qtbase` module, from the Qt "
        "Project's releases.")
  endif()
  # The third-party code compiled into Qt's DLL, as tools/qt-mingw.sh read it from Qt's own
  # attribution files; each license text goes into licenses/qt/.
  set(teskurl_qt_attributions "${teskurl_qt_prefix}/teskurl-qt-attributions.json")
  set(teskurl_qt_license_files "")
  if(EXISTS "${teskurl_qt_attributions}")
    file(READ "${teskurl_qt_attributions}" teskurl_attributions)
    string(JSON teskurl_attribution_count LENGTH "${teskurl_attributions}")
    string(CONCAT TESKURL_QT_BUNDLED_NOTICE
           "### Third-party code inside `Qt${TESKURL_QT_MAJOR}Core.dll`\n\n"
           "Qt Core compiles in the following code, each under its own license, as Qt's own "
           "attribution files (`qt_attribution.json`) in that source describe it. Their license "
           "texts, as Qt ships them, are in `licenses/qt/`.\n")
    math(EXPR teskurl_last "${teskurl_attribution_count} - 1")
    foreach(index RANGE ${teskurl_last})
      foreach(field IN ITEMS Id Name Version License LicenseId Copyright)
        string(JSON teskurl_${field} GET "${teskurl_attributions}" ${index} ${field})
      endforeach()
      string(JSON teskurl_has_text GET "${teskurl_attributions}" ${index} LicenseText)
      set(teskurl_license "${teskurl_License}")
      if(teskurl_LicenseId)
        set(teskurl_license "${teskurl_License} (`${teskurl_LicenseId}`)")
      endif()
      if(teskurl_has_text)
        string(APPEND teskurl_license ", `licenses/qt/${teskurl_Id}.txt`")
        list(APPEND teskurl_qt_license_files "${teskurl_qt_prefix}/licenses/${teskurl_Id}.txt")
      endif()
      set(teskurl_version "")
      if(teskurl_Version)
        set(teskurl_version " ${teskurl_Version}")
      endif()
      string(REPLACE "\n" " " teskurl_Copyright "${teskurl_Copyright}")
      string(APPEND TESKURL_QT_BUNDLED_NOTICE
             "\n- **${teskurl_Name}**${teskurl_version}: ${teskurl_license}. ${teskurl_Copyright}")
    endforeach()
    string(APPEND TESKURL_QT_BUNDLED_NOTICE "\n")
  else()
    string(CONCAT TESKURL_QT_BUNDLED_NOTICE
           "Qt Core compiles in third-party code of its own (zlib, PCRE2, double-conversion and "
           "more, by its configuration); Qt's documentation, \"Licenses Used in Qt\", lists it.\n")
  endif()
  set(TESKURL_MINGW_NOTICES "")
  set(teskurl_license_files "${PROJECT_SOURCE_DIR}/cmake/licenses/LGPL-3.0.txt"
                            "${PROJECT_SOURCE_DIR}/cmake/licenses/GPL-3.0.txt")
  if(MINGW OR CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(TESKURL_GCC_PACKAGE gcc-mingw-w64-x86-64-posix-runtime)
    teskurl_debian_package(TESKURL_GCC_VERSION ${TESKURL_GCC_PACKAGE} "\${Version}")
    teskurl_debian_package(TESKURL_GCC_SOURCE ${TESKURL_GCC_PACKAGE}
                           "\${source:Package} \${source:Version}")
    teskurl_debian_package(TESKURL_WINPTHREADS_VERSION mingw-w64-x86-64-dev "\${Version}")
    teskurl_debian_package(TESKURL_WINPTHREADS_SOURCE mingw-w64-x86-64-dev
                           "\${source:Package} \${source:Version}")
    if(NOT TESKURL_GCC_VERSION)
      set(TESKURL_GCC_VERSION "${CMAKE_CXX_COMPILER_VERSION}")
    endif()
    configure_file(cmake/notices/mingw.md.in "${teskurl_notices_dir}/mingw.md" @ONLY)
    file(READ "${teskurl_notices_dir}/mingw.md" TESKURL_MINGW_NOTICES)
    list(APPEND teskurl_license_files "${PROJECT_SOURCE_DIR}/cmake/licenses/GCC-exception-3.1.txt"
         "${PROJECT_SOURCE_DIR}/cmake/licenses/winpthreads.txt")
  endif()
  configure_file(cmake/notices/windows.md.in "${teskurl_notices_dir}/THIRD-PARTY-NOTICES.md" @ONLY)
  install(FILES ${teskurl_license_files} DESTINATION "${CMAKE_INSTALL_DOCDIR}/licenses"
          COMPONENT TeskUrl_Documentation)
  if(teskurl_qt_license_files)
    install(FILES ${teskurl_qt_license_files} DESTINATION "${CMAKE_INSTALL_DOCDIR}/licenses/qt"
            COMPONENT TeskUrl_Documentation)
  endif()
else()
  # Debian 13 renamed Qt Core's packages in its 64-bit time_t transition.
  set(TESKURL_QT_CORE_PACKAGES "`libqt5core5a` on Debian 12 and `libqt5core5t64` on Debian 13")
  if(TESKURL_QT_MAJOR STREQUAL "6")
    set(TESKURL_QT_CORE_PACKAGES "`libqt6core6` on Debian 12 and `libqt6core6t64` on Debian 13")
  endif()
  configure_file(cmake/notices/linux.md.in "${teskurl_notices_dir}/THIRD-PARTY-NOTICES.md" @ONLY)
endif()

install(FILES "${PROJECT_SOURCE_DIR}/README.md" "${PROJECT_SOURCE_DIR}/CHANGELOG.md"
              "${PROJECT_SOURCE_DIR}/LICENSE" "${teskurl_notices_dir}/THIRD-PARTY-NOTICES.md"
              "${PROJECT_SOURCE_DIR}/docs/security.md"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}" COMPONENT TeskUrl_Documentation)
