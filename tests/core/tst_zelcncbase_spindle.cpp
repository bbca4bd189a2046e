/*
 * Checks the values a core object derives for constant-surface-speed turning and laser gas
 * selection, plus a free lookup of encoder line counts. The table-driven tests pair a `_data`
 * slot, which fills rows, with the slot of the same name, which Qt Test runs once per row; column
 * names and types must match between the two. Tests that need a core build their own FakeCoreBase,
 * so no settings carry over from row to row.
 */
#include <core/encoders_resolution_list.h>
#include <core/qcmdrec.h>
#include <support/fakecorebase.h>

#include <QtTest>
#include <cmath>
#include <support/zeltestregistry.h>

// What the payloads read of the core object: the G96 spindle values, the gas codes and the
// encoder line counts.
class TstZelCNCBaseSpindle : public QObject
{
    Q_OBJECT

private slots:
    void g96SpindleSpeed_data();
    void g96SpindleSpeed();
    void g96RatioOffsets_data();
    void g96RatioOffsets();
    void g96RatioDivider();
    void gasType_data();
    void gasType();
    void encoderLineCounts_data();
    void encoderLineCounts();
};

void TstZelCNCBaseSpindle::g96SpindleSpeed_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("s");
    QTest::addColumn<bool>("feet");
    QTest::addColumn<double>("expected");
    QTest::newRow("X 50") << 50.0 << 200.0 << false << 1000.0 * 200.0 / (2.0 * M_PI * 50.0);
    // 1000 x 200 / (2pi x 5) is about 6366, above the 3000 set in the test body, so the limit is
    // returned.
    QTest::newRow("X 5: the limit") << 5.0 << 200.0 << false << 3000.0;
    // The formula would divide by zero at the centre, so the limit stands in; with S also 0, as in
    // the next row, the result is 0 instead.
    QTest::newRow("X 0: the limit") << 0.0 << 200.0 << false << 3000.0;
    QTest::newRow("X 0 without S") << 0.0 << 0.0 << false << 0.0;
    QTest::newRow("feet per minute")
        << 50.0 << 200.0 << true << 304.8 * 200.0 / (2.0 * M_PI * 50.0);
}

void TstZelCNCBaseSpindle::g96SpindleSpeed()
{
    QFETCH(double, x);
    QFETCH(double, s);
    QFETCH(bool, feet);
    QFETCH(double, expected);
    FakeCoreBase core;
    core.g96Feet = feet;
    QCmdRec rec(QCmdRec::CodeLine);
    rec.start = ZelXPoint(x, 0, 0);
    rec.state.spindleSpeed = s;
    rec.state.spindleLimit = 3000;
    QVERIFY(std::fabs(core.getG96SpindleSpeed(&rec) - expected) < 1e-9);
}

void TstZelCNCBaseSpindle::g96RatioOffsets_data()
{
    QTest::addColumn<bool>("diameter");
    QTest::addColumn<double>("ratio");
    // The offset comes back negated: (0.5 + 1.0) x 1000 + 2.0 x 1000 gives -3500 on radius.
    QTest::addColumn<int>("offset");
    // s = 60 x 200 x 1000 (x 2 on radius) / 2pi x 16; the tool's 1500 steps, the wear 0.2
    // (0.1 on a diameter) and the work offset's 2000 steps, halved on a diameter.
    QTest::newRow("radius") << false << 61115498.147287811 << -3500;
    QTest::newRow("diameter") << true << 30557749.073643907 << -1750;
}

void TstZelCNCBaseSpindle::g96RatioOffsets()
{
    QFETCH(bool, diameter);
    QFETCH(double, ratio);
    QFETCH(int, offset);
    FakeCoreBase core;
    core.setMetricModes();
    core.machine = 1;
    core.xDiameter = diameter;
    core.variables[5530] = 1000;
    core.variables[5220] = 1;
    core.variables[5221] = 2.0;
    core.variables[4603] = 0.2;
    core.toolX[0] = 0.5;
    core.toolX[3] = 1.0;
    QCmdRec rec(QCmdRec::CodeLine);
    rec.state.spindleSpeed = 200;
    rec.state.tool = 3;
    int divider = 1, offsetSteps = 0;
    // The tolerance is wider than for the plain speed because doubles near 6e7 are already about
    // 7e-9 apart.
    QVERIFY(std::fabs(core.getG96SpindleSpeedRatio(&rec, divider, offsetSteps) - ratio) < 1e-6);
    QCOMPARE(divider, 1);
    QCOMPARE(offsetSteps, offset);
}

void TstZelCNCBaseSpindle::g96RatioDivider()
{
    FakeCoreBase core;
    core.variables[5530] = 100000;
    QCmdRec rec(QCmdRec::CodeLine);
    rec.state.spindleSpeed = 200;
    int divider = 1, offsetSteps = 0;
    // 60 x 200 x 100000 x 2 / 2pi x 16 = 6111549814.7 is above 1e9: divided by its root.
    const double ratio = core.getG96SpindleSpeedRatio(&rec, divider, offsetSteps);
    // The root is about 78176.4 and the divider is a whole number, so the ratio is checked against
    // division by 78176, not by the exact root.
    QCOMPARE(divider, 78176);
    QVERIFY(std::fabs(ratio - 6111549814.728781 / 78176.0) < 1e-6);
}

void TstZelCNCBaseSpindle::gasType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("logged");
    QTest::newRow("gas 1") << 1 << 5 << false;
    QTest::newRow("gas 2") << 2 << 7 << false;
    QTest::newRow("no gas") << 0 << 3 << false;
    QTest::newRow("unknown gas: no code") << 9 << 0 << true;
}

void TstZelCNCBaseSpindle::gasType()
{
    QFETCH(int, type);
    QFETCH(int, expected);
    QFETCH(bool, logged);
    FakeCoreBase core;
    // Three distinct codes, none of them 0, so a mixed-up branch or the unknown case cannot pass
    // by chance.
    core.gasCode1 = 5;
    core.gasCode2 = 7;
    core.gasCodeOther = 3;
    // The expected warning must be registered before the call; the test fails if that exact text
    // never appears.
    if (logged)
        QTest::ignoreMessage(
            QtWarningMsg, qPrintable(QStringLiteral("LASER==CFG::Unknown Gas Type: %1").arg(type)));
    QCOMPARE(core.getLaserGasType(quint8(type)), expected);
}

void TstZelCNCBaseSpindle::encoderLineCounts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("lines");
    QTest::newRow("code 0") << 0 << 512;
    QTest::newRow("code 2") << 2 << 2048;
    QTest::newRow("code 7") << 7 << 65536;
    QTest::newRow("code 8") << 8 << 100;
    QTest::newRow("code 15") << 15 << 10000;
    QTest::newRow("code 16") << 16 << 65000;
    // Codes outside 0 to 16 take the nearest end's count.
    QTest::newRow("code 17 clamped") << 17 << 65000;
    QTest::newRow("code -1 clamped") << -1 << 512;
}

void TstZelCNCBaseSpindle::encoderLineCounts()
{
    QFETCH(int, code);
    QFETCH(int, lines);
    QCOMPARE(encoderLineCount(code), lines);
}

// The class with Q_OBJECT lives in a source file, so the moc output has to be included after it.
ZEL_TEST(TstZelCNCBaseSpindle)
#include "tst_zelcncbase_spindle.moc"
