# A data file with a field of the wrong type stops the program with the file and the JSON path.
file(REMOVE_RECURSE "${WORK}")
file(COPY "${DATA}/" DESTINATION "${WORK}/data")
file(READ "${WORK}/data/orvane.json" text)
string(REPLACE "\"port\": 5055" "\"port\": \"five\"" text "${text}")
file(WRITE "${WORK}/data/orvane.json" "${text}")
execute_process(
    COMMAND "${CLIENT}" --headless --frames 5 --user-dir "${WORK}/user" --data "${WORK}/data"
    RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 30)
if(rc EQUAL 0)
    message(FATAL_ERROR "arena-client started on bad data")
endif()
string(FIND "${err}" "orvane.json: $.host[0].hostList[0].port: expected an integer" at)
if(at EQUAL -1)
    message(FATAL_ERROR "the error does not name the file and path:\n${err}")
endif()
