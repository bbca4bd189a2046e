# A check of the product's libraries that the test build itself cannot make: every function is
# defined once. A static library hands the linker only the objects a program
# asks for, so two libraries that each define the same function, a class constructor of the
# same name say, link without a word, and every caller gets whichever definition the linker met
# first (a caller of the other class then builds its objects with a constructor of another
# size). One program links every object of every library the program reaches
# (--whole-archive), where a second definition is a link error; the test
# "product_symbols_once" builds it.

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

# Adds the check for `program` (called once the program exists).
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
endfunction()
