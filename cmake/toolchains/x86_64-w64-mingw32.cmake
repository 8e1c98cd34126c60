# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 and runs the results under Wine.
#
# Qt 5 Core for Windows comes from TESKURL_QT_PREFIX (a cache or environment variable), or else
# from the prefix that tools/qt5-mingw.sh builds and caches for the machine's Qt version.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(teskurl_triplet x86_64-w64-mingw32)
# The posix thread model: the win32 one has no std::thread or std::mutex in GCC 12.
set(CMAKE_C_COMPILER ${teskurl_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${teskurl_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${teskurl_triplet}-windres)

if(NOT TESKURL_QT_PREFIX)
  if(DEFINED ENV{TESKURL_QT_PREFIX})
    set(TESKURL_QT_PREFIX "$ENV{TESKURL_QT_PREFIX}")
  else()
    execute_process(COMMAND "${CMAKE_CURRENT_LIST_DIR}/../../tools/qt5-mingw.sh" --prefix
                    OUTPUT_VARIABLE TESKURL_QT_PREFIX OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
endif()
set(TESKURL_QT_PREFIX "${TESKURL_QT_PREFIX}" CACHE PATH "Qt 5 built for ${teskurl_triplet}")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TESKURL_QT_PREFIX)

# Appended to, so that a client can add the install tree it is built against.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${teskurl_triplet} "${TESKURL_QT_PREFIX}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The DLLs a MinGW program needs besides its own: the GCC runtime and winpthread.
foreach(runtime_dll IN ITEMS libstdc++-6.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${runtime_dll}
                  OUTPUT_VARIABLE runtime_path OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(runtime_dir "${runtime_path}" DIRECTORY)
  get_filename_component(runtime_dir "${runtime_dir}" REALPATH)
  list(APPEND TESKURL_WINDOWS_RUNTIME_DIRS "${runtime_dir}")
endforeach()
list(APPEND TESKURL_WINDOWS_RUNTIME_DIRS "${TESKURL_QT_PREFIX}/bin")
list(REMOVE_DUPLICATES TESKURL_WINDOWS_RUNTIME_DIRS)

# A project that sets its own emulator (the install-tree client test does) keeps it.
get_filename_component(TESKURL_WINE_RUN "${CMAKE_CURRENT_LIST_DIR}/../../tools/wine-run.sh"
                       REALPATH)
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  set(teskurl_emulator "${TESKURL_WINE_RUN}")
  foreach(dir IN LISTS TESKURL_WINDOWS_RUNTIME_DIRS)
    list(APPEND teskurl_emulator --path "${dir}")
  endforeach()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${teskurl_emulator} --)
endif()
