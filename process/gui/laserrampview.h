#pragma once

#include <screen/zelitemswidget.h>

#include <QList>
#include <QString>

class KDisplay;
class KXmlItem;
class SRampPlotView;
class ZelCNC;
struct laser_cutting_mode_t;

// LaserRampView: the ramp of the edited laser mode (G-variable 8472) as two plots, power and
// duty against speed, whose points 0 to 2 the operator drags, and the value displays the
// profile places into the panel under the names "laser-ramp-power0" to "-power2",
// "laser-ramp-duty0" to "-duty2" and the two speed displays of each point "laser-ramp-speed01",
// "-speed02" to "-speed21", "-speed22". Every change is written into the mode at once, shown in
// the preset edit items and kept in the mode's preset items; point 3 is never changed. While
// shown, a 200 ms timer follows the edited mode's number and the laser cut chart's load
// counter. Owns its plots; the displays belong to the panel. GUI thread.
class LaserRampView : public ZelItemsWidget
{
    Q_OBJECT

public:
    static constexpr int Points = 3;
    static constexpr int TimerPeriodMs = 200;
    // A ramp point is picked by a press or hover closer than this, in plot units.
    static constexpr double PickDistance = 10.0;

    // The plots' places from the item's "power" and "duty" ("x;y;width;height"; a part that
    // is not a number keeps its default of 100, 20, 200, 200; another number of parts keeps
    // all four).
    LaserRampView(QWidget *parent, KXmlItem *item);
    ~LaserRampView() override;

    // The nearest of the points (speeds[i], values[i]), i = 0 to 2, to `point` and its
    // distance; the lower index on a tie.
    static int nearestPoint(const int *speeds, const int *values, double speed, double value,
                            double *distance);

    int powerGeometry[4] = {100, 20, 200, 200};
    int dutyGeometry[4] = {100, 20, 200, 200};
    int modeNumber = 0;
    int loadCountSeen = 0;
    // The running timer's id, 0 while hidden.
    int timerId = 0;
    // Five values each: the ends of the speed range and the three points; the plots' graphs
    // point to them.
    QList<double> powerCurve;
    QList<double> dutyCurve;
    QList<double> speedCurve;
    SRampPlotView *powerPlot = nullptr;
    SRampPlotView *dutyPlot = nullptr;
    KDisplay *dutyDisplays[Points] = {};
    KDisplay *powerDisplays[Points] = {};
    KDisplay *firstSpeedDisplays[Points] = {};
    KDisplay *secondSpeedDisplays[Points] = {};

public slots:
    // Shows the edited mode in the plots and the displays.
    void updateAllData();
    // Takes the displays' values into the mode.
    void acceptDisplayData();
    // A drag on a plot moves the nearest point.
    void updatePlotPower();
    void updatePlotDuty();
    // A hover near a point highlights it.
    void update1PlotPower();
    void update1PlotDuty();

protected:
    // Show and hide take the place of the panel's own handlers.
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    enum Curve { PowerCurve, DutyCurve };
    static ZelCNC *core();
    // The edited mode's number, its preset items and the curves from its ramp.
    void rebuildCurves();
    void setDisplays(const laser_cutting_mode_t &mode);
    void dragPoint(Curve curve);
    void highlightPoint(Curve curve);
    // The display pointer a display name fills; null for other names.
    KDisplay **displaySlot(const QString &name);
};
