# Compares the dynamic symbols that a shared library defines with a committed list.
# Usage: cmake -DNM=nm -DLIBRARY=libTeskUrl.so -DEXPECTED=exported-symbols.txt -P this-file
execute_process(
  COMMAND "${NM}" -DC --defined-only "${LIBRARY}"
  OUTPUT_VARIABLE nm_output
  RESULT_VARIABLE nm_result)
if(NOT nm_result EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}")
endif()

# "0000000000012340 T name(args)" -> "name(args)"; constructor and destructor variants demangle
# to the same text, so duplicates collapse.
string(REGEX REPLACE "[^\n]*[0-9a-fA-F]+ [A-Za-z] ([^\n]*)" "\\1" symbols "${nm_output}")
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
