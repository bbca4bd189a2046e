// The cut process variables: a cut chart record published into the G-variables and string
// variables of the active process (7600 block) and of the cut chart view's preview (7700
// block), in their order, with the gas pair code and the process title.
#include "cuttingrig.h"

#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>

namespace
{

// A record with a distinct value in every field.
CCutprocessData fullRecord()
{
    CCutprocessData r;
    // The id is the one number here; the other fields are texts that are converted when they are
    // published.
    r.id = 42;
    r.cutSpeed = "2540";
    r.cutSpeedLow = "2000";
    r.kerf = "1.7";
    // Written as "6.0" and not "6", so the two copies can be told apart: G7602 holds the number 6
    // and S7602 the text as it stands.
    r.materialThickness = "6.0";
    r.timePreheat = "1.5";
    r.timeSoftOxyStart = "2.5";
    // The gas values count up in field order, which makes a changed order visible in the expected
    // list: there 17 comes before 16.
    r.agcIgnitionFuel = "11";
    r.agcIgnitionOxyHeat = "12";
    r.agcPreheatFuel = "13";
    r.agcPreheatOxyHeat = "14";
    r.agcPierceFuel = "15";
    r.agcPierceOxyHeat = "16";
    r.agcPierceOxyCut = "17";
    r.agcCuttingFuel = "18";
    r.agcCuttingOxyHeat = "19";
    r.agcCuttingOxyCut = "20";
    r.agcPilotFuel = "21";
    r.agcPilotOxyHeat = "22";
    r.mgcFuelPressure = "31";
    r.mgcFuelFlowrate = "32";
    r.mgcOxyHeatPressure = "33";
    r.mgcOxyHeatFlowrate = "34";
    r.mgcOxyCutPressure = "35";
    r.pierceTime = "0.5";
    r.transferHeight = "3.2";
    r.pierceHeight = "4.5";
    r.cutHeight = "1.6";
    r.cutHeightDelay = "0.3";
    r.setArcVoltage = "128";
    r.creepTime = "0.2";
    r.creepSpeed = "50";
    r.mixGas1 = "7";
    r.mixGas2 = "8";
    // The automatic and manual flows are published twice, as numbers and again as texts under the
    // same variable numbers.
    r.autoPreflowPlasma = "41";
    r.autoPreflowShield = "42";
    r.autoCutflowPlasma = "43";
    r.autoCutflowShield = "44";
    r.manualPreflowPlasma = "51";
    r.manualPreflowShield = "52";
    r.manualCutflowPlasma = "53";
    r.manualCutflowShield = "54";
    r.processCurrent = "130";
    r.setArcCurrent = "125";
    r.cornerReduction = "60";
    r.torchType = "HPR130XD";
    r.materialType = "Mild Steel";
    r.specificMaterial = "S235";
    // The pair appears as text in S7683 and as a code in G7683. A change here needs the 261 in
    // FullRecordWrites changed too.
    r.plasmaShieldGases = "O2/Air";
    r.process = "Standard";
    r.vendor = "Hypertherm";
    r.technology = "Plasma";
    r.revision = "R7";
    // The consumable parts c1 to c14 are published as texts alone, with no G-variable of the same
    // number.
    r.shieldRetainingCap = "c1";
    r.shield = "c2";
    r.nozzleRetainingCap = "c3";
    r.nozzle = "c4";
    r.swirlRing = "c5";
    r.electrode = "c6";
    r.waterTube = "c7";
    r.shieldCap = "c8";
    r.shieldCup = "c9";
    r.cartridge = "c10";
    r.plasmaGasDistributor = "c11";
    r.shieldGasDistributor = "c12";
    r.shieldRetainer = "c13";
    r.tip = "c14";
    // Not published.
    r.pierceHeightFactor = "150";
    r.markingDataset = "m";
    return r;
}

// What fullRecord() publishes at offset 0, in order.
const QStringList FullRecordWrites = {
    // The numbers before the id; 7688 comes before 7613, Pierce OxyCut before OxyHeat.
    "G7605=2540", "G7606=2000", "G7601=1.7", "G7602=6", "G7603=1.5", "G7604=2.5", "G7610=11",
    "G7611=12", "G7612=13", "G7688=14", "G7613=15", "G7614=17", "G7615=16", "G7616=18",
    "G7617=19", "G7618=20", "G7619=21", "G7620=22",
    // The id, then the oxy-fuel manual console, heights and times, gases, flows, currents.
    "G7600=42", "G7664=31", "G7665=32", "G7666=33", "G7667=34", "G7668=35", "G7640=0.5",
    "G7641=3.2", "G7642=4.5", "G7643=1.6", "G7644=0.3", "G7645=128", "G7650=0.2", "G7651=50",
    "G7652=7", "G7653=8", "G7660=41", "G7661=42", "G7662=43", "G7663=44", "G7670=51",
    "G7671=52", "G7672=53", "G7673=54", "G7675=130", "G7676=125", "G7677=60",
    // The texts: material before thickness.
    "S7680=HPR130XD", "S7681=Mild Steel", "S7602=6.0", "S7682=S235", "S7683=O2/Air",
    "S7670=51", "S7671=52", "S7672=53", "S7673=54", "S7660=41", "S7661=42", "S7662=43",
    "S7663=44", "S7664=31", "S7665=32", "S7666=33", "S7667=34", "S7668=35",
    // O2 (1) and Air (5): 256 + 5.
    "G7683=261",
    "S7684=Standard", "S7685=Hypertherm", "S7686=Plasma", "S7687=R7", "S7630=c1", "S7631=c2",
    "S7632=c3", "S7633=c4", "S7634=c5", "S7635=c6", "S7636=c7", "S7625=c8", "S7626=c9",
    "S7627=c10", "S7628=c11", "S7629=c12", "S7637=c13", "S7638=c14"};

// The registers the operation may reach, for a before and after comparison.
struct ProcessRegisters {
    QList<double> numbers;
    QStringList texts;
    QList<double> items;

    static ProcessRegisters of(ZelCNC &cnc)
    {
        ProcessRegisters r;
        // Covers the active block and the preview block together, 200 numbers, so entry n - 7600
        // belongs to variable n.
        for (int n = 7600; n <= 7799; ++n) {
            r.numbers << cnc.getFVariable(n);
            r.texts << cnc.getSVariable(n);
            const KXmlItem *item = cnc.getItem(QStringLiteral("cnc-gvariable-%1").arg(n));
            // A missing item gets a marker value instead of being skipped. That keeps the lists
            // aligned and makes an item created or removed between two snapshots count as a
            // difference.
            r.items << (item ? item->Value : -12345.0);
        }
        r.texts << cnc.getSVariable(7690);
        // Appended after the 200 block values, so 7011 is at index 200 and 5400 at 201. The
        // preview test reads index 200 directly, so new entries belong behind these.
        r.numbers << cnc.getFVariable(7011) << cnc.getFVariable(5400);
        return r;
    }
    bool operator==(const ProcessRegisters &o) const
    {
        // The doubles are compared exactly, so even a tiny drift counts as a change.
        return numbers == o.numbers && texts == o.texts && items == o.items;
    }
};

} // namespace

class TstZelCNCCutprocess : public QObject
{
    Q_OBJECT

private slots:
    void activeProcessInOrder();
    void previewTouchesOnlyItsBlock();
    void emptyCutSpeedKeepsTheFeed();
    void thicknessLabels_data();
    void thicknessLabels();
    void recordNotInTheDatabase();
    void gasPairCodes_data();
    void gasPairCodes();
    void secondCallChangesNothing();
};

void TstZelCNCCutprocess::activeProcessInOrder()
{
    CuttingCore cnc;
    LogCapture log;
    CCutprocessData record = fullRecord();
    cnc.cutprocess2vars(0, &record);

    // Compares the order as well as the values, and a missing or additional write fails too.
    QCOMPARE(cnc.variableWrites, FullRecordWrites);
    QCOMPARE(cnc.variableWrites.filter(QRegularExpression("^G")).size(), 46);
    QCOMPARE(cnc.variableWrites.filter(QRegularExpression("^S")).size(), 36);
    QCOMPARE(cnc.getSVariable(7684), QStringLiteral("Standard"));
    // The title joins the material type and the thickness text. 7690 has no entry in
    // FullRecordWrites, so it is checked on its own.
    QCOMPARE(cnc.getSVariable(7690), QStringLiteral("Mild Steel, 6.0"));
    // Each number has its item.
    QCOMPARE(cnc.getItem("cnc-gvariable-7614")->Value, 17.0);
    QCOMPARE(cnc.getItem("cnc-gvariable-7683")->Value, 261.0);
    // The debug line names the process.
    const QStringList lines = log.lines().filter("copy2vars:::setSVariable(GVAR_CUTPROCESS_PROCESS)");
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains("Standard"), qPrintable(lines.first()));
    // The record is read, never changed.
    QCOMPARE(record.cutSpeed, QStringLiteral("2540"));
    QCOMPARE(record.id, 42);
}

void TstZelCNCCutprocess::previewTouchesOnlyItsBlock()
{
    CuttingCore cnc;
    // A known feed to watch: publishing the active process would change it to the cut speed of
    // 2540.
    cnc.addItem(QStringLiteral("motion-feed-speed-xy"), 900.0);
    // Another material and thickness for the active process, so a title made from the previewed
    // record would read differently.
    cnc.setSVariable(7681, "Aluminium");
    cnc.setSVariable(7602, "3.0");
    cnc.variableWrites.clear();
    // Taken after the preparation and before the call, so any difference found later comes from
    // the preview alone.
    const ProcessRegisters before = ProcessRegisters::of(cnc);
    LogCapture log;
    CCutprocessData record = fullRecord();
    cnc.cutprocess2vars(100, &record);

    // The same writes as the active process, each number raised by 100.
    QStringList expected;
    // "G7605=2540" is taken apart into "G", 7605 and "=2540" and becomes "G7705=2540". This relies
    // on variable numbers of four digits.
    for (const QString &write : FullRecordWrites)
        expected << write.left(1) + QString::number(write.mid(1, 4).toInt() + 100) + write.mid(5);
    QCOMPARE(cnc.variableWrites, expected);
    for (const QString &write : cnc.variableWrites) {
        const int n = write.mid(1, 4).toInt();
        if (write.startsWith('G')) {
            // The highest number of the active block is 7688, so 7788 is the upper end here.
            QVERIFY2(n >= 7700 && n <= 7788, qPrintable(write));
        } else {
            // The text ranges are those of the active process raised by 100: 7602, 7625 to 7638,
            // 7660 to 7673 and 7680 to 7687.
            QVERIFY2(n == 7702 || (n >= 7725 && n <= 7738) || (n >= 7760 && n <= 7773) ||
                         (n >= 7780 && n <= 7787),
                     qPrintable(write));
        }
    }
    QCOMPARE(cnc.getFVariable(7705), 2540.0);
    QCOMPARE(cnc.getSVariable(7784), QStringLiteral("Standard"));
    // Nothing of the active process, the machine or the board.
    for (int n = 7600; n < 7700; ++n) {
        QCOMPARE(cnc.getFVariable(n), before.numbers.at(n - 7600));
        QCOMPARE(cnc.getSVariable(n), before.texts.at(n - 7600));
    }
    QCOMPARE(cnc.getSVariable(7690), QStringLiteral("Aluminium, 3.0"));
    // Index 200 holds 7011, the first of the two values that follow the block.
    QCOMPARE(cnc.getFVariable(7011), before.numbers.at(200));
    QCOMPARE(cnc.getItem("motion-feed-speed-xy")->Value, 900.0);
    QVERIFY(cnc.deviceCommands().isEmpty());
    QVERIFY(cnc.calls().isEmpty());
    // The debug line belongs to the active process: offset 0 logs it once, offset 100 not at all.
    QCOMPARE(log.count("copy2vars:::setSVariable(GVAR_CUTPROCESS_PROCESS)"), 0);
}

void TstZelCNCCutprocess::emptyCutSpeedKeepsTheFeed()
{
    CuttingCore cnc;
    cnc.addItem(QStringLiteral("motion-feed-speed-xy"), 900.0);
    CCutprocessData record = fullRecord();
    cnc.cutprocess2vars(0, &record);
    QCOMPARE(cnc.getFVariable(7605), 2540.0);
    // Publishing the active process carries the cut speed over to the feed item, here from 900 to
    // 2540.
    QCOMPARE(cnc.getItem("motion-feed-speed-xy")->Value, 2540.0);

    record.cutSpeed.clear();
    // Another changed field proves that the second call did publish; otherwise the unchanged speed
    // would also fit a call that did nothing.
    record.process = "Fine";
    cnc.variableWrites.clear();
    cnc.cutprocess2vars(0, &record);
    QCOMPARE(cnc.getFVariable(7605), 2540.0);
    QCOMPARE(cnc.getItem("cnc-gvariable-7605")->Value, 2540.0);
    QCOMPARE(cnc.getItem("motion-feed-speed-xy")->Value, 2540.0);
    // The value alone cannot show this, since writing 2540 again would look the same: there must
    // be no write to 7605. The list then starts with the variable that normally comes second.
    QVERIFY(cnc.variableWrites.filter(QRegularExpression("^G7605=")).isEmpty());
    QCOMPARE(cnc.variableWrites.first(), QStringLiteral("G7606=2000"));
    QCOMPARE(cnc.getSVariable(7684), QStringLiteral("Fine"));
}

void TstZelCNCCutprocess::thicknessLabels_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");

    // G7602 holds 3 before; a gauge text is stored in upper case.
    QTest::newRow("gauge") << "10 GA" << 3.0 << "10 GA" << "Mild Steel, 10 GA";
    QTest::newRow("gauge lower case") << "10 ga" << 3.0 << "10 GA" << "Mild Steel, 10 GA";
    QTest::newRow("inch fraction") << "1/4 in" << 3.0 << "1/4 in" << "Mild Steel, 1/4 in";
    QTest::newRow("millimetres") << "6.0" << 6.0 << "6.0" << "Mild Steel, 6.0";
    // The comma is not taken as a decimal point, so the number stays 3 and does not become 6.5,
    // while the text is stored as given.
    QTest::newRow("decimal comma") << "6,5" << 3.0 << "6,5" << "Mild Steel, 6,5";
    // An empty label clears the text but keeps the number, and the title still ends with its comma
    // and blank.
    QTest::newRow("empty") << "" << 3.0 << "" << "Mild Steel, ";
}

void TstZelCNCCutprocess::thicknessLabels()
{
    QFETCH(QString, label);
    QFETCH(double, number);
    QFETCH(QString, text);
    QFETCH(QString, title);
    CuttingCore cnc;
    // Starting from 3 and not from 0 tells a number that was left alone from one overwritten by a
    // failed conversion.
    cnc.setGVariable(7602, 3.0);
    cnc.setSVariable(7602, "3.0");
    CCutprocessData record = fullRecord();
    record.materialThickness = label;
    cnc.cutprocess2vars(0, &record);
    QCOMPARE(cnc.getFVariable(7602), number);
    QCOMPARE(cnc.getSVariable(7602), text);
    QCOMPARE(cnc.getSVariable(7690), title);
}

void TstZelCNCCutprocess::recordNotInTheDatabase()
{
    CuttingCore cnc;
    CCutprocessData record = fullRecord();
    cnc.cutprocess2vars(0, &record);
    QCOMPARE(cnc.getFVariable(7600), 42.0);
    record.id = -1;
    // An id of -1 is published like any other. If it were skipped, 7600 would still name record 42
    // while the other variables come from this one.
    cnc.cutprocess2vars(0, &record);
    QCOMPARE(cnc.getFVariable(7600), -1.0);
    QCOMPARE(cnc.getItem("cnc-gvariable-7600")->Value, -1.0);
}

void TstZelCNCCutprocess::gasPairCodes_data()
{
    QTest::addColumn<QString>("gases");
    QTest::addColumn<double>("code");

    // The code is the plasma gas times 256 plus the shield gas: O2 is 1 and Air is 5, so 1 * 256 +
    // 5 = 261.
    QTest::newRow("O2/Air") << "O2/Air" << 261.0;
    // The mixture "H35 N2" is one gas with its own number 4, so the code is 4 * 256 + 6 = 1030.
    QTest::newRow("H35 N2/N2") << "H35 N2/N2" << 1030.0;
    // None counts as 0 on either side: 6 * 256 + 0 here, and 0 * 256 + 6 in the next row.
    QTest::newRow("N2/None") << "N2/None" << 1536.0;
    QTest::newRow("None/N2") << "None/N2" << 6.0;
    // Without exactly two parts around a slash there is no code, even if each part is a known gas.
    QTest::newRow("one gas") << "Air" << 0.0;
    QTest::newRow("lower case") << "o2/air" << 0.0;
    QTest::newRow("three parts") << "O2/Air/N2" << 0.0;
    QTest::newRow("CH4/H5") << "CH4/H5" << 7.0 * 256 + 9;
    QTest::newRow("F5/CO2") << "F5/CO2" << 8.0 * 256 + 2;
    // An unknown shield gas adds 0 and does not cancel the plasma half: 3 * 256 = 768.
    QTest::newRow("H35/unknown") << "H35/Argon" << 3.0 * 256;
    // The names are compared with their blanks, so " Air" is not Air and only the 256 of O2
    // remains.
    QTest::newRow("blank before the shield") << "O2/ Air" << 256.0;
    QTest::newRow("empty shield") << "O2/" << 256.0;
    QTest::newRow("empty") << "" << 0.0;
}

void TstZelCNCCutprocess::gasPairCodes()
{
    QFETCH(QString, gases);
    QFETCH(double, code);
    CuttingCore cnc;
    // Many rows expect 0, so both variables start at 99: a code of 0 has to be written and not
    // just left out.
    cnc.setGVariable(7683, 99.0);
    cnc.setGVariable(7783, 99.0);
    CCutprocessData record = fullRecord();
    record.plasmaShieldGases = gases;
    cnc.cutprocess2vars(0, &record);
    cnc.cutprocess2vars(100, &record);
    QCOMPARE(cnc.getFVariable(7683), code);
    QCOMPARE(cnc.getFVariable(7783), code);
    // The text is stored as given even where it has no code.
    QCOMPARE(cnc.getSVariable(7683), gases);
    QCOMPARE(double(ZelCNC::gasPairCode(gases)), code);
}

void TstZelCNCCutprocess::secondCallChangesNothing()
{
    CuttingCore cnc;
    cnc.addItem(QStringLiteral("motion-feed-speed-xy"), 900.0);
    CCutprocessData record = fullRecord();
    cnc.cutprocess2vars(0, &record);
    cnc.cutprocess2vars(100, &record);
    const ProcessRegisters first = ProcessRegisters::of(cnc);
    // A copy of the list after the first pass over both blocks, 82 writes each. Its size also
    // marks where the second pass begins in the growing list.
    const QStringList writes = cnc.variableWrites;
    cnc.cutprocess2vars(0, &record);
    cnc.cutprocess2vars(100, &record);
    // Publishing again must not add up or toggle anything, in the registers or in their items.
    QVERIFY(ProcessRegisters::of(cnc) == first);
    QCOMPARE(cnc.getItem("motion-feed-speed-xy")->Value, 2540.0);
    // The second pass writes the same, in the same order.
    QCOMPARE(cnc.variableWrites.mid(writes.size()), writes);
}

ZEL_TEST(TstZelCNCCutprocess)
#include "tst_zelcnc_cutprocess.moc"
