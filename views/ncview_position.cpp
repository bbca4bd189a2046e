// The 2D view follows the machine: the position cursor at a limited redraw rate, the trace of
// what was cut, the scroll that keeps the machine in sight, and the overlay messages of the
// sensor alarms and of the core object's screen texts.
#include <views/ncview.h>

#include <machine/zelcnc.h>
#include <nc/zeljob.h>
#include <screen/kvisualisationcolor.h>
#include <views/ncviewjobaccess.h>
#include <views/ncviewshared.h>
#include <views/zelpainterpath.h>

#include <QDateTime>
#include <QDebug>
#include <QPainter>
#include <cmath>

namespace
{

// At most one position redraw within this time (ms); a position that comes sooner is drawn by
// the position timer after its delay, unless a newer one is drawn first.
constexpr qint64 PositionRedrawMs = 200;
constexpr int PendingPositionMs = 300;

// An angle (radians) brought into -2 pi .. 2 pi by whole turns.
double withinTurn(double a)
{
    return std::fmod(a, 2 * M_PI);
}

// The sensor messages: a prefix and a suffix kept as they stand around a translated text.
struct SensorText {
    int code;
    const char *prefix;
    const char *text;
    const char *suffix;
};

const char EndSwitch[] = QT_TRANSLATE_NOOP("NCView", "End switch");
const char ServoNotReady[] = QT_TRANSLATE_NOOP("NCView", "Servodrive not ready.");
const char FError[] = QT_TRANSLATE_NOOP("NCView", "Closed-Loop FError.");
const char SoftLimit[] = QT_TRANSLATE_NOOP("NCView", "Soft Limit");

// End switches list plus before minus, soft limits minus before plus.
const SensorText SensorTexts[] = {
    {0, "", EndSwitch, " +X"},
    {1, "", EndSwitch, " -X"},
    {2, "", EndSwitch, " +Y"},
    {3, "", EndSwitch, " -Y"},
    {4, "", EndSwitch, " +Z"},
    {5, "", EndSwitch, " -Z"},
    {6, "", QT_TRANSLATE_NOOP("NCView", "Collision Alarm."), ""},
    {7, "X: ", ServoNotReady, ""},
    {8, "X2:", ServoNotReady, ""},
    {9, "Y: ", ServoNotReady, ""},
    {10, "Z: ", ServoNotReady, ""},
    {11, "A: ", ServoNotReady, ""},
    {12, "B: ", ServoNotReady, ""},
    {13, "C: ", ServoNotReady, ""},
    {14, "", QT_TRANSLATE_NOOP("NCView", "No coolant flow."), ""},
    {15, "", QT_TRANSLATE_NOOP("NCView", "No air/gas pressure."), ""},
    {16, "", QT_TRANSLATE_NOOP("NCView", "No oxygen pressure."), ""},
    {17, "", QT_TRANSLATE_NOOP("NCView", "Emergency Button pressed."), ""},
    {19, "", QT_TRANSLATE_NOOP("NCView", "No fuel gas pressure."), ""},
    {21, "", QT_TRANSLATE_NOOP("NCView", "Safety switch activated!"), ""},
    {22, "", QT_TRANSLATE_NOOP("NCView", "Motor short circuit detected!"), ""},
    {23, "", QT_TRANSLATE_NOOP("NCView", "Spindle driver not ready."), ""},
    {24, "Y2: ", ServoNotReady, ""},
    {25, "", EndSwitch, " +A"},
    {26, "", EndSwitch, " -A"},
    {27, "", EndSwitch, " +B"},
    {28, "", EndSwitch, " -B"},
    {29, "", EndSwitch, " +C"},
    {30, "", EndSwitch, " -C"},
    {31, "", QT_TRANSLATE_NOOP("NCView", "Servo driver(s) Alarm!"), ""},
    {33, "X: ", FError, ""},
    {34, "Y: ", FError, ""},
    {35, "Z: ", FError, ""},
    {36, "A: ", FError, ""},
    {37, "B: ", FError, ""},
    {38, "C: ", FError, ""},
    {39, "Plus Axis: ", FError, ""},
    {45, "", EndSwitch, " +H"},
    {46, "", EndSwitch, " -H"},
    {47, "", QT_TRANSLATE_NOOP("NCView", "Collision Alarm(2)."), ""},
    {48, "", SoftLimit, " -X"},
    {49, "", SoftLimit, " +X"},
    {50, "", SoftLimit, " -Y"},
    {51, "", SoftLimit, " +Y"},
    {52, "", SoftLimit, " -Z"},
    {53, "", SoftLimit, " +Z"},
};

// The message of sensor `code`; empty for a code without one.
QString sensorMessage(int code)
{
    for (const SensorText &s : SensorTexts) {
        if (s.code == code)
            return QLatin1String(s.prefix) + NCView::tr(s.text) + QLatin1String(s.suffix);
    }
    return QString();
}

} // namespace

void NCView::setPositionClock(PositionClock clock)
{
    positionClock = std::move(clock);
}

NCViewLayer *NCView::firstLayer(int type)
{
    for (NCViewLayer &layer : layers) {
        if (layer.type == type)
            return &layer;
    }
    return nullptr;
}

void NCView::updatePositionX()
{
    positionTimer.stop();
    updatePosition(pendingPosition, 0, 0);
}

void NCView::updatePosition(ZelXPoint p, uint32_t, int)
{
    positionTimer.stop();
    const qint64 now = positionClock ? positionClock() : QDateTime::currentMSecsSinceEpoch();
    ZelCNC *c = zelCore();
    const int line = zelcnc ? zelcnc->currentNCLine() : 0;
    const int tool = zelcnc ? zelcnc->getIVariable(GVarTool) : 0;
    const double x = p.x - (zelcnc ? zelcnc->toolLengthX0(tool) : 0);
    double y = 0;
    if (c && c->lib_glview)
        y = withinTurn(p.a) * c->getFVariable(GVarUnfoldRadius);
    else
        y = p.y - (zelcnc ? zelcnc->toolLengthY0(tool) : 0);
    // The cursor is kept as it is drawn: turned a quarter when the view is turned.
    const QPointF shown = c && c->rotate2d ? QPointF(-y, x) : QPointF(x, y);
    if (shown == cursorPos) {
        lastPositionTime = now;
        return;
    }
    checkLimitsDisplay();
    // A clock that went back counts as time gone by: the position is not held back for ever.
    const qint64 elapsed = now - lastPositionTime;
    if (elapsed >= 0 && elapsed < PositionRedrawMs) {
        pendingPosition = p;
        positionTimer.start(PendingPositionMs);
        return;
    }
    lastPositionTime = now;

    if (c && c->auto_scroll_2d != 0) {
        const double s = fitScale * zoom;
        if (s > 0) {
            visibleRect = QRectF(-origin.x(), -origin.y(), width() / s, height() / s);
            // The cursor is drawn less the view's work offset: so is the point followed.
            const QPointF followed = shown - viewWorkOffset;
            if (!visibleRect.contains(followed)) {
                centre = followed;
                renderMoved();
                // The cursor goes to the position at once: the machine may stand there.
            }
        }
    }

    if (line != traceLine) {
        traceLine = line;
        if (firstLayer(NCViewLayer::Trace))
            paintTrace(tool);
    }
    cursorPos = shown;
    lastLine = line;
    if (!rendering)
        update();
}

void NCView::takeTraceProgram()
{
    ZelJob *job = shownJob;
    if (!job)
        return;
    const bool withoutLock = readsWithoutLock(job);
    if (!withoutLock && !jobAccess->tryLock(job, JobTryLockMs))
        return;
    QVector<QCmdRec *> *second = job->processed();
    traceProgram = second && !second->isEmpty() ? second : job->records();
    if (!withoutLock)
        jobAccess->unlock(job);
}

void NCView::paintTrace(int tool)
{
    NCViewLayer *layer = firstLayer(NCViewLayer::Trace);
    if (!layer)
        return;
    if (traceProgram)
        updateCutPath();
    else if (programSource == 2)
        takeTraceProgram();
    if (tracePaths.isEmpty() || layer->image.isNull())
        return;
    QPainter painter;
    if (!painter.begin(&layer->image))
        return;
    ZelCNC *c = zelCore();
    painter.setRenderHint(QPainter::Antialiasing, c && c->smoothing_2d);
    setProgramTransform(painter);
    const double s = fitScale * zoom;
    const auto penOf = [](const QColor &color, double width) {
        return QPen(QBrush(color), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    };
    double width = 1;
    if (const QColor *color = getColorH2D(tool, width))
        painter.setPen(penOf(*color, width / s));
    int previousCode = 0;
    for (int i = qMax(traceDrawn, 0); i < tracePaths.size(); ++i) {
        const ZelPainterPath *path = tracePaths.at(i);
        if (path->colorCode != previousCode) {
            double w = 1;
            if (const QColor *color = getColorH2D(path->colorCode, w))
                painter.setPen(penOf(*color, w / drawScale));
            previousCode = path->colorCode;
        }
        painter.drawPath(*path);
    }
    painter.end();
    // The last path may still grow: it is drawn again next time.
    traceDrawn = tracePaths.size() - 1;
}

// Overlay messages.

void NCView::appendSmessage(int code)
{
    addMessage(code, sensorMessage(code), true);
}

void NCView::appendSmessage(int code, const QString &text)
{
    addMessage(code, text, false);
}

void NCView::addMessage(int id, const QString &text, bool sensor)
{
    if (messageLayer < 0 || messageLayer >= layers.size())
        return;
    NCViewLayer &layer = layers[messageLayer];
    for (const NCMessage &m : qAsConst(layer.messages)) {
        if (m.id == id)
            return;
    }
    if (sensor && text.isEmpty())
        qDebug() << "Unknown sensor message:" << id;
    else
        layer.messages << NCMessage{text, messageFont, id, QTime::currentTime(),
                                    QDate::currentDate()};
    layer.changed = true;
    if (!rendering)
        updateMessages();
}

bool NCView::removeSmessage(int code)
{
    if (messageLayer < 0 || messageLayer >= layers.size())
        return false;
    NCViewLayer &layer = layers[messageLayer];
    if (layer.removeMessage(code)) {
        layer.changed = true;
        if (!rendering)
            updateMessages();
    }
    return true;
}

void NCView::updateMessages()
{
    if (rendering)
        return;
    if (NCViewLayer *layer = firstLayer(NCViewLayer::Messages)) {
        updateTextLayer(layer);
        update();
    }
}
