/*
 * Puts CProgressBar through its setters and checks the step counts, texts and widths it reports,
 * then compares single pixels of an offscreen render for what it draws. Tests that read pixels
 * start from a bar whose resize event has been delivered, since its images exist only from then
 * on; tests of numbers and texts use a new bar without one. Table-driven tests take their rows
 * from the function of the same name ending in _data, and its column names and types must match
 * the QFETCH calls. Expected pixels count from a one-pixel frame the bar leaves unpainted, so
 * image column 0 is widget column 1.
 */
#include "widgetfixtures.h"

#include <support/testfiles.h>
#include <support/zeltestregistry.h>
#include <unreferenced/gui/cprogressbar.h>

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The step progress bar offscreen: its steps, the rounding of values onto them, the indicator
// texts, and the bar, strip and marker it draws, read off a render of the widget.
class TstCProgressBar : public QObject
{
    Q_OBJECT

private slots:
    void nothingIsPaintedBeforeTheFirstResize();
    void resizeMakesBothImages();
    void intProgressIsClamped_data();
    void intProgressIsClamped();
    void realProgressRoundsHalvesAway_data();
    void realProgressRoundsHalvesAway();
    void totalSteps_data();
    void totalSteps();
    void realRangeTurnsTheIndicatorReal_data();
    void realRangeTurnsTheIndicatorReal();
    void indicatorTexts_data();
    void indicatorTexts();
    void timeIndicator();
    void yesNoIndicatorOfConstructorTwo();
    void maxValueGivesTwoHundredSteps();
    void unknownIndicatorTypeKeepsTheText();
    void intProgressByIndicatorType_data();
    void intProgressByIndicatorType();
    void constructorColourAbove255IsInvalid();
    void fullBarStaysInsideTheFrame_data();
    void fullBarStaysInsideTheFrame();
    void plainBarAndWhiteRest();
    void textImageCarriesTheInverseColour();
    void markerStandsAtTheSecondValue();
};

namespace {

// A bar of `size` that has had its resize.
std::unique_ptr<CProgressBar> cprogressbarSized(const QSize &size)
{
    // A widget that is not shown gets no resize event from Qt until something forces one, so it is
    // delivered here; without it the bar would have no images to draw.
    auto bar = std::make_unique<CProgressBar>(nullptr);
    resizeNow(*bar, size);
    return bar;
}

// The colour of a bar that was given none, as constructorColourAbove255IsInvalid checks.
const QColor CProgressBarTeal(0, 128, 128);
// The strip above the bar on which the marker stands.
const QColor CProgressBarLightGray(0xd3, 0xd3, 0xd3);

} // namespace

void TstCProgressBar::nothingIsPaintedBeforeTheFirstResize()
{
    CProgressBar bar(nullptr);
    // Rendering a hidden widget first delivers a resize event that is still pending. Clearing the
    // flag holds it back, so that the paint really meets a bar without images.
    bar.setAttribute(Qt::WA_PendingResizeEvent, false);
    QVERIFY(!bar.barImage());
    const QImage shot = renderOnMagenta(bar);
    QVERIFY(!bar.barImage());
    // Every seventh pixel of the middle row is enough: whatever the bar painted there would
    // replace the magenta background.
    for (int x = 0; x < shot.width(); x += 7)
        QCOMPARE(shot.pixelColor(x, shot.height() / 2), QColor(Qt::magenta));
}

void TstCProgressBar::resizeMakesBothImages()
{
    auto bar = cprogressbarSized(QSize(200, 20));
    QVERIFY(bar->barImage() && bar->textImage());
    // Both images are 16 pixels larger than the widget each way: 200 + 16 by 20 + 16.
    QCOMPARE(bar->barImage()->size(), QSize(216, 36));
    QCOMPARE(bar->textImage()->size(), QSize(216, 36));
    // Called as a slot, with no event: the images follow the widget's size.
    bar->resize(300, 24);
    bar->resizeEvent(nullptr);
    QCOMPARE(bar->barImage()->size(), QSize(316, 40));
    QCOMPARE(bar->textImage()->size(), QSize(316, 40));
}

void TstCProgressBar::intProgressIsClamped_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("progress");
    QTest::newRow("below 0") << -3 << 0;
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("inside") << 37 << 37;
    QTest::newRow("the total") << 120 << 120;
    // The total itself is a valid position, so progress runs over 0 to 120 with both ends
    // included, and a value outside lands on the nearer end.
    QTest::newRow("above the total") << 121 << 120;
}

void TstCProgressBar::intProgressIsClamped()
{
    QFETCH(int, value);
    QFETCH(int, progress);
    CProgressBar bar(nullptr);
    bar.setTotalSteps(120);
    bar.setProgress(value);
    QCOMPARE(bar.progress(), progress);
}

void TstCProgressBar::realProgressRoundsHalvesAway_data()
{
    // A feed override bar of 25 to 150 % in steps of 2.5 %: 50 steps.
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("progress");
    QTest::newRow("the minimum") << 25.0 << 0;
    // (28.75 - 25) / 2.5 = 1.5, which rounds to 2; the next row gives 3.7 / 2.5 = 1.48 and stays
    // at 1.
    QTest::newRow("one and a half steps") << 28.75 << 2;
    QTest::newRow("just below a half") << 28.7 << 1;
    QTest::newRow("100 %") << 100.0 << 30;
    QTest::newRow("below the minimum") << 10.0 << 0;
    // (160 - 25) / 2.5 = 54 steps, cut to the total of 50.
    QTest::newRow("above the maximum") << 160.0 << 50;
}

void TstCProgressBar::realProgressRoundsHalvesAway()
{
    QFETCH(double, value);
    QFETCH(int, progress);
    CProgressBar bar(nullptr);
    bar.setTotalSteps(25.0, 150.0, 2.5);
    QCOMPARE(bar.totalSteps(), 50);
    bar.setProgress(value);
    QCOMPARE(bar.progress(), progress);
    // SetValue has to reach the same step as setProgress with a double, limits included.
    bar.SetValue(value);
    QCOMPARE(bar.progress(), progress);
}

void TstCProgressBar::totalSteps_data()
{
    QTest::addColumn<bool>("integer");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("delta");
    QTest::addColumn<int>("steps");
    // A delta of 0, below 1e-10 or negative cannot divide the range, so the bar falls back to a
    // single step.
    QTest::newRow("real, delta 0") << false << 0.0 << 1.0 << 0.0 << 1;
    QTest::newRow("real, delta below 1e-10") << false << 0.0 << 1.0 << 1e-11 << 1;
    QTest::newRow("real, negative delta") << false << 0.0 << 1.0 << -0.5 << 1;
    QTest::newRow("real, 0.05 mm over 12.5 mm") << false << 0.0 << 12.5 << 0.05 << 250;
    // 1.25 / 0.5 = 2.5 steps, rounded to 3.
    QTest::newRow("real, a half rounds away") << false << 0.0 << 1.25 << 0.5 << 3;
    // An empty range divides to 0 steps and is raised to 1, so the total is at least 1 in each of
    // these rows.
    QTest::newRow("real, an empty range") << false << 5.0 << 5.0 << 1.0 << 1;
    QTest::newRow("integer, delta 0") << true << 0.0 << 10.0 << 0.0 << 1;
    QTest::newRow("integer, negative delta") << true << 0.0 << 10.0 << -2.0 << 1;
    QTest::newRow("integer, 3 per step over 10") << true << 0.0 << 10.0 << 3.0 << 3;
    // 10 / 4 = 2.5 becomes 3, where the row before has 10 / 3 = 3.33 and becomes 3 as well:
    // integer ranges are rounded too, not cut.
    QTest::newRow("integer, a half rounds up") << true << 0.0 << 10.0 << 4.0 << 3;
    QTest::newRow("integer, 1500 to 24000 rpm by 500") << true << 1500.0 << 24000.0 << 500.0
                                                        << 45;
    QTest::newRow("integer, a falling range") << true << 10.0 << 0.0 << 1.0 << 1;
}

void TstCProgressBar::totalSteps()
{
    QFETCH(bool, integer);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, delta);
    QFETCH(int, steps);
    CProgressBar bar(nullptr);
    // The table holds doubles for both kinds of range; the casts to int are what select the
    // integer overload.
    if (integer)
        bar.setTotalSteps(int(min), int(max), int(delta));
    else
        bar.setTotalSteps(min, max, delta);
    QCOMPARE(bar.totalSteps(), steps);
    // The range and delta read back as they were given, even where the step count fell back to 1.
    QCOMPARE(bar.minimum(), min);
    QCOMPARE(bar.maximum(), max);
    QCOMPARE(bar.step(), delta);
}

void TstCProgressBar::realRangeTurnsTheIndicatorReal_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("real");
    QTest::newRow("integer") << 0 << 1;
    QTest::newRow("real") << 1 << 1;
    QTest::newRow("percent") << 2 << 1;
    QTest::newRow("time") << 3 << 1;
    QTest::newRow("number with suffix") << 4 << 4;
    QTest::newRow("yes/no") << 5 << 5;
}

void TstCProgressBar::realRangeTurnsTheIndicatorReal()
{
    QFETCH(int, type);
    QFETCH(int, real);
    CProgressBar bar(nullptr, type, 0, 128, 128, 1, 20);
    // The double arguments matter: this overload turns types 0 to 3 into 1 and leaves 4 and 5
    // alone, while the integer overload below resets the type to 0.
    bar.setTotalSteps(0.0, 10.0, 0.5);
    QCOMPARE(bar.indicatorType(), real);
    // An integer range makes any indicator an integer one.
    bar.setTotalSteps(0, 10, 1);
    QCOMPARE(bar.indicatorType(), 0);
}

void TstCProgressBar::indicatorTexts_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("delta");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("real, 2 decimals and mm") << 1 << 2 << " mm" << 0.0 << 250.0 << 0.5 << 123.5
                                             << "123.50 mm";
    // A precision of -1 lets the step choose the decimals: three for 0.005 here, two for 0.5 in
    // the next row. The suffix is then left out, although one was given.
    QTest::newRow("real, automatic, fine step") << 1 << -1 << " mm" << 0.0 << 1.0 << 0.005
                                                << 0.5 << "0.500";
    QTest::newRow("real, automatic, coarse step") << 1 << -1 << " mm" << 10.0 << 60.0 << 0.5
                                                  << 22.5 << "22.50";
    QTest::newRow("number with suffix") << 4 << 1 << " s" << 0.0 << 30.0 << 0.5 << 12.5
                                        << "12.5 s";
    // The two words differ in case, "yes" but "No", and the comparison is case-sensitive.
    QTest::newRow("yes/no, reached") << 5 << 0 << "" << 0.0 << 1.0 << 1.0 << 1.0 << "yes";
    QTest::newRow("yes/no, not reached") << 5 << 0 << "" << 0.0 << 1.0 << 1.0 << 0.0 << "No";
}

void TstCProgressBar::indicatorTexts()
{
    QFETCH(int, type);
    QFETCH(int, precision);
    QFETCH(QString, suffix);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, delta);
    QFETCH(double, value);
    QFETCH(QString, text);
    CProgressBar bar(nullptr, type, 0, 128, 128, precision, suffix, 20);
    // The range comes first because setProgress turns the value into a step of the current range:
    // 123.5 in steps of 0.5 from 0 is step 247, and the text is made for that step.
    bar.setTotalSteps(min, max, delta);
    bar.setProgress(value);
    QCOMPARE(bar.indicatorText(), text);
}

void TstCProgressBar::timeIndicator()
{
    CProgressBar bar(nullptr);
    // One step per second: 3725 = 3600 + 2 x 60 + 5, hence 01:02:05. The call also switches the
    // indicator to type 3, whose text gives the progress before the total.
    bar.setTotalTime(3725);
    QCOMPARE(bar.totalSteps(), 3725);
    QCOMPARE(bar.indicatorType(), 3);
    bar.setProgress(3725);
    QCOMPARE(bar.indicatorText(), QStringLiteral("01:02:05 / 01:02:05"));
    bar.setProgress(1800);
    QCOMPARE(bar.indicatorText(), QStringLiteral("00:30:00 / 01:02:05"));
    bar.setProgress(0);
    QCOMPARE(bar.indicatorText(), QStringLiteral("00:00:00 / 01:02:05"));
}

void TstCProgressBar::yesNoIndicatorOfConstructorTwo()
{
    CProgressBar bar(nullptr, 5, 0, 128, 128, 0, QStringLiteral(" x"), 24);
    QCOMPARE(bar.height(), 24);
    // QCOMPARE allows doubles to differ by only about one part in 10^12, so a step of exactly 1
    // would fail here.
    QCOMPARE(bar.step(), 0.999999);
    // The text is there before any progress is set, and the suffix given to the constructor does
    // not appear in it.
    QCOMPARE(bar.indicatorText(), QStringLiteral("No"));
    bar.setProgress(1.0);
    QCOMPARE(bar.progress(), 1);
    QCOMPARE(bar.indicatorText(), QStringLiteral("yes"));
    bar.setProgress(0.4);
    QCOMPARE(bar.progress(), 0);
    QCOMPARE(bar.indicatorText(), QStringLiteral("No"));
}

void TstCProgressBar::maxValueGivesTwoHundredSteps()
{
    CProgressBar bar(nullptr);
    // The maximum is split into 200 steps, 50 / 200 = 0.25 each, so the value 25 below is step
    // 100.
    bar.SetMaxValue(50);
    QCOMPARE(bar.totalSteps(), 200);
    QCOMPARE(bar.step(), 0.25);
    QCOMPARE(bar.indicatorType(), 1);
    bar.SetValue(25);
    QCOMPARE(bar.progress(), 100);
    QCOMPARE(bar.indicatorText(), QStringLiteral("25"));
    // The second value counts from 0 in the same steps, without a limit.
    bar.SetValues(12.5, 60.0);
    QCOMPARE(bar.progress(), 50);
    QCOMPARE(bar.secondValue(), 240);
    bar.SetValue2(10.0);
    QCOMPARE(bar.secondValue(), 40);
    QCOMPARE(bar.progress(), 50);
}

void TstCProgressBar::unknownIndicatorTypeKeepsTheText()
{
    CProgressBar bar(nullptr);
    bar.setTotalSteps(0, 10, 1);
    bar.setProgress(4);
    QCOMPARE(bar.indicatorText(), QStringLiteral("4"));
    // Type 7 is none of the types 0 to 5 used in the other tests. The step still moves to 6, but
    // the text stays the one made at step 4.
    bar.setTypeProgress(7);
    bar.setProgress(6);
    QCOMPARE(bar.progress(), 6);
    QCOMPARE(bar.indicatorText(), QStringLiteral("4"));
}

void TstCProgressBar::intProgressByIndicatorType_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("progress");
    QTest::addColumn<QString>("text");
    // 10 to 50 by 4: (value - 10) / 4 steps, halves up.
    QTest::newRow("integer") << 30 << 0 << 5 << "30";
    // 18 / 4 = 4.5 goes up to step 5, and the text shows the value of that step, 10 + 5 x 4 = 30,
    // not the 28 passed in.
    QTest::newRow("integer, a half up") << 28 << 0 << 5 << "30";
    QTest::newRow("integer, below the range") << 2 << 0 << 0 << "10";
    // The text is the value at the step with a percent sign, 10 + 3 x 4 = 22, not the share of the
    // steps done, which would be 30.
    QTest::newRow("percent: the value is a step") << 3 << 2 << 3 << "22%";
    QTest::newRow("percent above the total") << 40 << 2 << 10 << "50%";
}

void TstCProgressBar::intProgressByIndicatorType()
{
    QFETCH(int, value);
    QFETCH(int, type);
    QFETCH(int, progress);
    QFETCH(QString, text);
    CProgressBar bar(nullptr);
    bar.setTotalSteps(10, 50, 4);
    QCOMPARE(bar.totalSteps(), 10);
    // The type has to be set after the range, because an integer range puts it back to 0.
    bar.setTypeProgress(type);
    bar.setIntProgress(value);
    QCOMPARE(bar.progress(), progress);
    QCOMPARE(bar.indicatorText(), text);
}

void TstCProgressBar::constructorColourAbove255IsInvalid()
{
    CProgressBar bar(nullptr, 1, 300, 0, 0, 2, 20);
    QVERIFY(!bar.barColour().isValid());
    // Unlike the constructor, setColour wraps each part at 256: 300 - 256 = 44 and 511 - 256 =
    // 255, so the colour is valid.
    bar.setColour(300, 128, 511);
    QCOMPARE(bar.barColour(), QColor(44, 128, 255));
    CProgressBar plain(nullptr);
    QCOMPARE(plain.barColour(), CProgressBarTeal);
}

void TstCProgressBar::fullBarStaysInsideTheFrame_data()
{
    QTest::addColumn<int>("markerStyle");
    QTest::newRow("marker style") << 1;
    QTest::newRow("plain") << 0;
}

void TstCProgressBar::fullBarStaysInsideTheFrame()
{
    QFETCH(int, markerStyle);
    auto bar = cprogressbarSized(QSize(120, 20));
    bar->setMarkerStyle(markerStyle);
    bar->setTotalSteps(0.0, 80.0, 0.5);
    bar->setProgress(80.0);
    QCOMPARE(bar->progress(), 160);
    // The width is worked out from W - 1 = 119 and then limited to W - 2 = 118, which keeps a full
    // bar off the right frame column.
    QCOMPARE(bar->barWidth(), 118);
    const QImage shot = renderOnMagenta(*bar);
    // The bar image is drawn at (1, 1), its inside W - 2 pixels wide.
    QCOMPARE(shot.pixelColor(1, 12), CProgressBarTeal);
    QCOMPARE(shot.pixelColor(118, 12), CProgressBarTeal);
    QCOMPARE(shot.pixelColor(119, 12), QColor(Qt::magenta));
    QCOMPARE(shot.pixelColor(0, 12), QColor(Qt::magenta));
    QCOMPARE(shot.pixelColor(60, 19), QColor(Qt::magenta));
    // One step short of full: round-away(119 x 159 / 160) = 118 pixels, still inside.
    bar->setProgress(79.5);
    QCOMPARE(bar->barWidth(), 118);
    bar->setProgress(40.0);
    // Step 80 of 160: 119 x 80 / 160 = 59.5, rounded away from zero to 60.
    QCOMPARE(bar->barWidth(), 60);
}

void TstCProgressBar::plainBarAndWhiteRest()
{
    auto bar = cprogressbarSized(QSize(101, 16));
    // Style 0 has no strip, so the bar fills the height from widget row 1 to row 14, which is H -
    // 2.
    bar->setMarkerStyle(0);
    bar->setColour(200, 40, 0);
    bar->setTotalSteps(0, 10, 1);
    bar->setProgress(3);
    // round-away(100 x 3 / 10) = 30 pixels of bar at x 1..30 from the top row on.
    QCOMPARE(bar->barWidth(), 30);
    const QImage shot = renderOnMagenta(*bar);
    const QColor bar30(200, 40, 0);
    QCOMPARE(shot.pixelColor(1, 1), bar30);
    QCOMPARE(shot.pixelColor(30, 14), bar30);
    QCOMPARE(shot.pixelColor(31, 1), QColor(Qt::white));
    QCOMPARE(shot.pixelColor(99, 14), QColor(Qt::white));
    // Column 100 and row 15 are the last of the widget and belong to the frame that stays
    // unpainted.
    QCOMPARE(shot.pixelColor(100, 8), QColor(Qt::magenta));
    QCOMPARE(shot.pixelColor(50, 15), QColor(Qt::magenta));
}

void TstCProgressBar::textImageCarriesTheInverseColour()
{
    auto bar = cprogressbarSized(QSize(200, 24));
    bar->setTotalSteps(0, 100, 1);
    bar->setProgress(88);
    // Rendered only for its side effect: painting is what writes the text into the text image, so
    // the returned picture is dropped.
    renderOnMagenta(*bar);
    const QImage &text = *bar->textImage();
    QCOMPARE(text.pixelColor(1, 1), QColor(Qt::black));
    QCOMPARE(text.pixelColor(190, 20), QColor(Qt::black));
    // The text "88" in the inverse of the teal bar, from x 5 on, above the baseline at 20.
    const QColor inverse(255, 127, 127);
    // Columns are searched from the left and both loops end at the first hit, so this becomes the
    // leftmost column holding the exact colour. If there is none it stays -1 and the check below
    // fails.
    int inverseAt = -1;
    for (int x = 0; x < 60 && inverseAt < 0; ++x)
        for (int y = 2; y < 21 && inverseAt < 0; ++y)
            if (text.pixelColor(x, y) == inverse)
                inverseAt = x;
    QVERIFY(inverseAt >= 5);
    // Only the bar reaches the screen: no pixel of the text's colour there.
    const QImage shot = renderOnMagenta(*bar);
    for (int x = 0; x < shot.width(); ++x)
        for (int y = 0; y < shot.height(); ++y)
            QVERIFY(shot.pixelColor(x, y) != inverse);
}

void TstCProgressBar::markerStandsAtTheSecondValue()
{
    // The marker picture from the working folder: 5 x 4 pixels of blue.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("icons")));
    QImage marker(5, 4, QImage::Format_ARGB32);
    marker.fill(Qt::blue);
    // PNG keeps pixels exactly, so the drawn marker can be compared with pure blue. The file has
    // to exist before the bar looks for it by its path relative to the working folder.
    QVERIFY(marker.save(folder.filePath(QStringLiteral("icons/reper_blue.png"))));
    // Set up before the bar exists, so the picture is found whenever the bar reads it; declared
    // after the folder, so it is destroyed before the folder is removed.
    ScopedHomeAndWorkingDir inFolder(folder.path(), folder.path());

    auto bar = cprogressbarSized(QSize(101, 20));
    // No marker style is set, so the strip seen below also shows that a new bar starts with it.
    bar->setTotalSteps(100);
    bar->setProgress(0);
    // m = round-away(100 x 50 / 100) - 2 = 48: image columns 48..52, widget columns 49..53.
    bar->SetValue2(50);
    QImage shot = renderOnMagenta(*bar);
    QCOMPARE(shot.pixelColor(48, 1), CProgressBarLightGray);
    QCOMPARE(shot.pixelColor(49, 1), QColor(Qt::blue));
    QCOMPARE(shot.pixelColor(53, 4), QColor(Qt::blue));
    QCOMPARE(shot.pixelColor(54, 1), CProgressBarLightGray);
    // The picture's 4 rows cover widget rows 1 to 4; row 5 is the last row of the strip, seen
    // beneath the marker.
    QCOMPARE(shot.pixelColor(51, 5), CProgressBarLightGray);
    // h = 6: the strip is image rows 0..4, white from row 5 with no bar.
    QCOMPARE(shot.pixelColor(51, 6), QColor(Qt::white));

    // At 0 the marker starts 2 pixels left of the bar: its 3 right columns show at x 1..3.
    bar->SetValue2(0);
    shot = renderOnMagenta(*bar);
    QCOMPARE(shot.pixelColor(1, 2), QColor(Qt::blue));
    QCOMPARE(shot.pixelColor(3, 2), QColor(Qt::blue));
    // The marker now spans image columns -2 to 2, so widget column 4 is the first one showing
    // plain strip again.
    QCOMPARE(shot.pixelColor(4, 2), CProgressBarLightGray);

    // A full bar leaves the marker on the strip above it.
    bar->setProgress(100);
    bar->SetValue2(50);
    shot = renderOnMagenta(*bar);
    QCOMPARE(shot.pixelColor(50, 3), QColor(Qt::blue));
    QCOMPARE(shot.pixelColor(50, 10), CProgressBarTeal);
}

// The moc output is included after this because a Q_OBJECT class declared in a source file needs
// it compiled where the full class is known.
ZEL_TEST(TstCProgressBar)
#include "tst_cprogressbar.moc"
