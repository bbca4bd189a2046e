#include <machine/zelcnc.h>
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
    // The stored algorithm counts on cutting tables only; this machine is a mill.
    KXmlItem *item = cnc.addItem(QStringLiteral("cnc-trc-algorithm"), 0.0);
    QVERIFY(cnc.readCfgValue(item, 0.0));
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

ZEL_TEST(TstZelCNCTools)
#include "tst_zelcnctools.moc"
