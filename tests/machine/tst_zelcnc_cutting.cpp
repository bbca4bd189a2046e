// The cutting on and off command lists from their profile texts and the lead times of the off
// commands, the cutting-ignore mode, the manual cut buttons and the operator report of the
// cutting failures.
#include "cuttingrig.h"

#include <support/itemattributes.h>
#include <support/zeltestregistry.h>

#include <QSignalSpy>
#include <QtTest>
#include <atomic>
#include <thread>

namespace
{

// The off list as "code time" texts.
QStringList offEntries(const ZelCNCBase &cnc)
{
    // The number goes through QString's default format of six significant digits, so a time of 0
    // prints as "0" and 0.2 as "0.2", which keeps the expected texts short.
    QStringList out;
    for (const TTimeCmd &entry : cnc.cuttingOffMList())
        out << QStringLiteral("%1 %2").arg(entry.code).arg(entry.time);
    return out;
}

// Takes the way a profile takes: the item carries nothing but its name attribute, which picks the
// list to build, and the text is handed over separately.
void applyText(ZelCNC &cnc, const QString &name, const QString &text)
{
    KXmlItem item;
    setItemAttributes(item, {QStringLiteral("name=") + name});
    cnc.readCfgTextValue(&item, text);
}

// Packs the two 16-bit parameters into four message bytes, low byte first. A second of -3 is
// 0xFFFD and becomes 0xFD, 0xFF, so the receiver has to join the bytes again and restore the sign.
zelcnc_hw_t failure(quint16 code, quint16 first, qint16 second)
{
    // Value initialisation zeroes the fields that are not set below, so a record never carries
    // leftovers into the handler.
    zelcnc_hw_t record{};
    record.msg_code = code;
    record.msg_param[0] = quint8(first & 0xff);
    record.msg_param[1] = quint8(first >> 8);
    record.msg_param[2] = quint8(quint16(second) & 0xff);
    record.msg_param[3] = quint8(quint16(second) >> 8);
    return record;
}

const QString IgnoreItem = QStringLiteral("cnc-mode-cutting-ignore");

} // namespace

// Each test body builds its own CuttingCore, so no list, variable or item passes from one test or
// data row to the next. A slot ending in _data fills the table for the slot of the same name,
// which then runs once per row.
class TstZelCNCCutting : public QObject
{
    Q_OBJECT

private slots:
    void cuttingOnList_data();
    void cuttingOnList();
    void cuttingOffList_data();
    void cuttingOffList();
    void listsFromTheProfileItems();
    void profileWithoutTheItems();
    void leadTimes_data();
    void leadTimes();
    void readersSeeWholeLists();
    void cuttingModes_data();
    void cuttingModes();
    void acceptMakesTheItem();
    void manualCut_data();
    void manualCut();
    void plasmaFailure_data();
    void plasmaFailure();
    void plasmaFailureFromTheController();
};

void TstZelCNCCutting::cuttingOnList_data()
{
    // Every expected list ends in 7, 53, 9, the codes that are appended whatever the text says.
    // The codes from the text come before them in text order.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVector<int>>("codes");

    QTest::newRow("empty") << "" << QVector<int>{7, 53, 9};
    // An M code is stored as 2000 plus its number, so M3 becomes 2003. The leading zero of M07 has
    // no effect.
    QTest::newRow("semicolons") << "M3;M07" << QVector<int>{2003, 2007, 7, 53, 9};
    QTest::newRow("comma and blank") << "M3, M5" << QVector<int>{2003, 2005, 7, 53, 9};
    // With a comma the semicolon is part of a part.
    QTest::newRow("comma wins") << "M3;M4,M5" << QVector<int>{2005, 7, 53, 9};
    // Blanks around a part are dropped and duplicates stay: the text gives 7, 7, 53 and the fixed
    // tail then adds 7 and 53 again.
    QTest::newRow("fixed codes") << "C07; 7 ;53" << QVector<int>{7, 7, 53, 7, 53, 9};
    // A part without "M" other than C07, 7 and 53 names nothing; "c07" is not "C07".
    QTest::newRow("plain numbers") << "8;c07;m3;54" << QVector<int>{7, 53, 9};
    // Each "M" is taken out wherever it stands, so "MM12" leaves 12 and "M1M" leaves 1.
    QTest::newRow("every M goes") << "MM12;M1M" << QVector<int>{2012, 2001, 7, 53, 9};
    QTest::newRow("blank inside") << "M 4" << QVector<int>{2004, 7, 53, 9};
    // None of these parts adds a code: digits are missing, a sign, a fraction or an inner blank
    // spoils the number, or it is too large. 2147483647 itself fits an int, but adding 2000 would
    // not.
    QTest::newRow("not numbers")
        << "M;Mx;M-3;M+3;M3.5;M99999999999;M2147483647;M 3 4" << QVector<int>{7, 53, 9};
    // The upper limit: 2147481647 + 2000 = 2147483647, the largest 32-bit int.
    QTest::newRow("largest") << "M2147481647" << QVector<int>{2147483647, 7, 53, 9};
}

void TstZelCNCCutting::cuttingOnList()
{
    QFETCH(QString, text);
    QFETCH(QVector<int>, codes);
    CuttingCore cnc;
    // A first list is built only to be replaced. If the second call appended instead of starting
    // anew, 2099 would show up in the result.
    cnc.createCuttingOnMList("M99");
    cnc.createCuttingOnMList(text);
    const ZelCNCBase &seam = cnc;
    QCOMPARE(seam.cuttingOnMList(), codes);
}

void TstZelCNCCutting::cuttingOffList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("entries");

    // The off list has its own fixed tail of 8, 54, 2014 and 2050. The times stay 0 here because
    // fillCuttingOffMList() has not run.
    QTest::newRow("empty") << "" << QStringList{"8 0", "54 0", "2014 0", "2050 0"};
    // In the off list a bare number counts as an M code too, so "5" and "M5" both give 2005, and
    // the duplicate is kept.
    QTest::newRow("with and without M")
        << "5,M5" << QStringList{"2005 0", "2005 0", "8 0", "54 0", "2014 0", "2050 0"};
    // Here C07 adds no entry, while the on list turns the same part into code 7.
    QTest::newRow("C07 skipped") << "C07;M8" << QStringList{"2008 0", "8 0", "54 0", "2014 0", "2050 0"};
    QTest::newRow("trimmed") << " M21 ;  74 " << QStringList{"2021 0", "2074 0", "8 0", "54 0", "2014 0", "2050 0"};
    // The empty part between the two semicolons is passed over like the parts that hold no valid
    // number.
    QTest::newRow("not numbers")
        << "x;M-5;-5;;M99999999999" << QStringList{"8 0", "54 0", "2014 0", "2050 0"};
}

void TstZelCNCCutting::cuttingOffList()
{
    QFETCH(QString, text);
    QFETCH(QStringList, entries);
    CuttingCore cnc;
    // As with the on list, the earlier text must leave no 2003 behind.
    cnc.createCuttingOffMList("M3");
    cnc.createCuttingOffMList(text);
    QCOMPARE(offEntries(cnc), entries);
}

void TstZelCNCCutting::listsFromTheProfileItems()
{
    CuttingCore cnc;
    // The two texts use different separators on purpose of coverage: a semicolon for the on list,
    // a comma with a blank for the off list.
    applyText(cnc, "cnc-interface-cutting-on-M-list", "M3;M07");
    applyText(cnc, "cnc-interface-cutting-off-M-list", "M5, M8");
    // The extra parentheses keep the commas of the braced list inside one macro argument; without
    // them QCOMPARE would see too many arguments.
    QCOMPARE(cnc.cuttingOnMList(), (QVector<int>{2003, 2007, 7, 53, 9}));
    QCOMPARE(offEntries(cnc), (QStringList{"2005 0", "2008 0", "8 0", "54 0", "2014 0", "2050 0"}));
    // The interpreter's question and the parser's code list read the same list.
    const ZelCNCBase &seam = cnc;
    QVERIFY(seam.offListContains(2005));
    QVERIFY(seam.offListContains(2050));
    QVERIFY(!seam.offListContains(2003));
    // The question is put with the stored code: M5 is found as 2005, not as 5. 2003 is absent
    // because it stands in the on list only.
    QVERIFY(!seam.offListContains(5));
    // The same entries in the same order, with the times left out.
    QCOMPARE(seam.cuttingOffCodes(), (QVector<int>{2005, 2008, 8, 54, 2014, 2050}));
}

void TstZelCNCCutting::profileWithoutTheItems()
{
    // The fixed codes are there before any list text is read.
    CuttingCore cnc;
    QCOMPARE(cnc.cuttingOnMList(), (QVector<int>{7, 53, 9}));
    QCOMPARE(offEntries(cnc), (QStringList{"8 0", "54 0", "2014 0", "2050 0"}));
}

void TstZelCNCCutting::leadTimes_data()
{
    // The first eight entries come from the text, the last four are the fixed tail, so 2014 and
    // 2050 appear twice. Those two take the height control time in both places, 2003 keeps 0 for
    // every type, and the machine type decides only over 2005 and 2008.
    QTest::addColumn<int>("machineType");
    QTest::addColumn<QStringList>("entries");

    // Text "M5, M8, M21, M3, M74, M93, 14, M50": cutting pre-off 0.2 s, height control 0.4 s.
    QTest::newRow("cutting table")
        << 2
        << QStringList{"2005 0.2", "2008 0.2", "2021 0.2", "2003 0",   "2074 0.2", "2093 0.2",
                       "2014 0.4", "2050 0.4", "8 0.2",    "54 0.2",   "2014 0.4", "2050 0.4"};
    QTest::newRow("bevel table")
        << 3
        << QStringList{"2005 0.2", "2008 0.2", "2021 0.2", "2003 0",   "2074 0.2", "2093 0.2",
                       "2014 0.4", "2050 0.4", "8 0.2",    "54 0.2",   "2014 0.4", "2050 0.4"};
    QTest::newRow("laser") << 4
                           << QStringList{"2005 0.2", "2008 0.2", "2021 0.2", "2003 0",
                                          "2074 0.2", "2093 0.2", "2014 0.4", "2050 0.4",
                                          "8 0.2",    "54 0.2",   "2014 0.4", "2050 0.4"};
    // M5 and M8 keep the 0 they were made with.
    QTest::newRow("lathe") << 1
                           << QStringList{"2005 0",   "2008 0",   "2021 0.2", "2003 0",
                                          "2074 0.2", "2093 0.2", "2014 0.4", "2050 0.4",
                                          "8 0.2",    "54 0.2",   "2014 0.4", "2050 0.4"};
    // Type 0 behaves like type 1: 2005 and 2008 stay at 0, while 2021, 2074 and 2093 still get the
    // cutting time.
    QTest::newRow("mill") << 0
                          << QStringList{"2005 0",   "2008 0",   "2021 0.2", "2003 0",
                                         "2074 0.2", "2093 0.2", "2014 0.4", "2050 0.4",
                                         "8 0.2",    "54 0.2",   "2014 0.4", "2050 0.4"};
}

void TstZelCNCCutting::leadTimes()
{
    QFETCH(int, machineType);
    QFETCH(QStringList, entries);
    CuttingCore cnc;
    cnc.xml_cfg.profile_type = machineType;
    // The list must exist before fillCuttingOffMList() is called, since that call puts times on
    // entries that are already there.
    cnc.createCuttingOffMList("M5, M8, M21, M3, M74, M93, 14, M50");
    // The times the settings held before are replaced by the items' at the job start.
    cnc.xml_cfg.thc_time_pre_off = 0.9;
    // Both settings start with values that differ from the items', so a time of 0.8 or 0.9 in the
    // result would show that the items were not read.
    cnc.xml_cfg.cutting_time_pre_off = 0.8;
    cnc.addItem(QStringLiteral("cutting-time-pre-off"), 0.2);
    cnc.addItem(QStringLiteral("thc-time-pre-off"), 0.4);
    cnc.fillCuttingOffMList();
    QCOMPARE(offEntries(cnc), entries);
    // The items' values are also written back to the settings, 0.9 becoming 0.4 and 0.8 becoming
    // 0.2, so later readers of the settings get the same times as the list.
    QCOMPARE(double(cnc.xml_cfg.thc_time_pre_off), 0.4);
    QCOMPARE(cnc.xml_cfg.cutting_time_pre_off, 0.2);
    QCOMPARE(cnc.thcTimePreOff(), 0.4);

    // Without the items the settings' times serve.
    CuttingCore bare;
    bare.xml_cfg.profile_type = machineType;
    bare.createCuttingOffMList("M21");
    bare.xml_cfg.thc_time_pre_off = 0.7;
    bare.xml_cfg.cutting_time_pre_off = 0.6;
    bare.fillCuttingOffMList();
    // The text's 2021 and the fixed 8 and 54 take the cutting time 0.6; 2014 and 2050 take the
    // height control time 0.7.
    QCOMPARE(offEntries(bare), (QStringList{"2021 0.6", "8 0.6", "54 0.6", "2014 0.7", "2050 0.7"}));
}

// One thread rebuilds the lists while another reads them. A reader may get the old or the new
// list, but never a half-built one, and the two lists are chosen so that a mixture is recognised.
void TstZelCNCCutting::readersSeeWholeLists()
{
    CuttingCore cnc;
    // The lists differ in length and in their leading codes, so a partly filled list equals
    // neither of them.
    const QVector<int> a{2003, 2007, 7, 53, 9};
    const QVector<int> b{2011, 2012, 2013, 2014, 2015, 2016, 7, 53, 9};
    cnc.createCuttingOnMList("M3;M7");
    cnc.createCuttingOffMList("M5");
    // The flag and the counters are shared by both threads, so they have to be atomic.
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    std::atomic<int> torn{0};
    const ZelCNCBase *seam = &cnc;
    std::thread reader([&] {
        while (!stop.load()) {
            const QVector<int> on = seam->cuttingOnMList();
            if (on != a && on != b)
                ++torn;
            // One code plus the four fixed ones makes 5 entries, three codes make 7. The on and
            // off lists are read by separate calls and may come from different rounds, so each is
            // judged by itself.
            const int off = seam->cuttingOffMList().size();
            if (off != 5 && off != 7)
                ++torn;
            ++reads;
        }
    });
    // At least 2000 rounds, and more until the reader has made 100 passes. Without the second
    // condition the loop could end before the thread has started, and the test would pass without
    // a single read.
    for (int i = 0; i < 2000 || reads.load() < 100; ++i) {
        if (i % 2 == 0) {
            cnc.createCuttingOnMList("M11,M12,M13,M14,M15,M16");
            cnc.createCuttingOffMList("M5;M6;M9");
        } else {
            cnc.createCuttingOnMList("M3;M7");
            cnc.createCuttingOffMList("M5");
        }
        // The times are filled in while the reader is at work, so this change of the list is under
        // test as well as the rebuilding.
        cnc.fillCuttingOffMList();
    }
    // The flag must be set before join(), or the reader would never leave its loop. After join()
    // the count of torn reads is final.
    stop = true;
    reader.join();
    QCOMPARE(torn.load(), 0);
}

void TstZelCNCCutting::cuttingModes_data()
{
    // The slots are called by name, so one test body serves all three. Toggle depends on the state
    // before; ignore and accept lead to 1 and 0 whatever it was.
    QTest::addColumn<QString>("slot");
    QTest::addColumn<double>("before");
    QTest::addColumn<double>("after");

    QTest::newRow("toggle from 0") << "modeCuttingToggle" << 0.0 << 1.0;
    QTest::newRow("toggle from 1") << "modeCuttingToggle" << 1.0 << 0.0;
    // Rounded: 0.4 counts as 0.
    QTest::newRow("toggle from 0.4") << "modeCuttingToggle" << 0.4 << 1.0;
    QTest::newRow("ignore") << "modeCuttingIgnore" << 0.0 << 1.0;
    QTest::newRow("ignore when ignoring") << "modeCuttingIgnore" << 1.0 << 1.0;
    QTest::newRow("accept") << "modeCuttingAccept" << 1.0 << 0.0;
}

void TstZelCNCCutting::cuttingModes()
{
    QFETCH(QString, slot);
    QFETCH(double, before);
    QFETCH(double, after);
    CuttingCore cnc;
    // Variable 5528 and the item start with the same value, since the slot has to change both
    // together.
    cnc.setVariable(5528, before);
    KXmlItem *item = cnc.addItem(IgnoreItem, before);
    item->Messages << QStringLiteral("Cutting commands ignored: %1").arg(before);
    QSignalSpy changed(&cnc, &ZelCNC::itemValueChanged);
    // Forgets the writes of the preparation, so that the comparison below proves exactly one write
    // by the slot.
    cnc.variableWrites.clear();
    // invokeMethod() returns false when no invokable method has that name, so a renamed slot fails
    // here instead of passing unnoticed.
    QVERIFY(QMetaObject::invokeMethod(&cnc, slot.toLatin1().constData()));
    QCOMPARE(cnc.getFVariable(5528), after);
    QCOMPARE(cnc.variableWrites, QStringList{QStringLiteral("G5528=%1").arg(after)});
    // The same pointer must come back: an existing item is updated in place, not replaced.
    QCOMPARE(cnc.getItem(IgnoreItem), item);
    QCOMPARE(item->Value, after);
    // The signal comes even when nothing changes, as in the row that goes from 1 to 1.
    QCOMPARE(changed.count(), 1);
    // The signal carries the message text as the item holds it. It was prepared with the value
    // before, so it still shows that one although the item's Value has moved on.
    QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("Cutting commands ignored: %1").arg(before));
    QVERIFY(cnc.deviceCommands().isEmpty());
}

// Here the item does not exist beforehand, so the slot has to create it, set its value and still
// send the signal once.
void TstZelCNCCutting::acceptMakesTheItem()
{
    CuttingCore cnc;
    cnc.setGVariable(5528, 1);
    QVERIFY(!cnc.getItem(IgnoreItem));
    QSignalSpy changed(&cnc, &ZelCNC::itemValueChanged);
    cnc.modeCuttingAccept();
    const KXmlItem *item = cnc.getItem(IgnoreItem);
    QVERIFY(item);
    QCOMPARE(item->Value, 0.0);
    QCOMPARE(cnc.getFVariable(5528), 0.0);
    QCOMPARE(changed.count(), 1);

    // The toggle makes it too, with the new state.
    CuttingCore other;
    // Variable 5528 has not been set in this core and counts as 0, so the toggle leads to 1.
    other.modeCuttingToggle();
    QVERIFY(other.getItem(IgnoreItem));
    QCOMPARE(other.getItem(IgnoreItem)->Value, 1.0);
    QCOMPARE(other.getFVariable(5528), 1.0);
}

void TstZelCNCCutting::manualCut_data()
{
    // The angle goes to variable 8195 and select to 8190, which picks the length for the buttons:
    // 1 takes 8191, 2 takes 8192. Along the X edge the move is L cos a, L sin a; along the Y edge
    // it is -L sin a, L cos a.
    QTest::addColumn<double>("angle");
    QTest::addColumn<int>("select");
    // An index 0 to 3 for the buttons, -1 for the direct form with the three numbers.
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("length");
    QTest::addColumn<int>("axis");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QStringList>("calls");

    // G8191 = 10, G8192 = 25.5.
    QTest::newRow("sheet X edge at 90 degrees")
        << 90.0 << 0 << -1 << 10.0 << 0 << 1 << QStringList{"directRun G91 G1 X0.00  Y10.00"};
    // Direction 0 sends no command at all, whereas the unknown axis in the next row still sends a
    // move, with both distances 0.
    QTest::newRow("no direction")
        << 90.0 << 0 << -1 << 10.0 << 0 << 0 << QStringList{};
    QTest::newRow("other axis") << 30.0 << 0 << -1 << 10.0 << 2 << 1
                                << QStringList{"directRun G91 G1 X0.00  Y0.00"};
    QTest::newRow("button 0, length 1")
        << 90.0 << 1 << 0 << 0.0 << 0 << 0 << QStringList{"directRun G91 G1 X0.00  Y10.00"};
    // Y edge: X = -L sin 30 = -5, Y = L cos 30 = 8.660.
    QTest::newRow("button 1 at 30 degrees")
        << 30.0 << 1 << 1 << 0.0 << 0 << 0 << QStringList{"directRun G91 G1 X-5.00  Y8.66"};
    // X edge backwards: X = -L cos 30, Y = -L sin 30.
    QTest::newRow("button 2 at 30 degrees")
        << 30.0 << 1 << 2 << 0.0 << 0 << 0 << QStringList{"directRun G91 G1 X-8.66  Y-5.00"};
    // Button 3 runs the Y edge backwards: at 0 degrees X = 25.5 sin 0 = 0 and Y = -25.5 cos 0 =
    // -25.5.
    QTest::newRow("button 3, length 2")
        << 0.0 << 2 << 3 << 0.0 << 0 << 0 << QStringList{"directRun G91 G1 X0.00  Y-25.50"};
    QTest::newRow("button 0, length 2")
        << 0.0 << 2 << 0 << 0.0 << 0 << 0 << QStringList{"directRun G91 G1 X25.50  Y0.00"};
    // Selections other than 1 and 2 give no length, and then no move is sent; nor is one for an
    // index above 3.
    QTest::newRow("no length selected") << 0.0 << 3 << 0 << 0.0 << 0 << 0 << QStringList{};
    QTest::newRow("length selection 0") << 0.0 << 0 << 1 << 0.0 << 0 << 0 << QStringList{};
    QTest::newRow("no such button") << 0.0 << 1 << 4 << 0.0 << 0 << 0 << QStringList{};
}

void TstZelCNCCutting::manualCut()
{
    QFETCH(double, angle);
    QFETCH(int, select);
    QFETCH(int, index);
    QFETCH(double, length);
    QFETCH(int, axis);
    QFETCH(int, direction);
    QFETCH(QStringList, calls);
    CuttingCore cnc;
    cnc.setVariable(8195, angle);
    cnc.setVariable(8190, select);
    cnc.setVariable(8191, 10);
    cnc.setVariable(8192, 25.5);
    if (index < 0)
        cnc.manualCut(length, axis, direction);
    else
        cnc.manualCut(index);
    QCOMPARE(cnc.calls(), calls);
    // A move must also leave the sheet angle in the core's own transform and in the job's. Rows
    // without a move make no statement about the angle.
    if (!calls.isEmpty()) {
        QCOMPARE(cnc.nc_transform.angleSheet, angle);
        QCOMPARE(cnc.jobTransform().angleSheet, angle);
    }
}

void TstZelCNCCutting::plasmaFailure_data()
{
    // The first parameter picks the text: 2, 5, 6 and 7 have their own, and the other values used
    // here end in the ignition text. Only that text shows the second parameter, so the 17 of the
    // gas pressure row does not appear.
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("text");

    QTest::newRow("ignition -3") << 9 << -3 << "(-3)Plasma ignition error. Execution terminated.";
    QTest::newRow("gas pressure") << 2 << 17 << "No air/gas pressure. Execution terminated.";
    QTest::newRow("emergency") << 5 << 0 << "Emergency Button pressed. Execution terminated.";
    QTest::newRow("coolant") << 6 << 0 << "No coolant fluid. Execution terminated.";
    QTest::newRow("probing") << 7 << 0 << "Probing error. Execution terminated.";
    QTest::newRow("ignition 0") << 0 << 0 << "(0)Plasma ignition error. Execution terminated.";
    // The first parameter is read unsigned, the second signed.
    QTest::newRow("largest parameters")
        << 65535 << -32768 << "(-32768)Plasma ignition error. Execution terminated.";
    QTest::newRow("second positive")
        << 3 << 32767 << "(32767)Plasma ignition error. Execution terminated.";
}

void TstZelCNCCutting::plasmaFailure()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QString, text);
    CuttingCore cnc;
    MessageCollector collector;
    cnc.messages = &collector;
    // 65516 is -20 as a signed 16-bit number. The handler is called directly here, so the record
    // does not pass the dispatch.
    zelcnc_hw_t record = failure(65516, quint16(first), qint16(second));
    cnc.plasmaFailReceived(&record);
    QCOMPARE(collector.texts(), QStringList{text});
    QCOMPARE(collector.messages().first().level, 1);
    // The recorded stop notes that one message was already there, so the operator report has to
    // come before the point is saved.
    QCOMPARE(cnc.stops, QStringList{"saveCurrentPoint 2 0 after 1 messages"});
}

void TstZelCNCCutting::plasmaFailureFromTheController()
{
    // Status message -30 from the controller's dispatch.
    CuttingCore cnc;
    MessageCollector collector;
    cnc.messages = &collector;
    zelcnc_hw_t record = failure(65506, 7, 0);
    // The same report and stop as from a direct call are expected, which proves that the dispatch
    // leads this code to the plasma handler with its parameters intact.
    cnc.dispatchMessage(&record);
    QCOMPARE(collector.texts(), QStringList{"Probing error. Execution terminated."});
    QCOMPARE(cnc.stops, QStringList{"saveCurrentPoint 2 0 after 1 messages"});
}

ZEL_TEST(TstZelCNCCutting)
#include "tst_zelcnc_cutting.moc"
