# Install rules: the library, its header, a CMake package and a pkg-config file.
set(TESKURL_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/TeskUrl")

install(
  TARGETS TeskUrl
  EXPORT TeskUrlTargets
  RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT TeskUrl_Runtime
  LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT TeskUrl_Runtime
          NAMELINK_COMPONENT TeskUrl_Development
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT TeskUrl_Development)
# The include folder comes from the target's INSTALL_INTERFACE alone (an INCLUDES DESTINATION
# here would name it a second time).
install(DIRECTORY "${PROJECT_SOURCE_DIR}/include/" DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}"
        COMPONENT TeskUrl_Development)

install(EXPORT TeskUrlTargets NAMESPACE TeskUrl:: DESTINATION "${TESKURL_CMAKE_DIR}"
        COMPONENT TeskUrl_Development)
configure_package_config_file(cmake/TeskUrlConfig.cmake.in
                              "${PROJECT_BINARY_DIR}/TeskUrlConfig.cmake"
                              INSTALL_DESTINATION "${TESKURL_CMAKE_DIR}")
write_basic_package_version_file("${PROJECT_BINARY_DIR}/TeskUrlConfigVersion.cmake"
                                 COMPATIBILITY SameMajorVersion)
install(FILES "${PROJECT_BINARY_DIR}/TeskUrlConfig.cmake"
              "${PROJECT_BINARY_DIR}/TeskUrlConfigVersion.cmake"
        DESTINATION "${TESKURL_CMAKE_DIR}" COMPONENT TeskUrl_Development)

# The .pc file locates the prefix from its own directory, so the install tree can be moved; an
# absolute CMAKE_INSTALL_LIBDIR or CMAKE_INSTALL_INCLUDEDIR is written as it stands.
set(teskurl_pc_dir "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(TESKURL_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
  set(TESKURL_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
else()
  file(RELATIVE_PATH teskurl_prefix_from_pc_dir "/prefix/${teskurl_pc_dir}" "/prefix")
  string(REGEX REPLACE "/$" "" teskurl_prefix_from_pc_dir "${teskurl_prefix_from_pc_dir}")
  set(TESKURL_PC_PREFIX "\${pcfiledir}/${teskurl_prefix_from_pc_dir}")
  set(TESKURL_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(TESKURL_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
else()
  set(TESKURL_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()

set(TESKURL_PC_CFLAGS "")
set(TESKURL_PC_LIBS_PRIVATE "")
if(NOT TESKURL_BUILD_SHARED)
  set(TESKURL_PC_CFLAGS " -DTESKURL_STATIC")
  # Qt Core by name, not by the path of one patch release's file; and not Requires.private,
  # which would put Qt's headers on the client's include path as well.
  get_target_property(teskurl_qt_core_location ${TESKURL_QT_CORE} LOCATION)
  get_filename_component(teskurl_qt_core_dir "${teskurl_qt_core_location}" DIRECTORY)
  set(TESKURL_PC_LIBS_PRIVATE "Libs.private: -lQt${TESKURL_QT_MAJOR}Core")
  if(NOT teskurl_qt_core_dir IN_LIST CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES)
    set(TESKURL_PC_LIBS_PRIVATE
        "Libs.private: -L${teskurl_qt_core_dir} -lQt${TESKURL_QT_MAJOR}Core")
  endif()
endif()
configure_file(cmake/teskurl.pc.in "${PROJECT_BINARY_DIR}/teskurl.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/teskurl.pc" DESTINATION "${teskurl_pc_dir}"
        COMPONENT TeskUrl_Development)
include(cmake/Notices.cmake)
