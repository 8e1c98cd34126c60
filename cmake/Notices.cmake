# The documents every install tree carries in share/doc/TeskUrl: README, CHANGELOG, LICENSE and
# THIRD-PARTY-NOTICES.md, with the license texts of what a Windows bin/ ships besides TeskUrl.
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
    string(REGEX MATCH "Debian source package: ([^ ]+) ([^ ]+)" _ "${teskurl_qt_source}")
    string(APPEND TESKURL_QT_SOURCE_NOTICE
           "\n\nThe corresponding source is that Debian source package. On Debian 12 with a "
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
else()
  set(TESKURL_QT_CORE_PACKAGE_SUFFIX "5a")
  if(TESKURL_QT_MAJOR STREQUAL "6")
    set(TESKURL_QT_CORE_PACKAGE_SUFFIX "6")
  endif()
  configure_file(cmake/notices/linux.md.in "${teskurl_notices_dir}/THIRD-PARTY-NOTICES.md" @ONLY)
endif()

install(FILES "${PROJECT_SOURCE_DIR}/README.md" "${PROJECT_SOURCE_DIR}/CHANGELOG.md"
              "${PROJECT_SOURCE_DIR}/LICENSE" "${teskurl_notices_dir}/THIRD-PARTY-NOTICES.md"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}" COMPONENT TeskUrl_Documentation)
