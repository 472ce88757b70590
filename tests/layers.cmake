# Fails when a source under src/ includes a file of a higher layer, or when a file of both builds
# includes one of a single build's (an extras/ or fixed/ folder). The folders are the layers,
# bottom to top: the host contract and the Windows helpers, the store, the routines (actions,
# queries and events), the frame (exports, registry, ACE tables, editor menus). A file may include files of its
# own layer and of lower ones.
#   cmake -DSOURCE_DIR=<src> -P layers.cmake
set(rank_contract 0)
set(rank_platform 0)
set(rank_store 1)
set(rank_actions 2)
set(rank_events 2)
set(rank_queries 2)
set(rank_frame 3)

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(faults "")
foreach(source IN LISTS sources)
    string(REGEX REPLACE "/.*" "" folder ${source})
    if(NOT DEFINED rank_${folder})
        string(APPEND faults "\n  ${source}: the folder ${folder} is no layer (tests/layers.cmake lists them)")
        continue()
    endif()
    # Spaces may stand around the #, and a project header may be named in angle brackets too.
    file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+/")
    foreach(line IN LISTS includes)
        string(REGEX MATCH "[\"<]" opening ${line})
        string(REGEX REPLACE "^[^\"<]*[\"<]([^/\">]+)/.*" "\\1" included ${line})
        if(NOT DEFINED rank_${included})
            # <sys/types.h> and the like are the system's; a quoted folder must be a layer.
            if(opening STREQUAL "\"")
                string(APPEND faults "\n  ${source}: includes ${included}/, which is no layer")
            endif()
        elseif(rank_${included} GREATER rank_${folder})
            string(APPEND faults "\n  ${source}: ${folder}/ includes ${included}/, a higher layer")
        endif()
        # The extras' and the default build's own folders (a layer's extras/ or fixed/) are each in
        # one build only: a file of both builds includes none of their files.
        if(NOT source MATCHES "/(extras|fixed)/" AND line MATCHES "[\"<][^\">]*/(extras|fixed)/")
            string(APPEND faults "\n  ${source}: includes a file of one build only (${line})")
        endif()
    endforeach()
endforeach()
if(faults)
    message(FATAL_ERROR "layers:${faults}")
endif()
list(LENGTH sources count)
message(STATUS "layers: ${count} sources include only their own layer and lower ones")
