# For the tests that run the program from a script: fails when the run's output reports a seam
# called empty that docs/unconnected-seams.txt does not list. SEAMS_CHECK is the path of the
# unconnected_seams_check program; WORK a folder of the test's own.
function(check_unconnected_seams output)
    if(NOT SEAMS_CHECK)
        message(FATAL_ERROR "SEAMS_CHECK is not set")
    endif()
    file(WRITE "${WORK}/run-output.txt" "${output}")
    execute_process(COMMAND "${SEAMS_CHECK}" "${WORK}/run-output.txt"
                    RESULT_VARIABLE rc ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${err}")
    endif()
endfunction()
