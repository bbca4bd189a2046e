/*
 * Puts a ramp editor panel on a core with known ramp values and drives its plot with synthetic
 * mouse events. The constructor sets the edited mode and its ramp first, then builds the view,
 * then places the displays, which need the view as parent. Tests read the core's values back
 * through mode and firstThree, and display finds a placed widget by its item's name. For the plot,
 * pixelNear turns plot coordinates into the pixel that press, drag, hover and release take.
 */
#pragma once

#include "machine/laserrig.h"

#include <core/kxmlitem.h>
#include <process/gui/laserrampview.h>
#include <process/gui/srampplotview.h>
#include <screen/kdisplay.h>
#include <support/itemattributes.h>

#include <QApplication>
#include <QMouseEvent>
#include <QVector>
#include <cmath>
#include <list>
#include <memory>

// The ramp editor's fixture: the recording core with mode 2 edited (G-variable 8472 at 2), a
// "laserrampview" item and a panel of it at its design size holding six of the twelve ramp
// displays ("laser-ramp-power0" to "-power2", "laser-ramp-speed01", "-speed02", "-speed11")
// and one display of another name. Index 3 of the three ramp arrays holds 97, 98 and 99.
class LaserRampRig
{
public:
    static QStringList fixtureDisplays()
    {
        return {"laser-ramp-power0",  "laser-ramp-power1",  "laser-ramp-power2",
                "laser-ramp-speed01", "laser-ramp-speed02", "laser-ramp-speed11"};
    }

    explicit LaserRampRig(const QStringList &viewAttributes = {})
    {
        cnc.setVariable(8472, 2);
        setItemAttributes(viewItem, QStringList{"type=laserrampview", "name=ramp"} + viewAttributes);
        viewItem.parseAttributes();
        setRamp(2, {20, 50, 80}, {30, 60, 90}, {10, 20, 30});
        view = std::make_unique<LaserRampView>(nullptr, &viewItem);
        view->resize(view->baseWidth, view->baseHeight);
        // Seven displays 80 wide start at x 700, 705 and so on to 730, so they overlap; display()
        // finds them by name, not by position.
        int x = 700;
        for (const QString &name : fixtureDisplays() + QStringList{"laser-ramp-other"}) {
            KDisplay *display = addDisplay(name);
            view->putFlexWidget(display, x, 20, 80, 30, false);
            x += 5;
        }
    }

    // Points 0 to 2 of mode n; point 3 keeps 97 (speed), 98 (power) and 99 (duty).
    void setRamp(int n, const QVector<int> &speeds, const QVector<int> &powers,
                 const QVector<int> &duties)
    {
        // Each vector needs at least three values, as at() requires a valid index. Index 3 is
        // rewritten on every call, so a test can tell whether an edit ran past the third point.
        cnc.editLaserMode(n, [&](laser_cutting_mode_t &m) {
            for (int i = 0; i < 3; ++i) {
                m.ramp_speed[i] = speeds.at(i);
                m.ramp_power[i] = powers.at(i);
                m.ramp_duty[i] = duties.at(i);
            }
            m.ramp_speed[3] = 97;
            m.ramp_power[3] = 98;
            m.ramp_duty[3] = 99;
        });
    }

    // Returned by value: take a new snapshot after an edit to see its effect.
    laser_cutting_mode_t mode(int n = 2) { return cnc.laserModeSnapshot(n); }

    static QVector<int> firstThree(const int *values) { return {values[0], values[1], values[2]}; }

    KDisplay *display(const QString &name)
    {
        for (const FlexItem &placed : view->flexList()) {
            auto *d = qobject_cast<KDisplay *>(placed.widget);
            if (d && d->item->attribute(QStringLiteral("name")) == name)
                return d;
        }
        return nullptr;
    }

    // The pixel of the plot whose plot coordinates lie nearest to `target`.
    static QPoint pixelNear(const SRampPlotView &plot, const QPointF &target)
    {
        QPoint best;
        // Negative means no pixel yet, so the first one is always taken. On a tie the earlier
        // pixel in row order stays, and a plot of zero size gives (0, 0).
        double bestDistance = -1;
        for (int y = 0; y < plot.height(); ++y) {
            for (int x = 0; x < plot.width(); ++x) {
                const QPointF p = plot.toPlot(QPoint(x, y));
                const double d = std::hypot(p.x() - target.x(), p.y() - target.y());
                if (bestDistance < 0 || d < bestDistance) {
                    best = QPoint(x, y);
                    bestDistance = d;
                }
            }
        }
        return best;
    }

    static void mouse(SRampPlotView &plot, QEvent::Type type, const QPoint &at,
                      Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(at), plot.mapToGlobal(at), button, buttons,
                          Qt::NoModifier);
        // sendEvent delivers before it returns, so the event can live on the stack and its effects
        // can be checked at once.
        QApplication::sendEvent(&plot, &event);
    }
    static void press(SRampPlotView &plot, const QPoint &at)
    {
        mouse(plot, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    }
    static void drag(SRampPlotView &plot, const QPoint &at)
    {
        // A move changes no button, hence NoButton; the held left button is what tells a drag from
        // a hover.
        mouse(plot, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    }
    static void hover(SRampPlotView &plot, const QPoint &at)
    {
        mouse(plot, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    }
    static void release(SRampPlotView &plot, const QPoint &at)
    {
        mouse(plot, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    }

    LaserPresetCore cnc;
    KXmlItem viewItem;

private:
    // The displays' items outlive the panel that holds the displays.
    std::list<KXmlItem> m_items;

public:
    // Declared after m_items because members are destroyed in reverse order.
    std::unique_ptr<LaserRampView> view;

private:
    KDisplay *addDisplay(const QString &name)
    {
        // A list never moves its elements as it grows, so the item pointers held by earlier
        // displays stay valid.
        m_items.emplace_back();
        KXmlItem &item = m_items.back();
        setItemAttributes(item, {"type=display", "name=" + name});
        item.parseAttributes();
        return new KDisplay(view.get(), &item);
    }
};
