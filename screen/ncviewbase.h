#pragma once

#include <QString>
#include <QVector>
#include <functional>

class KRuler;
class QCmdRec;
class QWidget;
class ZelJob;
class ZelXPoint;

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
    // Free-text overlay `id` added or removed.
    virtual void appendSmessage(int id, const QString &text)
    {
        (void)id;
        (void)text;
    }
    virtual void removeSmessage(int id) { (void)id; }
    // The program shown: a record list the caller keeps, a file parsed by the view itself, a
    // job that may still be loading; marker `index` moved to a machine point; the phantom
    // program removed.
    virtual void changeProgram(QVector<QCmdRec *> *records) { (void)records; }
    virtual void changeProgramFile(const QString &name) { (void)name; }
    virtual void changeProgramL(ZelJob *job) { (void)job; }
    virtual void moveMarker(int index, const ZelXPoint &p)
    {
        (void)index;
        (void)p;
    }
    virtual void clearPhantome() {}

    // Makes the view widget with `parent` and `name`.
    using Factory = std::function<QWidget *(QWidget *parent, const QString &name)>;
    // Registers (or, with an empty factory, removes) the maker.
    static void setFactory(Factory factory);
    // The view made by the registered maker; null without one.
    static QWidget *make(QWidget *parent, const QString &name);
};
