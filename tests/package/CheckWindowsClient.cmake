# Compiles a client source as a 64-bit Windows client of the DLL and checks that every call into
# the library goes through the import table (__imp_ symbols), as dllimport makes it.
# Usage: cmake -DCXX=... -DNM=... -DINCLUDE_DIR=... -DSOURCE=... -DOUTPUT=... -P this-file
execute_process(COMMAND "${CXX}" -std=c++17 -Wall -Wextra -Werror -c "${SOURCE}" -o "${OUTPUT}"
                        "-I${INCLUDE_DIR}" COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${NM}" --undefined-only "${OUTPUT}" OUTPUT_VARIABLE undefined
                COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^\n]*_ZN4tesk6format3url3Url[^\n]*" library_references "${undefined}")
if(NOT library_references)
  message(FATAL_ERROR "${SOURCE} makes no call into the library")
endif()
foreach(reference IN LISTS library_references)
  if(NOT reference MATCHES "__imp__ZN4tesk")
    message(FATAL_ERROR "not imported through dllimport: ${reference}")
  endif()
endforeach()
list(LENGTH library_references count)
message(STATUS "${count} references, all through the import table")
