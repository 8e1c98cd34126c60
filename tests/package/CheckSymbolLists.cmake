cmake_minimum_required(VERSION 3.21)
# The exported interface is written down for each tool that holds the library to it: the
# package test's list of demangled names (LIST), the Debian symbols file that dpkg-gensymbols
# holds the package to (DEBIAN) and any stored ABI baseline that abidiff compares with
# (BASELINES, a |-separated list, maybe empty). They must name the same symbols, and no symbol
# in DEBIAN may claim a version after the project's (VERSION).
# Usage: cmake -DLIST=exported-symbols.txt -DDEBIAN=libteskurl1.symbols
#              -DBASELINES=a.abi|b.abi -DCXXFILT=c++filt -DVERSION=x.y.z -P this-file

include("${CMAKE_CURRENT_LIST_DIR}/CompareSymbols.cmake")

file(STRINGS "${LIST}" listed)
list(SORT listed)

# (c++)"name@Base" VERSION, one a line, after the header and the fields starting with '*'.
file(STRINGS "${DEBIAN}" debian_lines)
set(debian "")
foreach(line IN LISTS debian_lines)
  if(line MATCHES "^ \\(c\\+\\+\\)\"(.*)@Base\" ([0-9][0-9.]*)$")
    list(APPEND debian "${CMAKE_MATCH_1}")
    if(CMAKE_MATCH_2 VERSION_GREATER VERSION)
      message(FATAL_ERROR "${DEBIAN}: ${CMAKE_MATCH_1} is said to come with ${CMAKE_MATCH_2}, "
                          "after the project's version ${VERSION}")
    endif()
  elseif(NOT line MATCHES "^[^ ]" AND NOT line MATCHES "^\\* ")
    message(FATAL_ERROR "${DEBIAN}: line not understood: ${line}")
  endif()
endforeach()
list(SORT debian)
teskurl_compare_symbols("${DEBIAN}" "${debian}" "${LIST}" "${listed}")

# abidw's <elf-symbol name='MANGLED' ... is-defined='yes'/>, demangled; constructor and
# destructor variants demangle to the same text, so duplicates collapse.
string(REPLACE "|" ";" BASELINES "${BASELINES}")
foreach(baseline IN LISTS BASELINES)
  file(STRINGS "${baseline}" symbol_lines REGEX "<elf-symbol name='[^']*'.* is-defined='yes'")
  list(TRANSFORM symbol_lines REPLACE "^.*<elf-symbol name='([^']*)'.*$" "\\1")
  set(demangled "")
  if(symbol_lines)
    execute_process(COMMAND "${CXXFILT}" ${symbol_lines} OUTPUT_VARIABLE demangled
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
  string(REPLACE "\n" ";" demangled "${demangled}")
  list(FILTER demangled EXCLUDE REGEX "^$")
  list(REMOVE_DUPLICATES demangled)
  list(SORT demangled)
  teskurl_compare_symbols("${baseline}" "${demangled}" "${LIST}" "${listed}")
endforeach()

list(LENGTH listed count)
list(LENGTH BASELINES baselines)
message(STATUS "${count} symbols, the same in ${LIST}, ${DEBIAN} and ${baselines} ABI baselines")
