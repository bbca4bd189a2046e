#pragma once

#include <core/qcmdrec.h>
#include <machine/zelcnc.h>
#include <nc/kprgstate.h>

#include <QByteArray>
#include <cmath>
#include <QTemporaryDir>
#include <QVector>
#include <memory>

// A core object whose cutting-on list and tool table the test sets, and otherwise the real one.
class ViewCore : public ZelCNC
{
public:
    QVector<int> cuttingOnMList() const override { return cuttingOn; }
    QVector<int> toolList() const override { return tools; }
    QVector<int> cuttingOn;
    QVector<int> tools;
};

// The core object with HOME in a temporary folder for the test's lifetime.
struct ViewFixture {
    ViewFixture() : home(qgetenv("HOME"))
    {
        qputenv("HOME", dir.path().toLocal8Bit());
        cnc = std::make_unique<ViewCore>();
    }
    ~ViewFixture()
    {
        cnc.reset();
        qputenv("HOME", home);
    }
    ViewFixture(const ViewFixture &) = delete;
    ViewFixture &operator=(const ViewFixture &) = delete;

    QTemporaryDir dir;
    QByteArray home;
    std::unique_ptr<ViewCore> cnc;
};

// Program records built from the values a test gives.
namespace records
{

inline void setTool(QCmdRec &r, int tool)
{
    auto *state = new KPrgState;
    state->toolNumber = tool;
    r.state.prgState = state;
}

inline QCmdRec move(int code, double x0, double y0, double x1, double y1)
{
    QCmdRec r(code);
    r.start = ZelXPoint(x0, y0, 0);
    r.end = ZelXPoint(x1, y1, 0);
    return r;
}

// An XY arc around (cx, cy) with radius r from angle a0 to angle a1 (degrees).
inline QCmdRec arc(double cx, double cy, double r, double a0, double a1, int dir)
{
    const double d = M_PI / 180;
    QCmdRec rec(QCmdRec::CodeArc);
    rec.start = ZelXPoint(cx + r * std::cos(a0 * d), cy + r * std::sin(a0 * d), 0);
    rec.end = ZelXPoint(cx + r * std::cos(a1 * d), cy + r * std::sin(a1 * d), 0);
    rec.center = ZelXPoint(cx, cy, 0);
    rec.arcDir = dir;
    rec.state.plane = 0;
    return rec;
}

inline QCmdRec tech(int code, int techCode, double cx = 0, double cy = 0)
{
    QCmdRec r(code);
    r.techCode = techCode;
    r.center = ZelXPoint(cx, cy, 0);
    return r;
}

} // namespace records
