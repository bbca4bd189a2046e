// The power-supply diagnostics page under a real X server (xvfb-run -a) after a scripted set of
// replies: the frames' widths and places, their bold titles and the labels the replies filled.
#include "supplypagesrig.h"

#include <process/gui/ktabhyperthermdiagnose.h>
#include <screen/kframe.h>
#include <screen/slabel.h>
#include <support/zeltestregistry.h>

#include "screen/windowshot.h"

#include <QGridLayout>
#include <QTextBrowser>
#include <QtTest>

class TstKTabHyperthermDiagnoseScreenshot : public QObject
{
    Q_OBJECT

private slots:
    void pageAfterReplies();
    void silentSupplyGreysTheValues();
};

namespace
{

// The darkest grey level among the pixels of `w` on `shot` (255 for a blank region).
int darkest(const QImage &shot, QWidget &page, QWidget *w)
{
    // The shot covers the whole page, so the widget's corner is first mapped to page coordinates.
    // QRect's right() and bottom() are the last pixel inside the rectangle, which is why both
    // loops run with <=.
    const QRect r(w->mapTo(&page, QPoint(0, 0)), w->size());
    int level = 255;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            level = qMin(level, qGray(shot.pixel(x, y)));
    return level;
}

} // namespace

void TstKTabHyperthermDiagnoseScreenshot::pageAfterReplies()
{
    SupplyPagesRig rig;
    KTabHyperthermDiagnose page;
    page.resize(1280, 1000);
    WindowShot shown(page);
    QVERIFY(shown.show());
    // The labels checked further down get their values from these frames: "100LVO230 CAT45 CTP31"
    // gives 230, 45 and 31, and "09910 20 30 40 50 60" gives 10 as the first flow and 40 as the
    // fourth. refresh() follows the last reply, so the labels are read after one update for the
    // whole set.
    for (const char *reply : {"0027", "100LVO230 CAT45 CTP31", "0981 6", "001A1 B2", "028130",
                              "13412 0 7", "09910 20 30 40 50 60", "079PC5 PP6"})
        rig.reply(reply);
    page.refresh();
    const QImage &shot = shown.take();
    // Equal sizes mean that one widget coordinate is one pixel of the shot.
    QCOMPARE(shot.size(), page.size());

    // The three columns need 335 + 305 + 365 = 1005 pixels, which leaves 275 of the page's 1280
    // for margins and gaps.
    const QList<QPair<KFrame *, int>> widths{
        {page.statusFrame, 335},    {page.temperaturesFrame, 305}, {page.gasTypesFrame, 365},
        {page.revisionsFrame, 305}, {page.pressuresFrame, 365},    {page.statisticsFrame, 335}};
    for (const auto &frame : widths) {
        QVERIFY(frame.first->isVisible());
        QCOMPARE(frame.first->width(), frame.second);
    }
    // Three columns, left to right; the second and third columns' frames stacked.
    const auto rect = [&page](QWidget *w) {
        return QRect(w->mapTo(&page, QPoint(0, 0)), w->size());
    };
    QVERIFY(rect(page.statusFrame).right() < rect(page.temperaturesFrame).left());
    QVERIFY(rect(page.temperaturesFrame).right() < rect(page.gasTypesFrame).left());
    QVERIFY(rect(page.temperaturesFrame).bottom() < rect(page.revisionsFrame).top());
    QVERIFY(rect(page.gasTypesFrame).bottom() < rect(page.pressuresFrame).top());
    QVERIFY(rect(page.statusFrame).bottom() < rect(page.statisticsFrame).top());
    QVERIFY(rect(page.statisticsFrame).bottom() < rect(page.replyLog).top());
    QVERIFY(page.rect().contains(rect(page.pressuresFrame)));

    const QList<QPair<KFrame *, QString>> titles{
        {page.statusFrame, "Power Supply Status"},    {page.temperaturesFrame, "Temperatures"},
        {page.gasTypesFrame, "Gas Types"},            {page.revisionsFrame, "Software Revisions"},
        {page.pressuresFrame, "Gas Pressures (Manual)"},
        {page.statisticsFrame, "Power Supply Statistics"}};
    for (const auto &title : titles) {
        auto *g = qobject_cast<QGridLayout *>(title.first->layout());
        auto *heading = qobject_cast<QLabel *>(g->itemAtPosition(0, 0)->widget());
        QCOMPARE(heading->text(), title.second);
        // 75 is QFont::Bold on Qt 5's weight scale.
        QCOMPARE(heading->font().weight(), 75);
        QVERIFY(heading->isVisible());
        // The title lies inside its frame, above its first row.
        QVERIFY(rect(title.first).contains(rect(heading)));
    }

    // The error codes keep the blank in front of the first number, so the expected text is " 12 0
    // 7" and not "12 0 7".
    const QList<QPair<SLabel *, QString>> values{
        {page.stateCode, "Steady State"},     {page.lineVoltage, "230"},
        {page.chopperATemperature, "45"},     {page.coolantTemperature, "31"},
        {page.plasmaInletGas, "Oxygen"},      {page.shieldInletGas, "Nitrogen"},
        {page.supplyRevision, "A1"},          {page.gasConsoleRevision, "B2"},
        {page.currentSetpoint, "130"},        {page.lastErrorCodes, " 12 0 7"},
        {page.autoPlasmaCutflow, "10"},       {page.autoShieldPreflow, "40"},
        {page.manualPlasmaCutflow, "5"},      {page.manualPlasmaPreflow, "6"}};
    for (const auto &value : values) {
        QCOMPARE(value.first->text(), value.second);
        QVERIFY(value.first->isVisible());
        // The width stays at 100 whatever the text, from "5" to "Steady State", so a new value
        // cannot shift the layout.
        QCOMPARE(value.first->width(), 100);
    }
    // The first reply opens the log, with its checksum appended: the character codes of "0027" add
    // up to 0x30 + 0x30 + 0x32 + 0x37 = 0xC9.
    QVERIFY(page.replyLog->toPlainText().startsWith(">0027C9<\n"));
}

void TstKTabHyperthermDiagnoseScreenshot::silentSupplyGreysTheValues()
{
    SupplyPagesRig rig;
    KTabHyperthermDiagnose page;
    page.resize(1280, 1000);
    WindowShot shown(page);
    QVERIFY(shown.show());
    rig.reply("100LVO230 CAT45");
    page.refresh();
    // QTRY_VERIFY evaluates its condition again until it holds or times out, so take() grabs a new
    // picture on each attempt and a late repaint does not fail the test.
    QTRY_VERIFY(darkest(shown.take(), page, page.lineVoltage) < 100);
    // Both baselines come from the picture that just passed, without another grab, so they
    // describe the same painted state.
    const int live = darkest(shown.shot, page, page.lineVoltage);
    const int blankState = darkest(shown.shot, page, page.linkState);

    // The supply goes silent: seven ticks after the first unanswered frame.
    for (int tick = 0; tick < 7; ++tick)
        rig.link().hprCheck();
    page.refresh();
    QCOMPARE(page.linkState->text(), QString("No reply from the power supply"));
    // Silence leaves the last known value in place; just its colour changes, which the pixel
    // comparison below has to show.
    QCOMPARE(page.lineVoltage->text(), QString("230"));
    // The value is drawn lighter, the state's text appears where there was none.
    QTRY_VERIFY(darkest(shown.take(), page, page.lineVoltage) > live + 40 &&
                darkest(shown.shot, page, page.linkState) < blankState - 60);
    QVERIFY(page.linkState->isVisible());
}

ZEL_TEST(TstKTabHyperthermDiagnoseScreenshot)
#include "tst_ktabhyperthermdiagnose_screenshot.moc"
