# Unity builds of the test programs. Most of a test file's compile time goes into instantiating
# and generating code, much of it the same Qt and Qt Test templates, inline functions and rigs in
# every file; compiled together, a program generates them once per batch. By default a program's
# files are one batch (ZEL_UNITY_BATCH_SIZE 0): 64 files of tst_machine took 36 processor
# seconds as one translation unit (770 MB), 46 as two of 32 and 69 as four of 16. A smaller
# size recompiles less after a change to one test file, at that cost.
#
# A batch is one translation unit, so the files of one test program keep their file-local
# helpers (anonymous namespaces, static functions and variables) apart by name: two files of a
# program never define the same one, where the next file's call could otherwise quietly reach
# the other file's overload. A file defines no macro another file of its batch could see (a
# rig header that needs one takes it from the target's definitions). scripts/zel-unity-check
# lists the names that break the rule. The thread sanitizer's annotations compile on their own.
#
# -DZEL_UNITY_TESTS=OFF compiles every file on its own, as a check that each still includes
# what it uses.

option(ZEL_UNITY_TESTS "Compile the files of each test program in batches (unity build)" ON)
set(ZEL_UNITY_BATCH_SIZE 0 CACHE STRING "Files of a test program in one unity batch (0: all)")

# zel_unity_test(target): the target's files compile in batches of ZEL_UNITY_BATCH_SIZE (0: one).
function(zel_unity_test target)
    if(NOT ZEL_UNITY_TESTS)
        return()
    endif()
    set_target_properties(${target} PROPERTIES
        UNITY_BUILD ON
        UNITY_BUILD_MODE BATCH
        UNITY_BUILD_BATCH_SIZE ${ZEL_UNITY_BATCH_SIZE})
    # In a batch each test file is an included file to GCC, which warns of a test class that
    # holds a file-local type as it would in a header; but a test file is in one batch only.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    set_source_files_properties(${PROJECT_SOURCE_DIR}/cmake/tsanqtsync.cpp
        TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
