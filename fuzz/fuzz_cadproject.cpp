// Fuzz target: a CAD project file, JSON with the array "parts_list" of segment records. Each
// object of the list is read into a fresh segment, measured, compared with the segment before
// it both ways and, for an arc, given its bulge from its points. Whatever the records hold
// (numbers as strings, huge types, missing keys, coordinates near the double's range): no
// crash, no undefined behaviour, and no negative distance.
#include "fuzzsupport.h"

#include <cam/kentitysegment.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <cmath>

namespace
{

constexpr int MaxInputBytes = 64 * 1024;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zelFuzzStart();
    if (size > size_t(MaxInputBytes))
        return 0;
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
