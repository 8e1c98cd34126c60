# Install-time helper: copies into the install tree's bin/ every DLL that the given Windows
# binaries load, directly or through another such DLL, and that one of TESKURL_RUNTIME_DIRS
# holds. What none of them holds is left to Windows (kernel32.dll and the like) and listed.
#
# Windows matches DLL names without regard to case and CMake looks them up in lower case, so a
# name that a case-sensitive file system spells differently (Qt5Core.dll) is matched here.
cmake_policy(PUSH)
cmake_policy(VERSION 3.21)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM windows+pe)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND "${TESKURL_OBJDUMP}")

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
    set(found "")
    foreach(dir IN LISTS TESKURL_RUNTIME_DIRS)
      file(GLOB candidates "${dir}/*.dll" "${dir}/*.DLL")
      foreach(candidate IN LISTS candidates)
        get_filename_component(candidate_name "${candidate}" NAME)
        string(TOLOWER "${candidate_name}" candidate_name)
        if(candidate_name STREQUAL name)
          set(found "${candidate}")
          break()
        endif()
      endforeach()
      if(found)
        break()
      endif()
    endforeach()
    if(found)
      list(APPEND resolved "${found}")
    else()
      list(APPEND left_to_windows "${name}")
    endif()
  endforeach()
  set(scan "")
  foreach(dll IN LISTS resolved)
    get_filename_component(dll_name "${dll}" NAME)
    string(TOLOWER "${dll_name}" dll_key)
    # The project's own binaries are installed by their own rules.
    set(own FALSE)
    foreach(binary IN LISTS TESKURL_RUNTIME_BINARIES)
      get_filename_component(binary_name "${binary}" NAME)
      string(TOLOWER "${binary_name}" binary_name)
      if(binary_name STREQUAL dll_key)
        set(own TRUE)
      endif()
    endforeach()
    if(NOT own AND NOT dll_key IN_LIST copied)
      list(APPEND copied "${dll_key}")
      list(APPEND scan "${dll}")
      file(INSTALL "${dll}" DESTINATION "${CMAKE_INSTALL_PREFIX}/${TESKURL_RUNTIME_DESTINATION}"
           FOLLOW_SYMLINK_CHAIN)
    endif()
  endforeach()
endwhile()

# The project's own DLL shows up as unresolved when urlinfo.exe is scanned from the build tree.
list(REMOVE_DUPLICATES left_to_windows)
foreach(binary IN LISTS TESKURL_RUNTIME_BINARIES)
  get_filename_component(binary_name "${binary}" NAME)
  string(TOLOWER "${binary_name}" binary_name)
  list(REMOVE_ITEM left_to_windows "${binary_name}")
endforeach()
message(STATUS "Runtime DLLs copied: ${copied}")
message(STATUS "Left to Windows: ${left_to_windows}")
cmake_policy(POP)
