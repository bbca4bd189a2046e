// The spindle: drive values of speeds with the profile's settings, the speed a drive value
// restores to, the send through the PLC, the speed the board reports, the override and speed
// steps, and the constant-surface-speed values the interpreter asks for.
#include <support/devicerig.h>

#include <core/kdisplaybase.h>
#include <core/kxmlitem.h>
#include <core/qcmdrec.h>
#include <machine/ktool.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QScopeGuard>
#include <QtTest>
#include <cmath>

namespace {

// The recording core whose soft PLC holds "__SPN" when the test says so.
class SpindleCore : public RecordingCore
{
public:
    SpindleCore() { setNotConfigured(false); }
    bool softSpindle = false;
    QStringList softCalls;
    bool startSoftPLC(const QString &name, int value) override
    {
        if (!softSpindle || name != QLatin1String("__SPN"))
            return false;
        softCalls << QStringLiteral("%1 %2").arg(name).arg(value);
        return true;
    }
    QStringList plcCalls() const { return calls().filter(QStringLiteral("directPLC")); }
};

// The spindle items of a profile, then its reader.
void spindleProfile(SpindleCore &cnc, double maxSpeed, const QString &minimum, double ratio,
                    const QString &modbus = QString(), const QString &driveRatio = QString())
{
    cnc.addItem(QStringLiteral("spindle-max-speed"), maxSpeed);
    KXmlItem *speed = cnc.addItem(QStringLiteral("spindle-default-speed"), 3000.0);
    if (!minimum.isEmpty())
        speed->setAttribute(QStringLiteral("min"), minimum);
    cnc.addItem(QStringLiteral("spindle-voltage-ratio"), ratio);
    if (!modbus.isEmpty()) {
        KXmlItem *config = cnc.addItem(QStringLiteral("spindle-modbus-config"), 0.0);
        config->setAttribute(QStringLiteral("enabled"), modbus);
        config->setAttribute(QStringLiteral("speed-ratio"), driveRatio);
    }
    cnc.tabspindle_init();
}

KXmlItem *rangedSpindleItem(ZelCNC &cnc, const QString &name, double value,
                            const QList<QPair<QString, QString>> &attributes)
{
    KXmlItem *item = cnc.addItem(name, value);
    for (const auto &a : attributes)
        item->setAttribute(a.first, a.second);
    item->updateRange();
    return item;
}

} // namespace

class TstZelCNCSpindle : public QObject
{
    Q_OBJECT

private slots:
    void driveValueFromTheProfile_data();
    void driveValueFromTheProfile();
    void restoreAndTheZeroDivisors();
    void updateSpindleSendsThroughThePlc();
    void reportedSpeed_data();
    void reportedSpeed();
    void overrideSteps();
    void speedSteps();
    void constantSurfaceSpeed();
    void constantSurfaceRatio();
};

void TstZelCNCSpindle::driveValueFromTheProfile_data()
{
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("modbus");
    QTest::addColumn<QString>("driveRatio");
    QTest::addColumn<double>("override");
    QTest::addColumn<double>("rpm");
    QTest::addColumn<int>("value");

    // 12000 x 4095 / 24000 = 2047.5, away from zero.
    QTest::newRow("analogue half") << QString() << QString() << QString() << 100.0 << 12000.0
                                   << 2048;
    QTest::newRow("analogue above the maximum") << QString() << QString() << QString() << 100.0
                                                << 30000.0 << 4095;
    // The minimum 6000 at override 50 is 3000: round(3000 x 4095 / 24000) = 512.
    QTest::newRow("analogue minimum") << QStringLiteral("6000") << QString() << QString() << 50.0
                                      << 1000.0 << 512;
    QTest::newRow("modbus ratio 0.5") << QString() << QStringLiteral("yes")
                                      << QStringLiteral("0.5") << 100.0 << 12000.0 << 6000;
    QTest::newRow("modbus negative") << QString() << QStringLiteral("yes")
                                     << QStringLiteral("0.5") << 100.0 << -5.0 << 0;
    // A speed that is no number drives nothing.
    QTest::newRow("analogue NaN") << QString() << QString() << QString() << 100.0 << qQNaN()
                                  << 0;
    QTest::newRow("modbus NaN") << QString() << QStringLiteral("yes") << QStringLiteral("0.5")
                                << 100.0 << qQNaN() << 0;
    QTest::newRow("servo ratio 2") << QString() << QStringLiteral("servo") << QStringLiteral("2")
                                   << 100.0 << 1000.0 << 2000;
}

void TstZelCNCSpindle::driveValueFromTheProfile()
{
    QFETCH(QString, minimum);
    QFETCH(QString, modbus);
    QFETCH(QString, driveRatio);
    QFETCH(double, override);
    QFETCH(double, rpm);
    QFETCH(int, value);

    SpindleCore cnc;
    spindleProfile(cnc, 24000, minimum, 1.0, modbus, driveRatio);
    cnc.setVariable(7073, override);
    QCOMPARE(cnc.convertSpindleSpeed(rpm, 0), value);
}

void TstZelCNCSpindle::restoreAndTheZeroDivisors()
{
    SpindleCore cnc;
    spindleProfile(cnc, 24000, QString(), 1.0);
    cnc.setVariable(7073, 50);
    // 24000 x 2048 / 4095 / 0.5.
    QVERIFY(std::fabs(cnc.restoreSpindleSpeed(2048) - 24005.86) < 0.01);

    // An override of 0: the restore gives 0 and the drive gets 0, no inf or NaN.
    cnc.setVariable(7073, 0);
    QCOMPARE(cnc.restoreSpindleSpeed(2048), 0.0);
    cnc.updateSpindle(12000);
    QCOMPARE(cnc.plcCalls(), QStringList{"directPLC SPN 0"});
    QCOMPARE(cnc.spindleSpeedReceived(2048), 0.0);

    // A maximum speed of 0: drive value 0 and restore 0.
    cnc.setVariable(7073, 100);
    cnc.spindle_max_speed = 0;
    QCOMPARE(cnc.convertSpindleSpeed(12000, 0), 0);
    QCOMPARE(cnc.restoreSpindleSpeed(2048), 0.0);
    cnc.spindle_speed_ratio = 0;
    QCOMPARE(cnc.restoreSpindleSpeed(2048), 0.0);
}

void TstZelCNCSpindle::updateSpindleSendsThroughThePlc()
{
    SpindleCore cnc;
    spindleProfile(cnc, 24000, QString(), 1.0);
    cnc.setVariable(7073, 100);
    cnc.setVariable(7370, 0);
    cnc.setVariable(8640, 5);
    cnc.clear();
    // round(1000 x 4095 / 24000) = round(170.6) = 171.
    cnc.updateSpindle(1000);
    QCOMPARE(cnc.getFVariable(5524), 1000.0);
    QCOMPARE(cnc.getFVariable(8640), 0.0);
    QCOMPARE(cnc.plcCalls(), QStringList{"directPLC SPN 171"});

    // Running at override 50: G8640 is the effective speed, the drive value that of 500.
    cnc.setVariable(7370, 1);
    cnc.setVariable(7073, 50);
    cnc.clear();
    cnc.softSpindle = true;
    cnc.updateSpindle(1000);
    QCOMPARE(cnc.getFVariable(5524), 1000.0);
    QCOMPARE(cnc.getFVariable(8640), 500.0);
    QCOMPARE(cnc.softCalls, QStringList{"__SPN 85"});
    QVERIFY(cnc.plcCalls().isEmpty());

    // A direct drive above 16 bits: 30000 x 3 = 90000 sends its low 16 bits, 24464.
    SpindleCore modbus;
    spindleProfile(modbus, 24000, QString(), 1.0, QStringLiteral("yes"), QStringLiteral("3"));
    modbus.setVariable(7073, 100);
    modbus.clear();
    modbus.updateSpindle(30000);
    QCOMPARE(modbus.plcCalls(), QStringList{"directPLC SPN 24464"});

    // Not configured: the variables are kept, nothing is sent.
    modbus.setNotConfigured(true);
    modbus.clear();
    modbus.updateSpindle(2000);
    QCOMPARE(modbus.getFVariable(5524), 2000.0);
    QVERIFY(modbus.plcCalls().isEmpty());
}

void TstZelCNCSpindle::reportedSpeed_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("minimum");
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<int>("machine");
    QTest::addColumn<int>("reported");
    QTest::addColumn<double>("speed");

    QTest::newRow("step and maximum") << "10" << QString() << "10000" << 2 << 11987 << 10000.0;
    QTest::newRow("step only") << "10" << QString() << QString() << 2 << 11987 << 11990.0;
    QTest::newRow("no rules") << QString() << QString() << QString() << 2 << 11987 << 11987.0;
    QTest::newRow("minimum") << QString() << "500" << "x" << 2 << 120 << 500.0;
    // A lathe with the gear engaged divides by the gear ratio 2.
    QTest::newRow("lathe gear") << QString() << QString() << QString() << 1 << 12000 << 6000.0;
}

void TstZelCNCSpindle::reportedSpeed()
{
    QFETCH(QString, step);
    QFETCH(QString, minimum);
    QFETCH(QString, maximum);
    QFETCH(int, machine);
    QFETCH(int, reported);
    QFETCH(double, speed);

    SpindleCore cnc;
    spindleProfile(cnc, 24000, QString(), 1.0, QStringLiteral("yes"), QStringLiteral("1"));
    cnc.xml_cfg.profile_type = machine;
    cnc.spindle_speed_factor = 2.0;
    cnc.setVariable(5715, 1);
    cnc.setVariable(7073, 100);
    cnc.setVariable(7370, 1);
    KXmlItem *item = cnc.getItem(QStringLiteral("spindle-default-speed"));
    item->setAttribute(QStringLiteral("step"), step);
    item->setAttribute(QStringLiteral("min"), minimum);
    item->setAttribute(QStringLiteral("max"), maximum);

    // Through G-variable 7371, as the board's message and G-code writes come.
    cnc.setGVariable(7371, reported);
    QCOMPARE(cnc.getFVariable(7371), speed);
    QCOMPARE(double(cnc.spindle_default_speed[0]), speed);
    QCOMPARE(double(cnc.spindle_default_speed[1]), speed);
    QCOMPARE(item->Value, speed);
    QCOMPARE(cnc.getFVariable(8640), speed);
}

void TstZelCNCSpindle::overrideSteps()
{
    SpindleCore cnc;
    spindleProfile(cnc, 24000, QString(), 1.0, QStringLiteral("yes"), QStringLiteral("1"));
    cnc.spindle_default_speed[0] = 1000;
    KXmlItem *item = rangedSpindleItem(cnc, QStringLiteral("cnc-gvariable-7073"), 140,
                                       {{"min", "10"}, {"max", "150"}, {"step", "10"}});
    KXmlItem *shown = cnc.addItem(QStringLiteral("display-cnc-gvariable-7073"), 0.0);
    KDisplayBase display(shown);
    shown->Display = &display;
    // The display goes before the core object: the item must not point at it by then.
    const auto detachDisplay = qScopeGuard([shown] { shown->Display = nullptr; });
    cnc.setVariable(7073, 140);
    cnc.clear();

    cnc.spindleOverspeedInc();
    QCOMPARE(item->Value, 150.0);
    QCOMPARE(cnc.getFVariable(7073), 150.0);
    QCOMPARE(display.value, 150.0);
    QCOMPARE(shown->Value, 150.0);
    QCOMPARE(cnc.plcCalls(), QStringList{"directPLC SPN 1500"});
    // At the maximum the override stays and the speed is sent again.
    cnc.clear();
    cnc.spindleOverspeedInc();
    QCOMPARE(cnc.getFVariable(7073), 150.0);
    QCOMPARE(cnc.plcCalls(), QStringList{"directPLC SPN 1500"});
    cnc.clear();
    cnc.spindleOverspeedDec();
    QCOMPARE(cnc.getFVariable(7073), 140.0);
    QCOMPARE(display.value, 140.0);
    QCOMPARE(cnc.plcCalls(), QStringList{"directPLC SPN 1400"});
    cnc.clear();
    cnc.spindleSpeedReset();
    QCOMPARE(item->Value, 100.0);
    QCOMPARE(cnc.getFVariable(7073), 100.0);
    QCOMPARE(cnc.plcCalls(), QStringList{"directPLC SPN 1000"});

    // Without the item the steps keep the override.
    SpindleCore bare;
    bare.setVariable(7073, 80);
    bare.clear();
    MessageCollector messages;
    bare.spindleOverspeedInc();
    QCOMPARE(bare.getFVariable(7073), 80.0);
    QVERIFY(bare.plcCalls().isEmpty());
    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral(
                 "The override cannot change: the profile has no item \"cnc-gvariable-7073\".")});
    QCOMPARE(messages.messages().first().level, 1);
}

void TstZelCNCSpindle::speedSteps()
{
    SpindleCore cnc;
    spindleProfile(cnc, 24000, QString(), 1.0, QStringLiteral("yes"), QStringLiteral("1"));
    cnc.setVariable(7073, 100);
    rangedSpindleItem(cnc, QStringLiteral("spindle-default-speed"), 1000,
                      {{"min", "0"}, {"max", "1500"}, {"step", "100"}});
    cnc.clear();
    cnc.spindleSpeedInc();
    QCOMPARE(double(cnc.spindle_default_speed[0]), 1100.0);
    QCOMPARE(cnc.plcCalls(), QStringList{"directPLC SPN 1100"});
    QCOMPARE(cnc.spindleSpeedChange(10), 1500.0);
    cnc.spindleSpeedDec();
    QCOMPARE(double(cnc.spindle_default_speed[0]), 1400.0);
    QCOMPARE(cnc.plcCalls().last(), QStringLiteral("directPLC SPN 1400"));
}

void TstZelCNCSpindle::constantSurfaceSpeed()
{
    SpindleCore cnc;
    cnc.gcodes_option.g96_cs_speed = 0;
    QCmdRec rec(90);
    rec.state.spindleSpeed = 200;
    rec.state.spindleLimit = 3000;
    rec.start.set(0, 50);
    // 1000 x 200 / (2 pi x 50).
    QVERIFY(std::fabs(cnc.getG96SpindleSpeed(&rec) - 636.62) < 0.01);
    rec.start.set(0, 5);
    QCOMPARE(cnc.getG96SpindleSpeed(&rec), 3000.0);
    // Feet per minute: 304.8 x 200 / (2 pi x 50).
    cnc.gcodes_option.g96_cs_speed = 1;
    rec.start.set(0, 50);
    QVERIFY(std::fabs(cnc.getG96SpindleSpeed(&rec) - 194.04) < 0.01);
}

void TstZelCNCSpindle::constantSurfaceRatio()
{
    SpindleCore cnc;
    cnc.gcodes_option.g96_cs_speed = 0;
    cnc.xml_cfg.profile_type = 2;
    cnc.axisPulsesPerUnit[0] = 1000.0;
    // Base entry 0.5 and tool 3 0.25 on X; work offset X 2 in system 1.
    cnc.toolEntry(0)->xOffset = 0.5;
    cnc.toolEntry(3)->xOffset = 0.25;
    cnc.setVariable(5220, 1);
    cnc.setVariable(5221, 2.0);
    QCmdRec rec(90);
    rec.state.spindleSpeed = 200;
    rec.state.tool = 0;
    int divider = 0;
    int offsetSteps = 0;

    // Analogue, maximum 24000: 60 x 200 x 1000 x 2 / 2 pi x 16 x 4095 / 24000 = 10427831.
    spindleProfile(cnc, 24000, QString(), 1.0);
    const double analogue = cnc.getG96SpindleSpeedRatio(&rec, divider, offsetSteps);
    QVERIFY(std::fabs(analogue - 10427831.4) < 1.0);
    QCOMPARE(divider, 1);
    // Entry 0 alone: -500 steps, less the work offset's 2000.
    QCOMPARE(offsetSteps, -2500);

    // A direct drive of ratio 100 scales to 6111549815 (above 1e9): the divider is
    // round(sqrt) = 78176.
    cnc.inverter_enabled = true;
    cnc.inverter_speed_ratio = 100.0;
    rec.state.tool = 3;
    const double direct = cnc.getG96SpindleSpeedRatio(&rec, divider, offsetSteps);
    QCOMPARE(divider, 78176);
    QVERIFY(std::fabs(direct - 6111549815.0 / 78176.0) < 0.01);
    // Tool 3 adds its 250 steps, and its correction number 3 reads G-variable 4603.
    cnc.setVariable(4603, 40);
    cnc.getG96SpindleSpeedRatio(&rec, divider, offsetSteps);
    QCOMPARE(offsetSteps, -750 - 40 - 2000);
}

ZEL_TEST(TstZelCNCSpindle)
#include "tst_zelcnc_spindle.moc"
