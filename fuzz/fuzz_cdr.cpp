// Fuzz target: the CorelDRAW reader. The bytes, read as drawing calls one a line (the form of
// tests/cam/cdrcalls.h: callback names, drawPath with its elements; numbers kept within
// +-393.7, at most 10,000 mm in any unit), are played onto a KCdrGenerator; every segment must
// then be finite, every segment of a part must start where the one before it ended, and every
// part must carry its layer's name. Then the bytes are written to a file that KCdr::openCDR
// reads: a result other than 0 must leave no import layer and a text in lastError(), and
// ImportProgress must be back at -1.
#include "fuzzsupport.h"

#include <cam/cdr/kcdr.h>
#include <cam/cdr/kcdrgenerator.h>
#include <cam/importlayers.h>
#include <cam/kimportlayer.h>
#include <cam/kimportpart.h>
#include <nc/kimport2d.h>
#include <tests/cam/cdrcalls.h>

#include <QFile>

#include <cmath>

namespace
{

void checkCdrLayers()
{
    for (const KImportLayer *layer : qAsConst(ImportLayers)) {
        for (const KImportPart *part : layer->parts) {
            if (part->layer != layer->name)
                zelFuzzFail("a part carries another layer's name", part->layer);
            const KImport2D *previous = nullptr;
            for (const KImport2D *s : *part->import_2d) {
                if (!zelFuzzFinite(s->start) || !zelFuzzFinite(s->end) ||
                    !zelFuzzFinite(s->center) || !std::isfinite(s->rx) || !std::isfinite(s->ry))
                    zelFuzzFail("a segment holds a number that is not finite");
                if (previous && (previous->end.x != s->start.x || previous->end.y != s->start.y))
                    zelFuzzFail("a segment does not start where the one before it ended");
                previous = s;
            }
        }
    }
}

} // namespace

ZEL_FUZZ_TARGET(cdr)(const uint8_t *data, size_t size)
{
    // Calls of a few hundred lines reach every path; larger ones only take longer.
    constexpr size_t MaxInputBytes = 32 * 1024;
    zelFuzzStart();
    if (size > MaxInputBytes)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    {
        librevenge::KCdrGenerator generator;
        cdrtest::play(bytes, generator, 10000 / 25.4);
        checkCdrLayers();
    }
    clearImportLayers();

    const QString path = zelFuzzFolder() + QStringLiteral("/drawing.cdr");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size())
            zelFuzzFail("the drawing cannot be written");
    }
    KCdr reader;
    const int result = reader.openCDR(path);
    if (result != 0 && (!ImportLayers.isEmpty() || reader.lastError().isEmpty()))
        zelFuzzFail("a failed read left layers or no text");
    if (result == 0)
        checkCdrLayers();
    if (ImportProgress.load() != -1)
        zelFuzzFail("the read left its progress running");
    clearImportLayers();
    return 0;
}
