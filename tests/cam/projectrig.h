#pragma once

// The CAM project of the engine tests: the project's part list, its box, the undo lists, the
// sequence and the worker's flags and seams, made fresh for one test and released after, with
// a stand-in core object (kerf 1, lead size 8, part distance 0.2, kerf side 0), and runs of the
// processing worker as the CAM page starts them.
#include <cam/kcamproject.h>
#include <cam/kimportpart.h>
#include <cam/klead.h>
#include <cam/kprojectprocess.h>
#include <cam/kprojectrun.h>
#include <cam/ksequencepart.h>
#include <cam/kundorecord.h>
#include <support/fakecorebase.h>

#include <QObject>
#include <QPointF>
#include <QSignalSpy>
#include <QVector>

#include <functional>

class Project
{
public:
    Project()
    {
        m_parts = KCamProject::Parts;
        KCamProject::Parts = parts;
        KCamProject::Changed.store(false);
        core.variables[8750] = 0;
        core.variables[8751] = 0;
        core.camImportKerf = 1;
        core.camImportLeadSize = 8;
        core.nestDistance = 0.2;
    }
    ~Project()
    {
        LeadSearchTrialHook = nullptr;
        kproject_processing_abort_request.store(0);
        clearSequence();
        qDeleteAll(UndoList);
        UndoList.clear();
        qDeleteAll(RedoList);
        RedoList.clear();
        qDeleteAll(*parts);
        delete parts;
        KCamProject::Parts = m_parts;
    }
    Project(const Project &) = delete;
    Project &operator=(const Project &) = delete;

    // Adds the parts (the worker copies them; they are released here) at scale 1.
    bool add(QVector<KImportPart *> imported,
             const std::function<void(KProjectProcess &)> &prepare = {})
    {
        const bool done = run(1.0, parts, &imported, prepare);
        qDeleteAll(imported);
        return done;
    }
    // Re-processes the project (mode 10).
    bool reprocess() { return run(1.0, parts, nullptr, {}, 10); }

    // One run as the CAM page starts it (KProjectRun), awaited to its end. Each report the
    // run gives counts and reads every lead of the project.
    bool run(double scale, QVector<KImportPart *> *list, QVector<KImportPart *> *imported,
             const std::function<void(KProjectProcess &)> &prepare = {}, int mode = 0)
    {
        KProjectRun::Setup setup;
        setup.scale = scale;
        setup.projectParts = list;
        setup.addParts = imported;
        setup.boundsMin = &min;
        setup.boundsMax = &max;
        setup.mode = mode;
        KProjectRun *started = KProjectRun::start(setup, prepare);
        QSignalSpy ended(started, &KProjectRun::ended);
        QObject::connect(started, &KProjectRun::partsDone, [this, list] {
            ++partsDone;
            readLeads(list);
        });
        QObject::connect(started, &KProjectRun::partsUpdated, [this, list] {
            ++partsUpdated;
            readLeads(list);
        });
        QObject::connect(started, &KProjectRun::progress,
                         [this](int percent) { progress << percent; });
        return ended.wait(60000) && !KCamProject::projectBusy();
    }

    // What the reports saw: their numbers, the progress, and at the last report every lead's
    // points summed and the leads counted.
    int partsDone = 0;
    int partsUpdated = 0;
    QVector<int> progress;
    double leadSum = 0.0;
    int leadCount = 0;

    FakeCoreBase core;
    ScopedCoreObject scope{&core};
    QVector<KImportPart *> *parts = new QVector<KImportPart *>;
    QPointF min{0, 0};
    QPointF max{0, 0};

private:
    void readLeads(QVector<KImportPart *> *list)
    {
        leadSum = 0.0;
        leadCount = 0;
        if (!list)
            return;
        for (KImportPart *part : qAsConst(*list))
            readLeads(part);
    }
    void readLeads(KImportPart *part)
    {
        for (const KLead *lead : qAsConst(part->leads)) {
            leadSum += lead->x0 + lead->y0 + lead->x1 + lead->y1 + lead->x2 + lead->y2 + lead->x3 +
                       lead->y3 + lead->radius0;
            ++leadCount;
        }
        if (part->children) {
            for (KImportPart *hole : qAsConst(*part->children))
                readLeads(hole);
        }
    }

    QVector<KImportPart *> *m_parts;
};
