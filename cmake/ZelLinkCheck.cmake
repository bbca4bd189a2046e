# Checks of the product's sources that the test build itself cannot make.
#
# Every function is defined once. A static library hands the linker only the objects a program
# asks for, so two libraries that each define the same function, a class constructor of the
# same name say, link without a word, and every caller gets whichever definition the linker met
# first (a caller of the other class then builds its objects with a constructor of another
# size). One program links every object of every library the program reaches
# (--whole-archive), where a second definition is a link error; the test
# "product_symbols_once" builds it.
#
# Every file includes what it uses. The precompiled headers (ZelPrecompiled.cmake) put Qt's and
# the core object's headers in front of every file of a library, so a file that forgets one
# still compiles here, and fails without them (clang, the fuzz build, a configure with
# -DZEL_PRECOMPILED_HEADERS=OFF). The test "sources_include_what_they_use" (label build)
# runs the preprocessor on every product and fuzz file that has a set, without it, and compiles
# without it only the files that may need a header only the set gives them
# (scripts/zel-include-check): some 3 processor minutes. The test "headers_compile_alone"
# (label build) compiles alone, without a set, each header of the product's folders that may
# need what a set gives it (scripts/zel-header-check). The test
# "sources_without_precompiled_headers" (label build-alone, run by hand) configures the suite
# without them in a folder of its own and compiles every product and fuzz source once,
# unoptimised and without debug information: the compiler cache keeps those objects, so a run
# compiles again only what changed.

# The product's own libraries that `program` links.
function(_zel_product_libraries program out)
    set(reached "")
    _zel_collect_links(${program} reached)
    set(libraries "")
    foreach(library IN LISTS reached)
        if(TARGET ${library})
            get_target_property(imported ${library} IMPORTED)
            get_target_property(type ${library} TYPE)
            if(NOT imported AND type STREQUAL "STATIC_LIBRARY")
                list(APPEND libraries ${library})
            endif()
        endif()
    endforeach()
    list(REMOVE_ITEM libraries ${program})
    set(${out} ${libraries} PARENT_SCOPE)
endfunction()

# Adds both checks for `program` (called once the program and the fuzz targets exist).
function(zel_add_source_checks program)
    _zel_product_libraries(${program} libraries)

    add_executable(zel_whole_link EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/cmake/wholelinkmain.cpp)
    # The libraries again after the group: their own dependencies follow them.
    target_link_libraries(zel_whole_link PRIVATE
        -Wl,--whole-archive ${libraries} -Wl,--no-whole-archive ${libraries})
    zel_test_linker(zel_whole_link)
    add_test(NAME product_symbols_once
        COMMAND ${CMAKE_COMMAND} --build ${PROJECT_BINARY_DIR} --target zel_whole_link)
    set_tests_properties(product_symbols_once PROPERTIES LABELS build TIMEOUT 600)

    # Every product and fuzz object, without linking a program.
    get_property(fuzz GLOBAL PROPERTY ZEL_FUZZ_OBJECTS)
    add_custom_target(zel_product_objects)
    add_dependencies(zel_product_objects ${libraries} ${fuzz})
    # Every file with a precompiled set compiles without it, checked cheaply.
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    add_test(NAME sources_include_what_they_use
        COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/zel-include-check -j 4
            ${PROJECT_BINARY_DIR} ${libraries} ${fuzz})
    # Started first (COST): it holds two of the suite's slots for a minute or two, and the
    # suite's other tests mostly wait beside it.
    set_tests_properties(sources_include_what_they_use PROPERTIES
        LABELS build TIMEOUT 900 PROCESSORS 2 COST 10000)
    # Every header of the product's folders compiles alone, without a set
    # (scripts/zel-header-check).
    set(folders "")
    foreach(library IN LISTS libraries)
        get_target_property(folder ${library} SOURCE_DIR)
        file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${folder})
        list(APPEND folders ${folder})
    endforeach()
    list(REMOVE_DUPLICATES folders)
    add_test(NAME headers_compile_alone
        COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/zel-header-check -j 2
            ${PROJECT_BINARY_DIR} ${folders})
    set_tests_properties(headers_compile_alone PROPERTIES
        LABELS build TIMEOUT 600 PROCESSORS 2 COST 9000)
    if(ZEL_PRECOMPILED_HEADERS)
        add_test(NAME sources_without_precompiled_headers
            COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}
                -DBINARY=${PROJECT_BINARY_DIR}/sources-alone "-DGENERATOR=${CMAKE_GENERATOR}"
                -DCOMPILER=${CMAKE_CXX_COMPILER}
                -P ${PROJECT_SOURCE_DIR}/cmake/ZelSourcesAlone.cmake)
        set_tests_properties(sources_without_precompiled_headers PROPERTIES
            LABELS build-alone TIMEOUT 3600 PROCESSORS 2)
    endif()
endfunction()
