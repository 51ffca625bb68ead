# Runs a program and writes what it prints to a file; fails when the program fails.
# Run as: cmake -DPROGRAM=... -DARGS=... -DOUTPUT=... -P WriteOutput.cmake
execute_process(COMMAND "${PROGRAM}" ${ARGS} OUTPUT_FILE "${OUTPUT}.new" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    file(REMOVE "${OUTPUT}.new")
    message(FATAL_ERROR "${PROGRAM} ${ARGS}: ${status}")
endif()
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
