# Runs PROGRAM with ARGS (a list, its items joined by <teskurl-list>) and INPUT as standard
# input, prints what it wrote to both streams (with STDERR_ONLY, only its standard error, so
# that a message is matched whole), and fails unless it exited with EXPECTED_EXIT and, given
# EXPECTED_OUTPUT_FILE, what it printed matches the regular expression that file holds.
# EMULATOR (a command whose words are separated by |) runs a cross-built PROGRAM.
string(REPLACE "|" ";" EMULATOR "${EMULATOR}")
string(REPLACE "<teskurl-list>" ";" ARGS "${ARGS}")
if(DEFINED INPUT)
  set(input_option INPUT_FILE "${INPUT}")
endif()
execute_process(COMMAND ${EMULATOR} "${PROGRAM}" ${ARGS} ${input_option}
                RESULT_VARIABLE exit_code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(STDERR_ONLY)
  set(printed "${err}")
else()
  set(printed "${out}${err}")
endif()
message("${printed}")
if(NOT exit_code STREQUAL "${EXPECTED_EXIT}")
  message(FATAL_ERROR "exit status ${exit_code}, expected ${EXPECTED_EXIT}")
endif()
if(DEFINED EXPECTED_OUTPUT_FILE)
  file(READ "${EXPECTED_OUTPUT_FILE}" pattern)
  if(NOT printed MATCHES "${pattern}")
    message(FATAL_ERROR "the output does not match: ${pattern}")
  endif()
endif()
