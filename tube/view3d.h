#pragma once

#include <core/zelxpoint.h>
#include <tube/widget3d.h>

#include <QString>
#include <QTimer>
#include <QVector>

#include <AIS_ColoredShape.hxx>
#include <AIS_Shape.hxx>
#include <TopoDS_Edge.hxx>

#include <cstdint>
#include <functional>

class KPart3d;
class KXmlItem;
class View3D;
class ZelJob;

// The one job 3D view of the work screen; null while there is none. The work screen sets it
// when it makes the view; the tube CAD screen uses it when it is set.
extern View3D *View3d;

// One edge of the job's cut trace, in tube coordinates, with the program line of the record it
// comes from.
struct wire_data_t {
    double start[3] = {0.0, 0.0, 0.0};
    double end[3] = {0.0, 0.0, 0.0};
    int line = 0;
};

// View3D: the 3D view of the loaded tube job on the work screen. It shows the tube part (or
// the nested parts), the chuck, a torch model and the tube axis; the torch follows the machine
// position less the tool's length offsets and the work offset, tilted by the tilt axis, while
// the tube and chuck turn with the rotary axis. The job's feed moves are drawn on the tube as
// its cut trace (each point turned back by its own rotary value, so that the trace stays on
// the turning tube): green still to run, red up to the program line now running. Position
// reports are drawn at most once per 50 ms, and not at all when no axis moved by 0.001. It
// places itself in its panel by its screen item ("position" "x;y", "width", "height" in the
// panel's design units). GUI thread.
class View3D : public Widget3D
{
    Q_OBJECT

public:
    View3D(QWidget *parent, KXmlItem *item);
    ~View3D() override;

    // Placement in the parent panel by the item; nothing outside a panel, without an item or
    // with an item that does not parse. adjustSelf() also fits the viewer to the new size.
    void addSelf();
    void adjustSelf();
    // The tube offset of the view in View3d from its tube part's xOffset: (-xOffset) along the
    // tube's machine axis with chuck position 0, zero otherwise; unchanged for an orientation
    // other than 1 and 2.
    static void setTubeOffset();
    // The view's tube part replaced by a copy of `part`, its extent along X brought up to date.
    void newPart(KPart3d *part);
    // The shown torch position moved by -1, so that the next report is drawn; a report after
    // 100 ms.
    void invalidatePosition();
    // The torch model: nozzle, body and cap, shown without a viewer update.
    void createTorchGeometry();
    // Directional lights down (1, 1, -1) at 0.1; two positional lights scaled to the section.
    void setLight() override;
    // A machine position report; the two last arguments are not used.
    void updatePosition(ZelXPoint position, uint32_t driveCode, int work);
    // The trace red up to the last edge whose line is not above `line`, green beyond.
    void displayTrace(int line);
    // The trace rebuilt from the loaded job's feed moves, read under the job's lock; while
    // another holds it, the trace stays and the wait for the job starts again (200 ms).
    void createTrace();
    // The job changed: its trace follows once it is loaded.
    void changeProgramL();
    // The view's own job (made at the first call, deleted with the view) loads `name` at
    // once, the trace erased.
    void changeProgramFile(const QString &name);
    // The trace erased.
    void resetTrace();
    // The standard viewpoints (the work screen's keys).
    using Widget3D::animateRightISO;
    using Widget3D::animateTopXY;
    using Widget3D::animateTopXZ;
    using Widget3D::animateTopYZ;

    // Milliseconds since the epoch for the report limit; the system clock by default.
    std::function<qint64()> clock;

    ZelXPoint tubeOffset;
    KXmlItem *item = nullptr;
    QTimer positionTimer;
    qint64 lastUpdateMs = 0;
    double shownX = 0.0;
    double shownY = 0.0;
    double shownZ = 0.0;
    double shownA = 0.0;
    double shownB = 0.0;
    ZelXPoint pendingPoint;
    int lastLine = 0;
    QString programFile;
    QVector<wire_data_t> wireData;
    ZelJob *ownJob = nullptr;
    QVector<TopoDS_Edge> traceEdges;
    Handle(AIS_ColoredShape) trace;
    Handle(AIS_Shape) nozzleObject;
    Handle(AIS_Shape) body1Object;
    Handle(AIS_Shape) body2Object;
    bool geometryReady = false;
    // The wait for the job to be loaded (single shot; 100 ms after a scene build, then every
    // 200 ms while the job loads).
    QTimer traceTimer;

signals:
    // redisplay() placed the scene for the shown position.
    void redisplayed();

public slots:
    void createGeometry();
    void updatePositionX();
    void redisplay();
    void checkTraceReady();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void eraseTrace();
    qint64 now() const;
    // The index of the last edge coloured red in the present trace (-1 none, -2 never
    // coloured).
    int colouredUpTo = -2;
};
