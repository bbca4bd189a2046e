# The order of the folders: a folder includes only its own files and those of the folders before
# it here. Static libraries link in a cycle without a word, so the order is held on the include
# lines themselves: the configure step reads every include of every folder below (the function
# zel_check_include_order, cmake/ZelTargets.cmake) and stops at one that reaches a folder after
# its own, naming the file and the line. A subfolder with a library of its own has a place of its
# own; the rest of a folder's subfolders (cam/dxf/, cam/nest/) belong to it. A new folder takes
# its place here before its first library builds.
#
# The pipeline first, then the screen engine and the GUI and feature folders on it, the
# application last (docs/architecture.md).
set(ZEL_FOLDER_ORDER
    core
    core/gui
    nc
    motion
    machine
    devices/lpc
    screen
    settings
    views
    plc/engine
    plc
    plc/gui
    process
    process/gui
    devices/pendant
    devices
    devices/modbus
    measure/engine
    measure/capture
    measure/macrogen
    measure
    measure/wizards
    cam
    cam/cdr
    cam/gui
    cad
    cadcam
    tube/model
    tube/solid
    tube
    unreferenced
    unreferenced/gui
    app)

# _zel_folder_pattern(out): a regular expression whose first group is the folder of
# ZEL_FOLDER_ORDER that a path below the source root (core/kxmlitem.h, cam/dxf/kdxf.cpp) belongs
# to: the longest that holds it, so subfolders come first.
function(_zel_folder_pattern out)
    set(byLength "")
    foreach(folder IN LISTS ZEL_FOLDER_ORDER)
        string(LENGTH "${folder}" length)
        math(EXPR key "1000 - ${length}")
        list(APPEND byLength "${key}:${folder}")
    endforeach()
    list(SORT byLength)
    list(TRANSFORM byLength REPLACE "^[0-9]+:" "")
    list(JOIN byLength "|" alternatives)
    set(${out} "^(${alternatives})/" PARENT_SCOPE)
endfunction()

# _zel_line_number(path line out): the number of the first line of the file `path` that reads
# `line`.
function(_zel_line_number path line out)
    file(READ ${path} text)
    string(FIND "${text}" "${line}" at)
    string(SUBSTRING "${text}" 0 ${at} before)
    string(REGEX MATCHALL "\n" breaks "${before}")
    list(LENGTH breaks number)
    math(EXPR number "${number} + 1")
    set(${out} ${number} PARENT_SCOPE)
endfunction()

# zel_check_include_order_in(root): reads the include lines of every C and C++ file of the
# folders of ZEL_FOLDER_ORDER under `root` and fails naming each file and line whose include
# reaches a folder after the file's own. An include names a file of the tree as the compiler
# finds it: a quoted name beside the including file first, then any name from the root.
# Otherwise it reports how many include lines run from one folder to another and along how many
# arrows (pairs of folders).
function(zel_check_include_order_in root)
    _zel_folder_pattern(pattern)
    set(tops "")
    foreach(folder IN LISTS ZEL_FOLDER_ORDER)
        string(REGEX REPLACE "/.*" "" top "${folder}")
        list(APPEND tops ${top})
    endforeach()
    list(REMOVE_DUPLICATES tops)
    set(files "")
    foreach(top IN LISTS tops)
        if(IS_DIRECTORY ${root}/${top})
            file(GLOB_RECURSE found RELATIVE ${root} LIST_DIRECTORIES false
                ${root}/${top}/*.h ${root}/${top}/*.hpp ${root}/${top}/*.cpp ${root}/${top}/*.c)
            list(APPEND files ${found})
        endif()
    endforeach()
    list(SORT files)

    set(upward "")
    set(arrows "")
    set(lines 0)
    foreach(file IN LISTS files)
        if(NOT file MATCHES "${pattern}")
            continue()
        endif()
        set(from ${CMAKE_MATCH_1})
        list(FIND ZEL_FOLDER_ORDER "${from}" fromPlace)
        get_filename_component(beside ${file} DIRECTORY)
        file(STRINGS ${root}/${file} includes
            REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]+[>\"]")
        foreach(include IN LISTS includes)
            string(REGEX MATCH "([<\"])([^>\"]+)[>\"]" spelled "${include}")
            set(name ${CMAKE_MATCH_2})
            set(target "")
            if(CMAKE_MATCH_1 STREQUAL "\"" AND EXISTS ${root}/${beside}/${name})
                get_filename_component(target ${root}/${beside}/${name} ABSOLUTE)
                file(RELATIVE_PATH target ${root} ${target})
            elseif(name MATCHES "${pattern}" AND EXISTS ${root}/${name})
                set(target ${name})
            endif()
            if(NOT target MATCHES "${pattern}" OR CMAKE_MATCH_1 STREQUAL from)
                continue()
            endif()
            set(to ${CMAKE_MATCH_1})
            list(FIND ZEL_FOLDER_ORDER "${to}" toPlace)
            if(toPlace GREATER fromPlace)
                _zel_line_number(${root}/${file} "${include}" number)
                string(APPEND upward "\n  ${file}:${number}: ${from}/ includes ${spelled} of "
                    "${to}/, which comes after it")
            else()
                math(EXPR lines "${lines} + 1")
                list(APPEND arrows "${from}>${to}")
            endif()
        endforeach()
    endforeach()
    if(upward)
        message(FATAL_ERROR "Includes against the folder order (ZEL_FOLDER_ORDER, "
            "cmake/ZelFolderOrder.cmake): a folder includes only the folders before it.${upward}")
    endif()
    list(REMOVE_DUPLICATES arrows)
    list(LENGTH arrows arrowCount)
    list(LENGTH files fileCount)
    message(STATUS "Folder order: ${lines} include lines of ${fileCount} files run from one folder "
        "to another along ${arrowCount} arrows, none against the order")
endfunction()

# As a script it checks the tree ZEL_TREE:
#   cmake -DZEL_TREE=<folder> -P cmake/ZelFolderOrder.cmake
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    if(NOT ZEL_TREE)
        message(FATAL_ERROR "usage: cmake -DZEL_TREE=<folder> -P ZelFolderOrder.cmake")
    endif()
    get_filename_component(tree ${ZEL_TREE} ABSOLUTE)
    zel_check_include_order_in(${tree})
endif()
