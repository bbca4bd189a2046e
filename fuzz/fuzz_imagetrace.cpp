// Fuzz target: an image file for tracing. The bytes are written as a file and loaded into an
// offscreen image tracing panel, traced in contour mode and in edge mode. A file whose size is
// unreadable or beyond the panel's limit must change nothing; every traced point is finite and
// every preview polyline holds one segment. Pictures above 1024 x 1024 are skipped to keep runs
// short.
#include "fuzzwidgets.h"

#include <cad/cadarea.h>
#include <cad/cadarear.h>
#include <cad/cadimage.h>
#include <cad/kentitypolyline.h>
#include <cam/kentitysegment.h>
#include <machine/cad_settings_t.h>

#include <QFile>
#include <QImageReader>

#include <cmath>

namespace
{

constexpr int MaxSide = 1024;

void checkPreview(const CADArea *area)
{
    for (const KEntityPolyline *polyline : area->polylines) {
        if (polyline->segments.size() != 1)
            zelFuzzFail("a preview polyline of more than one segment",
                        QString::number(polyline->segments.size()));
        const KEntitySegment *s = polyline->segments.first();
        if (!std::isfinite(s->start.x) || !std::isfinite(s->start.y) ||
            !std::isfinite(s->end.x) || !std::isfinite(s->end.y))
            zelFuzzFail("a traced point not finite");
    }
}

} // namespace

ZEL_FUZZ_WIDGETS_TARGET(imagetrace)(const uint8_t *data, size_t size)
{
    constexpr int MaxInputBytes = 256 * 1024;
    zelFuzzStart();
    if (size > size_t(MaxInputBytes))
        return 0;
    const QString path = zelFuzzFolder() + QStringLiteral("/input-image");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            zelFuzzFail("cannot write the input file", path);
        file.write(zelFuzzBytes(data, size));
    }
    const QSize declared = QImageReader(path).size();
    if (declared.width() > MaxSide || declared.height() > MaxSide)
        return 0;

    static CADImage *panel = [] {
        auto *p = new CADImage(nullptr, nullptr);
        p->resize(683, 369);
        p->show();
        return p;
    }();
    CADArea *area = panel->previewArea->cadArea;
    area->freeDrawing();
    panel->fileName.clear();
    for (int sketch : {0, 1}) {
        CADdata.image_sketch = sketch;
        panel->loadImage(path);
        if (!declared.isValid() && !area->polylines.isEmpty())
            zelFuzzFail("a file of unknown size was traced");
        checkPreview(area);
    }
    CADdata.image_sketch = 0;
    return 0;
}
