# Shows that the include check catches each way an include can point the
# wrong way, and passes a tree whose includes all point downwards. Run with
#   cmake -DCHECK=<checklayers.cmake> -DWORK=<scratch folder> -P checklayers_faults.cmake
# Each case writes a small tree: workspace feeds molcore and molrender, as in
# the program; editor and library stand beside each other above it.

if(NOT CHECK OR NOT WORK)
    message(FATAL_ERROR "CHECK and WORK must be set")
endif()

set(failures 0)

# case(NAME EXPECT pass|fail FILE <path under src> LINE <include line>)
function(check_case name expect file line)
    set(root "${WORK}/${name}/src")
    file(REMOVE_RECURSE "${WORK}/${name}")
    file(WRITE "${root}/workspace/CMakeLists.txt"
        "target_sources(molcore PRIVATE model.h model.cpp)\n"
        "# the drawing needs Qt Gui\n"
        "target_sources(molrender PRIVATE\n    drawing.h drawing.cpp\n)\n")
    file(WRITE "${root}/workspace/model.h" "#pragma once\n#include <QString>\n")
    file(WRITE "${root}/workspace/model.cpp" "#include \"workspace/model.h\"\n")
    file(WRITE "${root}/workspace/drawing.h" "#pragma once\n#include \"workspace/model.h\"\n")
    file(WRITE "${root}/workspace/drawing.cpp" "#include \"drawing.h\"\n#include <boost/graph/adjacency_list.hpp>\n")
    file(WRITE "${root}/editor/CMakeLists.txt" "target_sources(molui PRIVATE editor.h editor.cpp)\n")
    file(WRITE "${root}/editor/editor.h" "#pragma once\n#include <workspace/drawing.h>\n")
    file(WRITE "${root}/editor/editor.cpp" "#include \"editor/editor.h\"\n#include \"../workspace/model.h\"\n")
    file(WRITE "${root}/library/CMakeLists.txt"
        "target_sources(molcore PRIVATE format.h format.cpp)\ntarget_sources(molui PRIVATE mol.h mol.cpp)\n")
    file(WRITE "${root}/library/format.h" "#pragma once\n#include \"workspace/model.h\"\n")
    file(WRITE "${root}/library/format.cpp" "#include \"format.h\"\n")
    file(WRITE "${root}/library/mol.h" "#pragma once\n#include \"library/format.h\"\n")
    file(WRITE "${root}/library/mol.cpp" "#include \"mol.h\"\n#include \"workspace/drawing.h\"\n")
    if(file)
        file(APPEND "${root}/${file}" "${line}\n")
    endif()

    execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${root} -P ${CHECK}
        RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(result EQUAL 0)
        set(got pass)
    else()
        set(got fail)
    endif()
    if(NOT got STREQUAL expect)
        message(SEND_ERROR "${name}: expected the check to ${expect}, it did ${got}:\n${out}")
        math(EXPR failures "${failures} + 1")
        set(failures ${failures} PARENT_SCOPE)
    elseif(got STREQUAL fail AND NOT out MATCHES "${file}")
        message(SEND_ERROR "${name}: the check failed without naming ${file}:\n${out}")
        math(EXPR failures "${failures} + 1")
        set(failures ${failures} PARENT_SCOPE)
    endif()
endfunction()

check_case(downwards pass "" "")
check_case(sideways-quoted fail "editor/editor.cpp" "#include \"library/mol.h\"")
check_case(sideways-angled fail "editor/editor.h" "#include <library/format.h>")
check_case(upwards-relative fail "workspace/model.h" "#include \"../editor/editor.h\"")
check_case(upwards-relative-angled fail "library/format.cpp" "#  include <editor/editor.h>")
check_case(core-reaches-drawing fail "workspace/model.cpp" "#include \"workspace/drawing.h\"")
check_case(core-reaches-drawing-beside fail "workspace/model.h" "#include \"drawing.h\"")
check_case(format-reaches-window fail "library/format.cpp" "#include \"mol.h\"")
check_case(core-reaches-drawing-across fail "library/format.h" "#include \"workspace/drawing.h\"")
check_case(header-in-no-target fail "editor/editor.cpp" "#include \"workspace/stray.h\"")
check_case(unknown-folder fail "editor/editor.cpp" "#include \"nowhere/thing.h\"")
check_case(system-headers pass "workspace/model.cpp" "#include <QtCore/QString>\n#include <sys/types.h>")

if(failures GREATER 0)
    message(FATAL_ERROR "${failures} case(s) of the include check went wrong")
endif()
message(STATUS "the include check caught every fault and passed the sound tree")
