# Runs urlinfo over the generated table of terminal-driving and hidden inputs and checks every
# output line: valid UTF-8, and no character that hiddenFromPeople() finds.
# Usage: cmake -DEMULATOR=a|b -DURLINFO=... -DSAFETY=... -DWORK=dir [-DJSON=ON] -P this-file
string(REPLACE "|" ";" EMULATOR "${EMULATOR}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND ${EMULATOR} "${SAFETY}" --generate OUTPUT_FILE "${WORK}/input.txt"
                COMMAND_ERROR_IS_FATAL ANY)
set(options "")
if(JSON)
  set(options --json)
endif()
execute_process(COMMAND ${EMULATOR} "${URLINFO}" ${options} INPUT_FILE "${WORK}/input.txt"
                OUTPUT_FILE "${WORK}/output.txt" RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "urlinfo ended with ${status}: ${errors}")
endif()
execute_process(COMMAND ${EMULATOR} "${SAFETY}" --check INPUT_FILE "${WORK}/output.txt"
                OUTPUT_VARIABLE report RESULT_VARIABLE status)
message("${report}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "urlinfo ${options} wrote what can drive a terminal")
endif()
