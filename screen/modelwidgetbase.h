#pragma once

#include <QVector>

class QCmdRec;
class QString;
class ZelXPoint;

// ModelWidgetBase: the 3D program view as the screens reach it. The work screen hands out its
// 3D view through this interface; the view reads the core object's dimension flag when it
// draws. GUI thread.
class ModelWidgetBase
{
public:
    virtual ~ModelWidgetBase() = default;
    virtual void zoomIn() {}
    virtual void zoomOut() {}
    virtual void SetViewDefault() {}
    // The viewpoint of the three angles.
    virtual void SetViewISO(double a, double b, double c)
    {
        (void)a;
        (void)b;
        (void)c;
    }
    // Its rotation angles to the debug log.
    virtual void printRotXYZ() {}
    virtual void reRender() {}
    virtual void toggleShowExtent_Table() {}
    virtual void setCurrentProgramPoint(const ZelXPoint &point) { (void)point; }
    // The machine position of a position report; the work offsets changed.
    virtual void setCurrentPoint(const ZelXPoint &point) { (void)point; }
    virtual void WorkOffsetChanged() {}
    virtual void setModeLathe(bool on) { (void)on; }
    // The program shown: a record list (not owned), a job file, the parsed job anew.
    virtual void changeProgram(QVector<QCmdRec *> *records) { (void)records; }
    virtual void changeProgram(const QString &file) { (void)file; }
    virtual void changeProgramL() {}
    // Whether it is drawing.
    virtual bool isRendering() const { return false; }
};
