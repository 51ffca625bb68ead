# Runs a program and writes what it prints to a file; fails when the program fails.
# Run as: cmake [-DEMULATOR=...] -DPROGRAM=... -DARGS=... -DOUTPUT=... -P WriteOutput.cmake
# EMULATOR runs a program built for another system (Wine for Windows).
execute_process(COMMAND ${EMULATOR} "${PROGRAM}" ${ARGS} OUTPUT_FILE "${OUTPUT}.new" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    file(REMOVE "${OUTPUT}.new")
    message(FATAL_ERROR "${PROGRAM} ${ARGS}: ${status}")
endif()
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
