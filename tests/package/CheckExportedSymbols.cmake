cmake_minimum_required(VERSION 3.21)
# Compares the symbols that a shared library exports with a committed list of demangled names:
# the defined dynamic symbols of an ELF library (NM), or the export table of a DLL (OBJDUMP and
# CXXFILT).
# Usage: cmake -DNM=nm -DLIBRARY=libTeskUrl.so -DEXPECTED=exported-symbols.txt -P this-file
#        cmake -DOBJDUMP=objdump -DCXXFILT=c++filt -DLIBRARY=TeskUrl.dll -DEXPECTED=...
#              [-DQT_DLL=Qt5Core.dll] -P this-file
# With QT_DLL, the DLL must also import that Qt DLL and no other. With DUMP=FILE, objdump's
# text is read from FILE instead (the tests of this reading, on recorded output).
if(OBJDUMP OR DUMP)
  if(DUMP)
    file(READ "${DUMP}" dump)
    set(OBJDUMP objdump)
  else()
    execute_process(COMMAND "${OBJDUMP}" -p "${LIBRARY}" OUTPUT_VARIABLE dump
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
  # objdump's text of the export table, which binutils has changed between releases:
  #   Number in:
  #   \t[Name Pointer/Ordinal] Table\t00000002         (the count of exported names, in hex)
  #   ...
  #   [Ordinal/Name Pointer] Table                     (binutils 2.40)
  #   \t[   0] _ZN4tesk...
  # or
  #   [Ordinal/Name Pointer] Table -- Ordinal Base 1   (binutils 2.44: a column heading, and
  #   \t          Ordinal   Hint Name                  ordinal and hint before each name)
  #   \t[   0] +base[   1]  0000 _ZN4tesk...
  # The count and the list are read separately and must agree, so that a changed layout stops
  # the check with a message instead of passing on too few names.
  string(FIND "${dump}" "The Export Tables" export_start)
  if(export_start EQUAL -1)
    message(FATAL_ERROR "${LIBRARY} has no export table (no \"The Export Tables\" in "
                        "${OBJDUMP} -p)")
  endif()
  # Only that section goes into the messages below: up to the next section's heading.
  string(SUBSTRING "${dump}" ${export_start} -1 export_section)
  string(REGEX REPLACE "\n\n(The|PE File) [^\n]*\n.*" "\n" export_section "${export_section}")
  set(words "(Ordinal/Name Pointer|Name Pointer/Ordinal)")
  if(NOT export_section MATCHES "Number in:\n(\t[^\n]*\n)*\t\\[${words}\\] Table[ \t]+([0-9a-fA-F]+)\n")
    message(FATAL_ERROR "${OBJDUMP} -p printed ${LIBRARY}'s export table in a layout this check "
                        "does not know: no count of names under \"Number in:\".\n${export_section}")
  endif()
  math(EXPR name_count "0x${CMAKE_MATCH_3}")
  string(REGEX MATCH "\n\\[${words}\\] Table( -- Ordinal Base [0-9]+)?\n(\t[^\n]*\n)*" table
               "${export_section}")
  if(NOT table)
    message(FATAL_ERROR "${OBJDUMP} -p printed ${LIBRARY}'s export table in a layout this check "
                        "does not know: no \"[Ordinal/Name Pointer] Table\" heading.\n"
                        "${export_section}")
  endif()
  string(REGEX REPLACE "^\n[^\n]*\n" "" table "${table}")
  # A column heading, where there is one, names the name column last.
  string(REGEX REPLACE "^\t +Ordinal +Hint +Name\n" "" table "${table}")
  string(REPLACE "\n" ";" table_lines "${table}")
  list(FILTER table_lines EXCLUDE REGEX "^$")
  set(mangled "")
  foreach(line IN LISTS table_lines)
    if(NOT line MATCHES "^\t\\[ *[0-9]+\\] (\\+base\\[ *[0-9]+\\] +[0-9a-fA-F]+ +)?([^ \t]+)$")
      message(FATAL_ERROR "${OBJDUMP} -p printed a line of ${LIBRARY}'s name table in a layout "
                          "this check does not know: '${line}'\n${export_section}")
    endif()
    list(APPEND mangled "${CMAKE_MATCH_2}")
  endforeach()
  list(LENGTH mangled listed_count)
  if(NOT listed_count EQUAL name_count)
    message(FATAL_ERROR "${OBJDUMP} -p says ${LIBRARY} exports ${name_count} names, but its name "
                        "table as read here holds ${listed_count}: its layout is not the one "
                        "this check knows.\n${export_section}")
  endif()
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

if(NOT symbols STREQUAL expected)
  set(unexpected ${symbols})
  list(REMOVE_ITEM unexpected ${expected})
  set(missing ${expected})
  list(REMOVE_ITEM missing ${symbols})
  list(JOIN unexpected "\n  " unexpected)
  list(JOIN missing "\n  " missing)
  message(FATAL_ERROR "Exported symbols differ from ${EXPECTED}\n"
                      "exported but not listed:\n  ${unexpected}\n"
                      "listed but not exported:\n  ${missing}")
endif()
list(LENGTH symbols count)
message(STATUS "${count} exported symbols, as listed")
