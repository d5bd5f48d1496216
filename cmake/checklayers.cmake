# Fails when a file under src/ includes a header from its own layer's side or
# from above: dependencies point downwards only. Run with
#   cmake -DSRC=<source dir>/src -P checklayers.cmake
#
# Every #include of our own headers is read, however it is written:
# "folder/x.h", <folder/x.h>, "../folder/x.h", or "x.h" beside the file.
# Two rules hold for each:
# - folders: workspace, then windowservices and chemistry, then the
#   subsystems (one rank, never including one another), then mainwindow on top;
# - build targets: molcore, molrender, molservices, molui, molapp, as each
#   folder's target_sources() assigns the files. A folder may feed two
#   targets (workspace: the model in molcore, the drawing in molrender), and
#   a file may include headers of its own target or of one below, so the
#   linker's order is kept inside a folder too. A file in no target (main.cpp,
#   which the executable takes) stands above them all.

set(rank_workspace 0)
set(rank_windowservices 1)
set(rank_chemistry 1)
set(rank_editor 2)
set(rank_library 2)
set(rank_grading 2)
set(rank_infowindows 2)
set(rank_pictures 2)
set(rank_journal 2)
set(rank_model3d 2)
set(rank_mainwindow 3)

set(target_rank_molcore 0)
set(target_rank_molrender 1)
set(target_rank_molservices 2)
set(target_rank_molui 3)
set(target_rank_molapp 4)
set(top_target_rank 5)

if(NOT SRC)
    message(FATAL_ERROR "SRC is not set")
endif()
get_filename_component(SRC "${SRC}" ABSOLUTE)

# target_of_<folder/file> from every target_sources(<target> PRIVATE ...) call.
file(GLOB folder_lists RELATIVE ${SRC} ${SRC}/*/CMakeLists.txt)
foreach(list IN LISTS folder_lists)
    get_filename_component(folder "${list}" DIRECTORY)
    file(READ ${SRC}/${list} content)
    string(REGEX REPLACE "#[^\n]*" "" content "${content}")
    string(REGEX MATCHALL "target_sources\\([ \t\r\n]*[A-Za-z_]+[ \t\r\n]+PRIVATE[^)]*\\)" calls "${content}")
    foreach(call IN LISTS calls)
        string(REGEX REPLACE "^target_sources\\([ \t\r\n]*([A-Za-z_]+).*$" "\\1" target "${call}")
        string(REGEX REPLACE "^target_sources\\([ \t\r\n]*[A-Za-z_]+[ \t\r\n]+PRIVATE" "" names "${call}")
        string(REGEX MATCHALL "[^ \t\r\n)]+" names "${names}")
        if(NOT DEFINED target_rank_${target})
            message(SEND_ERROR "${list}: files are added to ${target}, which is no layer")
            continue()
        endif()
        foreach(name IN LISTS names)
            set(target_of_${folder}/${name} ${target})
        endforeach()
    endforeach()
endforeach()

function(target_rank_of file out)
    if(DEFINED target_of_${file})
        set(${out} ${target_rank_${target_of_${file}}} PARENT_SCOPE)
    else()
        set(${out} "" PARENT_SCOPE)
    endif()
endfunction()

file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*.h ${SRC}/*.cpp)
set(faults 0)
set(checked 0)
foreach(f IN LISTS files)
    string(REGEX MATCH "^[^/]+" from "${f}")
    if(NOT DEFINED rank_${from})
        continue() # files at the top of src/ (the build info) belong to no layer
    endif()
    math(EXPR checked "${checked} + 1")
    get_filename_component(dir "${f}" DIRECTORY)
    target_rank_of("${f}" from_target_rank)
    if(from_target_rank STREQUAL "")
        set(from_target_rank ${top_target_rank})
    endif()

    file(STRINGS ${SRC}/${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "include[ \t]*([\"<])([^\">]+)[\">]")
            continue()
        endif()
        set(quoted OFF)
        if(CMAKE_MATCH_1 STREQUAL "\"")
            set(quoted ON)
        endif()
        set(path "${CMAKE_MATCH_2}")

        # The included file's path under src/, as the compiler would find it.
        if(quoted AND path MATCHES "^\\.\\.?/")
            get_filename_component(resolved "${SRC}/${dir}/${path}" ABSOLUTE)
            file(RELATIVE_PATH to_file "${SRC}" "${resolved}")
            if(to_file MATCHES "^\\.\\./")
                continue() # outside src/
            endif()
        elseif(quoted AND NOT path MATCHES "/")
            set(to_file "${dir}/${path}")
            if(NOT EXISTS "${SRC}/${to_file}")
                continue() # generated, or found on another include path
            endif()
        else()
            set(to_file "${path}")
        endif()
        if(NOT to_file MATCHES "/")
            continue() # the build info at the top of src/
        endif()
        string(REGEX MATCH "^[^/]+" to "${to_file}")
        if(NOT DEFINED rank_${to})
            if(quoted)
                message(SEND_ERROR "${f}: includes from an unknown folder: ${line}")
                math(EXPR faults "${faults} + 1")
            endif()
            continue() # <QString>, <boost/...>: not ours
        endif()

        if(NOT to STREQUAL from AND NOT rank_${to} LESS rank_${from})
            message(SEND_ERROR "${f}: includes upwards or sideways (${from} -> ${to}): ${line}")
            math(EXPR faults "${faults} + 1")
            continue()
        endif()
        target_rank_of("${to_file}" to_target_rank)
        if(to_target_rank STREQUAL "")
            message(SEND_ERROR "${f}: includes ${to_file}, which no build target holds: ${line}")
            math(EXPR faults "${faults} + 1")
        elseif(to_target_rank GREATER from_target_rank)
            message(SEND_ERROR "${f}: includes from a higher build target (${target_of_${to_file}}): ${line}")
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
