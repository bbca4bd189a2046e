// Fuzz target: two closed polylines and a mode through the polyline engine's plain interface
// combination. Text: the first line holds the mode (taken modulo 4), then one vertex a line
// "x y bulge" for the first polyline, a line "--", and the vertexes of the second. A vertex
// keeps what the callers guarantee (finite coordinates within ±10^9, |bulge| ≤ 1: a bulge beyond
// is clamped, a line that is not three such numbers is left out). Both lists must come back,
// every loop closed, of finite vertexes with |bulge| ≤ 1 and a finite area, and the lists free
// them all.
#include "cavcfuzztext.h"
#include "fuzzsupport.h"

#include <cavc/ccontours.h>

#include <QByteArray>
#include <QList>
#include <cmath>
#include <vector>

namespace
{

void combineCheckList(const cavc_pline_list *list, const char *which)
{
    if (!list)
        zelFuzzFail("no list stored", QString::fromLatin1(which));
    const uint32_t loops = cavc_pline_list_count(list);
    for (uint32_t i = 0; i < loops; ++i) {
        const cavc_pline *loop = cavc_pline_list_get(list, i);
        const uint32_t count = cavc_pline_vertex_count(loop);
        if (count == 0 || cavc_pline_is_closed(loop) != 1)
            zelFuzzFail("a loop without vertexes or open", QString::fromLatin1(which));
        std::vector<cavc_vertex> out(count);
        cavc_pline_vertex_data(loop, out.data());
        for (const cavc_vertex &v : out)
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !(std::fabs(v.bulge) <= 1.0 + 1e-9))
                zelFuzzFail("a loop vertex not finite or beyond a half circle",
                            QString::number(v.bulge));
        if (!std::isfinite(cavc_get_area(loop)) || !std::isfinite(cavc_get_path_length(loop)))
            zelFuzzFail("a loop's measure not finite", QString::fromLatin1(which));
    }
}

} // namespace

ZEL_FUZZ_TARGET(polylinecombine)(const uint8_t *data, size_t size)
{
    zelFuzzStart();
    if (size > cavcfuzz::MaxInputBytes)
        return 0;
    const QList<QByteArray> lines = zelFuzzBytes(data, size).split('\n');
    double head = 0;
    if (lines.isEmpty() || !cavcfuzz::numbers(lines[0], 1, &head) || std::fabs(head) > 1e9)
        return 0;
    const int mode = int(std::fabs(head)) % 4;

    std::vector<cavc_vertex> vertexes[2];
    int which = 0;
    for (int i = 1; i < lines.size(); ++i) {
        if (lines[i].trimmed() == "--") {
            which = 1;
            continue;
        }
        cavc_vertex vertex;
        if (cavcfuzz::vertexLine(lines[i], vertex))
            vertexes[which].push_back(vertex);
    }
    cavc_pline *plines[2];
    for (int k = 0; k < 2; ++k)
        plines[k] = cavc_pline_new(vertexes[k].empty() ? nullptr : vertexes[k].data(),
                                   uint32_t(vertexes[k].size()), 1);

    cavc_pline_list *outlines = nullptr;
    cavc_pline_list *holes = nullptr;
    cavc_combine_plines(plines[0], plines[1], mode, &outlines, &holes);
    combineCheckList(outlines, "outlines");
    combineCheckList(holes, "holes");
    cavc_pline_list_delete(outlines);
    cavc_pline_list_delete(holes);
    cavc_pline_delete(plines[0]);
    cavc_pline_delete(plines[1]);
    return 0;
}
