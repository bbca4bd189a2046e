// Fuzz target: a CAD project file, JSON with the array "parts_list" of segment records. Each
// object of the list is read into a fresh segment, measured, compared with the segment before
// it both ways and, for an arc, given its bulge from its points. Whatever the records hold
// (numbers as strings, huge types, missing keys, coordinates near the double's range): no
// crash, no undefined behaviour, and no negative distance. Then the same bytes as a file,
// loaded into an offscreen drawing area, its extents taken and saved to a second file: a load
// either changes nothing or takes every record and gives finite extents, and a save of what
// loaded loads again.
#include "fuzzwidgets.h"

#include <cad/cadarea.h>
#include <cad/kcadundorecord.h>
#include <cad/kentitypolyline.h>
#include <cam/kentitysegment.h>

#include <QFile>
#include <QPointF>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <cmath>

namespace
{

void loadIntoArea(const QByteArray &bytes)
{
    const QString input = zelFuzzFolder() + QStringLiteral("/input.ucad");
    const QString output = zelFuzzFolder() + QStringLiteral("/output.ucad");
    {
        QFile file(input);
        if (!file.open(QIODevice::WriteOnly))
            zelFuzzFail("cannot write the input file", input);
        file.write(bytes);
    }
    CADArea area(nullptr);
    area.resize(400, 300);
    auto *kept = new KEntityPolyline(area.entityName);
    auto *segment = new KEntitySegment;
    segment->setAB(0, 0, 1, 1);
    kept->segments.append(segment);
    area.polylines.append(kept);
    const bool loaded = area.loadJsonProject(input);
    area.fillCADRect();
    const QRectF rect = area.cadRect;
    if (!std::isfinite(rect.x()) || !std::isfinite(rect.y()) || !std::isfinite(rect.width()) ||
        !std::isfinite(rect.height()))
        zelFuzzFail("extents not finite", QString::number(rect.width()));
    area.fitToView();
    for (const QPointF &corner : {rect.topLeft(), rect.bottomRight()}) {
        if (!std::isfinite(area.pixelX(corner.x())) || !std::isfinite(area.pixelY(corner.y())))
            zelFuzzFail("pixel position not finite", QString::number(corner.x()));
    }
    if (!loaded && (area.polylines.size() != 1 || area.polylines.first() != kept))
        zelFuzzFail("a failed load changed the drawing", QString::number(area.polylines.size()));
    // A file is taken whole or not at all: a loaded drawing holds one polyline per record.
    if (loaded) {
        int records = 0;
        const QJsonArray list =
            QJsonDocument::fromJson(bytes).object().value(QStringLiteral("parts_list")).toArray();
        for (const QJsonValue &value : list)
            records += value.isObject() ? 1 : 0;
        if (area.polylines.size() != records)
            zelFuzzFail("a record was dropped from a loaded file",
                        QString::number(records - area.polylines.size()));
    }
    if (!area.saveJsonProject(output))
        zelFuzzFail("save failed", output);
    const int count = area.polylines.size();
    CADArea again(nullptr);
    if (!again.loadJsonProject(output) || again.polylines.size() != count)
        zelFuzzFail("a saved drawing did not load whole", QString::number(count));
    clearUndoRecords(CadUndoList);
    clearUndoRecords(CadRedoList);
}

} // namespace

ZEL_FUZZ_WIDGETS_TARGET(cadproject)(const uint8_t *data, size_t size)
{
    constexpr int MaxInputBytes = 64 * 1024;
    zelFuzzStart();
    if (size > size_t(MaxInputBytes))
        return 0;
    loadIntoArea(zelFuzzBytes(data, size));
    const QJsonDocument doc = QJsonDocument::fromJson(zelFuzzBytes(data, size));
    if (!doc.isObject())
        return 0;
    const QJsonArray list = doc.object().value("parts_list").toArray();
    KEntitySegment previous;
    for (const QJsonValue &value : list) {
        if (!value.isObject())
            continue;
        KEntitySegment segment;
        segment.readFromJson(value.toObject());
        const double d = segment.distance2point(1.5, -2.5);
        if (d < 0)
            zelFuzzFail("negative distance", QString::number(d));
        segment.isEqual(previous);
        previous.isEqual(segment);
        segment.isEqualX(previous);
        previous.isEqualX(segment);
        if (segment.type == KEntitySegment::Arc) {
            KEntitySegment filled(&segment);
            filled.fillBulge();
            if (std::isfinite(filled.bulge) && std::fabs(filled.bulge) > 0.999999)
                zelFuzzFail("bulge out of range", QString::number(filled.bulge));
        }
        previous = segment;
    }
    return 0;
}
