// The on-screen pendant, offscreen, on a real core object over a profile of its own: the popup
// form laid out from the profile's pendant view, its arrow pad reaching the core object's jog
// slots, the screen-item form from its attributes, the wheel's counting into the core object's
// own hand-wheel state (moves recorded), the mirroring of the hardware hand wheels, showing,
// keys, dragging, and the screen engine's popup that the core object shows and hides.
#include "pendantwidgetrig.h"

#include <devices/pendant/svgwheel.h>
#include <machine/zelguineighbours.h>
#include <machine/zelpendant.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>
#include <screen/zelscreenengine.h>
#include <screen/zelviewfactories.h>
#include <support/zeltestregistry.h>

#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

namespace
{

// The profile's pendant view in mode `mode` with every flag on, at `size` ("sizex" and
// "sizey"; "0" leaves the size free).
QByteArray pendantAllFlagsView(int mode, const QByteArray &sizeX = "310",
                               const QByteArray &sizeY = "520")
{
    return "<value name=\"cnc-interface-pendant-view\" inc-dec=\"1\" sizex=\"" + sizeX +
           "\" sizey=\"" + sizeY +
           "\" axes=\"xyzabc\" jog=\"xyzab\" step=\"0123\">" + QByteArray::number(mode) +
           "</value>";
}

QList<int> pendantAxisIds(const KPendantWidget &pendant)
{
    QList<int> ids;
    for (int id = 0; id <= 6; ++id) {
        if (pendant.axisButton(id))
            ids << id;
    }
    return ids;
}

QList<int> pendantStepIds(const KPendantWidget &pendant)
{
    QList<int> ids;
    for (int id = 0; id <= 3; ++id) {
        if (pendant.stepButton(id))
            ids << id;
    }
    return ids;
}

// A left-button click on a button, as a finger gives it.
void pendantTap(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// A hardware hand wheel of number `number` on axis X, referenced at `count`.
ZelPendant pendantHardWheel(int number, qint32 count)
{
    ZelPendant wheel;
    wheel.wheel_index = number;
    wheel.setAxisType(1);
    wheel.started = true;
    wheel.prev_axis = 1;
    wheel.last_count = count;
    return wheel;
}

void pendantMouse(QWidget *widget, QEvent::Type type, const QPoint &at, Qt::MouseButton button,
                  Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(at), button, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

class TstKPendantWidget : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { PendantWidget = nullptr; }

    void profileLaysOutThePopup_data();
    void profileLaysOutThePopup();
    void arrowPadReachesTheJogSlots_data();
    void arrowPadReachesTheJogSlots();
    void screenItemFromAttributes_data();
    void screenItemFromAttributes();
    void wheelCountsIntoTheHandWheelState();
    void rotarySelectorsAreReadAtEachTurn();
    void labelsFollowAxisAndMultiplier_data();
    void labelsFollowAxisAndMultiplier();
    void wheelStepButtonsTurnTheWheel();
    void hardwareWheelsTurnTheDrawingOnly();
    void hardwareTurnMovesTheAxisOnce();
    void showingTakesTheHardwareCounts();
    void showingResetsTheAxisWhenAsked_data();
    void showingResetsTheAxisWhenAsked();
    void keysGoToTheParent();
    void backgroundDragMovesTheWidget();
    void screenEngineShowsAndClosesThePopup();
};

void TstKPendantWidget::profileLaysOutThePopup_data()
{
    QTest::addColumn<QByteArray>("view");
    QTest::addColumn<QList<int>>("axes");
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<bool>("selectors");
    QTest::addColumn<bool>("wheelStepButtons");
    QTest::addColumn<int>("jogButtons");

    QTest::newRow("mode 1, every flag") << pendantAllFlagsView(1) << QList<int>{0, 1, 2, 3, 4, 5, 6}
                                        << QList<int>{0, 1, 2, 3} << false << true << 14;
    // x1000 is offered in mode 1 only, whatever the step bits say.
    QTest::newRow("mode 2, every flag") << pendantAllFlagsView(2) << QList<int>{0, 1, 2, 3, 4, 5, 6}
                                        << QList<int>{0, 1, 2} << false << true << 14;
    QTest::newRow("mode 1, x y z and b, steps 1 and 3")
        << QByteArray("<value name=\"cnc-interface-pendant-view\" axes=\"xyzb\" jog=\"xyz\" "
                      "step=\"13\">1</value>")
        << QList<int>{0, 1, 2, 3, 5} << QList<int>{1, 3} << false << false << 10;
    // The A and B pairs come only with the XYZ pad.
    QTest::newRow("mode 1, a and b without the pad")
        << QByteArray("<value name=\"cnc-interface-pendant-view\" axes=\"a\" jog=\"ab\" "
                      "step=\"2\">1</value>")
        << QList<int>{0, 4} << QList<int>{2} << false << false << 0;
    QTest::newRow("mode 0: rotary selectors")
        << pendantAllFlagsView(0) << QList<int>() << QList<int>() << true << true << 14;
    QTest::newRow("mode 5: no selectors")
        << pendantAllFlagsView(5) << QList<int>() << QList<int>() << false << true << 14;
    // The factory profile has no pendant view: mode 0 with the record's defaults.
    QTest::newRow("no item") << QByteArray() << QList<int>() << QList<int>() << true << false
                             << 0;
}

void TstKPendantWidget::profileLaysOutThePopup()
{
    QFETCH(QByteArray, view);
    QFETCH(QList<int>, axes);
    QFETCH(QList<int>, steps);
    QFETCH(bool, selectors);
    QFETCH(bool, wheelStepButtons);
    QFETCH(int, jogButtons);

    PendantWidgetRig rig(view);
    KPendantWidget *pendant = rig.popup();
    QCOMPARE(pendantAxisIds(*pendant), axes);
    QCOMPARE(pendantStepIds(*pendant), steps);
    QCOMPARE(pendant->axisSelector() != nullptr, selectors);
    QCOMPARE(pendant->multiplierSelector() != nullptr, selectors);
    QCOMPARE(pendant->wheelDownButton() != nullptr, wheelStepButtons);
    QCOMPARE(pendant->wheelUpButton() != nullptr, wheelStepButtons);
    QCOMPARE(pendant->jogButtons().size(), jogButtons);
    QVERIFY(pendant->closeButton());
    QCOMPARE(pendant->closeButton()->objectName(), QStringLiteral("_cancel"));
    // The profile's 310 x 520 (also the defaults of empty or absent sizes) fixes the size.
    QCOMPARE(pendant->minimumSize(), QSize(310, 520));
    QCOMPARE(pendant->maximumSize(), QSize(310, 520));
    QCOMPARE(pendant->handWheel()->minimumSize(), QSize(300, 300));
    QCOMPARE(pendant->axisLabel()->text(), QStringLiteral("OFF"));
    QCOMPARE(pendant->multiplierLabel()->text(), QStringLiteral("x1"));
    for (int id : axes)
        QCOMPARE(pendant->axisButton(id)->minimumSize(), QSize(60, 60));
    const QStringList axisSkins{"pendant/axisOff", "pendant/axisX", "pendant/axisY",
                                "pendant/axisZ",   "pendant/axisA", "pendant/axisB",
                                "pendant/axisC"};
    for (int id : axes)
        QCOMPARE(pendant->axisButton(id)->objectName(), axisSkins.at(id));
    const QStringList stepSkins{"pendant/x1", "pendant/x10", "pendant/x100", "pendant/x1000"};
    for (int id : steps)
        QCOMPARE(pendant->stepButton(id)->objectName(), stepSkins.at(id));
}

void TstKPendantWidget::arrowPadReachesTheJogSlots_data()
{
    QTest::addColumn<QString>("skin");
    QTest::addColumn<QString>("pressed");
    QTest::addColumn<QString>("released");

    QTest::newRow("right") << "arrow-right" << "xplusJogStart" << "xJogStop";
    QTest::newRow("left") << "arrow-left" << "xminusJogStart" << "xJogStop";
    QTest::newRow("up") << "arrow-up" << "yplusJogStart" << "yJogStop";
    QTest::newRow("down") << "arrow-down" << "yminusJogStart" << "yJogStop";
    QTest::newRow("z+") << "arrow-z+" << "zplusJogStart" << "zJogStop";
    QTest::newRow("z-") << "arrow-z-" << "zminusJogStart" << "zJogStop";
    QTest::newRow("up right") << "arrow-up-right" << "xyplusJogStart" << "xyJogStop";
    QTest::newRow("down left") << "arrow-down-left" << "xyminusJogStart" << "xyJogStop";
    QTest::newRow("down right") << "arrow-down-right" << "xplusyminusJogStart" << "xyJogStop";
    QTest::newRow("up left") << "arrow-up-left" << "xminusyplusJogStart" << "xyJogStop";
    QTest::newRow("a+") << "arrow-a+" << "aplusJogStart" << "aJogStop";
    QTest::newRow("a-") << "arrow-a-" << "aminusJogStart" << "aJogStop";
    QTest::newRow("b+") << "arrow-b+" << "bplusJogStart" << "bJogStop";
    QTest::newRow("b-") << "arrow-b-" << "bminusJogStart" << "bJogStop";
}

void TstKPendantWidget::arrowPadReachesTheJogSlots()
{
    QFETCH(QString, skin);
    QFETCH(QString, pressed);
    QFETCH(QString, released);

    PendantWidgetRig rig(pendantAllFlagsView(1, "0", "0"));
    KPendantWidget *pendant = rig.shown(rig.popup());
    KSvgButton *button = nullptr;
    for (KSvgButton *b : pendant->jogButtons()) {
        if (b->objectName() == skin) {
            QVERIFY2(!button, "one button per skin");
            button = b;
        }
    }
    QVERIFY(button);
    QCOMPARE(button->minimumSize(), QSize(60, 60));
    QSignalSpy jogged(rig.core.get(), &PendantJogCore::jogged);
    QTest::mousePress(button, Qt::LeftButton);
    QCOMPARE(jogged.size(), 1);
    QCOMPARE(jogged.at(0).at(0).toString(), pressed);
    QTest::mouseRelease(button, Qt::LeftButton);
    QCOMPARE(jogged.size(), 2);
    QCOMPARE(jogged.at(1).at(0).toString(), released);
}

void TstKPendantWidget::screenItemFromAttributes_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("axes");
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<int>("buttonSize");
    QTest::addColumn<int>("wheelSize");

    const QList<int> xyz{0, 1, 2, 3};
    const QList<int> allSteps{0, 1, 2, 3};
    QTest::newRow("no axes") << QStringList{"view", "1"} << 1 << xyz << allSteps << 60 << 300;
    QTest::newRow("axes xz") << QStringList{"view", "1", "axes", "xz"} << 1 << QList<int>{0, 1, 3}
                             << allSteps << 60 << 300;
    // The letter a sets a bit that offers no button in this form.
    QTest::newRow("axes a") << QStringList{"view", "1", "axes", "a"} << 1 << QList<int>{0}
                            << allSteps << 60 << 300;
    QTest::newRow("bsize 40") << QStringList{"view", "1", "bsize", "40"} << 1 << xyz << allSteps
                              << 40 << 300;
    QTest::newRow("wsize 240") << QStringList{"view", "2", "wsize", "240"} << 2 << xyz
                               << QList<int>{0, 1, 2} << 60 << 240;
    QTest::newRow("mode 0") << QStringList{"view", "0", "bsize", "40"} << 0 << QList<int>()
                            << QList<int>() << 60 << 300;
    // Texts that are no value fall back to the defaults.
    QTest::newRow("wsize abc") << QStringList{"view", "1", "wsize", "abc"} << 1 << xyz << allSteps
                               << 60 << 300;
    QTest::newRow("wsize empty") << QStringList{"view", "1", "wsize", ""} << 1 << xyz << allSteps
                                 << 60 << 300;
    QTest::newRow("bsize abc") << QStringList{"view", "1", "bsize", "abc"} << 1 << xyz << allSteps
                               << 60 << 300;
    QTest::newRow("bsize -40") << QStringList{"view", "1", "bsize", "-40"} << 1 << xyz << allSteps
                               << 60 << 300;
    QTest::newRow("bsize 0") << QStringList{"view", "1", "bsize", "0"} << 1 << xyz << allSteps
                             << 60 << 300;
    // Sizes beyond any screen would render the wheel's pictures at that size.
    QTest::newRow("bsize 5000") << QStringList{"view", "1", "bsize", "5000"} << 1 << xyz
                                << allSteps << 60 << 300;
    QTest::newRow("wsize 100000") << QStringList{"view", "1", "wsize", "100000"} << 1 << xyz
                                  << allSteps << 60 << 300;
    QTest::newRow("wsize 4096") << QStringList{"view", "1", "wsize", "4096"} << 1 << xyz
                                << allSteps << 60 << 4096;
    QTest::newRow("axes qq") << QStringList{"view", "1", "axes", "qq"} << 1 << xyz << allSteps
                             << 60 << 300;
    QTest::newRow("axes upper case") << QStringList{"view", "1", "axes", "XZ"} << 1 << xyz
                                     << allSteps << 60 << 300;
    QTest::newRow("view abc") << QStringList{"view", "abc"} << 0 << QList<int>() << QList<int>()
                              << 60 << 300;
    QTest::newRow("view empty") << QStringList{"view", ""} << 0 << QList<int>() << QList<int>()
                                << 60 << 300;
    QTest::newRow("nothing") << QStringList() << 0 << QList<int>() << QList<int>() << 60 << 300;
}

void TstKPendantWidget::screenItemFromAttributes()
{
    QFETCH(QStringList, attributes);
    QFETCH(int, mode);
    QFETCH(QList<int>, axes);
    QFETCH(QList<int>, steps);
    QFETCH(int, buttonSize);
    QFETCH(int, wheelSize);

    PendantWidgetRig rig;
    QXmlStreamAttributes given;
    for (int i = 0; i + 1 < attributes.size(); i += 2)
        given.append(attributes.at(i), attributes.at(i + 1));
    KPendantWidget *pendant = rig.screenItem(given);
    QCOMPARE(pendant->mode(), mode);
    QCOMPARE(pendantAxisIds(*pendant), axes);
    QCOMPARE(pendantStepIds(*pendant), steps);
    QCOMPARE(pendant->axisSelector() != nullptr, mode == 0);
    for (int id : axes) {
        QCOMPARE(pendant->axisButton(id)->minimumSize(), QSize(buttonSize, buttonSize));
        QCOMPARE(pendant->axisButton(id)->maximumSize(), QSize(buttonSize, buttonSize));
    }
    for (int id : steps)
        QCOMPARE(pendant->stepButton(id)->minimumSize(), QSize(buttonSize, buttonSize));
    QCOMPARE(pendant->handWheel()->minimumSize(), QSize(wheelSize, wheelSize));
    // No arrow pad, wheel step buttons or close button in this form.
    QVERIFY(pendant->jogButtons().isEmpty());
    QVERIFY(!pendant->wheelUpButton());
    QVERIFY(!pendant->closeButton());
    QCOMPARE(pendant->axisLabel()->text(), QStringLiteral("OFF"));
    QCOMPARE(pendant->multiplierLabel()->text(), QStringLiteral("x1"));
}

void TstKPendantWidget::wheelCountsIntoTheHandWheelState()
{
    PendantWidgetRig rig;
    QXmlStreamAttributes attributes;
    attributes.append(QStringLiteral("view"), QStringLiteral("1"));
    KPendantWidget *pendant = rig.shown(rig.screenItem(attributes));
    SvgWheel *wheel = pendant->handWheel();
    const ZelPendant &own = rig.core->soft_pendant_wheel;

    // Axis OFF: nothing reaches the hand-wheel state.
    wheel->moveStep(3);
    QCOMPARE(pendant->lastPosition(), 3);
    QCOMPARE(pendant->total(), quint16(0));
    QVERIFY(!own.started);

    // X: the selection is passed with the total as it was; the turns made while OFF are not
    // replayed.
    pendantTap(pendant->axisButton(1));
    QCOMPARE(pendant->axis(), 1);
    QCOMPARE(pendant->total(), quint16(0));
    QVERIFY(own.started);
    QCOMPARE(int(own.axis), 1);
    QCOMPARE(int(own.mul), 0);
    QCOMPARE(own.last_count, 0);

    // The hand-wheel state takes its first count on the new axis as its reference.
    wheel->moveStep(1);
    QCOMPARE(pendant->total(), quint16(1));
    QCOMPARE(own.last_count, 1);
    QVERIFY(rig.moves().isEmpty());

    struct Turn {
        int steps;
        quint16 total;
        const char *move;
    };
    // Expected totals and moves (x1: 0.001 mm a count), worked from the wheel's values.
    const Turn turns[] = {
        {1, 2, "cmdPendantMove 1 0.001 1 0"},
        // 5 -> 99: the short way round is 6 back; the total wraps below 0.
        {94, 65532, "cmdPendantMove 1 -0.006 1 0"},
        // 99 -> 0 is one forward, 0 -> 99 one back.
        {1, 65533, "cmdPendantMove 1 0.001 1 0"},
        {-1, 65532, "cmdPendantMove 1 -0.001 1 0"},
        // A whole turn (a drag across the seam) is no movement.
        {100, 65532, nullptr},
        {-100, 65532, nullptr},
        {3, 65535, "cmdPendantMove 1 0.003 1 0"},
        // 65535 + 1 wraps to 0.
        {1, 0, "cmdPendantMove 1 0.001 1 0"},
    };
    for (const Turn &turn : turns) {
        rig.core->clear();
        wheel->moveStep(turn.steps);
        QCOMPARE(pendant->total(), turn.total);
        QCOMPARE(rig.moves(), turn.move ? QStringList{turn.move} : QStringList());
    }

    // x10: "*10" and the multiplier passed with the same total; the next count moves 0.01 mm.
    rig.core->clear();
    pendantTap(pendant->stepButton(1));
    QCOMPARE(pendant->multiplierLabel()->text(), QStringLiteral("*10"));
    QCOMPARE(pendant->multiplier(), 1);
    QCOMPARE(pendant->total(), quint16(0));
    QCOMPARE(int(own.mul), 1);
    QVERIFY(rig.moves().isEmpty());
    wheel->moveStep(1);
    QCOMPARE(rig.moves(), QStringList{"cmdPendantMove 1 0.01 1 0"});

    // Back to OFF: turns pass nothing, and the total stands.
    pendantTap(pendant->axisButton(0));
    rig.core->clear();
    wheel->moveStep(4);
    QCOMPARE(pendant->total(), quint16(1));
    QCOMPARE(own.last_count, 1);
    QVERIFY(rig.moves().isEmpty());
}

void TstKPendantWidget::rotarySelectorsAreReadAtEachTurn()
{
    PendantWidgetRig rig;
    KPendantWidget *pendant = rig.shown(rig.popup());
    QCOMPARE(pendant->mode(), 0);
    SvgWheel *wheel = pendant->handWheel();
    const ZelPendant &own = rig.core->soft_pendant_wheel;
    // A release commits a selector's steps.
    auto select = [](SvgWheel *selector, int steps) {
        selector->moveStep(steps);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(selector, &release);
    };

    // The axis selector on OFF: nothing is passed, whatever the multiplier selector shows.
    select(pendant->multiplierSelector(), 2);
    QCOMPARE(pendant->multiplierSelector()->position(), 2);
    QCOMPARE(pendant->multiplierLabel()->text(), QStringLiteral("*100"));
    wheel->moveStep(5);
    QVERIFY(!own.started);
    QCOMPARE(pendant->total(), quint16(0));

    // X on the selector: the label at once, the axis and multiplier at the next turn.
    select(pendant->axisSelector(), 1);
    QCOMPARE(pendant->axisLabel()->text(), QStringLiteral("Axis: X "));
    wheel->moveStep(1);
    QVERIFY(own.started);
    QCOMPARE(int(own.axis), 1);
    QCOMPARE(int(own.mul), 2);
    QCOMPARE(own.last_count, 1);
    wheel->moveStep(1);
    wheel->moveStep(1);
    // x100: 0.1 mm a count, once the state has its reference on X.
    QCOMPARE(rig.moves(), QStringList{"cmdPendantMove 1 0.1 1 0"});
}

void TstKPendantWidget::labelsFollowAxisAndMultiplier_data()
{
    QTest::addColumn<int>("axis");
    QTest::addColumn<int>("multiplier");
    QTest::addColumn<QString>("axisText");
    QTest::addColumn<QString>("multiplierText");

    QTest::newRow("off x1") << 0 << 0 << "OFF" << "*1";
    QTest::newRow("y x100") << 2 << 2 << "Axis: Y " << "*100";
    QTest::newRow("c x1000") << 6 << 3 << "Axis: C " << "*1000";
    // Values beyond the ranges are kept and passed on; the labels stay.
    QTest::newRow("axis 7, multiplier 4") << 7 << 4 << "Axis: Z " << "*10";
    QTest::newRow("axis -1, multiplier -1") << -1 << -1 << "Axis: Z " << "*10";
}

void TstKPendantWidget::labelsFollowAxisAndMultiplier()
{
    QFETCH(int, axis);
    QFETCH(int, multiplier);
    QFETCH(QString, axisText);
    QFETCH(QString, multiplierText);

    PendantWidgetRig rig(pendantAllFlagsView(1));
    KPendantWidget *pendant = rig.popup();
    pendant->changeAxis(3);
    pendant->changeMul(1);
    pendant->changeAxis(axis);
    pendant->changeMul(multiplier);
    QCOMPARE(pendant->axisLabel()->text(), axisText);
    QCOMPARE(pendant->multiplierLabel()->text(), multiplierText);
    QCOMPARE(pendant->axis(), axis);
    QCOMPARE(pendant->multiplier(), multiplier);
    const ZelPendant &own = rig.core->soft_pendant_wheel;
    if (axis != 0) {
        QCOMPARE(int(own.axis), int(quint8(axis)));
        QCOMPARE(int(own.mul), int(quint8(multiplier)));
    }
}

void TstKPendantWidget::wheelStepButtonsTurnTheWheel()
{
    PendantWidgetRig rig(pendantAllFlagsView(1, "0", "0"));
    KPendantWidget *pendant = rig.shown(rig.popup());
    QSignalSpy turned(pendant->handWheel(), &SvgWheel::wheelChanged);
    pendantTap(pendant->wheelUpButton());
    pendantTap(pendant->wheelUpButton());
    pendantTap(pendant->wheelDownButton());
    QCOMPARE(turned.size(), 3);
    QCOMPARE(turned.at(2).at(0).toInt(), 1);
    pendant->changeWheel(-4);
    QCOMPARE(pendant->lastPosition(), 97);
}

void TstKPendantWidget::hardwareWheelsTurnTheDrawingOnly()
{
    PendantWidgetRig rig(pendantAllFlagsView(1));
    rig.core->mpg_wheels << pendantHardWheel(0, 40) << pendantHardWheel(2, 7);
    KPendantWidget *pendant = rig.shown(rig.popup());
    pendant->changeAxis(1);
    pendant->handWheel()->moveStep(1);
    const ZelPendant before = rig.core->soft_pendant_wheel;
    const quint16 total = pendant->total();

    // Wheel 0 rose by 3, wheel 2 fell by 2: each turns the drawing by its own change.
    rig.core->pendantHard(0)->last_count = 43;
    pendant->checkWheel();
    QCOMPARE(pendant->handWheel()->position() + pendant->handWheel()->offset(), 4);
    QCOMPARE(pendant->lastPosition(), 4);
    rig.core->pendantHard(2)->last_count = 5;
    pendant->checkWheel();
    QCOMPARE(pendant->handWheel()->position() + pendant->handWheel()->offset(), 2);
    QCOMPARE(pendant->lastPosition(), 2);
    // Nothing unchanged turns it again.
    pendant->checkWheel();
    QCOMPARE(pendant->lastPosition(), 2);

    // The total and the hand-wheel state are untouched, and nothing moved.
    QCOMPARE(pendant->total(), total);
    QCOMPARE(rig.core->soft_pendant_wheel.last_count, before.last_count);
    QCOMPARE(rig.core->soft_pendant_wheel.axis, before.axis);
    QVERIFY(rig.moves().isEmpty());

    // The poll runs while the widget is shown.
    rig.core->pendantHard(0)->last_count = 45;
    QTRY_COMPARE(pendant->lastPosition(), 4);
}

void TstKPendantWidget::hardwareTurnMovesTheAxisOnce()
{
    PendantWidgetRig rig(pendantAllFlagsView(1));
    rig.core->mpg_wheels << pendantHardWheel(0, 100);
    KPendantWidget *pendant = rig.shown(rig.popup());
    pendantTap(pendant->axisButton(1));
    // The own state's reference on X.
    pendant->handWheel()->moveStep(1);
    const quint16 total = pendant->total();
    rig.core->clear();

    // The hardware wheel turns 5 counts: it moves X itself, once.
    rig.core->pendantHard(0)->updateMPG(105);
    QCOMPARE(rig.moves(), QStringList{"cmdPendantMove 1 0.005 1 0"});
    pendant->checkWheel();
    QCOMPARE(rig.moves(), QStringList{"cmdPendantMove 1 0.005 1 0"});
    QCOMPARE(pendant->lastPosition(), 6);
    QCOMPARE(pendant->total(), total);

    // The next turn by hand is one count, not the mirrored five with it.
    rig.core->clear();
    pendant->handWheel()->moveStep(1);
    QCOMPARE(pendant->total(), quint16(total + 1));
    QCOMPARE(rig.moves(), QStringList{"cmdPendantMove 1 0.001 1 0"});
}

void TstKPendantWidget::showingTakesTheHardwareCounts()
{
    PendantWidgetRig rig(pendantAllFlagsView(1));
    rig.core->mpg_wheels << pendantHardWheel(0, 40);
    KPendantWidget *pendant = rig.popup();
    // Counts taken while hidden are not polled.
    rig.core->pendantHard(0)->last_count = 70;
    rig.shown(pendant);
    pendant->checkWheel();
    QCOMPARE(pendant->lastPosition(), 0);
    QCOMPARE(pendant->handWheel()->offset(), 0);

    // Hidden and shown again: the counts made meanwhile do not turn it either.
    pendant->hide();
    rig.core->pendantHard(0)->last_count = 90;
    pendant->show();
    pendant->checkWheel();
    QCOMPARE(pendant->lastPosition(), 0);

    // A wheel the core object gets after the show starts from its count.
    rig.core->mpg_wheels << pendantHardWheel(3, 500);
    pendant->checkWheel();
    QCOMPARE(pendant->lastPosition(), 0);
    rig.core->pendantHard(3)->last_count = 501;
    pendant->checkWheel();
    QCOMPARE(pendant->lastPosition(), 1);
}

void TstKPendantWidget::showingResetsTheAxisWhenAsked_data()
{
    QTest::addColumn<QByteArray>("reinit");
    QTest::addColumn<int>("axis");
    QTest::addColumn<QString>("label");

    QTest::newRow("re-init on") << QByteArray("1") << 0 << "OFF";
    QTest::newRow("re-init off") << QByteArray("0") << 2 << "Axis: Y ";
}

void TstKPendantWidget::showingResetsTheAxisWhenAsked()
{
    QFETCH(QByteArray, reinit);
    QFETCH(int, axis);
    QFETCH(QString, label);

    PendantWidgetRig rig(pendantAllFlagsView(1) +
                         "<value name=\"cnc-interface-pendant-view-reinit\">" + reinit +
                         "</value>");
    KPendantWidget *pendant = rig.popup();
    pendant->changeAxis(2);
    rig.shown(pendant);
    QCOMPARE(pendant->axis(), axis);
    QCOMPARE(pendant->axisLabel()->text(), label);
}

void TstKPendantWidget::keysGoToTheParent()
{
    PendantWidgetRig rig(pendantAllFlagsView(1));
    rig.parent->setFocusPolicy(Qt::StrongFocus);
    KPendantWidget *pendant = rig.shown(rig.popup());
    QApplication::setActiveWindow(rig.parent.get());
    QVERIFY(QTest::qWaitForWindowActive(rig.parent.get()));
    // Escape would reject a popup: the pendant lets every key pass.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(pendant, &escape);
    QVERIFY(pendant->isVisible());
    QCOMPARE(pendant->result(), 0);
    QTRY_VERIFY(rig.parent->hasFocus());
}

void TstKPendantWidget::backgroundDragMovesTheWidget()
{
    PendantWidgetRig rig(pendantAllFlagsView(1));
    KPendantWidget *pendant = rig.shown(rig.popup());
    pendant->move(100, 50);
    // The layout's margin holds no child.
    const QPoint background(2, 2);
    QVERIFY(!pendant->childAt(background));
    pendantMouse(pendant, QEvent::MouseButtonPress, background, Qt::LeftButton, Qt::LeftButton);
    pendantMouse(pendant, QEvent::MouseMove, background + QPoint(30, 20), Qt::NoButton,
                 Qt::LeftButton);
    QCOMPARE(pendant->pos(), QPoint(130, 70));
    // Each move counts from where the widget is at the time.
    pendantMouse(pendant, QEvent::MouseMove, background + QPoint(10, 0), Qt::NoButton,
                 Qt::LeftButton);
    QCOMPARE(pendant->pos(), QPoint(140, 70));
    pendantMouse(pendant, QEvent::MouseButtonRelease, background + QPoint(10, 0), Qt::LeftButton,
                 Qt::NoButton);
    pendantMouse(pendant, QEvent::MouseMove, QPoint(50, 50), Qt::NoButton, Qt::NoButton);
    QCOMPARE(pendant->pos(), QPoint(140, 70));

    // A press on a child (the hand wheel's rim) is the child's.
    SvgWheel *wheel = pendant->handWheel();
    const QPoint rim = wheel->mapTo(pendant, QPoint(150, 20));
    QCOMPARE(pendant->childAt(rim), wheel);
    pendantMouse(pendant, QEvent::MouseButtonPress, rim, Qt::LeftButton, Qt::LeftButton);
    pendantMouse(pendant, QEvent::MouseMove, rim + QPoint(30, 0), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(pendant->pos(), QPoint(140, 70));
}

void TstKPendantWidget::screenEngineShowsAndClosesThePopup()
{
    PendantWidgetRig rig(pendantAllFlagsView(2));
    QCOMPARE(rig.core->pendant_view, 2);
    ZelScreenEngine engine;
    const ZelGuiNeighbours previous = setZelGuiNeighbours({nullptr, &engine, &engine, &engine});
    const QString maker = QLatin1String(ZelScreenEngine::PendantDialogName);
    ZelViewFactories::setFactory(maker, &KPendantWidget::makePopup);
    auto restore = qScopeGuard([&] {
        ZelViewFactories::setFactory(maker, ZelViewFactories::Factory());
        setZelGuiNeighbours(previous);
    });

    rig.core->showPendant();
    QPointer<KPendantWidget> pendant = qobject_cast<KPendantWidget *>(PendantWidget);
    QVERIFY(pendant);
    QCOMPARE(pendant->mode(), 2);
    QVERIFY(pendant->isVisible());
    QVERIFY(pendant->centring());
    QCOMPARE(rig.core->modal(), static_cast<KWidget *>(pendant.data()));

    // Wheel steps and multipliers of the actions reach it.
    rig.core->pendantChangeWheel(3);
    QCOMPARE(pendant->lastPosition(), 3);
    QVERIFY(engine.pendantVisible(pendant));
    engine.changePendantMul(pendant, 2);
    QCOMPARE(pendant->multiplierLabel()->text(), QStringLiteral("*100"));

    // A second show keeps the one popup.
    rig.core->showPendant();
    QCOMPARE(PendantWidget, static_cast<QWidget *>(pendant.data()));

    // Its close button closes it: off the modal stack, hidden, deleted once the press is done.
    QTest::mousePress(pendant->closeButton(), Qt::LeftButton);
    QVERIFY(!PendantWidget);
    QVERIFY(pendant);
    QVERIFY(!pendant->isVisible());
    QVERIFY(rig.core->modal() != static_cast<KWidget *>(pendant.data()));
    QTRY_VERIFY(!pendant);

    // The next show builds a fresh one.
    rig.core->showPendant();
    QVERIFY(PendantWidget);
    QCOMPARE(qobject_cast<KPendantWidget *>(PendantWidget)->axis(), 0);
    rig.core->hidePendant();
}

ZEL_TEST(TstKPendantWidget)
#include "tst_kpendantwidget.moc"
