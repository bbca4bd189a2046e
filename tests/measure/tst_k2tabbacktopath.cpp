/*
 * Sets the widgets of the page as an operator would, lets it compose its macro and compares the
 * preview line by line with a fixed opening, the lines the choices should give and a fixed
 * closing. Further tests follow the same choices into the stored configuration item, into a newly
 * made page and into the saved macro file. Each test runs between init and cleanup on its own
 * profile and core object. The page is not made there but by showPage, so a test can prepare the
 * stored item before the page reads it.
 */
#include "macroprofilerig.h"
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <measure/wizards/k2tabbacktopath.h>
#include <screen/kombobox.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>
#include <memory>

// The back-to-path page on a real core object over a temporary profile: the macro it composes
// from its choices, what accept stores and init loads back, and the saved M990 that the core
// object's back-to-path run calls.
class TstK2TabBackToPath : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void defaultsGiveTheFixedLines();
    void incrementalLiftTwoMovesAndMoveDown();
    void liftChoices_data();
    void liftChoices();
    void moveDownForms_data();
    void moveDownForms();
    void storedAndLoadedBack();
    void storedNames_data();
    void storedNames();
    void savedMacroIsTheBackToPathRun();

private:
    // The page stays owned by m_page; the returned pointer is good until the next showPage or
    // cleanup.
    K2TabBackToPath *showPage();
    // Works on m_page, so showPage must come first. The argument has to be the id of a button in
    // the group, since button() gives null for an unknown id.
    void check(int lift) { m_page->liftGroup->button(lift)->setChecked(true); }

    // Declared in the order they depend on each other: the page uses the core object, which works
    // on the profile of the rig.
    std::unique_ptr<MacroProfileRig> m_rig;
    std::unique_ptr<ZelCNC> m_cnc;
    std::unique_ptr<K2TabBackToPath> m_page;
};

namespace
{

// The preview's lines; each composed line ends by a line break, so the last piece is empty.
QStringList backToPathLines(const K2TabBackToPath *page)
{
    QStringList all = page->preview->toPlainText().split('\n');
    // Just one empty piece is dropped, so an extra blank line at the end of the macro would still
    // fail a comparison.
    if (!all.isEmpty() && all.last().isEmpty())
        all.removeLast();
    return all;
}

// Compared character by character, spelling and brackets included. The unit is stored in register
// 899 before G21 sets millimetres; the other way round the stored unit would be the new one.
const QStringList BackToPathOpening = {
    "(Move back to toolpath)",
    "(5461...5466)-Destination point)",
    "(5421...5428)-Work area min point)",
    "(5431...5438)-Work area max point)",
    "G10 L81 P899 Q4006 (Store Currrent Unit in register 899)",
    "G21",
};
// The unit comes back from register 899 before M02, which ends the program.
const QStringList BackToPathClosing = {"G[#899] (Restore Units)", "M02"};

} // namespace

void TstK2TabBackToPath::init()
{
    // The rig comes first so that the core object starts on the temporary profile.
    m_rig = std::make_unique<MacroProfileRig>();
    m_cnc = std::make_unique<ZelCNC>();
    QVERIFY(m_cnc->macroList());
}

void TstK2TabBackToPath::cleanup()
{
    // Users go before what they use: page, core object, then profile.
    m_page.reset();
    m_cnc.reset();
    m_rig.reset();
}

K2TabBackToPath *TstK2TabBackToPath::showPage()
{
    // On a second call the new page is built before the assignment deletes the old one; a test
    // that wants the old page gone first resets m_page itself.
    m_page = std::make_unique<K2TabBackToPath>(nullptr);
    // The page has to be visible, because accept on a hidden page stores nothing.
    m_page->show();
    QCoreApplication::processEvents();
    return m_page.get();
}

void TstK2TabBackToPath::defaultsGiveTheFixedLines()
{
    K2TabBackToPath *page = showPage();
    // With no lift, no axis and no move down chosen, just the heading of the move is left between
    // the fixed parts.
    page->generate();
    QCOMPARE(backToPathLines(page),
             BackToPathOpening + QStringList{"(Move to toolpath position)"} + BackToPathClosing);
}

void TstK2TabBackToPath::incrementalLiftTwoMovesAndMoveDown()
{
    K2TabBackToPath *page = showPage();
    // The lift switches to G91, so each later move must state G90 again, or its coordinates would
    // be added to the current position.
    check(K2TabBackToPath::LiftIncremental);
    page->liftHeight->setText("5");
    // The index of an axis box picks the register: 0 gives X from #5461, 1 gives Y from #5462, 2
    // gives Z from #5463. The boxes of move1 share one line, and those of move2 make the next.
    page->move1[0]->setChecked(true);
    page->move1[1]->setChecked(true);
    page->move2[2]->setChecked(true);
    page->moveDown->setChecked(true);
    page->moveDownGap->setText("2");
    page->moveDownSpeed->setText("500");
    page->generate();
    const QStringList expected = BackToPathOpening +
                                 QStringList{
                                     "(Lift tool up to safe position:incremental)",
                                     "N01 G91 G0 Z 5",
                                     "(Move to toolpath position)",
                                     "G90 G0 X [#5461] Y [#5462] ",
                                     "G90 G0 Z [#5463] ",
                                     "G90 G0 Z [ #5463 + 2 ] F500",
                                 } +
                                 BackToPathClosing;
    // 6 opening lines, 6 composed ones and 2 closing ones; this guards the expected list itself.
    QCOMPARE(expected.size(), 14);
    QCOMPARE(backToPathLines(page), expected);
    // Composed with CR LF after every line, the editor shows them as lines.
    QVERIFY(!page->preview->toPlainText().contains('\r'));
}

void TstK2TabBackToPath::liftChoices_data()
{
    QTest::addColumn<int>("lift");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QStringList>("expected");
    const QStringList move = {"(Move to toolpath position)"};
    QTest::newRow("absolute 10") << int(K2TabBackToPath::LiftAbsolute) << "10"
                                 << ""
                                 << BackToPathOpening +
                                        QStringList{"(Lift tool up to safe position:absolute)",
                                                    "N01 G90 G0 Z 10"} +
                                        move + BackToPathClosing;
    // #5433 is the third of the work area maximum registers, so Z; the move ends 0.5 below it in
    // machine coordinates (G53), and the typed 10 appears nowhere.
    QTest::newRow("top ignores the height")
        << int(K2TabBackToPath::LiftToTop) << "10"
        << ""
        << BackToPathOpening +
               QStringList{"(Lift tool up to The Machine Top Position)",
                           "N01 G90 G53 G0 Z[#5433 - 0.5]"} +
               move + BackToPathClosing;
    QTest::newRow("no lift") << int(K2TabBackToPath::NoLift) << "10"
                             << "" << BackToPathOpening + move + BackToPathClosing;
    // "5 mm" does not count as a number, so the whole lift is left out, its heading too.
    QTest::newRow("incremental, no number") << int(K2TabBackToPath::LiftIncremental) << "5 mm"
                                            << "" << BackToPathOpening + move + BackToPathClosing;
    // The height goes in as typed: its leading space follows the one after Z, hence two spaces.
    // The header is split at the semicolons, its empty piece is dropped, and its lines come before
    // the opening.
    QTest::newRow("none checked, a number: absolute")
        << 0 << " 7.5"
        << "M5;;G4 P1"
        << QStringList{"M5", "G4 P1"} + BackToPathOpening +
               QStringList{"(Lift tool up to safe position:absolute)", "N01 G90 G0 Z  7.5"} + move +
               BackToPathClosing;
}

void TstK2TabBackToPath::liftChoices()
{
    QFETCH(int, lift);
    QFETCH(QString, height);
    QFETCH(QString, header);
    QFETCH(QStringList, expected);
    K2TabBackToPath *page = showPage();
    // 0 stands for no choice made and must not reach check.
    if (lift)
        check(lift);
    page->liftHeight->setText(height);
    page->header->setText(header);
    page->generate();
    QCOMPARE(backToPathLines(page), expected);
    // The height can be edited for both typed lifts and also while no choice is checked.
    QCOMPARE(page->liftHeight->isEnabled(),
             lift != K2TabBackToPath::LiftToTop && lift != K2TabBackToPath::NoLift);
}

void TstK2TabBackToPath::moveDownForms_data()
{
    QTest::addColumn<QString>("gap");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("line");
    QTest::newRow("gap and speed") << "1.5"
                                   << "300"
                                   << "G90 G0 Z [ #5463 + 1.5 ] F300";
    // A gap of 0 drops the addend rather than writing "+ 0".
    QTest::newRow("zero gap") << "0"
                              << "300"
                              << "G90 G0 Z [ #5463 ] F300";
    // A negative gap is treated like 0, so the target is never below the path's Z; without a speed
    // there is no F word.
    QTest::newRow("negative gap, no speed") << "-2"
                                            << ""
                                            << "G90 G0 Z [ #5463 ]";
    // A decimal comma makes no number, so "2,5" adds no gap, and "fast" gives no F word.
    QTest::newRow("gap not a number") << "2,5"
                                      << "fast"
                                      << "G90 G0 Z [ #5463 ]";
}

void TstK2TabBackToPath::moveDownForms()
{
    QFETCH(QString, gap);
    QFETCH(QString, speed);
    QFETCH(QString, line);
    K2TabBackToPath *page = showPage();
    // No axis box is checked here; the move down does not depend on them.
    page->moveDown->setChecked(true);
    page->moveDownGap->setText(gap);
    page->moveDownSpeed->setText(speed);
    // The footer is split at semicolons like the header, but lands after the last move and before
    // the unit is restored.
    page->footer->setText("M5;M9");
    page->generate();
    const QStringList expected = BackToPathOpening +
                                 QStringList{"(Move to toolpath position)", line, "M5", "M9"} +
                                 BackToPathClosing;
    QCOMPARE(backToPathLines(page), expected);
    page->moveDown->setChecked(false);
    QVERIFY(!page->moveDownGap->isEnabled());
    QVERIFY(!page->moveDownSpeed->isEnabled());
}

void TstK2TabBackToPath::storedAndLoadedBack()
{
    K2TabBackToPath *page = showPage();
    check(K2TabBackToPath::LiftAbsolute);
    page->liftHeight->setText("12");
    // Indexes 6 and 7 are the axes u and v, stored below as "uv" in path1.
    page->move1[6]->setChecked(true);
    page->move1[7]->setChecked(true);
    page->move2[0]->setChecked(true);
    page->move2[2]->setChecked(true);
    page->moveDown->setChecked(true);
    // Not a number, yet stored as typed; the number check belongs to composing, not to storing.
    page->moveDownGap->setText("x");
    page->moveDownSpeed->setText("400");
    // Outer spaces go and inner runs shrink to one, giving "M5 M9".
    page->header->setText("  M5   M9 ");
    page->accept();
    KXmlItem *item = m_cnc->getItem("macro-config-back-to-path");
    QVERIFY(item);
    QCOMPARE(item->TextValue, QStringLiteral("-"));
    // The order of the pairs counts too: it is compared with the order of the item's attributes
    // below.
    const QList<QPair<QString, QString>> stored = {
        {"move-up", "absolute"}, {"move-up-length", "12"},
        {"move-down-gap", "x"},  {"move-down-speed", "400"},
        {"header", "M5 M9"},     {"footer", ""},
        {"move-down", "yes"},    {"path1", "uv"},
        {"path2", "xz"},         {"macros", "M990;"},
        {"macro", "0"}};
    QStringList order;
    for (const auto &pair : stored) {
        order << pair.first;
        QCOMPARE(item->attribute(pair.first), pair.second);
    }
    // Comparing all names, not just the values, also catches an attribute that is stored but not
    // expected. "value" is taken out because the list above does not hold it.
    QStringList names = itemAttributeNames(item);
    names.removeAll("value");
    QCOMPARE(names, order);

    // A new page loads them back; a hidden page stores nothing.
    m_page.reset();
    // The old page is gone, so what the widgets show now can only come from the stored item.
    page = showPage();
    QCOMPARE(page->liftGroup->checkedId(), int(K2TabBackToPath::LiftAbsolute));
    QCOMPARE(page->liftHeight->text(), QStringLiteral("12"));
    for (int axis = 0; axis < 8; ++axis) {
        QCOMPARE(page->move1[axis]->isChecked(), axis == 6 || axis == 7);
        QCOMPARE(page->move2[axis]->isChecked(), axis == 0 || axis == 2);
    }
    QVERIFY(page->moveDown->isChecked());
    QCOMPARE(page->moveDownSpeed->text(), QStringLiteral("400"));
    QCOMPARE(page->header->text(), QStringLiteral("M5 M9"));
    page->hide();
    page->liftHeight->setText("99");
    page->accept();
    // Still 12, not the 99 typed while hidden.
    QCOMPARE(item->attribute("move-up-length"), QStringLiteral("12"));
}

// A null macro text means the attribute is not set at all, which differs from an index of "0"; a
// null typed text leaves the name box as loaded.
void TstK2TabBackToPath::storedNames_data()
{
    QTest::addColumn<QString>("moveUp");
    QTest::addColumn<QString>("macros");
    QTest::addColumn<QString>("macro");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("storedMacros");
    // M990 is missing from the stored names, so it is added at the end, and without an index it is
    // the current one.
    QTest::newRow("M991 only, no index") << "Top"
                                         << "M991" << QString() << QStringList{"M991", "M990"}
                                         << "M990" << QString() << "M991;M990;";
    // Names are listed and stored in upper case; index 0 picks M990.
    QTest::newRow("lower case, index 0") << "top"
                                         << "m990;m5;"
                                         << "0" << QStringList{"M990", "M5"} << "M990"
                                         << "m7"
                                         << "M990;M5;;M7";
    // The list has two entries, so index 4 selects none and the name box stays empty.
    QTest::newRow("index past the end") << "no"
                                        << "M991;"
                                        << "4" << QStringList{"M991", "M990"} << ""
                                        << "M99"
                                        << "M991;M990;";
}

void TstK2TabBackToPath::storedNames()
{
    QFETCH(QString, moveUp);
    QFETCH(QString, macros);
    QFETCH(QString, macro);
    QFETCH(QStringList, entries);
    QFETCH(QString, current);
    QFETCH(QString, typed);
    QFETCH(QString, storedMacros);
    // The item must exist before showPage, as the page loads its choices from it.
    KXmlItem *item =
        m_cnc->addItem(QStringLiteral("macro-config-back-to-path"), QStringLiteral("-"));
    item->setAttribute("move-up", moveUp);
    item->setAttribute("macros", macros);
    if (!macro.isNull())
        item->setAttribute("macro", macro);
    K2TabBackToPath *page = showPage();
    QStringList listed;
    for (int i = 0; i < page->macroName->count(); ++i)
        listed << page->macroName->itemText(i);
    QCOMPARE(listed, entries);
    QCOMPARE(page->macroName->currentText(), current);
    // Only the exact words check a lift choice.
    QCOMPARE(page->liftGroup->checkedId(), moveUp == "top"  ? int(K2TabBackToPath::LiftToTop)
                                           : moveUp == "no" ? int(K2TabBackToPath::NoLift)
                                                            : -1);
    if (!typed.isEmpty())
        page->macroName->setEditText(typed);
    page->accept();
    QCOMPARE(item->attribute("macros"), storedMacros);
}

// On the factory profile the page offers M990; Save writes the preview there, the macro list
// reads it again, and the back-to-path run's macro is the saved text.
void TstK2TabBackToPath::savedMacroIsTheBackToPathRun()
{
    // Nothing is saved at the start, so the text read at the end must come from Save.
    QVERIFY(m_cnc->macroText('M', 990).isEmpty());
    K2TabBackToPath *page = showPage();
    QCOMPARE(page->macroName->count(), 1);
    QCOMPARE(page->macroName->currentText(), QStringLiteral("M990"));
    page->move1[0]->setChecked(true);
    page->generate();
    // Created after generate and right before the click, so that the reload counted below belongs
    // to Save.
    MessageCollector messages;
    page->saveButton->click();
    const QByteArray saved = readTestFile(m_rig->macro("M990"));
    // The file holds the preview's text byte for byte, with plain LF line ends.
    QCOMPARE(saved, page->preview->toPlainText().toLatin1());
    QVERIFY(saved.contains("G90 G0 X [#5461] \nG[#899] (Restore Units)\nM02\n"));
    // One reload, which is what lets macroText below return the new text without a restart of the
    // core object.
    QCOMPARE(macroReloads(messages), 1);
    QCOMPARE(m_cnc->macroText('M', 990), backToPathLines(page));
}

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included after it.
ZEL_TEST(TstK2TabBackToPath)
#include "tst_k2tabbacktopath.moc"
