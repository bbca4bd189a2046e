#pragma once

// The integer polygons of the CAM and of nesting over the polygon clipping library: 64-bit
// points (X, Y) and paths of them. The only header that includes the library.
#include <clipper.hpp>

using Point64 = ClipperLib::IntPoint;
using Path64 = ClipperLib::Path;
using Paths64 = ClipperLib::Paths;
