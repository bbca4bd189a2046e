/*
 * Runs the centring wizard and its pages against a recording core and compares the exact lines and
 * question texts that each action hands to the confirmation. A test builds its CentringRig first,
 * because the pages and the wizard find the core and the recorded box without being passed them.
 * It then fills fields either with setText, which does not validate the page, or with
 * qwertyAccepted, which does. After play, centerRef or a console slot has run, the rig's record is
 * read back. The slots ending in _data hold the expected values, many of them derived from the
 * numbers that fillCentringPage writes.
 */
#include <core/kxmlitem.h>
#include <measure/centringtabroundhole.h>
#include <measure/centringwizard.h>
#include <nc/macrolist.h>
#include <screen/k2display.h>
#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/messagelabel.h>
#include <screen/ksvgbutton.h>
#include <screen/ksvgtoggleswitch.h>
#include <screen/zeltabbar.h>
#include <support/zeltestregistry.h>
#include <support/devicerig.h>
#include <tests/machine/quietdialogs.h>
#include <tests/machine/quietviews.h>
#include <tests/machine/scopedscreens.h>

#include <QRegularExpression>
#include <QtTest>
#include <functional>

// The centring wizard and its pages on a core object whose confirmation box is recorded: the
// tabs and their rows, the sizes, loading, normalising, colouring and storing the fields, the
// lines and questions of every kind's run, the batches, the move to the hole centre and the
// probe console.
class TstCentringWizard : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls initTestCase once before the tests and cleanupTestCase once after them. A slot
    // ending in _data supplies the rows for the slot of the same name without that ending, which
    // then runs once per row, so the two names must be kept in step.
    void initTestCase();
    void cleanupTestCase();
    void tabsInKindOrder();
    void itemAttributes_data();
    void itemAttributes();
    void heights_data();
    void heights();
    void roundButtonsFollowThePage();
    void fieldTexts_data();
    void fieldTexts();
    void colours();
    void loadAndStore();
    void playLines_data();
    void playLines();
    void computedValues_data();
    void computedValues();
    void negativeValues();
    void batches_data();
    void batches();
    void centerRef();
    void console();
    void openBoxStartsNothing();
    void missingMacroIsTold_data();
    void missingMacroIsTold();
    void wizardPlaysThePageShown();
};

namespace centringtest
{

// The confirmation box the core object asks for, recorded.
class CentringDialogs : public QuietDialogs
{
public:
    // Reports whatever the test put in boxOpen, so an open box can be played without showing a
    // window.
    bool messageBoxOpen() const override { return boxOpen; }
    // Keeps the text and drops the callback, so a confirmed action does not start from here. The
    // lines of the run are read from the core's confirmedDirectRun instead.
    void askConfirmation(const QString &text, int, int, int, std::function<void()>) override
    {
        asked << text;
    }
    // Questions in the order they were asked; the size of this list is the count that asks()
    // returns.
    QStringList asked;
    // Not set by askConfirmation, so several runs can follow one another in a test as if each box
    // had been closed in between. A test that needs a waiting box sets it by hand.
    bool boxOpen = false;
};

using CentringScreens = ScopedScreens<CentringDialogs, QuietViews>;

// What one run handed to the confirmation: the question and the lines.
struct CentringAsk {
    QString question;
    QStringList lines;
};

using F = CentringTabRoundHole;

// Every field the page has filled with the same values: sizes 20 and 10, move 5, lift 3,
// clearance 2, probing height 4, speeds 1000, 300, 100 and Z 200.
void fillCentringPage(CentringTabRoundHole &page)
{
    // The position in this array is cast to F::Field below, so the order must follow the enum. A
    // field inserted in the middle of the enum shifts every later value, and one added at the end
    // without a value here is filled with an empty string.
    const QString values[F::FieldCount] = {"20", "10", "5", "3", "2", "4", "1000", "300", "100",
                                           "200"};
    // One filler serves every kind: field() gives null for a field the kind does not have, and
    // that one is skipped.
    for (int f = 0; f < F::FieldCount; ++f)
        if (K2Display *field = page.field(F::Field(f)))
            field->setText(values[f]);
}

} // namespace centringtest

using namespace centringtest;

// The rig of every test: the recorded box and the core object with the macros of the runs in
// its list, as a profile has them after Generate All Probing Macros.
struct CentringRig {
    // Fills the macro list with M440 to M482, 43 macros, leaving out the one named by the
    // argument. The default null string equals no macro name, so then all of them go in.
    explicit CentringRig(const QString &without = QString())
    {
        // One short line is enough as a body, since the tests look at whether a macro is in the
        // list and not at its contents.
        const QStringList body{QStringLiteral("G4 P0")};
        for (int m = 440; m <= 482; ++m)
            if (QStringLiteral("M%1").arg(m) != without)
                cnc.macroList()->replaceMacro(QStringLiteral("M%1").arg(m), &body);
    }
    // Pairs the newest question with the lines the core holds now. The lines are not a history: a
    // later run replaces them, so a test that compares two runs has to copy the first list.
    CentringAsk last() const
    {
        // With nothing asked the index is -1, and value() then gives an empty string where at()
        // would assert.
        return {screens.dialogs.asked.value(screens.dialogs.asked.size() - 1),
                cnc.confirmedDirectRun};
    }
    int asks() const { return screens.dialogs.asked.size(); }

    // Declared ahead of cnc on purpose: members are built in this order and destroyed in reverse,
    // so the recorded dialogs exist before the core does and outlast it.
    CentringScreens screens;
    RecordingCore cnc;
};

void TstCentringWizard::initTestCase()
{
    // The tab buttons' pictures.
    Q_INIT_RESOURCE(zelcnc);
}

void TstCentringWizard::cleanupTestCase()
{
    Q_CLEANUP_RESOURCE(zelcnc);
}

// Tab index, page kind, picture and row must agree for all 21 kinds, because the other tests
// address a page by its kind number, as in page 8 for the right edge.
void TstCentringWizard::tabsInKindOrder()
{
    CentringRig rig;
    // The cast picks the constructor that takes a profile item and passes none. The other
    // constructor, used at the end of this test, takes XML attributes.
    CentringWizard wizard(nullptr, 60, static_cast<KXmlItem *>(nullptr));
    ZelTabBar *bar = wizard.tabBar();
    // The index is the kind, so this order is also the order of the tabs.
    static const char *const skins[] = {
        "center-round-int", "center-rect-int", "center-round-ext", "center-rect-ext",
        "center-x-int",     "center-x-ext",    "center-y-int",     "center-y-ext",
        "edge-right",       "edge-top",        "edge-left",        "edge-bottom",
        "corner-lt-int",    "corner-lb-int",   "corner-rt-int",    "corner-rb-int",
        "corner-lt-ext",    "corner-lb-ext",   "corner-rt-ext",    "corner-rb-ext",
        "probing-z"};
    // Layout row of each kind's button, again by kind: the edges 8 and 9 are in row 0, the edges
    // 10 and 11 in row 1. Ten buttons are in row 0 and eleven in row 1.
    static const int rows[] = {0, 0, 1, 1, 0, 1, 0, 1, 0, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1};
    QCOMPARE(bar->count(), 21);
    QCOMPARE(bar->innerLayouts().size(), 2);
    for (int kind = 0; kind < 21; ++kind) {
        auto *page = qobject_cast<CentringTabRoundHole *>(bar->page(kind));
        // The cast gives null for a page of another class, and QVERIFY leaves the test before the
        // page is used.
        QVERIFY(page);
        QCOMPARE(page->kind(), kind);
        // The page is a child of the wizard, so Qt deletes it together with the wizard.
        QCOMPARE(page->parent(), &wizard);
        const QString picture = bar->button(kind)->offImageFile;
        QVERIFY2(picture.endsWith(QStringLiteral("/probing/") + skins[kind] + ".svg"),
                 qPrintable(picture));
        QCOMPARE(bar->button(kind)->size(), QSize(60, 60));
        // indexOf gives -1 for a widget that is not in the layout, so zero or more means the
        // button is in its row.
        QVERIFY(bar->innerLayouts().at(rows[kind])->indexOf(bar->button(kind)) >= 0);
        // Only the round hole moves to its centre.
        QCOMPARE(page->centerRefButton() != nullptr, kind == 0);
        QVERIFY(page->consoleUpButton() && page->consoleDownButton());
    }
    QVERIFY(wizard.playButton());
    QCOMPARE(wizard.playButton()->getSkin(), QStringLiteral("probing/play-centring"));
    QVERIFY(bar->innerLayouts().first()->indexOf(wizard.playButton()) >= 0);
    // This name is the key under which a page finds its values in the profile and stores them
    // again, so a changed name loses the values already stored.
    QCOMPARE(CentringTabRoundHole::itemName(13),
             QStringLiteral("cnc-centring-dialog-corner-int-left-bottom"));
    QCOMPARE(CentringTabRoundHole::itemName(20),
             QStringLiteral("cnc-centring-dialog-find-surface"));

    // A layout element's wizard has no play button.
    QXmlStreamAttributes attributes;
    CentringWizard element(nullptr, 60, attributes);
    QCOMPARE(element.tabBar()->count(), 21);
    QVERIFY(!element.playButton());
    QVERIFY(!element.tabBar()->playButton());
}

// The wizard is built with a width of 80, and the rows show when bsize replaces it. 100 is taken
// as it is, 300 comes out as 240, and zero, text or an empty attribute leaves the 80.
void TstCentringWizard::itemAttributes_data()
{
    QTest::addColumn<QString>("bsize");
    QTest::addColumn<QString>("hidden");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("isHidden");
    QTest::newRow("bsize 300 limited") << "300"
                                       << "" << 240 << false;
    QTest::newRow("bsize 100") << "100"
                               << "0" << 100 << false;
    QTest::newRow("bsize 0 keeps the width") << "0"
                                             << "1" << 80 << true;
    QTest::newRow("bsize text keeps the width") << "big"
                                                << "yes" << 80 << true;
    // The word is matched by case: "1" and "yes" hide the wizard, while "Yes", "0" and an empty
    // attribute do not.
    QTest::newRow("Yes does not hide") << ""
                                       << "Yes" << 80 << false;
}

void TstCentringWizard::itemAttributes()
{
    QFETCH(QString, bsize);
    QFETCH(QString, hidden);
    QFETCH(int, size);
    QFETCH(bool, isHidden);
    CentringRig rig;
    KXmlItem item;
    item.setAttribute(QStringLiteral("bsize"), bsize);
    item.setAttribute(QStringLiteral("hidden"), hidden);
    item.setAttribute(QStringLiteral("bgColor"), QStringLiteral("#123456"));
    // A child of a shown window is hidden only when it was told so.
    QWidget window;
    CentringWizard wizard(&window, 80, &item);
    QCOMPARE(wizard.buttonSize(), size);
    QCOMPARE(wizard.tabBar()->iconSize(), QSize(size, size));
    auto *page = qobject_cast<CentringTabRoundHole *>(wizard.tabBar()->page(4));
    QCOMPARE(page->size(), size);
    // Minimum and maximum are equal, so the page height is fixed at two buttons: 160 for a size of
    // 80, 480 for 240. This is checked before the window is shown, as the wizard's own height then
    // decides the split between bar and pages.
    QCOMPARE(page->minimumHeight(), 2 * size);
    QCOMPARE(page->maximumHeight(), 2 * size);
    // Once shown the bar fits its buttons to its own size.
    window.show();
    QCOMPARE(wizard.isHidden(), isHidden);
    QVERIFY(wizard.autoFillBackground());
    QCOMPARE(wizard.palette().color(wizard.backgroundRole()), QColor("#123456"));
}

// In these rows the bar gets half the height, at most 180, and the pages get what is left. At 400
// the half would be 200, so the bar stops at 180 and 220 remain; at 361 the odd pixel goes to the
// pages, 180 and 181; at 300 both get 150.
void TstCentringWizard::heights_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("bar");
    QTest::addColumn<int>("pages");
    QTest::newRow("400") << 400 << 180 << 220;
    QTest::newRow("361") << 361 << 180 << 181;
    QTest::newRow("360") << 360 << 180 << 180;
    QTest::newRow("300") << 300 << 150 << 150;
}

void TstCentringWizard::heights()
{
    QFETCH(int, height);
    QFETCH(int, bar);
    QFETCH(int, pages);
    CentringRig rig;
    QWidget window;
    CentringWizard wizard(&window, 40, static_cast<KXmlItem *>(nullptr));
    wizard.setGeometry(0, 0, 900, height);
    window.resize(900, height);
    window.show();
    // The heights are settled by events after the show, so this waits for them. The page checks
    // below depend on the wait.
    QTRY_COMPARE(wizard.tabBar()->height(), bar);
    // Pages behind the current tab are checked too, so a change of tab does not change the height.
    for (QWidget *page : wizard.tabPages()) {
        QCOMPARE(page->minimumHeight(), pages);
        QCOMPARE(page->maximumHeight(), pages);
    }
}

void TstCentringWizard::roundButtonsFollowThePage()
{
    CentringRig rig;
    CentringTabRoundHole page(nullptr, 80, 0);
    // The fixed height comes before the resize, because resize keeps within the minimum and
    // maximum a widget has at that moment.
    page.setFixedHeight(101);
    page.resize(900, 101);
    page.show();
    // The page was built with a size of 80, yet the round buttons come out 45 square on a page 101
    // high: they follow the height and not the size passed in.
    QTRY_COMPARE(page.consoleUpButton()->size(), QSize(45, 45));
    QCOMPARE(page.centerRefButton()->size(), QSize(45, 45));
    QCOMPARE(page.consoleDownButton()->size(), QSize(45, 45));
}

// An entry that reads as a finite number with a decimal point is kept as typed, without the blanks
// around it: " 12.5 " gives 12.5, and 1e3 stays 1e3 and does not become 1000. Anything else
// empties the field.
void TstCentringWizard::fieldTexts_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("comma") << "12,5"
                           << "";
    QTest::newRow("inner blank") << "1 0"
                                 << "";
    QTest::newRow("blanks around") << " 12.5 "
                                   << "12.5";
    QTest::newRow("exponent") << "1e3"
                              << "1e3";
    QTest::newRow("inf") << "inf"
                         << "";
    QTest::newRow("nan") << "nan"
                         << "";
    QTest::newRow("negative") << "-4"
                              << "-4";
}

void TstCentringWizard::fieldTexts()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    CentringRig rig;
    // Kind 3 has every field, which the QVERIFY in the loop relies on.
    CentringTabRoundHole page(nullptr, 80, 3);
    // Each field reaches its own slot through the keyboard's text.
    for (int f = 0; f < F::FieldCount; ++f) {
        K2Display *field = page.field(F::Field(f));
        QVERIFY(field);
        // A good value stands in the field first, so a refused entry is seen to clear it and not
        // to leave the old number behind.
        field->setText(QStringLiteral("7"));
        field->qwertyAccepted(typed);
        QCOMPARE(field->text(), shown);
    }
    // After the loop every field holds the same text, so the page is valid exactly when that text
    // is not empty. The row with -4 shows that a negative number does not make a page invalid.
    QCOMPARE(page.isValid(), !shown.isEmpty());
    // A field the page does not have is left alone.
    page.validateK2Display(nullptr, typed);
}

void TstCentringWizard::colours()
{
    CentringRig rig;
    const QColor normal(CentringTabRoundHole::NormalColour);
    const QColor wrong(CentringTabRoundHole::WrongColour);
    // No item: every field empty, and valid until the first edit.
    CentringTabRoundHole page(nullptr, 80, 1);
    // Kind 1 is an internal shape: it lacks the move, the lift, the probing height and the Z
    // speed. SizeX has to stay first in this list, since mid(1) below leaves it out.
    const QList<F::Field> present{F::SizeX, F::SizeY, F::Gap, F::SpeedXY, F::SpeedProbe,
                                  F::SpeedSlowXY};
    for (int f = 0; f < F::FieldCount; ++f)
        QCOMPARE(page.field(F::Field(f)) != nullptr, present.contains(F::Field(f)));
    for (F::Field f : present)
        QCOMPARE(page.field(f)->text(), QString());
    QVERIFY(page.isValid());
    page.field(F::SizeX)->qwertyAccepted(QStringLiteral("20"));
    // One edit checks the whole page and not just the edited field: 20 is good, but the five
    // fields still empty turn red and make the page invalid.
    QVERIFY(!page.isValid());
    QCOMPARE(page.field(F::SizeX)->palette().color(QPalette::Window), normal);
    for (F::Field f : present.mid(1))
        QCOMPARE(page.field(f)->palette().color(QPalette::Window), wrong);

    // A negative clearance shows red and runs.
    fillCentringPage(page);
    // The filler used setText and so checked nothing; this entry makes the page look at all its
    // fields again. Colour and validity are separate results: the field is red and the page may
    // still run.
    page.field(F::Gap)->qwertyAccepted(QStringLiteral("-1"));
    QVERIFY(page.isValid());
    QCOMPARE(page.field(F::Gap)->palette().color(QPalette::Window), wrong);
    QCOMPARE(page.field(F::SizeY)->palette().color(QPalette::Window), normal);
}

void TstCentringWizard::loadAndStore()
{
    CentringRig rig;
    // The page reads its item while it is being constructed, so the item and its attributes have
    // to be in place before that.
    KXmlItem *item = rig.cnc.addItem(QStringLiteral("cnc-centring-dialog-rect-ext"), 0);
    item->setAttribute(QStringLiteral("size-x"), QStringLiteral("12.5"));
    item->setAttribute(QStringLiteral("size-y"), QStringLiteral("wide"));
    item->setAttribute(QStringLiteral("move"), QStringLiteral("1e1"));
    item->setAttribute(QStringLiteral("speed-z"), QStringLiteral("12,5"));
    CentringTabRoundHole page(nullptr, 40, 3);
    QCOMPARE(page.field(F::SizeX)->text(), QStringLiteral("12.5"));
    // Loading follows the same rule as typing: "wide" and "12,5" come out empty, and "1e1" stays
    // as written.
    QCOMPARE(page.field(F::SizeY)->text(), QString());
    QCOMPARE(page.field(F::Move)->text(), QStringLiteral("1e1"));
    QCOMPARE(page.field(F::SpeedZ)->text(), QString());
    QCOMPARE(page.field(F::Lift)->text(), QString());

    // Stored only while shown; every field as it stands, empty ones too.
    page.field(F::Lift)->setText(QStringLiteral("3"));
    // The page has not been shown yet, so this call must leave the item untouched.
    page.accept();
    QCOMPARE(item->attribute(QStringLiteral("lift")), QString());
    page.show();
    page.accept();
    QCOMPARE(item->attribute(QStringLiteral("lift")), QStringLiteral("3"));
    // The unreadable "wide" has been overwritten by the empty field, so a bad value does not
    // survive a store.
    QCOMPARE(item->attribute(QStringLiteral("size-y")), QString());
    QCOMPARE(item->attribute(QStringLiteral("move")), QStringLiteral("1e1"));

    // A kind without an item gets one when it stores.
    QVERIFY(!rig.cnc.getItem(QStringLiteral("cnc-centring-dialog-edge-top")));
    CentringTabRoundHole edge(nullptr, 40, 9);
    edge.field(F::Move)->setText(QStringLiteral("8"));
    edge.show();
    edge.accept();
    KXmlItem *made = rig.cnc.getItem(QStringLiteral("cnc-centring-dialog-edge-top"));
    QVERIFY(made);
    QCOMPARE(made->attribute(QStringLiteral("move")), QStringLiteral("8"));
    QVERIFY(!edge.field(F::SizeX));
}

// The expected lines follow from the values of fillCentringPage. Sizes and the move are multiplied
// by 100, so 20 gives Q2000, 10 gives Q1000 and 5 gives Q500.
void TstCentringWizard::playLines_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("question");
    const QString p50x = "G10L80 P50 Q2000", p51x = "G10L80 P51 Q2000";
    const QString p50y = "G10L80 P50 Q1000", p51y = "G10L80 P51 Q1000";
    // Extra lines of the kinds probed from outside. The move is scaled, 5 to Q500, but the lift 3
    // and the probing height 4 go out as they are.
    const QStringList external{"G10L80 P52 Q500", "G10L80 P28 Q3(Lift)",
                               "G10L80 P27 Q4(Probing height)"};
    // P50 and P51 both take the first size for the round and X kinds and both take the second for
    // the Y kinds; rectangles and corners use one of each. The macro number cannot be worked out
    // from the kind: kinds 8 to 11 run M443, M445, M442 and M444.
    QTest::newRow("0") << 0 << QStringList{p50x, p51x, "M440"}
                       << "M440: Run Centring procedure for round hole. Are you sure?";
    QTest::newRow("1") << 1 << QStringList{p50x, p51y, "M447"}
                       << "M447: Run Centring for rectangular hole. Are you sure?";
    QTest::newRow("2") << 2 << (QStringList{p50x, p51x} + external + QStringList{"M441"})
                       << "M441: Run Centring for External round shape. Are you sure?";
    QTest::newRow("3") << 3 << (QStringList{p50x, "G10L80 P51 Q1000"} + external + QStringList{"M450"})
                       << "M450: Run Centring for External rect shape. Are you sure?";
    QTest::newRow("4") << 4 << QStringList{p50x, p51x, "M448"}
                       << "M448: Run Centring for Internal X. Are you sure?";
    QTest::newRow("5") << 5 << (QStringList{p50x, p51x} + external + QStringList{"M451"})
                       << "M451: Run Centring for for External X. Are you sure?";
    QTest::newRow("6") << 6 << QStringList{p50y, p51y, "M449"}
                       << "M449: Run Centring for Internal Y. Are you sure?";
    QTest::newRow("7") << 7 << (QStringList{p50y, p51y} + external + QStringList{"M452"})
                       << "M452: Run Centring for for External Y. Are you sure?";
    // An edge has no size, so the move takes its place: in P50 for the X edges 8 and 10, in P51
    // for the Y edges 9 and 11.
    QTest::newRow("8") << 8 << QStringList{"G10L80 P50 Q500", "M443"}
                       << "M443: Find Edge +X. Are you sure?";
    QTest::newRow("9") << 9 << QStringList{"G10L80 P51 Q500", "M445"}
                       << "M445: Find Edge +Y. Are you sure?";
    QTest::newRow("10") << 10 << QStringList{"G10L80 P50 Q500", "M442"}
                        << "M442: Find Edge -X. Are you sure?";
    QTest::newRow("11") << 11 << QStringList{"G10L80 P51 Q500", "M444"}
                        << "M444: Find Edge -Y. Are you sure?";
    QTest::newRow("12") << 12 << QStringList{p50x, p51y, "M454"}
                        << "M454: Probe Internal Corner -X +Y. Are you sure?";
    QTest::newRow("13") << 13 << QStringList{p50x, p51y, "M455"}
                        << "M455: Probe Internal Corner -X -Y. Are you sure?";
    QTest::newRow("14") << 14 << QStringList{p50x, p51y, "M456"}
                        << "M456: Probe Internal Corner +X +Y. Are you sure?";
    QTest::newRow("15") << 15 << QStringList{p50x, p51y, "M457"}
                        << "M457: Probe Internal Corner +X -Y. Are you sure?";
    // The outer corners send the sizes of the inner ones and then the three extra lines.
    QTest::newRow("16") << 16 << (QStringList{p50x, p51y} + external + QStringList{"M458"})
                        << "M458: Probe External Corner -X +Y. Are you sure?";
    QTest::newRow("17") << 17 << (QStringList{p50x, p51y} + external + QStringList{"M459"})
                        << "M459: Probe External Corner -X -Y. Are you sure?";
    QTest::newRow("18") << 18 << (QStringList{p50x, p51y} + external + QStringList{"M460"})
                        << "M460: Probe External Corner +X +Y. Are you sure?";
    QTest::newRow("19") << 19 << (QStringList{p50x, p51y} + external + QStringList{"M461"})
                        << "M461: Probe External Corner +X -Y. Are you sure?";
    // The surface kind sends no size. Its P22 carries the probe speed 300 and not the Z speed 200
    // that the outside kinds put there.
    QTest::newRow("20") << 20
                        << QStringList{"G10L80P22Q300(Probe Speed)", "G10L80 P52 Q500", "M453"}
                        << "M453: Find Sufrace. Are you sure?";
}

void TstCentringWizard::playLines()
{
    QFETCH(int, kind);
    QFETCH(QStringList, lines);
    QFETCH(QString, question);
    CentringRig rig;
    CentringTabRoundHole page(nullptr, 40, kind);
    fillCentringPage(page);
    page.play();
    QCOMPARE(rig.asks(), 1);
    QStringList expected{"G10L80P20Q1000(Fast Speed)", "G10L80P23Q300(Probe Speed)",
                         "G10L80P21Q100(Slow Speed)"};
    // These are the same kinds whose rows carry the extra outside lines. Kind 20 is not among
    // them, as its own row already holds its P22 line.
    const bool zSpeed = kind == 2 || kind == 3 || kind == 5 || kind == 7 ||
                      (kind >= 16 && kind <= 19);
    if (zSpeed)
        expected << "G10L80P22Q200(Z Slow Speed/Down)";
    // Clearance 2 times 100. It follows the optional Z speed line, so it can be added only after
    // that choice; the comparison below covers the order too.
    expected << "G10L80 P25Q200(Rebound)";
    QCOMPARE(rig.last().lines, expected + lines);
    QCOMPARE(rig.last().question, question);
}

// Scaled values must reach the G-code without an exponent. 12345.67 times 100 is 1234567, which
// QString::number would write as 1.23457e+06 by default, and 0.0000001 gives 0.00001 where the
// default would be 1e-05.
void TstCentringWizard::computedValues_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("line");
    QTest::newRow("size without exponent") << int(F::SizeX) << "12345.67"
                                           << "G10L80 P50 Q1234567";
    QTest::newRow("small size") << int(F::SizeX) << "0.0000123"
                                << "G10L80 P50 Q0.00123";
    QTest::newRow("tiny size") << int(F::SizeX) << "0.0000001"
                               << "G10L80 P50 Q0.00001";
    // 1234.5678 times 100 is 123456.78, which goes out as 123457.
    QTest::newRow("six digits") << int(F::SizeX) << "1234.5678"
                                << "G10L80 P50 Q123457";
    QTest::newRow("rebound") << int(F::Gap) << "12345.67"
                             << "G10L80 P25Q1234567(Rebound)";
    // Speeds are passed on as the text in the field, neither scaled nor reformatted, so 1e3 and
    // 1000.0 arrive unchanged.
    QTest::newRow("speed as typed") << int(F::SpeedXY) << "1e3"
                                    << "G10L80P20Q1e3(Fast Speed)";
    QTest::newRow("speed with zero decimal") << int(F::SpeedProbe) << "1000.0"
                                             << "G10L80P23Q1000.0(Probe Speed)";
}

void TstCentringWizard::computedValues()
{
    QFETCH(int, field);
    QFETCH(QString, typed);
    QFETCH(QString, line);
    CentringRig rig;
    CentringTabRoundHole page(nullptr, 40, 0);
    fillCentringPage(page);
    page.field(F::Field(field))->setText(typed);
    page.play();
    // Looks for the one line of this row, since the filled page sends the others as well; on
    // failure the whole list is printed.
    QVERIFY2(rig.last().lines.contains(line), qPrintable(rig.last().lines.join('|')));

    // The lift and the probing height of an external kind, in fixed point too.
    QStringList list;
    // Called directly because kind 0 has no such lines. The number in the name is not the one
    // written: addVar58 writes P28 and addVar59 writes P27. Neither value is scaled, and the
    // blanks around 0.5 are dropped.
    page.addVar58(QStringLiteral("2500000"), list);
    page.addVar59(QStringLiteral(" 0.5 "), list);
    QCOMPARE(list, (QStringList{"G10L80 P28 Q2500000(Lift)", "G10L80 P27 Q0.5(Probing height)"}));
}

void TstCentringWizard::negativeValues()
{
    CentringRig rig;
    CentringTabRoundHole page(nullptr, 40, 2);
    fillCentringPage(page);
    // A negative size, move, lift or probing height drops its line and the run still goes ahead.
    // Kind 2 uses the first size for both P50 and P51, so both disappear. The clearance differs:
    // -1 still gives a rebound line, with Q100.
    for (F::Field f : {F::SizeX, F::Move, F::Lift, F::ProbingHeight, F::Gap})
        page.field(f)->setText(QStringLiteral("-1"));
    page.play();
    QCOMPARE(rig.last().lines,
             (QStringList{"G10L80P20Q1000(Fast Speed)", "G10L80P23Q300(Probe Speed)",
                          "G10L80P21Q100(Slow Speed)", "G10L80P22Q200(Z Slow Speed/Down)",
                          "G10L80 P25Q100(Rebound)", "M441"}));
    QStringList none;
    // Text, a null string and a negative number each add nothing to the list.
    page.addVar50(QStringLiteral("abc"), none);
    page.addVar51(QString(), none);
    page.addVar52(QStringLiteral("-0.5"), none);
    QVERIFY(none.isEmpty());
}

// The tail is what follows the parameter lines: one block per repeat, or the bare macro when the
// run is a single one.
void TstCentringWizard::batches_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("repeats");
    QTest::addColumn<int>("batchMacros");
    QTest::addColumn<QStringList>("tail");
    QTest::addColumn<QString>("question");
    // With single macros each repeat selects the next work offset, waits, moves to its zero and
    // runs the usual macro, so three repeats go through G54, G55 and G56.
    QTest::newRow("rect, 3, single macros")
        << 3 << 3 << 0
        << QStringList{"G54", "G4 P1", "G90 G0 X0 Y0", "M450", "G55", "G4 P1", "G90 G0 X0 Y0",
                       "M450", "G56", "G4 P1", "G90 G0 X0 Y0", "M450"}
        << "M450: Run Batch Centring (REPEAT 3) for External rect shape. Are you sure?";
    // With batch macros this kind selects no offset by G54 or G55. Each repeat writes its number
    // to P5220, 1 and then 2, and runs M481 in place of M441.
    QTest::newRow("round, 2, batch macros")
        << 2 << 2 << 1
        << QStringList{"G90 G10 L80 P5220 Q1", "G90 G0 X0 Y0", "M481", "G90 G10 L80 P5220 Q2",
                       "G90 G0 X0 Y0", "M481"}
        << "M481: Run Batch Centring (REPEAT 2) for External round shape. Are you sure?";
    // The X and Y kinds put two lines ahead of the first repeat, once for the run, and each repeat
    // then moves to X#401 Y#402 and not to zero.
    QStringList faces{"G10L81 P401 Q5041", "G10L81 P402 Q5042"};
    for (const char *offset : {"G54", "G55", "G56", "G57", "G58", "G59", "G59.1", "G59.2", "G59.3"})
        faces << offset << "G4 P1"
              << "G90 G0 X#401 Y#402"
              << "M451";
    // There are nine offsets, so repeats 10 and 11 have no offset line and stay in G59.3, the last
    // one selected. That makes 2 + 9 * 4 + 2 * 3 = 44 lines in all.
    for (int i = 0; i < 2; ++i)
        faces << "G4 P1"
              << "G90 G0 X#401 Y#402"
              << "M451";
    QTest::newRow("x faces, 11") << 5 << 11 << 0 << faces
                                 << "M451: Run Batch Centring (REPEAT 11) for External X. Are you sure?";
    // Here the batch choice changes just the macro, M482 for M452; the offset blocks stay, unlike
    // those of the round kind above.
    QTest::newRow("y faces, 2, batch macros")
        << 7 << 2 << 1
        << QStringList{"G10L81 P401 Q5041", "G10L81 P402 Q5042", "G54", "G4 P1",
                       "G90 G0 X#401 Y#402", "M482", "G55", "G4 P1", "G90 G0 X#401 Y#402", "M482"}
        << "M482: Run Batch Centring (REPEAT 2) for External Y. Are you sure?";
    // The batch macros are asked for, but one repeat makes no batch, so both the macro and the
    // question are those of a single run.
    QTest::newRow("one repeat is single") << 3 << 1 << 1 << QStringList{"M450"}
                                          << "M450: Run Centring for External rect shape. Are you sure?";
    QTest::newRow("negative repeats are single")
        << 2 << -4 << 1 << QStringList{"M441"}
        << "M441: Run Centring for External round shape. Are you sure?";
    QTest::newRow("internal kinds never batch") << 4 << 5 << 1 << QStringList{"M448"}
                                                << "M448: Run Centring for Internal X. Are you sure?";
}

void TstCentringWizard::batches()
{
    QFETCH(int, kind);
    QFETCH(int, repeats);
    QFETCH(int, batchMacros);
    QFETCH(QStringList, tail);
    QFETCH(QString, question);
    CentringRig rig;
    // Variable 9820 holds the number of repeats, and a 1 in 9821 chooses the batch macros. Both
    // are set before the run that reads them.
    rig.cnc.setVariable(9820, repeats);
    rig.cnc.setVariable(9821, batchMacros);
    CentringTabRoundHole page(nullptr, 40, kind);
    fillCentringPage(page);
    page.play();
    const QStringList lines = rig.last().lines;
    // Compares the end of the list only; the parameter lines in front of it are checked in full by
    // playLines.
    QCOMPARE(lines.mid(lines.size() - tail.size()), tail);
    // The parameters come before the first repeat.
    QVERIFY(lines.indexOf(QRegularExpression("G10L80 P50 Q.*")) < lines.size() - tail.size());
    QCOMPARE(rig.last().question, question);
}

void TstCentringWizard::centerRef()
{
    CentringRig rig;
    // The message box shares one content object, so this reference shows whichever message is up
    // at the moment.
    const KMessageBoxContent &ok = KMessageBox::Content_Ok;
    CentringTabRoundHole page(nullptr, 40, 0);
    fillCentringPage(page);
    page.field(F::SizeX)->setText(QString());
    page.centerRef();
    // An empty diameter is reported in a message box of its own and the confirmation is not
    // reached.
    QCOMPARE(rig.asks(), 0);
    QVERIFY(ok.currentBox && ok.currentBox->isVisible());
    QCOMPARE(ok.label->text(), QStringLiteral("\nCannot run: Hole diameter is empty."));
    // Closes the message before the next attempt, so that the run below starts without a box left
    // open.
    ok.currentBox->accept();

    page.field(F::SizeX)->setText(QStringLiteral("20"));
    page.centerRef();
    QCOMPARE(rig.asks(), 1);
    QCOMPARE(rig.last().question, QStringLiteral("M470: Move to the Hole Center. Are you sure?"));
    // The speeds come in another order than in play(): fast, slow, then probe. The text differs as
    // well, with a blank after G10L80, so the two lists cannot share expected values. The diameter
    // 20 fills both P50 and P51.
    QCOMPARE(rig.last().lines,
             (QStringList{"G10L80 P20Q1000(Fast Speed)", "G10L80 P21Q100(Slow Speed)",
                          "G10L80 P23Q300(1st Probe Speed)", "G10L80 P25Q200(Rebound)",
                          "G10L80 P50 Q2000", "G10L80 P51 Q2000",
                          "M470 (Move to the Hole Center)"}));

    // A page never validated is checked before it runs: empty speeds run nothing.
    CentringTabRoundHole fresh(nullptr, 40, 0);
    fresh.field(F::SizeX)->setText(QStringLiteral("20"));
    fresh.field(F::Gap)->setText(QStringLiteral("1"));
    // setText does not validate, so the page still reports itself valid although its speeds are
    // empty. centerRef therefore has to check for itself and cannot rely on this flag.
    QVERIFY(fresh.isValid());
    fresh.centerRef();
    QCOMPARE(rig.asks(), 1);
    QVERIFY(!fresh.isValid());
    QCOMPARE(fresh.field(F::SpeedXY)->palette().color(QPalette::Window),
             QColor(CentringTabRoundHole::WrongColour));
}

void TstCentringWizard::console()
{
    CentringRig rig;
    // The console looks at no field: an empty page raises and lowers it.
    CentringTabRoundHole page(nullptr, 40, 8);
    page.consoleUp();
    QCOMPARE(rig.last().question, QStringLiteral("M469: Probe Console Up. Are you sure?"));
    QCOMPARE(rig.last().lines, QStringList{"M469 (Probe Console Up)"});
    page.consoleDown();
    QCOMPARE(rig.last().question, QStringLiteral("M468: Probe Console Down. Are you sure?"));
    // The list holds the new line alone; the one from the raise before it is gone.
    QCOMPARE(rig.last().lines, QStringList{"M468 (Probe Console Down)"});
    // The round buttons reach the same slots.
    emit page.consoleUpButton()->QAbstractButton::pressed();
    QCOMPARE(rig.asks(), 3);
    QCOMPARE(rig.last().lines, QStringList{"M469 (Probe Console Up)"});
}

void TstCentringWizard::openBoxStartsNothing()
{
    CentringRig rig;
    CentringTabRoundHole page(nullptr, 40, 0);
    fillCentringPage(page);
    page.consoleDown();
    // A copy and not a reference, which would follow a replaced list and make the comparison below
    // prove nothing.
    const QStringList pending = rig.cnc.confirmedDirectRun;
    // The open box keeps its own lines: a second press neither asks nor replaces them.
    rig.screens.dialogs.boxOpen = true;
    page.play();
    page.consoleUp();
    QCOMPARE(rig.asks(), 1);
    QCOMPARE(rig.cnc.confirmedDirectRun, pending);
}

void TstCentringWizard::missingMacroIsTold_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<int>("key"); // 0 the move to the hole centre, 1 the run, 2 console up
    QTest::addColumn<QString>("text");
    const QString generate =
        QStringLiteral("\nThe probing macro %1 is not generated yet: press Generate All Probing "
                       "Macros.");
    QTest::newRow("move to the hole centre, M470") << "M470" << 0 << generate.arg("M470");
    QTest::newRow("round hole, M440") << "M440" << 1 << generate.arg("M440");
    // The console macro gets another text, since it is expected in the profile's macros folder and
    // not from the generator.
    QTest::newRow("console up, M469")
        << "M469" << 2
        << QStringLiteral("\nThe macro M469 is missing from the profile's macros folder.");
}

// A fresh profile has no probing macros until the operator generates them: the key says which
// macro is missing at level 1 and asks nothing; with the macro there it asks as before.
void TstCentringWizard::missingMacroIsTold()
{
    QFETCH(QString, missing);
    QFETCH(int, key);
    QFETCH(QString, text);
    const KMessageBoxContent &ok = KMessageBox::Content_Ok;
    for (const bool there : {false, true}) {
        // A new rig for each pass, so that the count of questions and the macro list start afresh.
        CentringRig rig(there ? QString() : missing);
        // Checks the premise first: without it a wrongly filled list could pass for the right
        // behaviour.
        QCOMPARE(bool(rig.cnc.macroList()->findMacro(missing)), there);
        CentringTabRoundHole page(nullptr, 40, 0);
        fillCentringPage(page);
        if (key == 0)
            page.centerRef();
        else if (key == 1)
            page.play();
        else
            page.consoleUp();
        if (!there) {
            QCOMPARE(rig.asks(), 0);
            QVERIFY(rig.cnc.confirmedDirectRun.isEmpty());
            QVERIFY(ok.currentBox && ok.currentBox->isVisible());
            QCOMPARE(ok.label->text(), text);
            ok.currentBox->accept();
            continue;
        }
        QCOMPARE(rig.asks(), 1);
        // startsWith, because the moves to the centre and of the console add a remark after the
        // number, as in "M470 (Move to the Hole Center)", while play() ends with the bare macro.
        QVERIFY(rig.last().lines.last().startsWith(missing));
    }
}

void TstCentringWizard::wizardPlaysThePageShown()
{
    CentringRig rig;
    KXmlItem item;
    CentringWizard wizard(nullptr, 40, &item);
    // Not shown: no page is visible, nothing runs.
    wizard.play();
    QCOMPARE(rig.asks(), 0);
    wizard.resize(900, 300);
    wizard.show();
    // Every page gets values, so the macro that comes out depends on the page shown and not on
    // which page happens to be filled.
    for (QWidget *page : wizard.tabPages())
        fillCentringPage(*qobject_cast<CentringTabRoundHole *>(page));
    emit wizard.playButton()->QAbstractButton::pressed();
    QCOMPARE(rig.asks(), 1);
    QCOMPARE(rig.last().lines.last(), QStringLiteral("M440"));
    // Stored on the run.
    KXmlItem *stored = rig.cnc.getItem(QStringLiteral("cnc-centring-dialog-round-int"));
    QVERIFY(stored);
    QCOMPARE(stored->attribute(QStringLiteral("size-x")), QStringLiteral("20"));

    // Changes the page as a press on its tab would. The wizard then has to run page 8, the right
    // edge with M443, and not the page it ran before.
    wizard.tabBar()->buttonClicked(8);
    QVERIFY(wizard.tabPages().at(8)->isVisible());
    QVERIFY(!wizard.tabPages().at(0)->isVisible());
    wizard.play();
    QCOMPARE(rig.asks(), 2);
    QCOMPARE(rig.last().lines.last(), QStringLiteral("M443"));
}

// The generated moc source is included below because the class with Q_OBJECT is defined in this
// source file and not in a header.
ZEL_TEST(TstCentringWizard)
#include "tst_centringwizard.moc"
