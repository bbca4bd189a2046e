# The OpenCV modules the image tracing uses (core, imgproc, imgcodecs), from Debian's
# libopencv-core-dev, libopencv-imgproc-dev and libopencv-imgcodecs-dev. Those packages ship no
# CMake package and no .pc file, so the headers and the three libraries are looked up directly;
# a missing one stops the configure step. Defines the imported target ZelOpenCV::OpenCV.
find_path(ZEL_OPENCV_INCLUDE_DIR opencv2/core.hpp PATH_SUFFIXES opencv4)
find_library(ZEL_OPENCV_CORE_LIBRARY opencv_core)
find_library(ZEL_OPENCV_IMGPROC_LIBRARY opencv_imgproc)
find_library(ZEL_OPENCV_IMGCODECS_LIBRARY opencv_imgcodecs)

foreach(var ZEL_OPENCV_INCLUDE_DIR ZEL_OPENCV_CORE_LIBRARY ZEL_OPENCV_IMGPROC_LIBRARY
            ZEL_OPENCV_IMGCODECS_LIBRARY)
    if(NOT ${var})
        message(FATAL_ERROR "OpenCV not found (${var}): install libopencv-core-dev, "
                            "libopencv-imgproc-dev and libopencv-imgcodecs-dev (scripts/zel-setup)")
    endif()
endforeach()

if(NOT TARGET ZelOpenCV::OpenCV)
    add_library(ZelOpenCV::OpenCV INTERFACE IMPORTED)
    set_target_properties(ZelOpenCV::OpenCV PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES "${ZEL_OPENCV_INCLUDE_DIR}"
        INTERFACE_LINK_LIBRARIES
            "${ZEL_OPENCV_IMGCODECS_LIBRARY};${ZEL_OPENCV_IMGPROC_LIBRARY};${ZEL_OPENCV_CORE_LIBRARY}")
endif()
