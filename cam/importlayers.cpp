#include <cam/importlayers.h>

#include <cam/camcore.h>
#include <cam/contourpasses.h>
#include <cam/kimportlayer.h>
#include <cam/kimportpart.h>
#include <core/zelcncbase.h>
#include <nc/kimport2d.h>

#include <QDebug>

QVector<KImportLayer *> ImportLayers;
QVector<KImport2D *> PreviewList;
const char *const LayerColours[LayerColourCount] = {"#000000", "#B00000", "#00c600", "#7f2eff",
                                                    "#f716bd", "#ff5500", "#ffbb00"};
std::atomic<int> ImportProgress{-1};

namespace
{

std::atomic<bool> ImportReadHeld{false};

} // namespace

bool beginImportRead()
{
    bool expected = false;
    return ImportReadHeld.compare_exchange_strong(expected, true, std::memory_order_acq_rel);
}

void endImportRead()
{
    ImportReadHeld.store(false, std::memory_order_release);
}

bool importReadRunning()
{
    return ImportReadHeld.load(std::memory_order_acquire);
}

namespace
{

// One run of a list operation as ImportProgress shows it: 0 from its start, rising by the
// stretches of per mille its stages take, 1000 when done, -1 again once it has returned.
// Only the running operation writes the value.
class ProgressRun
{
public:
    ProgressRun() { ImportProgress.store(0); }
    ~ProgressRun() { ImportProgress.store(-1); }
    ProgressRun(const ProgressRun &) = delete;
    ProgressRun &operator=(const ProgressRun &) = delete;

    // `done` of `total` steps of the stretch from `from` to `to`.
    void step(int from, int to, qint64 done, qint64 total)
    {
        reach(total > 0 ? from + int((to - from) * done / total) : to);
    }
    void reach(int permille)
    {
        if (permille > ImportProgress.load(std::memory_order_relaxed))
            ImportProgress.store(permille);
    }
    void finish() { reach(1000); }
};

void emptyPreviewList()
{
    qDeleteAll(PreviewList);
    PreviewList.clear();
}

// The segments of the last preview go at exit with the list that holds them (defined above, so
// destroyed after this).
static const struct PreviewListOwner {
    ~PreviewListOwner() { emptyPreviewList(); }
} previewListOwner;

// The clean-up of sortPathesInLayers, stepping `run` (when given) layer by layer by the parts
// done over the stretch from `from` to `to`.
void cleanLayers(ProgressRun *run, int from, int to)
{
    const double tol = mergeTolerance();
    qint64 total = 0;
    for (const KImportLayer *layer : qAsConst(ImportLayers))
        total += layer->parts.size();
    qint64 done = 0;
    for (KImportLayer *layer : qAsConst(ImportLayers)) {
        QVector<KImportPart *> &parts = layer->parts;
        done += parts.size();
        int kept = 0;
        for (int i = 0; i < parts.size(); ++i) {
            KImportPart *part = parts[i];
            if (part->isContourEmpty())
                delete part;
            else
                parts[kept++] = part;
        }
        parts.resize(kept);
        checkContoursConnection(&parts, tol);
        if (run)
            run->step(from, to, done, total);
    }
    for (KImportLayer *layer : qAsConst(ImportLayers)) {
        for (KImportPart *part : qAsConst(layer->parts))
            part->checkClosedPart();
    }
}

// Deep copies of the non-empty parts of the named layers, in layer and reading order; with
// `layerNames`, each copy is named after the layer it came from.
QVector<KImportPart *> *copyParts(const QStringList *layers, bool layerNames, ProgressRun &run,
                                  int from, int to)
{
    auto *list = new QVector<KImportPart *>;
    if (!layers)
        return list;
    QVector<KImportLayer *> chosen;
    qint64 total = 0;
    for (KImportLayer *layer : qAsConst(ImportLayers)) {
        if (layers->contains(layer->name, Qt::CaseSensitive)) {
            chosen.append(layer);
            total += layer->parts.size();
        }
    }
    qint64 done = 0;
    for (KImportLayer *layer : qAsConst(chosen)) {
        for (KImportPart *part : qAsConst(layer->parts)) {
            ++done;
            if (part->isContourEmpty())
                continue;
            auto *copy = new KImportPart(part);
            if (layerNames)
                copy->layer = layer->name;
            list->append(copy);
            run.step(from, to, done, total);
        }
    }
    run.reach(to);
    return list;
}

// Nests the parts as holes of each other, orients them and orders them for cutting.
void orderParts(QVector<KImportPart *> *list, ProgressRun &run, int from, int to)
{
    sortContours(list);
    run.step(from, to, 2, 4);
    fixContoursDirection(list);
    run.step(from, to, 3, 4);
    sortCuttingSequence(list);
    run.reach(to);
}

} // namespace

KImportLayer *addImportLayer()
{
    auto *layer = new KImportLayer;
    ImportLayers.append(layer);
    layer->name = QString::number(ImportLayers.size());
    return layer;
}

void appendContour(QVector<KImportPart *> *list, KImportPart *part)
{
    if (list)
        list->append(part);
}

void clearImportLayers()
{
    for (int i = 0; i < ImportLayers.size(); ++i) {
        KImportLayer *layer = ImportLayers[i];
        ImportLayers[i] = nullptr;
        delete layer;
    }
    ImportLayers.clear();
}

QStringList cdrLayers()
{
    QStringList names;
    names.reserve(ImportLayers.size());
    for (const KImportLayer *layer : qAsConst(ImportLayers))
        names.append(layer->name);
    qDebug() << "cdrLayers()::count" << names.size();
    return names;
}

void fillLayerBound(QStringList *layers, QPointF *min, QPointF *max)
{
    if (!layers || !min || !max)
        return;
    for (const KImportLayer *layer : qAsConst(ImportLayers)) {
        if (!layers->contains(layer->name, Qt::CaseSensitive))
            continue;
        for (const KImportPart *part : layer->parts)
            part->fillBound_old(min, max);
    }
}

void sortPathesInLayers(double tolerance)
{
    Q_UNUSED(tolerance);
    cleanLayers(nullptr, 0, 0);
}

QVector<KImportPart *> *createPartList(QStringList *layers, double tolerance, bool keepOrder)
{
    Q_UNUSED(tolerance);
    ProgressRun run;
    emptyPreviewList();
    cleanLayers(&run, 0, 500);
    QVector<KImportPart *> *list = copyParts(layers, false, run, 500, keepOrder ? 1000 : 800);
    if (!keepOrder)
        orderParts(list, run, 800, 1000);
    run.finish();
    qDebug() << "createPartList()::parts" << list->size();
    return list;
}

QVector<KImport2D *> *cdrMoveList(QStringList *layers, bool keepOrder, double tolerance)
{
    Q_UNUSED(tolerance);
    ProgressRun run;
    emptyPreviewList();
    const bool optimise = !keepOrder && camCore().dxfPathOptimisation();
    if (optimise)
        cleanLayers(&run, 0, 400);
    QVector<KImportPart *> *copies = copyParts(layers, true, run, optimise ? 400 : 0, 600);
    if (optimise)
        orderParts(copies, run, 600, 800);
    const int from = optimise ? 800 : 600;
    for (int i = 0; i < copies->size(); ++i) {
        KImportPart *part = (*copies)[i];
        (*copies)[i] = nullptr;
        part->copyPath(&PreviewList);
        delete part;
        run.step(from, 1000, i + 1, copies->size());
    }
    delete copies;
    run.finish();
    qDebug() << "cdrMoveList()::segments" << PreviewList.size();
    return &PreviewList;
}
