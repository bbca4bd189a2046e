// The operator's jog settings: the step size with its indicator variables and items, the step
// cycle, the continuous, Shift, Ctrl and step modes, the jog refusal switch, the floating step
// and the jog override with its list, its item steps and the wired pendant's copy.
#include <support/devicerig.h>
#include <support/mailboxrecords.h>
#include "readerrig.h"

#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>

namespace
{

// The core object with its own step size, and the display updates recorded.
class ModesCore : public RecordingCore
{
public:
    // Writes to 5522 end in this virtual method, so the tests need ZelCNC's own version here to
    // see the mode and the indicators change.
    void setJogSize(double size) override { ZelCNC::setJogSize(size); }
    void updateDisplay(const QString &name, double value) override
    {
        displays << QStringLiteral("%1=%2").arg(name).arg(value);
    }
    // -999 marks a missing item. No test expects that value, so an item that was never created
    // fails the comparison instead of passing as 0.
    double item(int n)
    {
        const KXmlItem *it = getItem(QStringLiteral("cnc-gvariable-%1").arg(n));
        return it ? it->Value : -999;
    }
    // The indicator 7381..7386 that is 1, -1 when none; -2 when any holds another value.
    int indicator()
    {
        int on = -1;
        for (int k = 0; k < 6; ++k) {
            const double v = getFVariable(7381 + k);
            // The variable and its item must agree. A second indicator at 1, or a variable at 1
            // whose item is still 0, falls through to the next branch and gives -2.
            if (v == 1.0 && on == -1 && item(7381 + k) == 1.0)
                on = k;
            else if (v != 0.0 || item(7381 + k) != 0.0)
                return -2;
        }
        return on;
    }
    QStringList displays;
};

QList<int> overrideMessages(const RecordingCore &cnc)
{
    QList<int> out;
    for (const QVector<quint16> &r : mailboxRecords(cnc, 8348)) {
        // The first value word goes into the list. A second word other than 0 adds a -1, which
        // makes the comparison with the expected values fail.
        out << r.value(1);
        if (r.value(2) != 0)
            out << -1;
    }
    return out;
}

} // namespace

class TstZelCNCJogModes : public QObject
{
    Q_OBJECT

private slots:
    void setJogSize_data();
    void setJogSize();
    void writesReachTheStepSize();
    void stepCycle_data();
    void stepCycle();
    void modes();
    void jogEnable();
    void floatingStep();
    void jogOverSpeedList_data();
    void jogOverSpeedList();
    void overrideSteps();
    void overrideToPendant();
};

void TstZelCNCJogModes::setJogSize_data()
{
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("step");   // G-variable 5522
    QTest::addColumn<double>("shown");  // its item
    QTest::addColumn<int>("indicator"); // 0..5 for 7381..7386, -1 none

    QTest::newRow("88.88") << 88.88 << 88.88 << 0.0 << -1;
    QTest::newRow("-1") << -1.0 << 88.88 << 0.0 << -1;
    QTest::newRow("0") << 0.0 << 88.88 << 0.0 << -1;
    // Too small to count as a step, so it selects continuous mode as 0 does, while 0.0001 below is
    // accepted.
    QTest::newRow("5e-7") << 5e-7 << 88.88 << 0.0 << -1;
    // Comparisons with NaN are false, so a range check alone would not catch it; it has to end in
    // continuous mode like the other unusable sizes.
    QTest::newRow("nan") << std::nan("") << 88.88 << 0.0 << -1;
    // A step is limited to 100. As 100 has no indicator of its own, none is lit.
    QTest::newRow("150") << 150.0 << 100.0 << 100.0 << -1;
    QTest::newRow("0.0001") << 0.0001 << 0.0001 << 0.0001 << 0;
    QTest::newRow("0.01") << 0.01 << 0.01 << 0.01 << 2;
    QTest::newRow("10") << 10.0 << 10.0 << 10.0 << 5;
    // A step between the fixed sizes is accepted as it is, but it lights no indicator.
    QTest::newRow("2.5") << 2.5 << 2.5 << 2.5 << -1;
}

void TstZelCNCJogModes::setJogSize()
{
    QFETCH(double, size);
    QFETCH(double, step);
    QFETCH(double, shown);
    QFETCH(int, indicator);
    const bool continuous = step == 88.88;
    // From the other mode, with a jog running and another indicator on.
    ModesCore cnc;
    // Mode, flag and indicator 7385 start out opposite to what most rows expect, so a value that
    // setJogSize() fails to write shows up as wrong.
    cnc.setVariable(7070, continuous ? 1 : 0);
    cnc.jogStepFlag = continuous ? 1 : 0;
    cnc.setVariable(7385, 1);
    cnc.setVariable(7388, 1);
    cnc.jogVelocities[2] = 500;
    // Bit 2 is the held Z+ key. A change of step size has to end the running jog: demand, held bit
    // and timer are all checked below.
    cnc.jogHeldKeys = 4;
    cnc.setJogSize(size);

    QCOMPARE(cnc.getFVariable(5522), step);
    QCOMPARE(cnc.item(5522), shown);
    QCOMPARE(cnc.getFVariable(7070), continuous ? 0.0 : 1.0);
    QCOMPARE(cnc.item(7070), continuous ? 0.0 : 1.0);
    QCOMPARE(cnc.jogStepFlag, continuous ? 0 : 1);
    QCOMPARE(cnc.indicator(), indicator);
    QCOMPARE(cnc.jogVelocities[2], 0);
    QCOMPARE(cnc.jogHeldKeys, 0u);
    QVERIFY(!cnc.joggingTimer()->isActive());
    // 7388 and 7389 belong to the Shift and Ctrl modes. They show 0 in continuous mode without
    // either, and -1 in step mode, where neither applies.
    QCOMPARE(cnc.getFVariable(7388), continuous ? 0.0 : -1.0);
    QCOMPARE(cnc.getFVariable(7389), continuous ? 0.0 : -1.0);
    if (continuous) {
        QCOMPARE(cnc.getFVariable(8261), 0.001);
        QCOMPARE(cnc.getFVariable(8356), 1.0);
    } else {
        QCOMPARE(cnc.getFVariable(8261), 0.0);
    }
}

void TstZelCNCJogModes::writesReachTheStepSize()
{
    ModesCore cnc;
    // setGVariable() runs the rules attached to a variable, while setVariable() only stores. That
    // is why this write alone switches to step mode and lights the indicator of 0.1.
    cnc.setGVariable(5522, 0.1);
    QCOMPARE(cnc.indicator(), 3);
    QCOMPARE(cnc.getFVariable(7070), 1.0);
    cnc.setCNCvariable(208, "1");
    QCOMPARE(cnc.indicator(), 4);
    QCOMPARE(cnc.getFVariable(5522), 1.0);
    // 209 takes the floating step as it is.
    cnc.setVariable(5523, 0.01);
    cnc.setCNCvariable(209, QString());
    QCOMPARE(cnc.getFVariable(5522), 0.01);
    // The indicator is still that of the step 1 set before. With 0.01 it would be 2 if this write
    // went through setJogSize().
    QCOMPARE(cnc.indicator(), 4);
}

// The cycle runs over 0.001, 0.01, 0.1, 1 and 10. A step in between goes to the next listed size
// in the chosen direction, 0.05 up to 0.1 and 0.005 down to 0.001, and the ends do not wrap.
void TstZelCNCJogModes::stepCycle_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<bool>("up");
    QTest::addColumn<double>("to");

    // Below the smallest listed size, going up changes nothing; it does not move to 0.001.
    QTest::newRow("0.0005 up") << 0.0005 << true << 0.0005;
    QTest::newRow("0.001 up") << 0.001 << true << 0.01;
    QTest::newRow("0.05 up") << 0.05 << true << 0.1;
    QTest::newRow("0.1 up") << 0.1 << true << 1.0;
    QTest::newRow("1 up") << 1.0 << true << 10.0;
    QTest::newRow("10 up") << 10.0 << true << 10.0;
    // Continuous mode enters the cycle at 10 in both directions; its mark 88.88 is not treated as
    // a large step.
    QTest::newRow("continuous up") << 88.88 << true << 10.0;
    QTest::newRow("0.001 down") << 0.001 << false << 0.001;
    QTest::newRow("0.005 down") << 0.005 << false << 0.001;
    QTest::newRow("0.5 down") << 0.5 << false << 0.1;
    QTest::newRow("1 down") << 1.0 << false << 0.1;
    QTest::newRow("50 down") << 50.0 << false << 10.0;
    QTest::newRow("continuous down") << 88.88 << false << 10.0;
}

void TstZelCNCJogModes::stepCycle()
{
    QFETCH(double, from);
    QFETCH(bool, up);
    QFETCH(double, to);
    ModesCore cnc;
    cnc.setJogSize(from);
    if (up)
        cnc.jogStepSizeInc();
    else
        cnc.jogStepSizeDec();
    QCOMPARE(cnc.getFVariable(5522), to);
    QCOMPARE(cnc.getFVariable(7070), 1.0);
}

void TstZelCNCJogModes::modes()
{
    ModesCore cnc;
    cnc.setJogModeUnlimitedShift();
    QVERIFY(cnc.jogShiftMode && !cnc.jogCtrlMode);
    QCOMPARE(cnc.getFVariable(7388), 1.0);
    QCOMPARE(cnc.getFVariable(7389), 0.0);
    // A step size keeps Shift mode; only its indicators change.
    cnc.setJogSize(1);
    // The mode flag survives so that Shift is still in force after a return to continuous jogging;
    // the -1 in both indicators only says that it has no effect now.
    QVERIFY(cnc.jogShiftMode);
    QCOMPARE(cnc.getFVariable(7388), -1.0);
    QCOMPARE(cnc.getFVariable(7389), -1.0);
    QCOMPARE(cnc.getFVariable(7070), 1.0);
    QVERIFY(!cnc.isJogUnlimited());

    cnc.displays.clear();
    cnc.setJogModeUnlimitedCtrl();
    QVERIFY(!cnc.jogShiftMode && cnc.jogCtrlMode);
    QCOMPARE(cnc.getFVariable(7388), 0.0);
    QCOMPARE(cnc.getFVariable(7389), 1.0);
    QCOMPARE(cnc.getFVariable(7070), 0.0);
    QCOMPARE(cnc.item(7070), 0.0);
    QCOMPARE(cnc.jogStepFlag, 0);
    // Continuous mode alone shows its mark.
    QCOMPARE(cnc.getFVariable(5522), 88.88);
    QCOMPARE(cnc.item(5522), 88.88);
    for (int n = 7381; n <= 7386; ++n)
        QCOMPARE(cnc.getFVariable(n), 0.0);
    QCOMPARE(cnc.displays,
             (QStringList{"gvariable-7381=0", "gvariable-7382=0", "gvariable-7383=0",
                          "gvariable-7384=0", "gvariable-7385=0", "gvariable-7386=0"}));

    // Step mode keeps the step; the toggle goes back and forth.
    cnc.setVariable(5522, 0.5);
    // Unlike setJogSize(), this changes only the mode: the step of 0.5 and the Ctrl flag both
    // stay.
    cnc.setJogModeStep();
    QCOMPARE(cnc.getFVariable(5522), 0.5);
    QCOMPARE(cnc.item(7070), 1.0);
    QVERIFY(cnc.jogCtrlMode);
    cnc.toggleButtonJogMode();
    QCOMPARE(cnc.getFVariable(7070), 0.0);
    QCOMPARE(cnc.item(7070), 0.0);
    QCOMPARE(cnc.getFVariable(5522), 88.88);
    // Going back to plain continuous mode drops the Ctrl mode, which entering step mode had kept.
    QVERIFY(!cnc.jogCtrlMode);
    cnc.toggleButtonJogMode();
    QCOMPARE(cnc.getFVariable(7070), 1.0);
    QCOMPARE(cnc.item(7070), 1.0);
    QCOMPARE(cnc.jogStepFlag, 1);
}

void TstZelCNCJogModes::jogEnable()
{
    ModesCore cnc;
    cnc.setVariable(7074, 100);
    cnc.toggleButtonJogEnable();
    // G-variable 7071 is a refusal switch, so 1 means that jogging is off. jogEnableFlag holds the
    // opposite value, and the two must change together.
    QCOMPARE(cnc.getFVariable(7071), 1.0);
    QCOMPARE(cnc.jogEnableFlag, 0);
    cnc.toggleButtonJogEnable();
    QCOMPARE(cnc.getFVariable(7071), 0.0);
    QCOMPARE(cnc.jogEnableFlag, 1);
    // Each write resends the pendant's override.
    QCOMPARE(overrideMessages(cnc), (QList<int>{1024, 1024}));
    // Any value other than 0 counts as refused, so the toggle leads from 5 to 0 and not to 1.
    cnc.setVariable(7071, 5);
    cnc.toggleButtonJogEnable();
    QCOMPARE(cnc.getFVariable(7071), 0.0);
}

void TstZelCNCJogModes::floatingStep()
{
    ModesCore cnc;
    cnc.setVariable(5522, 0.5);
    cnc.setVariable(5523, 1);
    cnc.jogStepFloatInc();
    QCOMPARE(cnc.getFVariable(5523), 1.5);
    QCOMPARE(cnc.displays, QStringList{"gvariable-5523=1.5"});
    cnc.setVariable(5523, 0.7);
    cnc.jogStepFloatDec();
    // The step in 5522 is taken off: 0.7 - 0.5 = 0.2. The next call would reach -0.3 and stops at
    // 0, since the floating step may not become negative.
    QCOMPARE(cnc.getFVariable(5523), 0.2);
    cnc.jogStepFloatDec();
    QCOMPARE(cnc.getFVariable(5523), 0.0);
    QCOMPARE(cnc.displays.size(), 1);

    // The continuous mark is no length: in continuous mode the floating step stays.
    cnc.setJogModeUnlimited();
    cnc.setVariable(5523, 1);
    cnc.jogStepFloatInc();
    // Adding the mark as if it were a length would give 1 + 88.88 = 89.88.
    QCOMPARE(cnc.getFVariable(5523), 1.0);
    cnc.jogStepFloatDec();
    QCOMPARE(cnc.getFVariable(5523), 1.0);
}

void TstZelCNCJogModes::jogOverSpeedList_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<double>("current");
    QTest::addColumn<double>("next"); // -1: nothing set
    QTest::addColumn<int>("message");

    // After the last entry the list starts again. The pendant gets the percentage x 1024 / 100 cut
    // to a whole number: 102.4 becomes 102.
    QTest::newRow("100 wraps to 10") << "10;50;100" << 100.0 << 10.0 << 102;
    QTest::newRow("50 to 100") << "10;50;100" << 50.0 << 100.0 << 1024;
    // A current value that is not in the list leads to the first entry, not to the nearest one.
    QTest::newRow("30 not listed") << "10;50;100" << 30.0 << 10.0 << 102;
    // The current value is rounded before it is looked up: 49.6 counts as 50, and the entry after
    // it is 100.
    QTest::newRow("rounded 49.6") << "10;50;100" << 49.6 << 100.0 << 1024;
    // x, 0x20 and the empty entries are no decimal numbers and drop out, while the blanks around
    // 50 are accepted. That leaves 10 and 50.
    QTest::newRow("bad entries skipped") << "x;10; 50 ;0x20;;" << 10.0 << 50.0 << 512;
    // The item's range: at most 120.
    QTest::newRow("range") << "50;150" << 50.0 << 120.0 << 1228;
    QTest::newRow("empty") << "" << 50.0 << -1.0 << -1;
    QTest::newRow("nothing parses") << "a;b" << 50.0 << -1.0 << -1;
}

void TstZelCNCJogModes::jogOverSpeedList()
{
    QFETCH(QString, list);
    QFETCH(double, current);
    QFETCH(double, next);
    QFETCH(int, message);
    ModesCore cnc;
    // 77 occurs in no row, so it shows whether the item was written or left alone.
    loadVariableItems(cnc, "<value name=\"jog-overspeed\" min=\"1\" max=\"120\">77</value>");
    cnc.setVariable(7074, current);
    cnc.jogOverSpeed(&list);
    if (next < 0) {
        QCOMPARE(cnc.getFVariable(7074), current);
        QCOMPARE(cnc.getItem("jog-overspeed")->Value, 77.0);
        QVERIFY(cnc.records().isEmpty());
        return;
    }
    QCOMPARE(cnc.getFVariable(7074), next);
    QCOMPARE(cnc.getItem("jog-overspeed")->Value, next);
    QCOMPARE(overrideMessages(cnc), QList<int>{message});
}

void TstZelCNCJogModes::overrideSteps()
{
    ModesCore cnc;
    cnc.jogOverSpeed(nullptr);
    // Without the item the override stays.
    cnc.setVariable(7074, 100);
    {
        MessageCollector messages;
        cnc.jogOverSpeedInc();
        cnc.jogOverSpeedDec();
        const QString missing = QStringLiteral(
            "The override cannot change: the profile has no item \"jog-overspeed\".");
        QCOMPARE(messages.texts(), (QStringList{missing, missing}));
    }
    QCOMPARE(cnc.getFVariable(7074), 100.0);
    QVERIFY(cnc.records().isEmpty());
    // Without the item the 50 is not stored. The pendant is still sent the override in force, 100
    // %, as 1024.
    cnc.setJogOverspeed(50);
    QCOMPARE(cnc.getFVariable(7074), 100.0);
    QCOMPARE(overrideMessages(cnc), QList<int>{1024});

    cnc.clear();
    loadVariableItems(cnc, "<value name=\"jog-overspeed\" step=\"5\" max=\"110\">100</value>"
                           "<value name=\"motion-linear-jog-speed\" step=\"100\">1000</value>");
    cnc.jogOverSpeedInc();
    QCOMPARE(cnc.getFVariable(7074), 105.0);
    cnc.jogOverSpeedInc();
    // The item's maximum holds the third increase at 110. The value does not change, but the
    // message goes out again, hence 1126 twice in the list below.
    cnc.jogOverSpeedInc();
    QCOMPARE(cnc.getFVariable(7074), 110.0);
    cnc.jogOverSpeedDec();
    QCOMPARE(cnc.getFVariable(7074), 105.0);
    QCOMPARE(cnc.getItem("jog-overspeed")->Value, 105.0);
    // 105 x 1024 / 100 = 1075.2.
    QCOMPARE(overrideMessages(cnc), (QList<int>{1075, 1126, 1126, 1075}));

    cnc.motionLinearJogSpeedInc();
    QCOMPARE(cnc.getItem("motion-linear-jog-speed")->Value, 1100.0);
    cnc.motionLinearJogSpeedDec();
    cnc.motionLinearJogSpeedDec();
    QCOMPARE(cnc.getItem("motion-linear-jog-speed")->Value, 900.0);
}

void TstZelCNCJogModes::overrideToPendant()
{
    ModesCore cnc;
    cnc.setVariable(7074, 150);
    cnc.sendHardPendantOverspeed();
    cnc.setVariable(7074, 33);
    cnc.sendHardPendantOverspeed();
    // 33 x 1024 / 100 = 337.92; the write of 7074 resends it.
    cnc.setGVariable(7074, 7);
    QCOMPARE(mailboxRecords(cnc),
             (QList<QVector<quint16>>{shortRecord(8348, 1536), shortRecord(8348, 337),
                                      shortRecord(8348, 71)}));
}

ZEL_TEST(TstZelCNCJogModes)
#include "tst_zelcnc_jogmodes.moc"
