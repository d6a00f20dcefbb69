# Runs arena-client without --headless: with no display it runs headless and says so; on a
# virtual display (xvfb-run, when XVFB_RUN is given) it opens its window, draws and stops.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
function(run expect)
    execute_process(
        COMMAND ${ARGN} "${CLIENT}" --frames 30 --user-dir "${WORK}" --data "${DATA}"
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "arena-client exited with ${rc}\n${out}\n${err}")
    endif()
    foreach(line IN LISTS expect)
        string(FIND "${err}" "${line}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "missing line '${line}' in:\n${err}")
        endif()
    endforeach()
endfunction()
run("no display;stopped after 30 frames" ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY)
if(XVFB_RUN)
    run("window: ;drawing: ;stopped after 30 frames" ${XVFB_RUN} -a)
endif()
