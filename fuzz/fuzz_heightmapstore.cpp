// Fuzz target: the height map's store. The input is the store file's bytes, read into the
// probed-point list; every point read is finite, the list saved reads back to the same points
// (to the store's three decimals), and saved again it keeps its text.
#include "fuzzsupport.h"

#include <nc/kheightmap.h>

#include <QBuffer>

#include <algorithm>
#include <cmath>

static void readInto(KHeightMap &map, const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly | QIODevice::Text);
    map.readStore(buffer);
}

ZEL_FUZZ_TARGET(heightmapstore)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 65536;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    KHeightMap map;
    readInto(map, zelFuzzBytes(data, size));
    for (const X3Point *p : map.points) {
        if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z))
            zelFuzzFail("a point read that is not finite",
                        QStringLiteral("%1 %2 %3").arg(p->x).arg(p->y).arg(p->z));
    }
    const QByteArray saved = map.storeText();
    KHeightMap back;
    readInto(back, saved);
    if (back.points.size() != map.points.size())
        zelFuzzFail("a saved store that reads back with another size", QString::fromLatin1(saved));
    for (int i = 0; i < map.points.size(); ++i) {
        const X3Point &a = *map.points[i], &b = *back.points[i];
        if (std::fabs(a.x - b.x) > 5e-4 * std::max(1.0, std::fabs(a.x)) ||
            std::fabs(a.y - b.y) > 5e-4 * std::max(1.0, std::fabs(a.y)) ||
            std::fabs(a.z - b.z) > 5e-4 * std::max(1.0, std::fabs(a.z)))
            zelFuzzFail("a saved point that reads back elsewhere", QString::fromLatin1(saved));
    }
    // Saved once more ("-0.000" reads back as 0), the text stays.
    const QByteArray again = back.storeText();
    KHeightMap third;
    readInto(third, again);
    if (third.storeText() != again)
        zelFuzzFail("a saved store that saves otherwise once read back",
                    QString::fromLatin1(again));
    // The export takes any point with the profile's formats.
    back.axes = QStringLiteral("zx");
    back.numberFormat = QStringLiteral("%8.3f %e");
    QByteArray text;
    back.exportText(text);
    return 0;
}
