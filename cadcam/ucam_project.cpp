/*
 * Keeps the project's part list and passes it between the background runs, the cutting sequence
 * and the canvas. Longer work goes through startRun(), whose run reports back to the update slots
 * and finally to runEnded(). Most entry points first ask whether the project is busy and drop the
 * request if it is; applying settings and starting a new project wait on a timer instead. Once
 * parts have changed, their paths come first, then the sequence, then the canvas.
 */
#include <cam/camcore.h>
#include <cam/camsequence.h>
#include <cam/kimportpart.h>
#include <cam/kparttransform.h>
#include <cam/kprojectprocess.h>
#include <cam/kprojectrun.h>
#include <cam/kselectedpart.h>
#include <cam/ksequencepart.h>
#include <cam/kundorecord.h>
#include <cadcam/camarea.h>
#include <cadcam/ucam.h>
#include <core/kmessage.h>
#include <core/zelcncbase.h>
#include <screen/klabel.h>
#include <screen/kprogressbar.h>

#include <QDebug>

// A reference to the pointer held by KCamProject, not a second pointer: a new vector assigned here
// is at once the one KCamProject uses.
QVector<KImportPart *> *&UCAM::Parts = KCamProject::Parts;

bool UCAM::sideExternal()
{
    return KPartTransform::sideExternal();
}

// A guard for the start of an operation: true means the caller must return without changing
// anything. The refused request is logged and dropped, not queued.
bool UCAM::refusedWhileBusy(const char *operation) const
{
    if (!KCamProject::projectBusy())
        return false;
    qDebug().noquote() << operation << "is not done: the project is busy with"
                       << KCamProject::busyWith();
    return true;
}

void UCAM::handPartsToCanvas()
{
    camArea->updateDxfView(Parts, projectMin, projectMax);
}

// Does not check for a busy project itself, so callers do that first. The kind decides which lists
// the run gets and which slot receives its parts; runEnded() is connected for all kinds.
void UCAM::startRun(RunKind kind, double scale, QVector<KImportPart *> *addList, bool ownsList)
{
    // The vector must exist before the setup is filled, since the setup takes the pointer as it is
    // at that moment.
    if (!Parts)
        Parts = new QVector<KImportPart *>;
    KProjectRun::Setup setup;
    setup.scale = scale;
    setup.projectParts = Parts;
    setup.addParts = addList;
    setup.boundsMin = &projectMin;
    setup.boundsMax = &projectMax;
    setup.ownsAddParts = ownsList;
    setup.owner = this;
    if (kind == ReprocessRun) {
        setup.mode = 10;
        setup.addParts = nullptr;
    }
    if (kind == GivenPartsRun) {
        // Collects the parts the run adds, for updateCopyView() to select. It is emptied first so
        // that leftovers of an earlier run are not selected too; clear() drops the pointers
        // without deleting the parts.
        if (!copyParts)
            copyParts = new QVector<KImportPart *>;
        copyParts->clear();
        setup.addedParts = copyParts;
    }
    if (kind == ShapeRun)
        qDebug() << "(2)thread->start()";
    if (kind == GivenPartsRun)
        qDebug() << "(3)thread->start()";
    KProjectRun *run = KProjectRun::start(setup);
    projectRun = run;
    projectProcess = run->worker();
    waitBar->setValue(0);
    connect(run, &KProjectRun::progress, waitBar, &KProgressBar::setIntProgress);
    // Import and shape runs redraw while parts arrive and again when done. A run with given parts
    // goes to updateCopyView() instead, because its new parts are to end up selected.
    switch (kind) {
    case ImportRun:
    case ShapeRun:
        connect(run, &KProjectRun::partsUpdated, this, &UCAM::updateView);
        connect(run, &KProjectRun::partsDone, this, &UCAM::updateView);
        break;
    case GivenPartsRun:
        connect(run, &KProjectRun::partsDone, this, &UCAM::updateCopyView);
        break;
    case ReprocessRun:
        connect(run, &KProjectRun::partsDone, this, &UCAM::updateView);
        break;
    }
    connect(run, &KProjectRun::ended, this, &UCAM::runEnded);
}

void UCAM::runEnded()
{
    // Also a run that ended early on the abort request, which sends no report of its own.
    projectRun = nullptr;
    projectProcess = nullptr;
    hideWaitBox();
    reportShortLeads();
}

void UCAM::reportShortLeads()
{
    // A pierce on or next to the part's edge marks the part: the operator hears of it once
    // for each run that placed the leads.
    const double leadSize = camCore().importLeadSize();
    // The limit is half the lead size, the same half that updatePartLead() gets when leads are
    // made: a size of 10 gives 5. The message is given the full size.
    const int count = shortLeadCount(Parts, leadSize / 2);
    if (count > 0)
        kmessage(shortLeadsMessage(count, leadSize), 1);
}

void UCAM::addToProject(QVector<KImportPart *> *parts)
{
    if (refusedWhileBusy("UCAM::addToProject(AddParts)"))
        return;
    showWaitBox();
    startRun(GivenPartsRun, 1.0, parts);
}

void UCAM::addCADToProject()
{
    qDebug() << "UCAM::addCADToProject(AddParts)" << static_cast<void *>(KCamProject::CadParts);
    addToProject(KCamProject::CadParts);
}

// Adds one part directly, without a run. Paths and leads are made before the part joins the list.
// From then on the project owns it, as clearProject() deletes the parts in the list; a refused
// part stays with the caller.
void UCAM::addPartToProject(KImportPart *part)
{
    if (!part || refusedWhileBusy("UCAM::addPartToProject(KImportPart*)"))
        return;
    if (!Parts)
        Parts = new QVector<KImportPart *>;
    ZelCNCBase &core = camCore();
    const bool external = sideExternal();
    // The stored kerf is the project's, whichever side it is taken on: a re-process run
    // compares it with the project's kerf to tell whether the leads must be made anew.
    part->updatePaths(core.importKerf(), external);
    part->updatePartLead(core.importLeadSize() / 2, external, false, nullptr);
    Parts->append(part);
    updateParts();
    generateSequenceList(&SequenceList);
    handPartsToCanvas();
}

// Works in two passes: parts with several contours are split into single ones, then duplicates are
// dropped. Splitting comes first so that the pieces are compared as well.
void UCAM::validateParts(QVector<KImportPart *> *parts)
{
    if (!parts || parts->isEmpty())
        return;
    int next = parts->last()->path_id + 1;
    for (int i = 0; i < parts->size(); ++i) {
        KImportPart *part = parts->at(i);
        // Takes contours from the end until one is left. With a last path_id of 7, a part of three
        // contours keeps its first, while piece 8 gets the third and piece 9 the second.
        while (part->import_2d && part->import_2d->size() > 1) {
            auto *piece = new KImportPart(next++, part->layer);
            piece->appendCmd(part->import_2d->takeLast());
            parts->append(piece);
        }
    }
    for (int i = 0; i < parts->size(); ++i) {
        int j = i + 1;
        while (j < parts->size()) {
            // Asked in both directions, since one part may count as a duplicate of the other and
            // not the reverse. The part found to be the duplicate is the one that goes.
            if (parts->at(i)->isDuplicate(parts->at(j))) {
                parts->remove(j);
            } else if (parts->at(j)->isDuplicate(parts->at(i))) {
                // The next part slides into place i, so the comparison starts over at i + 1 for
                // it.
                parts->remove(i);
                j = i + 1;
            } else {
                ++j;
            }
        }
    }
}

int UCAM::updateParts()
{
    if (!Parts || refusedWhileBusy("UCAM::updateParts()"))
        return 0;
    return updatePartPaths(Parts);
}

void UCAM::generateSequenceList(QList<KSequencePart *> *list)
{
    if (!list)
        return;
    // Compared by address: the page's own list is rebuilt by makeSequence(), while any other list
    // has its entries deleted and is filled part by part. Pointers to old entries of such a list
    // are invalid afterwards.
    if (list == &SequenceList) {
        makeSequence(Parts);
    } else {
        qDeleteAll(*list);
        list->clear();
        if (Parts) {
            for (KImportPart *part : qAsConst(*Parts))
                part->addToSequenceList(list);
        }
    }
    if (Parts)
        ProjectChanged.store(false);
}

void UCAM::refreshSequenceList()
{
    makeSequence(Parts);
}

void UCAM::resetSequenceNumber()
{
    // The canvas counts from 0 and the field from 1, so 0 here goes with the text "1".
    camArea->sequenceNext = 0;
    camArea->update();
    if (sequenceNumberDisplay)
        sequenceNumberDisplay->setText(QStringLiteral("1"));
}

void UCAM::updateView()
{
    if (refusedWhileBusy("UCAM::updateView()"))
        return;
    hideWaitBox();
    camArea->hidePaths = false;
    handPartsToCanvas();
}

void UCAM::updateViewParts()
{
    if (refusedWhileBusy("UCAM::updateViewParts()"))
        return;
    hideWaitBox();
    camArea->hidePaths = true;
    handPartsToCanvas();
}

void UCAM::updateCopyView()
{
    if (refusedWhileBusy("UCAM::updateCopyView()"))
        return;
    hideWaitBox();
    if (!copyParts)
        return;
    handPartsToCanvas();
    // Moves the entries out one by one, so a second call finds the list empty and selects nothing
    // twice.
    while (!copyParts->isEmpty()) {
        KSelectedPart entry;
        entry.part = copyParts->takeFirst();
        camArea->selection.append(entry);
    }
    camArea->updateHighlight();
}

void UCAM::applyDone()
{
    if (refusedWhileBusy("UCAM::applyDone()"))
        return;
    handPartsToCanvas();
}

void UCAM::slotPartChanged(KImportPart *)
{
    camArea->update();
}

void UCAM::updatePart(KImportPart *)
{
    camArea->update();
}

void UCAM::updatePartLeads(KImportPart *part)
{
    if (!part || refusedWhileBusy("UCAM::updatePartLeads(KImportPart*)"))
        return;
    KPartTransform::remakeLeads(part);
}

// Prepares parts that are not in the project yet, with the same kerf, side and half lead size as
// addPartToProject(), but leaves the part list and the sequence alone.
void UCAM::updateAddParts(QVector<KImportPart *> *parts)
{
    if (!parts || refusedWhileBusy("UCAM::updateAddParts(QVector<KImportPart*>*)"))
        return;
    ZelCNCBase &core = camCore();
    const bool external = sideExternal();
    for (KImportPart *part : qAsConst(*parts)) {
        part->updatePaths(core.importKerf(), external);
        part->updatePartLead(core.importLeadSize() / 2, external, false, nullptr);
    }
}

void UCAM::visibilityChanged(bool) {}

// A request that comes while the timer is active adds nothing: the one already waiting will do for
// both.
void UCAM::applyProjectSettings()
{
    if (ApplySettingsTimer.isActive()) {
        qDebug() << "ApplySettingsTimer.isActive()";
        return;
    }
    doProjectSettings();
}

void UCAM::doProjectSettings()
{
    if (kproject_processing.load() != 0 || KCamProject::projectBusy()) {
        qDebug() << "if (kproject_processing), start the timer";
        ApplySettingsTimer.start(250);
        return;
    }
    ApplySettingsTimer.stop();
    showWaitBox();
    startRun(ReprocessRun, 1.0, nullptr);
}

void UCAM::slotNewProject()
{
    if (kproject_processing.load() != 0 || KCamProject::projectBusy()) {
        // Asks the work in progress to stop early. The project is not cleared until a later call
        // finds it idle, so no part is deleted under a running worker.
        kproject_processing_abort_request.store(1, std::memory_order_release);
        if (!NewProjectTimer.isActive())
            NewProjectTimer.start(250);
        return;
    }
    NewProjectTimer.stop();
    // The request must be withdrawn before the next run, which would otherwise find it still set.
    kproject_processing_abort_request.store(0, std::memory_order_release);
    clearProject();
    if (!Parts)
        Parts = new QVector<KImportPart *>;
    camArea->clearHighlight();
    projectMin = QPointF(0, 0);
    projectMax = QPointF(0, 0);
    resetSequenceNumber();
    handPartsToCanvas();
}

void UCAM::clearProject()
{
    clearUndoLists();
    addedFiles.clear();
    if (Parts) {
        // Each part leaves the list before it is deleted, so the list holds no pointer to a
        // deleted part. The empty vector itself is kept for reuse.
        while (!Parts->isEmpty())
            delete Parts->takeFirst();
    }
    if (copyParts)
        copyParts->clear();
    clearSequence();
}
