#include <cam/camcore.h>
#include <cam/camsequence.h>
#include <cam/camshared.h>
#include <cam/contourpasses.h>
#include <cam/kcamproject.h>
#include <cam/kimportpart.h>
#include <cam/kprojectprocess.h>
#include <cam/ksequencepart.h>
#include <cam/kundorecord.h>
#include <core/kmessage.h>
#include <core/zelcncbase.h>

#include <QDebug>
#include <QHash>
#include <QPair>

#include <algorithm>
#include <cmath>

namespace
{

// G-variable of the project's kerf side: 1 internal, 0 external.

bool abortRequested()
{
    return kproject_processing_abort_request.load(std::memory_order_acquire) != 0;
}

void markClosedParts(QVector<KImportPart *> *list)
{
    for (KImportPart *part : qAsConst(*list))
        part->checkClosedPart();
}

// Every part of the trees, holes included, with its numbers of cut paths and islands.
using PathCounts = QHash<const KImportPart *, QPair<int, int>>;

void addPathCounts(const KImportPart *part, PathCounts &counts)
{
    counts.insert(part, qMakePair(part->OutContours.size(), part->OutIslands.size()));
    if (part->children) {
        for (const KImportPart *hole : qAsConst(*part->children))
            addPathCounts(hole, counts);
    }
}

PathCounts pathCounts(const QVector<KImportPart *> &parts)
{
    PathCounts counts;
    for (const KImportPart *part : parts)
        addPathCounts(part, counts);
    return counts;
}

// The holes below the part, at any depth, that their cut paths left without any: too short
// for four kerfs or the smallest contour (removeSmallHoles), or gone in the offset.
int uncutHoles(const KImportPart *part)
{
    int count = 0;
    if (!part->children)
        return 0;
    for (const KImportPart *hole : qAsConst(*part->children)) {
        if (hole->enabled && hole->closed && hole->OutContours.isEmpty() &&
            hole->OutIslands.isEmpty())
            ++count;
        count += uncutHoles(hole);
    }
    return count;
}

// Tells the operator once a run how many holes are not cut, and why.
void reportUncutHoles(const QVector<KImportPart *> &parts)
{
    int count = 0;
    for (const KImportPart *part : parts)
        count += uncutHoles(part);
    if (count > 0)
        kmessage(QStringLiteral("%1 holes are not cut: their cut paths would be shorter than "
                                "four kerfs or than the smallest contour")
                     .arg(count),
                 1);
}

} // namespace

KProjectProcess::KProjectProcess(QObject *parent) : QObject(parent) {}

void KProjectProcess::processSetup(double scale_, QVector<KImportPart *> *projectParts_,
                                   QVector<KImportPart *> *importedParts_, QPointF *boundsMin_,
                                   QPointF *boundsMax_)
{
    scale = scale_;
    projectParts = projectParts_;
    importedParts = importedParts_;
    boundsMin = boundsMin_;
    boundsMax = boundsMax_;
    mode = 0;
}

void KProjectProcess::process()
{
    if (scale < 1e-6 || !projectParts) {
        emit partsDone();
        emit finished();
        return;
    }
    kprojectprocess_id.fetch_add(1);
    kproject_processing_abort_request.store(0, std::memory_order_release);
    if (mode == 10) {
        reprocess();
        return;
    }
    if (!importedParts || importedParts->isEmpty()) {
        emit partsDone();
        emit finished();
        return;
    }
    add();
}

void KProjectProcess::reprocess()
{
    kproject_processing.store(1);
    // The passes below rebuild every part's contours and so drop its cut paths: the counts
    // updatePaths compares with are then always 0. Whether the paths changed is judged against
    // the counts from before the passes instead.
    const PathCounts before = pathCounts(*projectParts);
    checkContoursConnection2(projectParts);
    markClosedParts(projectParts);
    checkContoursDuplicated2(projectParts);
    mergeToClose(projectParts);
    markClosedParts(projectParts);
    sortContours(projectParts);
    fixContoursDirection(projectParts);
    sortCuttingSequence(projectParts);
    updateParts();
    if (pathCounts(*projectParts) != before) {
        clearSequence();
        for (KImportPart *part : qAsConst(*projectParts))
            part->addToSequenceList(&SequenceList);
    } else {
        relinkSequence(&SequenceList, projectParts);
    }
    kproject_processing.store(0);
    emit partsDone();
    emit finished();
}

void KProjectProcess::add()
{
    kproject_processing.store(1);
    m_percent = -1;
    ZelCNCBase &core = camCore();
    const double leadSize = core.importLeadSize();
    const double kerf = core.importKerf();
    // Without the screen's box the project's own bounds serve, from an empty box at the origin.
    QPointF ownMin(0, 0), ownMax(0, 0);
    QPointF *projectMin = boundsMin ? boundsMin : &ownMin;
    QPointF *projectMax = boundsMax ? boundsMax : &ownMax;
    updateBounds(projectParts, projectMin, projectMax);

    QVector<KImportPart *> work;
    QPointF newMin(1e20, 1e20), newMax(-1e20, -1e20);
    const int imported = importedParts->size();
    reportProgress(0, 0, imported);
    for (int i = 0; i < imported; ++i) {
        auto *copy = new KImportPart(importedParts->at(i));
        if (copy->import_2d->isEmpty()) {
            delete copy;
        } else {
            copy->scale(scale, scale, false);
            copy->interpolateSplines();
            copy->fillBound(&newMin, &newMax);
            work.append(copy);
        }
        reportProgress(0, i + 1, imported);
    }
    stepDone(6);

    checkContoursConnection2(&work);
    markClosedParts(&work);
    checkContoursDuplicated2(&work);
    stepDone(7);
    if (abortRequested()) {
        abortRun(work, true);
        return;
    }

    mergeToClose(&work);
    markClosedParts(&work);
    sortContours(&work);
    fixContoursDirection(&work);
    sortCuttingSequence(&work);
    stepDone(9);

    // On a sheet the first drawing keeps the kerf and the longest lead (the lead size) from
    // its edges, so that its cut paths and leads lie on it; the later ones align with it.
    const bool first = projectMax->x() < 0.01;
    const double margin = first && core.nestingSheetWidth() > 0 && core.nestingSheetHeight() > 0
                              ? std::max(kerf, 0.0) + std::max(leadSize, 0.0)
                              : 0.0;
    const double dy = margin + projectMin->y() - newMin.y();
    const double dx = first ? margin + projectMax->x() - newMin.x()
                            : 2 * kerf + core.nestingDistance() + projectMax->x() - newMin.x();
    for (KImportPart *part : qAsConst(work)) {
        part->translatePart(dx, dy);
        projectParts->append(part);
    }
    updateBounds(projectParts, projectMin, projectMax);

    auto *record = new KUndoRecord;
    record->type = 6;
    UndoList.append(record);
    while (!RedoList.isEmpty())
        delete RedoList.takeFirst();
    qDebug() << "UNDO==COPY added in the process" << record->type << UndoList.size();

    if (abortRequested()) {
        abortRun(work, false);
        return;
    }

    const int count = work.size();
    for (int i = 0; i < count; ++i) {
        KImportPart *part = work.at(i);
        record->appendPart(part);
        if (addedParts)
            addedParts->append(part);
        part->updatePaths(kerf, part->external_());
        reportProgress(1, i + 1, count);
    }
    reportUncutHoles(work);
    stepDone(14);
    emit partsDone();

    for (int i = 0; i < count; ++i) {
        KImportPart *part = work.takeFirst();
        part->updatePartLead(leadSize / 2, part->external_(), false, nullptr);
        reportProgress(2, i + 1, count);
        if (abortRequested()) {
            abortRun(work, false);
            return;
        }
    }

    stepDone(15);
    emit partsUpdated();
    makeSequence(projectParts);
    remakeExtLeads();
    qDebug() << "==REMAKE==EXTLEADS==DONE==";
    stepDone(16);
    reportProgress(2, 1, 1);
    // The flag is cleared before the last signals (the working list is empty by now), so that
    // the refresh they cause reads the finished project, ordered after all the worker wrote.
    kproject_processing.store(0);
    emit partsDone();
    emit finished();
}

void KProjectProcess::abortRun(QVector<KImportPart *> &work, bool ownsParts)
{
    kproject_processing.store(0);
    if (ownsParts)
        qDeleteAll(work);
    work.clear();
    emit finished();
}

void KProjectProcess::stepDone(int step)
{
    if (stepHook)
        stepHook(step);
}

void KProjectProcess::reportProgress(int phase, int done, int total)
{
    const int percent = (phase * 100 + (total > 0 ? 100 * done / total : 100)) / 3;
    if (percent > m_percent) {
        m_percent = percent;
        emit progress(percent);
    }
}

bool KProjectProcess::updateParts()
{
    if (!projectParts || projectParts->isEmpty())
        return false;
    ZelCNCBase &core = camCore();
    const double kerf = core.importKerf();
    const double leadSize = core.importLeadSize();
    const bool external = core.getIVariable(KerfSideVariable) == 0;
    bool kerfChanged = false;
    for (const KImportPart *part : qAsConst(*projectParts)) {
        if (std::abs(part->kerf - kerf) > 0.001)
            kerfChanged = true;
    }
    bool changed = false;
    for (KImportPart *part : qAsConst(*projectParts)) {
        if (part->updatePaths(kerf, external) != 0)
            changed = true;
    }
    reportUncutHoles(*projectParts);
    for (KImportPart *part : qAsConst(*projectParts))
        part->updatePartLead(leadSize / 2, external, kerfChanged, nullptr);
    return changed;
}

void KProjectProcess::updateBounds(QVector<KImportPart *> *parts, QPointF *min, QPointF *max)
{
    if (!parts || parts->isEmpty() || !min || !max)
        return;
    QPointF lo(1e20, 1e20), hi(-1e20, -1e20);
    for (const KImportPart *part : qAsConst(*parts))
        part->fillBound(&lo, &hi);
    *min = lo;
    *max = hi;
}
