# Precompiled headers. Much of a build's processor time goes into parsing the same headers over
# and over: Qt's, Qt Test's and the core object's. Each folder library compiles the set most of
# its files include once, and the test and fuzz programs share one precompiled set per kind of
# program (engine, widgets, core object) from a small owner library (REUSE_FROM), so a set is
# compiled a handful of times per build instead of once per file.
#
# The build is the same without them (-DZEL_PRECOMPILED_HEADERS=OFF): every file includes what
# it uses itself, the sets only make it cheaper (the tests sources_include_what_they_use and,
# by hand, sources_without_precompiled_headers keep it so, cmake/ZelLinkCheck.cmake). GCC
# checks that a precompiled set fits the file's macros and options and parses the headers
# itself where it does not (-Winvalid-pch says so); other compilers build without them.

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(_zel_pch_default ON)
else()
    set(_zel_pch_default OFF)
endif()
option(ZEL_PRECOMPILED_HEADERS "Precompile the headers the files of a library or test share"
    ${_zel_pch_default})

# What every engine file leans on: Qt Core's containers and strings and the standard library.
set(ZEL_PCH_ENGINE
    <QByteArray> <QDateTime> <QDebug> <QDir> <QFile> <QHash> <QList> <QMap> <QMutex>
    <QObject> <QPointer> <QString> <QStringList> <QTimer> <QVariant> <QVector>
    <algorithm> <array> <atomic> <cmath> <functional> <map> <memory> <vector>)
# The widget folders add the widgets most of their files use.
set(ZEL_PCH_WIDGETS ${ZEL_PCH_ENGINE}
    <QApplication> <QBoxLayout> <QColor> <QImage> <QLabel> <QLineEdit> <QPainter>
    <QPixmap> <QPushButton> <QWidget>)
# The tests: Qt Test (its module header, which 9 in 10 test files include) and the runner.
set(ZEL_PCH_TEST_ENGINE <QtTest> <QSignalSpy> <QTemporaryDir> ${ZEL_PCH_ENGINE})
set(ZEL_PCH_TEST_WIDGETS <QtTest> <QSignalSpy> <QTemporaryDir> ${ZEL_PCH_WIDGETS})
set(ZEL_PCH_TEST_CORE_OBJECT ${ZEL_PCH_TEST_WIDGETS} <machine/zelcnc.h>)

# The libraries and their sets. The core object's header goes only where most files include
# it: in the set, a change to it rebuilds every file of the target. Libraries of a few files
# (zel_cam_cdr, zel_core_gui, zel_devices, zel_measure, zel_measure_engine, zel_tube,
# zel_tube_model) parse their headers themselves: loading a set would cost them about what it
# saves.
set(ZEL_PCH_LIBRARIES
    zel_core=ENGINE zel_nc=ENGINE zel_motion=ENGINE zel_cavc=ENGINE zel_cam=ENGINE
    zel_plc_engine=ENGINE
    zel_cad=WIDGETS zel_cam_gui=WIDGETS zel_cadcam=WIDGETS
    zel_machine=CORE_OBJECT zel_screen=CORE_OBJECT zel_views=CORE_OBJECT zel_app=CORE_OBJECT
    zel_plc=CORE_OBJECT zel_plc_gui=CORE_OBJECT zel_process=CORE_OBJECT
    zel_process_gui=CORE_OBJECT zel_settings=CORE_OBJECT)
set(ZEL_PCH_CORE_OBJECT ${ZEL_PCH_WIDGETS} <machine/zelcnc.h>)
# Test folders most of whose files reach the core object's header through their rigs.
set(ZEL_PCH_CORE_OBJECT_TEST_FOLDERS tests/machine tests/app tests/cadcam tests/cam/gui)

# A precompiled set holds the headers of the clone that compiled it, by their full paths. The
# compiler cache keys a compile on paths below the clone's top folder, so without a mark of the
# clone it would hand a second clone the first one's set, and with it the first clone's headers.
# Every target that makes or reuses a set carries the mark; files without a set still share.
string(MD5 ZEL_PCH_TREE "${PROJECT_SOURCE_DIR}")
function(_zel_pch_mark target)
    target_compile_definitions(${target} PRIVATE ZEL_PCH_TREE=${ZEL_PCH_TREE})
    target_compile_options(${target} PRIVATE -Winvalid-pch)
endfunction()

# _zel_pch_owner(owner set LIBS ...): an empty library that compiles the set `set` with the
# macros and options of what it links, for the targets that reuse it.
function(_zel_pch_owner owner set)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    if(TARGET ${owner})
        return()
    endif()
    set(source ${PROJECT_BINARY_DIR}/zel_pch/${owner}.cpp)
    if(NOT EXISTS ${source})
        file(WRITE ${source} "// Owner of a precompiled header set (cmake/ZelPrecompiled.cmake).\n")
    endif()
    add_library(${owner} STATIC ${source})
    target_include_directories(${owner} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${owner} PRIVATE ${ARG_LIBS})
    zel_own_warnings(${owner})
    target_precompile_headers(${owner} PRIVATE ${ZEL_PCH_${set}})
    _zel_pch_mark(${owner})
endfunction()

# Gives each library of ZEL_PCH_LIBRARIES its set (called once the libraries exist). The
# libraries of a kind share one compiled set, as the test programs do: its owner links only
# what every library of the kind links (a library may define more macros than its set was
# compiled with, not fewer), Qt Core for the engines, Qt Widgets for the widget folders, and
# for the core object's set what the machine library itself links.
function(zel_precompile_libraries)
    if(NOT ZEL_PRECOMPILED_HEADERS)
        return()
    endif()
    get_target_property(machineLinks zel_machine LINK_LIBRARIES)
    foreach(entry IN LISTS ZEL_PCH_LIBRARIES)
        string(REPLACE "=" ";" entry "${entry}")
        list(GET entry 0 library)
        list(GET entry 1 set)
        if(NOT TARGET ${library})
            continue()
        endif()
        string(TOLOWER "zel_pch_lib_${set}" owner)
        if(set STREQUAL "ENGINE")
            _zel_pch_owner(${owner} ${set} LIBS Qt5::Core)
        elseif(set STREQUAL "WIDGETS")
            _zel_pch_owner(${owner} ${set} LIBS Qt5::Widgets)
        else()
            _zel_pch_owner(${owner} ${set} LIBS ${machineLinks})
        endif()
        target_precompile_headers(${library} REUSE_FROM ${owner})
        _zel_pch_mark(${library})
    endforeach()
endfunction()

# The kind of a test or fuzz program, from what its libraries reach: Qt Widgets or not (Qt
# Test's header differs with it), and the core object's set for the folders that use it (their
# programs link the machine library).
function(_zel_pch_kind out)
    set(reached "")
    foreach(lib IN LISTS ARGN)
        _zel_collect_links(${lib} reached)
    endforeach()
    if(NOT Qt5::Widgets IN_LIST reached)
        set(${out} TEST_ENGINE PARENT_SCOPE)
        return()
    endif()
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    if(folder IN_LIST ZEL_PCH_CORE_OBJECT_TEST_FOLDERS AND zel_machine IN_LIST reached)
        set(${out} TEST_CORE_OBJECT PARENT_SCOPE)
    else()
        set(${out} TEST_WIDGETS PARENT_SCOPE)
    endif()
endfunction()

# zel_precompile_test(target [OPTIMISED] LIBS ...): the target's own code compiles at its
# level (zel_test_code_optimisation) and reuses the precompiled set of its kind compiled at the
# same level, set here together since GCC does not use a set of another level, or crashes on
# it. The set's owner is an empty library that links what such a program links, so that its
# macros (QT_WIDGETS_LIB, QT_TESTLIB_LIB, ...) and options are those of the programs that
# reuse it.
function(zel_precompile_test target)
    cmake_parse_arguments(ARG "OPTIMISED" "" "LIBS" ${ARGN})
    set(optimised "")
    set(suffix "")
    if(ARG_OPTIMISED)
        set(optimised OPTIMISED)
        set(suffix _optimised)
    endif()
    zel_test_code_optimisation(${target} ${optimised})
    if(NOT ZEL_PRECOMPILED_HEADERS)
        return()
    endif()
    _zel_pch_kind(kind ${ARG_LIBS})
    string(TOLOWER "zel_pch_${kind}${suffix}" owner)
    if(NOT TARGET ${owner})
        set(made TRUE)
    endif()
    if(kind STREQUAL "TEST_ENGINE")
        _zel_pch_owner(${owner} ${kind} LIBS zel_test_support)
    elseif(kind STREQUAL "TEST_WIDGETS")
        _zel_pch_owner(${owner} ${kind} LIBS zel_test_support Qt5::Widgets)
    else()
        _zel_pch_owner(${owner} ${kind} LIBS zel_test_support zel_machine)
    endif()
    if(made)
        zel_test_code_optimisation(${owner} ${optimised})
    endif()
    target_precompile_headers(${target} REUSE_FROM ${owner})
    _zel_pch_mark(${target})
    _zel_pch_skip_empty_mocs(${target})
endfunction()

# _zel_declares_metaobject(out folder source ...): whether a header among the sources (paths
# relative to `folder`) declares a meta-object, which moc collects into mocs_compilation.cpp.
function(_zel_declares_metaobject out folder)
    set(${out} FALSE PARENT_SCOPE)
    foreach(source IN LISTS ARGN)
        if(source MATCHES "\\.h$")
            get_filename_component(path ${source} ABSOLUTE BASE_DIR ${folder})
            file(STRINGS ${path} metaobject REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
            if(metaobject)
                set(${out} TRUE PARENT_SCOPE)
                return()
            endif()
        endif()
    endforeach()
endfunction()

# A test that joins a shared program (zel_test_program) may bring a header that declares a
# meta-object: the program's collected meta-objects then compile with its set after all.
function(zel_test_moc_headers target)
    if(NOT ZEL_PRECOMPILED_HEADERS)
        return()
    endif()
    get_target_property(folder ${target} SOURCE_DIR)
    _zel_declares_metaobject(declares ${folder} ${ARGN})
    if(declares)
        get_target_property(binary ${target} BINARY_DIR)
        # Unset, not OFF: CMake skips the set for a file that has the property at all.
        set_property(SOURCE ${binary}/${target}_autogen/mocs_compilation.cpp
            TARGET_DIRECTORY ${target} PROPERTY SKIP_PRECOMPILE_HEADERS)
    endif()
endfunction()

# The collected meta-objects of a test or fuzz program (moc's mocs_compilation.cpp) hold nothing
# unless one of its headers declares a meta-object: its test files include their own moc files.
# Loading a precompiled set takes about a second, far longer than compiling the empty file.
function(_zel_pch_skip_empty_mocs target)
    get_target_property(sources ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    _zel_declares_metaobject(declares ${folder} ${sources})
    if(declares)
        return()
    endif()
    get_target_property(binary ${target} BINARY_DIR)
    set_source_files_properties(${binary}/${target}_autogen/mocs_compilation.cpp
        TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()
