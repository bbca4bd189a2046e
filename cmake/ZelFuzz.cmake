# Fuzz targets: each target's input function builds into a replay program, which runs the
# target's seed corpus as a test with every compiler, and, with ZEL_BUILD_FUZZ on clang, into a
# libFuzzer program of its own as well.

if(ZEL_BUILD_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "ZEL_BUILD_FUZZ needs clang: libFuzzer comes with it")
    endif()
    if(NOT ZEL_BUILD_TESTS)
        message(FATAL_ERROR "ZEL_BUILD_FUZZ needs ZEL_BUILD_TESTS: the targets use the test fakes")
    endif()
    # Every library the targets reach carries the coverage the fuzzer steers by and the
    # sanitizers that turn a memory or arithmetic fault into a crash it reports.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined
        -fno-sanitize-recover=undefined -fno-omit-frame-pointer
        -fsanitize-coverage-ignorelist=${PROJECT_SOURCE_DIR}/fuzz/coverage-ignore.txt)
    add_link_options(-fsanitize=address,undefined)
endif()

# zel_add_fuzz_target(name SOURCES ... [LIBS ...] [CORPUS folder] [TIMEOUT seconds])
# `SOURCES` define the target's input function (ZEL_FUZZ_TARGET(name), fuzz/fuzzsupport.h). They
# join the replay program of the targets that link the same `LIBS`, fuzz_replay_<libs> (the
# names without "zel_", joined by "_"; zel_add_fuzz_replays), and the test fuzz_<name> (label
# "fuzz") replays every file of the corpus folder (default corpus/<name> beside the calling
# CMakeLists.txt) through the target; with ZEL_BUILD_FUZZ they also build the libFuzzer program
# fuzz_<name>.
function(zel_add_fuzz_target name)
    cmake_parse_arguments(ARG "" "CORPUS;TIMEOUT" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_CORPUS)
        set(ARG_CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()

    set(sources "")
    foreach(source IN LISTS ARG_SOURCES)
        get_filename_component(source ${source} ABSOLUTE)
        list(APPEND sources ${source})
    endforeach()
    string(REPLACE ";" "_" program "${ARG_LIBS}")
    string(REGEX REPLACE "(^|_)zel_" "\\1" program "${program}")
    if(NOT program)
        set(program support)
    endif()
    set(program fuzz_replay_${program})
    get_property(programs GLOBAL PROPERTY ZEL_FUZZ_REPLAYS)
    if(NOT program IN_LIST programs)
        set_property(GLOBAL APPEND PROPERTY ZEL_FUZZ_REPLAYS ${program})
        set_property(GLOBAL PROPERTY ZEL_FUZZ_LIBS_${program} ${ARG_LIBS})
    endif()
    set_property(GLOBAL APPEND PROPERTY ZEL_FUZZ_SOURCES_${program} ${sources})

    add_test(NAME fuzz_${name} COMMAND ${program} ${name} ${ARG_CORPUS})
    set_tests_properties(fuzz_${name} PROPERTIES LABELS fuzz TIMEOUT ${ARG_TIMEOUT})
    # Under UndefinedBehaviorSanitizer the first report ends the replay with its stack: the
    # fuzz build compiles its checks without recovery, a ZEL_SANITIZE build recovers unless
    # told not to.
    set(environment "")
    if(ZEL_BUILD_FUZZ OR ZEL_SANITIZE MATCHES "undefined")
        list(APPEND environment "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
    endif()
    # A target that draws loads the platform plugin and the font configuration, whose own
    # allocations at start stay to the end; the suppressions leave only those out. Some name a
    # frame above the platform library (OpenCASCADE's STEP set-up), which only the slow
    # unwinding finds, as for the test programs.
    if(ZEL_BUILD_FUZZ OR ZEL_SANITIZE MATCHES "address")
        list(APPEND environment "ASAN_OPTIONS=fast_unwind_on_malloc=0"
            "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp")
    endif()
    if(environment)
        set_tests_properties(fuzz_${name} PROPERTIES ENVIRONMENT "${environment}")
    endif()

    if(ZEL_BUILD_FUZZ)
        set(input fuzz_${name}_input)
        add_library(${input} OBJECT ${ARG_SOURCES})
        # The targets declare no meta-objects: no moc run, no collected meta-objects to compile.
        set_target_properties(${input} PROPERTIES AUTOMOC OFF)
        target_compile_definitions(${input} PRIVATE ZEL_FUZZ_LIBFUZZER)
        target_link_libraries(${input} PUBLIC zel_fuzz_support ${ARG_LIBS})
        zel_own_warnings(${input})
        zel_precompile_test(${input} LIBS zel_fuzz_support ${ARG_LIBS})
        set_property(GLOBAL APPEND PROPERTY ZEL_FUZZ_OBJECTS ${input})
        add_executable(fuzz_${name})
        target_link_libraries(fuzz_${name} PRIVATE ${input})
        target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    endif()
endfunction()

# zel_add_fuzz_replays(): the replay programs of the targets added before it, called once
# after the last. The targets that link the same libraries share one, whose files compile as a
# test program's do, in unity batches: the Qt templates and inline functions they share are
# generated once a batch and not once a target, and the program links once. A program of every
# target would load every shared library the targets reach (some 340, OpenCASCADE's and the
# camera's among them) for each replay, which cost 0.3 to 0.7 s of the dynamic loader's symbol
# lookups a test; a program per set of libraries loads what its targets' own programs loaded.
# A target picks its own input function and application by name at start
# (fuzz/replaymain.cpp).
function(zel_add_fuzz_replays)
    # The replay's main and watchdog are the same in every replay program: compiled once.
    add_library(zel_fuzz_replay OBJECT ${PROJECT_SOURCE_DIR}/fuzz/replaymain.cpp
        ${PROJECT_SOURCE_DIR}/fuzz/replaywatchdog.cpp)
    target_link_libraries(zel_fuzz_replay PUBLIC zel_fuzz_support)
    set_target_properties(zel_fuzz_replay PROPERTIES AUTOMOC OFF)
    zel_own_warnings(zel_fuzz_replay)
    zel_precompile_test(zel_fuzz_replay LIBS zel_fuzz_support)
    set_property(GLOBAL APPEND PROPERTY ZEL_FUZZ_OBJECTS zel_fuzz_replay zel_fuzz_support)
    get_property(programs GLOBAL PROPERTY ZEL_FUZZ_REPLAYS)
    foreach(program IN LISTS programs)
        get_property(sources GLOBAL PROPERTY ZEL_FUZZ_SOURCES_${program})
        get_property(libs GLOBAL PROPERTY ZEL_FUZZ_LIBS_${program})
        add_executable(${program} ${sources})
        # The targets declare no meta-objects: no moc run, no collected meta-objects to compile.
        set_target_properties(${program} PROPERTIES AUTOMOC OFF)
        target_link_libraries(${program} PRIVATE zel_fuzz_replay zel_fuzz_support ${libs})
        zel_own_warnings(${program})
        zel_precompile_test(${program} LIBS zel_fuzz_support ${libs})
        zel_unity_test(${program})
        zel_test_linker(${program})
        zel_sanitizer_support(${program})
        set_property(GLOBAL APPEND PROPERTY ZEL_FUZZ_OBJECTS ${program})
    endforeach()
endfunction()
