# Runs PROGRAM ARGUMENT (through EMULATOR when set) and compares what it
# prints with the file EXPECTED, line by line; a difference fails with both.
#   cmake [-DEMULATOR=runner|its|arguments] -DPROGRAM=p -DARGUMENT=a -DEXPECTED=file -P check-output.cmake
set(command ${PROGRAM} ${ARGUMENT})
if(EMULATOR)
  string(REPLACE "|" ";" EMULATOR "${EMULATOR}")
  list(PREPEND command ${EMULATOR})
endif()
execute_process(COMMAND ${command} OUTPUT_VARIABLE output RESULT_VARIABLE status)
string(REPLACE "\r\n" "\n" output "${output}")
file(READ "${EXPECTED}" expected)
message("${output}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with ${status}")
endif()
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "expected:\n${expected}")
endif()
