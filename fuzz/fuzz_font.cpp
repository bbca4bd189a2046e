// Fuzz target: a font file of the text tool. The bytes are written as a file of the "fonts"
// folder, loaded, and a fixed text rendered in the line layout and on both arcs. Whatever the
// bytes: no crash, no read past them (the checks before the font reader), and every outline
// point finite.
#include "fuzzsupport.h"

#include <cad/kentitypolyline.h>
#include <cad/kfont.h>
#include <cam/kentitysegment.h>

#include <QFile>

#include <cmath>

namespace
{

void checkAndFree(QList<KEntityPolyline *> &out)
{
    for (KEntityPolyline *p : qAsConst(out)) {
        for (KEntitySegment *s : qAsConst(p->segments)) {
            for (const KPoint *point : {&s->start, &s->end, &s->center, &s->knot2}) {
                if (!std::isfinite(point->x) || !std::isfinite(point->y))
                    zelFuzzFail("outline point not finite", QString::number(point->x));
            }
        }
        qDeleteAll(p->segments);
        delete p;
    }
    out.clear();
}

} // namespace

ZEL_FUZZ_TARGET(font)(const uint8_t *data, size_t size)
{
    constexpr int MaxInputBytes = 1024 * 1024;
    zelFuzzStart();
    if (size > size_t(MaxInputBytes))
        return 0;
    const QString path = zelFuzzFolder() + QStringLiteral("/input.ttf");
    zelFuzzWriteDatabase(path, zelFuzzBytes(data, size));
    const QString text = QStringLiteral("Ab\u00e9 \u0100\t~");
    for (int layout = 0; layout < 3; ++layout) {
        KFont font;
        if (!font.loadFont(path, 2, 1))
            return 0;
        QList<KEntityPolyline *> out;
        font.renderText(text, out, layout);
        if (layout == 1)
            font.arc1(10, 15, 1);
        else if (layout == 2)
            font.arc2(10, 15, 1);
        checkAndFree(out);
    }
    return 0;
}
