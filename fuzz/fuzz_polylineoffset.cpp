// Fuzz target: a polyline and a distance through the polyline engine's plain interface, the way
// the CAM side calls it. Text: the first line holds the distance and the closed flag, every
// further line a vertex "x y bulge". A vertex keeps what the callers guarantee (finite
// coordinates within ±10^9, |bulge| ≤ 1: a bulge beyond is clamped, a line that is not three
// such numbers is left out). The polyline's measures and closest point, then the offset and
// every loop's measures; loops come back open, of finite vertexes with |bulge| ≤ 1, and the
// list frees them all. The general offset slicing runs on the same polyline.
#include "cavcfuzztext.h"
#include "cavcoffsetslicing.h"
#include "fuzzsupport.h"

#include <cavc/ccontours.h>
#include <cavc/polyline.h>

#include <QByteArray>
#include <QList>
#include <cmath>
#include <vector>

namespace
{

bool offsetFinite(cavc_point p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The measures of pline against the probe; the closest point only with a vertex.
void offsetMeasure(const cavc_pline *pline, cavc_point probe)
{
    double box[4] = {0, 0, 0, 0};
    cavc_get_extents(pline, &box[0], &box[1], &box[2], &box[3]);
    const double area = cavc_get_area(pline);
    const double length = cavc_get_path_length(pline);
    if (!std::isfinite(area) || !std::isfinite(length) || length < 0.0)
        zelFuzzFail("a measure not finite", QString::number(area) + " " + QString::number(length));
    cavc_get_winding_number(pline, probe);
    const uint32_t count = cavc_pline_vertex_count(pline);
    if (count == 0)
        return;
    if (!std::isfinite(box[0]) || !std::isfinite(box[1]) || !std::isfinite(box[2]) ||
        !std::isfinite(box[3]) || box[0] > box[2] || box[1] > box[3])
        zelFuzzFail("extents not finite or inside out");
    uint32_t index = count;
    cavc_point closest{NAN, NAN};
    double distance = NAN;
    cavc_get_closest_point(pline, probe, &index, &closest, &distance);
    if (index >= count || !offsetFinite(closest) || !(distance >= 0.0))
        zelFuzzFail("a closest point out of the polyline or not finite", QString::number(index));
}

} // namespace

ZEL_FUZZ_TARGET(polylineoffset)(const uint8_t *data, size_t size)
{
    zelFuzzStart();
    if (size > cavcfuzz::MaxInputBytes)
        return 0;
    const QList<QByteArray> lines = zelFuzzBytes(data, size).split('\n');
    double head[2] = {0, 0};
    if (lines.isEmpty() || !cavcfuzz::numbers(lines[0], 2, head) ||
        std::fabs(head[0]) > cavcfuzz::LargestCoordinate)
        return 0;
    const double distance = head[0];
    const int closed = std::fabs(head[1]) < 1e9 ? int(head[1]) : 1;

    std::vector<cavc_vertex> vertexes;
    for (int i = 1; i < lines.size(); ++i) {
        cavc_vertex vertex;
        if (cavcfuzz::vertexLine(lines[i], vertex))
            vertexes.push_back(vertex);
    }
    cavc_pline *pline = cavc_pline_new(vertexes.empty() ? nullptr : vertexes.data(),
                                       uint32_t(vertexes.size()), closed);
    const cavc_point probe =
        vertexes.empty() ? cavc_point{0, 0}
                         : cavc_point{vertexes[0].x + distance, vertexes[0].y - 2.0 * distance};
    offsetMeasure(pline, probe);

    cavc_pline_list *list = nullptr;
    cavc_parallel_offset(pline, distance, &list);
    if (!list)
        zelFuzzFail("no list stored");
    const uint32_t loops = cavc_pline_list_count(list);
    for (uint32_t i = 0; i < loops; ++i) {
        cavc_pline *loop = cavc_pline_list_get(list, i);
        const uint32_t count = cavc_pline_vertex_count(loop);
        if (count < 2 || cavc_pline_is_closed(loop) != 0 || cavc_get_area(loop) != 0.0)
            zelFuzzFail("an offset loop of fewer than 2 vertexes or closed",
                        QString::number(count));
        std::vector<cavc_vertex> out(count);
        cavc_pline_vertex_data(loop, out.data());
        for (const cavc_vertex &v : out)
            if (!offsetFinite({v.x, v.y}) || !(std::fabs(v.bulge) <= 1.0 + 1e-9))
                zelFuzzFail("an offset vertex not finite or beyond a half circle",
                            QString::number(v.bulge));
        cavc_pline_set_is_closed(loop, 1);
        offsetMeasure(loop, probe);
    }
    // The first loop handed over outlives the list.
    cavc_pline *kept = loops > 0 ? cavc_pline_list_release(list, 0) : nullptr;
    cavc_pline_list_delete(list);
    if (kept)
        offsetMeasure(kept, probe);
    cavc_pline_delete(kept);
    cavc_pline_delete(pline);

    // The engine's general offset slicing on the same polyline, the raw offset at the opposite
    // distance as the dual.
    cavc::Polyline engine;
    for (const cavc_vertex &v : vertexes)
        engine.addVertex(v.x, v.y, v.bulge);
    engine.closed = closed;
    cavcFuzzOffsetSlicing(engine, distance);
    return 0;
}
