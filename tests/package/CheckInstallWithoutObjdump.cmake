cmake_minimum_required(VERSION 3.21)
# Configures, builds and installs the Windows DLL with an empty CMAKE_OBJDUMP, as an MSVC
# toolchain has none: the install must still give a bin/ with TeskUrl.dll and Qt's DLL.
# Usage: cmake -DSOURCE_DIR=... -DBINARY_DIR=... -DQT_MAJOR=5|6 -P this-file
file(REMOVE_RECURSE "${BINARY_DIR}")
foreach(step IN ITEMS configure build install)
  if(step STREQUAL "configure")
    set(command "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${BINARY_DIR}/build" -G Ninja
                "-DCMAKE_TOOLCHAIN_FILE=${SOURCE_DIR}/cmake/toolchains/x86_64-w64-mingw32.cmake"
                -DCMAKE_OBJDUMP= -DTESKURL_QT_MAJOR=${QT_MAJOR} -DCMAKE_BUILD_TYPE=Release
                -DTESKURL_BUILD_TESTS=OFF -DTESKURL_BUILD_EXAMPLES=OFF)
  elseif(step STREQUAL "build")
    set(command "${CMAKE_COMMAND}" --build "${BINARY_DIR}/build")
  else()
    set(command "${CMAKE_COMMAND}" --install "${BINARY_DIR}/build" --prefix "${BINARY_DIR}/install")
  endif()
  execute_process(COMMAND ${command} RESULT_VARIABLE result OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${step} without objdump failed:\n${output}")
  endif()
endforeach()
file(STRINGS "${BINARY_DIR}/build/CMakeCache.txt" objdump REGEX "^CMAKE_OBJDUMP:")
if(NOT objdump MATCHES "=$")
  message(FATAL_ERROR "the configure found an objdump after all: ${objdump}")
endif()
foreach(dll IN ITEMS TeskUrl.dll Qt${QT_MAJOR}Core.dll)
  if(NOT EXISTS "${BINARY_DIR}/install/bin/${dll}")
    message(FATAL_ERROR "the install without objdump has no bin/${dll}")
  endif()
endforeach()
message(STATUS "installed without objdump: bin/TeskUrl.dll and bin/Qt${QT_MAJOR}Core.dll")
