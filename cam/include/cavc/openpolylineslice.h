#pragma once

#include <cavc/polyline.h>

#include <cstddef>

namespace cavc
{
namespace internal
{

// One loop cut from a raw offset polyline: its vertexes in pline (closed flag clear; the loop
// closes from the last vertex back to the first). startIndex is not used by the parallel
// offset and stays 0.
struct OpenPolylineSlice {
    std::size_t startIndex = 0;
    Polyline pline;
};

} // namespace internal
} // namespace cavc
