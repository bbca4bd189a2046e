// The plane point KPoint: its two equality tests and its text for log lines.
#include <nc/kpoint.h>
#include <support/zeltestregistry.h>

#include <QtTest>

class TstKPoint : public QObject
{
    Q_OBJECT

private slots:
    void isEqual_data();
    void isEqual();
    void isEqualXY_data();
    void isEqualXY();
    void out_data();
    void out();
};

// Every row is compared with a default-constructed point, so the rows hold only while that default
// is (0, 0).
void TstKPoint::isEqual_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<bool>("equal");
    // Against (0, 0): |dx| + |dy| must stay below 1e-4.
    QTest::newRow("the same point") << 0.0 << 0.0 << true;
    QTest::newRow("0.00004 off in both") << 0.00004 << 0.00004 << true;
    // Doubling 0.00005 is exact in binary, so the sum is the same double as 1e-4 and the strict
    // comparison has to reject it.
    QTest::newRow("0.00005 off in both: exactly 1e-4") << 0.00005 << 0.00005 << false;
    QTest::newRow("0.00005 off in both, negative") << -0.00005 << -0.00005 << false;
    // One axis may use nearly the whole bound: 9e-5 in X passes, while 5e-5 in both X and Y does
    // not.
    QTest::newRow("0.00009 in X alone") << 0.00009 << 0.0 << true;
    QTest::newRow("0.00011 in Y alone") << 0.0 << -0.00011 << false;
}

void TstKPoint::isEqual()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(bool, equal);
    const KPoint origin;
    const KPoint p(x, y);
    QCOMPARE(origin.isEqual(p), equal);
    // The test must give the same answer from either side.
    QCOMPARE(p.isEqual(origin), equal);
}

void TstKPoint::isEqualXY_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<bool>("equal");
    // Against (3, -4).
    QTest::newRow("the same point") << 3.0 << -4.0 << true;
    // The differences add up to 8e-10 here and to 1.2e-9 in the next row. The bound lies between
    // them, far tighter than the 1e-4 of isEqual.
    QTest::newRow("4e-10 off in both") << 3.0 + 4e-10 << -4.0 - 4e-10 << true;
    QTest::newRow("6e-10 off in both") << 3.0 + 6e-10 << -4.0 + 6e-10 << false;
    QTest::newRow("0.00004 off: equal for isEqual, not here") << 3.00004 << -4.0 << false;
}

void TstKPoint::isEqualXY()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(bool, equal);
    QCOMPARE(KPoint(3, -4).isEqualXY(x, y), equal);
}

void TstKPoint::out_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<QString>("text");
    QTest::newRow("three decimals, no blank") << 1.0 << -2.5 << "(1.000,-2.500)";
    // 0.12345 rounds down to 0.123 and 1234.5678 up to 1234.568, with no thousands separator.
    QTest::newRow("rounded") << 0.12345 << 1234.5678 << "(0.123,1234.568)";
    QTest::newRow("the origin") << 0.0 << 0.0 << "(0.000,0.000)";
}

void TstKPoint::out()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QString, text);
    QCOMPARE(KPoint(x, y).out(), text);
}

ZEL_TEST(TstKPoint)
#include "tst_kpoint.moc"
