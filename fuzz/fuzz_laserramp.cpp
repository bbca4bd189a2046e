// Fuzz target: the laser ramp editor built from a screen item. The input's first element gives
// the item's attributes (the plots' places "power" and "duty"); the editor is shown on the
// offscreen platform over mode 2 of points (20, 30), (50, 60), (80, 90), and the input's bytes
// taken in pairs as pixel positions press, drag and release on the power plot, then hover on
// the duty plot. Afterwards the speeds must be in order, every point within 0 to 100 and
// point 3 as it was.
#include "fuzzwidgets.h"

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <process/gui/laserrampview.h>
#include <process/gui/srampplotview.h>

#include <QApplication>
#include <QMouseEvent>
#include <memory>

static void mouse(SRampPlotView &plot, QEvent::Type type, const QPoint &at,
                  Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), QPointF(at),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(&plot, &event);
}

ZEL_FUZZ_WIDGETS_TARGET(laserramp)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 4096;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    static std::unique_ptr<ZelCNC> cnc(new ZelCNC);

    KXmlItem item;
    if (!zelFuzzScreenItem(data, size, item))
        return 0;

    cnc->setVariable(8472, 2);
    cnc->editLaserMode(2, [](laser_cutting_mode_t &m) {
        const int speeds[] = {20, 50, 80, 97};
        const int values[] = {30, 60, 90, 98};
        for (int i = 0; i < 4; ++i) {
            m.ramp_speed[i] = speeds[i];
            m.ramp_power[i] = values[i];
            m.ramp_duty[i] = values[i];
        }
    });
    auto view = std::make_unique<LaserRampView>(nullptr, &item);
    view->resize(view->baseWidth / 2, view->baseHeight / 2);
    view->show();
    SRampPlotView &power = *view->powerPlot;
    SRampPlotView &duty = *view->dutyPlot;
    for (size_t i = 0; i + 1 < size; i += 2) {
        const QPoint at(int(data[i]) - 28, int(data[i + 1]) - 28);
        if (i == 0)
            mouse(power, QEvent::MouseButtonPress, at, Qt::LeftButton);
        else
            mouse(power, QEvent::MouseMove, at, Qt::LeftButton);
        mouse(duty, QEvent::MouseMove, at, Qt::NoButton);
    }
    mouse(power, QEvent::MouseButtonRelease, QPoint(), Qt::NoButton);
    power.repaint();
    duty.repaint();
    view.reset();

    const laser_cutting_mode_t m = cnc->laserModeSnapshot(2);
    for (int i = 0; i < 3; ++i) {
        if (m.ramp_speed[i] < 0 || m.ramp_speed[i] > 100 || m.ramp_power[i] < 0 ||
            m.ramp_power[i] > 100)
            zelFuzzFail("a ramp point left 0 to 100");
        if (i > 0 && m.ramp_speed[i] < m.ramp_speed[i - 1])
            zelFuzzFail("the ramp speeds out of order");
    }
    if (m.ramp_speed[3] != 97 || m.ramp_power[3] != 98 || m.ramp_duty[3] != 98)
        zelFuzzFail("ramp point 3 changed");
    return 0;
}
