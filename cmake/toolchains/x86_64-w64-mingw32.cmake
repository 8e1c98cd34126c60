# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 and runs the results under Wine.
#
# Qt for Windows is found the CMake way: CMAKE_PREFIX_PATH, or Qt5_DIR/Qt6_DIR, naming a MinGW
# Qt of the user's own (from Qt's installer, say). Without them it comes from TESKURL_QT_PREFIX
# (a cache or environment variable), or else from the prefix that tools/qt-mingw.sh builds and
# caches for the machine's Qt version of the major that TESKURL_QT_MAJOR chooses.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(teskurl_triplet x86_64-w64-mingw32)
# The posix thread model: the win32 one has no std::thread or std::mutex in GCC 12.
set(CMAKE_C_COMPILER ${teskurl_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${teskurl_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${teskurl_triplet}-windres)
# The PE linker writes the link time into each binary's header unless told not to; without it,
# every build of the same sources is the same file.
foreach(kind IN ITEMS EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-Wl,--no-insert-timestamp")
endforeach()

set(teskurl_qt_major 5)
if(TESKURL_QT_MAJOR)
  set(teskurl_qt_major ${TESKURL_QT_MAJOR})
endif()
# A cross-built Qt 6 runs moc and rcc from a host Qt 6 (Debian's keeps its CMake files in the
# multiarch folder).
if(teskurl_qt_major STREQUAL "6")
  set(QT_HOST_PATH /usr CACHE PATH "The host Qt 6 whose moc and rcc the cross build runs")
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "Its CMake packages")
endif()

if(NOT TESKURL_QT_PREFIX)
  if(DEFINED ENV{TESKURL_QT_PREFIX})
    set(TESKURL_QT_PREFIX "$ENV{TESKURL_QT_PREFIX}")
  else()
    execute_process(COMMAND "${CMAKE_CURRENT_LIST_DIR}/../../tools/qt-mingw.sh"
                            ${teskurl_qt_major} --prefix
                    OUTPUT_VARIABLE TESKURL_QT_PREFIX OUTPUT_STRIP_TRAILING_WHITESPACE)
  endif()
endif()
set(TESKURL_QT_PREFIX "${TESKURL_QT_PREFIX}"
    CACHE PATH "Qt built for ${teskurl_triplet}, used when CMAKE_PREFIX_PATH names none")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TESKURL_QT_PREFIX TESKURL_QT_MAJOR)

# Package searches are rooted in the MinGW sysroot, so that no Linux library or Qt is found.
# A prefix the user names is a root of its own: searches are not re-rooted inside it. The
# user's Qt comes before the cached one.
set(teskurl_user_prefixes ${CMAKE_PREFIX_PATH})
foreach(qt_dir IN ITEMS "${Qt5_DIR}" "${Qt6_DIR}")
  if(qt_dir)
    # <prefix>/lib/cmake/Qt5 -> <prefix>
    get_filename_component(qt_dir_prefix "${qt_dir}/../../.." ABSOLUTE)
    list(APPEND teskurl_user_prefixes "${qt_dir_prefix}")
  endif()
endforeach()
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${teskurl_triplet} ${teskurl_user_prefixes}
     "${TESKURL_QT_PREFIX}")
list(REMOVE_DUPLICATES CMAKE_FIND_ROOT_PATH)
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
foreach(qt_prefix IN LISTS teskurl_user_prefixes ITEMS "${TESKURL_QT_PREFIX}")
  list(APPEND TESKURL_WINDOWS_RUNTIME_DIRS "${qt_prefix}/bin")
endforeach()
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
