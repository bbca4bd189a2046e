// Fuzz target: a DXF drawing file, text or binary form, read end to end by one walker kept
// from input to input, then the part list of all its layers nested and ordered. A walk that
// gives false leaves a text and no layers; one that gives true leaves no block being read, and
// every point and radius of every listed part and hole, and every control point of its
// splines, is finite.
#include "fuzzsupport.h"

#include <cam/dxf/kdxf.h>
#include <cam/dxf/kdxfgenerator.h>
#include <cam/importlayers.h>
#include <cam/kimportpart.h>
#include <nc/k3spline.h>
#include <nc/kimport2d.h>

#include <QFile>
#include <QStringList>

#include <cmath>

namespace
{

bool finitePoint(const X3Point &p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

void checkPart(const KImportPart *part, int depth)
{
    if (depth > 1000)
        zelFuzzFail("a hole tree deeper than the parts");
    if (part->import_2d)
        for (const KImport2D *s : *part->import_2d)
            if (!finitePoint(s->start) || !finitePoint(s->end) || !finitePoint(s->center) ||
                !std::isfinite(s->rx) || !std::isfinite(s->ry))
                zelFuzzFail("a listed segment that is not finite");
    if (part->import_2d)
        for (const KImport2D *s : *part->import_2d)
            if (s->spline)
                for (const cavc_point &p : s->spline->control_list)
                    if (!std::isfinite(p.x) || !std::isfinite(p.y))
                        zelFuzzFail("a listed spline with a control point that is not finite");
    if (part->children)
        for (const KImportPart *hole : *part->children)
            checkPart(hole, depth + 1);
}

} // namespace

ZEL_FUZZ_TARGET(dxf)(const uint8_t *data, size_t size)
{
    // Larger drawings only repeat what smaller ones reach.
    constexpr size_t MaxInputBytes = 65536;
    zelFuzzStart();
    // Nested blocks multiply; a smaller bound than the program's keeps a run short.
    KDxfGenerator::maxPlacedParts = 20000;
    KDxfGenerator::maxMergedParts = 20000;
    if (size > MaxInputBytes)
        return 0;
    static KDxf walker;
    const QString path = zelFuzzFolder() + QStringLiteral("/drawing.dxf");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            zelFuzzFail("the drawing cannot be written");
    }
    if (!walker.openDxf(path)) {
        if (walker.lastError().isEmpty())
            zelFuzzFail("a failed walk without a text");
        if (!ImportLayers.isEmpty() || !DxfBlocks.isEmpty() || !walker.generator()->inserts.empty())
            zelFuzzFail("a failed walk left parts, blocks or INSERTs");
        return 0;
    }
    if (!walker.lastError().isEmpty())
        zelFuzzFail("a walk that gave true with a text");
    if (CurrentBlock || ImportProgress.load() != -1)
        zelFuzzFail("a walk left a block open or its progress running");
    QStringList layers = cdrLayers();
    QVector<KImportPart *> *list = createPartList(&layers, 0.001, false);
    if (!list)
        zelFuzzFail("no part list");
    for (const KImportPart *part : *list)
        checkPart(part, 0);
    qDeleteAll(*list);
    delete list;
    clearImportLayers();
    return 0;
}
