/*
 * Checks the core's tool table, meaning the offsets, radii and corrections of each tool, and the
 * settings for tool radius compensation. The tests build a fresh ZelCNC, write through a setter, a
 * settings item or the table entry itself, and read back through the core or its base class
 * reference, named seam. Two kinds of readers are told apart throughout: the totals add entry 0 as
 * the base of every tool, while the others return an entry's own value. Setters also have to keep
 * the matching item and, for the tool in use, G5410 in step. The last test reads the table from a
 * second thread while values are being written.
 */
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QThread>
#include <QtTest>
#include <atomic>
#include <cmath>
#include <memory>

// The core object's tool radius data and the settings of the tool radius compensation.
class TstZelCNCTools : public QObject
{
    Q_OBJECT

private slots:
    void compensationSettings_data();
    void compensationSettings();
    void settingsOfAProfileWithoutTheItems();
    void setToolRadius0_data();
    void setToolRadius0();
    void toolTable();
    void toolNumbersOutsideTheTable_data();
    void toolNumbersOutsideTheTable();
    void totalsCountEntry0Once();
    void toolOffsetIsTheEntrysOwn_data();
    void toolOffsetIsTheEntrysOwn();
    void additionalOffsets_data();
    void additionalOffsets();
    void corrections_data();
    void corrections();
    void setToolLength_data();
    void setToolLength();
    void setToolLengthWrongAxisOrTool();
    void setToolRadius_data();
    void setToolRadius();
    void planningThreadsReadEachValueWhole();
};

void TstZelCNCTools::compensationSettings_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("roundLimit");
    QTest::addColumn<double>("minLength");
    // This is 300 degrees in radians, the limit that applies without the item. It equals what the
    // row for 60 gives, since 360 - 60 = 300.
    const double unsetLimit = 5.235987755982989;
    // 2 pi - 100 degrees = 260 degrees.
    QTest::newRow("round angle 100")
        << "tool-radius-corner-round-angle" << 100.0 << 260 * M_PI / 180 << 0.3;
    QTest::newRow("round angle 60")
        << "tool-radius-corner-round-angle" << 60.0 << 300 * M_PI / 180 << 0.3;
    QTest::newRow("min length 0.5")
        << "cnc-tool-radius-min-round-length" << 0.5 << unsetLimit << 0.5;
    // A negative length is raised to 0 and does not fall back to the 0.3 used without the item.
    QTest::newRow("min length negative")
        << "cnc-tool-radius-min-round-length" << -1.0 << unsetLimit << 0.0;
    QTest::newRow("min length 0") << "cnc-tool-radius-min-round-length" << 0.0 << unsetLimit << 0.0;
}

void TstZelCNCTools::compensationSettings()
{
    QFETCH(QString, name);
    QFETCH(double, value);
    QFETCH(double, roundLimit);
    QFETCH(double, minLength);
    ZelCNC cnc;
    KXmlItem *item = cnc.addItem(name, value);
    QVERIFY(item);
    // Adding the item is not enough; this call carries its value into the core's own setting.
    QVERIFY(cnc.readCfgValue(item, value));
    // The limit comes from a conversion of degrees to radians, so it is compared with a tolerance.
    QVERIFY(std::fabs(cnc.trcCornerRoundLimit() - roundLimit) < 1e-12);
    QCOMPARE(cnc.trcMinRoundLength(), minLength);
}

void TstZelCNCTools::settingsOfAProfileWithoutTheItems()
{
    ZelCNC cnc;
    QCOMPARE(cnc.trcCornerRoundLimit(), 5.235987755982989);
    QCOMPARE(cnc.trcMinRoundLength(), 0.3);
    // The stored algorithm counts on cutting tables only: a profile without the items is one.
    KXmlItem *item = cnc.addItem(QStringLiteral("cnc-trc-algorithm"), 0.0);
    QVERIFY(cnc.readCfgValue(item, 0.0));
    QCOMPARE(cnc.machineType(), 2);
    QCOMPARE(cnc.trcAlgorithm(), 0);
    // With another machine type the stored 0 is ignored and the algorithm reads 1.
    cnc.xml_cfg.profile_type = 0;
    QCOMPARE(cnc.trcAlgorithm(), 1);
}

void TstZelCNCTools::setToolRadius0_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<double>("variable5410");
    // G5410 holds the diameter of the tool in use, 2 * 3 = 6. With tool 2 in use, a change to tool
    // 1 must not touch it.
    QTest::newRow("tool 1 in use") << 1 << 6.0;
    QTest::newRow("tool 2 in use") << 2 << 0.0;
}

void TstZelCNCTools::setToolRadius0()
{
    QFETCH(int, tool);
    QFETCH(double, variable5410);
    ZelCNC cnc;
    cnc.setGVariable(5400, tool);
    // Cleared so that the flag found set at the end comes from the call under test.
    cnc.setToolRadiusChanged(false);
    cnc.setToolRadius0(3);
    QCOMPARE(cnc.toolRadius0(), 3.0);
    QCOMPARE(cnc.toolRadius(1), 3.0);
    // A fractional tool number such as 1.4 reads entry 1.
    QCOMPARE(cnc.toolRadius(1.4), 3.0);
    // Despite the 0 in the setter's name the radius goes to entry 1, and entry 0 keeps none.
    QCOMPARE(cnc.toolRadius(0), 0.0);
    QCOMPARE(cnc.toolRadius(101), 0.0);
    QCOMPARE(cnc.getItemValue(QStringLiteral("tool-diameter-1")), 6.0);
    QCOMPARE(cnc.getFVariable(5410), variable5410);
    QVERIFY(cnc.toolRadiusChanged());
}

// 101 entries for tool numbers 0 to 100, entry n in pot n - 1; the seam's tool readers read
// the entries.
void TstZelCNCTools::toolTable()
{
    ZelCNC cnc;
    QCOMPARE(ZelCNC::ToolTableSize, 101);
    for (int n = 0; n <= 100; ++n) {
        KTool *entry = cnc.toolEntry(n);
        QVERIFY(entry);
        // Entry 0 therefore has pot index -1, which is no pot.
        QCOMPARE(entry->potIndex, n - 1);
        QCOMPARE(double(entry->length), 0.0);
        QCOMPARE(double(entry->radius), 0.0);
    }
    KTool *tool = cnc.toolEntry(100);
    tool->xOffset = 1.5;
    tool->yOffset = -2.5;
    tool->setLength_(40.25);
    tool->cOffset = 0.75;
    tool->radius = 3;
    const ZelCNCBase &seam = cnc;
    // Entry 100 has no X offset; its Y and Z count with entry 0 (empty here).
    QCOMPARE(seam.toolLengthX0(100), 0.0);
    QCOMPARE(seam.toolLengthY0(100), -2.5);
    QCOMPARE(seam.toolLengthZ0(100), 40.25);
    QCOMPARE(seam.toolOffsetC(100), 0.75);
    QCOMPARE(seam.toolRadius(100), 3.0);
    // The entry next to the one filled stays empty, which would show an index that is off by one.
    QCOMPARE(seam.toolLengthZ0(99), 0.0);
}

void TstZelCNCTools::toolNumbersOutsideTheTable_data()
{
    QTest::addColumn<int>("tool");
    QTest::newRow("-1 (a negative G-variable 5400)") << -1;
    QTest::newRow("-100") << -100;
    QTest::newRow("101") << 101;
}

// A tool number from a G-variable or a head-unit item can be negative or too large: no reader
// indexes the table with it.
void TstZelCNCTools::toolNumbersOutsideTheTable()
{
    QFETCH(int, tool);
    ZelCNC cnc;
    // Neighbouring entries hold values a stray index would pick up.
    for (int n : {0, 100}) {
        // Entries 0 and 100 are the two ends of the table. A number clamped into the range would
        // read 9 here where 0.0 is expected.
        cnc.toolEntry(n)->xOffset = 9;
        cnc.toolEntry(n)->length = 9;
    }
    LogCapture log;
    QVERIFY(!cnc.toolEntry(tool));
    // The whole log is compared, so the failed lookup has to write exactly this one line.
    QCOMPARE(log.lines(),
             QStringList{QString("ZelCNC::toolEntry(): wrong tool number: %1").arg(tool)});
    const ZelCNCBase &seam = cnc;
    QCOMPARE(seam.toolLengthX0(tool), 0.0);
    QCOMPARE(seam.toolLengthY0(tool), 0.0);
    QCOMPARE(seam.toolLengthZ0(tool), 0.0);
    QCOMPARE(seam.toolOffsetC(tool), 0.0);
    QCOMPARE(seam.toolRadius(tool), 0.0);
}

// Writes the entry directly, past setToolLength. No settings item is created, and tool 100, which
// that setter refuses, can be filled too. The tool must be from 0 to 100, as toolEntry gives null
// for others.
static void setOffsets(ZelCNC &cnc, int tool, double x, double y, double z, double c)
{
    KTool *entry = cnc.toolEntry(tool);
    entry->xOffset = x;
    entry->yOffset = y;
    entry->length = z;
    entry->cOffset = c;
}

// Entry 0 is the base of every tool: the totals hold it once, entry 0 alone for tool 0.
void TstZelCNCTools::totalsCountEntry0Once()
{
    ZelCNC cnc;
    // At 1000 steps per unit toolLengthZ returns 11.0 as 11000.
    cnc.axisPulsesPerUnit[2] = 1000;
    setOffsets(cnc, 0, 0.5, 0.25, 1, 0.125);
    setOffsets(cnc, 3, 1.5, -2, 10, 0.5);
    setOffsets(cnc, 100, 4, 5, 6, 0);
    const ZelCNCBase &seam = cnc;
    // Entry 3 plus entry 0: 1.5 + 0.5 = 2.0, then -2 + 0.25 = -1.75 for Y and 10 + 1 = 11 for Z.
    QCOMPARE(seam.toolLengthX0(3), 2.0);
    QCOMPARE(seam.toolLengthY0(3), -1.75);
    QCOMPARE(seam.toolLengthZ0(3), 11.0);
    QCOMPARE(seam.toolLengthZ(3), 11000);
    // For tool 0 the base is the tool itself, so it counts once; added twice, X would read 1.0.
    QCOMPARE(seam.toolLengthX0(0), 0.5);
    QCOMPARE(seam.toolLengthY0(0), 0.25);
    QCOMPARE(seam.toolLengthZ0(0), 1.0);
    QCOMPARE(seam.toolLengthZ(0), 1000);
    // For tool 100 the X total is 0.0 even though entry 0 and entry 100 both have an X offset. Its
    // Y and Z are summed as usual.
    QCOMPARE(seam.toolLengthX0(100), 0.0);
    QCOMPARE(seam.toolLengthY0(100), 5.25);
    QCOMPARE(seam.toolLengthZ0(100), 7.0);
    QCOMPARE(seam.toolLengthZ(100), 7000);
    QCOMPARE(seam.toolLengthZ(101), 0);
    QCOMPARE(seam.toolLengthZ(-1), 0);
    // The C offset is the entry's own.
    QCOMPARE(seam.toolOffsetC(3), 0.5);
}

// Kinds 0, 1, 2 and 5 stand for X, Y, Z and C. Entry 0 is not added, so X of tool 5 is 1.5 and not
// 2.0.
void TstZelCNCTools::toolOffsetIsTheEntrysOwn_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("lengthMode"); // G-variable 4008
    QTest::addColumn<double>("expected");

    // Entry 0: 0.5, 0.25, 1, 0.125; tool 5: 1.5, -2, 10, 0.75; tool 100: length 6.
    QTest::newRow("X") << 5 << 0 << 0 << 43 << 1.5;
    QTest::newRow("Y") << 5 << 1 << 0 << 43 << -2.0;
    QTest::newRow("Z") << 5 << 2 << 0 << 43 << 10.0;
    // Mode 0 leaves the decision to G4008, where 49 switches the length off. A mode of 43 or 49
    // overrides G4008, as the next two rows show.
    QTest::newRow("Z while G49") << 5 << 2 << 0 << 49 << 0.0;
    QTest::newRow("Z with mode 43 while G49") << 5 << 2 << 43 << 49 << 10.0;
    QTest::newRow("Z with mode 49") << 5 << 2 << 49 << 43 << 0.0;
    QTest::newRow("C") << 5 << 5 << 0 << 43 << 0.75;
    QTest::newRow("kind 3") << 5 << 3 << 0 << 43 << 0.0;
    QTest::newRow("entry 0") << 0 << 0 << 0 << 43 << 0.5;
    // This reader gives nothing for tool 100, although its entry holds a length of 6.
    QTest::newRow("tool 100") << 100 << 2 << 0 << 43 << 0.0;
}

void TstZelCNCTools::toolOffsetIsTheEntrysOwn()
{
    QFETCH(int, tool);
    QFETCH(int, kind);
    QFETCH(int, mode);
    QFETCH(int, lengthMode);
    QFETCH(double, expected);
    ZelCNC cnc;
    setOffsets(cnc, 0, 0.5, 0.25, 1, 0.125);
    setOffsets(cnc, 5, 1.5, -2, 10, 0.75);
    setOffsets(cnc, 100, 0, 0, 6, 0);
    cnc.setVariable(4008, lengthMode);
    QCOMPARE(cnc.toolOffset(tool, kind, mode), expected);
}

void TstZelCNCTools::additionalOffsets_data()
{
    QTest::addColumn<int>("machine");
    QTest::addColumn<int>("tool");
    QTest::addColumn<QVector<double>>("plus"); // toolOffsetPlus X, Y, Z, C
    QTest::addColumn<QVector<double>>("lengthPlus");

    // Each entry n holds X plus n + 0.1, Y plus n + 0.2, Z plus n + 0.3 and C offset n + 0.5.
    QTest::newRow("lathe tool 4") << 1 << 4 << QVector<double>{4.1, 4.2, 4.3, 4.5}
                                  << QVector<double>{4.1, 4.2, 4.3};
    // The two readers differ on entry 0: toolOffsetPlus returns its values and the toolLengthPlus
    // readers return 0.
    QTest::newRow("lathe entry 0") << 1 << 0 << QVector<double>{0.1, 0.2, 0.3, 0.5}
                                   << QVector<double>{0, 0, 0};
    QTest::newRow("lathe tool 100") << 1 << 100 << QVector<double>{0, 0, 0, 0}
                                    << QVector<double>{0, 0, 0};
    // On a mill toolOffsetPlus returns 0 for every kind tried, the C offset included. The
    // toolLengthPlus readers do not depend on the machine type.
    QTest::newRow("mill tool 4") << 2 << 4 << QVector<double>{0, 0, 0, 0}
                                 << QVector<double>{4.1, 4.2, 4.3};
}

void TstZelCNCTools::additionalOffsets()
{
    QFETCH(int, machine);
    QFETCH(int, tool);
    QFETCH(QVector<double>, plus);
    QFETCH(QVector<double>, lengthPlus);
    ZelCNC cnc;
    cnc.xml_cfg.profile_type = machine;
    for (int n : {0, 4, 100}) {
        KTool *entry = cnc.toolEntry(n);
        entry->xOffsetPlus = n + 0.1;
        entry->yOffsetPlus = n + 0.2;
        entry->zOffsetPlus = n + 0.3;
        // Kind 5 has no additional offset of its own here: toolOffsetPlus hands back the ordinary
        // C offset.
        entry->cOffset = n + 0.5;
    }
    ZelCNCBase &seam = cnc;
    QCOMPARE((QVector<double>{seam.toolOffsetPlus(tool, 0), seam.toolOffsetPlus(tool, 1),
                              seam.toolOffsetPlus(tool, 2), seam.toolOffsetPlus(tool, 5)}),
             plus);
    QCOMPARE(seam.toolOffsetPlus(tool, 3), 0.0);
    QCOMPARE((QVector<double>{cnc.toolLengthPlusX(tool), cnc.toolLengthPlusY(tool),
                              cnc.toolLengthPlusZ(tool)}),
             lengthPlus);
}

// On a lathe correction numbers start above 300 and on a mill above 0, so 305 and 5 both lead to
// 4600 + 5 = G4605. The numbers 300 and 0 mean no correction: they read 0.0 and write nothing.
void TstZelCNCTools::corrections_data()
{
    QTest::addColumn<int>("machine");
    QTest::addColumn<bool>("diameter");
    QTest::addColumn<int>("number");
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("variable"); // written by setToolCorrection, 0 for none

    // G4605 = 0.8.
    QTest::newRow("lathe 305") << 1 << false << 305 << 0.8 << 4605;
    // With X shown as a diameter the lathe reads half of 0.8. The mill 5 row sets the same flag
    // and still gets the full 0.8.
    QTest::newRow("lathe 305, X as a diameter") << 1 << true << 305 << 0.4 << 4605;
    QTest::newRow("mill 305") << 2 << false << 305 << 0.0 << 0;
    QTest::newRow("mill 5") << 2 << true << 5 << 0.8 << 4605;
    QTest::newRow("lathe 300") << 1 << false << 300 << 0.0 << 0;
    QTest::newRow("mill 0") << 2 << false << 0 << 0.0 << 0;
}

void TstZelCNCTools::corrections()
{
    QFETCH(int, machine);
    QFETCH(bool, diameter);
    QFETCH(int, number);
    QFETCH(double, x);
    QFETCH(int, variable);
    ZelCNC cnc;
    cnc.xml_cfg.profile_type = machine;
    cnc.lathe_x_diameter = diameter;
    cnc.setVariable(4605, 0.8);
    QCOMPARE(cnc.toolCorrection(number, 0), x);

    // The value is written as given, never halved; kind 2 writes Z, other kinds nothing.
    cnc.setVariable(4605, 0);
    cnc.setToolCorrection(number, 0, 0.6);
    cnc.setToolCorrection(number, 2, -0.2);
    cnc.setToolCorrection(number, 1, 7);
    if (variable != 0) {
        QCOMPARE(cnc.getFVariable(variable), 0.6);
        // The Z correction is stored 100 above the X one, here in G4705.
        QCOMPARE(cnc.getFVariable(variable + 100), -0.2);
    }
    // Reads both blocks of variables, so that a value written to the wrong place is found. In the
    // rows with variable 0 no n in the range is left out.
    for (int n = 4600; n < 4800; ++n) {
        if (n != variable && n != variable + 100)
            QCOMPARE(cnc.getFVariable(n), 0.0);
    }
}

// An axis can be named by its letter or by its digit, with C as 5. The third column is the letter
// that the item's name must carry in both cases.
void TstZelCNCTools::setToolLength_data()
{
    QTest::addColumn<QChar>("axis");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("letter");

    QTest::newRow("x") << QChar('x') << 0 << "x";
    QTest::newRow("0") << QChar('0') << 0 << "x";
    QTest::newRow("y") << QChar('y') << 1 << "y";
    QTest::newRow("1") << QChar('1') << 1 << "y";
    QTest::newRow("z") << QChar('z') << 2 << "z";
    QTest::newRow("2") << QChar('2') << 2 << "z";
    QTest::newRow("c") << QChar('c') << 5 << "c";
    QTest::newRow("5") << QChar('5') << 5 << "c";
}

void TstZelCNCTools::setToolLength()
{
    QFETCH(QChar, axis);
    QFETCH(int, kind);
    QFETCH(QString, letter);
    ZelCNC cnc;
    cnc.setToolLength(3, axis, 1.5);
    double value = -2.5;
    cnc.setToolLengthU(0, axis, value);
    for (int k : {0, 1, 2, 5}) {
        // Only the addressed kind may change, in entry 3 by the first call and in entry 0 by the
        // second.
        QCOMPARE(cnc.toolEntryOffset(3, k), k == kind ? 1.5 : 0.0);
        QCOMPARE(cnc.toolEntryOffset(0, k), k == kind ? -2.5 : 0.0);
    }
    // The length reaches its item, named by the axis letter, which the next start reads.
    const KXmlItem *item = cnc.getItem("tool-length-offset-3-" + letter);
    QVERIFY(item);
    QCOMPARE(item->Value, 1.5);
    QVERIFY(cnc.getItem("tool-length-offset-0-" + letter));
    QCOMPARE(cnc.getItem("tool-length-offset-0-" + letter)->Value, -2.5);
    // A digit must not end up in the name: for axis '0' an item tool-length-offset-3-0 would be
    // wrong. In the letter rows the second condition holds and nothing is asked of the item.
    QVERIFY(!cnc.getItem(QStringLiteral("tool-length-offset-3-") + axis) || axis == letter.at(0));
}

void TstZelCNCTools::setToolLengthWrongAxisOrTool()
{
    ZelCNC cnc;
    LogCapture log;
    cnc.setToolLength(3, 'q', 1.0);
    for (int axis : {0, 1, 2, 5})
        QCOMPARE(cnc.toolEntryOffset(3, axis), 0.0);
    QCOMPARE(log.lines(), QStringList{"ZelCNC::setToolLength : wrong axis: 'q'"});
    // Entry 100 exists in the table, yet the setter refuses it just like -1 and logs both.
    cnc.setToolLength(100, 'z', 1.0);
    cnc.setToolLength(-1, 'z', 1.0);
    QCOMPARE(cnc.toolEntryOffset(100, 2), 0.0);
    QCOMPARE(log.count("ZelCNC::setToolLength: wrong tool number:"), 2);
    // Refused calls must not leave an item behind, since items are what the next start reads the
    // lengths from.
    for (const char *name : {"tool-length-offset-3-q", "tool-length-offset-100-z",
                             "tool-length-offset--1-z"})
        QVERIFY2(!cnc.getItem(QString::fromLatin1(name)), name);
}

void TstZelCNCTools::setToolRadius_data()
{
    QTest::addColumn<int>("currentTool");
    QTest::addColumn<double>("variable5410");
    QTest::addColumn<double>("item5410");
    // Radius 1.5 gives the diameter 3.0 in both G5410 and its item. If another tool is in use,
    // both stay at 0.0.
    QTest::newRow("current tool") << 2 << 3.0 << 3.0;
    QTest::newRow("another tool") << 1 << 0.0 << 0.0;
}

void TstZelCNCTools::setToolRadius()
{
    QFETCH(int, currentTool);
    QFETCH(double, variable5410);
    QFETCH(double, item5410);
    ZelCNC cnc;
    cnc.addItem(QStringLiteral("cnc-gvariable-5410"), 0.0);
    cnc.setVariable(5400, currentTool);
    cnc.setToolRadiusChanged(false);
    cnc.setToolRadius(2, 1.5);
    QCOMPARE(cnc.toolRadius(2), 1.5);
    QCOMPARE(cnc.getItemValue(QStringLiteral("tool-diameter-2")), 3.0);
    QVERIFY(cnc.toolRadiusChanged());
    QCOMPARE(cnc.getFVariable(5410), variable5410);
    QCOMPARE(cnc.getItemValue(QStringLiteral("cnc-gvariable-5410")), item5410);

    // Tool 100 and beyond take no radius.
    cnc.setToolRadiusChanged(false);
    // The limit is the setter's own: toolTable writes a radius straight into entry 100 and reads
    // it back.
    cnc.setToolRadius(100, 1.0);
    QCOMPARE(cnc.toolRadius(100), 0.0);
    QVERIFY(!cnc.toolRadiusChanged());
}

// The interpreter, compiler and checker threads read the table while the GUI thread writes
// it: a reader sees one of the values written, never a mix (the thread sanitizer build checks
// the accesses themselves).
void TstZelCNCTools::planningThreadsReadEachValueWhole()
{
    ZelCNC cnc;
    cnc.xml_cfg.profile_type = 1; // a lathe, so that the additional offsets count
    // The bit patterns of the two values differ in both halves, so a value put together from parts
    // of each would match neither.
    const double a = 1.0 / 3.0;
    const double b = -12345.678;
    // Zero is allowed because the reader may run before the first write. Exact comparison is right
    // here, since the values are stored and returned without arithmetic that could change them.
    auto written = [&](double v) { return v == 0.0 || v == a || v == b; };
    std::atomic<bool> done{false};
    std::atomic<int> mixed{0};
    std::atomic<int> reads{0};
    std::unique_ptr<QThread> reader(QThread::create([&] {
        while (!done.load()) {
            const ZelCNCBase &seam = cnc;
            // Mode 43 asks for the length whatever G4008 holds.
            const double length = cnc.toolOffset(3, 2, 43);
            const double plus = cnc.toolOffsetPlus(3, 0);
            const double radius = seam.toolRadius(3);
            // A total of entry 3 and entry 0. Entry 0 is left at zero, so the sum is still one of
            // the written values.
            const double total = seam.toolLengthY0(3);
            if (!written(length) || !written(plus) || !written(radius) || !written(total))
                mixed.fetch_add(1);
            reads.fetch_add(1);
        }
    }));
    reader->start();
    // At least 20000 rounds are written, and more if needed until the reader has made 100 passes,
    // so a thread that starts late still overlaps with the writing.
    for (int i = 0; i < 20000 || reads.load() < 100; ++i) {
        const double v = (i % 2) ? a : b;
        cnc.setToolLength(3, 'z', v);
        cnc.setToolLength(3, 'y', v);
        cnc.setToolLengthPlus(3, 'x', v);
        cnc.toolEntry(3)->radius = v;
    }
    // The reader loops until it sees this flag, so it has to be set before the wait.
    done = true;
    // The thread uses the local variables by reference and has to end before they go out of scope.
    // The count of mixed reads is final only after that.
    QVERIFY(reader->wait(10000));
    QCOMPARE(mixed.load(), 0);
}

ZEL_TEST(TstZelCNCTools)
#include "tst_zelcnctools.moc"
