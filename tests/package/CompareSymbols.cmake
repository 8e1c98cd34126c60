# Fails unless the sorted lists of symbols `symbols`, as `name` gives them, and `expected`, as
# `expected_name` does, are the same and not empty, naming each symbol that only one holds.
function(teskurl_compare_symbols name symbols expected_name expected)
  if(NOT symbols OR NOT expected)
    message(FATAL_ERROR "nothing to compare: ${name} or ${expected_name} names no symbol")
  endif()
  if(NOT symbols STREQUAL expected)
    set(extra ${symbols})
    list(REMOVE_ITEM extra ${expected})
    set(missing ${expected})
    list(REMOVE_ITEM missing ${symbols})
    list(JOIN extra "\n  " extra)
    list(JOIN missing "\n  " missing)
    message(FATAL_ERROR "${name} and ${expected_name} differ\n"
                        "only in ${name}:\n  ${extra}\n"
                        "only in ${expected_name}:\n  ${missing}")
  endif()
endfunction()
