# Installs a build tree into an emptied prefix.
# Usage: cmake -DBUILD_DIR=... -DPREFIX=... -P InstallFresh.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                COMMAND_ERROR_IS_FATAL ANY)
