# Runs velloran-cli and compares its exit code, its output with a file, and its errors with a pattern.
# cmake [-DEMULATOR=...] -DCLI=... -DARGS=a;b -DEXIT=n [-DOUTPUT_FILE=...] [-DERROR_MATCH=regex] -P RunCli.cmake
# EMULATOR runs a velloran-cli built for another system (Wine for Windows).
execute_process(COMMAND ${EMULATOR} ${CLI} ${ARGS} RESULT_VARIABLE exit_code OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT exit_code EQUAL EXIT)
    message(FATAL_ERROR "exit code ${exit_code}, expected ${EXIT}\noutput: ${output}\nerrors: ${errors}")
endif()
set(expected "")
if(OUTPUT_FILE)
    file(READ ${OUTPUT_FILE} expected)
endif()
if(NOT output STREQUAL expected)
    message(FATAL_ERROR "output:\n${output}\nexpected:\n${expected}")
endif()
if(ERROR_MATCH AND NOT errors MATCHES "${ERROR_MATCH}")
    message(FATAL_ERROR "errors \"${errors}\" do not match \"${ERROR_MATCH}\"")
endif()
