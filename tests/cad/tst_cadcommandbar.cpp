/*
 * Drives a CAD command bar that is built together with its screen and drawing area, then reads
 * back page visibility, field texts, lit buttons, emitted signals, the area's state and the global
 * CADdata. Input comes in by calling the bar's slots, emitting a field's dataChanged, pressing
 * buttons or moving the pointer over the area. Each test builds its own FramedCADScreen, but
 * CADdata, the undo lists and kglobal outlive it, so init() resets the settings before a test and
 * cleanup() empties the lists after it. The helpers return pages, switches and parameter widgets
 * as lists, and the tests compare whole lists, so an extra visible page or lit button fails just
 * like an absent one.
 */
#include <cad/cadarea.h>
#include <cad/cadarear.h>
#include <cad/cadcommandbar.h>
#include <cad/cadleftbar.h>
#include <cad/kcadundorecord.h>
#include <core/kglobal.h>
#include <machine/cad_settings_t.h>
#include <screen/klabel.h>
#include <screen/kxbutton.h>
#include <support/cadsegments.h>
#include <support/logcapture.h>
#include <support/cadview.h>
#include <support/fakecadscreen.h>
#include <support/zeltestregistry.h>

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <limits>

// The command bar on a CAD screen: its pages and their switching, the pointer display, the
// drawing tools' fields and their size switches, the selection tools and their parameter
// fields, the snap switches; and the editor end to end through the screen's connections.
class TstCADCommandBar : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, and init() and cleanup() around each test
    // function and each data row; cleanup() runs even if a check in the test has failed.
    void initTestCase();
    void init();
    void cleanup();
    void constructionShowsPointerAndSnapOnly();
    // A slot ending in _data is not a test itself: Qt Test runs it to fill a table, then calls the
    // slot of the same name without the suffix once per row. The two names must stay in step.
    void commandModeShowsItsPage_data();
    void commandModeShowsItsPage();
    void selectModeClearsToolsEveryTime();
    void pointerDisplayMovesBeyondAStep();
    void frameForwardsThePointer();
    void fieldsRefreshOnlyWhatChanged();
    void widthNotANumberRefreshesEveryCall();
    void fixedCircleRadiusKeepsTypedSize();
    void sizeSwitchHalvesDiameter_data();
    void sizeSwitchHalvesDiameter();
    void selectionToolLightsAndShows_data();
    void selectionToolLightsAndShows();
    void endSelectKeepsSmoothing();
    void parameterFieldsStoreTypedValues_data();
    void parameterFieldsStoreTypedValues();
    void feedbackShowsAngleAndTranslation();
    void snapButtonFlipsLowestBit_data();
    void snapButtonFlipsLowestBit();
    void rectangleFieldsFollowTheRubberBand();
    void typedValuesReachTheArea();

private:
    // Removes its directory when destroyed. As a member it lives as long as the test object, so
    // the path put into kglobal stays valid for all tests.
    QTemporaryDir m_profiles;
};

namespace
{

// Compares unequal to everything, itself included, which is what the width test relies on.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Plays the part of a finished entry by emitting the field's dataChanged. The field's own text is
// not set here, so a test that needs the typed text to be readable in the field must call
// setKText() as well.
void type(KLabel *field, const char *text)
{
    emit field->dataChanged(QLatin1String(text));
}

// The position in this list is the page number used by commandModeShowsItsPage_data(), so a page
// inserted in the middle shifts the numbers of all after it. The snap bar is left out because it
// stays visible whatever the mode.
QList<ZelItemsWidget *> modePages(const CADCommandBar &bar)
{
    return {bar.smoothBar,   bar.rectangleBar, bar.circleBar, bar.selectBar,
            bar.polylineBar, bar.arcBar,       bar.faceBar,   bar.textBar,
            bar.tangentBar,  bar.splitBar,     bar.splineBar, bar.xlineBar};
}

// Keeps the order of modePages(), so an expected list has to follow it too: the smoothing page (0)
// comes before the selection page (3). QWidget::isVisible() also needs the ancestors to be shown,
// so this is meaningful just for a bar on a shown screen.
QList<ZelItemsWidget *> visiblePages(const CADCommandBar &bar)
{
    QList<ZelItemsWidget *> shown;
    for (ZelItemsWidget *page : modePages(bar))
        if (page->isVisible())
            shown.append(page);
    return shown;
}

// The bar's switches but those of the face, tangent and text pages, which the show lights
// from CADdata.
QList<KXButton *> allButtons(const CADCommandBar &bar)
{
    // findChildren() searches the whole tree below the bar, but the filter looks at the immediate
    // parent alone. A switch nested one level deeper inside one of the three pages would therefore
    // be included.
    QList<KXButton *> buttons;
    for (KXButton *button : bar.findChildren<KXButton *>()) {
        const QWidget *page = button->parentWidget();
        if (page != bar.faceBar && page != bar.tangentBar && page != bar.textBar)
            buttons.append(button);
    }
    return buttons;
}

// A lit button on the face, tangent or text page does not appear here, so the default settings of
// those pages cannot upset a comparison of the lit switches.
QList<KXButton *> litCommandButtons(const CADCommandBar &bar)
{
    return litButtons(allButtons(bar));
}

// Fixes the order in which the tests compare parameter widgets. selectionToolLightsAndShows()
// builds its expected list by walking this one, so a widget added here also needs an entry in that
// test's name table.
QList<KLabel *> paramWidgets(const CADCommandBar &bar)
{
    return {bar.scaleLabel,      bar.scaleField,      bar.rotateAngleLabel, bar.rotateAngleField,
            bar.translateXLabel, bar.translateXField, bar.translateYLabel,  bar.translateYField,
            bar.lengthenLabel,   bar.lengthenField,   bar.offsetCountLabel, bar.offsetCountField,
            bar.offsetLabel,     bar.offsetField};
}

// Labels count as well as fields, so a tool that shows its field without the label, or leaves a
// label behind, is noticed.
QList<KLabel *> visibleParams(const CADCommandBar &bar)
{
    QList<KLabel *> shown;
    for (KLabel *widget : paramWidgets(bar))
        if (widget->isVisible())
            shown.append(widget);
    return shown;
}

// Every signal of the bar toward the area, counted together.
struct BarSignals {
    // The spies count from construction on, so the object has to be created after the set-up steps
    // whose signals should not be counted.
    explicit BarSignals(CADCommandBar *bar)
        : mode(bar, &CADCommandBar::selectModeChanged),
          scale(bar, &CADCommandBar::updateSelectScale),
          rotation(bar, &CADCommandBar::updateSelectRotation),
          translateX(bar, &CADCommandBar::updateSelectTranslateX),
          translateY(bar, &CADCommandBar::updateSelectTranslateY),
          circle(bar, &CADCommandBar::circleRadiusChanged),
          arc(bar, &CADCommandBar::arcRadiusChanged)
    {
    }
    // Lets a test show that one signal came and no other: a total of 1 together with a count of 1
    // on the expected spy leaves no room for a second.
    int total() const
    {
        return mode.count() + scale.count() + rotation.count() + translateX.count() +
               translateY.count() + circle.count() + arc.count();
    }
    QSignalSpy mode, scale, rotation, translateX, translateY, circle, arc;
};

} // namespace

void TstCADCommandBar::initTestCase()
{
    // Resources compiled into a static library can be dropped by the linker unless they are named
    // like this. The macro must be used outside any namespace, which a member of a global class
    // satisfies.
    Q_INIT_RESOURCE(zelcnc);
    // A failure in initTestCase() makes Qt Test skip the test functions, so nothing runs with an
    // unusable profile directory.
    QVERIFY(m_profiles.isValid());
    // Set before any screen is built, so whatever is written below the profiles root lands in the
    // temporary directory and goes with it.
    kglobal.profilesRoot = m_profiles.path();
    kglobal.currentProfile = QStringLiteral("p");
}

void TstCADCommandBar::init()
{
    // A freshly constructed settings object replaces the old values, so a select mode, snap flag
    // or typed number from one row cannot reach the next. This runs ahead of the test body, so the
    // screen built there starts from the defaults.
    CADdata = cad_settings_t();
}

void TstCADCommandBar::cleanup()
{
    // The test's screen is a local variable and is already destroyed at this point, while the two
    // global lists still hold what the test recorded.
    clearUndoRecords(CadUndoList);
    clearUndoRecords(CadRedoList);
}

void TstCADCommandBar::constructionShowsPointerAndSnapOnly()
{
    FramedCADScreen s;
    // On failure QVERIFY returns from the test function, so commandBar is not dereferenced after
    // an unsuccessful build. The other tests begin in the same way.
    QVERIFY(s.build());
    CADCommandBar &bar = *s.commandBar;
    // Accepts the identifier from either place: the Qt object name if one is set, else the
    // widget's own name member.
    QCOMPARE(bar.objectName().isEmpty() ? bar.name : bar.objectName(),
             QStringLiteral("UCAD-STATUS"));
    QCOMPARE(bar.bgColor, QStringLiteral("#111111"));
    QVERIFY(!bar.cutoutEditor);
    QCOMPARE(bar.barFont.family(), QStringLiteral("Titillium Web"));
    QCOMPARE(bar.barFont.weight(), 75);
    QCOMPARE(bar.barFont.pixelSize(), 16);
    QVERIFY(visiblePages(bar).isEmpty());
    QVERIFY(bar.snapBar->isVisible());
    QVERIFY(bar.mouseXField->isVisible() && bar.mouseYField->isVisible());
    QCOMPARE(bar.mouseXField->text(), QStringLiteral("0.0000"));
    // Guards the next check, which an empty list of switches would pass without proving anything.
    QVERIFY(!allButtons(bar).isEmpty());
    QVERIFY(litCommandButtons(bar).isEmpty());

    // The pages' rectangles in the bar, in the order of the page table; the text page laid out
    // for the landscape screen (built at 110, 2 with no screen to look at, below).
    const QList<QPair<ZelItemsWidget *, QRect>> rects = {
        {bar.smoothBar, QRect(950, 2, 200, 60)},   {bar.rectangleBar, QRect(150, 2, 500, 60)},
        {bar.circleBar, QRect(150, 2, 500, 60)},   {bar.selectBar, QRect(150, 2, 800, 60)},
        {bar.polylineBar, QRect(150, 2, 500, 60)}, {bar.arcBar, QRect(150, 2, 500, 60)},
        {bar.faceBar, QRect(150, 2, 500, 60)},     {bar.textBar, QRect(150, 2, 700, 60)},
        {bar.tangentBar, QRect(150, 2, 500, 60)},  {bar.splitBar, QRect(150, 2, 500, 60)},
        {bar.splineBar, QRect(150, 2, 500, 60)},   {bar.xlineBar, QRect(150, 2, 500, 60)},
        {bar.snapBar, QRect(1106, 2, 200, 60)}};
    for (const auto &page : rects) {
        // No expected rectangle contains -1, so a value that getFlexData() leaves unwritten shows
        // up as a mismatch.
        int x = -1, y = -1, w = -1, h = -1;
        QVERIFY(bar.getFlexData(page.first, x, y, w, h));
        QCOMPARE(QRect(x, y, w, h), page.second);
    }
    // The third argument is what sets cutoutEditor. The text page then differs from the framed
    // bar's in x alone: 110 instead of 150, with y and size unchanged.
    CADCommandBar cutout(nullptr, nullptr, true);
    QVERIFY(cutout.cutoutEditor);
    int x = -1, y = -1, w = -1, h = -1;
    QVERIFY(cutout.getFlexData(cutout.textBar, x, y, w, h));
    QCOMPARE(QRect(x, y, w, h), QRect(110, 2, 700, 60));
}

void TstCADCommandBar::commandModeShowsItsPage_data()
{
    QTest::addColumn<int>("mode");
    // Index into modePages(); -1: no page; -2: the page shown before (the rectangle page).
    QTest::addColumn<int>("page");
    // Modes and list positions run in different orders: mode 1 expects modePages().at(3), the
    // selection page, and mode 13 expects position 0, the smoothing page.
    QTest::newRow("1 select") << 1 << 3;
    QTest::newRow("2 rectangle") << 2 << 1;
    QTest::newRow("3 polyline") << 3 << 4;
    QTest::newRow("4 circle") << 4 << 2;
    QTest::newRow("5 arc") << 5 << 5;
    QTest::newRow("6 face") << 6 << 6;
    // Modes 7 and 8 are accepted and hide every mode page, unlike 0, 15 and -1 further down, which
    // lie just outside the accepted range and leave the bar as it was.
    QTest::newRow("7 none") << 7 << -1;
    QTest::newRow("8 none") << 8 << -1;
    QTest::newRow("9 split") << 9 << 9;
    QTest::newRow("10 text") << 10 << 7;
    QTest::newRow("11 tangent") << 11 << 8;
    QTest::newRow("12 spline") << 12 << 10;
    QTest::newRow("13 smoothing") << 13 << 0;
    QTest::newRow("14 guide line") << 14 << 11;
    QTest::newRow("0 ignored") << 0 << -2;
    QTest::newRow("15 ignored") << 15 << -2;
    QTest::newRow("-1 ignored") << -1 << -2;
}

void TstCADCommandBar::commandModeShowsItsPage()
{
    QFETCH(int, mode);
    QFETCH(int, page);
    FramedCADScreen s;
    QVERIFY(s.build());
    CADCommandBar &bar = *s.commandBar;
    // Another page first: the smoothing page beside the selection page, then the rectangle.
    bar.switchCommandMode(1);
    // Smoothing is a tool of the selection page, so its page appears beside that one instead of
    // replacing it. This is the one state here with two pages to hide.
    bar.buttonSmooth();
    QCOMPARE(visiblePages(bar), QList<ZelItemsWidget *>({bar.smoothBar, bar.selectBar}));
    // Gives every row the same starting point. With the rectangle page showing, an ignored mode
    // keeps it, while modes 7 and 8 must take it away, so the two cases can be told apart.
    bar.switchCommandMode(2);
    bar.switchCommandMode(mode);
    QList<ZelItemsWidget *> expected;
    // For -1 neither branch applies and the expected list stays empty.
    if (page == -2)
        expected = {bar.rectangleBar};
    else if (page >= 0)
        expected = {modePages(bar).at(page)};
    QCOMPARE(visiblePages(bar), expected);
    QVERIFY(bar.snapBar->isVisible());
}

void TstCADCommandBar::selectModeClearsToolsEveryTime()
{
    FramedCADScreen s;
    QVERIFY(s.build());
    CADCommandBar &bar = *s.commandBar;
    bar.switchCommandMode(1);
    bar.buttonRotate();
    QCOMPARE(litCommandButtons(bar), QList<KXButton *>({bar.rotateButton}));
    // Created after buttonRotate(), so the counts below cover the calls of switchCommandMode()
    // alone.
    QSignalSpy changed(&bar, &CADCommandBar::selectModeChanged);
    bar.switchCommandMode(1);
    QVERIFY(litCommandButtons(bar).isEmpty());
    QVERIFY(visibleParams(bar).isEmpty());
    QCOMPARE(CADdata.select_mode, 1);
    QCOMPARE(changed.count(), 1);
    // The mode is already 1 with no tool lit, yet the signal must come again. Dropping the call as
    // "no change" would keep the area from checking its selection, as tested below.
    bar.switchCommandMode(1);
    QCOMPARE(CADdata.select_mode, 1);
    QCOMPARE(changed.count(), 2);
    // Through the screen's connection the area checks its selection mode each time, which
    // forgets a half-typed translation.
    s.area->translateXSet = 1;
    bar.switchCommandMode(1);
    QCOMPARE(s.area->translateXSet, 0);
}

void TstCADCommandBar::pointerDisplayMovesBeyondAStep()
{
    FramedCADScreen s;
    QVERIFY(s.build());
    CADCommandBar &bar = *s.commandBar;
    // A change of exactly 0.0001 from the initial 0 is not shown, although it would print as
    // 0.0001. The limit itself still counts as no movement.
    bar.mouseChanged(0.0001, 0.0001);
    QCOMPARE(bar.mouseXField->text(), QStringLiteral("0.0000"));
    QCOMPARE(bar.mouseYField->text(), QStringLiteral("0.0000"));
    // Both values are 0.00012 away from the zeros still shown, so both appear, rounded to four
    // places. The negative y shows that the size of the change decides, not its sign.
    bar.mouseChanged(0.00012, -0.00012);
    QCOMPARE(bar.mouseXField->text(), QStringLiteral("0.0001"));
    QCOMPARE(bar.mouseYField->text(), QStringLiteral("-0.0001"));
    // 0.00007 from the last shown values.
    bar.mouseChanged(0.00005, -0.00005);
    QCOMPARE(bar.mouseXField->text(), QStringLiteral("0.0001"));
    QCOMPARE(bar.mouseYField->text(), QStringLiteral("-0.0001"));
    // Each coordinate on its own.
    bar.mouseChanged(123.45678, -0.00005);
    // x has moved far and is rewritten, 123.45678 rounding to 123.4568, while y is still 0.00007
    // from its last shown -0.00012 and keeps its text.
    QCOMPARE(bar.mouseXField->text(), QStringLiteral("123.4568"));
    QCOMPARE(bar.mouseYField->text(), QStringLiteral("-0.0001"));
}

void TstCADCommandBar::frameForwardsThePointer()
{
    FramedCADScreen s;
    QVERIFY(s.build());
    s.screen.changeModeDot();
    // Area pixel (130, 548) is (3, 3) in the drawing.
    cadview::move(*s.area, areaPixel(3, 3));
    QCOMPARE(s.commandBar->mouseXField->text(), QStringLiteral("3.0000"));
    QCOMPARE(s.commandBar->mouseYField->text(), QStringLiteral("3.0000"));
    // Emits the area's signal directly, so the connection to the bar is checked without the
    // conversion from pixels and with different values and signs for x and y.
    emit s.area->mouseChanged(-2.5, 7.25);
    QCOMPARE(s.commandBar->mouseXField->text(), QStringLiteral("-2.5000"));
    QCOMPARE(s.commandBar->mouseYField->text(), QStringLiteral("7.2500"));
}

void TstCADCommandBar::fieldsRefreshOnlyWhatChanged()
{
    FramedCADScreen s;
    QVERIFY(s.build());
    CADCommandBar &bar = *s.commandBar;
    // Written into fields before a call as a probe: a field that still reads "mark" afterwards was
    // not refreshed. Reading a number alone could not tell an untouched field from one rewritten
    // with the same value.
    const QString mark = QStringLiteral("mark");

    // Each rectangle value alone changed reaches its own field only.
    draw_rectangle_t rect;
    rect.start_x = 1.5;
    rect.start_y = -2;
    rect.width = 3;
    rect.height = 4.25;
    bar.changeRect(&rect);
    const QList<KLabel *> rectFields = {bar.rectXField, bar.rectYField, bar.rectWidthField,
                                        bar.rectHeightField};
    QCOMPARE(bar.rectXField->text(), QStringLiteral("1.5000"));
    QCOMPARE(bar.rectYField->text(), QStringLiteral("-2.0000"));
    QCOMPARE(bar.rectWidthField->text(), QStringLiteral("3.0000"));
    QCOMPARE(bar.rectHeightField->text(), QStringLiteral("4.2500"));
    // Pointers to members let one loop change one value at a time. Entry k must belong to field k
    // of rectFields, since the check pairs them by position.
    double draw_rectangle_t::*rectValues[] = {&draw_rectangle_t::start_x,
                                              &draw_rectangle_t::start_y, &draw_rectangle_t::width,
                                              &draw_rectangle_t::height};
    for (int k = 0; k < 4; ++k) {
        for (KLabel *field : rectFields)
            field->setKText(mark);
        // Adding 10 makes the value differ from the one last shown while the other three stay
        // equal, so just field k may lose its mark.
        rect.*rectValues[k] += 10;
        bar.changeRect(&rect);
        for (int j = 0; j < 4; ++j)
            QCOMPARE(rectFields[j]->text() == mark, j != k);
    }

    draw_polyline_t poly;
    bar.changePolyline(&poly);
    const QList<KLabel *> polyFields = {bar.polylineXField,      bar.polylineYField,
                                        bar.polylineDxField,     bar.polylineDyField,
                                        bar.polylineLengthField, bar.polylineAngleField};
    for (KLabel *field : polyFields)
        QCOMPARE(field->text(), QStringLiteral("0.0000"));
    double draw_polyline_t::*polyValues[] = {&draw_polyline_t::start_x, &draw_polyline_t::start_y,
                                             &draw_polyline_t::dx,      &draw_polyline_t::dy,
                                             &draw_polyline_t::length,  &draw_polyline_t::angle};
    for (int k = 0; k < 6; ++k) {
        for (KLabel *field : polyFields)
            field->setKText(mark);
        // The factor k + 1 gives six different non-zero values, for example 0.2469 for dy's
        // neighbour start_y at k = 1, so a value that landed in the wrong field would be
        // recognised by its text. Earlier values stay in place and count as unchanged.
        poly.*polyValues[k] = 0.12345 * (k + 1);
        bar.changePolyline(&poly);
        for (int j = 0; j < 6; ++j)
            QCOMPARE(polyFields[j]->text() == mark, j != k);
        QCOMPARE(polyFields[k]->text(), QString::number(0.12345 * (k + 1), 'f', 4));
    }

    // The spline page takes the same structure as the polyline page, and the start point is what
    // is checked here.
    draw_polyline_t spline;
    spline.start_x = 7;
    spline.start_y = 8;
    bar.changeSpline(&spline);
    QCOMPARE(bar.splineXField->text(), QStringLiteral("7.0000"));
    QCOMPARE(bar.splineYField->text(), QStringLiteral("8.0000"));
    bar.splineXField->setKText(mark);
    spline.start_y = 9;
    bar.changeSpline(&spline);
    QCOMPARE(bar.splineXField->text(), mark);
    QCOMPARE(bar.splineYField->text(), QStringLiteral("9.0000"));

    draw_arc_t arc;
    arc.radius = 1.25;
    bar.changeArc(&arc);
    QCOMPARE(bar.arcRadiusField->text(), QStringLiteral("1.2500"));
    bar.arcRadiusField->setKText(mark);
    // The radius is the same as in the call before, so the mark has to survive.
    bar.changeArc(&arc);
    QCOMPARE(bar.arcRadiusField->text(), mark);
    // Now the radius does change, from 1.25 to 2, but fix_radius says it was set by hand, so the
    // field must not be overwritten.
    arc.radius = 2;
    arc.fix_radius = true;
    bar.changeArc(&arc);
    QCOMPARE(bar.arcRadiusField->text(), mark);
}

void TstCADCommandBar::widthNotANumberRefreshesEveryCall()
{
    FramedCADScreen s;
    QVERIFY(s.build());
    CADCommandBar &bar = *s.commandBar;
    draw_rectangle_t rect;
    rect.width = NaN;
    // This first call shows the height, so inside the loop it is an unchanged value and its mark
    // stays.
    bar.changeRect(&rect);
    for (int call = 0; call < 2; ++call) {
        bar.rectWidthField->setKText(QStringLiteral("mark"));
        bar.rectHeightField->setKText(QStringLiteral("mark"));
        // The last shown width is not a number either, and the two never compare equal, so the
        // width counts as changed on every call. The equal height beside it shows that the refresh
        // does not spill over to other fields.
        bar.changeRect(&rect);
        // Checks just that the mark is gone, leaving open how a value that is not a number is
        // printed.
        QVERIFY(bar.rectWidthField->text() != QLatin1String("mark"));
        QCOMPARE(bar.rectHeightField->text(), QStringLiteral("mark"));
    }
}

void TstCADCommandBar::fixedCircleRadiusKeepsTypedSize()
{
    FramedCADScreen s;
    QVERIFY(s.build());
    CADCommandBar &bar = *s.commandBar;
    draw_circle_t circle;
    circle.center_x = 1;
    circle.center_y = 2;
    circle.radius = 3;
    bar.changeCircle(&circle);
    QCOMPARE(bar.circleRadiusField->text(), QStringLiteral("3.0000"));
    // Stands for what the user typed, deliberately without decimals: a refresh by the bar would
    // write four of them, such as 8.0000 in the first round below, and be noticed.
    bar.circleRadiusField->setKText(QStringLiteral("7"));
    circle.fix_radius = true;
    // The radius of 8 and then 11 must be ignored while the centre keeps following, so fixing the
    // radius freezes one field and not the whole page. Two rounds show that this holds beyond the
    // first call.
    for (double x : {4.0, 5.5}) {
        circle.center_x = x;
        circle.center_y = -x;
        circle.radius = x * 2;
        bar.changeCircle(&circle);
        QCOMPARE(bar.circleRadiusField->text(), QStringLiteral("7"));
        QCOMPARE(bar.circleCenterXField->text(), QString::number(x, 'f', 4));
        QCOMPARE(bar.circleCenterYField->text(), QString::number(-x, 'f', 4));
    }
}

void TstCADCommandBar::sizeSwitchHalvesDiameter_data()
{
    QTest::addColumn<bool>("circle");
    QTest::newRow("circle") << true;
    QTest::newRow("arc") << false;
}

void TstCADCommandBar::sizeSwitchHalvesDiameter()
{
    QFETCH(bool, circle);
    FramedCADScreen s;
    QVERIFY(s.build());
    CADCommandBar &bar = *s.commandBar;
    // Mode 4 brings up the circle page and mode 5 the arc page, matching the button and field
    // picked next.
    bar.switchCommandMode(circle ? 4 : 5);
    KXButton *button = circle ? bar.circleSizeButton : bar.arcSizeButton;
    KLabel *field = circle ? bar.circleRadiusField : bar.arcRadiusField;
    QSignalSpy radius(&bar, circle ? &CADCommandBar::circleRadiusChanged
                                   : &CADCommandBar::arcRadiusChanged);

    // Unlit: the field is the radius.
    type(field, "10");
    QCOMPARE(radius.count(), 1);
    QCOMPARE(radius.last().first().toDouble(), 10.0);
    // Text that is no number sends nothing, so the count stays at 1 and the area keeps its radius.
    type(field, "ten");
    QCOMPARE(radius.count(), 1);

    // Pressed with "10.0000" shown: a diameter of 10, a radius of 5; pressed back, 10 again.
    field->setKText(QStringLiteral("10.0000"));
    // Pressing the switch reads the field's text again and sends the radius anew: 10.0000 is now a
    // diameter, so 10 / 2 = 5 goes out. The text had to be set first, because type() emits without
    // changing it.
    pressButton(button);
    QCOMPARE(button->value, 1.0);
    QCOMPARE(radius.count(), 2);
    QCOMPARE(radius.last().first().toDouble(), 5.0);
    pressButton(button);
    QCOMPARE(button->value, 0.0);
    QCOMPARE(radius.count(), 3);
    QCOMPARE(radius.last().first().toDouble(), 10.0);

    // Lit: a pointer-driven radius shows doubled, a typed diameter gives half.
    pressButton(button);
    // The shapes start with their default of no fixed radius, so the field is free to follow: a
    // radius of 2.5 becomes 2.5 * 2 = 5.0000.
    if (circle) {
        draw_circle_t shape;
        shape.radius = 2.5;
        bar.changeCircle(&shape);
    } else {
        draw_arc_t shape;
        shape.radius = 2.5;
        bar.changeArc(&shape);
    }
    QCOMPARE(field->text(), QStringLiteral("5.0000"));
    type(field, "10");
    QCOMPARE(radius.last().first().toDouble(), 5.0);
    // The screen passes it on to the area, which fixes the radius.
    if (circle) {
        QVERIFY(s.area->currentCircle.fix_radius);
        QCOMPARE(s.area->currentCircle.radius, 5.0);
    } else {
        QVERIFY(s.area->currentArc.fix_radius);
        QCOMPARE(s.area->currentArc.radius, 5.0);
    }
}

void TstCADCommandBar::selectionToolLightsAndShows_data()
{
    // Slots, buttons and fields are given by name because no bar exists yet when the table is
    // filled. The test turns the names into objects once its screen is built.
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QByteArrayList>("fields");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("smoothing");
    const QByteArrayList translate = {"translateXLabel", "translateXField", "translateYLabel",
                                      "translateYField"};
    // An empty button name means that no switch may be lit, and an empty list that no parameter
    // widget may show.
    QTest::newRow("select") << QByteArray("buttonSelect") << QByteArray() << QByteArrayList() << 1
                            << false;
    QTest::newRow("move") << QByteArray("buttonTranslate") << QByteArray("moveButton") << translate
                          << 2 << false;
    QTest::newRow("copy") << QByteArray("buttonCopy") << QByteArray("copyButton") << translate << 3
                          << false;
    // Mirroring leaves its mode set to 4 or 5 but lights nothing and takes no parameters.
    QTest::newRow("mirror x") << QByteArray("buttonReflectX") << QByteArray() << QByteArrayList()
                              << 4 << false;
    QTest::newRow("mirror y") << QByteArray("buttonReflectY") << QByteArray() << QByteArrayList()
                              << 5 << false;
    QTest::newRow("rotate") << QByteArray("buttonRotate") << QByteArray("rotateButton")
                            << QByteArrayList({"rotateAngleLabel", "rotateAngleField"}) << 6
                            << false;
    QTest::newRow("scale") << QByteArray("buttonScale") << QByteArray("scaleButton")
                           << QByteArrayList({"scaleLabel", "scaleField"}) << 7 << false;
    QTest::newRow("lengthen") << QByteArray("buttonCadLengthen") << QByteArray("lengthenButton")
                              << QByteArrayList({"lengthenLabel", "lengthenField"}) << 11 << false;
    // The order of names in a row does not matter, since the test asks only whether a widget is
    // contained.
    QTest::newRow("offset") << QByteArray("buttonCadOffset") << QByteArray("offsetButton")
                            << QByteArrayList({"offsetLabel", "offsetField", "offsetCountLabel",
                                               "offsetCountField"})
                            << 12 << false;
    QTest::newRow("smooth") << QByteArray("buttonSmooth") << QByteArray("smoothButton")
                            << QByteArrayList() << 13 << true;
    QTest::newRow("delete") << QByteArray("buttonRemove") << QByteArray() << QByteArrayList() << 20
                            << false;
}

void TstCADCommandBar::selectionToolLightsAndShows()
{
    QFETCH(QByteArray, slot);
    QFETCH(QByteArray, button);
    QFETCH(QByteArrayList, fields);
    QFETCH(int, mode);
    QFETCH(bool, smoothing);
    FramedCADScreen s;
    QVERIFY(s.build());
    CADCommandBar &bar = *s.commandBar;
    const QHash<QByteArray, KXButton *> buttons = {
        {"moveButton", bar.moveButton},         {"copyButton", bar.copyButton},
        {"rotateButton", bar.rotateButton},     {"scaleButton", bar.scaleButton},
        {"lengthenButton", bar.lengthenButton}, {"offsetButton", bar.offsetButton},
        {"smoothButton", bar.smoothButton}};
    const QHash<QByteArray, KLabel *> widgets = {{"scaleLabel", bar.scaleLabel},
                                                 {"scaleField", bar.scaleField},
                                                 {"rotateAngleLabel", bar.rotateAngleLabel},
                                                 {"rotateAngleField", bar.rotateAngleField},
                                                 {"translateXLabel", bar.translateXLabel},
                                                 {"translateXField", bar.translateXField},
                                                 {"translateYLabel", bar.translateYLabel},
                                                 {"translateYField", bar.translateYField},
                                                 {"lengthenLabel", bar.lengthenLabel},
                                                 {"lengthenField", bar.lengthenField},
                                                 {"offsetCountLabel", bar.offsetCountLabel},
                                                 {"offsetCountField", bar.offsetCountField},
                                                 {"offsetLabel", bar.offsetLabel},
                                                 {"offsetField", bar.offsetField}};
    bar.switchCommandMode(1);
    // Two other tools first: one with fields, then the smoothing page.
    bar.buttonCadOffset();
    // After this the offset tool is chosen once more, so every row starts with a lit button, four
    // visible widgets and a smoothing page that has been shown before. Whatever the tool under
    // test fails to clear stays visible. For the offset row it also means choosing the tool
    // already active.
    bar.buttonSmooth();
    bar.buttonCadOffset();
    QSignalSpy changed(&bar, &CADCommandBar::selectModeChanged);
    // The call is made through the slot's name and runs at once, as bar and test share a thread.
    // invokeMethod() returns false for an unknown name, so a misspelt row fails here.
    QVERIFY(QMetaObject::invokeMethod(&bar, slot.constData()));
    QCOMPARE(litCommandButtons(bar),
             button.isEmpty() ? QList<KXButton *>() : QList<KXButton *>({buttons.value(button)}));
    QList<KLabel *> expected;
    // Walking paramWidgets() puts the expected widgets in the order visibleParams() uses. key()
    // looks a name up from its widget and gives an empty name for one not in the table, which no
    // row contains.
    for (KLabel *widget : paramWidgets(bar))
        if (fields.contains(widgets.key(widget)))
            expected.append(widget);
    QCOMPARE(visibleParams(bar), expected);
    if (mode == 20) {
        // The area deletes the selection at once and ends it, which returns the bar to the
        // plain select tool.
        QCOMPARE(CADdata.select_mode, 1);
        // One signal for the delete mode and a second for the return to plain selection.
        QCOMPARE(changed.count(), 2);
    } else {
        QCOMPARE(CADdata.select_mode, mode);
        QCOMPARE(changed.count(), 1);
    }
    QCOMPARE(bar.smoothBar->isVisible(), smoothing);
    QVERIFY(bar.selectBar->isVisible());
}

void TstCADCommandBar::endSelectKeepsSmoothing()
{
    FramedCADScreen s;
    QVERIFY(s.build());
    CADCommandBar &bar = *s.commandBar;
    bar.switchCommandMode(1);
    bar.buttonSmooth();
    QSignalSpy changed(&bar, &CADCommandBar::selectModeChanged);
    // Smoothing is the exception: ending a selection leaves mode 13, its lit button and its page
    // in place. The mode change is still announced once, even though the mode is the same.
    emit s.area->signalEndSelection();
    QCOMPARE(CADdata.select_mode, 13);
    QCOMPARE(litCommandButtons(bar), QList<KXButton *>({bar.smoothButton}));
    QVERIFY(bar.smoothBar->isVisible());
    QCOMPARE(changed.count(), 1);

    // Any other tool goes back to plain selection.
    bar.buttonRotate();
    emit s.area->signalEndSelection();
    QCOMPARE(CADdata.select_mode, 1);
    QVERIFY(litCommandButtons(bar).isEmpty());
    QVERIFY(visibleParams(bar).isEmpty());
    QVERIFY(!bar.smoothBar->isVisible());
    // The sum of the first end of selection, buttonRotate() and the second end.
    QCOMPARE(changed.count(), 3);
}

void TstCADCommandBar::parameterFieldsStoreTypedValues_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("stored");
    // The signal expected, or empty for none.
    QTest::addColumn<QByteArray>("signal");
    // Anything but a whole number of at least 1 becomes 1: text, 0, -3 and also 2.5, which is not
    // cut down to 2. The mode of 12 shows that typing into the field selects the offset tool, even
    // when the text is unusable.
    QTest::newRow("count abc") << QByteArray("count") << "abc" << 12 << 1.0 << QByteArray();
    QTest::newRow("count 0") << QByteArray("count") << "0" << 12 << 1.0 << QByteArray();
    QTest::newRow("count -3") << QByteArray("count") << "-3" << 12 << 1.0 << QByteArray();
    QTest::newRow("count 4") << QByteArray("count") << "4" << 12 << 4.0 << QByteArray();
    QTest::newRow("count 2.5") << QByteArray("count") << "2.5" << 12 << 1.0 << QByteArray();
    // Unlike scale, angle and translation below, lengthen and offset do not keep their old value
    // on bad text but store 0, and they switch the tool as well.
    QTest::newRow("lengthen x") << QByteArray("lengthen") << "x" << 11 << 0.0 << QByteArray();
    QTest::newRow("lengthen -1.5")
        << QByteArray("lengthen") << "-1.5" << 11 << -1.5 << QByteArray();
    QTest::newRow("offset x") << QByteArray("offset") << "x" << 12 << 0.0 << QByteArray();
    QTest::newRow("offset 2.25") << QByteArray("offset") << "2.25" << 12 << 2.25 << QByteArray();
    // Kept values: the select mode stays 6 (rotate) and the stored value -7 when ignored.
    QTest::newRow("scale 2.5") << QByteArray("scale") << "2.5" << 6 << 2.5 << QByteArray("scale");
    QTest::newRow("scale abc") << QByteArray("scale") << "abc" << 6 << -7.0 << QByteArray();
    QTest::newRow("angle 45") << QByteArray("angle") << "45" << 6 << 45.0 << QByteArray("rotation");
    QTest::newRow("angle deg") << QByteArray("angle") << "deg" << 6 << -7.0 << QByteArray();
    QTest::newRow("x 5") << QByteArray("x") << "5" << 6 << 5.0 << QByteArray("translateX");
    QTest::newRow("x five") << QByteArray("x") << "five" << 6 << -7.0 << QByteArray();
    QTest::newRow("y -0.5") << QByteArray("y") << "-0.5" << 6 << -0.5 << QByteArray("translateY");
}

void TstCADCommandBar::parameterFieldsStoreTypedValues()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, text);
    QFETCH(int, mode);
    QFETCH(double, stored);
    QFETCH(QByteArray, signal);
    FramedCADScreen s;
    QVERIFY(s.build());
    CADCommandBar &bar = *s.commandBar;
    bar.switchCommandMode(1);
    bar.buttonRotate();
    // No row expects -7 as a result of typing, so it separates "left alone" from a stored 0 or 1.
    // It is set after the tool is chosen, so nothing stored by that step can replace it.
    CADdata.select_offset_count = CADdata.select_scale = -7;
    CADdata.select_rotate_angle = CADdata.select_translate_x = CADdata.select_translate_y = -7;
    CADdata.select_lengthen = CADdata.select_offset = -7;
    // Pairs each field with the setting it writes. The offset count is handled apart below because
    // it is an int and the table holds pointers to double.
    const QHash<QByteArray, QPair<KLabel *, double *>> fields = {
        {"lengthen", {bar.lengthenField, &CADdata.select_lengthen}},
        {"offset", {bar.offsetField, &CADdata.select_offset}},
        {"scale", {bar.scaleField, &CADdata.select_scale}},
        {"angle", {bar.rotateAngleField, &CADdata.select_rotate_angle}},
        {"x", {bar.translateXField, &CADdata.select_translate_x}},
        {"y", {bar.translateYField, &CADdata.select_translate_y}}};
    // Created after buttonRotate(), whose own mode signal would otherwise be counted.
    BarSignals spies(&bar);
    if (field == "count") {
        emit bar.offsetCountField->dataChanged(text);
        QCOMPARE(CADdata.select_offset_count, int(stored));
    } else {
        emit fields.value(field).first->dataChanged(text);
        QCOMPARE(*fields.value(field).second, stored);
    }
    // Rotation was mode 6 before the entry, so 11 or 12 here comes from the field itself.
    QCOMPARE(CADdata.select_mode, mode);
    const QHash<QByteArray, QSignalSpy *> named = {{"scale", &spies.scale},
                                                   {"rotation", &spies.rotation},
                                                   {"translateX", &spies.translateX},
                                                   {"translateY", &spies.translateY}};
    // The total includes selectModeChanged. For the count, lengthen and offset fields it must be
    // 0, so they change the select mode without announcing it.
    QCOMPARE(spies.total(), signal.isEmpty() ? 0 : 1);
    if (!signal.isEmpty())
        QCOMPARE(named.value(signal)->count(), 1);
}

void TstCADCommandBar::feedbackShowsAngleAndTranslation()
{
    FramedCADScreen s;
    QVERIFY(s.build());
    CADCommandBar &bar = *s.commandBar;
    // The signal carries radians and the field shows degrees with two decimals: half of pi gives
    // 90.00, and -0.5 * 180 / pi = -28.648 gives -28.65.
    emit s.area->selectionRotationAngleChanged(1.5707963267948966);
    QCOMPARE(bar.rotateAngleField->text(), QStringLiteral("90.00"));
    emit s.area->selectionRotationAngleChanged(-0.5);
    QCOMPARE(bar.rotateAngleField->text(), QStringLiteral("-28.65"));
    // selectionTranslateChanged carries no values; the bar reads them from CADdata, so they must
    // be stored before the signal is emitted.
    CADdata.select_translate_x = 12.34567;
    CADdata.select_translate_y = -0.5;
    emit s.area->selectionTranslateChanged();
    QCOMPARE(bar.translateXField->text(), QStringLiteral("12.3457"));
    QCOMPARE(bar.translateYField->text(), QStringLiteral("-0.5000"));
}

void TstCADCommandBar::snapButtonFlipsLowestBit_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("loaded");
    QTest::addColumn<int>("first");
    // Four switches with four loaded values each. The result of the first press is the lowest bit
    // reversed with higher bits dropped: 2 gives 1, not 3, and 3 gives 0.
    for (int k = 0; k < 4; ++k) {
        // The order of names must match the two arrays in the test, which are addressed by the
        // same index.
        const QByteArray name = QByteArrayList({"grid", "vertex", "tangent", "xline"}).at(k);
        QTest::newRow(name + " 0") << k << 0 << 1;
        QTest::newRow(name + " 1") << k << 1 << 0;
        QTest::newRow(name + " 2") << k << 2 << 1;
        QTest::newRow(name + " 3") << k << 3 << 0;
    }
}

void TstCADCommandBar::snapButtonFlipsLowestBit()
{
    QFETCH(int, index);
    QFETCH(int, loaded);
    QFETCH(int, first);
    FramedCADScreen s;
    QVERIFY(s.build());
    CADCommandBar &bar = *s.commandBar;
    // Setting and button share a position, so a switch wired to another one's setting fails either
    // here or in the check of the other three at the end.
    int *settings[] = {&CADdata.snap_grid, &CADdata.snap_vertex, &CADdata.snap_tangent,
                       &CADdata.snap_xline};
    KXButton *buttons[] = {bar.snapGridButton, bar.snapVertexButton, bar.snapTangentButton,
                           bar.snapXLineButton};
    for (int k = 0; k < 4; ++k)
        *settings[k] = k == index ? loaded : 0;
    // The setting was changed directly, after the screen was built, so the button may still look
    // unlit for a loaded 1. The press must work from the stored value, not from the button's look.
    pressButton(buttons[index]);
    QCOMPARE(*settings[index], first);
    QCOMPARE(litCommandButtons(bar), first ? QList<KXButton *>({buttons[index]}) : QList<KXButton *>());
    // From the second press on the setting is a plain 0 or 1 and simply alternates, and the
    // button's value has to agree with it.
    pressButton(buttons[index]);
    QCOMPARE(*settings[index], 1 - first);
    QCOMPARE(buttons[index]->value, double(1 - first));
    for (int k = 0; k < 4; ++k)
        if (k != index)
            QCOMPARE(*settings[k], 0);
}

void TstCADCommandBar::rectangleFieldsFollowTheRubberBand()
{
    FramedCADScreen s;
    QVERIFY(s.build());
    CADCommandBar &bar = *s.commandBar;
    // Clicks the real button on the other bar, so the page switch comes through the screen's
    // connections and not from a direct call.
    QTest::mouseClick(s.bar->rectangleButton, Qt::LeftButton);
    QCOMPARE(visiblePages(bar), QList<ZelItemsWidget *>({bar.rectangleBar}));
    // The first corner is (7, 5) and the pointer ends at (2, 9), so the lower-left corner is
    // neither of them: x is the smaller of 7 and 2, y the smaller of 5 and 9. The button is
    // released before the last move, so the rectangle follows a free pointer.
    cadview::move(*s.area, areaPixel(7, 5));
    cadview::press(*s.area, areaPixel(7, 5));
    cadview::release(*s.area, areaPixel(7, 5));
    cadview::move(*s.area, areaPixel(2, 9));
    // Lower-left corner (2, 5), 5 wide and 4 high.
    QCOMPARE(bar.rectXField->text(), QStringLiteral("2.0000"));
    QCOMPARE(bar.rectYField->text(), QStringLiteral("5.0000"));
    QCOMPARE(bar.rectWidthField->text(), QStringLiteral("5.0000"));
    QCOMPARE(bar.rectHeightField->text(), QStringLiteral("4.0000"));
    // The pointer display shows the pointer itself, (2, 9), while the rectangle page shows the
    // corner (2, 5).
    QCOMPARE(bar.mouseXField->text(), QStringLiteral("2.0000"));
    QCOMPARE(bar.mouseYField->text(), QStringLiteral("9.0000"));
    type(bar.rectWidthField, "12.5");
    QVERIFY(s.area->currentRect.fix_width);
    QCOMPARE(s.area->currentRect.width, 12.5);
    // type() left the field's text alone, so the change from 5.0000 to 12.5000 shows that the
    // field was rewritten after the area took the fixed width.
    QCOMPARE(bar.rectWidthField->text(), QStringLiteral("12.5000"));
}

void TstCADCommandBar::typedValuesReachTheArea()
{
    FramedCADScreen s;
    QVERIFY(s.build());
    CADCommandBar &bar = *s.commandBar;

    s.screen.changeModePolyline();
    type(bar.polylineLengthField, "8");
    QVERIFY(s.area->currentPolyline.fix_length);
    QCOMPARE(s.area->currentPolyline.length, 8.0);
    s.screen.changeModeCircle();
    type(bar.circleCenterXField, " 3 ");
    // Blanks around the number are accepted: " 3 " is stored as 3.
    QVERIFY(s.area->currentCircle.fix_center_x);
    QCOMPARE(s.area->currentCircle.center_x, 3.0);

    s.screen.changeModeSplit();
    QCOMPARE(visiblePages(bar), QList<ZelItemsWidget *>({bar.splitBar}));
    type(bar.splitCountField, "4");
    QCOMPARE(CADdata.split_count, 4);

    // The move tool: the typed translation is stored and the area told of each.
    s.screen.changeModeSelect();
    // Chosen through its button, so mode 2 below is the result of the press; typing a translation
    // does not select a tool by itself.
    pressButton(bar.moveButton);
    type(bar.translateXField, "5");
    type(bar.translateYField, "0");
    QCOMPARE(CADdata.select_mode, 2);
    QCOMPARE(CADdata.select_translate_x, 5.0);
    QCOMPARE(CADdata.select_translate_y, 0.0);
    QCOMPARE(s.area->translateX, 5.0);
    QCOMPARE(s.area->translateY, 0.0);
    type(bar.scaleField, "2");
    type(bar.rotateAngleField, "30");
    QCOMPARE(s.area->scaleFactor, 2.0);
    // The typed angle arrives unchanged, in degrees, whereas the area's own feedback signal
    // reports radians.
    QCOMPARE(s.area->rotationAngle, 30.0);

    // A text setting redraws the text being placed.
    {
        // The redraw is recognised by its log line, so the test depends on that exact text. The
        // capture has its own block and starts right before the signal, which keeps other redraws
        // out of the count.
        LogCapture log;
        emit bar.fontSizeField->dataChanged(QStringLiteral("3"));
        QCOMPARE(log.count(QStringLiteral("CADArea::updateTextLine()")), 1);
    }

    // The smoothing buttons, over two unit lines in a row selected at 0.16: the preview has
    // 1 + 7 + 7 + 1 = 16 points (iround(1 / 0.16) = 6 inner points a line), 15 segments; at
    // 0.32 (iround(3.125) = 3) 1 + 4 + 4 + 1 = 10 points, 9 segments.
    const QList<KEntitySegment *> chain = cadsegments::selectUnitChain(*s.area);
    // Set before the tool is used, so the first preview is computed from this value and not from
    // the default.
    CADdata.smooth_segment = 0.16;
    pressButton(bar.smoothButton);
    QVERIFY(bar.smoothBar->isVisible());
    // Choosing the tool puts the selected segments aside; the preview replaces the selection when
    // the next button is pressed.
    QCOMPARE(s.area->smoothBackup, chain);
    pressButton(bar.smoothOnButton);
    QCOMPARE(s.area->selectedList.size(), 15);
    // A larger value means fewer points. Each press must also recompute the preview at once,
    // without the on button being pressed again.
    pressButton(bar.smoothPlusButton);
    QCOMPARE(CADdata.smooth_segment, 0.32);
    QCOMPARE(s.area->selectedList.size(), 9);
    pressButton(bar.smoothMinusButton);
    QCOMPARE(CADdata.smooth_segment, 0.16);
    QCOMPARE(s.area->selectedList.size(), 15);
    pressButton(bar.smoothNoneButton);
    // The lists hold pointers, so this asks for the very same segments in the same order, not for
    // equal copies. They must therefore stay alive while the preview stands in for them.
    QCOMPARE(s.area->selectedList, chain);
}

// The include that follows brings in moc's output for a Q_OBJECT class defined in a .cpp file, and
// has to come after the class. Without it the meta-object, and with it the test slots, would not
// be defined.
ZEL_TEST(TstCADCommandBar)
#include "tst_cadcommandbar.moc"
