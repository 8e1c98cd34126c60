# The installed CMake package as a client meets it: a required component, of which TeskUrl has
# none, fails with a reason that names it; and the imported target names the include folder
# once.  -DPREFIX=install prefix -DWORK=scratch folder [-DGENERATOR=...]
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/component" "${WORK}/includes")
file(WRITE "${WORK}/component/CMakeLists.txt" [=[
cmake_minimum_required(VERSION 3.21)
project(AsksForAComponent LANGUAGES CXX)
find_package(TeskUrl 1.1 CONFIG REQUIRED COMPONENTS Bogus)
]=])
file(WRITE "${WORK}/includes/CMakeLists.txt" [=[
cmake_minimum_required(VERSION 3.21)
project(ReadsIncludes LANGUAGES CXX)
find_package(TeskUrl 1.1 CONFIG REQUIRED)
get_target_property(includes TeskUrl::TeskUrl INTERFACE_INCLUDE_DIRECTORIES)
message(STATUS "includes: ${includes}")
set(unique ${includes})
list(REMOVE_DUPLICATES unique)
if(NOT includes STREQUAL unique)
  message(FATAL_ERROR "an include folder stands twice: ${includes}")
endif()
]=])
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${WORK}/component" -B "${WORK}/component/build"
                        "-DCMAKE_PREFIX_PATH=${PREFIX}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0)
  message(FATAL_ERROR "find_package with the component Bogus succeeded")
endif()
if(NOT "${out}${err}" MATCHES "no component \"Bogus\"")
  message(FATAL_ERROR "the failure does not name the component:\n${out}${err}")
endif()
# The reason reads as one sentence, no list separator in it (CMake wraps its lines).
if(NOT "${out}${err}" MATCHES "it is one library, TeskUrl::TeskUrl, and")
  message(FATAL_ERROR "the failure's reason is not the sentence it should be:\n${out}${err}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${WORK}/includes" -B "${WORK}/includes/build"
                        "-DCMAKE_PREFIX_PATH=${PREFIX}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the include folders are not right")
endif()
