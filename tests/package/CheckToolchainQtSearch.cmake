cmake_minimum_required(VERSION 3.21)
# Configures TeskUrl with the MinGW toolchain file and a Qt given only the CMake way, first by
# CMAKE_PREFIX_PATH and then by Qt<major>_DIR, with TESKURL_QT_PREFIX pointing nowhere: a user's
# own MinGW Qt must be found without the scripts' variable.
# Usage: cmake -DSOURCE_DIR=... -DBINARY_DIR=... -DQT_PREFIX=... -DQT_MAJOR=5|6 -P this-file
foreach(way IN ITEMS prefix_path qt_dir)
  if(way STREQUAL "prefix_path")
    set(qt_argument "-DCMAKE_PREFIX_PATH=${QT_PREFIX}")
  else()
    set(qt_argument "-DQt${QT_MAJOR}_DIR=${QT_PREFIX}/lib/cmake/Qt${QT_MAJOR}")
  endif()
  file(REMOVE_RECURSE "${BINARY_DIR}/${way}")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${BINARY_DIR}/${way}" -G Ninja
            "-DCMAKE_TOOLCHAIN_FILE=${SOURCE_DIR}/cmake/toolchains/x86_64-w64-mingw32.cmake"
            -DTESKURL_QT_PREFIX=/no/such/qt -DTESKURL_QT_MAJOR=${QT_MAJOR} "${qt_argument}"
            -DTESKURL_BUILD_TESTS=OFF -DTESKURL_BUILD_EXAMPLES=OFF
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "configure with ${qt_argument} failed:\n${output}")
  endif()
  file(STRINGS "${BINARY_DIR}/${way}/CMakeCache.txt" qt_dir_line
       REGEX "^Qt${QT_MAJOR}Core_DIR:")
  string(FIND "${qt_dir_line}" "${QT_PREFIX}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "with ${qt_argument}, Qt Core came from elsewhere: ${qt_dir_line}")
  endif()
  message(STATUS "${qt_argument}: ${qt_dir_line}")
endforeach()
