/*
 * Data-driven Qt Test cases pin down the numeric helpers: rounding, signs and squares, 12-bit
 * scaling with clamping, the acceleration ratio, and the reading of numbers from settings texts.
 * Qt Test calls a slot ending in _data first to build a table, then runs the slot of the same name
 * once per row, where QFETCH picks the columns by name. Two of the tests also depend on a core
 * object, so they install a fake one with known values before calling the helper.
 */
#include <core/numeric.h>
#include <support/fakecorebase.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <climits>
#include <cmath>

// Qt Test finds the tests by their being private slots, and pairs data with test purely by the
// _data suffix, so both names must change together. Because the Q_OBJECT class lives in a .cpp,
// the moc output has to be included at the end of the source.
class TstNumeric : public QObject
{
    Q_OBJECT

private slots:
    void roundsHalvesAwayFromZero_data();
    void roundsHalvesAwayFromZero();
    void roundsToAStep_data();
    void roundsToAStep();
    void signs();
    void squares();
    void twelveBit_data();
    void twelveBit();
    void pressureUsesGasRatio_data();
    void pressureUsesGasRatio();
    void accelCorrection_data();
    void accelCorrection();
    void profileNumbers_data();
    void profileNumbers();
    void integerTexts_data();
    void integerTexts();
};

void TstNumeric::roundsHalvesAwayFromZero_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("rounded");
    QTest::newRow("0.5") << 0.5 << 1;
    QTest::newRow("-0.5") << -0.5 << -1;
    QTest::newRow("2.5") << 2.5 << 3;
    QTest::newRow("-2.5") << -2.5 << -3;
    QTest::newRow("1.4999") << 1.4999 << 1;
    // Adding 0.5 to this value gives exactly 1.0 in double arithmetic, so rounding by floor(x +
    // 0.5) would return 1 here.
    QTest::newRow("largest double below 0.5") << 0.49999999999999994 << 0;
    // Results outside int saturate at the nearest limit and NaN gives 0; a plain cast of such
    // values to int is undefined in C++.
    QTest::newRow("beyond int range") << 1e12 << INT_MAX;
    QTest::newRow("below int range") << -1e12 << INT_MIN;
    QTest::newRow("NaN") << std::nan("") << 0;
}

void TstNumeric::roundsHalvesAwayFromZero()
{
    QFETCH(double, value);
    QFETCH(int, rounded);
    QCOMPARE(iround(value), rounded);
    // The float overload is checked only where the value survives the trip through float
    // unchanged. 0.49999999999999994 would become 0.5f and rightly round to 1, not 0. NaN fails
    // both comparisons and is skipped too.
    if (std::fabs(value) < 1e6 && value == double(float(value)))
        QCOMPARE(iround(float(value)), rounded);
}

void TstNumeric::roundsToAStep_data()
{
    // The scale is the number of steps per unit: 308.625 * 10 = 3086.25, rounded to 3086, divided
    // by 10 gives 308.6.
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("rounded");
    // 12.345 in of a G-variable times 25 is 308.625: tenths on the way to millimetres.
    QTest::newRow("308.625 to tenths") << 308.625 << 10.0 << 308.6;
    QTest::newRow("half up") << 2.5 << 1.0 << 3.0;
    QTest::newRow("half down below zero") << -2.5 << 1.0 << -3.0;
    // 308.63 mm / 25 is 12.3452: hundredths on the way to inches.
    QTest::newRow("308.63 / 25 to hundredths") << 308.63 / 25 << 100.0 << 12.35;
    // 2263 steps per inch / 25.4 to four decimals, and back.
    QTest::newRow("steps per millimetre") << 2263 / 25.4 << 10000.0 << 89.0945;
    QTest::newRow("steps per inch") << 89.0945 * 25.4 << 10000.0 << 2263.0003;
    QTest::newRow("48 in to millimetre tenths") << 48 * 25.4 << 10.0 << 1219.2;
    QTest::newRow("1219.2 mm to inch hundredths") << 1219.2 / 25.4 << 100.0 << 48.0;
    QTest::newRow("negative limit to tenths") << -12.5 * 25.4 << 10.0 << -317.5;
}

void TstNumeric::roundsToAStep()
{
    QFETCH(double, value);
    QFETCH(double, scale);
    QFETCH(double, rounded);
    // QCOMPARE compares doubles with a small relative tolerance, so the last binary digits of a
    // product such as 89.0945 * 25.4 do not matter.
    QCOMPARE(round_to(value, scale), rounded);
}

void TstNumeric::signs()
{
    // Zero counts as positive: the result is 1 or -1 here, not 0.
    QCOMPARE(sign(0.0), 1);
    QCOMPARE(sign(-0.001), -1);
    QCOMPARE(sign(3.0f), 1);
    QCOMPARE(sign(-2.0f), -1);
    QCOMPARE(sign(0), 1);
    QCOMPARE(sign(-7), -1);
}

void TstNumeric::squares()
{
    QCOMPARE(sqr(-3.0), 9.0);
    // Sum of the two squares, 9 + 16, without a root.
    QCOMPARE(sqr2(3.0, 4.0), 25.0);
}

void TstNumeric::twelveBit_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("output");
    // Full scale is 4095 and the fraction is cut off, not rounded: 50 * 4095 / 100 = 2047.5
    // becomes 2047. The power rows do the same with 3000 W as full scale.
    QTest::newRow("50 %") << "percent" << 50 << 2047;
    QTest::newRow("100 %") << "percent" << 100 << 4095;
    QTest::newRow("101 %") << "percent" << 101 << 4095;
    QTest::newRow("-10 % clamps to 0") << "percent" << -10 << 0;
    QTest::newRow("1500 W") << "power" << 1500 << 2047;
    QTest::newRow("3000 W") << "power" << 3000 << 4095;
    QTest::newRow("4000 W clamps to 4095") << "power" << 4000 << 4095;
    QTest::newRow("-100 W clamps to 0") << "power" << -100 << 0;
}

void TstNumeric::twelveBit()
{
    QFETCH(QString, function);
    QFETCH(int, input);
    QFETCH(int, output);
    // Any function text other than "percent" selects the power conversion, so a misspelt row would
    // test the wrong helper.
    if (function == "percent")
        QCOMPARE(percentTo12bit(short(input)), output);
    else
        QCOMPARE(powerTo12bit(short(input)), output);
}

void TstNumeric::pressureUsesGasRatio_data()
{
    // Expected output is pressure * gas ratio * 1000, rounded and then held within 0 to 4095: 1.5
    // * 2.0 * 1000 = 3000. Gas 1 takes the air ratio, 2 nitrogen, and the other numbers used here
    // oxygen.
    QTest::addColumn<double>("pressure");
    QTest::addColumn<int>("gas");
    QTest::addColumn<int>("output");
    // air 2.0, nitrogen 0.5, oxygen 1.0
    QTest::newRow("air") << 1.5 << 1 << 3000;
    QTest::newRow("nitrogen") << 1.5 << 2 << 750;
    QTest::newRow("oxygen for any other gas") << 1.5 << 7 << 1500;
    QTest::newRow("half rounds away from zero") << 0.0005 << 3 << 1;
    QTest::newRow("clamped high") << 10.0 << 3 << 4095;
    QTest::newRow("clamped low") << -1.0 << 3 << 0;
}

void TstNumeric::pressureUsesGasRatio()
{
    QFETCH(double, pressure);
    QFETCH(int, gas);
    QFETCH(int, output);
    FakeCoreBase core;
    // Three different ratios make a mix-up of gases visible in the result.
    core.ratioAir = 2.0;
    core.ratioN2 = 0.5;
    core.ratioO2 = 1.0;
    // The helper receives only pressure and gas, so the ratios reach it through the installed core
    // object. Declared after core, the scope ends first, while the fake still exists.
    ScopedCoreObject scope(&core);
    QCOMPARE(pressureTo12bit(pressure, gas), output);
}

void TstNumeric::accelCorrection_data()
{
    // The result is the larger of a / b and the override, as in 0.5 / 1.0 against 0.8. It is 1.0
    // when b is below 0.001 or the quotient is negative or above 1, as with 3.0 / 2.0.
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("arcOverride");
    QTest::addColumn<double>("ratio");
    QTest::newRow("b below 0.001") << 1.0 << 0.0005 << 0.2 << 1.0;
    QTest::newRow("ratio above 1") << 3.0 << 2.0 << 0.2 << 1.0;
    QTest::newRow("negative ratio") << -1.0 << 2.0 << 0.2 << 1.0;
    QTest::newRow("override larger") << 0.5 << 1.0 << 0.8 << 0.8;
    QTest::newRow("ratio larger") << 0.5 << 1.0 << 0.3 << 0.5;
}

void TstNumeric::accelCorrection()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, arcOverride);
    QFETCH(double, ratio);
    FakeCoreBase core;
    core.arcOverride = arcOverride;
    ScopedCoreObject scope(&core);
    QCOMPARE(accelCorrectionRatio(a, b), ratio);
}

void TstNumeric::profileNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    // C integer notation takes precedence, and a text that does not fit it is tried as a double.
    // That is why "010" gives 8 by way of octal, while "08" gives 8 by way of the double.
    QTest::newRow("010 is octal") << "010" << true << 8.0;
    QTest::newRow("08 is no octal, read as a double") << "08" << true << 8.0;
    QTest::newRow("0x10 is hexadecimal") << "0x10" << true << 16.0;
    QTest::newRow("2.5") << "2.5" << true << 2.5;
    QTest::newRow("negative decimal") << "-12" << true << -12.0;
    QTest::newRow("exponent") << "1e3" << true << 1000.0;
    QTest::newRow("beyond the int range") << "3000000000" << true << 3e9;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("text") << "abc" << false << 0.0;
    QTest::newRow("nan") << "nan" << false << 0.0;
    QTest::newRow("inf") << "inf" << false << 0.0;
}

void TstNumeric::profileNumbers()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    double read = 0;
    QCOMPARE(readProfileNumber(text, read), ok);
    QCOMPARE(read, value);
}

// The two integer readers of settings texts: decimal only, and C notation. A text that does
// not read leaves the target at its earlier value (-5).
void TstNumeric::integerTexts_data()
{
    QTest::addColumn<QString>("text");
    // -5 doubles as the mark for "does not read", so no row may use it as a genuine result.
    QTest::addColumn<int>("decimal");
    QTest::addColumn<int>("cStyle");
    QTest::newRow("decimal") << "2324" << 2324 << 2324;
    QTest::newRow("signed, blanks around") << " -12 " << -12 << -12;
    QTest::newRow("plus sign") << "+7" << 7 << 7;
    QTest::newRow("hexadecimal") << "0x914" << -5 << 2324;
    QTest::newRow("upper-case hexadecimal") << "0X30" << -5 << 48;
    QTest::newRow("leading zero is octal") << "010" << 10 << 8;
    // Unlike the profile reader, the C-style reader has no fallback to double, so "08" fails
    // there.
    QTest::newRow("not octal") << "08" << 8 << -5;
    QTest::newRow("empty") << "" << -5 << -5;
    QTest::newRow("blank") << " " << -5 << -5;
    QTest::newRow("prefix alone") << "0x" << -5 << -5;
    QTest::newRow("exponent") << "1e3" << -5 << -5;
    QTest::newRow("decimal comma") << "12,5" << -5 << -5;
    QTest::newRow("fraction") << "2.5" << -5 << -5;
    QTest::newRow("inner blank") << "1 2" << -5 << -5;
    // One above INT_MAX: overflow counts as a failed read and does not wrap or saturate.
    QTest::newRow("beyond int") << "2147483648" << -5 << -5;
}

void TstNumeric::integerTexts()
{
    QFETCH(QString, text);
    QFETCH(int, decimal);
    QFETCH(int, cStyle);
    int read = -5;
    QCOMPARE(readDecimalInt(text, read), decimal != -5);
    QCOMPARE(read, decimal);
    // Set back before the second reader, or the first result would linger: for "08" the decimal
    // reader leaves 8, and the failing C-style read would then show 8 instead of -5.
    read = -5;
    QCOMPARE(readCStyleInt(text, read), cStyle != -5);
    QCOMPARE(read, cStyle);
}

ZEL_TEST(TstNumeric)
#include "tst_numeric.moc"
