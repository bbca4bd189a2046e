#pragma once

// The general offset slicing of the polyline engine on a fuzz target's polyline: the raw offset
// at offset, its slices (slicesFromRawOffset for a closed input, the dual form with the raw
// offset at −offset as the dual for either) and their stitch into closed loops or open paths.
// Every slice and result must be finite with |bulge| ≤ 1; a slice is open and not empty.
#include "fuzzsupport.h"

#include <cavc/polyline.h>
#include <cavc/polylineoffset.h>

#include <cmath>
#include <vector>

inline void cavcFuzzCheckOffsetPlines(const std::vector<cavc::Polyline> &plines, const char *what)
{
    for (const cavc::Polyline &pline : plines)
        for (const cavc::PlineVertex &v : pline.vertexes())
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.bulge) ||
                std::fabs(v.bulge) > 1.0 + 1e-9)
                zelFuzzFail(what, QString::number(v.bulge));
}

inline void cavcFuzzCheckSlices(const std::vector<cavc::internal::OpenPolylineSlice> &slices)
{
    std::vector<cavc::Polyline> plines;
    for (const cavc::internal::OpenPolylineSlice &slice : slices) {
        if (slice.pline.size() == 0 || slice.pline.closed != 0)
            zelFuzzFail("an offset slice empty or closed", QString::number(slice.startIndex));
        plines.push_back(slice.pline);
    }
    cavcFuzzCheckOffsetPlines(plines, "an offset slice vertex not finite or beyond a half circle");
}

inline void cavcFuzzOffsetSlicing(const cavc::Polyline &input, double offset)
{
    using namespace cavc::internal;
    if (input.size() < 2)
        return;
    const cavc::Polyline raw = createRawOffsetPline(input, offset);
    const cavc::Polyline dual = createRawOffsetPline(input, -offset);
    const bool closed = input.isPolylineClosed();
    if (closed) {
        const std::vector<OpenPolylineSlice> slices = slicesFromRawOffset(input, raw, offset);
        cavcFuzzCheckSlices(slices);
        cavcFuzzCheckOffsetPlines(stitchOffsetSlicesTogether(slices, true, raw.size(), 1e-5),
                                  "a stitched loop vertex not finite or beyond a half circle");
    }
    const std::vector<OpenPolylineSlice> dualSlices =
        dualSliceAtIntersectsForOffset(input, raw, dual, offset);
    cavcFuzzCheckSlices(dualSlices);
    cavcFuzzCheckOffsetPlines(stitchOffsetSlicesTogether(dualSlices, closed, raw.size(), 1e-5),
                              "a stitched path vertex not finite or beyond a half circle");
}
