/*
 * Drives the ramp editor through synthetic mouse, wheel and display input and then checks the
 * stores that must agree: the laser mode's ramp arrays, the preset text items, the attributes of
 * the mode's cut item, the number displays and the plotted curves. Input flows two ways: a press
 * or drag on a plot changes the mode and is copied out to the items and displays, while a typed
 * display value is taken into the mode and redraws the curves. Showing the panel finds the
 * displays and starts a timer, so a test has to show the view before it edits. The fixture edits
 * mode 2 with speeds 20, 50, 80, powers 30, 60, 90 and duties 10, 20, 30; a fourth entry (97, 98,
 * 99) must survive every edit.
 */
#include "laserramprig.h"

#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

// The laser ramp editor on the recording core: the plots' places, a drag of the nearest ramp
// point on either plot and what each move writes, the highlight on hover, the displays taken
// back into the mode, the switch of the edited mode while shown and the swallowed wheel.
class TstLaserRampView : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot ending in _data with the test of the same name and runs that test once
    // per row. The rig is built inside the test body, so no row sees the changes of an earlier
    // one.
    void plotGeometry_data();
    void plotGeometry();
    void nearestPointTakesTheLowerIndexOnATie();
    void pressMovesTheNearestPoint_data();
    void pressMovesTheNearestPoint();
    void everyMoveWritesTheModeItemsAndDisplays();
    void hoverHighlightsThePoint();
    void displaysTakenIntoTheMode_data();
    void displaysTakenIntoTheMode();
    void displaysFoundOnceOthersLogged();
    void displaysPlacedByThePanelFill();
    void editedModeSwitchedWhileShown();
    void wheelStopsAtThePlot();
};

namespace {

// Gives the place the panel stores for a widget, not the widget's current pixel geometry. A widget
// the panel does not know gives an empty vector, which cannot equal an expected set of four
// numbers, whereas returning the zeros could pass for a real place.
QVector<int> geometryOf(ZelItemsWidget &panel, QWidget *widget)
{
    int x = 0, y = 0, w = 0, h = 0;
    if (!panel.getFlexData(widget, x, y, w, h))
        return {};
    return {x, y, w, h};
}

// The power plot large (600 x 600 pixels at the panel's design size), so that a pixel is
// within 0.1 plot units of any point asked for.
const QStringList LargePlots{"power=10;10;600;600", "duty=10;10;600;600"};

} // namespace

// The attribute text is x;y;width;height. With exactly four parts, one that is not a number falls
// back to its own default: "10;x;300;150" gives 10, 20, 300, 150. With any other count the whole
// text is dropped, so "10;20;30" gives 100, 20, 200, 200 and not a mix.
void TstLaserRampView::plotGeometry_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<QVector<int>>("power");
    QTest::addColumn<QVector<int>>("duty");

    const QVector<int> defaults{100, 20, 200, 200};
    QTest::newRow("none") << QStringList{} << defaults << defaults;
    QTest::newRow("a part not a number") << QStringList{"power=10;x;300;150"}
                                         << QVector<int>{10, 20, 300, 150} << defaults;
    QTest::newRow("both") << QStringList{"power=1;2;3;4", "duty=5;6;7;8"}
                          << QVector<int>{1, 2, 3, 4} << QVector<int>{5, 6, 7, 8};
    QTest::newRow("three parts") << QStringList{"power=10;20;30"} << defaults << defaults;
    QTest::newRow("five parts") << QStringList{"duty=1;2;3;4;5"} << defaults << defaults;
    QTest::newRow("empty") << QStringList{"power="} << defaults << defaults;
}

void TstLaserRampView::plotGeometry()
{
    QFETCH(QStringList, attributes);
    QFETCH(QVector<int>, power);
    QFETCH(QVector<int>, duty);
    LaserRampRig rig(attributes);
    QCOMPARE(geometryOf(*rig.view, rig.view->powerPlot), power);
    QCOMPARE(geometryOf(*rig.view, rig.view->dutyPlot), duty);
    // Power first, then duty, before any display.
    QCOMPARE(rig.view->flexList().at(0).widget, rig.view->powerPlot);
    // The order of the flex list is checked by index, so adding another widget to the panel ahead
    // of the plots breaks this test even when both places are right.
    QCOMPARE(rig.view->flexList().at(1).widget, rig.view->dutyPlot);
    QCOMPARE(rig.view->powerPlot->lineWidth, 3);
    QCOMPARE(rig.view->powerPlot->graphs.size(), 1);
    QCOMPARE(rig.view->powerPlot->graphs.at(0)->colour, QColor(Qt::yellow));
    QCOMPARE(rig.view->dutyPlot->graphs.at(0)->colour, QColor(Qt::cyan));
}

void TstLaserRampView::nearestPointTakesTheLowerIndexOnATie()
{
    // Seen from (50, 50), all three points are exactly 10 away, so a search that replaced its best
    // on "less or equal" would return 2 instead of 0. The distance starts at -1 to prove that the
    // call writes it.
    const int speeds[] = {40, 60, 60};
    const int values[] = {50, 50, 50};
    double distance = -1;
    QCOMPARE(LaserRampView::nearestPoint(speeds, values, 50, 50, &distance), 0);
    QCOMPARE(distance, 10.0);
    // Points 1 and 2 in one place: point 1.
    QCOMPARE(LaserRampView::nearestPoint(speeds, values, 61, 52, &distance), 1);
}

// Rows give the ramp before the press, the pressed place in plot units and the ramp wanted after
// it. The speeds and the values follow different rules: a moved speed pushes its neighbours along
// to keep the speeds ascending, while a moved value is itself held at the previous point's value
// and never changes a neighbour.
void TstLaserRampView::pressMovesTheNearestPoint_data()
{
    QTest::addColumn<bool>("duty");
    QTest::addColumn<QVector<int>>("speeds");
    QTest::addColumn<QVector<int>>("values");
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<QVector<int>>("wantSpeeds");
    QTest::addColumn<QVector<int>>("wantValues");

    // The presses sit 0.3 units past a whole number where the cut toward zero is asked for, so
    // that the pixel's own coordinates (within 0.1 units) cut the same way.
    QTest::newRow("speed and value cut toward zero")
        << false << QVector<int>{20, 50, 80} << QVector<int>{30, 60, 90} << QPointF(54.6, 63.2)
        << QVector<int>{20, 54, 80} << QVector<int>{30, 63, 90};
    // Point 1 is 6.3 units away and moves to speed 56. Point 2 stood at 52, which would now lie
    // before it, so its speed is pulled up to 56 while its value stays 90.
    QTest::newRow("a later speed below follows")
        << false << QVector<int>{20, 50, 52} << QVector<int>{30, 60, 90} << QPointF(56.3, 60.3)
        << QVector<int>{20, 56, 56} << QVector<int>{30, 60, 90};
    // The mirror case: point 1 goes down to 44, below point 0 at 48, so point 0 is pulled down to
    // 44 as well.
    QTest::newRow("an earlier speed above follows")
        << false << QVector<int>{48, 50, 80} << QVector<int>{30, 60, 90} << QPointF(44.3, 60.3)
        << QVector<int>{44, 44, 80} << QVector<int>{30, 60, 90};
    // The pressed value cuts to 28, under the 30 of point 0, so point 1 stops at 30. The speed is
    // not held back and becomes 27.
    QTest::newRow("not below the previous value")
        << false << QVector<int>{10, 25, 80} << QVector<int>{30, 35, 90} << QPointF(27.3, 28.3)
        << QVector<int>{10, 27, 80} << QVector<int>{30, 30, 90};
    // The limit works against the previous point alone. Point 0 has none, so it rises to 70 and
    // point 1 stays at 60, which leaves the values descending.
    QTest::newRow("point 0 raised over point 1")
        << false << QVector<int>{20, 50, 80} << QVector<int>{62, 60, 90} << QPointF(20.3, 70.3)
        << QVector<int>{20, 50, 80} << QVector<int>{70, 60, 90};
    // Points 1 and 2 coincide at (50, 60). Point 1 takes both new numbers; point 2 gets the speed
    // 52 through the ordering rule but keeps the value 60, which shows which of the two was
    // picked.
    QTest::newRow("tie: the lower index moves")
        << false << QVector<int>{20, 50, 50} << QVector<int>{30, 60, 60} << QPointF(52.3, 62.3)
        << QVector<int>{20, 52, 52} << QVector<int>{30, 62, 60};
    // The distance is measured in plot units over both axes: sqrt(0.3² + 9.5²) is about 9.5,
    // inside the reach of 10. The next row, with 10.6 in place of 9.5, is about 10.6 away and
    // moves nothing.
    QTest::newRow("just within 10 units")
        << false << QVector<int>{20, 50, 80} << QVector<int>{30, 60, 90} << QPointF(50.3, 69.5)
        << QVector<int>{20, 50, 80} << QVector<int>{30, 69, 90};
    QTest::newRow("just beyond 10 units: nothing")
        << false << QVector<int>{20, 50, 80} << QVector<int>{30, 60, 90} << QPointF(50.3, 70.6)
        << QVector<int>{20, 50, 80} << QVector<int>{30, 60, 90};
    QTest::newRow("far from every point: nothing")
        << false << QVector<int>{20, 50, 80} << QVector<int>{30, 60, 90} << QPointF(35.3, 80.3)
        << QVector<int>{20, 50, 80} << QVector<int>{30, 60, 90};
    // The same numbers as the row held at the previous value, now on the duty plot: both plots
    // share the rules, and the speeds they edit are the same array.
    QTest::newRow("duty plot")
        << true << QVector<int>{10, 25, 80} << QVector<int>{30, 35, 90} << QPointF(27.3, 28.3)
        << QVector<int>{10, 27, 80} << QVector<int>{30, 30, 90};
}

void TstLaserRampView::pressMovesTheNearestPoint()
{
    QFETCH(bool, duty);
    QFETCH(QVector<int>, speeds);
    QFETCH(QVector<int>, values);
    QFETCH(QPointF, at);
    QFETCH(QVector<int>, wantSpeeds);
    QFETCH(QVector<int>, wantValues);
    LaserRampRig rig(LargePlots);
    const QVector<int> others{11, 22, 33};
    // The curve that is not pressed gets 11, 22, 33, so a write to the wrong array shows up below.
    rig.setRamp(2, speeds, duty ? others : values, duty ? values : others);
    rig.view->show();
    SRampPlotView &plot = duty ? *rig.view->dutyPlot : *rig.view->powerPlot;
    QCOMPARE(plot.size(), QSize(600, 600));

    const QPoint pixel = LaserRampRig::pixelNear(plot, at);
    // Reads the chosen pixel back into plot units first. If the pixel landed too far from the
    // place asked for, the cut toward zero could give another whole number, and the row would fail
    // for a reason that has nothing to do with the ramp.
    const QPointF read = plot.toPlot(pixel);
    QVERIFY2(std::abs(read.x() - at.x()) < 0.15 && std::abs(read.y() - at.y()) < 0.15,
             qPrintable(QStringLiteral("%1 %2").arg(read.x()).arg(read.y())));
    LaserRampRig::press(plot, pixel);

    const laser_cutting_mode_t m = rig.mode();
    QCOMPARE(LaserRampRig::firstThree(m.ramp_speed), wantSpeeds);
    QCOMPARE(LaserRampRig::firstThree(duty ? m.ramp_duty : m.ramp_power), wantValues);
    QCOMPARE(LaserRampRig::firstThree(duty ? m.ramp_power : m.ramp_duty), others);
    // The fourth entry has no point on the plot and is left out of firstThree, so it is checked on
    // its own for all three arrays.
    QCOMPARE(m.ramp_speed[3], 97);
    QCOMPARE(m.ramp_power[3], 98);
    QCOMPARE(m.ramp_duty[3], 99);
    // The marker follows the mouse whether a point moved or not.
    QCOMPARE(plot.state, int(SRampPlotView::Dragging));
    QCOMPARE(plot.dragPoint, read);
    LaserRampRig::release(plot, pixel);
    QCOMPARE(plot.state, int(SRampPlotView::Idle));
}

void TstLaserRampView::everyMoveWritesTheModeItemsAndDisplays()
{
    LaserRampRig rig(LargePlots);
    rig.view->show();
    SRampPlotView &plot = *rig.view->powerPlot;
    LaserRampRig::press(plot, LaserRampRig::pixelNear(plot, QPointF(54.6, 63.2)));

    // The text items carry all four entries joined by semicolons, so the untouched 97 and 98 have
    // to be written back too.
    QCOMPARE(laserItemText(rig.cnc, "preset-laser-ramp-speed"), QStringLiteral("20;54;80;97"));
    QCOMPARE(laserItemText(rig.cnc, "preset-laser-ramp-power"), QStringLiteral("30;63;90;98"));
    KXmlItem *cut = rig.cnc.getItem(QStringLiteral("cnc-preset2-laser-cut"));
    QVERIFY(cut);
    QCOMPARE(cut->attribute("dyn-speed1").toDouble(), 54.0);
    QCOMPARE(cut->attribute("dyn-power1").toDouble(), 63.0);
    QCOMPARE(rig.display("laser-ramp-power1")->value, 63.0);
    // In the speed display names the first digit is the point and the second tells the point's
    // first display from its second: speed11 belongs to point 1, speed01 and speed02 both to point
    // 0.
    QCOMPARE(rig.display("laser-ramp-speed11")->value, 54.0);
    QCOMPARE(rig.display("laser-ramp-speed01")->value, 20.0);

    // A second move of the same drag writes everything again.
    LaserRampRig::drag(plot, LaserRampRig::pixelNear(plot, QPointF(58.3, 66.3)));
    // This move is measured from where the press left the point. From (54, 63) the mouse is about
    // 5.4 away, but from the original (50, 60) it would be about 10.4 and out of reach, so the
    // drag works only if the press was stored.
    const laser_cutting_mode_t m = rig.mode();
    QCOMPARE(LaserRampRig::firstThree(m.ramp_speed), (QVector<int>{20, 58, 80}));
    QCOMPARE(LaserRampRig::firstThree(m.ramp_power), (QVector<int>{30, 66, 90}));
    QCOMPARE(LaserRampRig::firstThree(m.ramp_duty), (QVector<int>{10, 20, 30}));
    QCOMPARE(laserItemText(rig.cnc, "preset-laser-ramp-speed"), QStringLiteral("20;58;80;97"));
    QCOMPARE(laserItemText(rig.cnc, "preset-laser-ramp-power"), QStringLiteral("30;66;90;98"));
    QCOMPARE(laserItemText(rig.cnc, "preset-laser-ramp-duty"), QStringLiteral("10;20;30;99"));
    QCOMPARE(cut->attribute("dyn-speed1").toDouble(), 58.0);
    QCOMPARE(cut->attribute("dyn-power1").toDouble(), 66.0);
    QCOMPARE(rig.display("laser-ramp-power0")->value, 30.0);
    QCOMPARE(rig.display("laser-ramp-power1")->value, 66.0);
    QCOMPARE(rig.display("laser-ramp-power2")->value, 90.0);
    QCOMPARE(rig.display("laser-ramp-speed01")->value, 20.0);
    QCOMPARE(rig.display("laser-ramp-speed02")->value, 20.0);
    QCOMPARE(rig.display("laser-ramp-speed11")->value, 58.0);
    // The displays the profile does not place stay unknown.
    for (int i = 0; i < LaserRampView::Points; ++i)
        QVERIFY(!rig.view->dutyDisplays[i]);
    QVERIFY(!rig.view->secondSpeedDisplays[1]);
    QVERIFY(!rig.view->firstSpeedDisplays[2]);
    QVERIFY(!rig.view->secondSpeedDisplays[2]);
    // The curves of the plots: the ends of the speed range, the three points.
    QCOMPARE(rig.view->speedCurve, (QList<double>{0, 20, 58, 80, 100}));
    // The first and last values are repeated at speeds 0 and 100, so the curve runs flat outside
    // the points: 30 from speed 0 to 20, and 90 from 80 to 100.
    QCOMPARE(rig.view->powerCurve, (QList<double>{30, 30, 66, 90, 90}));
    QCOMPARE(rig.view->dutyCurve, (QList<double>{10, 10, 20, 30, 30}));

    // A move 10 units or more away leaves the point where it last was.
    LaserRampRig::drag(plot, LaserRampRig::pixelNear(plot, QPointF(90.3, 20.3)));
    // The nearest point, (58, 66), is about 56 units from the mouse. The reach of 10 applies again
    // on each move, so a drag that runs ahead of its point lets go of it.
    QCOMPARE(LaserRampRig::firstThree(rig.mode().ramp_speed), (QVector<int>{20, 58, 80}));
    QCOMPARE(LaserRampRig::firstThree(rig.mode().ramp_power), (QVector<int>{30, 66, 90}));
}

void TstLaserRampView::hoverHighlightsThePoint()
{
    LaserRampRig rig(LargePlots);
    rig.view->show();
    SRampPlotView &plot = *rig.view->powerPlot;
    QSignalSpy hovered(&plot, &SRampPlotView::mouseUpdated);
    // About 4 units from point 2, so the hover point snaps to the point itself, (80, 90), instead
    // of staying at the mouse.
    LaserRampRig::hover(plot, LaserRampRig::pixelNear(plot, QPointF(83.3, 92.3)));
    QCOMPARE(hovered.count(), 1);
    QCOMPARE(plot.state, int(SRampPlotView::Highlighted));
    QCOMPARE(plot.hoverPoint, QPointF(80, 90));
    // Nothing of the mode moves on hover.
    QCOMPARE(LaserRampRig::firstThree(rig.mode().ramp_speed), (QVector<int>{20, 50, 80}));

    // No point is within 10 units here, the nearest being about 28 away, so the highlight goes and
    // the hover point is the mouse position again.
    LaserRampRig::hover(plot, LaserRampRig::pixelNear(plot, QPointF(30.3, 80.3)));
    QCOMPARE(plot.state, int(SRampPlotView::Idle));
    QVERIFY(std::abs(plot.hoverPoint.x() - 30.3) < 0.15);
}

// Typed values are rounded, unlike dragged ones, which are cut: 65.5 typed gives 66, while a drag
// to 54.6 gives 54. The 44.5 row tells rounding away from zero (45) from rounding halves to even
// (44).
void TstLaserRampView::displaysTakenIntoTheMode_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVector<int>>("speeds");
    QTest::addColumn<QVector<int>>("powers");

    // Point 0 has two speed displays, and the second one decides. Typing 35 into the first leaves
    // the second at 20, so the mode keeps 20; the next row types into the second and gets 35.
    QTest::newRow("first speed display, second still old")
        << "laser-ramp-speed01" << "35" << QVector<int>{20, 50, 80} << QVector<int>{30, 60, 90};
    QTest::newRow("second speed display")
        << "laser-ramp-speed02" << "35" << QVector<int>{35, 50, 80} << QVector<int>{30, 60, 90};
    QTest::newRow("the only speed display of point 1")
        << "laser-ramp-speed11" << "65.5" << QVector<int>{20, 66, 80}
        << QVector<int>{30, 60, 90};
    QTest::newRow("a half rounded away from zero")
        << "laser-ramp-power1" << "44.5" << QVector<int>{20, 50, 80} << QVector<int>{30, 45, 90};
    QTest::newRow("typed values are not clamped")
        << "laser-ramp-power2" << "150" << QVector<int>{20, 50, 80} << QVector<int>{30, 60, 150};
}

void TstLaserRampView::displaysTakenIntoTheMode()
{
    QFETCH(QString, display);
    QFETCH(QString, text);
    QFETCH(QVector<int>, speeds);
    QFETCH(QVector<int>, powers);
    LaserRampRig rig;
    rig.view->show();
    // An edit goes through the display's own validation, whose change signal makes the view take
    // the displays into the mode.
    rig.display(display)->validateData(text);

    const laser_cutting_mode_t m = rig.mode();
    QCOMPARE(LaserRampRig::firstThree(m.ramp_speed), speeds);
    QCOMPARE(LaserRampRig::firstThree(m.ramp_power), powers);
    // No duty display is placed: the duties stay.
    QCOMPARE(LaserRampRig::firstThree(m.ramp_duty), (QVector<int>{10, 20, 30}));
    QCOMPARE(m.ramp_speed[3], 97);
    QCOMPARE(m.ramp_power[3], 98);
    QCOMPARE(laserItemText(rig.cnc, "preset-laser-ramp-speed"),
             QStringLiteral("%1;%2;%3;97").arg(speeds[0]).arg(speeds[1]).arg(speeds[2]));
    QCOMPARE(laserItemText(rig.cnc, "preset-laser-ramp-power"),
             QStringLiteral("%1;%2;%3;98").arg(powers[0]).arg(powers[1]).arg(powers[2]));
    // The curve is rebuilt from the mode after the edit, still with its ends at 0 and 100.
    QCOMPARE(rig.view->speedCurve,
             (QList<double>{0, double(speeds[0]), double(speeds[1]), double(speeds[2]), 100}));
}

void TstLaserRampView::displaysFoundOnceOthersLogged()
{
    LaserRampRig rig;
    // The capture has to exist before the show, because the show is what looks the displays up and
    // logs a name it has no place for.
    LogCapture log;
    rig.view->show();
    QCOMPARE(rig.view->powerDisplays[0], rig.display("laser-ramp-power0"));
    QCOMPARE(rig.view->firstSpeedDisplays[0], rig.display("laser-ramp-speed01"));
    QCOMPARE(rig.view->secondSpeedDisplays[0], rig.display("laser-ramp-speed02"));
    QCOMPARE(rig.view->firstSpeedDisplays[1], rig.display("laser-ramp-speed11"));
    QCOMPARE(log.count("KDISPLAY===="), 1);
    QVERIFY(log.contains("laser-ramp-other"));
    // The refresh of the show put the mode into the displays.
    QCOMPARE(rig.display("laser-ramp-power2")->value, 90.0);
    QCOMPARE(rig.display("laser-ramp-speed02")->value, 20.0);

    // Shown again: one connection each, so one edit takes the displays once.
    rig.view->hide();
    // A timer id of 0 means stopped: the view polls only while it is shown.
    QCOMPARE(rig.view->timerId, 0);
    rig.view->show();
    QVERIFY(rig.view->timerId != 0);
    int taken = 0;
    QObject::connect(rig.display("laser-ramp-power1"), &KDisplay::signalValueChanged,
                     [&] { ++taken; });
    // Counts from here, so that earlier log lines do not matter. The extra listener proves that
    // the edit signalled once; a second connection made by the second show would then log
    // acceptDisplay twice.
    const int before = log.count("LaserRampView::acceptDisplay();");
    rig.display("laser-ramp-power1")->validateData(QStringLiteral("41"));
    QCOMPARE(taken, 1);
    QCOMPARE(log.count("LaserRampView::acceptDisplay();"), before + 1);
}

void TstLaserRampView::displaysPlacedByThePanelFill()
{
    LaserRampRig rig;
    // These two displays are not in the fixture's profile, so their slots would otherwise stay
    // null. The items must be in the configuration before fill() builds the widgets, and fill()
    // must come before show(), which assigns them to their slots.
    for (const char *name : {"laser-ramp-duty2", "laser-ramp-speed22"}) {
        KXmlItem item;
        item.Tag = QStringLiteral("value");
        setItemAttributes(item, {"type=display", QStringLiteral("name=") + QLatin1String(name),
                                 "widget-name=ramp", "position=800;100", "width=80",
                                 "height=30"});
        item.parseAttributes();
        rig.cnc.configItems.append(item);
    }
    rig.view->fill();
    rig.view->show();
    QVERIFY(rig.view->dutyDisplays[2]);
    QVERIFY(rig.view->secondSpeedDisplays[2]);
    QCOMPARE(rig.view->dutyDisplays[2]->value, 30.0);
    QCOMPARE(rig.view->secondSpeedDisplays[2]->value, 80.0);
    rig.view->dutyDisplays[2]->validateData(QStringLiteral("33.4"));
    // 33.4 rounds to 33.
    QCOMPARE(rig.mode().ramp_duty[2], 33);
    QCOMPARE(rig.mode().ramp_duty[3], 99);
}

void TstLaserRampView::editedModeSwitchedWhileShown()
{
    LaserRampRig rig;
    rig.setRamp(3, {15, 45, 75}, {25, 55, 85}, {5, 6, 7});
    rig.cnc.editLaserMode(3, [](laser_cutting_mode_t &m) { m.ModeName = QStringLiteral("Three"); });
    rig.view->show();
    QCOMPARE(rig.view->modeNumber, 2);
    // Taken after the show, so that the count below covers the switch alone.
    const int loads = rig.cnc.laserLoadCounter();

    // Variable 8472 holds the number of the edited mode. Nothing calls the view directly: its
    // timer notices the change, hence the waiting compare on the next line.
    rig.cnc.setVariable(8472, 3);
    QTRY_COMPARE(rig.view->modeNumber, 3);
    QCOMPARE(rig.view->speedCurve, (QList<double>{0, 15, 45, 75, 100}));
    QCOMPARE(rig.view->powerCurve, (QList<double>{25, 25, 55, 85, 85}));
    QCOMPARE(rig.view->dutyCurve, (QList<double>{5, 5, 6, 7, 7}));
    QCOMPARE(rig.cnc.laserLoadCounter(), loads + 1);
    // The view raises the load counter once for its own switch and records the new count as seen.
    // Were it not recorded, the next timer tick would take the view's own raise for a load from
    // elsewhere.
    QCOMPARE(rig.view->loadCountSeen, loads + 1);
    QCOMPARE(rig.display("laser-ramp-power1")->value, 55.0);
    QCOMPARE(rig.cnc.getSVariable(8474), QStringLiteral("Three"));
    QCOMPARE(laserItemText(rig.cnc, "preset-laser-ramp-power"), QStringLiteral("25;55;85;98"));
    QVERIFY(rig.cnc.getItem(QStringLiteral("cnc-preset3-laser-cut")));
    // Mode 2 as it was.
    QCOMPARE(LaserRampRig::firstThree(rig.mode(2).ramp_power), (QVector<int>{30, 60, 90}));

    // A load elsewhere shows the mode again without raising the counter.
    rig.setRamp(3, {16, 46, 76}, {25, 55, 85}, {5, 6, 7});
    rig.cnc.raiseLaserLoadCounter();
    QTRY_COMPARE(rig.view->speedCurve, (QList<double>{0, 16, 46, 76, 100}));
    // One raise from the switch and one from the test. The view must not add a third while
    // reloading, or each reload would set off another.
    QCOMPARE(rig.cnc.laserLoadCounter(), loads + 2);
}

void TstLaserRampView::wheelStopsAtThePlot()
{
    LaserRampRig rig;
    rig.view->show();
    // Watches the panel rather than the plot. Returning false lets events through, so the counter
    // observes without changing how they are delivered.
    struct WheelCounter : QObject {
        int wheels = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Wheel)
                ++wheels;
            return false;
        }
    } counter;
    rig.view->installEventFilter(&counter);
    const QPoint centre(rig.view->powerPlot->width() / 2, rig.view->powerPlot->height() / 2);
    QWheelEvent wheel(QPointF(centre), QPointF(rig.view->powerPlot->mapToGlobal(centre)),
                      QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    // Qt offers a wheel event that a widget does not accept to its parent. The plot has to accept
    // it, or the panel around it would see the wheel and the counter would read 1.
    QApplication::sendEvent(rig.view->powerPlot, &wheel);
    QVERIFY(wheel.isAccepted());
    QCOMPARE(counter.wheels, 0);
}

// The moc include that follows is needed because the Q_OBJECT class is defined in this source file
// and not in a header.
ZEL_TEST(TstLaserRampView)
#include "tst_laserrampview.moc"
