# Release archives are the same bytes wherever they are built: paths in __FILE__ and in the
# debug data name the source tree as "." and a cross-built Qt's folder as /qt.
if(TESKURL_MAP_BUILD_PATHS AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.")
  if(TESKURL_QT_PREFIX)
    add_compile_options("-ffile-prefix-map=${TESKURL_QT_PREFIX}=/qt")
  endif()
  # The PE linker orders a DLL's import table by the names of the import libraries it was
  # given, so Qt's, wherever its folder is, is linked by the same relative name.
  if(MINGW)
    get_target_property(teskurl_qt_configurations ${TESKURL_QT_CORE} IMPORTED_CONFIGURATIONS)
    foreach(configuration IN LISTS teskurl_qt_configurations)
      get_target_property(teskurl_qt_implib ${TESKURL_QT_CORE} IMPORTED_IMPLIB_${configuration})
      if(teskurl_qt_implib)
        get_filename_component(teskurl_qt_implib_name "${teskurl_qt_implib}" NAME)
        set(teskurl_qt_import "qt-import/${configuration}/${teskurl_qt_implib_name}")
        file(MAKE_DIRECTORY "${PROJECT_BINARY_DIR}/qt-import/${configuration}")
        file(COPY_FILE "${teskurl_qt_implib}" "${PROJECT_BINARY_DIR}/${teskurl_qt_import}"
             ONLY_IF_DIFFERENT)
        set_target_properties(${TESKURL_QT_CORE} PROPERTIES IMPORTED_IMPLIB_${configuration}
                                                            "${teskurl_qt_import}")
      endif()
    endforeach()
  endif()
endif()
