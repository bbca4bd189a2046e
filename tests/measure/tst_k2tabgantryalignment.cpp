/*
 * Exercises the gantry alignment page through its controls: the tests fill them in, compare the
 * macro text the page builds, and check the items it loads from and stores in the core object.
 * QtTest runs init and cleanup around each test function and each data row, so a case starts with
 * its own temporary profile and core object and sees nothing left by the one before. Stored items
 * have to be in m_cnc before the page is shown, and controls have to be changed after it, because
 * showing the page loads the stored values over whatever the controls hold.
 */
#include "macroprofilerig.h"
#include <core/kglobal.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <measure/wizards/k2tabgantryalignment.h>
#include <nc/macrolist.h>
#include <screen/kombobox.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QtTest>
#include <memory>

// The gantry alignment page on a real core object over a temporary profile: the motor word, the
// macro it generates, the items it loads on every show and stores for the selected axis.
class TstK2TabGantryAlignment : public QObject
{
    Q_OBJECT

private slots:
    // QtTest finds these slots by name: a slot ending in _data supplies the rows for the slot of
    // the same name without the suffix, so the two have to be renamed together.
    void init();
    void cleanup();
    void motorWord_data();
    void motorWord();
    void macro_data();
    void macro();
    void limitsHeaderAndFallbacks();
    void everyShowLoadsTheItem();
    void acceptKeepsOnlyTheSelectedAxis();
    void acceptedNames_data();
    void acceptedNames();
    void factoryProfileSavesM131();

private:
    // The returned pointer does not pass ownership. It is valid until cleanup or the next showPage
    // call, either of which destroys the page behind it.
    K2TabGantryAlignment *showPage();
    // X on motor channels 0 and 3 (L word 3072), direction "-", sensors on 2 and 3 (P 770),
    // encoder Z on 4 and 5 (P 1284), move distance 1000, speeds 5000 and 50, gap 2.
    void fillExample(K2TabGantryAlignment *page);

    // The declaration order matters: members are destroyed in reverse, so the page goes before the
    // core object and the core object before the profile, the same order cleanup uses.
    std::unique_ptr<MacroProfileRig> m_rig;
    std::unique_ptr<ZelCNC> m_cnc;
    std::unique_ptr<K2TabGantryAlignment> m_page;
};

namespace
{

// Reads the whole list in display order, so a comparison also catches repeated or misplaced names,
// which a search for single entries would miss.
QStringList gantryEntries(const KomboBox *box)
{
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    return entries;
}

// Builds the form macroText returns: a CR LF after each line, the last one included. An empty list
// gives an empty string.
QString gantryCrLf(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + "\r\n";
    return text;
}

// The names offered when no stored item adds others. Tests compare against them in this order.
const QStringList GantryDefaults{"M131", "M132", "M133", "M134", "M135", "M136"};

} // namespace

// The profile has to exist before the core object is built on it. The check guards the tests that
// go through the macro list; when it fails, QtTest skips the test function.
void TstK2TabGantryAlignment::init()
{
    m_rig = std::make_unique<MacroProfileRig>();
    m_cnc = std::make_unique<ZelCNC>();
    QVERIFY(m_cnc->macroList());
}

// Tears down against the order of construction. The page works on the core object, so it must be
// gone before m_cnc is reset, and the profile has to outlast both.
void TstK2TabGantryAlignment::cleanup()
{
    m_page.reset();
    m_cnc.reset();
    m_rig.reset();
}

// The page gets no parent, so m_page is its only owner. It is not handed the core object either,
// yet it shows the items of m_cnc, so init must have run first. Processing events lets work queued
// by the showing finish before a test reads the controls.
K2TabGantryAlignment *TstK2TabGantryAlignment::showPage()
{
    m_page = std::make_unique<K2TabGantryAlignment>(nullptr);
    m_page->show();
    QCoreApplication::processEvents();
    return m_page.get();
}

// Call this after showPage, as a later show replaces the values again. It also overwrites the
// motor assignment and selects X, so a test that needs another matrix or axis has to set it
// afterwards.
void TstK2TabGantryAlignment::fillExample(K2TabGantryAlignment *page)
{
    // The index is the motor channel and the value the axis it drives. Channels 0 and 3 both hold
    // 0, which makes them the X pair; 3 is assigned to no channel here.
    m_cnc->motor_matrix = {{0, 1, 2, 0, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}};
    page->axis->setCurrentIndex(0);
    page->direction->setCurrentIndex(0);
    // The P word joins a pair of inputs as first + 256 * second: 2 + 256 * 3 = 770 for the
    // sensors, and 4 + 256 * 5 = 1284 for the encoder inputs below.
    page->input1->setValue(2);
    page->input2->setValue(3);
    page->encoderInput1->setValue(4);
    page->encoderInput2->setValue(5);
    page->moveLength->setText("1000");
    page->speed->setText("5000");
    page->slowSpeed->setText("50");
    page->gap->setText("2");
}

// The expected words are sums of fields: 1 if the first channel is reversed, 2 if the second is, 4
// * axis, 64 * first channel and 1024 * second channel. In a matrix entry the low bits name the
// axis and 0x10 marks the channel as reversed.
void TstK2TabGantryAlignment::motorWord_data()
{
    using Matrix = QList<int>;
    QTest::addColumn<Matrix>("matrix");
    QTest::addColumn<int>("axis");
    QTest::addColumn<int>("word");
    // First channel 0, second channel 3, axis 0, nothing reversed: 0 + 0 + 1024 * 3 = 3072.
    // Reversing channel 3 in the next row adds 2.
    QTest::newRow("X on 0 and 3") << Matrix{0, 1, 2, 0, 4, 5, 6, 7} << 0 << 3072;
    QTest::newRow("channel 3 reversed") << Matrix{0, 1, 2, 0x10, 4, 5, 6, 7} << 0 << 3074;
    // With no channel on X both channel fields are filled with 15 and both reverse bits are set: 3
    // + 64 * 15 + 1024 * 15 = 16323.
    QTest::newRow("no channel") << Matrix{1, 1, 2, 3, 4, 5, 6, 7} << 0 << 16323;
    // Entry 1 is -1: bit 1 and bits 10 to 13 set.
    QTest::newRow("one channel") << Matrix{0, 1, 2, 3, 4, 5, 6, 7} << 0 << (2 + 15 * 1024);
    // Y on 2 (reversed) and 5; a third channel is not looked at.
    QTest::newRow("Y on 2 and 5") << Matrix{0, 3, 0x11, 3, 4, 1, 1, 7} << 1
                                  << (1 + 4 * 1 + 64 * 2 + 1024 * 5);
    // The axis field holds 5 for C, so the sum is 1 + 2 + 20 + 384 + 7168 = 7575.
    QTest::newRow("C on 6 and 7, both reversed")
        << Matrix{0, 1, 2, 3, 4, 0, 0x15, 0x15} << 5 << (1 + 2 + 4 * 5 + 64 * 6 + 1024 * 7);
}

// motorWord is static and takes the codes as a plain array of eight bytes, so this test needs no
// page. Each matrix row must therefore have at least eight entries.
void TstK2TabGantryAlignment::motorWord()
{
    QFETCH(QList<int>, matrix);
    QFETCH(int, axis);
    QFETCH(int, word);
    quint8 codes[8];
    for (int channel = 0; channel < 8; ++channel)
        codes[channel] = quint8(matrix.at(channel));
    QCOMPARE(K2TabGantryAlignment::motorWord(codes, axis), word);
}

// The rows differ in one or two settings at a time on top of fillExample, so a failing row points
// at the setting that changed. Both type columns are list indexes: 0 is opened, 1 is closed.
void TstK2TabGantryAlignment::macro_data()
{
    QTest::addColumn<bool>("forward");
    QTest::addColumn<bool>("encoder");
    QTest::addColumn<int>("encoderType");
    QTest::addColumn<int>("sensorType");
    QTest::addColumn<bool>("doubleCheck");
    QTest::addColumn<QString>("gap");
    QTest::addColumn<QString>("tuning");
    QTest::addColumn<QStringList>("lines");
    // Distances are padded to ten characters with four decimals and speeds to eight with two. The
    // blanks are part of the compared text, so they must not be tidied up.
    const QString approach = "G91 G0 X -1000.0000 F  5000.00";
    const QString back = "G91 G0 X  1000.0000 F    50.00";
    // The gap move runs against the direction: with "-" the approach goes to -1000 and the gap of
    // 2 is added as +2, at the full speed and not the slow one.
    const QString gapMove = "G91 G0 X     2.0000 F  5000.00";
    const QString position = "G90 G10L70 P0 X #5451";
    // Aligning backward takes two passes: the fast approach, then a slow return over the same
    // distance that carries the motor word. Opened sensors give M87 L1 and M81 here; the closed
    // row gives L0 and M82.
    QTest::newRow("backward") << false << false << 0 << 0 << false << "2"
                              << "" << QStringList{"M87 L1 P770",    approach, "G04 P0.1",
                                                   "M81 L3072 P770", back,     "G04 P0.1",
                                                   gapMove,          position};
    QTest::newRow("backward, closed")
        << false << false << 0 << 1 << false << "2"
        << "" << QStringList{"M87 L0 P770", approach,   "G04 P0.1", "M82 L3072 P770",
                             back,          "G04 P0.1", gapMove,    position};
    // The encoder replaces the sensors in the return pass only. The approach keeps P770 and the
    // sensor type, while the return takes P1284 and the encoder type, which is why M87 L1 stands
    // beside M82.
    QTest::newRow("backward, encoder closed")
        << false << true << 1 << 0 << false << "2"
        << "" << QStringList{"M87 L1 P770", approach,   "G04 P0.1", "M82 L3072 P1284",
                             back,          "G04 P0.1", gapMove,    position};
    QTest::newRow("backward, encoder opened")
        << false << true << 0 << 1 << false << "2"
        << "" << QStringList{"M87 L0 P770", approach,   "G04 P0.1", "M81 L3072 P1284",
                             back,          "G04 P0.1", gapMove,    position};
    // Aligning forward has a single pass, so the slow speed does not appear. The choice of word is
    // also the other way round from the return pass: opened gives M82 and closed gives M81.
    QTest::newRow("forward ignores the encoder")
        << true << true << 1 << 0 << false << "2"
        << "" << QStringList{"M82 L3072 P770", approach, "G04 P0.1", gapMove, position};
    QTest::newRow("forward, closed")
        << true << false << 0 << 1 << false << "2"
        << "" << QStringList{"M81 L3072 P770", approach, "G04 P0.1", gapMove, position};
    // The check follows the gap move: after M150 the axis goes back by the gap, -2, and then
    // forward by it again, ending where the gap move left it.
    QTest::newRow("double check") << true << false << 0 << 0 << true << "2"
                                  << ""
                                  << QStringList{"M82 L3072 P770", approach,
                                                 "G04 P0.1",       gapMove,
                                                 "M150 L1 P770",   "G91 G0 X    -2.0000 F  5000.00",
                                                 gapMove,          position};
    // A gap this small produces no move, and the double check disappears with it although its box
    // is ticked. A negative gap behaves the same way in the next row.
    QTest::newRow("gap 0.001, double check")
        << true << false << 0 << 0 << true << "0.001"
        << "" << QStringList{"M82 L3072 P770", approach, "G04 P0.1", position};
    QTest::newRow("negative gap") << true << false << 0 << 0 << true << "-2"
                                  << ""
                                  << QStringList{"M82 L3072 P770", approach, "G04 P0.1", position};
    // Unlike the gap, the tuning may be negative, and its sign goes into the move unchanged. The
    // move stands between M79 P0 and M79 P1 for the same motor word.
    QTest::newRow("tuning -0.5") << true << false << 0 << 0 << false << "0"
                                 << "-0.5" << QStringList{"M82 L3072 P770",
                                                          approach,
                                                          "G04 P0.1",
                                                          "M79 L3072 P0",
                                                          "G91 G0 X    -0.5000 F  5000.00",
                                                          "M79 L3072 P1",
                                                          position};
    // Too small a tuning drops the move together with the M79 lines around it. Text that is no
    // number, such as "1,5" with a comma, does the same.
    QTest::newRow("tuning 0.0005")
        << true << false << 0 << 0 << false << "0"
        << "0.0005" << QStringList{"M82 L3072 P770", approach, "G04 P0.1", position};
    QTest::newRow("tuning no number")
        << true << false << 0 << 0 << false << "0"
        << "1,5" << QStringList{"M82 L3072 P770", approach, "G04 P0.1", position};
}

void TstK2TabGantryAlignment::macro()
{
    QFETCH(bool, forward);
    QFETCH(bool, encoder);
    QFETCH(int, encoderType);
    QFETCH(int, sensorType);
    QFETCH(bool, doubleCheck);
    QFETCH(QString, gap);
    QFETCH(QString, tuning);
    QFETCH(QStringList, lines);
    K2TabGantryAlignment *page = showPage();
    fillExample(page);
    page->alignWhileMove->setCurrentIndex(forward ? 1 : 0);
    page->useEncoderZ->setChecked(encoder);
    page->encoderType->setCurrentIndex(encoderType);
    page->sensorType->setCurrentIndex(sensorType);
    page->doubleCheck->setChecked(doubleCheck);
    // Replaces the gap that fillExample entered, so this has to come after that call.
    page->gap->setText(gap);
    page->finalTuning->setText(tuning);
    QCOMPARE(page->macroText(), gantryCrLf(lines));
    page->generateButton->click();
    // The preview holds the same lines, but QTextEdit returns plain text with a single LF between
    // them, hence the different join.
    QCOMPARE(page->preview->toPlainText(), lines.join('\n') + '\n');
    // Generating leaves the tuning as typed, even when it is no number; the move length, speeds
    // and gap show the value used instead.
    QCOMPARE(page->finalTuning->text(), tuning);
}

// Ignoring the limits and resetting the work position wrap and close the body; the direction
// "+" turns the moves but not the final tuning. Fields that are no numbers fall back to the
// axis' rapid speed and show the value used.
void TstK2TabGantryAlignment::limitsHeaderAndFallbacks()
{
    m_cnc->setGVariable(7042, 2500.5);
    K2TabGantryAlignment *page = showPage();
    fillExample(page);
    // Set after fillExample, which writes its own matrix. Y now sits on channels 1 and 3, so the
    // motor word is 4 * 1 + 64 * 1 + 1024 * 3 = 3140.
    m_cnc->motor_matrix = {{0, 1, 2, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}};
    page->axis->setCurrentIndex(1);
    page->direction->setCurrentIndex(1);
    page->ignoreLimits->setChecked(true);
    page->resetWorkPosition->setChecked(true);
    // Semicolons split header and footer into lines. The empty part between the two semicolons
    // gives no line, while the blank after G21 is kept.
    page->header->setText("(gantry);;G21 ");
    page->footer->setText(";M30");
    page->moveLength->setText("long");
    page->speed->clear();
    page->slowSpeed->setText("slow");
    page->gap->setText("gap");
    page->finalTuning->setText("0.25");
    // The order is header, limits off (Q1), moves, position, work position, limits back (Q0),
    // footer. There is no gap move, as the gap fell back to 0, and the tuning stays at +0.25
    // although the direction is "+".
    QCOMPARE(
        page->macroText(),
        gantryCrLf({"(gantry)", "G21 ", "G10 L80 P5521 Q1", "G10 L80 P5525 Q1", "M87 L1 P770",
                    "G91 G0 Y  1000.0000 F  2500.50", "G04 P0.1", "M81 L3140 P770",
                    "G91 G0 Y -1000.0000 F    25.00", "G04 P0.1", "M79 L3140 P0",
                    "G91 G0 Y     0.2500 F  2500.50", "M79 L3140 P1", "G90 G10L70 P0 Y #5452",
                    "G90 G10L70 P#5220 Y #5452", "G10 L80 P5521 Q0", "G10 L80 P5525 Q0", "M30"}));
    QCOMPARE(page->moveLength->text(), QStringLiteral("1000"));
    QCOMPARE(page->speed->text(), QStringLiteral("2500.5"));
    // A hundredth of 2500.5. The field shows all the decimals, while the macro prints the
    // two-decimal form 25.00.
    QCOMPARE(page->slowSpeed->text(), QStringLiteral("25.005"));
    QCOMPARE(page->gap->text(), QStringLiteral("0"));
}

// Every show loads the first item of x to c, then u, v, w, into the controls, edits not stored
// are lost, and the names are not repeated. An item of u keeps the axis list's selection.
void TstK2TabGantryAlignment::everyShowLoadsTheItem()
{
    // The value 1 is a position in the list of names: after loading, entry 1 of M9, M131, M132 and
    // so on is the current one.
    KXmlItem *item = m_cnc->addItem(QStringLiteral("macro-config-gantry-align-b"), 1);
    const QList<QPair<QString, QString>> attributes{
        {"header", "(a);(b)"},     {"direction", "+"},       {"sensing-direction", "Forward"},
        {"use-encoder-z", "yes"},  {"z-input1", "0x10"},     {"z-input2", "010"},
        {"z-pins", "closed"},      {"input1", "12"},         {"input2", "x"},
        {"pins", "Closed"},        {"ignore-limits", "yes"}, {"double-check", "yes"},
        {"reset-work-pos", "yes"}, {"move-length", "250.5"}, {"gap", "1,5"},
        {"final-tuning", "-0.2"},  {"speed", "4000"},        {"slow-speed", "40"},
        {"macros", "m9;M131"}};
    for (const auto &attribute : attributes)
        item->setAttribute(attribute.first, attribute.second);
    // Both items are present at the first show, and B has to win over u.
    m_cnc->addItem(QStringLiteral("macro-config-gantry-align-u"), 0);
    K2TabGantryAlignment *page = showPage();
    QCOMPARE(page->axis->currentText(), QStringLiteral("B"));
    QCOMPARE(page->header->text(), QStringLiteral("(a);(b)"));
    QCOMPARE(page->direction->currentIndex(), 1);
    QCOMPARE(page->alignWhileMove->currentIndex(), 1);
    QVERIFY(page->useEncoderZ->isChecked());
    // Input numbers are read with their C prefix: "0x10" is 16 and "010" is octal, so 8. Text that
    // is no number, like the "x" of input2, gives 0.
    QCOMPARE(page->encoderInput1->value(), 16);
    QCOMPARE(page->encoderInput2->value(), 8);
    QCOMPARE(page->encoderType->currentIndex(), 1);
    QCOMPARE(page->input1->value(), 12);
    QCOMPARE(page->input2->value(), 0);
    // The stored word is matched with its case: "Closed" is not recognised and leaves the first
    // entry, while "closed" selected the second one for the encoder.
    QCOMPARE(page->sensorType->currentIndex(), 0);
    QVERIFY(page->ignoreLimits->isChecked());
    QVERIFY(page->doubleCheck->isChecked());
    QVERIFY(page->resetWorkPosition->isChecked());
    QCOMPARE(page->moveLength->text(), QStringLiteral("250.5"));
    QCOMPARE(page->gap->text(), QString());
    QCOMPARE(page->finalTuning->text(), QStringLiteral("-0.2"));
    const QStringList names{"M9", "M131", "M132", "M133", "M134", "M135", "M136"};
    // The stored "m9" is listed in upper case ahead of the defaults, and the stored M131 is not
    // listed a second time.
    QCOMPARE(gantryEntries(page->macroName), names);
    QCOMPARE(page->macroName->currentText(), QStringLiteral("M131"));

    page->moveLength->setText("9");
    page->macroName->setCurrentIndex(4);
    page->hide();
    // No events are processed before the checks, so loading has to be finished when show returns.
    page->show();
    QCOMPARE(page->moveLength->text(), QStringLiteral("250.5"));
    QCOMPARE(gantryEntries(page->macroName), names);
    QCOMPARE(page->macroName->currentText(), QStringLiteral("M131"));

    // The item of u loads; the axis list keeps its selection.
    m_cnc->removeItem("macro-config-gantry-align-b");
    page->axis->setCurrentIndex(2);
    page->hide();
    page->show();
    QCOMPARE(page->axis->currentText(), QStringLiteral("Z"));
    // The item of u has no attributes, so the header is emptied and M9 from the previous item is
    // gone from the list.
    QCOMPARE(page->header->text(), QString());
    QCOMPARE(gantryEntries(page->macroName), GantryDefaults);
}

// Storing removes the items of x to c and writes the selected axis' item afresh, its attributes
// in the page's order; a number field that is no number is left out. Hidden, nothing changes.
void TstK2TabGantryAlignment::acceptKeepsOnlyTheSelectedAxis()
{
    for (const char *letter : {"x", "c", "w"})
        m_cnc->addItem(QStringLiteral("macro-config-gantry-align-") + letter, 0)
            ->setAttribute("old", "1");
    K2TabGantryAlignment *page = showPage();
    QCOMPARE(page->axis->currentText(), QStringLiteral("X"));
    fillExample(page);
    page->axis->setCurrentIndex(3);
    page->hide();
    // The page is hidden, so this call must leave the item of x in place and create none for a,
    // although A is selected.
    page->accept();
    QVERIFY(m_cnc->getItem("macro-config-gantry-align-x"));
    QVERIFY(!m_cnc->getItem("macro-config-gantry-align-a"));
    page->show();
    // Showing the page again loaded the item of x over the controls, so they are filled once more.
    // fillExample selects X, so A has to be chosen after it.
    fillExample(page);
    page->axis->setCurrentIndex(3);
    page->header->setText("  (a)   (b) ");
    page->direction->setCurrentIndex(1);
    page->alignWhileMove->setCurrentIndex(1);
    page->encoderType->setCurrentIndex(1);
    page->doubleCheck->setChecked(true);
    page->gap->setText("wide");
    page->finalTuning->clear();
    page->macroName->setCurrentIndex(2);
    page->accept();
    QVERIFY(!m_cnc->getItem("macro-config-gantry-align-x"));
    QVERIFY(!m_cnc->getItem("macro-config-gantry-align-c"));
    QVERIFY(m_cnc->getItem("macro-config-gantry-align-w"));
    KXmlItem *item = m_cnc->getItem("macro-config-gantry-align-a");
    QVERIFY(item);
    // The value is the index of the selected macro name, 2 here, the counterpart of what loading
    // reads.
    QCOMPARE(item->Value, 2.0);
    // The names gap and final-tuning are missing between move-length and speed, because one field
    // held "wide" and the other was empty.
    QCOMPARE(itemAttributeNames(item),
             (QStringList{"header", "footer", "direction", "sensing-direction", "use-encoder-z",
                          "z-input1", "z-input2", "z-pins", "input1", "input2", "pins",
                          "ignore-limits", "double-check", "reset-work-pos", "move-length", "speed",
                          "slow-speed", "macros"}));
    // Storing trims the ends of the header and reduces inner runs of blanks to one.
    QCOMPARE(item->attribute("header"), QStringLiteral("(a) (b)"));
    QCOMPARE(item->attribute("direction"), QStringLiteral("+"));
    QCOMPARE(item->attribute("sensing-direction"), QStringLiteral("Forward"));
    QCOMPARE(item->attribute("use-encoder-z"), QStringLiteral("no"));
    QCOMPARE(item->attribute("z-input1"), QStringLiteral("4"));
    QCOMPARE(item->attribute("z-input2"), QStringLiteral("5"));
    QCOMPARE(item->attribute("z-pins"), QStringLiteral("closed"));
    QCOMPARE(item->attribute("input2"), QStringLiteral("3"));
    QCOMPARE(item->attribute("pins"), QStringLiteral("opened"));
    QCOMPARE(item->attribute("double-check"), QStringLiteral("yes"));
    QCOMPARE(item->attribute("move-length"), QStringLiteral("1000"));
    QCOMPARE(item->attribute("slow-speed"), QStringLiteral("50"));
}

// The stored list ends with a semicolon, and a typed name is added behind another one, hence the
// double semicolon. M13 is found within M131 and adds nothing; m13 in lower case is not found, so
// it is appended, in upper case.
void TstK2TabGantryAlignment::acceptedNames_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("macros");
    QTest::newRow("typed M13, inside M131") << "M13"
                                            << "M131;M132;M133;M134;M135;M136;";
    QTest::newRow("typed m7") << "m7"
                              << "M131;M132;M133;M134;M135;M136;;M7";
    // The entries' text is searched as the list holds it.
    QTest::newRow("typed m13") << "m13"
                               << "M131;M132;M133;M134;M135;M136;;M13";
}

void TstK2TabGantryAlignment::acceptedNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, macros);
    K2TabGantryAlignment *page = showPage();
    page->macroName->setEditText(typed);
    page->accept();
    // The profile has no items for this page, so the axis stays at X and the result lands in its
    // item.
    KXmlItem *item = m_cnc->getItem("macro-config-gantry-align-x");
    QVERIFY(item);
    QCOMPARE(item->attribute("macros"), macros);
}

// A profile without the page's items offers M131 to M136; Generate and Save write M131.
void TstK2TabGantryAlignment::factoryProfileSavesM131()
{
    K2TabGantryAlignment *page = showPage();
    QCOMPARE(gantryEntries(page->macroName), GantryDefaults);
    // With the name emptied, Generate has to fill in M131 itself, so the later check does not just
    // see the initial selection.
    page->macroName->setEditText(QString());
    fillExample(page);
    page->generateButton->click();
    QCOMPARE(page->macroName->currentText(), QStringLiteral("M131"));
    // Created after Generate and right before Save, so that the one reload counted belongs to
    // saving.
    MessageCollector messages;
    page->saveButton->click();
    QCOMPARE(macroReloads(messages), 1);
    const QByteArray saved = readTestFile(m_rig->macro("M131"));
    // The file is compared with the preview and not with macroText, so its lines end in a single
    // LF.
    QCOMPARE(saved, page->preview->toPlainText().toLatin1());
    QVERIFY(saved.startsWith("M87 L1 P770\nG91 G0 X -1000.0000 F  5000.00\n"));
    // Writing the file is not enough: the running macro list must know the new macro as well.
    QVERIFY(m_cnc->macroList()->findMacro("M131"));
}

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included at the
// end; without it the meta-object code would be missing when linking.
ZEL_TEST(TstK2TabGantryAlignment)
#include "tst_k2tabgantryalignment.moc"
