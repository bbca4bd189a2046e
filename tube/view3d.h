#pragma once

#include <core/zelxpoint.h>

#include <QWidget>
#include <cstdint>

class KXmlItem;
class View3D;

// The one tube 3D view of the work screen; null while there is none.
extern View3D *View3d;

// View3D: the tube 3D view of the work screen, made from an item. So far it draws nothing: it
// fills its parent, keeps the last machine position it was given and counts the job reloads.
// GUI thread.
class View3D : public QWidget
{
    Q_OBJECT

public:
    View3D(QWidget *parent, KXmlItem *item);
    ~View3D() override;

    // Shown in its parent; fitted to its parent's size again.
    void addSelf();
    void adjustSelf();
    // Follows the machine: the position of each report is kept.
    void updatePosition(ZelXPoint p, uint32_t driveCode, int work);
    // The job changed.
    void changeProgramL();
    // The tube's offset on the machine for the next job; nothing to place so far.
    void setTubeOffset() {}
    // The standard viewpoints; nothing to turn so far.
    void animateTopXY() {}
    void animateTopXZ() {}
    void animateTopYZ() {}
    void animateRightISO() {}

    ZelXPoint position;
    int positionReports = 0;
    int programChanges = 0;
};
