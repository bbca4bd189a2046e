# Fuzz targets: each target's input function builds into a replay program, which runs the
# target's seed corpus as a test with every compiler, and, with ZEL_BUILD_FUZZ on clang, into a
# libFuzzer program as well.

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
# `SOURCES` define LLVMFuzzerTestOneInput. Makes fuzz_<name>_replay and the test fuzz_<name>
# (label "fuzz"), which replays every file of the corpus folder (default corpus/<name> beside
# the calling CMakeLists.txt), and with ZEL_BUILD_FUZZ the libFuzzer program fuzz_<name>.
function(zel_add_fuzz_target name)
    cmake_parse_arguments(ARG "" "CORPUS;TIMEOUT" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_CORPUS)
        set(ARG_CORPUS ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name})
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()

    set(input fuzz_${name}_input)
    add_library(${input} OBJECT ${ARG_SOURCES})
    # The targets declare no meta-objects: no moc run, no collected meta-objects to compile.
    set_target_properties(${input} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${input} PUBLIC zel_fuzz_support ${ARG_LIBS})
    zel_own_warnings(${input})
    zel_precompile_test(${input} LIBS zel_fuzz_support ${ARG_LIBS})
    set_property(GLOBAL APPEND PROPERTY ZEL_FUZZ_OBJECTS ${input})

    # The replay's main and watchdog are the same in every replay program: compiled once.
    if(NOT TARGET zel_fuzz_replay)
        add_library(zel_fuzz_replay OBJECT ${PROJECT_SOURCE_DIR}/fuzz/replaymain.cpp
            ${PROJECT_SOURCE_DIR}/fuzz/replaywatchdog.cpp)
        target_link_libraries(zel_fuzz_replay PUBLIC zel_fuzz_support)
        set_target_properties(zel_fuzz_replay PROPERTIES AUTOMOC OFF)
        zel_own_warnings(zel_fuzz_replay)
        zel_precompile_test(zel_fuzz_replay LIBS zel_fuzz_support)
        set_property(GLOBAL APPEND PROPERTY ZEL_FUZZ_OBJECTS zel_fuzz_replay zel_fuzz_support)
    endif()
    add_executable(fuzz_${name}_replay)
    set_target_properties(fuzz_${name}_replay PROPERTIES AUTOMOC OFF)
    target_link_libraries(fuzz_${name}_replay PRIVATE zel_fuzz_replay ${input})
    zel_own_warnings(fuzz_${name}_replay)
    zel_test_linker(fuzz_${name}_replay)
    zel_sanitizer_support(fuzz_${name}_replay)
    add_test(NAME fuzz_${name} COMMAND fuzz_${name}_replay ${ARG_CORPUS})
    set_tests_properties(fuzz_${name} PROPERTIES LABELS fuzz TIMEOUT ${ARG_TIMEOUT})
    # Under UndefinedBehaviorSanitizer the first report ends the replay with its stack: the
    # fuzz build compiles its checks without recovery, a ZEL_SANITIZE build recovers unless
    # told not to.
    set(environment "")
    if(ZEL_BUILD_FUZZ OR ZEL_SANITIZE MATCHES "undefined")
        list(APPEND environment "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
    endif()
    # A target that draws loads the platform plugin and the font configuration, whose own
    # allocations at start stay to the end; the suppressions leave only those out.
    if(ZEL_BUILD_FUZZ OR ZEL_SANITIZE MATCHES "address")
        list(APPEND environment "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp")
    endif()
    if(environment)
        set_tests_properties(fuzz_${name} PROPERTIES ENVIRONMENT "${environment}")
    endif()

    if(ZEL_BUILD_FUZZ)
        add_executable(fuzz_${name})
        target_link_libraries(fuzz_${name} PRIVATE ${input})
        target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    endif()
endfunction()
