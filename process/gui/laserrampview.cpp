/*
 * Keeps the ramp of the edited laser mode in step between the core object, two plots and the
 * panel's displays. The core object holds the values; the three curve lists are a copy that the
 * plots' graphs read through pointers. A drag or a changed display edits the mode first, then
 * rebuildCurves copies the result back into the lists. In the other direction, a timer looks for
 * another mode number or a changed load counter and reloads everything. Without a core object
 * these steps do nothing.
 */
#include <process/gui/laserrampview.h>

#include <process/gui/srampplotview.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <screen/kdisplay.h>
#include <screen/sgraph.h>

#include <QDebug>
#include <QShowEvent>
#include <QStringList>
#include <QTimerEvent>
#include <cmath>

namespace {

constexpr int EditedLaserModeVariable = 8472;
constexpr double SpeedMin = 0.0;
constexpr double SpeedMax = 100.0;

// "x;y;width;height" into `geometry`, part by part; another number of parts changes nothing.
void readGeometry(const QString &text, int *geometry)
{
    // With the defaults 100, 20, 200, 200, the text "10;x;300;250" gives 10, 20, 300, 250, while
    // "10;30;300" leaves all four as they were.
    const QStringList parts = text.split(QLatin1Char(';'));
    if (parts.size() != 4)
        return;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const int v = parts.at(i).toInt(&ok, 10);
        if (ok)
            geometry[i] = v;
    }
}

// The graph keeps the addresses of the lists, so they must outlive it and can be refilled in place
// without binding them again.
SGraph *makeGraph(QList<double> *values, QList<double> *xValues, const QColor &colour)
{
    auto *graph = new SGraph;
    graph->values = values;
    graph->xValues = xValues;
    graph->colour = colour;
    return graph;
}

// Toward zero; the points of a drag are within 0 to 100.
int truncated(double v)
{
    return int(std::trunc(v));
}

} // namespace

LaserRampView::LaserRampView(QWidget *parent, KXmlItem *item) : ZelItemsWidget(parent, item)
{
    // Starting from the present count keeps the timer from taking loads made before this view
    // existed for new ones.
    if (ZelCNC *cnc = core())
        loadCountSeen = cnc->laserLoadCounter();
    if (item) {
        readGeometry(item->attribute(QStringLiteral("power")), powerGeometry);
        readGeometry(item->attribute(QStringLiteral("duty")), dutyGeometry);
    }
    powerPlot = new SRampPlotView(this);
    powerPlot->graphs << makeGraph(&powerCurve, &speedCurve, QColor(Qt::yellow));
    powerPlot->lineWidth = 3;
    dutyPlot = new SRampPlotView(this);
    dutyPlot->graphs << makeGraph(&dutyCurve, &speedCurve, QColor(Qt::cyan));
    dutyPlot->lineWidth = 3;
    putFlexWidget(powerPlot, powerGeometry[0], powerGeometry[1], powerGeometry[2],
                  powerGeometry[3], false);
    putFlexWidget(dutyPlot, dutyGeometry[0], dutyGeometry[1], dutyGeometry[2], dutyGeometry[3],
                  false);
    connect(powerPlot, &SRampPlotView::circleUpdated, this, &LaserRampView::updatePlotPower);
    connect(dutyPlot, &SRampPlotView::circleUpdated, this, &LaserRampView::updatePlotDuty);
    connect(powerPlot, &SRampPlotView::mouseUpdated, this, &LaserRampView::update1PlotPower);
    connect(dutyPlot, &SRampPlotView::mouseUpdated, this, &LaserRampView::update1PlotDuty);
}

LaserRampView::~LaserRampView()
{
    // The plots' graphs point into the curves, which go after this body.
    delete powerPlot;
    delete dutyPlot;
}

ZelCNC *LaserRampView::core()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

// Speed and value weigh equally in the distance. For points (20, 30), (50, 60) and (80, 90), a
// position of (53, 56) is 5 away from the middle one, so the result is 1 with distance 5.
// `distance` may be null.
int LaserRampView::nearestPoint(const int *speeds, const int *values, double speed,
                                double value, double *distance)
{
    int nearest = 0;
    double best = 0.0;
    for (int i = 0; i < Points; ++i) {
        const double d = std::hypot(speeds[i] - speed, values[i] - value);
        if (i == 0 || d < best) {
            nearest = i;
            best = d;
        }
    }
    if (distance)
        *distance = best;
    return nearest;
}

// Returns the slot's address so that the caller can both test and fill it. "laser-ramp-speed12" is
// point 1, second display: the first digit is the point, the last picks the display.
KDisplay **LaserRampView::displaySlot(const QString &name)
{
    for (int i = 0; i < Points; ++i) {
        const QString n = QString::number(i);
        if (name == QLatin1String("laser-ramp-duty") + n)
            return &dutyDisplays[i];
        if (name == QLatin1String("laser-ramp-power") + n)
            return &powerDisplays[i];
        if (name == QLatin1String("laser-ramp-speed") + n + QLatin1Char('1'))
            return &firstSpeedDisplays[i];
        if (name == QLatin1String("laser-ramp-speed") + n + QLatin1Char('2'))
            return &secondSpeedDisplays[i];
    }
    return nullptr;
}

void LaserRampView::showEvent(QShowEvent *event)
{
    NWidget::showEvent(event);
    // The plots and displays keep their places in the panel.
    showFlex();
    for (const FlexItem &placed : flexList()) {
        auto *display = qobject_cast<KDisplay *>(placed.widget);
        if (!display || !display->item)
            continue;
        const QString name = display->item->attribute(QStringLiteral("name"));
        KDisplay **slot = displaySlot(name);
        if (!slot) {
            qDebug() << "KDISPLAY====" << name;
            continue;
        }
        // A slot is filled once. Without this check each further show would connect the display
        // again, and one change would run acceptDisplayData several times.
        if (*slot)
            continue;
        *slot = display;
        connect(display, &KDisplay::signalValueChanged, this, &LaserRampView::acceptDisplayData);
    }
    updateAllData();
    if (!timerId)
        timerId = startTimer(TimerPeriodMs, Qt::CoarseTimer);
}

void LaserRampView::hideEvent(QHideEvent *event)
{
    NWidget::hideEvent(event);
    if (timerId) {
        killTimer(timerId);
        // Zero lets the next show start a new timer; that show also reloads whatever changed while
        // the view was hidden.
        timerId = 0;
    }
}

void LaserRampView::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != timerId) {
        ZelItemsWidget::timerEvent(event);
        return;
    }
    ZelCNC *cnc = core();
    if (!cnc)
        return;
    const int edited = cnc->getIVariable(EditedLaserModeVariable);
    // updateAllData takes over the edited number through rebuildCurves, so this branch runs once
    // per change of mode, not on every tick.
    if (edited != modeNumber) {
        qDebug() << "LaserRampView::timerEvent(QTimerEvent *)" << edited << modeNumber;
        cnc->raiseLaserLoadCounter();
        updateAllData();
    }
    // Read after the branch above, so a raise made there is already counted and does not look like
    // a new load on the next tick.
    const int loads = cnc->laserLoadCounter();
    if (loads != loadCountSeen) {
        loadCountSeen = loads;
        updateAllData();
    }
}

void LaserRampView::rebuildCurves()
{
    ZelCNC *cnc = core();
    if (!cnc)
        return;
    // The number is read anew on each rebuild, and later edits go to the mode it names.
    modeNumber = cnc->getIVariable(EditedLaserModeVariable);
    laser_cutting_mode_t *mode = cnc->getOrCreateLaserMode(modeNumber);
    cnc->saveLaserMode2Preset(mode);
    cnc->lasersettings_save1(modeNumber);
    const laser_cutting_mode_t m = cnc->laserModeSnapshot(modeNumber);
    // The three lists pair up by index, and the outer values are repeated so that the curve runs
    // flat to both ends of the speed range. Speeds 10, 40, 80 with powers 20, 50, 90 give (0, 20),
    // (10, 20), (40, 50), (80, 90), (100, 90).
    speedCurve = {SpeedMin, double(m.ramp_speed[0]), double(m.ramp_speed[1]),
                  double(m.ramp_speed[2]), SpeedMax};
    powerCurve = {double(m.ramp_power[0]), double(m.ramp_power[0]), double(m.ramp_power[1]),
                  double(m.ramp_power[2]), double(m.ramp_power[2])};
    dutyCurve = {double(m.ramp_duty[0]), double(m.ramp_duty[0]), double(m.ramp_duty[1]),
                 double(m.ramp_duty[2]), double(m.ramp_duty[2])};
}

void LaserRampView::setDisplays(const laser_cutting_mode_t &m)
{
    for (int i = 0; i < Points; ++i) {
        if (dutyDisplays[i])
            dutyDisplays[i]->setValue(m.ramp_duty[i], true);
        if (powerDisplays[i])
            powerDisplays[i]->setValue(m.ramp_power[i], true);
        if (firstSpeedDisplays[i])
            firstSpeedDisplays[i]->setValue(m.ramp_speed[i], true);
        if (secondSpeedDisplays[i])
            secondSpeedDisplays[i]->setValue(m.ramp_speed[i], true);
    }
}

void LaserRampView::updateAllData()
{
    ZelCNC *cnc = core();
    if (!cnc)
        return;
    // This comes first because it sets modeNumber, which selects the snapshot below.
    rebuildCurves();
    const laser_cutting_mode_t m = cnc->laserModeSnapshot(modeNumber);
    qDebug() << "LaserRampView::updateAllData()" << m.ModeName;
    setDisplays(m);
    qDebug() << "LaserRampView::updateAllData();" << modeNumber << m.ramp_power[0]
             << m.ramp_power[1] << m.ramp_power[2] << m.ramp_power[3];
    cnc->saveLaserMode2Preset(cnc->getOrCreateLaserMode(modeNumber));
    powerPlot->update();
    dutyPlot->update();
}

// Picks the point anew from the drag position on each call; no grabbed point is remembered in
// between. The edit works on the mode itself, and `moved` carries out of the callback whether
// anything was near enough.
void LaserRampView::dragPoint(Curve curve)
{
    ZelCNC *cnc = core();
    if (!cnc)
        return;
    SRampPlotView *plot = curve == PowerCurve ? powerPlot : dutyPlot;
    const double s = plot->dragPoint.x();
    const double v = plot->dragPoint.y();
    bool moved = false;
    cnc->editLaserMode(modeNumber, [&](laser_cutting_mode_t &m) {
        int *values = curve == PowerCurve ? m.ramp_power : m.ramp_duty;
        double distance = 0.0;
        const int k = nearestPoint(m.ramp_speed, values, s, v, &distance);
        // Written as a negation so that a distance that is not a number is turned away too.
        if (!(distance < PickDistance))
            return;
        // With speeds 20, 40, 44 and values 30, 50, 90, a drag to (47.6, 52) picks point 1, about
        // 7.9 away. Its speed becomes 47, point 2 is pushed from 44 to 47, and the value becomes
        // 52.
        m.ramp_speed[k] = truncated(s);
        // The speeds stay in order around the moved point.
        for (int i = 0; i < k; ++i)
            if (m.ramp_speed[i] > m.ramp_speed[k])
                m.ramp_speed[i] = m.ramp_speed[k];
        for (int i = k + 1; i < Points; ++i)
            if (m.ramp_speed[i] < m.ramp_speed[k])
                m.ramp_speed[i] = m.ramp_speed[k];
        // Points 1 and 2 do not fall below the point before them.
        values[k] = truncated(k > 0 ? qMax(v, double(values[k - 1])) : v);
        moved = true;
    });
    if (!moved)
        return;
    // Both curves share the speeds, so the plot that was not dragged has to repaint as well.
    rebuildCurves();
    (curve == PowerCurve ? dutyPlot : powerPlot)->update();
    setDisplays(cnc->laserModeSnapshot(modeNumber));
}

void LaserRampView::highlightPoint(Curve curve)
{
    ZelCNC *cnc = core();
    if (!cnc)
        return;
    SRampPlotView *plot = curve == PowerCurve ? powerPlot : dutyPlot;
    const laser_cutting_mode_t m = cnc->laserModeSnapshot(modeNumber);
    const int *values = curve == PowerCurve ? m.ramp_power : m.ramp_duty;
    double distance = 0.0;
    const int k =
        nearestPoint(m.ramp_speed, values, plot->hoverPoint.x(), plot->hoverPoint.y(), &distance);
    if (distance < PickDistance) {
        plot->state = SRampPlotView::Highlighted;
        // The hover position snaps onto the ramp point: (53, 56) near a point at (50, 60) becomes
        // (50, 60).
        plot->hoverPoint = QPointF(m.ramp_speed[k], values[k]);
        plot->update();
    } else if (plot->state == SRampPlotView::Highlighted) {
        // Only a highlight is taken back; another state stays as it is, and moving far from the
        // points causes no repaint.
        plot->state = SRampPlotView::Idle;
        plot->update();
    }
}

void LaserRampView::updatePlotPower()
{
    dragPoint(PowerCurve);
}

void LaserRampView::updatePlotDuty()
{
    dragPoint(DutyCurve);
}

void LaserRampView::update1PlotPower()
{
    highlightPoint(PowerCurve);
}

void LaserRampView::update1PlotDuty()
{
    highlightPoint(DutyCurve);
}

void LaserRampView::acceptDisplayData()
{
    ZelCNC *cnc = core();
    if (!cnc)
        return;
    qDebug() << "LaserRampView::acceptDisplay();" << modeNumber;
    // Reads every display that has a slot, not just the one that changed. An empty slot leaves its
    // value in the mode alone, so a panel may place only some of the displays.
    cnc->editLaserMode(modeNumber, [this](laser_cutting_mode_t &m) {
        for (int i = 0; i < Points; ++i) {
            if (dutyDisplays[i])
                m.ramp_duty[i] = iround(dutyDisplays[i]->value);
            if (powerDisplays[i])
                m.ramp_power[i] = iround(powerDisplays[i]->value);
            // Both displays show the stored speed; the one the operator changed wins.
            if (firstSpeedDisplays[i]) {
                const int speed = iround(firstSpeedDisplays[i]->value);
                if (speed != m.ramp_speed[i])
                    m.ramp_speed[i] = speed;
            }
            if (secondSpeedDisplays[i]) {
                const int speed = iround(secondSpeedDisplays[i]->value);
                if (speed != m.ramp_speed[i])
                    m.ramp_speed[i] = speed;
            }
        }
    });
    cnc->saveLaserMode2Preset(cnc->getOrCreateLaserMode(modeNumber));
    rebuildCurves();
    // The curve lists are plain data and announce no change, so both plots are told to repaint.
    powerPlot->update();
    dutyPlot->update();
}
