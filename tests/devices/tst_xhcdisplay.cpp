// The pendant's display images: the two value encodings, the WHB04L coordinate image, the
// PHB04B text lines with their refresh rule and the PHB02 LED report.
#include <devices/pendant/xhcdisplay.h>
#include <machine/zelxhcbase.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>
#include <cstring>
#include <memory>

// Feeds known values to the pendant's display encoders and compares the bytes they write with
// literal hex, so a change in layout, rounding or padding fails here. The encoders read a
// zel_xhc_t record, an xhc_core_state_t or both, and fill a buffer the test owns. The PHB04B text
// also passes through the globals XHCLines and XHCLinesPrev, guarded by XHCMutex. Qt Test runs
// init and cleanup around every test function and data row, and both empty these lines, so no
// refresh is compared with an earlier test's text.
class TstXhcDisplay : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { init(); }
    void encodeFloat_data();
    void encodeFloat();
    void encodeS16_data();
    void encodeS16();
    void whb04lImage();
    void whb04lStepCode_data();
    void whb04lStepCode();
    void phb04bLines();
    void phb04bUnchangedSentOn19thRefresh();
    void phb04bMenuLinesAreKept();
    void phb02Leds_data();
    void phb02Leds();
};

static QByteArray hexOf(const quint8 *bytes, int n)
{
    return QByteArray(reinterpret_cast<const char *>(bytes), n).toHex(' ').toUpper();
}

static void clearDisplayLines()
{
    QMutexLocker lock(&XHCMutex);
    for (int i = 0; i < 4; ++i) {
        XHCLines[i].clear();
        XHCLinesPrev[i].clear();
    }
}

void TstXhcDisplay::init() { clearDisplayLines(); }

// The result is two little-endian 16-bit words: the whole part without sign, then the fraction in
// ten-thousandths with bit 15 as the sign. Rounding to three decimals comes first: 12.3456 becomes
// 12.346, so 12 = 0C 00 and 3460 = 0x0D84, which the sign turns into 0x8D84, sent as 84 8D.
void TstXhcDisplay::encodeFloat_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("-12.3456 rounds to -12.346") << -12.3456 << QByteArray("0C 00 84 8D");
    QTest::newRow("1.5") << 1.5 << QByteArray("01 00 88 13");
    QTest::newRow("70000.5 keeps 16 bits of 70000") << 70000.5 << QByteArray("70 11 88 13");
    QTest::newRow("0.0004 is zero") << 0.0004 << QByteArray("00 00 00 00");
    // The sign belongs to the rounded value; taken from the input it would give 00 00 00 80.
    QTest::newRow("-0.0004 is zero without sign") << -0.0004 << QByteArray("00 00 00 00");
    // 250.0005 rounds half away to 250.001: 250 = FA 00, 10 = 0A 00.
    QTest::newRow("250.0005 rounds up") << 250.0005 << QByteArray("FA 00 0A 00");
    // -0.5: 5000 with the sign bit, 0x9388.
    QTest::newRow("-0.5") << -0.5 << QByteArray("00 00 88 93");
    // No number, or one beyond the float the pendant's value passes through, shows as 0.
    QTest::newRow("NaN") << std::nan("") << QByteArray("00 00 00 00");
    QTest::newRow("-NaN") << -std::nan("") << QByteArray("00 00 00 00");
    QTest::newRow("-infinity") << -HUGE_VAL << QByteArray("00 00 00 00");
    QTest::newRow("1e300") << 1e300 << QByteArray("00 00 00 00");
    // 1e16 is a float still, but beyond 64 bits in ten-thousandths.
    QTest::newRow("1e16") << 1e16 << QByteArray("00 00 00 00");
}

void TstXhcDisplay::encodeFloat()
{
    QFETCH(double, value);
    QFETCH(QByteArray, bytes);
    // The filler occurs in no expected result, so a byte left unwritten fails the comparison.
    quint8 out[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    QCOMPARE(xhc_encode_float(value, out), 4);
    QCOMPARE(hexOf(out, 4), bytes);
}

void TstXhcDisplay::encodeS16_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("100 percent") << 100.0 << QByteArray("64 00");
    QTest::newRow("2400.5 rounds away") << 2400.5 << QByteArray("61 09");
    QTest::newRow("-1") << -1.0 << QByteArray("FF FF");
    QTest::newRow("24000 rpm") << 24000.0 << QByteArray("C0 5D");
    QTest::newRow("70000 keeps the low bits") << 70000.0 << QByteArray("70 11");
}

void TstXhcDisplay::encodeS16()
{
    QFETCH(double, value);
    QFETCH(QByteArray, bytes);
    quint8 out[2] = {0xAA, 0xAA};
    QCOMPARE(xhc_encode_s16(value, out), 2);
    QCOMPARE(hexOf(out, 2), bytes);
}

// Work and machine positions differ on each axis, so an encoder that swaps the two sets is
// noticed.
static std::unique_ptr<zel_xhc_t> filledRecord()
{
    auto r = std::make_unique<zel_xhc_t>();
    const double work[4] = {12.5, -3.25, 1.5, 90.0};
    const double machine[4] = {112.5, 46.75, -20.0, 450.0};
    for (int i = 0; i < 4; ++i) {
        r->work_pos[i].store(work[i]);
        r->machine_pos[i].store(machine[i]);
    }
    r->feed_override.store(100.0);
    r->spindle_override.store(80.0);
    r->feed.store(2400.0);
    r->spindle_speed.store(18000.0);
    r->step_mul.store(10);
    r->axis_code.store(0x11);
    return r;
}

void TstXhcDisplay::whb04lImage()
{
    auto r = filledRecord();
    quint8 image[XhcImageBytes];
    // The filler exposes bytes the encoder skips. The layout takes 3 header bytes, six positions
    // of 4, four words of 2 and one step code, 36 in all; the rest must be zeroed.
    std::memset(image, 0x55, sizeof image);
    xhc_display_whb04l(*r, image);
    // 12.5: 0C 00, 5000 = 88 13; -3.25: 03 00, 2500|0x8000 = C4 89; 1.5: 01 00 88 13.
    QCOMPARE(hexOf(image, 15),
             QByteArray("FE FD 0C 0C 00 88 13 03 00 C4 89 01 00 88 13"));
    // 112.5: 70 00 88 13; 46.75: 2E 00, 7500 = 4C 1D; -20: 14 00 00 80.
    QCOMPARE(hexOf(image + 15, 12), QByteArray("70 00 88 13 2E 00 4C 1D 14 00 00 80"));
    // 100, 80, 2400, 18000 and step code 0x03 for 10.
    QCOMPARE(hexOf(image + 27, 9), QByteArray("64 00 50 00 60 09 50 46 03"));
    for (int i = 36; i < XhcImageBytes; ++i)
        QCOMPARE(int(image[i]), 0);
    // The A selector puts A's positions at offsets 3 and 15: 90 = 5A 00, 450 = C2 01.
    r->axis_code.store(0x18);
    xhc_display_whb04l(*r, image);
    QCOMPARE(hexOf(image + 3, 4), QByteArray("5A 00 00 00"));
    QCOMPARE(hexOf(image + 15, 4), QByteArray("C2 01 00 00"));
    // Only the first slot follows the selector: Y stays in the second, still -3.25.
    QCOMPARE(hexOf(image + 7, 4), QByteArray("03 00 C4 89"));
}

// A multiplier without a code, such as 0 or 5, sends 0x00 rather than the nearest step's code.
void TstXhcDisplay::whb04lStepCode_data()
{
    QTest::addColumn<int>("mul");
    QTest::addColumn<int>("code");
    QTest::newRow("1") << 1 << 0x01;
    QTest::newRow("10") << 10 << 0x03;
    QTest::newRow("100") << 100 << 0x08;
    QTest::newRow("1000") << 1000 << 0x0A;
    QTest::newRow("0") << 0 << 0x00;
    QTest::newRow("5") << 5 << 0x00;
}

void TstXhcDisplay::whb04lStepCode()
{
    QFETCH(int, mul);
    QFETCH(int, code);
    auto r = filledRecord();
    r->step_mul.store(mul);
    quint8 image[XhcImageBytes];
    xhc_display_whb04l(*r, image);
    QCOMPARE(int(image[35]), code);
}

// Each axis text fills eight characters whatever its length, as in "X125.50 " and "Z5.000  ", and
// the directory of job_file is dropped.
static xhc_core_state_t millingState()
{
    xhc_core_state_t s;
    s.spindle_speed = 12000;
    s.jog_shift = true;
    s.job_file = QStringLiteral("/home/op/jobs/bracket.nc");
    s.position[0] = 125.5;
    s.position[1] = -40.25;
    s.position[2] = 5.0;
    s.position[3] = 0.0;
    return s;
}

void TstXhcDisplay::phb04bLines()
{
    auto r = std::make_unique<zel_xhc_t>();
    xhc_core_state_t s = millingState();
    quint8 image[XhcImageBytes];
    // True means the image is to be sent: init emptied the lines, so the first text counts as
    // changed.
    QVERIFY(xhc_display_phb04b(*r, s, image));
    {
        QMutexLocker lock(&XHCMutex);
        // "*" then "S:" and 12000 above 10000 as "%d": "S:12000" padded to 8.
        QCOMPARE(XHCLines[0], QString("*S:12000 "));
        QCOMPARE(XHCLines[1], QString("X125.50 Y-40.25 "));
        QCOMPARE(XHCLines[2], QString("Z5.000  A0.000  "));
        QCOMPARE(XHCLines[3], QString("bracket.nc"));
    }
    QCOMPARE(hexOf(image, 3), QByteArray("FE FD 09"));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(image + 3), 11), QByteArray("*S:12000   "));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(image + 46), 16),
             QByteArray("bracket.nc      "));
    QCOMPARE(int(image[62]), 0);
    // A 12-character line 0 shows 11; U+0100 goes out as 0x00.
    s.spindle_speed = 123456789;
    s.job_file = QString::fromUtf8("/x/Me\xc4\x80.nc");
    QVERIFY(xhc_display_phb04b(*r, s, image));
    {
        QMutexLocker lock(&XHCMutex);
        QCOMPARE(XHCLines[0], QString("*S:123456789"));
    }
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(image + 3), 11), QByteArray("*S:12345678"));
    QCOMPARE(hexOf(image + 46, 8), QByteArray("4D 65 00 2E 6E 63 20 20"));
}

// The first call sends because the lines differ from the emptied ones. The next 18 return false
// and raise refresh_count to 18; the 19th returns true and resets it to 0, so an unchanged display
// is still sent from time to time. The count lives in the record, so all calls must use the same
// one.
void TstXhcDisplay::phb04bUnchangedSentOn19thRefresh()
{
    auto r = std::make_unique<zel_xhc_t>();
    const xhc_core_state_t s = millingState();
    quint8 image[XhcImageBytes];
    QVERIFY(xhc_display_phb04b(*r, s, image));
    for (int i = 1; i <= 18; ++i)
        QVERIFY2(!xhc_display_phb04b(*r, s, image), qPrintable(QString::number(i)));
    QCOMPARE(r->refresh_count.load(), 18);
    QVERIFY(xhc_display_phb04b(*r, s, image));
    QCOMPARE(r->refresh_count.load(), 0);
    QVERIFY(!xhc_display_phb04b(*r, s, image));
    // A changed line goes out at once.
    xhc_core_state_t moved = s;
    // The count stands at 1 here, so only the changed text can make the next call return true.
    moved.position[2] = 4.0;
    QVERIFY(xhc_display_phb04b(*r, moved, image));
}

void TstXhcDisplay::phb04bMenuLinesAreKept()
{
    auto r = std::make_unique<zel_xhc_t>();
    xhc_core_state_t s = millingState();
    s.menu_active = true;
    {
        QMutexLocker lock(&XHCMutex);
        XHCLines[0] = QStringLiteral("M *X12.000");
        XHCLines[1] = QStringLiteral("Lift: 13");
    }
    quint8 image[XhcImageBytes];
    QVERIFY(xhc_display_phb04b(*r, s, image));
    QMutexLocker lock(&XHCMutex);
    QCOMPARE(XHCLines[0], QString("M *X12.000"));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(image + 3), 11), QByteArray("M *X12.000 "));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(image + 14), 16),
             QByteArray("Lift: 13        "));
}

// Byte 4 holds the step code, plus 0x10 when cutting_ignore is strictly above 0.5: step 1 with the
// flag is 0x04 | 0x10 = 0x14. Steps match within 1e-6, so 0.1000004, off by 4e-7, still gives 2,
// while 0.2 is off the list and gives 7.
void TstXhcDisplay::phb02Leds_data()
{
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("cutting");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("0.01") << 0.01 << 0.0 << QByteArray("06 FE FD 0C 00 00 20 20");
    QTest::newRow("0.05") << 0.05 << 0.0 << QByteArray("06 FE FD 0C 01 00 20 20");
    QTest::newRow("0.1 within 1e-6") << 0.1000004 << 0.0 << QByteArray("06 FE FD 0C 02 00 20 20");
    QTest::newRow("0.5") << 0.5 << 0.0 << QByteArray("06 FE FD 0C 03 00 20 20");
    QTest::newRow("1") << 1.0 << 0.0 << QByteArray("06 FE FD 0C 04 00 20 20");
    QTest::newRow("5") << 5.0 << 0.0 << QByteArray("06 FE FD 0C 05 00 20 20");
    QTest::newRow("10") << 10.0 << 0.0 << QByteArray("06 FE FD 0C 06 00 20 20");
    QTest::newRow("0.2 is other") << 0.2 << 0.0 << QByteArray("06 FE FD 0C 07 00 20 20");
    QTest::newRow("cutting ignored") << 1.0 << 1.0 << QByteArray("06 FE FD 0C 14 00 20 20");
    QTest::newRow("0.5 is not above 0.5") << 0.05 << 0.5 << QByteArray("06 FE FD 0C 01 00 20 20");
}

void TstXhcDisplay::phb02Leds()
{
    QFETCH(double, step);
    QFETCH(double, cutting);
    QFETCH(QByteArray, bytes);
    xhc_core_state_t s;
    s.jog_step = step;
    s.cutting_ignore = cutting;
    quint8 report[XhcReportBytes];
    xhc_display_phb02(s, report);
    QCOMPARE(hexOf(report, XhcReportBytes), bytes);
}

// The include below must stay: a Q_OBJECT class declared in a .cpp file needs its generated moc
// code compiled in with it.
ZEL_TEST(TstXhcDisplay)
#include "tst_xhcdisplay.moc"
