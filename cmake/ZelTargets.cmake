# Helpers shared by every folder of the project.

include(ZelUnity)
include(ZelFolderOrder)

# The test and fuzz programs link with lld where the compiler can use it: a test program and
# its libraries' debug information link in under half the processor time of GNU ld. The
# program itself (zelcnc) links with the system's linker as before.
option(ZEL_LLD_TESTS "Link the test and fuzz programs with lld where it is installed" ON)
if(ZEL_LLD_TESTS)
    include(CheckLinkerFlag)
    check_linker_flag(CXX -fuse-ld=lld ZEL_HAVE_LLD)
endif()

# zel_test_linker(target): a test or fuzz program links with lld when there is one.
function(zel_test_linker target)
    if(ZEL_LLD_TESTS AND ZEL_HAVE_LLD)
        target_link_options(${target} PRIVATE -fuse-ld=lld)
    endif()
endfunction()

# zel_test_code_optimisation(target [OPTIMISED]): how a test or fuzz program's own code is
# optimised; the libraries it links keep the build's optimisation, so the code tested is the
# code a user runs. A program's own code, mostly Qt Test's checks, fixtures and the templates
# they instantiate, compiles at -O0, in about half of -O1's time (a quarter of -O2's). A program
# whose own rigs compute (replays on the interpolator model, geometry over thousands of points,
# the nesting) is OPTIMISED: -O1, at which those ran up to five times faster. Its precompiled
# set is compiled at the same level: zel_precompile_test sets both. A Debug build keeps -O0
# everywhere.
function(zel_test_code_optimisation target)
    cmake_parse_arguments(ARG "OPTIMISED" "" "" ${ARGN})
    if(ARG_OPTIMISED)
        set(level -O1)
    else()
        set(level -O0)
    endif()
    target_compile_options(${target} PRIVATE $<$<NOT:$<CONFIG:Debug>>:${level}>)
endfunction()

function(zel_own_warnings target)
    # Deleting an object of a type only declared skips its destructor and its own operator
    # delete (pooled records go back to the global heap): always an error.
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror=delete-incomplete)
endfunction()

# zel_add_library(name SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# One static library per folder; includes are written from the source root (<core/kxmlitem.h>).
function(zel_add_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
    zel_own_warnings(${name})
endfunction()

# Walks the link interface of a target and collects every target it reaches.
function(_zel_collect_links target out_var)
    set(seen ${${out_var}})
    if(target IN_LIST seen)
        return()
    endif()
    list(APPEND seen ${target})
    if(TARGET ${target})
        get_target_property(type ${target} TYPE)
        set(links "")
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(direct ${target} LINK_LIBRARIES)
            if(direct)
                list(APPEND links ${direct})
            endif()
        endif()
        get_target_property(iface ${target} INTERFACE_LINK_LIBRARIES)
        if(iface)
            list(APPEND links ${iface})
        endif()
        foreach(dep IN LISTS links)
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" dep "${dep}")
            if(dep MATCHES "^\\$<")
                continue()
            endif()
            _zel_collect_links(${dep} seen)
        endforeach()
    endif()
    set(${out_var} ${seen} PARENT_SCOPE)
endfunction()

# Fails the configure step when an engine library reaches a widget module.
function(zel_check_engines)
    foreach(engine IN LISTS ARGN)
        set(reached "")
        _zel_collect_links(${engine} reached)
        foreach(forbidden Qt5::Widgets Qt5::Svg Qt5::OpenGL Qt5::SvgWidgets)
            if(forbidden IN_LIST reached)
                message(FATAL_ERROR "Engine library ${engine} links ${forbidden}: engines stay free of widgets")
            endif()
        endforeach()
    endforeach()
endfunction()

# Fails the configure step when a library of the product lies in no folder of the folder order
# (cmake/ZelFolderOrder.cmake) or when an include line of a folder reaches a folder after it
# there, naming the file and the line. The libraries are the product's own that `program` links.
function(zel_check_include_order program)
    _zel_product_libraries(${program} libraries)
    foreach(library IN LISTS libraries)
        get_target_property(folder ${library} SOURCE_DIR)
        get_target_property(sources ${library} SOURCES)
        file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${folder})
        # A library of generated sources alone (the resources) has no include lines of ours.
        set(own FALSE)
        foreach(source IN LISTS sources)
            if(source MATCHES "\\.(cpp|h)$" AND NOT IS_ABSOLUTE ${source})
                set(own TRUE)
            endif()
        endforeach()
        if(own AND NOT folder IN_LIST ZEL_FOLDER_ORDER)
            message(FATAL_ERROR "The library ${library} lies in ${folder}/, which has no place in "
                "the folder order (ZEL_FOLDER_ORDER, cmake/ZelFolderOrder.cmake)")
        endif()
    endforeach()
    zel_check_include_order_in(${PROJECT_SOURCE_DIR})
endfunction()

# Fails the configure step when `target` reaches any of the targets named after it: the CAD
# editor sits between the CAM engine and the CAM screens, and reaches the screens by slot name
# alone.
function(zel_check_not_linked target)
    set(reached "")
    _zel_collect_links(${target} reached)
    foreach(forbidden IN LISTS ARGN)
        if(forbidden IN_LIST reached)
            message(FATAL_ERROR "${target} links ${forbidden}: it may not reach that library")
        endif()
    endforeach()
endfunction()

# In the thread sanitizer build an executable carries the annotations that tell the sanitizer
# about Qt's locks, wait conditions, semaphores and thread ends (cmake/tsanqtsync.cpp).
function(zel_sanitizer_support target)
    if(ZEL_SANITIZE MATCHES "thread")
        target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/tsanqtsync.cpp)
        target_link_libraries(${target} PRIVATE Qt5::Core ${CMAKE_DL_LIBS})
    endif()
endfunction()

# zel_test_program(program test ...): the tests named after `program`, each given by its own
# zel_add_test further down in the same folder, build as one executable of that name. Every
# test keeps its CTest name, label, timeout and environment and runs the classes its own files
# register (ZEL_TEST_FILES, tests/support/zeltestregistry.h), so they still run side by side,
# one process each; the suite compiles their files as one unity batch, scans them for moc and
# links them once where it did it once a test. The tests of a program link the same libraries
# and run alike (all DISPLAY or none); a test whose target needs settings of its own (a child
# mode, its own allocator, resources compiled in, include folders the others do not use) stays
# a program of its own, and definitions and include folders a program's tests share are given
# to the program. A test joins a program only when its line names it.
function(zel_test_program program)
    foreach(test IN LISTS ARGN)
        set(ZEL_TEST_PROGRAM_OF_${test} ${program} PARENT_SCOPE)
    endforeach()
endfunction()

# zel_add_test(name LABEL area SOURCES ... [LIBS ...] [DISPLAY] [OPTIMISED] [TIMEOUT s])
# A Qt Test executable built from test classes that register themselves with the shared runner.
# Tests run on the offscreen platform; a DISPLAY test runs on the X server of its environment
# (xvfb-run) and reports itself skipped where there is none. A test that zel_test_program names
# adds its files to that program and runs them from it.
function(zel_add_test name)
    cmake_parse_arguments(ARG "DISPLAY;OPTIMISED" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    # Sanitized code runs several times slower: the same tests get three times the time.
    if(ZEL_SANITIZE)
        math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 3")
    endif()
    set(program ${name})
    if(DEFINED ZEL_TEST_PROGRAM_OF_${name})
        set(program ${ZEL_TEST_PROGRAM_OF_${name}})
    endif()
    if(TARGET ${program})
        # A later test of a shared program: it must be built as the first one was.
        get_target_property(libs ${program} ZEL_TEST_LIBS)
        get_target_property(display ${program} ZEL_TEST_DISPLAY)
        get_target_property(optimised ${program} ZEL_TEST_OPTIMISED)
        if(NOT "${libs}" STREQUAL "${ARG_LIBS}" OR NOT "${display}" STREQUAL "${ARG_DISPLAY}"
                OR NOT "${optimised}" STREQUAL "${ARG_OPTIMISED}")
            message(FATAL_ERROR "Test ${name} links ${ARG_LIBS} (DISPLAY ${ARG_DISPLAY}, "
                "OPTIMISED ${ARG_OPTIMISED}), but the program ${program} it joins links ${libs} "
                "(DISPLAY ${display}, OPTIMISED ${optimised})")
        endif()
        target_sources(${program} PRIVATE ${ARG_SOURCES})
        zel_test_moc_headers(${program} ${ARG_SOURCES})
    else()
        _zel_test_executable(${program} DISPLAY ${ARG_DISPLAY} OPTIMISED ${ARG_OPTIMISED}
            SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS})
    endif()
    add_test(NAME ${name} COMMAND ${program})
    if(ARG_DISPLAY)
        set(environment "")
        # Their windows share one screen, and a grab takes whatever lies on top: one at a time.
        set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 RESOURCE_LOCK x-server)
    else()
        set(environment "QT_QPA_PLATFORM=offscreen")
    endif()
    if(NOT program STREQUAL name)
        set(files "")
        foreach(source IN LISTS ARG_SOURCES)
            if(source MATCHES "\\.cpp$")
                get_filename_component(file ${source} NAME)
                list(APPEND files ${file})
            endif()
        endforeach()
        string(REPLACE ";" "," files "${files}")
        list(APPEND environment "ZEL_TEST_FILES=${files}")
    endif()
    if(ZEL_SANITIZE MATCHES "address")
        # Full stacks, so that the leaks Qt's own plugins leave can be told from ours.
        # Mesa's default software renderer compiles its shaders with LLVM's JIT, whose every
        # allocation the sanitizer then unwinds through the frames the JIT registers: a main
        # window's first 3D paint took minutes. Its plain software renderer compiles nothing.
        list(APPEND environment "ASAN_OPTIONS=fast_unwind_on_malloc=0"
            "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp"
            "GALLIUM_DRIVER=softpipe")
    endif()
    if(ZEL_SANITIZE MATCHES "undefined")
        # Undefined behaviour fails its test, with the stack that reached it.
        list(APPEND environment "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
    endif()
    if(ZEL_SANITIZE MATCHES "thread")
        # Qt's own event dispatcher instead of GLib's, so that all the event loop does happens
        # inside libQt5Core, the one library the suppressions leave unchecked.
        list(APPEND environment "TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/tsan.supp"
            "QT_NO_GLIB=1")
    endif()
    set_tests_properties(${name} PROPERTIES
        LABELS "${ARG_LABEL}"
        TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "${environment}")
endfunction()

# The executable of one or more tests (zel_add_test).
function(_zel_test_executable name)
    cmake_parse_arguments(ARG "" "DISPLAY;OPTIMISED" "SOURCES;LIBS" ${ARGN})
    # The shared main first: in a unity batch its weak declaration of zelTestChildMain comes
    # before a test's definition.
    add_executable(${name} ${PROJECT_SOURCE_DIR}/tests/support/zeltestmain.cpp ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES ZEL_TEST_LIBS "${ARG_LIBS}"
        ZEL_TEST_DISPLAY "${ARG_DISPLAY}" ZEL_TEST_OPTIMISED "${ARG_OPTIMISED}")
    set(optimised "")
    if(ARG_OPTIMISED)
        set(optimised OPTIMISED)
    endif()
    target_link_libraries(${name} PRIVATE zel_test_support ${ARG_LIBS} Qt5::Test)
    # Its own code's optimisation and the precompiled set of that level.
    zel_precompile_test(${name} ${optimised} LIBS zel_test_support ${ARG_LIBS})
    zel_unity_test(${name})
    zel_test_linker(${name})
    zel_sanitizer_support(${name})
    target_compile_definitions(${name} PRIVATE
        ZEL_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
    zel_own_warnings(${name})
    if(ARG_DISPLAY)
        target_compile_definitions(${name} PRIVATE ZEL_TEST_NEEDS_DISPLAY)
    endif()
endfunction()

# The core object's topic files (zelcnc_<topic>.cpp) hold no Qt meta-objects of their own: its
# meta-object comes from its header. Left out of moc's scan, a change to one of them compiles
# that file alone instead of also running moc for the library and compiling its collected
# meta-objects again. A topic file that declares one (Q_OBJECT, Q_GADGET, Q_NAMESPACE) or
# includes a moc file stays in the scan.
function(zel_topic_files_skip_moc target)
    get_target_property(sources ${target} SOURCES)
    get_target_property(folder ${target} SOURCE_DIR)
    set(plain "")
    foreach(source IN LISTS sources)
        if(NOT source MATCHES "^zelcnc_[a-z0-9_]+\\.cpp$")
            continue()
        endif()
        file(STRINGS ${folder}/${source} metaobject REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|moc")
        get_filename_component(base ${source} NAME_WE)
        if(NOT metaobject AND NOT EXISTS ${folder}/${base}.h)
            list(APPEND plain ${folder}/${source})
        endif()
    endforeach()
    if(plain)
        set_source_files_properties(${plain} TARGET_DIRECTORY ${target} PROPERTIES SKIP_AUTOGEN ON)
    endif()
endfunction()
