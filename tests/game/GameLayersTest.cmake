# The game's layer rule over small planted trees: what it lets through and what it stops, with the
# file and line it names.
#   cmake -DRULE=<GameLayers.cmake> -DWORK=<scratch folder> -P GameLayersTest.cmake

set(failures "")

# A case: a name, the files of the tree as "path|line 1|line 2...", and the expected outcome: PASS,
# or the text the failure must show.
function(layer_case name expected)
    set(tree ${WORK}/${name})
    file(REMOVE_RECURSE ${tree})
    foreach(entry IN LISTS ARGN)
        string(REPLACE "|" ";" parts "${entry}")
        list(POP_FRONT parts path)
        list(JOIN parts "\n" text)
        file(WRITE ${tree}/${path} "${text}\n")
    endforeach()
    execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -DSTAMP=${tree}/stamp -P ${RULE}
                    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(expected STREQUAL "PASS")
        if(NOT result EQUAL 0 OR NOT EXISTS ${tree}/stamp)
            string(APPEND failures "\n${name}: expected to pass, failed:\n${err}")
        endif()
    else()
        string(REPLACE "\n  " " " flat "${err}")
        string(FIND "${flat}" "${expected}" at)
        if(result EQUAL 0 OR at EQUAL -1 OR EXISTS ${tree}/stamp)
            string(APPEND failures "\n${name}: expected a failure showing '${expected}', got "
                   "result ${result}:\n${err}")
        endif()
    endif()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

layer_case(down_and_sideways PASS
    "records/Colour.h|#pragma once|#include \"records/Layer.h\"|#include \"platform/engine/Math.h\"|#include \"protocol/RemoteCalls.h\""
    "records/Layer.h|#pragma once"
    "core/Hub.h|#pragma once|#include \"records/Colour.h\"|#include \"core/Other.h\""
    "techniques/Shot.h|#pragma once|#include \"fighters/Body.h\"|#include \"ui/Bar.h\""
    "world/Map.h|#include \"match/Room.h\"|#include \"techniques/Shot.h\""
    "economy/Shop.h|#include \"appearance/Outfit.h\""
    "game/Content.h|#include \"social/Guild.h\"|#include \"economy/Shop.h\"")
# A source file may call up; only headers are held to the order.
layer_case(source_calls_up PASS
    "core/Hub.cpp|#include \"core/Hub.h\"|#include \"match/NetworkClient.h\"|#include \"game/Content.h\"")
layer_case(header_includes_up
    "core/Hub.h:3: #include \"ui/Theme.h\": headers in core/ may include only core/, records/, protocol/, platform/"
    "core/Hub.h|#pragma once|#include \"records/Colour.h\"|#include \"ui/Theme.h\"")
layer_case(record_includes_a_subsystem
    "records/Colour.h:2: #include \"core/Palette.h\": headers in records/ may include only records/, protocol/, platform/"
    "records/Colour.h|#pragma once|#include \"core/Palette.h\"")
# appearance stands over fighters, not over techniques.
layer_case(sibling_folder
    "appearance/Outfit.h:1: #include \"techniques/Shot.h\": headers in appearance/"
    "appearance/Outfit.h|#include \"techniques/Shot.h\"")
layer_case(header_includes_tests
    "fighters/Body.h:2: #include \"tests/support/GameTest.h\""
    "fighters/Body.h|#pragma once|#include \"tests/support/GameTest.h\"")
layer_case(include_without_folder
    "match/Room.h:1: #include \"Round.h\""
    "match/Room.h|#include \"Round.h\"")
layer_case(relative_include_in_source
    "ui/Bar.cpp:2: #include \"../tests/support/GameTest.h\": a game file includes by its folder"
    "ui/Bar.cpp|#include \"ui/Bar.h\"|#include \"../tests/support/GameTest.h\"")

if(failures)
    message(FATAL_ERROR "game layer rule:${failures}")
endif()
