cmake_minimum_required(VERSION 3.25)

# Game headers depend one way: a header includes its own folder, the folders below it, the
# protocol shared with the stand-in servers and the platform. A call that must go up stays in a
# .cpp file or goes through a seam. No game file includes by a relative path (that would step
# around the game's include view).
#
#   cmake -DROOT=<source tree> [-DSTAMP=<file touched when the tree passes>] -P GameLayers.cmake
#
# The build runs it before compiling the game; a breach stops the build with the file, the line and
# the rule.

# The order, bottom up. records/ holds the plain records and the enumerations several subsystems
# share; game/ is the composition root, above every subsystem.
set(below_records "")
set(below_core records)
set(below_ui records core)
set(below_fighters records core ui)
set(below_techniques records core ui fighters)
set(below_match records core ui fighters techniques)
set(below_appearance records core ui fighters)
set(below_economy records core ui fighters appearance)
set(below_world records core ui fighters techniques match)
set(below_social records core ui fighters techniques match)
set(below_game records core ui fighters techniques match appearance economy world social)
set(folders records core ui fighters techniques match appearance economy world social game)
set(order "records -> core -> ui -> fighters -> techniques -> match; appearance over fighters, economy over appearance, world and social over match; game on top")

if(NOT ROOT)
    message(FATAL_ERROR "GameLayers.cmake: pass -DROOT=<source tree>")
endif()

set(breaches "")
foreach(folder IN LISTS folders)
    file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
    list(SORT files)
    set(allowed ${folder} ${below_${folder}} protocol platform)
    list(JOIN allowed "/, " allowed_text)
    foreach(file IN LISTS files)
        file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        if(NOT lines)
            continue()
        endif()
        file(READ ${ROOT}/${file} content)
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" target "${line}")
            # The line number: newlines before the line's first occurrence.
            string(FIND "${content}" "${line}" at)
            string(SUBSTRING "${content}" 0 ${at} before)
            string(REGEX MATCHALL "\n" newlines "${before}")
            list(LENGTH newlines number)
            math(EXPR number "${number} + 1")
            set(where "${file}:${number}: #include \"${target}\"")
            if(target MATCHES "(^|/)\\.\\.?/")
                string(APPEND breaches "\n  ${where}: a game file includes by its folder from the "
                       "source root, never by a relative path")
                continue()
            endif()
            if(NOT file MATCHES "\\.h$")
                continue()
            endif()
            string(REGEX MATCH "^[^/]+" top "${target}")
            if(NOT target MATCHES "/" OR NOT top IN_LIST allowed)
                string(APPEND breaches "\n  ${where}: headers in ${folder}/ may include only "
                       "${allowed_text}/ (${order})")
            endif()
        endforeach()
    endforeach()
endforeach()

if(breaches)
    message(FATAL_ERROR "game headers include against the order of building:${breaches}\n"
            "A call that must go up stays in a .cpp file or goes through a seam.")
endif()
if(STAMP)
    file(TOUCH ${STAMP})
endif()
