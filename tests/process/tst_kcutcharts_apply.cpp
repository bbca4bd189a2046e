// Applying a cut chart process to the machine: the scaled PLC items, the arc voltage, the
// turn-on delay of both variants, the feed item and its speed group, the power supply, the
// publication and the controller's process report, on the loading core with items made here.
// The power-supply frames' checksums were worked out by hand (digits only, blanks not counted):
// "095125 80 1 5 23 21 24 22 " 18 digits summing 54, 18 x 48 + 54 = 918 mod 256 = 0x96;
// "09545 100 0 0 13 11 14 12 " 18 digits summing 38, 902 mod 256 = 0x86;
// "0950 0 0 0 0 0 0 0 " 11 digits summing 14, 542 mod 256 = 0x1E.
#include "loadingrig.h"
#include "recordfields.h"

#include <core/kdiskmanager.h>
#include <support/zeltestregistry.h>

#include <QtTest>

namespace
{

// Applies cut chart records to a simulated machine and compares what arrives there: profile items,
// PLC values, G-variables, sent CNC variables and power-supply frames. Records take one of three
// routes: loadCutchartProcess3 applies a record handed to it, loadCutchartProcess2 applies the
// store's current record, and reportProcess starts from a process number as the controller does.
// Each test function builds its own LoadingRig, so the lists in which the core notes its calls are
// not shared between tests or rows. Items and start values have to be in place before the apply,
// because the expectations tell a written item from one that kept its start value.
const QString PierceTime = QStringLiteral("plc-var-ihc-pierce-time");
const QString CuttingHeight = QStringLiteral("plc-var-ihc-cutting-height");
const QString IgnitionHeight = QStringLiteral("plc-var-ihc-ignition-height");
const QString PierceHeight = QStringLiteral("plc-var-ihc-pierce-height");

// The profile items the apply writes, each at a value of its own, plasma control 3.
void addProcessItems(LoadingRig &rig)
{
    // These start values differ from what the fixture's processes give, so an item the apply skips
    // is told from one it writes. The motion feed item is left out on purpose: which feed item
    // exists decides what the feed step does, so a test adds its own.
    rig.item("thc-turn-on-delay", 1);
    rig.item("motion-creep-speed-time", 2);
    rig.item("motion-creep-speed-percentage", 3);
    rig.item("tool-diameter-1", 4);
    rig.item("cnc-variable-0xa3", 9);
    rig.item("thc-arc-voltage-ref", 8);
    rig.item("cnc-plasma-cutting-cfg");
    // Power-supply frames go out under control "3"; textsThatAreNoNumbersSkipTheirSteps switches
    // to "2" and expects no further frame.
    rig.core->setItemAttribute("cnc-plasma-cutting-cfg", "control", "3");
    for (const QString &pname : {PierceTime, CuttingHeight, IgnitionHeight, PierceHeight})
        rig.plcItem(pname, 7);
}

// Process 5 as the fixture holds it.
CCutprocessData process5()
{
    CCutprocessData r;
    fillFixtureProcess5(r);
    // Set after the fill, so the record has number 5 whatever the fill leaves in the id.
    r.id = 5;
    return r;
}

} // namespace

// Qt Test runs the private slots as tests and pairs each one with the slot of the same name plus
// "_data", which supplies its rows. Renaming one of a pair without the other leaves the test
// without its columns, and QFETCH then fails.
class TstKCutchartsApply : public QObject
{
    Q_OBJECT

private slots:
    void scaledPlcItems_data();
    void scaledPlcItems();
    void arcVoltage_data();
    void arcVoltage();
    void turnOnDelay_data();
    void turnOnDelay();
    void feedSpeed_data();
    void feedSpeed();
    void applyTheCurrentRecord();
    void textsThatAreNoNumbersSkipTheirSteps();
    void controllerReport_data();
    void controllerReport();
};

// All rows use process 5, whose pierce time is 0.5 and whose heights are 3.5, 4 and 5.5. Without
// "KX" the time is multiplied by 1000 (0.5 gives 500) and the heights by 100 (3.5 gives 350).
void TstKCutchartsApply::scaledPlcItems_data()
{
    QTest::addColumn<QString>("pierceKX");
    QTest::addColumn<QString>("heightKX");
    QTest::addColumn<int>("axisPlus0");
    QTest::addColumn<QString>("heightItem");
    QTest::addColumn<double>("pierce");
    QTest::addColumn<double>("cut");
    QTest::addColumn<double>("ignition");
    QTest::addColumn<double>("pierceHeight");
    QTest::newRow("no KX, heights in 1/100")
        << ""
        << "" << 0 << CuttingHeight << 500.0 << 350.0 << 400.0 << 550.0;
    // The attribute replaces the default factor: 0.5 x 100 = 50. The heights have no "KX" here and
    // keep their factor of 100.
    QTest::newRow("pierce time KX 100")
        << "100"
        << "" << 0 << CuttingHeight << 50.0 << 350.0 << 400.0 << 550.0;
    // An attribute that does not read as a number counts as absent, so the values equal those of
    // the first row.
    QTest::newRow("KX that is no number")
        << "ms"
        << "fine" << 0 << CuttingHeight << 500.0 << 350.0 << 400.0 << 550.0;
    QTest::newRow("axis-plus 0 on: 1/1000")
        << ""
        << "" << 1 << CuttingHeight << 500.0 << 3500.0 << 4000.0 << 5500.0;
    // The height's own "KX" wins over the axis-plus flag: 3.5 x 10 = 35, not the 3500 of the row
    // before.
    QTest::newRow("height KX 10 over axis-plus 0")
        << ""
        << "10" << 1 << CuttingHeight << 500.0 << 35.0 << 40.0 << 55.0;
    // Only the item named in this column is created, so the usual name does not exist in this row
    // and the apply has to find the other one.
    QTest::newRow("cut height under its other name")
        << ""
        << "" << 0 << "plc-var-ihc-cut-height" << 500.0 << 350.0 << 400.0 << 550.0;
}

void TstKCutchartsApply::scaledPlcItems()
{
    QFETCH(QString, pierceKX);
    QFETCH(QString, heightKX);
    QFETCH(int, axisPlus0);
    QFETCH(QString, heightItem);
    QFETCH(double, pierce);
    QFETCH(double, cut);
    QFETCH(double, ignition);
    QFETCH(double, pierceHeight);
    LoadingRig rig;
    LoadingCore &cnc = *rig.core;
    // The start value 7 occurs nowhere among the expected values, so an item that was not written
    // fails the comparison.
    for (const QString &pname : {PierceTime, heightItem, IgnitionHeight, PierceHeight})
        rig.plcItem(pname, 7);
    // An empty text leaves the attribute off altogether, which is what the rows without "KX" mean.
    // The document lock is held while the attribute changes, since the item belongs to the
    // registry's document.
    auto setKX = [&cnc](const QString &pname, const QString &kx) {
        if (kx.isEmpty())
            return;
        QMutexLocker lock(cnc.registry().documentLock());
        cnc.getPItem(pname)->setAttribute(QStringLiteral("KX"), kx);
    };
    setKX(PierceTime, pierceKX);
    for (const QString &pname : {heightItem, IgnitionHeight, PierceHeight})
        setKX(pname, heightKX);
    cnc.thc_axis_plus0 = axisPlus0;

    // The given record's apply and the full load of the current record (which also publishes
    // the process as G-variables 7640 to 7643) leave the same PLC values.
    const QList<double> expected{pierce, cut, ignition, pierceHeight};
    const CCutprocessData record = process5();
    for (const bool full : {false, true}) {
        // Back to 7 before each pass; otherwise the second pass could succeed on values the first
        // one left behind.
        for (const QString &pname : {PierceTime, heightItem, IgnitionHeight, PierceHeight})
            cnc.setPItem(pname, 7);
        applyRecord(cnc, record, full);
        const QList<double> values{rig.plcValue(PierceTime), rig.plcValue(heightItem),
                                   rig.plcValue(IgnitionHeight), rig.plcValue(PierceHeight)};
        // The lists are compared exactly, without the tolerance QCOMPARE grants single doubles.
        // The message receives the pass flag along with the values, so a failure can be traced to
        // one of the two routes.
        QVERIFY2(values == expected, shownValues(full, values).constData());
    }
}

// The board item gets the voltage divided by G-variable 8053, here 40: 120 / 40 = 3 and 130 / 40 =
// 3.25. The item keeps the fraction while the sent text carries the rounded 3; its 163 is 0xa3 in
// decimal.
void TstKCutchartsApply::arcVoltage_data()
{
    QTest::addColumn<QString>("voltage");
    QTest::addColumn<bool>("boardItem");
    QTest::addColumn<double>("boardUnits");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<double>("reference");
    QTest::addColumn<double>("item7011");
    QTest::newRow("120 V over a divider of 40")
        << "120" << true << 3.0 << QStringList{"2 163 3"} << 120.0 << 120.0;
    QTest::newRow("130 V: 3.25 units, sent rounded")
        << "130" << true << 3.25 << QStringList{"2 163 3"} << 130.0 << 130.0;
    // Nothing is sent, so the item keeps 9 and the reference 95. The item "cnc-gvariable-7011"
    // still takes the number read from the text, which is 0.
    QTest::newRow("no number") << "high" << true << 9.0 << QStringList() << 95.0 << 0.0;
    // Without the board item nothing is sent and the reference stays at 95, although the voltage
    // is a good number and reaches "cnc-gvariable-7011" as 120. The -1 is what the rig answers for
    // the missing item.
    QTest::newRow("no 0xa3 item") << "120" << false << -1.0 << QStringList() << 95.0 << 120.0;
}

void TstKCutchartsApply::arcVoltage()
{
    QFETCH(QString, voltage);
    QFETCH(bool, boardItem);
    QFETCH(double, boardUnits);
    QFETCH(QStringList, sent);
    QFETCH(double, reference);
    QFETCH(double, item7011);
    LoadingRig rig;
    LoadingCore &cnc = *rig.core;
    if (boardItem)
        rig.item("cnc-variable-0xa3", 9);
    rig.item("thc-arc-voltage-ref", 8);
    cnc.setVariable(8053, 40);
    // Starts at 7 so that the reset to 0 can be seen; it is expected in every row, also in those
    // where no voltage is sent.
    cnc.setVariable(7012, 7);
    cnc.thc_current_ref = 95;

    CCutprocessData record;
    record.setArcVoltage = voltage;
    cnc.store()->loadCutchartProcess3(&record);
    QCOMPARE(cnc.getFVariable(7012), 0.0);
    QCOMPARE(rig.value("cnc-variable-0xa3"), boardUnits);
    QCOMPARE(cnc.cncVariables, sent);
    QCOMPARE(cnc.thc_current_ref, reference);
    // G-variable 7011 follows the core's reference, not the record: when nothing is sent it holds
    // the old 95, while the item of the same number may hold something else.
    QCOMPARE(cnc.getFVariable(7011), reference);
    // The reference item is written together with the sending; without it the item keeps its 8.
    QCOMPARE(rig.value("thc-arc-voltage-ref"), sent.isEmpty() ? 8.0 : reference);
    // Made when missing.
    QCOMPARE(rig.value("cnc-gvariable-7011"), item7011);
}

// The two routes treat small delays differently. For the current record 0.05 is too small, so the
// core's present 0.3 is sent and stored instead, while 0.1 is accepted. The controller's report
// passes 0.05 on as it is. A text that is no number sends nothing on either route, and the item
// keeps its 1.
void TstKCutchartsApply::turnOnDelay_data()
{
    QTest::addColumn<bool>("reported");
    QTest::addColumn<QString>("delay");
    QTest::addColumn<QList<double>>("sent");
    QTest::addColumn<double>("item");
    QTest::newRow("current record, 0.05 keeps the present delay")
        << false << "0.05" << QList<double>{0.3} << 0.3;
    QTest::newRow("current record, 0.1 is taken") << false << "0.1" << QList<double>{0.1} << 0.1;
    QTest::newRow("controller's report, 0.05 is sent")
        << true << "0.05" << QList<double>{0.05} << 0.05;
    QTest::newRow("empty") << false << "" << QList<double>() << 1.0;
    QTest::newRow("no number") << true << "soon" << QList<double>() << 1.0;
}

void TstKCutchartsApply::turnOnDelay()
{
    QFETCH(bool, reported);
    QFETCH(QString, delay);
    QFETCH(QList<double>, sent);
    QFETCH(double, item);
    LoadingRig rig;
    LoadingCore &cnc = *rig.core;
    rig.item("thc-turn-on-delay", 1);
    // Differs from the item's start value 1, so the expected 0.3 can come only from the core's
    // present delay.
    cnc.thc_on_delay = 0.3;
    CCutprocessData record;
    record.cutHeightDelay = delay;
    if (reported) {
        cnc.store()->loadCutchartProcess3(&record);
    } else {
        // loadCutchartProcess2 takes no record, so the current one has to be replaced before the
        // call.
        cnc.store()->currentRecord() = record;
        cnc.store()->loadCutchartProcess2();
    }
    QCOMPARE(cnc.delays, sent);
    QCOMPARE(rig.value("thc-turn-on-delay"), item);
}

// The group is G-variables 7030 to 7034. An item for xyz puts the speed into 7031, 7032 and 7033;
// an item for xy leaves 7033 at its 1. The outer two, 7030 and 7034, are never touched.
void TstKCutchartsApply::feedSpeed_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QList<double>>("group");
    QTest::addColumn<QString>("lowSpeed");
    QTest::addColumn<double>("g7606");
    const QList<double> xyz{1, 2500, 2500, 2500, 1};
    const QList<double> xy{1, 2500, 2500, 1, 1};
    const QList<double> none{1, 1, 1, 1, 1};
    QTest::newRow("motion-feedspeed-xyz alone") << QStringList{"motion-feedspeed-xyz"} << "2500"
                                                << "motion-feedspeed-xyz" << xyz << "" << 1234.0;
    QTest::newRow("motion-feed-speed-xy alone") << QStringList{"motion-feed-speed-xy"} << "2500"
                                                << "motion-feed-speed-xy" << xy << "" << 1234.0;
    // With both items present a single one is written, and the order in which they were made does
    // not decide: the xy item comes first in the list, yet the xyz item gets the speed. The low
    // speed 1800 goes to 7606.
    QTest::newRow("motion-feed-speed-xyz before motion-feedspeed-xy")
        << QStringList{"motion-feedspeed-xy", "motion-feed-speed-xyz"} << "2500"
        << "motion-feed-speed-xyz" << xyz << "1800" << 1800.0;
    // The low speed "slow" is no number, so 7606 keeps 1234 although the cut speed itself is
    // applied.
    QTest::newRow("motion-feedspeed-xy alone") << QStringList{"motion-feedspeed-xy"} << "2500"
                                               << "motion-feedspeed-xy" << xy << "slow" << 1234.0;
    QTest::newRow("no feed item") << QStringList() << "2500"
                                  << "" << none << "" << 1234.0;
    QTest::newRow("speed no number") << QStringList{"motion-feed-speed-xy"} << "fast"
                                     << "" << none << "" << 1234.0;
}

void TstKCutchartsApply::feedSpeed()
{
    QFETCH(QStringList, items);
    QFETCH(QString, speed);
    QFETCH(QString, written);
    QFETCH(QList<double>, group);
    QFETCH(QString, lowSpeed);
    QFETCH(double, g7606);
    LoadingRig rig;
    LoadingCore &cnc = *rig.core;
    for (const QString &name : items)
        rig.item(name, 1);
    for (int n = 7030; n <= 7034; ++n)
        cnc.setVariable(n, 1);
    cnc.setVariable(7605, 1);
    cnc.setVariable(7606, 1234);

    CCutprocessData record;
    record.cutSpeed = speed;
    record.cutSpeedLow = lowSpeed;
    cnc.store()->loadCutchartProcess3(&record);
    // At most one item may change: the one named in "written" has 2500, and any other keeps 1.
    for (const QString &name : items)
        QCOMPARE(rig.value(name), name == written ? 2500.0 : 1.0);
    QList<double> groupNow;
    for (int n = 7030; n <= 7034; ++n)
        groupNow << cnc.getFVariable(n);
    QCOMPARE(groupNow, group);
    // An empty "written" stands for a skipped feed step. Then 7605 keeps its 1 and no event is
    // raised; otherwise 7605 gets the speed and event 0 is raised once.
    QCOMPARE(cnc.getFVariable(7605), written.isEmpty() ? 1.0 : 2500.0);
    QCOMPARE(cnc.events, written.isEmpty() ? QList<int>() : QList<int>{0});
    QCOMPARE(cnc.getFVariable(7606), g7606);
}

// Follows process 5 from the database through loading, applying and publishing, with the items in
// place. The load has to come first, because it fills the current record that loadCutchartProcess2
// then applies.
void TstKCutchartsApply::applyTheCurrentRecord()
{
    LoadingRig rig;
    QCOMPARE(rig.fixtureError, QString());
    LoadingCore &cnc = *rig.core;
    addProcessItems(rig);
    rig.item("motion-feed-speed-xy", 1);
    cnc.thc_on_delay = 0.4;
    cnc.setVariable(8053, 40);
    // The variables are written through the disk manager after the apply has returned, so it must
    // be serving before the apply starts.
    QTRY_VERIFY(cnc.diskManager()->isServing());
    // Frames sent earlier are left out of the comparison by counting them here and looking only at
    // what follows.
    const int framesBefore = cnc.processFrames().size();

    cnc.loadCutchartProcess(5, nullptr);
    cnc.store()->loadCutchartProcess2();
    QCOMPARE(rig.value("motion-feed-speed-xy"), 2500.0);
    // The feed step's, then the publication's (its G-variable 7605 above 5).
    QCOMPARE(cnc.events, (QList<int>{0, 0}));
    QCOMPARE(rig.value("tool-diameter-1"), 1.7);
    QCOMPARE(rig.plcValue(PierceTime), 500.0);
    // Process 5 holds a delay of 0.05, too small on this route, so the core's present 0.4 is sent.
    QCOMPARE(cnc.delays, QList<double>{0.4});
    QCOMPARE(rig.value("motion-creep-speed-time"), 0.3);
    QCOMPARE(rig.value("motion-creep-speed-percentage"), 60.0);
    QCOMPARE(rig.plcValue(CuttingHeight), 350.0);
    QCOMPARE(rig.plcValue(IgnitionHeight), 400.0);
    QCOMPARE(rig.plcValue(PierceHeight), 550.0);
    QCOMPARE(cnc.cncVariables, QStringList{"2 163 3"});
    QCOMPARE(cnc.getFVariable(7011), 120.0);
    // The load's arc current, then the record's process current.
    QCOMPARE(cnc.processCurrents(), (QList<int>{130, 125}));
    QCOMPARE(cnc.getFVariable(7156), 125.0);
    // The current 125 follows the leading 095 without a blank, and the 80 after it is the corner
    // reduction.
    QCOMPARE(cnc.processFrames().mid(framesBefore), QStringList{">095125 80 1 5 23 21 24 22 96<"});
    QCOMPARE(cnc.published, QList<int>{0});
    QCOMPARE(cnc.getFVariable(7600), 5.0);
    QCOMPARE(cnc.getFVariable(7605), 2500.0);
    QCOMPARE(cnc.getFVariable(7606), 1800.0);
    QCOMPARE(cnc.plcFunctions, 1);
    // The write finishes later than the apply, so the counter is polled instead of being read
    // once.
    QTRY_COMPARE(cnc.variablesWrites.load(), 1);
}

// Fills the record with texts that are no numbers and expects the steps that need one to leave
// their targets alone. The start values come from addProcessItems, so each expected number below
// is the one set there or in this test.
void TstKCutchartsApply::textsThatAreNoNumbersSkipTheirSteps()
{
    LoadingRig rig;
    LoadingCore &cnc = *rig.core;
    addProcessItems(rig);
    rig.item("motion-feed-speed-xy", 1);
    cnc.setVariable(7606, 1234);
    cnc.setVariable(8053, 40);
    cnc.thc_current_ref = 95;
    CCutprocessData record;
    // Goes through the field table by member pointer, so a text field added to recordFields() is
    // covered here without a change to this test.
    for (const auto &field : recordFields())
        record.*field.second = QStringLiteral("x");
    const int framesBefore = cnc.processFrames().size();

    cnc.store()->loadCutchartProcess3(&record);
    QCOMPARE(rig.value("motion-feed-speed-xy"), 1.0);
    QCOMPARE(rig.value("thc-turn-on-delay"), 1.0);
    QCOMPARE(rig.value("motion-creep-speed-time"), 2.0);
    QCOMPARE(rig.value("motion-creep-speed-percentage"), 3.0);
    QCOMPARE(rig.value("tool-diameter-1"), 4.0);
    QCOMPARE(rig.value("cnc-variable-0xa3"), 9.0);
    for (const QString &pname : {PierceTime, CuttingHeight, IgnitionHeight, PierceHeight})
        QCOMPARE(rig.plcValue(pname), 7.0);
    QCOMPARE(cnc.getFVariable(7606), 1234.0);
    QCOMPARE(cnc.events, QList<int>());
    QCOMPARE(cnc.delays, QList<double>());
    QCOMPARE(cnc.cncVariables, QStringList());
    // Steps 12 and 13 take 0; the power supply still gets the (empty) process.
    QCOMPARE(rig.value("cnc-gvariable-7011"), 0.0);
    QCOMPARE(cnc.getFVariable(7011), 95.0);
    QCOMPARE(cnc.processCurrents(), QList<int>{0});
    // Each number in the frame is 0, the corner reduction too; process 6, which has no corner
    // reduction, sends 100 in that place.
    QCOMPARE(cnc.processFrames().mid(framesBefore), QStringList{">0950 0 0 0 0 0 0 0 1E<"});
    // The controller's report publishes nothing itself.
    QCOMPARE(cnc.published, QList<int>());

    // Under another plasma control the power supply gets nothing.
    cnc.setItemAttribute("cnc-plasma-cutting-cfg", "control", "2");
    cnc.store()->loadCutchartProcess3(&record);
    // The count still includes the frame of the first apply, so 1 means that the second apply
    // added none.
    QCOMPARE(cnc.processFrames().mid(framesBefore).size(), 1);
}

// Process 5 gives 0.5 x 100 = 50 and 3.5 x 10 = 35. Process 6 has a pierce time of 0.2 and a cut
// height of 2.5, which give 20 and 25. The delay 0.05 is sent unchanged, since the report has no
// lower limit at that value.
void TstKCutchartsApply::controllerReport_data()
{
    QTest::addColumn<int>("process");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QList<double>>("delays");
    // Pierce time under "KX" 100, cut height under "KX" 10.
    QTest::addColumn<double>("pierce");
    QTest::addColumn<double>("cut");
    QTest::newRow("process 5, corner reduction 80")
        << 5 << ">095125 80 1 5 23 21 24 22 96<" << QList<double>{0.05} << 50.0 << 35.0;
    QTest::newRow("process 6, no corner reduction, no identity")
        << 6 << ">09545 100 0 0 13 11 14 12 86<" << QList<double>{0.4} << 20.0 << 25.0;
}

// A process reported by the controller is applied and published, but the operator's own selection
// in cutProcess must come out unchanged.
void TstKCutchartsApply::controllerReport()
{
    QFETCH(int, process);
    QFETCH(QString, frame);
    QFETCH(QList<double>, delays);
    QFETCH(double, pierce);
    QFETCH(double, cut);
    LoadingRig rig;
    QCOMPARE(rig.fixtureError, QString());
    LoadingCore &cnc = *rig.core;
    addProcessItems(rig);
    {
        // The inner block releases the document lock before reportProcess runs, so the apply does
        // not meet a lock held by the test.
        QMutexLocker lock(cnc.registry().documentLock());
        cnc.getPItem(PierceTime)->setAttribute(QStringLiteral("KX"), QStringLiteral("100"));
        cnc.getPItem(CuttingHeight)->setAttribute(QStringLiteral("KX"), QStringLiteral("10"));
    }
    // Differs from both expected delays, so sending the present delay in place of the record's
    // would show.
    cnc.thc_on_delay = 2;
    // A selection unlike either reported process; if the report overwrote cutProcess, the
    // comparison at the end would list the changed fields.
    CCutprocessData selection;
    selection.id = 57;
    selection.cutSpeed = "999";
    selection.materialType = "Copper";
    cnc.cutProcess = selection;
    const int framesBefore = cnc.processFrames().size();

    cnc.reportProcess(process);
    QCOMPARE(cnc.processFrames().mid(framesBefore), QStringList{frame});
    QCOMPARE(cnc.delays, delays);
    QCOMPARE(cnc.published, QList<int>{0});
    QCOMPARE(cnc.getFVariable(7600), double(process));
    // Published after the apply, the process keeps the PLC values the apply scaled.
    QCOMPARE(rig.plcValue(PierceTime), pierce);
    QCOMPARE(rig.plcValue(CuttingHeight), cut);
    QCOMPARE(recordDifferences(cnc.cutProcess, selection), QStringList());
    // The report runs no PLC function, whereas applying the current record runs one.
    QCOMPARE(cnc.plcFunctions, 0);
}

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included
// after it; without that its meta-object is not defined.
ZEL_TEST(TstKCutchartsApply)
#include "tst_kcutcharts_apply.moc"
