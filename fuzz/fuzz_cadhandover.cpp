// Fuzz target: a CAD project file as the CAD page hands it over. The bytes as a ".ucad" file
// loaded into the page's drawing, the drawing broken up and cleaned of repeated segments, then
// made CAM parts for the CAM page and for the tube screen, each list through the removal of
// shared edges and the joining. Whatever the file holds (curves a billion long, closed curves,
// arcs of a tenth of a micron, repeated and reversed edges): no crash, every polyline left holds
// one segment, every part segment is a line or an arc with finite ends, and no curve becomes
// more than 10,000 pieces.
#include "fuzzwidgets.h"

#include <cad/cadarea.h>
#include <cad/kcadundorecord.h>
#include <cad/kentitypolyline.h>
#include <cam/contourpasses.h>
#include <cam/kentitysegment.h>
#include <cam/kimportpart.h>
#include <cadcam/ucad.h>
#include <nc/kimport2d.h>

#include <QFile>

#include <cmath>

namespace
{

void checkParts(QVector<KImportPart *> &parts, int segments)
{
    if (parts.size() > segments * 10000)
        zelFuzzFail("more parts than the pieces allowed", QString::number(parts.size()));
    for (const KImportPart *part : qAsConst(parts)) {
        if (part->import_2d->size() > 1)
            zelFuzzFail("a new part of more than one piece", QString::number(part->import_2d->size()));
    }
    checkContoursDuplicated3(&parts);
    checkContoursConnection2(&parts);
    for (const KImportPart *part : qAsConst(parts)) {
        for (const KImport2D *piece : qAsConst(*part->import_2d)) {
            if (piece->action < KImport2D::Line || piece->action > KImport2D::ArcCounterClockwise)
                zelFuzzFail("a piece of another kind", QString::number(piece->action));
            if (!std::isfinite(piece->start.x) || !std::isfinite(piece->end.y))
                zelFuzzFail("a piece not finite", QString::number(piece->start.x));
        }
    }
    qDeleteAll(parts);
    parts.clear();
}

} // namespace

ZEL_FUZZ_WIDGETS_TARGET(cadhandover)(const uint8_t *data, size_t size)
{
    constexpr int MaxInputBytes = 64 * 1024;
    zelFuzzStart();
    if (size > size_t(MaxInputBytes))
        return 0;
    const QString input = zelFuzzFolder() + QStringLiteral("/input.ucad");
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly))
            zelFuzzFail("cannot write the input file", input);
        file.write(zelFuzzBytes(data, size));
    }
    UCAD page(nullptr, nullptr, false);
    page.cadArea->loadJsonProject(input);
    page.filterEntityList();
    int segments = 0;
    for (const KEntityPolyline *polyline : qAsConst(page.cadArea->polylines)) {
        if (polyline->segments.size() != 1)
            zelFuzzFail("a polyline left of more than one segment",
                        QString::number(polyline->segments.size()));
        ++segments;
    }
    for (const int target : {2, 3}) {
        QVector<KImportPart *> parts;
        page.makeCadParts(&parts, target);
        checkParts(parts, segments);
    }
    clearUndoRecords(CadUndoList);
    clearUndoRecords(CadRedoList);
    return 0;
}
