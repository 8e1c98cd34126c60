# A Windows install tree whose bin/ runs on its own: TeskUrl.dll and urlinfo.exe with every DLL
# they load that is not part of Windows (Qt Core, the compiler's runtime).
if(CMAKE_OBJDUMP)
  # MinGW: the DLLs come from the import tables, read at install time by
  # cmake/CopyRuntimeDlls.cmake, so that the GCC runtime DLLs that Qt and TeskUrl load are
  # found too.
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
else()
  # MSVC has no objdump: CMake's own list of the DLLs of the imported targets TeskUrl links
  # (Qt Core), and the Visual C++ runtime from InstallRequiredSystemLibraries.
  install(FILES "$<TARGET_RUNTIME_DLLS:TeskUrl>" DESTINATION "${CMAKE_INSTALL_BINDIR}"
          COMPONENT TeskUrl_Runtime)
  set(CMAKE_INSTALL_SYSTEM_RUNTIME_DESTINATION "${CMAKE_INSTALL_BINDIR}")
  set(CMAKE_INSTALL_SYSTEM_RUNTIME_COMPONENT TeskUrl_Runtime)
  include(InstallRequiredSystemLibraries)
endif()
