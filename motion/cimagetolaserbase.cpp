/*
 * Defines the shared image-to-laser pointer, null at start, which CLineX::Compile tests.
 */
#include <motion/cimagetolaserbase.h>

CImageToLaserBase *ImageToLaser = nullptr;
