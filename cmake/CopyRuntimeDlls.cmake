# Install-time helper: copies into the install tree's bin/ every DLL that the given Windows
# binaries load, directly or through another such DLL, and that one of TESKURL_RUNTIME_DIRS
# holds. What none of them holds is left to Windows (kernel32.dll and the like) and listed.
#
# Windows matches DLL names without regard to case, and a case-sensitive file system does not
# (Qt5Core.dll): names are matched here in lower case. CMake gives the unresolved names in lower
# case up to 3.25 and as the import table spells them in 3.31 (Debian 13's), so they are
# lowered here too.
cmake_policy(PUSH)
cmake_policy(VERSION 3.21)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND "${TESKURL_OBJDUMP}")

# Lower-case names: the project's own binaries, installed by their own rules, and every DLL the
# runtime folders hold, each with its path.
set(own "")
foreach(binary IN LISTS TESKURL_RUNTIME_BINARIES)
  get_filename_component(name "${binary}" NAME)
  string(TOLOWER "${name}" name)
  list(APPEND own "${name}")
endforeach()
foreach(dir IN LISTS TESKURL_RUNTIME_DIRS)
  file(GLOB dlls "${dir}/*.dll" "${dir}/*.DLL")
  foreach(dll IN LISTS dlls)
    get_filename_component(name "${dll}" NAME)
    string(TOLOWER "${name}" name)
    if(NOT DEFINED available_${name})
      set(available_${name} "${dll}")
    endif()
  endforeach()
endforeach()

set(scan ${TESKURL_RUNTIME_BINARIES})
set(copied "")
set(left_to_windows "")
while(scan)
  file(GET_RUNTIME_DEPENDENCIES
       EXECUTABLES ${scan}
       RESOLVED_DEPENDENCIES_VAR resolved
       UNRESOLVED_DEPENDENCIES_VAR unresolved
       DIRECTORIES ${TESKURL_RUNTIME_DIRS}
       PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-")
  foreach(name IN LISTS unresolved)
    string(TOLOWER "${name}" name)
    if(DEFINED available_${name})
      list(APPEND resolved "${available_${name}}")
    elseif(NOT name IN_LIST own)
      # The project's own DLL is unresolved when urlinfo.exe is scanned from the build tree.
      list(APPEND left_to_windows "${name}")
    endif()
  endforeach()
  set(scan "")
  foreach(dll IN LISTS resolved)
    get_filename_component(name "${dll}" NAME)
    string(TOLOWER "${name}" name)
    if(NOT name IN_LIST own AND NOT name IN_LIST copied)
      list(APPEND copied "${name}")
      list(APPEND scan "${dll}")
      file(INSTALL "${dll}" DESTINATION "${CMAKE_INSTALL_PREFIX}/${TESKURL_RUNTIME_DESTINATION}"
           FOLLOW_SYMLINK_CHAIN)
    endif()
  endforeach()
endwhile()

list(REMOVE_DUPLICATES left_to_windows)
# Qt's and the compiler's DLLs are never Windows' own: one of them left over means the runtime
# folders or the reading of the import tables went wrong, and the tree would not run.
foreach(name IN LISTS left_to_windows)
  string(TOLOWER "${name}" lower_name)
  if(lower_name MATCHES "^(qt[0-9]|lib)")
    message(FATAL_ERROR "${name} is loaded by the installed binaries, but none of "
                        "${TESKURL_RUNTIME_DIRS} holds it (or its name was not matched)")
  endif()
endforeach()
message(STATUS "Runtime DLLs copied: ${copied}")
message(STATUS "Left to Windows: ${left_to_windows}")
cmake_policy(POP)
