# A Windows install tree whose bin/ runs on its own: TeskUrl.dll and urlinfo.exe with every DLL
# they load that is not part of Windows (Qt5Core.dll, the GCC runtime), found from their import
# tables at install time by cmake/CopyRuntimeDlls.cmake.
set(teskurl_runtime_dirs ${TESKURL_WINDOWS_RUNTIME_DIRS})
if(NOT teskurl_runtime_dirs)
  get_target_property(teskurl_qt_dll Qt${TESKURL_QT_MAJOR}::Core IMPORTED_LOCATION_RELEASE)
  get_filename_component(teskurl_runtime_dirs "${teskurl_qt_dll}" DIRECTORY)
endif()

set(teskurl_runtime_binaries "$<TARGET_FILE:TeskUrl>")
if(TESKURL_BUILD_EXAMPLES)
  list(APPEND teskurl_runtime_binaries "$<TARGET_FILE:urlinfo>")
endif()

install(
  CODE "set(TESKURL_RUNTIME_BINARIES \"${teskurl_runtime_binaries}\")
        set(TESKURL_RUNTIME_DIRS \"${teskurl_runtime_dirs}\")
        set(TESKURL_OBJDUMP \"${CMAKE_OBJDUMP}\")
        set(TESKURL_RUNTIME_DESTINATION \"${CMAKE_INSTALL_BINDIR}\")
        include(\"${CMAKE_CURRENT_LIST_DIR}/CopyRuntimeDlls.cmake\")"
  COMPONENT TeskUrl_Runtime)
