#include <core/kcalibrationhc.h>

#include <QtTest>
#include <support/zeltestregistry.h>

class TstKCalibrationHC : public QObject
{
    Q_OBJECT

private slots:
    void reference_data();
    void reference();
    void emptyTableGivesZero();
};

void TstKCalibrationHC::reference_data()
{
    QTest::addColumn<double>("height");
    QTest::addColumn<int>("expected");
    QTest::newRow("below the table: the first value") << 0.5 << 100;
    QTest::newRow("at the first point") << 1.0 << 100;
    QTest::newRow("between points") << 2.0 << 150;
    QTest::newRow("a quarter in") << 1.5 << 125;
    QTest::newRow("second span") << 4.0 << 250;
    QTest::newRow("above the table: the last value") << 9.0 << 300;
    QTest::newRow("negative height") << -1.0 << 0;
}

void TstKCalibrationHC::reference()
{
    QFETCH(double, height);
    QFETCH(int, expected);
    KCalibrationHC calibration;
    // Given out of order: the table is kept in increasing height.
    calibration.setTable({{3.0, 200.0}, {1.0, 100.0}, {5.0, 300.0}});
    QCOMPARE(calibration.getHCRef(height), expected);
}

void TstKCalibrationHC::emptyTableGivesZero()
{
    KCalibrationHC calibration;
    QCOMPARE(calibration.getHCRef(2.0), 0);
    QCOMPARE(calibration.getHCRef(0.0), 0);
}

ZEL_TEST(TstKCalibrationHC)
#include "tst_kcalibrationhc.moc"
