# Runs PROGRAM with ARGS (a list) and INPUT as standard input, prints what it wrote to both
# streams (with STDERR_ONLY, only its standard error, so that a message is matched whole), and
# fails unless it exited with EXPECTED_EXIT. EMULATOR (a command whose words are separated by |)
# runs a cross-built PROGRAM.
string(REPLACE "|" ";" EMULATOR "${EMULATOR}")
if(DEFINED INPUT)
  set(input_option INPUT_FILE "${INPUT}")
endif()
execute_process(COMMAND ${EMULATOR} "${PROGRAM}" ${ARGS} ${input_option}
                RESULT_VARIABLE exit_code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(STDERR_ONLY)
  message("${err}")
else()
  message("${out}${err}")
endif()
if(NOT exit_code STREQUAL "${EXPECTED_EXIT}")
  message(FATAL_ERROR "exit status ${exit_code}, expected ${EXPECTED_EXIT}")
endif()
