# Every picture that the manual's chapters show is in the chapters' pictures/ folder, and the
# chapter's example, which takes it with a screenshot line, passes against its log and writes it
# anew. A picture is a line "![what it shows](pictures/NAME.png)", as the manual's writer reads it
# (tools/play/documents/manual.h), and its example is that of the chapter's @examples line above
# it; the writer also checks that a screenshot line takes it. Pixels are not compared: they follow
# Wine's drawing. Run with cmake -P and
#   CHAPTERS  the chapters' folder (docs/manual), which holds pictures/ and from which the chapters'
#             @examples paths are written
#   FOLDER    the folder of the chapters whose examples this build plays: CHAPTERS itself, or its
#             extras/ folder for Tarnwick with extras
#   PLAYER    the player's command, a list: the emulator and tarnwick-play.exe
#   OUT       a folder for the pictures that the examples take; emptied first

file(REMOVE_RECURSE ${OUT})
set(failures "")
set(checked 0)

# Plays the scenario (a path from CHAPTERS) and checks the pictures it should take.
function(check_pictures chapter scenario pictures)
    get_filename_component(stem ${scenario} NAME_WE)
    string(REGEX REPLACE "\\.scenario$" ".log" log "${CHAPTERS}/${scenario}")
    file(MAKE_DIRECTORY ${OUT}/${stem})
    execute_process(COMMAND ${PLAYER} ${CHAPTERS}/${scenario} --compare ${log} --out ${OUT}/${stem}
                    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT status EQUAL 0)
        string(APPEND failures "\n${chapter}: its example ${scenario} did not pass (exit status ${status}):\n${output}")
    endif()
    foreach(picture IN LISTS pictures)
        if(NOT EXISTS ${CHAPTERS}/pictures/${picture})
            string(APPEND failures "\n${chapter} shows pictures/${picture}, which is not there: write the pictures "
                                   "and the manual with scripts/demo --manual (docs/notes.md, \"The manual\")")
        endif()
        if(status EQUAL 0 AND NOT EXISTS ${OUT}/${stem}/${picture})
            string(APPEND failures "\n${chapter} shows pictures/${picture}, which its example ${scenario} did not take")
        endif()
    endforeach()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

# A picture belongs to the @examples line above it, or to the chapter's first when none is above it.
file(GLOB chapters ${FOLDER}/*.md)
foreach(chapter IN LISTS chapters)
    get_filename_component(name ${chapter} NAME)
    file(STRINGS ${chapter} lines REGEX "^(@examples |!\\[[^]]*\\]\\(pictures/[^/)]+\\.png\\)$)")
    set(scenario "")
    set(pictures "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^@examples +(.*)$")
            string(STRIP "${CMAKE_MATCH_1}" next)
            if(pictures AND NOT scenario STREQUAL "")
                check_pictures(${name} ${scenario} "${pictures}")
                set(pictures "")
            endif()
            set(scenario ${next})
        elseif(line MATCHES "\\(pictures/([^)]+)\\)$")
            list(APPEND pictures ${CMAKE_MATCH_1})
            math(EXPR checked "${checked} + 1")
        endif()
    endforeach()
    if(pictures AND scenario STREQUAL "")
        string(APPEND failures "\n${name} shows pictures and names no example that takes them")
    elseif(pictures)
        check_pictures(${name} ${scenario} "${pictures}")
    endif()
endforeach()
if(failures)
    message(FATAL_ERROR "the manual's pictures:${failures}")
endif()
if(checked EQUAL 0)
    message(FATAL_ERROR "no chapter of ${FOLDER} shows a picture")
endif()
message(STATUS "${checked} pictures are there, and the examples that take them pass")
