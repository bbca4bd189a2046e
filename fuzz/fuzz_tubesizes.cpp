// Fuzz target: bytes as the tube CAD screen's two size tables, through the tube table's and
// the W-shape table's readers, and each piece of every line through the inch fraction reader.
// Whatever the bytes hold (short rows, stray slashes, huge numbers, broken UTF-8): no crash or
// hang, every number read is finite, and a row is taken only from a line of its table's length.
#include "fuzzsupport.h"

#include <tube/model/aisctube_t.h>
#include <tube/model/aiscw_t.h>
#include <tube/model/fraction2double.h>
#include <tube/model/tubesizetables.h>

#include <QRegularExpression>

#include <cmath>
#include <cstdlib>

namespace
{

void checkSizes(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

ZEL_FUZZ_TARGET(tubesizes)(const uint8_t *data, size_t size)
{
    // The built-in W-shape table is some 600 KiB; a fraction of it shows every path.
    constexpr size_t MaxInputBytes = 64 * 1024;
    zelFuzzStart();
    if (size > MaxInputBytes)
        return 0;
    const QByteArray bytes = zelFuzzBytes(data, size);
    const QString path = zelFuzzFolder() + QStringLiteral("/sizes.csv");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 0;
    }
    const int lines = bytes.count('\n') + 1;

    checkSizes(loadTubeSizes(path));
    checkSizes(g_aisc_tubes.size() <= lines);
    for (const AiscTube_t &tube : qAsConst(g_aisc_tubes))
        checkSizes(std::isfinite(tube.width) && std::isfinite(tube.height) &&
                   std::isfinite(tube.wall) && std::isfinite(tube.weight));

    checkSizes(loadAiscWShapes(path));
    checkSizes(g_aisc_w_shapes.size() <= lines);
    for (const AiscW_t &shape : qAsConst(g_aisc_w_shapes))
        checkSizes(std::isfinite(shape.d) && std::isfinite(shape.bf) && std::isfinite(shape.tw) &&
                   std::isfinite(shape.tf) && std::isfinite(shape.k1));

    for (const QString &piece : QString::fromUtf8(bytes).split(QRegularExpression("[,\n]")))
        checkSizes(std::isfinite(fraction2double(piece)));
    return 0;
}
