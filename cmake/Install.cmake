# Install rules: the library, its header, a CMake package and a pkg-config file.
set(TESKURL_CMAKE_DIR "${CMAKE_INSTALL_LIBDIR}/cmake/TeskUrl")

install(
  TARGETS TeskUrl
  EXPORT TeskUrlTargets
  RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT TeskUrl_Runtime
  LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT TeskUrl_Runtime
          NAMELINK_COMPONENT TeskUrl_Development
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}" COMPONENT TeskUrl_Development
  INCLUDES DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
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

# The .pc file locates the prefix from its own directory, so the install tree can be moved.
set(teskurl_pc_dir "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
file(RELATIVE_PATH TESKURL_PC_PREFIX_FROM_PCDIR "/prefix/${teskurl_pc_dir}" "/prefix")
string(REGEX REPLACE "/$" "" TESKURL_PC_PREFIX_FROM_PCDIR "${TESKURL_PC_PREFIX_FROM_PCDIR}")
set(TESKURL_PC_CFLAGS "")
set(TESKURL_PC_REQUIRES_PRIVATE "")
if(TESKURL_STATIC_BUILD)
  set(TESKURL_PC_CFLAGS " -DTESKURL_STATIC")
  # The Qt library itself rather than Requires.private, which would put Qt's headers on the
  # client's include path as well.
  get_target_property(teskurl_qt_core_location Qt5::Core LOCATION)
  set(TESKURL_PC_REQUIRES_PRIVATE "Libs.private: ${teskurl_qt_core_location}")
endif()
configure_file(cmake/teskurl.pc.in "${PROJECT_BINARY_DIR}/teskurl.pc" @ONLY)
install(FILES "${PROJECT_BINARY_DIR}/teskurl.pc" DESTINATION "${teskurl_pc_dir}"
        COMPONENT TeskUrl_Development)
