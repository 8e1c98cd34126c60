# Installs a build tree into an emptied prefix, and empties the client build folders (CLEAN, a
# list separated by |) so that each run configures its clients afresh.
# Usage: cmake -DBUILD_DIR=... -DPREFIX=... [-DCLEAN=dir|dir] -P InstallFresh.cmake
string(REPLACE "|" ";" CLEAN "${CLEAN}")
file(REMOVE_RECURSE "${PREFIX}" ${CLEAN})
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                COMMAND_ERROR_IS_FATAL ANY)
