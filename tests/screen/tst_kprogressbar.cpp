/*
 * Checks how a progress bar turns totals and steps into a whole-number range, inputs into a
 * position within it, and counts of finished work into a text. Each test builds its own bar or
 * widget, so nothing carries over between tests. The table-driven tests name a configuration by
 * number, and setUp applies it before the value or text is tried. The last two tests go through
 * the progress widget and check where its caption and bar sit and which range and value reach the
 * bar.
 */
#include <screen/kprogressbar.h>
#include <screen/progresswidget.h>
#include <screen/slabel.h>
#include <support/zeltestregistry.h>

#include <QtTest>

#include <limits>

// The progress bar's range, value and indicator texts, and the caption and bar of the
// progress widget.
class TstKProgressBar : public QObject
{
    Q_OBJECT

private slots:
    void rangeFromSteps();
    void progressValues_data();
    void progressValues();
    void indicatorTexts_data();
    void indicatorTexts();
    void indicatorWithoutCountLeavesText();
    void widgetLayout();
    void widgetSetup();
};

namespace
{

// The bar set up one of the ways the tests need.
enum Setup { RealTenth, RealHalfHundredth, RealHundredth, IntOneTo100By2, IntZeroTo100, Time120 };

// The literals choose the overload: 0.0 and 0.1 reach the real setTotalSteps, 1 and 100 the
// integer one. The case arrives as an int because the test tables keep it in an int column.
void setUp(KProgressBar &bar, int setup)
{
    switch (setup) {
    case RealTenth:
        bar.setTotalSteps(0.0, 10.0, 0.1);
        break;
    case RealHalfHundredth:
        bar.setTotalSteps(0.0, 1.0, 0.005);
        break;
    case RealHundredth:
        bar.setTotalSteps(0.0, 1.0, 0.01);
        break;
    case IntOneTo100By2:
        bar.setTotalSteps(1, 100, 2);
        break;
    case IntZeroTo100:
        bar.setTotalSteps(0, 100, 1);
        break;
    case Time120:
        bar.setTotalTime(120);
        break;
    }
}

} // namespace

// One bar is set up several times over, so each call has to replace the type and range left by the
// call before. With real steps, 10.0 / 0.1 gives the maximum of 100.
void TstKProgressBar::rangeFromSteps()
{
    KProgressBar bar;
    bar.setTotalSteps(0.0, 10.0, 0.1);
    QCOMPARE(bar.progressType, 1);
    QCOMPARE(bar.minimum(), 0);
    QCOMPARE(bar.maximum(), 100);

    // 1 / 2 and 100 / 2 round halves upward.
    bar.setTotalSteps(1, 100, 2);
    QCOMPARE(bar.progressType, 0);
    QCOMPARE(bar.minimum(), 1);
    QCOMPARE(bar.maximum(), 50);

    bar.setTotalTime(120);
    QCOMPARE(bar.progressType, 3);
    QCOMPARE(bar.minimum(), 0);
    QCOMPARE(bar.maximum(), 120);
    QCOMPARE(bar.step, 1.0);

    // A step of 0 (a setting left at 0) gives a range to the top of int, not a wrapped one.
    bar.setTotalSteps(0.0, 10.0, 0.0);
    QCOMPARE(bar.minimum(), 0);
    QCOMPARE(bar.maximum(), std::numeric_limits<int>::max());
    // 5 divided by the step of 0 ends at the top of int as well.
    bar.setIntProgress(5);
    QCOMPARE(bar.value(), std::numeric_limits<int>::max());
    // With a step of 0, -10.0 goes to the bottom of int while 0.0 stays 0.
    bar.setTotalSteps(-10.0, 0.0, 0.0);
    QCOMPARE(bar.minimum(), std::numeric_limits<int>::min());
    QCOMPARE(bar.maximum(), 0);
}

void TstKProgressBar::progressValues_data()
{
    QTest::addColumn<int>("setup");
    QTest::addColumn<bool>("integer");
    QTest::addColumn<double>("input");
    QTest::addColumn<int>("expected");

    QTest::newRow("above the range clamps") << int(IntZeroTo100) << false << 150.4 << 100;
    QTest::newRow("a half rounds up") << int(IntZeroTo100) << false << 42.5 << 43;
    QTest::newRow("below the range clamps") << int(IntZeroTo100) << false << -7.0 << 0;
    // setProgress takes its number as a position in the range: 30.0 stays 30 within 1 to 50.
    // Divided by the step of 2 it would be 15.
    QTest::newRow("not divided by the step") << int(IntOneTo100By2) << false << 30.0 << 30;
    QTest::newRow("int 7 over step 2 rounds up") << int(IntOneTo100By2) << true << 7.0 << 4;
    QTest::newRow("int seconds") << int(Time120) << true << 61.0 << 61;
}

void TstKProgressBar::progressValues()
{
    QFETCH(int, setup);
    QFETCH(bool, integer);
    QFETCH(double, input);
    QFETCH(int, expected);
    KProgressBar bar;
    setUp(bar, setup);
    // Both routes share one double column, so the integer route casts its input back: 7.0 becomes
    // 7, and 7 / 2 = 3.5 rounds up to 4.
    if (integer)
        bar.setIntProgress(int(input));
    else
        bar.setProgress(input);
    QCOMPARE(bar.value(), expected);
}

void TstKProgressBar::indicatorTexts_data()
{
    QTest::addColumn<int>("setup");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("done");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("expected");

    // 5 of 10 is half of 120 seconds, so 60 seconds are written against the full time.
    QTest::newRow("time halfway") << int(Time120) << -1 << 5 << 10 << true << "00:01:00 / 00:02:00";
    QTest::newRow("time at start") << int(Time120) << -1 << 0 << 10 << true << "0%";
    QTest::newRow("fine real step, three decimals")
        << int(RealHalfHundredth) << -1 << 1 << 3 << true << "0.333";
    QTest::newRow("real step 0.01, two decimals")
        << int(RealHundredth) << -1 << 1 << 3 << true << "0.33";
    QTest::newRow("real at start") << int(RealHalfHundredth) << -1 << 0 << 3 << true << "0.000";
    // A quarter of the way from 1 to 100 is 1 + 99 / 4 = 25.75, written as 26. The text is in the
    // caller's units, not in bar positions, which end at 50.
    QTest::newRow("integer quarter rounds up")
        << int(IntOneTo100By2) << -1 << 1 << 4 << true << "26";
    // A negative count of finished work is written as the start of the range.
    QTest::newRow("integer at start") << int(IntOneTo100By2) << -1 << -2 << 4 << true << "1";
    // The text is not clamped as the value is: 3 of 2 gives 150 in a range that ends at 100.
    QTest::newRow("integer beyond the count") << int(IntZeroTo100) << -1 << 3 << 2 << true << "150";
    QTest::newRow("percentage") << int(IntZeroTo100) << 2 << 1 << 3 << true << "33%";
    QTest::newRow("unknown type") << int(IntZeroTo100) << 7 << 1 << 3 << false << "kept";
    // The start is handled before the type matters: type 7 gets "0%" here, but is refused in the
    // row above.
    QTest::newRow("unknown type at start") << int(IntZeroTo100) << 7 << 0 << 3 << true << "0%";
}

void TstKProgressBar::indicatorTexts()
{
    QFETCH(int, setup);
    QFETCH(int, type);
    QFETCH(int, done);
    QFETCH(int, count);
    QFETCH(bool, written);
    QFETCH(QString, expected);
    KProgressBar bar;
    setUp(bar, setup);
    // -1 in the table keeps the type that setUp has chosen.
    if (type >= 0)
        bar.setTypeProgress(type);
    // Gives the bar a known value, so that the last check can show that writing the text does not
    // move it.
    bar.setValue(bar.minimum());
    const int value = bar.value();
    QString text = QStringLiteral("kept");
    QCOMPARE(bar.setIndicator(text, done, count), written);
    QCOMPARE(text, expected);
    QCOMPARE(bar.value(), value);
}

void TstKProgressBar::indicatorWithoutCountLeavesText()
{
    KProgressBar bar;
    bar.setTotalTime(120);
    QString text = QStringLiteral("before");
    // Without a positive count there is no share to work out: the call returns false and the text
    // stays.
    QVERIFY(!bar.setIndicator(text, 5, 0));
    QCOMPARE(text, QStringLiteral("before"));
    QVERIFY(!bar.setIndicator(text, 0, -1));
    QCOMPARE(text, QStringLiteral("before"));
}

void TstKProgressBar::widgetLayout()
{
    ProgressWidget widget;
    QCOMPARE(widget.caption()->text(), QStringLiteral("000empty"));
    QCOMPARE(widget.caption()->geometry(), QRect(5, 3, 130, 18));
    QCOMPARE(widget.caption()->font().family(), QStringLiteral("Arial"));
    QCOMPARE(widget.caption()->font().pointSize(), 10);
    QVERIFY(widget.caption()->font().bold());
    QCOMPARE(widget.caption()->palette().color(QPalette::Window), QColor("blue"));
    QCOMPARE(widget.caption()->palette().color(QPalette::WindowText), QColor("white"));
    QCOMPARE(widget.palette().color(QPalette::Window), QColor("darkblue"));
    QCOMPARE(widget.bar()->pos(), QPoint(5, 23));
    QCOMPARE(widget.bar()->height(), 16);

    widget.resize(300, 60);
    widget.show();
    // 300 less a margin of 5 on both sides leaves 290.
    QTRY_COMPARE(widget.caption()->width(), 290);
    QCOMPARE(widget.bar()->width(), 290);
    QCOMPARE(widget.bar()->pos(), QPoint(5, 23));
    // 8 - 10 would be negative, so the width stops at 0.
    widget.resize(8, 60);
    QTRY_COMPARE(widget.caption()->width(), 0);
}

void TstKProgressBar::widgetSetup()
{
    ProgressWidget widget;
    widget.setup(QStringLiteral("Job"), 3, 30, 90);
    QCOMPARE(widget.caption()->text(), QStringLiteral("Job"));
    QCOMPARE(widget.bar()->progressType, 3);
    QCOMPARE(widget.bar()->maximum(), 90);
    QCOMPARE(widget.bar()->value(), 30);

    // The second argument of setup is not simply the bar's progressType: 3 gives type 3, but 1
    // gives type 0 with a range that starts at 1.
    widget.setup(QStringLiteral("Lines"), 1, 5, 40);
    QCOMPARE(widget.bar()->progressType, 0);
    QCOMPARE(widget.bar()->minimum(), 1);
    QCOMPARE(widget.bar()->maximum(), 40);
    QCOMPARE(widget.bar()->value(), 5);

    // The value comes first and the maximum second.
    widget.setMax(7, 20);
    QCOMPARE(widget.bar()->maximum(), 20);
    QCOMPARE(widget.bar()->value(), 7);
    widget.setProgress(12);
    QCOMPARE(widget.bar()->value(), 12);
}

ZEL_TEST(TstKProgressBar)
#include "tst_kprogressbar.moc"
