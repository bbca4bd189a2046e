# moc, as AUTOMOC runs it, reads every header a file includes that it finds in the target's
# include folders, for the macros and the QObject classes they declare. Given all of them, it
# read the standard library behind every Qt header: 396 processor seconds for the moc steps of
# the test build, 320 of them the test programs'. Now it is given less (cmake/zel-moc.in says
# what), 50 seconds in all, and writes the same files: the standard and C libraries declare no
# meta-objects, and the test programs' 1004 moc files were compared with and without Qt's
# folders, byte for byte.
#
# AUTOMOC runs the executable of the Qt5::moc target, so the target runs a script in the build
# folder that leaves those folders out of moc's command line and runs Qt's moc.
get_target_property(ZEL_MOC_EXECUTABLE Qt5::moc IMPORTED_LOCATION)
if(NOT ZEL_MOC_EXECUTABLE)
    return()
endif()

# A word of the script between double quotes.
function(zel_moc_quoted out text)
    foreach(special "\\" "\"" "$" "`")
        string(REPLACE "${special}" "\\${special}" text "${text}")
    endforeach()
    set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

set(ZEL_MOC_COMPILER_FOLDERS "")
foreach(folder IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    zel_moc_quoted(word "-I${folder}")
    list(APPEND ZEL_MOC_COMPILER_FOLDERS "${word}")
endforeach()
if(NOT ZEL_MOC_COMPILER_FOLDERS)
    set(ZEL_MOC_COMPILER_FOLDERS "\"\"")
endif()
list(JOIN ZEL_MOC_COMPILER_FOLDERS " | " ZEL_MOC_COMPILER_FOLDERS)
zel_moc_quoted(ZEL_MOC_SOURCE_FOLDER "-I${PROJECT_SOURCE_DIR}")
zel_moc_quoted(ZEL_MOC_BUILD_FOLDER "-I${PROJECT_BINARY_DIR}")
zel_moc_quoted(ZEL_MOC_EXECUTABLE "${ZEL_MOC_EXECUTABLE}")

configure_file(${CMAKE_CURRENT_LIST_DIR}/zel-moc.in ${CMAKE_BINARY_DIR}/CMakeFiles/zelmoc/zel-moc
    @ONLY)
file(COPY ${CMAKE_BINARY_DIR}/CMakeFiles/zelmoc/zel-moc DESTINATION ${CMAKE_BINARY_DIR}/CMakeFiles
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
    WORLD_EXECUTE)
set_target_properties(Qt5::moc PROPERTIES IMPORTED_LOCATION ${CMAKE_BINARY_DIR}/CMakeFiles/zel-moc)
