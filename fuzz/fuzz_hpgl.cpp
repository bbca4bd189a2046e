// Fuzz target: an HPGL plotter file. The bytes become a file that KHpgl reads into the import
// layers, then a part list of every layer is taken as the import panel takes it. No segment
// may hold a coordinate that is not finite or go nowhere, the segments of a part must meet end
// to start within the reader's part rule, and every part must carry its layer's name.
#include "fuzzsupport.h"

#include <cam/importlayers.h>
#include <cam/khpgl.h>
#include <cam/kimportlayer.h>
#include <cam/kimportpart.h>
#include <nc/kimport2d.h>
#include <support/testfiles.h>

#include <cmath>

namespace
{

// Drawings of a few hundred commands reach every path; larger ones only take longer.
constexpr size_t MaxInputBytes = 32 * 1024;

bool finite(const X3Point &p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

void checkLayers()
{
    for (const KImportLayer *layer : qAsConst(ImportLayers)) {
        for (const KImportPart *part : layer->parts) {
            if (part->layer != layer->name)
                zelFuzzFail("a part carries another layer's name", part->layer);
            const KImport2D *previous = nullptr;
            for (const KImport2D *s : *part->import_2d) {
                if (!finite(s->start) || !finite(s->end) || !finite(s->center))
                    zelFuzzFail("a segment holds a coordinate that is not finite");
                if (s->noMove())
                    zelFuzzFail("a segment goes nowhere");
                if (previous && (std::fabs(previous->end.x - s->start.x) >= 1e-4 ||
                                 std::fabs(previous->end.y - s->start.y) >= 1e-4))
                    zelFuzzFail("a part's segments do not meet", layer->name);
                previous = s;
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    const QString path = zelFuzzFolder() + QStringLiteral("/drawing.plt");
    if (!writeTestFile(path, zelFuzzBytes(data, size)))
        zelFuzzFail("cannot write the drawing", path);

    KHpgl reader;
    if (!reader.openHPGL(path))
        zelFuzzFail("cannot read the drawing", reader.lastError());
    checkLayers();
    if (ImportProgress.load() != -1)
        zelFuzzFail("the progress of the read stays after it");

    QStringList layers = cdrLayers();
    QVector<KImportPart *> *parts = createPartList(&layers, 0, false);
    qDeleteAll(*parts);
    delete parts;
    clearImportLayers();
    return 0;
}
