#include <core/kxmlitem.h>
#include <machine/zelsettingsreader.h>
#include <support/fakecorebase.h>
#include <support/itemattributes.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

// The reading rules that the group readers share.
class TstZelSettingsReader : public QObject
{
    Q_OBJECT

private slots:
    void roundedHalvesAwayFromZero_data();
    void roundedHalvesAwayFromZero();
    void truncatedTowardZero();
    void flags_data();
    void flags();
    void yesAndOneFlags_data();
    void yesAndOneFlags();
    void decimal_data();
    void decimal();
    void cStyle_data();
    void cStyle();
    void real_data();
    void real();
    void listsKeepOrSkipEmptyParts();
    void axisLetters_data();
    void axisLetters();
    void indexedNames_data();
    void indexedNames();
    void fallbackItem();
    void missingItemKeepsTarget();
    void longAttributeReadsEmpty();
};

void TstZelSettingsReader::roundedHalvesAwayFromZero_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("2.5") << 2.5 << 3;
    QTest::newRow("-2.5") << -2.5 << -3;
    QTest::newRow("2.49") << 2.49 << 2;
    QTest::newRow("-0.4") << -0.4 << 0;
    QTest::newRow("7") << 7.0 << 7;
}

void TstZelSettingsReader::roundedHalvesAwayFromZero()
{
    QFETCH(double, value);
    QTEST(ZelSettingsReader::rounded(value), "expected");
}

void TstZelSettingsReader::truncatedTowardZero()
{
    QCOMPARE(ZelSettingsReader::truncated(2.9), 2);
    QCOMPARE(ZelSettingsReader::truncated(-2.9), -2);
    QCOMPARE(ZelSettingsReader::truncated(1e20), std::numeric_limits<int>::max());
    QCOMPARE(ZelSettingsReader::truncated(-1e20), std::numeric_limits<int>::min());
    QCOMPARE(ZelSettingsReader::truncated(std::nan("")), 0);
}

void TstZelSettingsReader::flags_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("notZero");
    QTest::addColumn<bool>("isOne");
    QTest::newRow("0.4 rounds to 0") << 0.4 << false << false;
    QTest::newRow("0.5 rounds to 1") << 0.5 << true << true;
    QTest::newRow("2") << 2.0 << true << false;
    QTest::newRow("-1") << -1.0 << true << false;
}

void TstZelSettingsReader::flags()
{
    QFETCH(double, value);
    QTEST(ZelSettingsReader::flag(value), "notZero");
    QTEST(ZelSettingsReader::flagOne(value), "isOne");
}

void TstZelSettingsReader::yesAndOneFlags_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("one");
    QTest::newRow("yes") << "yes" << true << false;
    QTest::newRow("Yes is not yes") << "Yes" << false << false;
    QTest::newRow("yes with a blank") << "yes " << false << false;
    QTest::newRow("absent") << QString() << false << false;
    QTest::newRow("1") << "1" << false << true;
    QTest::newRow("01 is not 1") << "01" << false << false;
}

void TstZelSettingsReader::yesAndOneFlags()
{
    QFETCH(QString, text);
    QTEST(ZelSettingsReader::yesFlag(text), "yes");
    QTEST(ZelSettingsReader::oneFlag(text), "one");
}

void TstZelSettingsReader::decimal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("expected");
    QTest::newRow("12") << "12" << true << 12;
    QTest::newRow("-7") << "-7" << true << -7;
    QTest::newRow("010 is ten") << "010" << true << 10;
    QTest::newRow("0x10 is no decimal") << "0x10" << false << 99;
    QTest::newRow("2.5") << "2.5" << false << 99;
    QTest::newRow("empty") << "" << false << 99;
    QTest::newRow("abc") << "abc" << false << 99;
}

void TstZelSettingsReader::decimal()
{
    QFETCH(QString, text);
    int out = 99;
    QTEST(ZelSettingsReader::decimal(text, out), "ok");
    QTEST(out, "expected");
}

void TstZelSettingsReader::cStyle_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quint32>("expected");
    QTest::newRow("hexadecimal") << "0x1F" << true << quint32(31);
    QTest::newRow("octal") << "017" << true << quint32(15);
    QTest::newRow("decimal") << "17" << true << quint32(17);
    QTest::newRow("32 bits") << "0xFFFFFFFF" << true << quint32(0xFFFFFFFF);
    QTest::newRow("33 bits") << "0x100000000" << false << quint32(5);
    QTest::newRow("octal 8 is no number") << "08" << false << quint32(5);
    QTest::newRow("empty") << "" << false << quint32(5);
}

void TstZelSettingsReader::cStyle()
{
    QFETCH(QString, text);
    quint32 out = 5;
    QTEST(ZelSettingsReader::cStyle(text, out), "ok");
    QTEST(out, "expected");
}

void TstZelSettingsReader::real_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("expected");
    QTest::newRow("0.0011") << "0.0011" << true << 0.0011;
    QTest::newRow("-3e2") << "-3e2" << true << -300.0;
    QTest::newRow("comma") << "1,5" << false << 4.0;
    QTest::newRow("inf") << "inf" << false << 4.0;
    QTest::newRow("nan") << "nan" << false << 4.0;
    QTest::newRow("empty") << "" << false << 4.0;
}

void TstZelSettingsReader::real()
{
    QFETCH(QString, text);
    double out = 4.0;
    QTEST(ZelSettingsReader::real(text, out), "ok");
    QTEST(out, "expected");
}

void TstZelSettingsReader::listsKeepOrSkipEmptyParts()
{
    const QString text = QStringLiteral(";5;;7");
    const QStringList keep = ZelSettingsReader::keepEmptyList(text);
    QCOMPARE(keep.size(), 4);
    int n = -1;
    QVERIFY(keep.at(0).isEmpty());
    QVERIFY(!ZelSettingsReader::decimal(keep.at(0), n));
    QVERIFY(ZelSettingsReader::decimal(keep.at(1), n));
    QCOMPARE(n, 5);
    QVERIFY(keep.at(2).isEmpty());
    QVERIFY(ZelSettingsReader::decimal(keep.at(3), n));
    QCOMPARE(n, 7);
    QCOMPARE(ZelSettingsReader::skipEmptyList(text), (QStringList{"5", "7"}));
    QCOMPARE(ZelSettingsReader::skipEmptyList(QString()), QStringList());
}

void TstZelSettingsReader::axisLetters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("letters");
    QTest::addColumn<int>("mask");
    QTest::newRow("xz") << "xz"
                        << "xyzabcuv" << 5;
    QTest::newRow("anywhere, any order") << "v, a and x"
                                         << "xyzabcuv" << (1 | 8 | 128);
    QTest::newRow("upper case is no letter") << "XYZ"
                                             << "xyzabcuv" << 0;
    QTest::newRow("w is not among eight") << "w"
                                          << "xyzabcuv" << 0;
    QTest::newRow("w of nine") << "w"
                               << "xyzabcuvw" << 256;
    QTest::newRow("limit letters: w is 7") << "w"
                                           << "xyzabcuwv" << 128;
}

void TstZelSettingsReader::axisLetters()
{
    QFETCH(QString, text);
    QFETCH(QString, letters);
    QTEST(ZelSettingsReader::axisLetters(text, letters), "mask");
}

void TstZelSettingsReader::indexedNames_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QString>("name");
    QTest::newRow("%d") << "cnc-adc-mapping-%d" << 4 << QString() << "cnc-adc-mapping-4";
    QTest::newRow("%d of 12") << "cnc-pulses-per-unit-%d" << 12 << QString()
                              << "cnc-pulses-per-unit-12";
    QTest::newRow("%02d") << "cnc-iomapping-cfg-%02d" << 3 << QString() << "cnc-iomapping-cfg-03";
    QTest::newRow("%02d of 31") << "cnc-iomapping-cfg-%02d" << 31 << QString()
                                << "cnc-iomapping-cfg-31";
    QTest::newRow("%c of the axes")
        << "sensor-end-%c-pos" << 7 << ZelSettingsReader::AxisLetters << "sensor-end-v-pos";
    QTest::newRow("%c of the limits")
        << "sensor-end-%c-pos" << 7 << ZelSettingsReader::LimitLetters << "sensor-end-w-pos";
    QTest::newRow("attribute") << "a%d" << 0 << QString() << "a0";
}

void TstZelSettingsReader::indexedNames()
{
    QFETCH(QString, format);
    QFETCH(int, index);
    QFETCH(QString, letters);
    QTEST(ZelSettingsReader::indexed(format, index, letters), "name");
}

// The fallback is read like the first name, and only when the first is absent.
void TstZelSettingsReader::fallbackItem()
{
    FakeCoreBase core;
    KXmlItem first;
    first.Value = 1;
    KXmlItem second;
    second.Value = 150;
    core.items.insert("cnc-gvariable-7079", &second);
    ZelSettingsReader reader(core);
    double v = 0;
    QVERIFY(reader.readValue("motion-overspeed-g0", v, "cnc-gvariable-7079"));
    QCOMPARE(v, 150.0);
    core.items.insert("motion-overspeed-g0", &first);
    QVERIFY(reader.readValue("motion-overspeed-g0", v, "cnc-gvariable-7079"));
    QCOMPARE(v, 1.0);
    QCOMPARE(reader.item("absent", "cnc-gvariable-7079"), &second);
    QCOMPARE(reader.item("absent"), nullptr);
}

void TstZelSettingsReader::missingItemKeepsTarget()
{
    FakeCoreBase core;
    ZelSettingsReader reader(core);
    double v = 12.5;
    float f = 2.5f;
    int n = 8;
    bool b = true;
    QVERIFY(!reader.readValue("none", v));
    QVERIFY(!reader.readFloat("none", f));
    QVERIFY(!reader.readRounded("none", n, "none either"));
    QVERIFY(!reader.readFlag("none", b));
    QCOMPARE(v, 12.5);
    QCOMPARE(f, 2.5f);
    QCOMPARE(n, 8);
    QCOMPARE(b, true);

    KXmlItem item;
    item.Value = -2.5;
    core.items.insert("found", &item);
    QVERIFY(reader.readRounded("found", n));
    QCOMPARE(n, -3);
    QVERIFY(reader.readFlag("found", b));
    QVERIFY(b);
}

// An attribute of 2048 characters or more reads as empty, so it converts to nothing.
void TstZelSettingsReader::longAttributeReadsEmpty()
{
    KXmlItem item;
    setItemAttributes(item, {"enabled=yes", "number=" + QString(2048, QLatin1Char('1'))});
    QVERIFY(ZelSettingsReader::yesFlag(item.attribute("enabled")));
    int n = 3;
    QVERIFY(!ZelSettingsReader::decimal(item.attribute("number"), n));
    QCOMPARE(n, 3);
}

ZEL_TEST(TstZelSettingsReader)
#include "tst_zelsettingsreader.moc"
