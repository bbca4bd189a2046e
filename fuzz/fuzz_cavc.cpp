// Fuzz target: bytes decoded to polylines through the polyline engine's entry points. Byte 0
// holds the closed flags and the offset; then vertexes of five bytes each: x and y as 16-bit
// numbers (units of 1/64 about 0, or near 3·10^7 when byte 0 says so) and a bulge of −1 … 1.
// The first polyline takes up to 48 vertexes, the rest form the second. Every measure, point
// and offset loop stays finite, every loop keeps |bulge| ≤ 1 and at least two vertexes (a
// circle offset whole is a loop of two half circles). The general offset slicing runs on the
// first polyline too, closed or open.
#include "cavcoffsetslicing.h"
#include "fuzzsupport.h"

#include <cavc/closestpoint.h>
#include <cavc/polylinegeometry.h>
#include <cavc/polylineintersects.h>
#include <cavc/polylineoffset.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr size_t CavcMaxVertexes = 48;
constexpr size_t CavcVertexBytes = 5;

bool cavcFinite(cavc::Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

cavc::Polyline cavcDecode(const uint8_t *data, size_t count, bool closed, double base)
{
    cavc::Polyline pline;
    pline.closed = closed ? 1 : 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t *v = data + i * CavcVertexBytes;
        const int16_t x = int16_t(uint16_t(v[0]) | uint16_t(v[1]) << 8);
        const int16_t y = int16_t(uint16_t(v[2]) | uint16_t(v[3]) << 8);
        const double bulge = std::max(-1.0, std::min(1.0, double(int8_t(v[4])) / 127.0));
        const double scale = base == 0.0 ? 1.0 / 64.0 : 1e2;
        pline.addVertex(base + x * scale, base + y * scale, bulge);
    }
    return pline;
}

void cavcCheckLoops(const std::vector<cavc::Polyline> &loops)
{
    for (const cavc::Polyline &loop : loops) {
        if (loop.size() < 2 || loop.closed != 0)
            zelFuzzFail("an offset loop of fewer than 2 vertexes or closed",
                        QString::number(loop.size()));
        for (const cavc::PlineVertex &v : loop.vertexes())
            if (!cavcFinite(v.pos()) || !std::isfinite(v.bulge) || std::fabs(v.bulge) > 1.0 + 1e-9)
                zelFuzzFail("an offset vertex not finite or beyond a half circle",
                            QString::number(v.bulge));
    }
}

} // namespace

ZEL_FUZZ_TARGET(cavc)(const uint8_t *data, size_t size)
{
    zelFuzzStart();
    if (size < 1 + CavcVertexBytes)
        return 0;
    const uint8_t flags = data[0];
    const size_t vertexes = std::min((size - 1) / CavcVertexBytes, 2 * CavcMaxVertexes);
    const size_t first = std::min(vertexes, CavcMaxVertexes);
    const double base = (flags & 4) ? 3e7 : 0.0;
    const cavc::Polyline a = cavcDecode(data + 1, first, flags & 1, base);
    const cavc::Polyline b =
        cavcDecode(data + 1 + first * CavcVertexBytes, vertexes - first, flags & 2, base);
    const double offset = (base == 0.0 ? 1.0 / 16.0 : 1e3) * double((flags >> 3) - 16);

    const cavc::BoundingBox box = cavc::getExtents(a);
    if (!std::isfinite(cavc::getArea(a)) || !std::isfinite(cavc::getPathLength(a)) ||
        !std::isfinite(box.minX) || !std::isfinite(box.maxY))
        zelFuzzFail("a measure not finite", QString());
    const cavc::Vector2 probe(base + 1.0, base - 2.0);
    cavc::getWindingNumber(a, probe);
    cavc::ClosestPoint closest;
    closest.compute(a, probe);
    if (!cavcFinite(closest.point) || !std::isfinite(closest.distance))
        zelFuzzFail("the closest point not finite", QString());

    if (a.size() >= 2) {
        const cavc::StaticSpatialIndex index = cavc::createApproxSpatialIndex(a);
        std::vector<cavc::PlineIntersect> self;
        cavc::allSelfIntersects(a, self, index);
        for (const cavc::PlineIntersect &x : self)
            if (!cavcFinite(x.point))
                zelFuzzFail("a self-intersection not finite", QString());
        cavc::PlineIntersectsResult between;
        cavc::findIntersects(a, b, index, between);
        for (const cavc::PlineIntersect &x : between.intersects)
            if (!cavcFinite(x.point))
                zelFuzzFail("a crossing not finite", QString());
    }
    cavcCheckLoops(cavc::parallelOffset(a, offset));
    cavcFuzzOffsetSlicing(a, offset);
    return 0;
}
