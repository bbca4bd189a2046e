/*
 * Tests the left tool bar in two settings: standing alone, built with null arguments, and inside a
 * FramedCADScreen, where a press travels from the bar to the screen's page and the drawing area's
 * mode. Both settings identify buttons through one ordered list, so positions and lit states are
 * checked against the same sequence. The settings in CADdata and the undo and redo lists are
 * global, so they are reset around each test instead of being rebuilt with the screen.
 */
#include <cad/cadarea.h>
#include <cad/cadarear.h>
#include <cad/cadleftbar.h>
#include <cad/kcadundorecord.h>
#include <cad/kentitypolyline.h>
#include <cam/kentitysegment.h>
#include <core/kglobal.h>
#include <machine/cad_settings_t.h>
#include <screen/kxbutton.h>
#include <support/cadsegments.h>
#include <support/cadview.h>
#include <support/fakecadscreen.h>
#include <support/zeltestregistry.h>

#include <QAbstractButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The left tool bar: its buttons and their places, the lit button, the ruler and guide-line
// switches; the frame's connections to a CAD screen, the screen's relay of modes and typed
// values; the first rectangle drawn from the bar's button to the drawing.
class TstCADLeftBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void buttonsInTheirPlaces();
    void modeButtonLightsItself_data();
    void modeButtonLightsItself();
    void rulerTwiceReturnsToMode();
    void guideLineButtonTurnsRulerOff();
    void screenRelaysTypedValues();
    void firstRectangleFromTheBar();

private:
    // Kept as a member because kglobal.profilesRoot points into it for the whole run; the
    // directory is deleted together with the test object.
    QTemporaryDir m_profiles;
};

namespace
{

// The position in this list carries meaning: index k is the button's slot down the bar, and
// indexes 0 to 11 match the signals listed in modeButtonLightsItself_data. The ruler and
// guide-line buttons stay last, at 12 and 13, outside that range.
QList<KXButton *> tableOrder(const CADLeftBar &bar)
{
    return {bar.selectButton,   bar.arcButton,    bar.circleButton,       bar.rectangleButton,
            bar.polylineButton, bar.splineButton, bar.tangentButton,      bar.textButton,
            bar.splitButton,    bar.cutButton,    bar.intersectionButton, bar.faceButton,
            bar.rulerButton,    bar.xlineButton};
}

QList<KXButton *> litBarButtons(const CADLeftBar &bar)
{
    return litButtons(tableOrder(bar));
}

} // namespace

void TstCADLeftBar::initTestCase()
{
    Q_INIT_RESOURCE(zelcnc);
    QVERIFY(m_profiles.isValid());
    kglobal.profilesRoot = m_profiles.path();
    kglobal.currentProfile = QStringLiteral("p");
}

// QtTest runs this before every test function and every data row, so a split count or smoothing
// step set by one test does not reach the next.
void TstCADLeftBar::init()
{
    CADdata = cad_settings_t();
}

// Runs after a failed test too, so firstRectangleFromTheBar can count its undo records from an
// empty list.
void TstCADLeftBar::cleanup()
{
    clearUndoRecords(CadUndoList);
    clearUndoRecords(CadRedoList);
}

void TstCADLeftBar::buttonsInTheirPlaces()
{
    CADLeftBar bar(nullptr, nullptr);
    QCOMPARE(bar.objectName().isEmpty() ? bar.name : bar.objectName(),
             QStringLiteral("UCAD-STATUS"));
    QCOMPARE(bar.bgColor, QStringLiteral("#323232"));
    QVERIFY(bar.dotButton == nullptr);
    const QList<KXButton *> buttons = tableOrder(bar);
    for (int k = 0; k < buttons.size(); ++k) {
        QVERIFY(buttons[k]);
        // The -1 values make the comparison fail if getFlexData returns true without filling them
        // in.
        int x = -1, y = -1, w = -1, h = -1;
        QVERIFY(bar.getFlexData(buttons[k], x, y, w, h));
        // Slots are 42 pixels apart, 40 for the button and 2 for the gap: the last one, k = 13,
        // starts at y 548 and ends at 588.
        QCOMPARE(QRect(x, y, w, h), QRect(2, 2 + 42 * k, 40, 40));
    }
}

void TstCADLeftBar::modeButtonLightsItself_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("signal");
    const char *signals_[] = {
        SIGNAL(gotoSelectMode()),    SIGNAL(gotoArcMode()),          SIGNAL(gotoCircleMode()),
        SIGNAL(gotoRectangleMode()), SIGNAL(gotoPolylineMode()),     SIGNAL(gotoSplineMode()),
        SIGNAL(gotoTangentMode()),   SIGNAL(gotoTextMode()),         SIGNAL(gotoSplitMode()),
        SIGNAL(gotoCutMode()),       SIGNAL(gotoIntersectionMode()), SIGNAL(gotoFaceMode())};
    // SIGNAL() puts a code digit before the signature. QSignalSpy needs that digit, while the row
    // name skips it with + 1.
    for (int i = 0; i < 12; ++i)
        QTest::newRow(signals_[i] + 1) << i << QByteArray(signals_[i]);
}

void TstCADLeftBar::modeButtonLightsItself()
{
    QFETCH(int, index);
    QFETCH(QByteArray, signal);
    CADLeftBar bar(nullptr, nullptr);
    bar.resize(44, 590);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    const QList<KXButton *> buttons = tableOrder(bar);
    // Another button lit first, the ruler on.
    buttons[(index + 1) % 12]->setValue(1, true);
    // The neighbour's index wraps at 12, so index 11 lights button 0 and not the ruler. The press
    // below must then put out both the neighbour and the ruler.
    bar.rulerButton->setValue(1, true);
    QSignalSpy emitted(&bar, signal.constData());
    pressButton(buttons[index]);
    QCOMPARE(emitted.count(), 1);
    QCOMPARE(litBarButtons(bar), QList<KXButton *>({buttons[index]}));
}

void TstCADLeftBar::rulerTwiceReturnsToMode()
{
    FramedCADScreen s;
    QVERIFY(s.build());
    QTest::mouseClick(s.bar->rectangleButton, Qt::LeftButton);
    QCOMPARE(s.area->mode, 2);
    QCOMPARE(s.screen.page, 2);
    // Reading the last emission checks the final ruler state, 1 or 0, without fixing how many
    // signals a press sends.
    QSignalSpy toggled(s.bar, &CADLeftBar::signalToggleRuler);
    pressButton(s.bar->rulerButton);
    QCOMPARE(s.area->mode, 15);
    QCOMPARE(toggled.last().first().toInt(), 1);
    QCOMPARE(litBarButtons(*s.bar), QList<KXButton *>({s.bar->rectangleButton, s.bar->rulerButton}));
    pressButton(s.bar->rulerButton);
    QCOMPARE(toggled.last().first().toInt(), 0);
    QCOMPARE(s.area->mode, 2);
    QCOMPARE(litBarButtons(*s.bar), QList<KXButton *>({s.bar->rectangleButton}));
}

void TstCADLeftBar::guideLineButtonTurnsRulerOff()
{
    FramedCADScreen s;
    QVERIFY(s.build());
    pressButton(s.bar->circleButton);
    pressButton(s.bar->rulerButton);
    QCOMPARE(s.area->mode, 15);
    pressButton(s.bar->xlineButton);
    QCOMPARE(litBarButtons(*s.bar), QList<KXButton *>({s.bar->xlineButton}));
    QCOMPARE(s.area->mode, 16);
    // Area modes and screen pages are numbered separately: the guide line is mode 16 on page 14,
    // though rectangle and polyline have equal numbers.
    QCOMPARE(s.screen.page, 14);
    pressButton(s.bar->polylineButton);
    QCOMPARE(litBarButtons(*s.bar), QList<KXButton *>({s.bar->polylineButton}));
    QCOMPARE(s.area->mode, 3);
    QCOMPARE(s.screen.page, 3);
    // The dot slot lights nothing and still reaches the screen.
    s.bar->buttonDot();
    QVERIFY(litBarButtons(*s.bar).isEmpty());
    QCOMPARE(s.area->mode, 5);
    QCOMPARE(s.screen.page, 7);
}

void TstCADLeftBar::screenRelaysTypedValues()
{
    FramedCADScreen s;
    QVERIFY(s.build());
    s.screen.changeModeRectangle();
    s.screen.changeRectWidth(QStringLiteral("  4.5 "));
    QVERIFY(s.area->currentRect.fix_width);
    QCOMPARE(s.area->currentRect.width, 4.5);
    s.screen.changeRectHeight(QStringLiteral("abc"));
    QVERIFY(!s.area->currentRect.fix_height);
    s.screen.changeRectHeight(QString());
    QVERIFY(!s.area->currentRect.fix_height);
    s.screen.changeSplitCount(QStringLiteral(" 12 "));
    QCOMPARE(CADdata.split_count, 12);
    s.screen.changeSplitCount(QStringLiteral("twelve"));
    // Text that is not a number overwrites the earlier 12 with 0 instead of keeping it.
    QCOMPARE(CADdata.split_count, 0);
    // The smoothing slots, over two unit lines in a row at 0.16: iround(1 / 0.16) = 6 inner
    // points a line give 1 + 7 + 7 + 1 = 16 points, 15 segments; at 0.32 iround(3.125) = 3
    // give 1 + 4 + 4 + 1 = 10 points, 9 segments.
    const QList<KEntitySegment *> chain = cadsegments::selectUnitChain(*s.area);
    CADdata.smooth_segment = 0.16;
    s.screen.buttonSmooth1();
    QCOMPARE(s.area->smoothBackup, chain);
    QCOMPARE(s.area->selectedList.size(), 15);
    s.screen.buttonSmoothPlus();
    QCOMPARE(CADdata.smooth_segment, 0.32);
    QCOMPARE(s.area->selectedList.size(), 9);
    s.screen.buttonSmoothMinus();
    QCOMPARE(CADdata.smooth_segment, 0.16);
    QCOMPARE(s.area->selectedList.size(), 15);
    s.screen.buttonSmooth0();
    // The lists hold pointers, so this passes only if the original segments themselves are
    // selected again, not equal copies.
    QCOMPARE(s.area->selectedList, chain);
}

void TstCADLeftBar::firstRectangleFromTheBar()
{
    FramedCADScreen s;
    QVERIFY(s.build());
    QTest::mouseClick(s.bar->rectangleButton, Qt::LeftButton);
    QCOMPARE(s.area->mode, 2);
    QCOMPARE(s.screen.page, 2);
    // Each corner takes a full move, press and release, in that order; the first fixes (0, 0) and
    // the second completes the rectangle at (10, 5).
    for (const QPointF &p : {areaPixel(0, 0), areaPixel(10, 5)}) {
        cadview::move(*s.area, p);
        cadview::press(*s.area, p);
        cadview::release(*s.area, p);
    }
    QCOMPARE(s.area->polylines.size(), 4);
    // Each edge is its own polyline. The one at index 2 runs from (10, 5) back to (0, 5), so this
    // check also fixes the edges' order and direction.
    const KEntitySegment *top = s.area->polylines.at(2)->segments.first();
    QVERIFY(cadview::nearValue(top->start.x, 10) && cadview::nearValue(top->start.y, 5));
    QVERIFY(cadview::nearValue(top->end.x, 0) && cadview::nearValue(top->end.y, 5));
    // All four edges share one undo record.
    QCOMPARE(CadUndoList.size(), 1);
    QCOMPARE(CadUndoList.last()->action, 11);
}

ZEL_TEST(TstCADLeftBar)
#include "tst_cadleftbar.moc"
