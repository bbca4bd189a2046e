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

# Unity builds of the product's libraries. A library file takes about 3 s of which parsing with
# its precompiled set is a third; the rest is instantiating and generating the same Qt templates
# and inline functions file after file. Compiled in batches the library generates them once a
# batch. The program a user runs is built from the same batches, so the same rule holds as for
# the test programs: the files of a library keep their file-local names apart (a helper two
# files need lives once, in a header or a file both reach) and leave no macro defined for the
# file after them; scripts/zel-unity-check lists what breaks it. A file that cannot share a
# batch for a reason of its own is left out with SKIP_UNITY_BUILD_INCLUSION beside a comment
# saying why.
#
# -DZEL_UNITY_LIBRARIES=OFF compiles every library file on its own, as a check that each still
# includes what it uses (sources_include_what_they_use reads each batch's files one by one).
option(ZEL_UNITY_LIBRARIES "Compile the files of the product's libraries in batches (unity build)" ON)
set(ZEL_UNITY_LIBRARY_BATCH_SIZE 16 CACHE STRING "Files of a product library in one unity batch (0: all)")

# The libraries compiled in batches, largest first.
set(ZEL_UNITY_LIBRARY_LIST
    zel_cam
    zel_cam_gui
    zel_views
    zel_nc
    zel_cadcam
    zel_cad
    zel_app
    zel_process_gui
    zel_plc_gui
    zel_core
    zel_plc
    zel_plc_engine
    zel_machine
    zel_screen
    zel_settings
    zel_tube
    zel_tube_model
    zel_tube_solid
    zel_measure
    zel_measure_capture
    zel_measure_engine
    zel_measure_macrogen
    zel_measure_wizards
    zel_motion
    zel_unreferenced
    zel_unreferenced_gui
    zel_devices
    zel_devices_modbus
    zel_devices_lpc
    zel_devices_pendant
    zel_process
)

# zel_unity_libraries(): the libraries of ZEL_UNITY_LIBRARY_LIST compile in batches (called once
# the libraries exist).
function(zel_unity_libraries)
    if(NOT ZEL_UNITY_LIBRARIES)
        return()
    endif()
    foreach(library IN LISTS ZEL_UNITY_LIBRARY_LIST)
        if(TARGET ${library})
            set_target_properties(${library} PROPERTIES
                UNITY_BUILD ON
                UNITY_BUILD_MODE BATCH
                UNITY_BUILD_BATCH_SIZE ${ZEL_UNITY_LIBRARY_BATCH_SIZE})
        endif()
    endforeach()
endfunction()
