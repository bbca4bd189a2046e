#pragma once

#include <core/zelxpoint.h>

#include <QString>
#include <QVector>
#include <cstdint>
#include <functional>

class KImport2D;
class KRuler;
class QCmdRec;
class QWidget;
class ZelJob;

// NCViewBase: the 2D toolpath view as the screens reach it. The toolpath view's folder
// registers the maker of its view at start; the view widget implements this interface and
// emits scaleChanged(double), viewportChanged(double, double, double) and
// mouseChanged(double, double) as its zoom, visible area and pointer position change. GUI
// thread.
class NCViewBase
{
public:
    virtual ~NCViewBase() = default;
    // The ruler pair its owner hands over after construction; not owned.
    virtual void setRulers(KRuler *horizontal, KRuler *vertical) = 0;
    // Set up as the view of the work screen.
    virtual void initWorkview() {}
    // The zoom by `factor`, around the centre with `keepCentre`; the whole program fitted in;
    // the ruler, the dimensions and the work area shown or hidden.
    virtual void setScale(double factor, bool keepCentre)
    {
        (void)factor;
        (void)keepCentre;
    }
    virtual void fitToViewRefresh() {}
    virtual void toggleRuler() {}
    virtual void toggleDimension() {}
    virtual void toggleWorkArea() {}
    // Free-text overlay `id` added or removed; whether the view has overlays to remove from.
    virtual void appendSmessage(int id, const QString &text)
    {
        (void)id;
        (void)text;
    }
    virtual bool removeSmessage(int id)
    {
        (void)id;
        return false;
    }
    // The machine position of a position report.
    virtual void updatePosition(ZelXPoint p, uint32_t driveCode, int work)
    {
        (void)p;
        (void)driveCode;
        (void)work;
    }
    // The run display: the trace of what was cut forgotten; the first rapid fixed after one
    // was added at the start point; the scene rebuilt (and fitted); the cut line numbers of
    // the run.
    virtual void resetTrace() {}
    virtual void fixFirstG0() {}
    virtual void makeScene(bool fit) { (void)fit; }
    virtual void updateCutLineNumber(int index, int line)
    {
        (void)index;
        (void)line;
    }
    // Marker `index` moved to the point (work coordinates); the work offset that places the
    // program.
    virtual void moveMarker(int index, const ZelXPoint &p)
    {
        (void)index;
        (void)p;
    }
    virtual void setViewWorkOffset(double x, double y)
    {
        (void)x;
        (void)y;
    }
    // The program shown: a record list (not owned), the job file read anew, the parsed job,
    // the contours of a drawing import (kept or replaced, fitted or not, shifted by dx, dy).
    virtual void changeProgram(QVector<QCmdRec *> *records) { (void)records; }
    virtual void changeProgramFile(const QString &name) { (void)name; }
    virtual void changeProgramL(ZelJob *job) { (void)job; }
    virtual void changeProgram(QVector<KImport2D *> *parts, bool keep, bool fit, double dx,
                               double dy)
    {
        (void)parts;
        (void)keep;
        (void)fit;
        (void)dx;
        (void)dy;
    }
    // The phantom program (the records are the caller's) shown or removed.
    virtual void loadPhantome(QVector<QCmdRec *> *records) { (void)records; }
    virtual void clearPhantome() {}
    // The scene moved by dx, dy pixels.
    virtual void moveScene(double dx, double dy)
    {
        (void)dx;
        (void)dy;
    }
    // The phantom counted as shown or not; the zoom centre put at (x, y) (program units); the
    // measuring ruler started (its first point awaited) and the view repainted.
    virtual void setPhantomShown(bool shown) { (void)shown; }
    virtual void setZoomCentre(double x, double y)
    {
        (void)x;
        (void)y;
    }
    virtual void startRuler() {}

    // Makes the view widget with `parent` and `name`.
    using Factory = std::function<QWidget *(QWidget *parent, const QString &name)>;
    // Registers (or, with an empty factory, removes) the maker.
    static void setFactory(Factory factory);
    // The view made by the registered maker; null without one.
    static QWidget *make(QWidget *parent, const QString &name);
};
