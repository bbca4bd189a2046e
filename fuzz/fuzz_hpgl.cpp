// Fuzz target: an HPGL plotter file. The bytes become a file that KHpgl reads into the import
// layers, then a part list of every layer is taken as the import panel takes it. No segment
// may hold a coordinate that is not finite or go nowhere, the segments of a part must meet end
// to start within the reader's part rule, and every part must carry its layer's name. The
// parts then go through the project processing as the CAM screen runs it (lead size 5, kerf
// 1, the lead an arc from the centre), and the job's parser must take the plasma program of
// the cutting sequence.
#include "fuzzsupport.h"

#include <cam/importlayers.h>
#include <cam/kcamproject.h>
#include <cam/khpgl.h>
#include <cam/kimportlayer.h>
#include <cam/kimportpart.h>
#include <cam/kprojectprocess.h>
#include <cam/ksequencepart.h>
#include <cam/kundorecord.h>
#include <core/qcmdrec.h>
#include <nc/cprogram.h>
#include <nc/kimport2d.h>
#include <nc/nclist.h>
#include <support/fakecorebase.h>
#include <support/testfiles.h>

#include <QPointF>
#include <QStringList>
#include <cmath>

namespace
{

void checkHpglLayers()
{
    for (const KImportLayer *layer : qAsConst(ImportLayers)) {
        for (const KImportPart *part : layer->parts) {
            if (part->layer != layer->name)
                zelFuzzFail("a part carries another layer's name", part->layer);
            const KImport2D *previous = nullptr;
            for (const KImport2D *s : *part->import_2d) {
                if (!zelFuzzFinite(s->start) || !zelFuzzFinite(s->end) || !zelFuzzFinite(s->center))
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

// The parts added to an empty project, the program of its sequence parsed.
void checkProgram(QVector<KImportPart *> *imported)
{
    QVector<KImportPart *> project;
    QVector<KImportPart *> *const kept = KCamProject::Parts;
    KCamProject::Parts = &project;
    QPointF min(0, 0), max(0, 0);
    KProjectProcess worker;
    worker.processSetup(1.0, &project, imported, &min, &max);
    worker.process();
    QStringList lines{QStringLiteral("G90 G91.1 G40 G17"), QStringLiteral("G21")};
    KSequencePart::CurrentLayer = -1;
    QStringList codes;
    for (KSequencePart *entry : qAsConst(SequenceList))
        entry->printPlasmaCodes(&codes, QPointF(0, 0));
    lines += codes.join(QString()).split(QStringLiteral("\r\n"));
    lines << QStringLiteral("M30");
    clearSequence();
    qDeleteAll(UndoList);
    UndoList.clear();
    qDeleteAll(RedoList);
    RedoList.clear();
    qDeleteAll(project);
    KCamProject::Parts = kept;

    FakeCoreBase parserCore;
    parserCore.setMetricModes();
    ScopedCoreObject scope(&parserCore);
    NCList list;
    list.load(&lines);
    QVector<QCmdRec *> records;
    CProgram parser(nullptr);
    parser.cprog = &records;
    parser.loadSubList(&list);
    const int result = parser.MakeProgram(&list, true);
    qDeleteAll(records);
    if (result != 0)
        zelFuzzFail("the parser refuses the program the CAM writes",
                    QStringLiteral("result %1 at line %2: %3")
                        .arg(result)
                        .arg(parser.lineIndex + 1)
                        .arg(list.text(parser.lineIndex)));
}

} // namespace

ZEL_FUZZ_TARGET(hpgl)(const uint8_t *data, size_t size)
{
    // Drawings of a few hundred commands reach every path; larger ones only take longer.
    constexpr size_t MaxInputBytes = 32 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    FakeCoreBase core;
    core.camImportLeadSize = 5;
    core.camImportLeadStyle = 3;
    core.camImportKerf = 1;
    ScopedCoreObject scope(&core);
    const QString path = zelFuzzFolder() + QStringLiteral("/drawing.plt");
    if (!writeTestFile(path, zelFuzzBytes(data, size)))
        zelFuzzFail("cannot write the drawing", path);

    KHpgl reader;
    if (!reader.openHPGL(path))
        zelFuzzFail("cannot read the drawing", reader.lastError());
    checkHpglLayers();
    if (ImportProgress.load() != -1)
        zelFuzzFail("the progress of the read stays after it");

    QStringList layers = cdrLayers();
    QVector<KImportPart *> *parts = createPartList(&layers, 0, false);
    checkProgram(parts);
    qDeleteAll(*parts);
    delete parts;
    clearImportLayers();
    return 0;
}
