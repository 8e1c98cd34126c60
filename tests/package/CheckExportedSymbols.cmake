cmake_minimum_required(VERSION 3.21)
# Compares the symbols that a shared library exports with a committed list of demangled names:
# the defined dynamic symbols of an ELF library (NM), or the export table of a DLL (OBJDUMP and
# CXXFILT).
# Usage: cmake -DNM=nm -DLIBRARY=libTeskUrl.so -DEXPECTED=exported-symbols.txt -P this-file
#        cmake -DOBJDUMP=objdump -DCXXFILT=c++filt -DLIBRARY=TeskUrl.dll -DEXPECTED=...
#              [-DQT_DLL=Qt5Core.dll] -P this-file
# With QT_DLL, the DLL must also import that Qt DLL and no other.
if(OBJDUMP)
  execute_process(COMMAND "${OBJDUMP}" -p "${LIBRARY}" OUTPUT_VARIABLE dump
                  COMMAND_ERROR_IS_FATAL ANY)
  # The names follow "[Ordinal/Name Pointer] Table" as "\t[   3] _ZN4tesk...", one a line.
  string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n(\t\\[[ 0-9]+\\] [^\n]*\n)*" table
               "${dump}")
  if(NOT table)
    message(FATAL_ERROR "${LIBRARY} has no export table")
  endif()
  string(REPLACE "\n" ";" table_lines "${table}")
  set(mangled "")
  foreach(line IN LISTS table_lines)
    if(line MATCHES "^\t\\[[ 0-9]+\\] (.+)$")
      list(APPEND mangled "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  execute_process(COMMAND "${CXXFILT}" ${mangled} OUTPUT_VARIABLE symbols
                  COMMAND_ERROR_IS_FATAL ANY)
  if(QT_DLL)
    string(REGEX MATCHALL "DLL Name: Qt[^\n]*" qt_imports "${dump}")
    if(NOT qt_imports STREQUAL "DLL Name: ${QT_DLL}")
      message(FATAL_ERROR "${LIBRARY} should import ${QT_DLL} alone, imports: ${qt_imports}")
    endif()
  endif()
else()
  execute_process(
    COMMAND "${NM}" -DC --defined-only "${LIBRARY}"
    OUTPUT_VARIABLE nm_output
    RESULT_VARIABLE nm_result)
  if(NOT nm_result EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${LIBRARY}")
  endif()
  # "0000000000012340 T name(args)" -> "name(args)"
  string(REGEX REPLACE "[^\n]*[0-9a-fA-F]+ [A-Za-z] ([^\n]*)" "\\1" symbols "${nm_output}")
endif()

# Constructor and destructor variants demangle to the same text, so duplicates collapse.
string(REPLACE "\n" ";" symbols "${symbols}")
list(FILTER symbols EXCLUDE REGEX "^$")
list(REMOVE_DUPLICATES symbols)
list(SORT symbols)

file(STRINGS "${EXPECTED}" expected)
list(SORT expected)
include("${CMAKE_CURRENT_LIST_DIR}/CompareSymbols.cmake")
teskurl_compare_symbols("${LIBRARY}" "${symbols}" "${EXPECTED}" "${expected}")
list(LENGTH symbols count)
message(STATUS "${count} exported symbols, as listed")
