# Runs arena-client without --headless: with no display it runs headless and says so; on a
# virtual display (xvfb-run, when XVFB_RUN is given) it opens its window, draws and stops. There
# no server answers (nothing listens on port 9 of the loopback), so the window shows the player
# which step failed and the run ends with 1.
include(${CMAKE_CURRENT_LIST_DIR}/../support/UnconnectedSeams.cmake)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(FRAMES 30)
# `absent`: lines that must not be in the standard error.
function(run expect_rc expect_err expect_out absent)
    execute_process(
        COMMAND ${ARGN} "${CLIENT}" --frames ${FRAMES} --user-dir "${WORK}" --data "${DATA}"
                --web http://127.0.0.1:9/api/ --game 127.0.0.1:9 ${EXTRA}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
    if(NOT rc EQUAL expect_rc)
        message(FATAL_ERROR "arena-client exited with ${rc}, not ${expect_rc}\n${out}\n${err}")
    endif()
    check_unconnected_seams("${out}${err}")
    foreach(line IN LISTS expect_err)
        string(FIND "${err}" "${line}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "missing line '${line}' in:\n${err}")
        endif()
    endforeach()
    foreach(line IN LISTS expect_out)
        string(FIND "${out}" "${line}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "missing line '${line}' in:\n${out}")
        endif()
    endforeach()
    foreach(line IN LISTS absent)
        string(FIND "${err}" "${line}" at)
        if(NOT at EQUAL -1)
            message(FATAL_ERROR "unexpected line '${line}' in:\n${err}")
        endif()
    endforeach()
endfunction()
run(0 "no display;stopped after 30 frames" "" "window: "
    ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY)
# A display variable that no server answers at: SDL would fall back to an invisible window.
run(0 "no display (no display server answers at DISPLAY=:4242); running headless;stopped after 30 frames"
    "" "window: "
    ${CMAKE_COMMAND} -E env --unset=WAYLAND_DISPLAY DISPLAY=:4242)
# Unless that invisible window is asked for by name: then it is the window's play (which, clicking
# its own way in, fails at the start-up window: no start-up data comes).
set(EXTRA --click-through)
# Long enough for the start-up request to fail and its notice to open.
set(FRAMES 120)
run(1 "window: 1280 x 720, video offscreen;stopped after 120 frames"
    "play: FAILED at start-up window: the start-up window says: Check your internet connection"
    "no display"
    ${CMAKE_COMMAND} -E env --unset=WAYLAND_DISPLAY DISPLAY=:4242 SDL_VIDEODRIVER=offscreen)
set(FRAMES 30)
# A screenshot asked for and not written fails the run, with the reason.
set(EXTRA --screenshot "${WORK}/shot.png")
run(1 "no display;arena-client: no screenshot: ${WORK}/shot.png is not written: there is no window"
    "" "window: "
    ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY)
set(EXTRA --click-through)
if(XVFB_RUN)
    set(FRAMES 120)
    run(1 "window: ;drawing: ;stopped after 120 frames"
        "play: FAILED at start-up window: the start-up window says: Check your internet connection"
        "no display"
        ${XVFB_RUN} -a)
    set(FRAMES 30)
    # A person at the window sees the start-up window's notice; nothing has failed yet.
    set(EXTRA)
    run(0 "window: ;drawing: ;stopped after 30 frames" "" "no display" ${XVFB_RUN} -a)
    # Into a folder that is not there.
    set(EXTRA --screenshot "${WORK}/no-such-folder/shot.png")
    run(1 "arena-client: no screenshot: cannot write ${WORK}/no-such-folder/shot.png" "" ""
        ${XVFB_RUN} -a)
    set(EXTRA)
endif()
