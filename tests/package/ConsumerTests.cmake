# Outside clients, each built from tests/installation with no Qt on its include path:
# through find_package on a fresh install prefix, through pkg-config on the same prefix, and
# through add_subdirectory of this source tree.
set(teskurl_prefix "${CMAKE_CURRENT_BINARY_DIR}/install-prefix")
set(teskurl_consumer_source "${CMAKE_CURRENT_LIST_DIR}/../installation")
set(teskurl_consumer_options
    "-DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER}" "-DCMAKE_CXX_FLAGS=${CMAKE_CXX_FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${CMAKE_EXE_LINKER_FLAGS}" "-DCMAKE_BUILD_TYPE=Release"
    "-DTESKURL_EXPECTED_QT_MAJOR=${TESKURL_QT_MAJOR}")
if(CMAKE_CROSSCOMPILING)
  # A Windows client of the install tree, run under Wine with nothing but the tree's bin/ on
  # its DLL path, as on a machine that has only what the install tree ships.
  list(APPEND teskurl_consumer_options "-DCMAKE_TOOLCHAIN_FILE=${CMAKE_TOOLCHAIN_FILE}"
       "-DCMAKE_FIND_ROOT_PATH=${teskurl_prefix}"
       "-DCMAKE_CROSSCOMPILING_EMULATOR=${TESKURL_WINE_RUN}$<SEMICOLON>--path$<SEMICOLON>${teskurl_prefix}/${CMAKE_INSTALL_BINDIR}$<SEMICOLON>--")
endif()

add_test(NAME teskurl.install
         COMMAND "${CMAKE_COMMAND}" "-DBUILD_DIR=${PROJECT_BINARY_DIR}" "-DPREFIX=${teskurl_prefix}"
                 "-DCLEAN=${CMAKE_CURRENT_BINARY_DIR}/consumer-find-package|${CMAKE_CURRENT_BINARY_DIR}/consumer-pkg-config"
                 -P "${CMAKE_CURRENT_LIST_DIR}/InstallFresh.cmake")
set_tests_properties(teskurl.install PROPERTIES FIXTURES_SETUP teskurl_installed LABELS "package")
add_test(NAME teskurl.installed_headers
         COMMAND "${CMAKE_COMMAND}" "-DSOURCE=${PROJECT_SOURCE_DIR}/include"
                 "-DINSTALLED=${teskurl_prefix}/${CMAKE_INSTALL_INCLUDEDIR}"
                 -P "${CMAKE_CURRENT_LIST_DIR}/CheckInstalledHeaders.cmake")
set_tests_properties(teskurl.installed_headers PROPERTIES FIXTURES_REQUIRED teskurl_installed
                                                          LABELS "package")

add_test(NAME teskurl.consumer.find_package
         COMMAND "${CMAKE_CTEST_COMMAND}" --build-and-test "${teskurl_consumer_source}"
                 "${CMAKE_CURRENT_BINARY_DIR}/consumer-find-package" --build-generator
                 "${CMAKE_GENERATOR}" --build-options ${teskurl_consumer_options}
                 "-DCMAKE_PREFIX_PATH=${teskurl_prefix}" --test-command "${CMAKE_CTEST_COMMAND}"
                 --output-on-failure)

if(NOT CMAKE_CROSSCOMPILING)
add_test(NAME teskurl.consumer.add_subdirectory
         COMMAND "${CMAKE_CTEST_COMMAND}" --build-and-test "${teskurl_consumer_source}"
                 "${CMAKE_CURRENT_BINARY_DIR}/consumer-add-subdirectory" --build-generator
                 "${CMAKE_GENERATOR}" --build-options ${teskurl_consumer_options}
                 "-DTESKURL_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
                 "-DTESKURL_BUILD_SHARED=${TESKURL_BUILD_SHARED}" "-DTESKURL_QT_MAJOR=${TESKURL_QT_MAJOR}"
                 --test-command
                 "${CMAKE_CTEST_COMMAND}" --output-on-failure)
set_tests_properties(teskurl.consumer.add_subdirectory PROPERTIES LABELS "package")
endif()
set_tests_properties(teskurl.consumer.find_package PROPERTIES FIXTURES_REQUIRED teskurl_installed
                                                              LABELS "package")

if(NOT WIN32)
  find_program(TESKURL_PKG_CONFIG pkg-config)
  if(NOT TESKURL_PKG_CONFIG)
    teskurl_skip_check("the pkg-config client test" "pkg-config")
  endif()
endif()
if(TESKURL_PKG_CONFIG AND NOT WIN32)
  set(teskurl_pkg_config_mode "")
  if(NOT TESKURL_BUILD_SHARED)
    set(teskurl_pkg_config_mode static)
  endif()
  add_test(NAME teskurl.consumer.pkg_config
           COMMAND sh "${teskurl_consumer_source}/pkg-config-consumer.sh" "${teskurl_prefix}"
                   "${CMAKE_INSTALL_LIBDIR}" "${CMAKE_CXX_COMPILER}"
                   "${CMAKE_CURRENT_BINARY_DIR}/consumer-pkg-config" "${TESKURL_QT_MAJOR}"
                   ${teskurl_pkg_config_mode})
  set_tests_properties(
    teskurl.consumer.pkg_config
    PROPERTIES FIXTURES_REQUIRED teskurl_installed LABELS "package"
               ENVIRONMENT "CXXFLAGS=${CMAKE_CXX_FLAGS};LDFLAGS=${CMAKE_EXE_LINKER_FLAGS}")
endif()

# The package's reason for a component it lacks, and its include folder named once.
if(NOT CMAKE_CROSSCOMPILING)
  add_test(NAME teskurl.package_properties
           COMMAND "${CMAKE_COMMAND}" "-DPREFIX=${teskurl_prefix}"
                   "-DWORK=${CMAKE_CURRENT_BINARY_DIR}/package-properties"
                   -P "${CMAKE_CURRENT_LIST_DIR}/CheckPackageProperties.cmake")
  set_tests_properties(teskurl.package_properties PROPERTIES FIXTURES_REQUIRED teskurl_installed
                                                             LABELS "package")
endif()
