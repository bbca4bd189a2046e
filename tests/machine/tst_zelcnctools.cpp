#include <machine/zelcnc.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>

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
};

void TstZelCNCTools::compensationSettings_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("roundLimit");
    QTest::addColumn<double>("minLength");
    const double unsetLimit = 5.235987755982989;
    // 2 pi - 100 degrees = 260 degrees.
    QTest::newRow("round angle 100")
        << "tool-radius-corner-round-angle" << 100.0 << 260 * M_PI / 180 << 0.3;
    QTest::newRow("round angle 60")
        << "tool-radius-corner-round-angle" << 60.0 << 300 * M_PI / 180 << 0.3;
    QTest::newRow("min length 0.5")
        << "cnc-tool-radius-min-round-length" << 0.5 << unsetLimit << 0.5;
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
    QVERIFY(cnc.readCfgValue(item, value));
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
    cnc.xml_cfg.profile_type = 0;
    QCOMPARE(cnc.trcAlgorithm(), 1);
}

void TstZelCNCTools::setToolRadius0_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<double>("variable5410");
    QTest::newRow("tool 1 in use") << 1 << 6.0;
    QTest::newRow("tool 2 in use") << 2 << 0.0;
}

void TstZelCNCTools::setToolRadius0()
{
    QFETCH(int, tool);
    QFETCH(double, variable5410);
    ZelCNC cnc;
    cnc.setGVariable(5400, tool);
    cnc.setToolRadiusChanged(false);
    cnc.setToolRadius0(3);
    QCOMPARE(cnc.toolRadius0(), 3.0);
    QCOMPARE(cnc.toolRadius(1), 3.0);
    QCOMPARE(cnc.toolRadius(1.4), 3.0);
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
        QCOMPARE(entry->potIndex, n - 1);
        QCOMPARE(entry->length, 0.0);
        QCOMPARE(entry->radius, 0.0);
    }
    KTool *tool = cnc.toolEntry(100);
    tool->xOffset = 1.5;
    tool->yOffset = -2.5;
    tool->setLength_(40.25);
    tool->cOffset = 0.75;
    tool->radius = 3;
    const ZelCNCBase &seam = cnc;
    QCOMPARE(seam.toolLengthX0(100), 1.5);
    QCOMPARE(seam.toolLengthY0(100), -2.5);
    QCOMPARE(seam.toolLengthZ0(100), 40.25);
    QCOMPARE(seam.toolOffsetC(100), 0.75);
    QCOMPARE(seam.toolRadius(100), 3.0);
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
        cnc.toolEntry(n)->xOffset = 9;
        cnc.toolEntry(n)->length = 9;
    }
    LogCapture log;
    QVERIFY(!cnc.toolEntry(tool));
    QCOMPARE(log.lines(),
             QStringList{QString("ZelCNC::toolEntry(): wrong tool number: %1").arg(tool)});
    const ZelCNCBase &seam = cnc;
    QCOMPARE(seam.toolLengthX0(tool), 0.0);
    QCOMPARE(seam.toolLengthY0(tool), 0.0);
    QCOMPARE(seam.toolLengthZ0(tool), 0.0);
    QCOMPARE(seam.toolOffsetC(tool), 0.0);
    QCOMPARE(seam.toolRadius(tool), 0.0);
}

ZEL_TEST(TstZelCNCTools)
#include "tst_zelcnctools.moc"
