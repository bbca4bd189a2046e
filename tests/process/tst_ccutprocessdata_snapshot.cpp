// A cut process record taken from the machine's present settings (`CCutprocessData::snapshot`),
// field by field on the loading core with the items, PLC items and variables made here, and a
// record taken, saved to the database, loaded and applied again giving the machine back its
// values.
#include "loadingrig.h"

#include <support/zeltestregistry.h>

#include <QMutexLocker>
#include <QtTest>

namespace
{

using R = CCutprocessData;
using Field = QString CCutprocessData::*;

// The field column of a data row must spell one of these keys exactly. QMap::value() answers an
// unknown key with a null member pointer, and fields() dereferences what it gets.
const QMap<QString, Field> Fields{{"cutSpeed", &R::cutSpeed},
                                  {"cutSpeedLow", &R::cutSpeedLow},
                                  {"kerf", &R::kerf},
                                  {"pierceTime", &R::pierceTime},
                                  {"cutHeightDelay", &R::cutHeightDelay},
                                  {"creepTime", &R::creepTime},
                                  {"creepSpeed", &R::creepSpeed},
                                  {"cutHeight", &R::cutHeight},
                                  {"transferHeight", &R::transferHeight},
                                  {"pierceHeight", &R::pierceHeight},
                                  {"setArcVoltage", &R::setArcVoltage},
                                  {"processCurrent", &R::processCurrent},
                                  {"process", &R::process},
                                  {"vendor", &R::vendor},
                                  {"nozzle", &R::nozzle},
                                  {"tip", &R::tip},
                                  {"shieldCap", &R::shieldCap},
                                  {"materialThickness", &R::materialThickness},
                                  {"torchType", &R::torchType},
                                  {"origin", &R::origin}};

// Applies the settings of the table: "item:name=value", "plc:pname=value" with an optional
// ";KX" ("plc:p=50;100"), "S:n=text", "G:n=value" and the core values "axis=", "kv=",
// "creep=", "creepTime=", "delay=".
void applySettings(LoadingRig &rig, const QStringList &settings)
{
    LoadingCore &cnc = *rig.core;
    for (const QString &setting : settings) {
        // The text splits at the first colon and then at the first equals sign, so a value may
        // hold more of either. "plc:p=50;100" gives the kind "plc", the key "p" and the value
        // "50;100".
        const QString kind = setting.section(':', 0, 0);
        const QString rest = setting.section(':', 1);
        const QString key = rest.section('=', 0, 0);
        const QString value = rest.section('=', 1);
        if (kind == "item") {
            rig.item(key, value.toDouble());
        } else if (kind == "plc") {
            // The part before the semicolon is the item's number. Without a semicolon section()
            // returns the whole value, so "500" and "500;0" both make an item of 500.
            rig.plcItem(key, value.section(';', 0, 0).toDouble());
            if (value.contains(';')) {
                // The item exists by now, made by the plcItem() call above. Its attribute is
                // changed under the registry's document lock, which is released at the end of this
                // block.
                QMutexLocker lock(cnc.registry().documentLock());
                cnc.getPItem(key)->setAttribute("KX", value.section(';', 1));
            }
        } else if (kind == "S") {
            cnc.setSVariable(key.toInt(), value);
        } else if (kind == "G") {
            cnc.setGVariable(key.toInt(), value.toDouble());
        } else if (key == "axis") {
            // The kind "core" is compared nowhere. A setting such as "core:axis=1" gets here
            // because it is none of the four kinds above, and from here on the key alone decides.
            cnc.thc_axis_plus0 = value.toInt();
        } else if (key == "kv") {
            cnc.thc_arc_voltage_kv = value.toDouble();
        } else if (key == "creep") {
            cnc.creep_speed_percentage = value.toDouble();
        } else if (key == "creepTime") {
            cnc.creep_speed_time = value.toDouble();
        } else if (key == "delay") {
            cnc.thc_on_delay = value.toDouble();
        } else {
            // QFAIL marks the test as failed and returns from this helper only. The calling test
            // goes on with the settings applied so far, so a misspelt setting may show a second
            // failure further down.
            QFAIL(qPrintable("unknown setting " + setting));
        }
    }
}

} // namespace

// Each test makes its own LoadingRig, so no item or variable of one test or data row is left for
// the next.
class TstCCutprocessDataSnapshot : public QObject
{
    Q_OBJECT

private slots:
    void fields_data();
    void fields();
    void untouchedFields();
    void savedAndAppliedGivesTheValuesBack();
};

// A row lists the settings to apply, the one field to look at and its text after the snapshot.
// Rows expecting "was" show that a missing source leaves the field alone instead of emptying it or
// writing 0.
void TstCCutprocessDataSnapshot::fields_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    // Every field starts as "was".
    QTest::newRow("7605 under 1: the xy feed")
        << QStringList{"item:cnc-gvariable-7605=0.4", "item:motion-feed-speed-xy=2500",
                       "item:motion-feed-speed-xyz=1800"}
        << "cutSpeed"
        << "2500";
    // The feed of 2500 is present as well, so this also shows that 7605 goes before it. 1234567
    // has seven digits; with six significant ones it turns into exponent form.
    QTest::newRow("7605: six significant digits")
        << QStringList{"item:cnc-gvariable-7605=1234567", "item:motion-feed-speed-xy=2500"}
        << "cutSpeed"
        << "1.23457e+06";
    // Rounding only decides whether the item counts: 0.4 goes to 0 and is passed over, 0.5 goes to
    // 1 and is taken. The text written is the unrounded value.
    QTest::newRow("7605 at 0.5 rounds to 1")
        << QStringList{"item:cnc-gvariable-7605=0.5"} << "cutSpeed"
        << "0.5";
    QTest::newRow("the xyz feed without the xy one")
        << QStringList{"item:motion-feed-speed-xyz=1800"} << "cutSpeed"
        << "1800";
    QTest::newRow("no speed setting: unchanged") << QStringList{} << "cutSpeed"
                                                 << "was";
    // The same threshold as for 7605, but there is no feed to fall back on, so the field stays as
    // it was.
    QTest::newRow("7606 under 1: unchanged")
        << QStringList{"item:cnc-gvariable-7606=0.4"} << "cutSpeedLow"
        << "was";
    QTest::newRow("7606") << QStringList{"item:cnc-gvariable-7606=1500"} << "cutSpeedLow"
                          << "1500";
    QTest::newRow("kerf") << QStringList{"item:tool-diameter-1=1.6"} << "kerf"
                          << "1.6";
    QTest::newRow("no kerf item: unchanged") << QStringList{} << "kerf"
                                             << "was";
    QTest::newRow("pierce time in ms without KX")
        << QStringList{"plc:plc-var-ihc-pierce-time=500"} << "pierceTime"
        << "0.5";
    QTest::newRow("pierce time over KX 100")
        << QStringList{"plc:plc-var-ihc-pierce-time=50;100"} << "pierceTime"
        << "0.5";
    // A "KX" that is no number must not end in a division by 0. The time is then read as
    // milliseconds: 500 / 1000 = 0.5.
    QTest::newRow("KX no number: ms")
        << QStringList{"plc:plc-var-ihc-pierce-time=500;abc"} << "pierceTime"
        << "0.5";
    QTest::newRow("KX 0 counts as missing")
        << QStringList{"plc:plc-var-ihc-pierce-time=500;0"} << "pierceTime"
        << "0.5";
    QTest::newRow("no pierce item: unchanged") << QStringList{} << "pierceTime"
                                               << "was";
    QTest::newRow("turn-on delay") << QStringList{"core:delay=0.2"} << "cutHeightDelay"
                                   << "0.2";
    QTest::newRow("creep time") << QStringList{"core:creepTime=1.5"} << "creepTime"
                                << "1.5";
    // Both sources hold 50, so the row fixes the unit and not which of them is read. The field is
    // a percentage, not a speed worked out from a feed.
    QTest::newRow("creep speed stays a percentage")
        << QStringList{"core:creep=50", "item:motion-creep-speed-percentage=50"} << "creepSpeed"
        << "50";
    QTest::newRow("cut height in 1/100")
        << QStringList{"plc:plc-var-ihc-cutting-height=350"} << "cutHeight"
        << "3.5";
    // The axis setting changes the divisor from 100 to 1000, so the same 350 gives 0.35 instead of
    // 3.5.
    QTest::newRow("cut height in 1/1000 with axis-plus0")
        << QStringList{"plc:plc-var-ihc-cutting-height=350", "core:axis=1"} << "cutHeight"
        << "0.35";
    QTest::newRow("the other cut height name")
        << QStringList{"plc:plc-var-ihc-cut-height=350"} << "cutHeight"
        << "3.5";
    // The winner is listed second here, so the result depends on the order in which the names are
    // tried and not on the order in which the items were made.
    QTest::newRow("the first name wins")
        << QStringList{"plc:plc-var-ihc-cut-height=900", "plc:plc-var-ihc-cutting-height=350"}
        << "cutHeight"
        << "3.5";
    QTest::newRow("cut height over KX 10")
        << QStringList{"plc:plc-var-ihc-cutting-height=35;10"} << "cutHeight"
        << "3.5";
    // A usable "KX" replaces the divisor altogether: 35 / 10 = 3.5 with the axis setting on or
    // off.
    QTest::newRow("cut height over KX 10, axis-plus0 on")
        << QStringList{"plc:plc-var-ihc-cutting-height=35;10", "core:axis=1"} << "cutHeight"
        << "3.5";
    // An unreadable "KX" falls back to the height divisor, 100 here, and not to the 1000 used for
    // the pierce time.
    QTest::newRow("height KX no number: the divisor")
        << QStringList{"plc:plc-var-ihc-cutting-height=350;abc"} << "cutHeight"
        << "3.5";
    QTest::newRow("no height item: unchanged") << QStringList{} << "cutHeight"
                                               << "was";
    QTest::newRow("ignition height")
        << QStringList{"plc:plc-var-ihc-ignition-height=400"} << "transferHeight"
        << "4";
    QTest::newRow("pierce height over KX 100")
        << QStringList{"plc:plc-var-ihc-pierce-height=550;100", "core:axis=1"} << "pierceHeight"
        << "5.5";
    // 1639 * 0.0732 = 119.9748, which six significant digits turn into 119.975.
    QTest::newRow("arc voltage from 0xa3 times Kv")
        << QStringList{"item:cnc-variable-0xa3=1639", "core:kv=0.0732"} << "setArcVoltage"
        << "119.975";
    QTest::newRow("7011 wins") << QStringList{"item:cnc-gvariable-7011=120",
                                              "item:cnc-variable-0xa3=1639", "core:kv=0.0732"}
                               << "setArcVoltage"
                               << "120";
    QTest::newRow("no arc voltage item: unchanged") << QStringList{} << "setArcVoltage"
                                                    << "was";
    QTest::newRow("current from G7156") << QStringList{"G:7156=130"} << "processCurrent"
                                        << "130";
    QTest::newRow("process") << QStringList{"S:7684=Plasma"} << "process"
                             << "Plasma";
    QTest::newRow("nozzle") << QStringList{"S:7633=220180"} << "nozzle"
                            << "220180";
    QTest::newRow("tip") << QStringList{"S:7638=T1"} << "tip"
                         << "T1";
    QTest::newRow("shield cap") << QStringList{"S:7625=SC"} << "shieldCap"
                                << "SC";
    // Unlike the number fields, which keep "was" without a source, this text field is overwritten:
    // a variable that is not set empties it.
    QTest::newRow("vendor not set: empty") << QStringList{} << "vendor"
                                           << "";
}

// Setting all the mapped fields to "was" first tells a field the snapshot skipped from one it
// wrote as empty. The settings must be in place before snapshot(), which takes the machine's
// values as they are at that moment.
void TstCCutprocessDataSnapshot::fields()
{
    QFETCH(QStringList, settings);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    LoadingRig rig;
    QCOMPARE(rig.fixtureError, QString());
    applySettings(rig, settings);
    CCutprocessData record;
    for (Field member : Fields)
        record.*member = "was";
    record.snapshot();
    QCOMPARE(record.*Fields.value(field), expected);
}

// The material, thickness, torch, gases, origin and id of a record are not the snapshot's to
// change, even when the machine has text variables set that differ from them. The cut speed is
// compared too, as proof that the snapshot did run.
void TstCCutprocessDataSnapshot::untouchedFields()
{
    LoadingRig rig;
    applySettings(rig, {"item:motion-feed-speed-xy=2500", "G:7156=130", "S:7684=Plasma",
                        "S:7602=6.0", "S:7680=HPR", "S:7681=Mild Steel"});
    CCutprocessData record;
    record.materialThickness = "10.0";
    record.torchType = "XPR";
    record.materialType = "Aluminum";
    record.plasmaShieldGases = "O2/Air";
    record.origin = "CUSTOM";
    record.id = 42;
    record.snapshot();
    QCOMPARE(record.cutSpeed, QString("2500"));
    QCOMPARE(record.materialThickness, QString("10.0"));
    QCOMPARE(record.torchType, QString("XPR"));
    QCOMPARE(record.materialType, QString("Aluminum"));
    QCOMPARE(record.plasmaShieldGases, QString("O2/Air"));
    QCOMPARE(record.origin, QString("CUSTOM"));
    QCOMPARE(record.id, 42);
}

// The way runs from the machine to a record, to the database, to a second record and back to the
// machine. The PLC values have to come back in their own units, so each factor used in taking them
// must be undone in applying them.
void TstCCutprocessDataSnapshot::savedAndAppliedGivesTheValuesBack()
{
    LoadingRig rig;
    QCOMPARE(rig.fixtureError, QString());
    LoadingCore &cnc = *rig.core;
    // "KX" 100 on the pierce time and the heights, heights in 1/1000 without it.
    applySettings(rig,
                  {"plc:plc-var-ihc-pierce-time=50;100", "plc:plc-var-ihc-cutting-height=350;100",
                   "plc:plc-var-ihc-ignition-height=400;100",
                   "plc:plc-var-ihc-pierce-height=550;100", "core:axis=1",
                   "item:motion-creep-speed-percentage=50", "core:creep=50", "S:7684=Roundtrip"});
    CCutprocessData taken;
    taken.snapshot();
    // The snapshot leaves the thickness, torch and material alone, so they are filled in by hand
    // before the record is saved.
    taken.materialThickness = "6.0";
    taken.processCurrent = "130";
    taken.torchType = "HPR";
    taken.materialType = "Mild Steel";
    QVERIFY(taken.saveRecord());
    // The process name "Roundtrip" came into the record from S7684 and serves here to find the new
    // row. Exactly one id must come back, since the first one is loaded below.
    const QStringList ids = CutchartFixture::rows(
        rig.database(), "SELECT id FROM TableCutProcess WHERE Process='Roundtrip'");
    QCOMPARE(ids.size(), 1);

    // The machine moves on; the saved process, loaded and applied, gives it back, applied as
    // a given record and by the full load of the current record alike.
    CCutprocessData loaded;
    loaded.loadRecord(ids.first().toInt());
    kdb.close();
    QCOMPARE(loaded.pierceTime, QString("0.5"));
    for (const bool full : {false, true}) {
        // The values are set to 7 at the start of both passes. Without that the second pass could
        // succeed on what the first one had restored.
        for (const char *pname : {"plc-var-ihc-pierce-time", "plc-var-ihc-cutting-height",
                                  "plc-var-ihc-ignition-height", "plc-var-ihc-pierce-height"})
            cnc.setPItem(QLatin1String(pname), 7);
        cnc.setItem(QStringLiteral("motion-creep-speed-percentage"), 7.0);
        applyRecord(cnc, loaded, full);
        const QList<double> values{rig.plcValue("plc-var-ihc-pierce-time"),
                                   rig.plcValue("plc-var-ihc-cutting-height"),
                                   rig.plcValue("plc-var-ihc-ignition-height"),
                                   rig.plcValue("plc-var-ihc-pierce-height"),
                                   rig.value("motion-creep-speed-percentage")};
        // The record holds 0.5 for the pierce time and "KX" is 100, so 50 has to return; likewise
        // a cut height of 3.5 returns as 350. The creep percentage comes back without any factor.
        QVERIFY2((values == QList<double>{50, 350, 400, 550, 50}),
                 shownValues(full, values).constData());
    }
}

ZEL_TEST(TstCCutprocessDataSnapshot)
#include "tst_ccutprocessdata_snapshot.moc"
