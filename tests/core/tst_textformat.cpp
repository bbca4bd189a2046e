#include <core/textformat.h>
#include <support/fakecorebase.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cstring>

class TstTextFormat : public QObject
{
    Q_OBJECT

private slots:
    void truncate_data();
    void truncate();
    void coordinate_data();
    void coordinate();
    void coordinateWithLetter();
    void lengthInDisplayUnit_data();
    void lengthInDisplayUnit();
    void time_data();
    void time();
    void copy();
    void numbers_data();
    void numbers();
    void splitArguments();
    void splitRespectsCapacity();
};

void TstTextFormat::truncate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("no point") << "100" << "100";
    QTest::newRow("zeros and point") << "100.000" << "100";
    QTest::newRow("trailing zero") << "2.50" << "2.5";
    QTest::newRow("point only") << "7." << "7";
}

void TstTextFormat::truncate()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    truncateValue(text);
    QCOMPARE(text, result);
}

void TstTextFormat::coordinate_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("near integer") << 2.00000001 << "2";
    QTest::newRow("four decimals") << 1.23456 << "1.2346";
    QTest::newRow("half") << 1.5 << "1.5";
    QTest::newRow("tiny negative") << -0.0000005 << "0";
    QTest::newRow("negative integer") << -12.0 << "-12";
    QTest::newRow("negative fraction") << -0.25 << "-0.25";
    // The numbers of the CAM's plasma output.
    QTest::newRow("1e-7") << 1e-7 << "0";
    QTest::newRow("within 1e-5 of 3") << 2.999995 << "3";
    QTest::newRow("rounded to four decimals") << 12.345678 << "12.3457";
    QTest::newRow("minus a half") << -0.5 << "-0.5";
}

void TstTextFormat::coordinate()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(printCoordinate(value), text);
}

void TstTextFormat::coordinateWithLetter()
{
    QCOMPARE(printCoordinateS("X", 0.0000001), QString("X0"));
    QCOMPARE(printCoordinateS("Y", 10.125), QString("Y10.125"));
}

void TstTextFormat::lengthInDisplayUnit_data()
{
    QTest::addColumn<int>("inchDisplay");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("text");
    QTest::newRow("mm display, inch program") << 0 << 25.4 << 1 << "1";
    QTest::newRow("inch display, mm program") << 1 << 1.0 << 0 << "25.4";
    QTest::newRow("mm display, mm program") << 0 << 12.3456 << 0 << "12.346";
    QTest::newRow("inch display, inch program") << 1 << 0.12345 << 1 << "0.1235";
    QTest::newRow("zero") << 1 << 0.0000001 << 1 << "0";
}

void TstTextFormat::lengthInDisplayUnit()
{
    QFETCH(int, inchDisplay);
    QFETCH(double, value);
    QFETCH(int, unit);
    QFETCH(QString, text);
    FakeCoreBase core;
    core.inch = inchDisplay;
    ScopedCoreObject scope(&core);
    QCOMPARE(printCoordinateL(value, unit), text);
}

void TstTextFormat::time_data()
{
    QTest::addColumn<unsigned>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0u << "00:00:00";
    QTest::newRow("1 h 1 min 1 s") << 3661u << "01:01:01";
    QTest::newRow("hundred hours") << 360000u << "100:00:00";
}

void TstTextFormat::time()
{
    QFETCH(unsigned, seconds);
    QFETCH(QString, text);
    QCOMPARE(fillTime(seconds), text);
}

void TstTextFormat::copy()
{
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    copyString("abcdef", buffer, 4);
    QCOMPARE(QByteArray(buffer), QByteArray("abc"));

    copyString("", buffer, 4);
    QCOMPARE(buffer[0], '\0');

    std::memset(buffer, 'x', sizeof buffer);
    copyString("abc", buffer, 0);
    QCOMPARE(buffer[0], 'x');
    copyString(nullptr, buffer, 8);
    QCOMPARE(buffer[0], 'x');

    copyString("ab", buffer, 8);
    QCOMPARE(QByteArray(buffer), QByteArray("ab"));
}

void TstTextFormat::numbers_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("floatValid");
    QTest::addColumn<double>("floatValue");
    QTest::addColumn<bool>("intValid");
    QTest::addColumn<int>("intValue");
    QTest::newRow("1e5") << QByteArray("1e5") << false << 100000.0 << false << 1;
    QTest::newRow("-1.5") << QByteArray("-1.5") << true << -1.5 << false << -1;
    QTest::newRow("+42") << QByteArray("+42") << true << 42.0 << true << 42;
    QTest::newRow("empty") << QByteArray("") << true << 0.0 << true << 0;
    QTest::newRow("letters") << QByteArray("12ab") << false << 12.0 << false << 12;
}

void TstTextFormat::numbers()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, floatValid);
    QFETCH(double, floatValue);
    QFETCH(bool, intValid);
    QFETCH(int, intValue);
    double f = -99;
    int i = -99;
    QCOMPARE(atof_(text.constData(), f), floatValid);
    QCOMPARE(f, floatValue);
    QCOMPARE(atoi_(text.constData(), i), intValid);
    QCOMPARE(i, intValue);
    QVERIFY(!atof_(nullptr, f));
    QCOMPARE(f, 0.0);
}

void TstTextFormat::splitArguments()
{
    char text[] = "  G1  X10\tY20 ";
    char *argv[8] = {};
    QCOMPARE(int(parse_args(text, argv, 8)), 3);
    QCOMPARE(argv[0], static_cast<char *>(text));
    QCOMPARE(QByteArray(argv[1]), QByteArray("G1"));
    QCOMPARE(QByteArray(argv[2]), QByteArray("X10"));
    QCOMPARE(QByteArray(argv[3]), QByteArray("Y20"));
    QVERIFY(argv[4] == nullptr);

    char list[] = "a,b;;c";
    QCOMPARE(int(parse_args(list, argv, 8, ",;")), 3);
    QCOMPARE(QByteArray(argv[3]), QByteArray("c"));

    char blank[] = "   ";
    QCOMPARE(int(parse_args(blank, argv, 8)), 0);
}

void TstTextFormat::splitRespectsCapacity()
{
    char text[] = "a b c d e";
    char *argv[4] = {nullptr, nullptr, nullptr, nullptr};
    QCOMPARE(int(parse_args(text, argv, 3)), 2);
    QCOMPARE(QByteArray(argv[1]), QByteArray("a"));
    QCOMPARE(QByteArray(argv[2]), QByteArray("b"));
    QVERIFY(argv[3] == nullptr);

    char *none[1] = {nullptr};
    QCOMPARE(int(parse_args(text, none, 0)), 0);
    QVERIFY(none[0] == nullptr);

    // More than 127 tokens: the count stays a valid signed 8-bit number.
    QByteArray many;
    for (int i = 0; i < 200; ++i)
        many += "x ";
    QVector<char *> big(256, nullptr);
    QCOMPARE(int(parse_args(many.data(), big.data(), big.size())), 127);
    QVERIFY(big[128] == nullptr);
}

ZEL_TEST(TstTextFormat)
#include "tst_textformat.moc"
