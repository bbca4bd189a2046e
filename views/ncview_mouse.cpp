// The 2D view's mouse: point picking, the measuring ruler's drag, teach points, and the mouse
// jog with its countdown, its permission and its target check.
#include <views/ncview.h>

#include <core/kmessage.h>
#include <machine/zelcnc.h>
#include <views/ncviewshared.h>

#include <QDebug>
#include <QMouseEvent>
#include <cmath>

namespace
{

constexpr int GVarMouseJogX = 7991;
constexpr int GVarMouseJogY = 7992;
constexpr int GVarTeachMode = 8714;
constexpr int GVarTeachSubMode = 8715;
constexpr int TeachOnView = 5;
// Countdown ticks of a mouse jog (the ring level at the press) and their period.
constexpr int MouseJogLevels = 5;
constexpr int MouseJogTickMs = 100;
const char MouseJogProcedure[] = "M320";

// True only while both the mode and the sub-mode variable match; a null core gives false, so
// callers may pass the result of zelCore() unchecked.
bool teachOnView(ZelCNC *c)
{
    return c && c->getIVariable(GVarTeachMode) != 0 &&
           c->getIVariable(GVarTeachSubMode) == TeachOnView;
}

} // namespace

// One left press serves at most one of picking, jogging and teaching, tried in that order; the
// ruler's start is set independently of them.
void NCView::mousePressEvent(QMouseEvent *e)
{
    ZelCNC *c = zelCore();
    if (e->modifiers() & Qt::ControlModifier)
        pickMode = true;
    const QPointF pixel = e->localPos();
    if (e->button() == Qt::LeftButton) {
        const QPointF m = programPoint(pixel);
        if (measureMode != 0) {
            measureState = 1;
            measureStart = measureEnd = m;
        }
        if (viewMode != 0 && pickMode) {
            if (c)
                c->playerFind2dPoint(m.x(), m.y());
        } else if (c && c->getIVariable(GVarMouseJog) == 1 && mouseJogLevel == 0 &&
                   (e->modifiers() & Qt::ShiftModifier)) {
            // The target is fixed at the press, so moving the mouse during the countdown does not
            // shift it. The level must be 0 to get here, so a second press cannot restart a
            // running countdown.
            mouseJogTarget = m;
            mouseJogPixel = pixel;
            qDebug() << "findPierce(x,y);" << m.x() << m.y();
            mouseJogLevel = MouseJogLevels;
            mouseJogTimer.start(MouseJogTickMs);
            update();
        } else if (teachOnView(c)) {
            teachPress = pixel;
        }
    } else if (e->button() == Qt::RightButton) {
        if (measureState != 0) {
            measureState = 0;
            update();
        }
        if (measureMode != 0) {
            measureMode = 0;
            measureState = 0;
            update();
        }
    }
    lastMouseX = int(std::round(pixel.x()));
    lastMouseY = int(std::round(pixel.y()));
}

void NCView::mouseReleaseEvent(QMouseEvent *e)
{
    // Letting go of a button before the countdown ends cancels the jog: with the timer stopped,
    // the tick that would start the motion never comes.
    if (mouseJogLevel != 0) {
        mouseJogLevel = 0;
        mouseJogTimer.stop();
        update();
    }
    if (measureState != 0) {
        measureState = 2;
        update();
    }
    ZelCNC *c = zelCore();
    if (teachOnView(c)) {
        const QPointF d = e->localPos() - teachPress;
        // The cast truncates, so a total shift of 1.9 pixels still counts as a click, while 2.0 is
        // a drag and teaches nothing. The point stored is that of the press, not of the release.
        if (int(std::fabs(d.x()) + std::fabs(d.y())) <= 1) {
            const QPointF p = programPoint(teachPress);
            c->taughtPoints.append(ZelXPoint(p.x(), p.y(), 0));
            c->taughtPointsChanged = true;
            qDebug() << "TEACH==MOUSE==POS" << p.x() << p.y();
        }
    }
    if (pickMode)
        update();
    pickMode = false;
}

void NCView::keyPressEvent(QKeyEvent *e)
{
    // An ignored key event goes on to the parent widget.
    e->ignore();
}

void NCView::mouseJogTimerEvent()
{
    // Each tick re-arms the timer itself. From level 5, four ticks only count down and the fifth,
    // about 500 ms after the press, finds level 1 and tries the jog.
    mouseJogTimer.stop();
    qDebug() << "NCView::mouseJogTimerEvent()" << mouseJogLevel;
    const int level = mouseJogLevel;
    mouseJogLevel = qMax(0, level - 1);
    if (level > 1) {
        mouseJogTimer.start(MouseJogTickMs);
    } else if (level == 1) {
        ZelCNC *c = zelCore();
        if (c) {
            qDebug() << "mouseJogTimerEvent():" << mouseJogTarget << c->getPLCProc();
            // Permission is asked when the countdown ends, not at the press, so a job started in
            // between still blocks the motion.
            if (mouseJogAllowed()) {
                // Both coordinates are written before the procedure is started, scaled by 100:
                // 12.34 is stored as 1234.
                c->setGVariable(GVarMouseJogX, mouseJogTarget.x() * 100);
                c->setGVariable(GVarMouseJogY, mouseJogTarget.y() * 100);
                c->directPLC(QLatin1String(MouseJogProcedure), 0, true);
            }
        }
    }
    update();
}

bool NCView::mouseJogAllowed() const
{
    ZelCNC *c = zelCore();
    if (!c)
        return false;
    // The jog moves the machine: never during a job, never while the machine may not move,
    // never to a point beyond the soft limits.
    if (c->workStatus() != 0) {
        kmessage(ZelCNC::tr("Jog motion blocked while g-code running."), 1);
        return false;
    }
    if (!c->isRunningAllowed(1, true, false, false))
        return false;
    // The target in machine coordinates: programs are placed by the view's work offset.
    const QPointF target = mouseJogTarget + viewWorkOffset;
    // With a work offset of 50 in X, a picked X of 100 is checked against the limits as 150.
    if (softLimitSides(target.x(), target.y(), false) != 0) {
        kmessage(ZelCNC::tr("Motion blocked by Working Area Control."), 1);
        return false;
    }
    return true;
}
