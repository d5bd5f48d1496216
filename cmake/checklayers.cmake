# Fails when a file under src/ includes a header from its own layer's side or
# from above: dependencies point downwards only. Run with
#   cmake -DSRC=<source dir>/src -P checklayers.cmake
# The four subsystems share one rank and may not include one another.

set(rank_workspace 0)
set(rank_windowservices 1)
set(rank_editor 2)
set(rank_library 2)
set(rank_grading 2)
set(rank_infowindows 2)
set(rank_mainwindow 3)

if(NOT SRC)
    message(FATAL_ERROR "SRC is not set")
endif()

file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*.h ${SRC}/*.cpp)
set(faults 0)
set(checked 0)
foreach(f IN LISTS files)
    string(REGEX MATCH "^[^/]+" from "${f}")
    if(NOT DEFINED rank_${from})
        continue() # files at the top of src/ (the build info) belong to no layer
    endif()
    math(EXPR checked "${checked} + 1")
    file(STRINGS ${SRC}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[^\"]*\"([a-z]+)/.*$" "\\1" to "${line}")
        if(to STREQUAL from)
            continue()
        endif()
        if(NOT DEFINED rank_${to})
            message(SEND_ERROR "${f}: includes from an unknown folder: ${line}")
            math(EXPR faults "${faults} + 1")
        elseif(NOT rank_${to} LESS rank_${from})
            message(SEND_ERROR "${f}: includes upwards or sideways (${from} -> ${to}): ${line}")
            math(EXPR faults "${faults} + 1")
        endif()
    endforeach()
endforeach()

if(checked EQUAL 0)
    message(FATAL_ERROR "no source files found under ${SRC}")
endif()
if(faults GREATER 0)
    message(FATAL_ERROR "${faults} include(s) point the wrong way")
endif()
message(STATUS "${checked} files checked: every include points downwards")
