#pragma once

#include "modelwidgetrig.h"
#include "viewcore.h"

#include <nc/zeljob.h>
#include <screen/kvisualisationcolor.h>
#include <support/coremetatypes.h>

#include <vector>

// The preview's render rig: program records built from a test's values, and the preview
// rendering the main job with a core object, both made for the test.
inline QCmdRec line(int code, double x0, double y0, double x1, double y1, int tool = 0)
{
    QCmdRec r = records::move(code, x0, y0, x1, y1);
    r.state.tool = quint16(tool);
    r.state.incremental = 0; // as after an absolute move
    return r;
}

// A lathe move from (X x0, Z z0) to (X x1, Z z1).
inline QCmdRec turn(double x0, double z0, double x1, double z1, int code = QCmdRec::CodeLine)
{
    QCmdRec r(code);
    r.start = ZelXPoint(x0, 0, z0);
    r.end = ZelXPoint(x1, 0, z1);
    r.state.incremental = 0;
    return r;
}

// A setting record: G number `g` (G59.2 as 592), L and P words and axis words.
inline QCmdRec setting(int g, int l = 0, int p = 0, unsigned mask = 0, double x = 0)
{
    QCmdRec r(QCmdRec::CodeGCode);
    r.techCode = g;
    r.param1 = qint16(l);
    r.param2 = qint16(p);
    r.axisMask = quint16(mask);
    r.center = ZelXPoint(x, 0, 0);
    return r;
}

// The preview rendering the main job, with a core object, both made for the test; the GL
// set-up is taken as done (the render makes no GL call) and the timers are fired by hand.
struct RenderRig {
    RenderRig()
    {
        kept = KJob;
        KJob = &job;
        preview.initialized = true;
        loadVisualisationColors();
    }
    ~RenderRig() { KJob = kept; }
    RenderRig(const RenderRig &) = delete;
    RenderRig &operator=(const RenderRig &) = delete;

    ViewCore &cnc() { return *fixture.cnc; }

    void load(const std::vector<QCmdRec> &recs)
    {
        QVector<QCmdRec *> list;
        for (const QCmdRec &r : recs)
            list.append(new QCmdRec(&r));
        job.changeProgram(&list);
        qDeleteAll(list);
    }
    // A job changed: the start after the 200 ms delay and every block after it.
    void render()
    {
        preview.changeProgramL();
        preview.renderPrgStart();
        while (preview.renderBlockTimer.isActive())
            preview.renderBlock();
    }
    QVector<double> vertex(int i) const
    {
        const std::vector<float> &v = preview.vertices;
        return {v.at(3 * i), v.at(3 * i + 1), v.at(3 * i + 2)};
    }
    int vertexCount() const { return int(preview.vertices.size() / 3); }
    // X of every vertex.
    QVector<double> xs() const
    {
        QVector<double> out;
        for (int i = 0; i < vertexCount(); ++i)
            out << preview.vertices.at(3 * i);
        return out;
    }

    ViewFixture fixture;
    ZelJob job{nullptr, false};
    RecordingModelWidget preview;
    ZelJob *kept = nullptr;
};
