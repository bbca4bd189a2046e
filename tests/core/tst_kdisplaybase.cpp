/*
 * Runs the display base's setValue() through a table of cases and compares the value held
 * afterwards. Each row gives the starting value, the new value, the force flag and the visibility;
 * the test builds a fresh display per row, sets its public fields and then makes the one call.
 */
#include <core/kdisplaybase.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// A display whose visibility the test sets; everything else is the base's.
class SwitchableDisplay : public KDisplayBase
{
public:
    bool IsVisible() override { return visible; }
    bool visible = true;
};

// The value rule of the display interface: the change limit, the forced value, the value 0 and
// the hidden display.
class TstKDisplayBase : public QObject
{
    Q_OBJECT

private slots:
    void setValue_data();
    void setValue();
};

void TstKDisplayBase::setValue_data()
{
    QTest::addColumn<double>("held");
    QTest::addColumn<double>("v");
    QTest::addColumn<bool>("forced");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<double>("expected");

    // 5.00005 differs from 5.0 by 0.00005, less than the limit of 0.0001, so 5.0 stays.
    QTest::newRow("change below the limit") << 5.0 << 5.00005 << false << true << 5.0;
    QTest::newRow("change at twice the limit") << 5.0 << 5.0002 << false << true << 5.0002;
    QTest::newRow("small value, not forced") << 0.0001 << 0.00005 << false << true << 0.0001;
    QTest::newRow("small value, forced") << 0.0001 << 0.00005 << true << true << 0.00005;
    QTest::newRow("zero below the limit") << 0.00005 << 0.0 << false << true << 0.0;
    QTest::newRow("same value") << 3.0 << 3.0 << false << true << 3.0;
    QTest::newRow("hidden, a large change") << 1.0 << 100.0 << false << false << 1.0;
    QTest::newRow("hidden, forced") << 1.0 << 100.0 << true << false << 1.0;
}

void TstKDisplayBase::setValue()
{
    QFETCH(double, held);
    QFETCH(double, v);
    QFETCH(bool, forced);
    QFETCH(bool, visible);
    QFETCH(double, expected);

    SwitchableDisplay display;
    // The rows are built around this default; another limit could move cases to the other side of
    // it.
    QCOMPARE(display.tolerance, 0.0001);
    display.value = held;
    display.visible = visible;
    display.setValue(v, forced);
    QCOMPARE(display.value, expected);
}

ZEL_TEST(TstKDisplayBase)
#include "tst_kdisplaybase.moc"
