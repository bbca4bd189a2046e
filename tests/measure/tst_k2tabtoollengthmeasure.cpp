/*
 * Drives the tool length page through its widgets and compares the generated G-code, the stored
 * items, the G-variables and the written files with literal expectations. A test first stores the
 * items it needs and then calls showPage(), because showing the page is what loads them. After
 * that it fills widgets, triggers generating, accepting or saving, and reads the result from the
 * preview, the core object or the profile folder. Expected macros are kept as line lists and
 * joined in two ways: CR LF for what the macro functions and M425 produce, bare LF for the preview
 * and Save.
 */
#include "macroprofilerig.h"
#include <core/kglobal.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <measure/wizards/k2tabtoollengthmeasure.h>
#include <nc/macrolist.h>
#include <plc/kplcbuilder.h>
#include <screen/kombobox.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <memory>

// The tool length measuring page on a real core object over a temporary profile: the three
// measuring macros, the macro M425, the sensor protection's PLC sources and popup, what accept
// stores and what a show loads, and the files written and refused.
class TstK2TabToolLengthMeasure : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each test function and around each row of
    // macroLines(), so settings made by one row do not reach the next.
    void init();
    void cleanup();
    void emptyFieldsGiveTheStandardMacro();
    void standardMacroWithItsOptions();
    void v2Macro();
    void fakeMacroWritesNoProtection();
    // Qt Test pairs this slot with macroLines() by the suffix _data and runs it first to fill the
    // table of rows.
    void macroLines_data();
    void macroLines();
    void m425Macro();
    void acceptStoresTheSettings();
    void emptySetterFieldRemovesTheItems();
    void hiddenPageStoresNothing();
    void showLoadsTheStoredSettings();
    void showPushesTheSensorOnlyWhileIdle();
    void showingAgainKeepsTheNames();
    void loweringAndToolChangeExclusive();
    void savedMacroHasLineFeeds();
    void failedWritesReloadNothing();
    void previewLoadsTheFile();
    void sensorProtectionCompiles();

private:
    // Builds and shows a page and hands out a plain pointer; m_page stays the owner, so the
    // pointer is good until cleanup() or another showPage().
    K2TabToolLengthMeasure *showPage();

    // Members are destroyed from the last to the first, so even without cleanup() the page would
    // go before the core object and the core object before the profile.
    std::unique_ptr<MacroProfileRig> m_rig;
    std::unique_ptr<ZelCNC> m_cnc;
    std::unique_ptr<K2TabToolLengthMeasure> m_page;
};

namespace toollengthtest
{

// Ends each line with CR LF, the last one included, at one byte per character: {"M5", "M02"}
// becomes "M5\r\nM02\r\n", 9 bytes.
QByteArray toolLengthCrLf(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

// The same lines as the preview returns them. QTextEdit takes CR LF as one line break and
// toPlainText() gives it back as a single LF. The last line has its LF too, since the generated
// text ends in a line break.
QString toolLengthLf(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QLatin1Char('\n');
    return text;
}

// With nothing ticked the G28.2 line holds just Z0 and the move to the sensor has no axis words.
// The default speeds 1000 and 3000 carry the label "(SpeedZ)"; a typed speed gets "(Speed Z)" or
// "(Speed XY)" instead, so the label shows which way a line came about. Comparison is character by
// character, blanks included.
const QStringList EmptyStandard{
    "G10 L81 P899 Q4006 (Store Currrent Unit in register 899)",
    "G21 (Set mm units)",
    "(Tool length measure macro)",
    "(#20 is fast speed motion length)",
    "(#5421...#5428 - Work area Min)",
    "(#5431...#5438 - Work area Max)",
    "(#5471...#5479 - Tool Setter position)",
    "#100=1000 (SpeedZ)",
    "#101=3000 (SpeedZ)",
    "G28.2 Z0(save current position into Register1.Z)",
    "G90 G53 G0 Z[#5433-1.0] F#100 (Lift to safe position)",
    "G90 G53 G0 F#101 (Move to Tool Sensor Position)",
    "G90 G53 G38.9 Z[#5473 - 20] F30",
    "G90 G53 G0 Z[#5433-1.0] F#100",
    "(Move up to safe position)",
    "G90 G53 G28.5 F#101(move back to saved XY/Register1.XY)",
    "G[#899] (Restore Units)",
    "M02",
};

const QByteArray M111Bytes("main()\n{\nexit(99);\n};\n");

// The order counts: the list is compared as a whole with the names in the order in which the item
// returns them.
const QStringList Popup24Attributes{
    "position",     "header",         "message",        "footer",       "K",
    "headerWidth",  "messageWidth",   "footerWidth",    "headerHeight", "messageHeight",
    "footerHeight", "headerFontSize", "footerFontSize", "fontSize",     "buttonImage",
    "buttonWidth",  "buttonHeight",   "buttonAction",   "width",        "height",
    "timeout"};

} // namespace toollengthtest

void TstK2TabToolLengthMeasure::init()
{
    // The rig comes first so that the temporary profile is in place when the core object is
    // constructed.
    m_rig = std::make_unique<MacroProfileRig>();
    m_cnc = std::make_unique<ZelCNC>();
    QVERIFY(m_cnc->macroList());
    // The tests read isActive() of this timer to see whether the page restarted the push, so it
    // has to be at rest before the page is made.
    m_cnc->configure1Timer()->stop();
}

void TstK2TabToolLengthMeasure::cleanup()
{
    // Takes things down in the reverse order of init(). Resetting an empty pointer does nothing,
    // which sensorProtectionCompiles() relies on after releasing the page and the core object
    // itself.
    m_page.reset();
    m_cnc.reset();
    m_rig.reset();
}

K2TabToolLengthMeasure *TstK2TabToolLengthMeasure::showPage()
{
    m_page = std::make_unique<K2TabToolLengthMeasure>();
    // The page has to be visible for two reasons: the show loads the stored settings, and accept()
    // on a hidden page stores nothing.
    m_page->show();
    return m_page.get();
}

// Nothing ticked, nothing typed, no item stored: the header-less standard macro in mm, its lines
// ended by CR LF, and the sensor protection written beside it.
void TstK2TabToolLengthMeasure::emptyFieldsGiveTheStandardMacro()
{
    K2TabToolLengthMeasure *page = showPage();
    // The fields really are empty. The 1000 and 3000 in the macro are put in by the generator and
    // are not shown to the operator as field contents.
    QCOMPARE(page->correction->text(), QString());
    QCOMPARE(page->speedZ->text(), QString());
    QCOMPARE(page->standardMacro().toLatin1(),
             toollengthtest::toolLengthCrLf(toollengthtest::EmptyStandard));
    // Goes through the button, so its connection is covered as well; the other tests of these
    // macros call generate() directly.
    page->generateButton->click();
    QCOMPARE(page->preview->toPlainText(),
             toollengthtest::toolLengthLf(toollengthtest::EmptyStandard));
    QCOMPARE(page->preview->font().family(), QStringLiteral("Droid Sans Mono"));
    QCOMPARE(page->macroName->currentText(), QStringLiteral("M421"));

    const QString plc = m_rig->profile() + "/plc/hard/";
    QCOMPARE(readTestFile(plc + "M111.plc"), toollengthtest::M111Bytes);
    const QByteArray m112 = readTestFile(plc + "M112.plc");
    // One line of M112.plc, the portget line, ends in CR LF; the other 20 of the 21 line ends are
    // a bare LF. The counts pin this mixture down byte by byte.
    QCOMPARE(m112.count('\r'), 1);
    QVERIFY(m112.contains("\n  a=portget(input);\r\n  if (state==0)"));
    QCOMPARE(m112.count('\n'), 21);
    // The PLC source unpacks both macro parameters from one word: P from the low 16 bits, L from
    // the bits above. P3 with L1 corresponds to 1 * 65536 + 3 = 65539, which gives input 3 and
    // state 1 again.
    QVERIFY(m112.startsWith("main()\n{\ninput=eparam&0xFFFF; //P\nstate=eparam>>16; //L\n"));
    QVERIFY(m112.endsWith("  gvarset(9124,1);\n  timer=2;do{timer--;}while(timer>0);\n"
                          "  exit(99);\n};\n"));

    KXmlItem *popup = m_cnc->getItem("cnc-popup-message-24");
    QVERIFY(popup);
    QCOMPARE(itemAttributeNames(popup), toollengthtest::Popup24Attributes);
    QCOMPARE(popup->attribute("message"), QStringLiteral("Tool Setter Collision"));
    QCOMPARE(popup->attribute("headerWidth"), QStringLiteral("500"));
    QCOMPARE(popup->attribute("footerWidth"), QStringLiteral("500"));
    QCOMPARE(popup->attribute("fontSize"), QStringLiteral("30"));
    QCOMPARE(popup->attribute("messageHeight"), QStringLiteral("50"));
    QCOMPARE(popup->attribute("buttonImage"), QStringLiteral("_ok"));
    QCOMPARE(popup->attribute("width"), QStringLiteral("600"));
    QCOMPARE(popup->attribute("height"), QStringLiteral("200"));
    QCOMPARE(popup->attribute("timeout"), QStringLiteral("20"));
    // The name list above shows that headerHeight is present; its value is left empty, unlike
    // messageHeight with its 50.
    QCOMPARE(popup->attribute("headerHeight"), QString());
}

// Top first, header and footer, speeds, back to X Y Z, move to X Y with the offset along Y,
// fast lowering on a normally closed sensor, a double tap whose rebound is no number.
void TstK2TabToolLengthMeasure::standardMacroWithItsOptions()
{
    K2TabToolLengthMeasure *page = showPage();
    // Semicolons separate the lines of header and footer. The empty part between the two
    // semicolons gives no line, so the macro opens with G17 and G40.
    page->header->setText("G17;;G40");
    page->footer->setText("M5");
    // Typed speeds are written with one decimal, padded to six characters: 50 becomes "  50.0" and
    // 1200 becomes "1200.0".
    page->speedZ->setText("50");
    page->speedXY->setText("1200");
    page->speedSlow->setText("25");
    // The check boxes are indexed in the order X, Y, Z, A, B, C, so these three are X, Y and Z.
    for (int axis : {0, 1, 2})
        page->backTo[axis]->setChecked(true);
    page->moveTo[0]->setChecked(true);
    page->moveTo[1]->setChecked(true);
    // Index 1 adds #5479 to the Y term of the move to the sensor; index 0 adds it to the X term,
    // as a row of macroLines() shows.
    page->offsetAxis->setCurrentIndex(1);
    page->fastLowering->setChecked(true);
    page->maxDistance->setText("2");
    page->sensorNumber->setValue(7);
    // Index 1 turns into L0 in the M112 line. The default index 0 gives L1.
    page->contactType->setCurrentIndex(1);
    page->doubleTap->setChecked(true);
    // A rebound that cannot be read as a number falls back to 1. The macro then lifts by 1.000
    // between the taps, and the fallback is written back into the field.
    page->rebound->setText("x");
    // The protection is switched on before the first motion and off again after the fast lowering,
    // ahead of the first G38.9 move, which is meant to reach the sensor. The typed slow speed 25
    // applies to the first tap; the second one, with its field empty, runs at F30. On the way back
    // the macro lifts first, then returns in X and Y, and lowers to the saved Z last.
    const QStringList expected{
        "G17",
        "G40",
        "G10 L81 P899 Q4006 (Store Currrent Unit in register 899)",
        "G21 (Set mm units)",
        "(Tool length measure macro)",
        "(#20 is fast speed motion length)",
        "(#5421...#5428 - Work area Min)",
        "(#5431...#5438 - Work area Max)",
        "(#5471...#5479 - Tool Setter position)",
        "#100=  50.0 (Speed Z)",
        "#101=1200.0 (Speed XY)",
        "M112 P7 L0 (Sensor protection on)",
        "G28.2 X0 Y0 Z0(save current position into Register1.Z)",
        "G90 G53 G0 Z[#5433-1.0] F#100 (Lift to safe position)",
        "G90 G53 G0 X[#5471] Y[#5472+#5479] F#101 (Move to Tool Sensor Position)",
        "G91 G0 Z[2.000 - #20] F#100 (Fast Move Down)",
        "M111 (Sensor protection off)",
        "G90 G53 G38.9 Z[#5473 - 20] F  25.0",
        "G91 G0 Z1.000 F#100",
        "G90 G53 G38.9 Z[#5473 - 20] F30",
        "G04 P0.2",
        "G90 G53 G0 Z[#5433-1.0] F#100",
        "(Move up to safe position)",
        "G90 G53 G28.5 F#101 X0 Y0(move back to saved XY/Register1.XY)",
        "G90 G53 G28.5 Z0 F#100",
        "(move down to saved Z/Register1.Z)",
        "M5",
        "G[#899] (Restore Units)",
        "M02",
    };
    page->generate();
    QCOMPARE(page->preview->toPlainText(), toollengthtest::toolLengthLf(expected));
    QCOMPARE(page->rebound->text(), QStringLiteral("1"));
}

// The V2 procedure, moving straight to the setter, with a tool change and a double tap: the
// sensor stops the moves, then #5913 goes to #7517; the sensor protection is written.
void TstK2TabToolLengthMeasure::v2Macro()
{
    K2TabToolLengthMeasure *page = showPage();
    page->v2->setChecked(true);
    // Index 1 stands for moving straight to the setter: the V2 macro then has no "Lift to safe
    // position" line ahead of the X move.
    page->moveMode->setCurrentIndex(1);
    // Adds the empty line and "M6 T #21", placed ahead of the G28.2 line that saves the position.
    page->toolChange->setChecked(true);
    page->sensorNumber->setValue(3);
    // The two taps have separate speeds: speedSlow gives the first its F  10.0 and speedSlow2 the
    // second its F   5.0.
    page->speedSlow->setText("10");
    page->doubleTap->setChecked(true);
    // Blanks around the number are accepted, and the lift is written with three decimals as 0.500.
    page->rebound->setText(" 0.5 ");
    page->speedSlow2->setText("5");
    page->backTo[2]->setChecked(true);
    page->backTo[3]->setChecked(true);
    page->moveTo[0]->setChecked(true);
    // The comment block is shorter than the standard one, without the two work area lines. The
    // return differs too: here Z goes back to its initial height first and the X/Y return follows,
    // whereas the standard macro returns in X and Y before Z.
    const QStringList expected{
        "G10 L81 P899 Q4006 (Store Currrent Unit in register 899)",
        "G21 (Set mm units)",
        "(Tool length measure macro)",
        "(#20 is fast speed motion length)",
        "(#5471...#5479 - Tool Setter position)",
        "#100=1000 (SpeedZ)",
        "#101=3000 (SpeedZ)",
        "",
        "M6 T #21",
        "G28.2 Z0 A0(save current position into Register1.Z)",
        "G90 G53 G0 X[#5471+#5479] F#101 (Move to Tool Sensor Position)",
        "(1st Tap)",
        "M88 L1 P3(Soft stop when sensor triggered)",
        "G53 G90 G0 Z[#5473 - 2] F  10.0",
        "(2nd Tap)",
        "G91 G0 Z0.500 F#100",
        "M89 L1 P3(Stop when sensor triggered)",
        "G53 G90 G0 Z[#5473 - 2] F   5.0",
        "G04 P0.2",
        "G10 L80 P7517 Q#5913",
        "G04 P0.2",
        "G90 G53 G28.5 Z0 F#100",
        "(Lift to initial height)",
        "G90 G53 G28.5 F#101(move back to saved XY/Register1.XY)",
        "G[#899] (Restore Units)",
        "M02",
    };
    QCOMPARE(page->v2Macro().toLatin1(), toollengthtest::toolLengthCrLf(expected));
    page->generate();
    QCOMPARE(page->preview->toPlainText(), toollengthtest::toolLengthLf(expected));
    QCOMPARE(readTestFile(m_rig->profile() + "/plc/hard/M111.plc"), toollengthtest::M111Bytes);
    QVERIFY(m_cnc->getItem("cnc-popup-message-24"));
}

// Fake wins over V2: one probing move between header and footer, no PLC source, popup 24 left
// as it was.
void TstK2TabToolLengthMeasure::fakeMacroWritesNoProtection()
{
    // The item is made before the page and holds a single attribute, so anything the page added or
    // changed would show in the name list or in the message.
    KXmlItem *popup = m_cnc->addItem("cnc-popup-message-24", 0);
    QVERIFY(popup);
    popup->setAttribute("message", "mine");
    K2TabToolLengthMeasure *page = showPage();
    // Both boxes are ticked on purpose: the expected text shows that fake is looked at before v2.
    page->fake->setChecked(true);
    page->v2->setChecked(true);
    page->header->setText("G17");
    // The empty parts before and after M5 are dropped, leaving one footer line ahead of M02.
    page->footer->setText(";M5;");
    page->generate();
    const QStringList expected{"G17", "(Simple Tool Length set macro)",
                               "G90 G53 G38.9 Z[#5473 - 1000] F10", "M5", "M02"};
    QCOMPARE(page->fakeMacro().toLatin1(), toollengthtest::toolLengthCrLf(expected));
    QCOMPARE(page->preview->toPlainText(), toollengthtest::toolLengthLf(expected));
    QVERIFY(!QFile::exists(m_rig->profile() + "/plc/hard/M111.plc"));
    QVERIFY(!QFile::exists(m_rig->profile() + "/plc/hard/M112.plc"));
    // The full set of popup attributes did not appear, so generating the fake macro left out the
    // sensor protection step altogether.
    QCOMPARE(itemAttributeNames(popup), QStringList{"message"});
    QCOMPARE(popup->attribute("message"), QStringLiteral("mine"));
}

// Single lines of the standard and V2 macros under one setting each.
void TstK2TabToolLengthMeasure::macroLines_data()
{
    // A row names one field to change and the text for it. Entries in "lines" must occur as whole
    // lines of the preview, entries in "absent" must not. The text is unused for doubleTap and
    // moveTo, which are check boxes.
    QTest::addColumn<bool>("inch");
    QTest::addColumn<bool>("v2");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("absent");
    // The text is the digit 5 followed by the letter O. It is no number, so the default 1000 with
    // its own label is used and nothing is made of the leading 5.
    QTest::newRow("speed z not a number")
        << false << false << "speedZ"
        << "5O" << QStringList{"#100=1000 (SpeedZ)"} << QStringList{"#100=  50.0 (Speed Z)"};
    // In inch the probing depth is 1 instead of 20, and the taps run at F1 and F2. The default
    // rebound stays the bare number 1.000, with no conversion from mm.
    QTest::newRow("inch, double tap")
        << true << false << "doubleTap"
        << ""
        << QStringList{"G20 (Set imperial units)", "G90 G53 G38.9 Z[#5473 - 1] F1",
                       "G91 G0 Z1.000 F#100", "G90 G53 G38.9 Z[#5473 - 1] F2"}
        << QStringList{"G21 (Set mm units)"};
    // With a single tap the typed slow speed replaces the default feed of that tap, again padded
    // to six characters.
    QTest::newRow("inch, slow speed")
        << true << false << "speedSlow"
        << "3" << QStringList{"G90 G53 G38.9 Z[#5473 - 1] F   3.0"} << QStringList{};
    // V2 goes 0.2 below the setter in inch, against 2 in mm. P0 comes from the sensor number left
    // at its default.
    QTest::newRow("inch V2, double tap")
        << true << true << "doubleTap"
        << ""
        << QStringList{"G53 G90 G0 Z[#5473 - 0.2] F1", "M89 L1 P0(Stop when sensor triggered)"}
        << QStringList{"G90 G53 G38.9 Z[#5473 - 1] F1"};
    // The offset axis is left at index 0, so #5479 is added to X and the Y term stays bare.
    QTest::newRow("offset X, move to X and Y")
        << false << false << "moveTo"
        << ""
        << QStringList{"G90 G53 G0 X[#5471+#5479] Y[#5472] F#101 (Move to Tool Sensor Position)"}
        << QStringList{};
    // A distance that is no number counts as 0, written 0.000, and the fast move is still
    // generated. L1 belongs to the default contact type.
    QTest::newRow("fast lowering, distance not a number")
        << false << false << "maxDistance"
        << "far"
        << QStringList{"M112 P0 L1 (Sensor protection on)",
                       "G91 G0 Z[0.000 - #20] F#100 (Fast Move Down)"}
        << QStringList{};
    // The header's lines open the macro.
    QTest::newRow("header of blanks and semicolons") << false << false << "header"
                                                     << ";; ;" << QStringList{" "} << QStringList{};
    // A part is dropped when it is empty, not when it is blank: ";; ;" leaves one line holding a
    // single blank, while ";;" leaves none and the macro opens with its G10 line.
    QTest::newRow("header of semicolons")
        << false << false << "header"
        << ";;" << QStringList{"G10 L81 P899 Q4006 (Store Currrent Unit in register 899)"}
        << QStringList{};
}

void TstK2TabToolLengthMeasure::macroLines()
{
    QFETCH(bool, inch);
    QFETCH(bool, v2);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, absent);
    // Set ahead of showPage(), so the page finds the unit in place from its construction on.
    m_cnc->display_dimension_linear = inch ? 1 : 0;
    K2TabToolLengthMeasure *page = showPage();
    page->v2->setChecked(v2);
    if (field == "speedZ")
        page->speedZ->setText(text);
    else if (field == "speedSlow")
        page->speedSlow->setText(text);
    else if (field == "doubleTap")
        page->doubleTap->setChecked(true);
    else if (field == "header")
        page->header->setText(text);
    else if (field == "maxDistance") {
        // The distance appears in the "Fast Move Down" line, which is written when fast lowering
        // is ticked; the text alone would change nothing.
        page->fastLowering->setChecked(true);
        page->maxDistance->setText(text);
    } else if (field == "moveTo") {
        page->moveTo[0]->setChecked(true);
        page->moveTo[1]->setChecked(true);
    }
    page->generate();
    // Splitting first makes contains() compare whole lines. A search in the joined text would find
    // "F1" inside "F10" as well.
    const QStringList generated = page->preview->toPlainText().split('\n');
    for (const QString &line : lines)
        QVERIFY2(generated.contains(line), qPrintable(line));
    for (const QString &line : absent)
        QVERIFY2(!generated.contains(line), qPrintable(line));
    // contains() says nothing about the place of a line, so the header rows also check that theirs
    // is the first.
    if (field == "header")
        QCOMPARE(generated.first(), lines.first());
}

// M425 with nothing set, then with speeds and the setter's offset along Y: written directly
// with CR LF, one byte per character, and the macro list reloaded.
void TstK2TabToolLengthMeasure::m425Macro()
{
    K2TabToolLengthMeasure *page = showPage();
    // M425 takes no header: the expected lines below begin with its own comment, without G17.
    page->header->setText("G17");
    // Created after the page has been shown, so the count of reloads covers what the click causes.
    MessageCollector messages;
    page->generateM425Button->click();
    const QByteArray expected = toollengthtest::toolLengthCrLf({
        "(Move to Tool Sensor Position)",
        "#100=1000 (SpeedZ)",
        "#101=3000 (SpeedZ)",
        "G28.2 Z0(save current position into Register1.Z)",
        "G90 G53 G0 Z[#5433-1.0] F#100 (Lift to safe position)",
        "G90 G53 G0 F#101 (Move to Tool Sensor Position)",
        "M02",
    });
    QCOMPARE(readTestFile(m_rig->macro("M425")), expected);
    QCOMPARE(QFileInfo(m_rig->macro("M425")).size(), qint64(expected.size()));
    QCOMPARE(macroReloads(messages), 1);
    QVERIFY(m_cnc->macroList()->findMacro("M425"));
    // Unlike generate(), this button writes its file without passing the text through the preview.
    QCOMPARE(page->preview->toPlainText(), QString());

    // Index 1 drops the lift in the V2 macro, but M425 keeps its lift line, as the second
    // expectation shows.
    page->moveMode->setCurrentIndex(1);
    page->speedZ->setText("50");
    // Rounded to one decimal in the macro: 2500.26 becomes 2500.3.
    page->speedXY->setText("2500.26");
    // X and C are ticked, yet the G28.2 line reads X0 Z0 C0: Z is saved without being ticked, and
    // the letters keep the axis order.
    page->backTo[0]->setChecked(true);
    page->backTo[5]->setChecked(true);
    page->moveTo[0]->setChecked(true);
    page->moveTo[1]->setChecked(true);
    page->offsetAxis->setCurrentIndex(1);
    // The second run replaces the file of the first, so the whole content is compared again.
    page->generateM425();
    QCOMPARE(readTestFile(m_rig->macro("M425")),
             toollengthtest::toolLengthCrLf({
                 "(Move to Tool Sensor Position)",
                 "#100=  50.0 (Speed Z)",
                 "#101=2500.3 (Speed XY)",
                 "G28.2 X0 Z0 C0(save current position into Register1.Z)",
                 "G90 G53 G0 Z[#5433-1.0] F#100 (Lift to safe position)",
                 "G90 G53 G0 X[#5471] Y[#5472+#5479] F#101 (Move to Tool Sensor Position)",
                 "M02",
             }));
}

// Accept stores the sensor in the items and the core object and restarts the short push after
// 1000 ms, the correction and the setter position in items and G-variables, and the 18
// attributes of the macro settings in their order.
void TstK2TabToolLengthMeasure::acceptStoresTheSettings()
{
    // An item with a value and a foreign attribute exists beforehand. Accept has to reuse it: the
    // same pointer comes back, "own" survives in first place and the value 5 becomes 0.
    KXmlItem *settings = m_cnc->addItem("cnc-macro-tool-length-sensor", 5.0);
    settings->setAttribute("own", "kept");
    // A setter position can also be stored under an axis letter. Accept writes the form with the
    // digit and removes this one, so the old 9 cannot remain beside the new 100.
    KXmlItem *letter = m_cnc->addItem("cnc-tool-length-sensor-position-x", 9.0);
    QVERIFY(letter);
    K2TabToolLengthMeasure *page = showPage();
    page->sensorNumber->setValue(12);
    page->contactType->setCurrentIndex(1);
    page->correction->setText(" 0.25 ");
    // Field i belongs to the item with the digit i and to G-variable 5471 + i, so -20.5 in field 1
    // ends up in #5472.
    const char *const positions[] = {"100", "-20.5", "-3", "1", "2", "3"};
    for (int i = 0; i < 6; ++i)
        page->position[i]->setText(positions[i]);
    page->moveMode->setCurrentIndex(1);
    page->v2->setChecked(true);
    // Header, footer and rebound are not stored alike with the speeds: the header loses its outer
    // blanks and each inner run shrinks to one, giving "G17 G40", while the speed " 3000" below
    // keeps its blank.
    page->header->setText("  G17   G40 ");
    page->footer->setText("M5");
    page->speedXY->setText(" 3000");
    page->speedZ->setText("500");
    page->speedSlow->setText("20");
    // Speeds are stored as the text that was typed, without a check for a number; the macro
    // functions decide later whether they can use it.
    page->speedSlow2->setText("abc");
    page->rebound->setText(" 1  2 ");
    page->doubleTap->setChecked(true);
    page->backTo[0]->setChecked(true);
    page->backTo[2]->setChecked(true);
    page->backTo[5]->setChecked(true);
    page->moveTo[1]->setChecked(true);
    page->moveTo[4]->setChecked(true);
    page->fastLowering->setChecked(true);
    page->maxDistance->setText("150");
    page->offsetAxis->setCurrentIndex(1);
    // Names are stored in upper case, each followed by a semicolon, so the list reads "M421;M422;"
    // and the "macro" attribute holds the index 1.
    page->macroName->addItem("m422");
    page->macroName->setCurrentIndex(1);
    page->accept();

    QCOMPARE(m_cnc->getItem("cnc-tool-length-sensor-number")->Value, 12.0);
    QCOMPARE(m_cnc->getItem("cnc-tool-length-sensor-inversion")->Value, 1.0);
    QCOMPARE(m_cnc->tool_sensor_number, 12);
    QCOMPARE(m_cnc->tool_sensor_inversion, 1);
    QCOMPARE(m_cnc->getItem("cnc-gvariable-5913")->Value, 0.25);
    QCOMPARE(m_cnc->getFVariable(5913), 0.25);
    const double values[] = {100, -20.5, -3, 1, 2, 3};
    for (int i = 0; i < 6; ++i) {
        KXmlItem *item = m_cnc->getItem(QString("cnc-tool-length-sensor-position-%1").arg(i));
        QVERIFY(item);
        QCOMPARE(item->Value, values[i]);
        QCOMPARE(m_cnc->getFVariable(5471 + i), values[i]);
    }
    QVERIFY(!m_cnc->getItem("cnc-tool-length-sensor-position-x"));

    KXmlItem *item = m_cnc->getItem("cnc-macro-tool-length-sensor");
    // Comparing pointers shows that the item was updated in place rather than removed and added
    // again.
    QCOMPARE(item, settings);
    QCOMPARE(item->Value, 0.0);
    QCOMPARE(itemAttributeNames(item),
             (QStringList{"own", "m2s", "v2", "header", "footer", "speed-xy", "speed-z",
                          "speed-slow", "speed-slow2", "rebound", "fake", "doubletap",
                          "back-to-axes", "move-to-axes", "fast-lowering",
                          "spindle-sensor-distance", "offset-axis", "macros", "macro"}));
    // Ticked axes are stored as letters in axis order: boxes 0, 2 and 5 give "xzc", boxes 1 and 4
    // give "yb". The attributes fake and doubletap use "yes" and "no", the other switches a "1".
    const QList<QPair<QString, QString>> stored{
        {"m2s", "1"},
        {"v2", "1"},
        {"header", "G17 G40"},
        {"footer", "M5"},
        {"speed-xy", " 3000"},
        {"speed-z", "500"},
        {"speed-slow", "20"},
        {"speed-slow2", "abc"},
        {"rebound", "1 2"},
        {"fake", "no"},
        {"doubletap", "yes"},
        {"back-to-axes", "xzc"},
        {"move-to-axes", "yb"},
        {"fast-lowering", "1"},
        {"spindle-sensor-distance", "150"},
        {"offset-axis", "1"},
        {"macros", "M421;M422;"},
        {"macro", "1"},
    };
    for (const auto &pair : stored)
        QCOMPARE(item->attribute(pair.first), pair.second);

    // Without setter positions only the sensor restarts the push, after 1000 ms.
    for (QLineEdit *field : page->position)
        field->clear();
    // The first accept has left the timer running. It is stopped here so that isActive() speaks
    // for the second accept.
    m_cnc->configure1Timer()->stop();
    page->accept();
    QVERIFY(m_cnc->configure1Timer()->isActive());
    QCOMPARE(m_cnc->configure1Timer()->interval(), 1000);
}

// An empty or non-numeric setter field removes both forms of its item and leaves the G-variable
// as it was; a correction that is no number stores 0.
void TstK2TabToolLengthMeasure::emptySetterFieldRemovesTheItems()
{
    m_cnc->addItem("cnc-tool-length-sensor-position-1", 7.0);
    m_cnc->addItem("cnc-tool-length-sensor-position-y", 8.0);
    m_cnc->addItem("cnc-tool-length-sensor-position-2", 9.0);
    // The variables get known values first, because the test has to show that removing an item
    // does not reset its variable to 0.
    m_cnc->setGVariable(5472, 7.0);
    m_cnc->setGVariable(5473, 9.0);
    K2TabToolLengthMeasure *page = showPage();
    // Both forms are stored for Y, 7 under the digit and 8 under the letter; the digit form wins.
    QCOMPARE(page->position[1]->text(), QStringLiteral("7"));
    page->position[1]->clear();
    // A comma is not taken as the decimal point, so "1,5" counts as no number and is treated like
    // an empty field.
    page->position[2]->setText("1,5");
    page->correction->setText("x");
    page->accept();
    for (const char *name :
         {"cnc-tool-length-sensor-position-1", "cnc-tool-length-sensor-position-y",
          "cnc-tool-length-sensor-position-2"})
        QVERIFY2(!m_cnc->getItem(name), name);
    QCOMPARE(m_cnc->getFVariable(5472), 7.0);
    QCOMPARE(m_cnc->getFVariable(5473), 9.0);
    QCOMPARE(m_cnc->getItem("cnc-gvariable-5913")->Value, 0.0);
}

void TstK2TabToolLengthMeasure::hiddenPageStoresNothing()
{
    K2TabToolLengthMeasure *page = showPage();
    // Gives accept() a changed value, so that the missing items below are due to the hidden page.
    page->sensorNumber->setValue(12);
    page->hide();
    page->accept();
    QVERIFY(!m_cnc->getItem("cnc-tool-length-sensor-number"));
    QVERIFY(!m_cnc->getItem("cnc-macro-tool-length-sensor"));
    // Shows two things: the hidden accept() did not ask for a push, and neither did the earlier
    // show, which found no sensor number stored.
    QVERIFY(!m_cnc->configure1Timer()->isActive());
}

// A show loads the items, the setter's letter forms when the digit form is missing, and the
// older settings item when the newer one is missing.
void TstK2TabToolLengthMeasure::showLoadsTheStoredSettings()
{
    m_cnc->addItem("cnc-tool-length-sensor-inversion", 1.0);
    // The field shows six significant digits, 0.123457, while the G-variable receives the full
    // stored value.
    m_cnc->addItem("cnc-gvariable-5913", 0.123456789);
    // A fractional sensor number is rounded, not cut off: 6.5 becomes 7 in the field and in the
    // core object.
    m_cnc->addItem("cnc-tool-length-sensor-number", 6.5);
    // X has both forms, and the digit form with 10 beats the letter form with 11. C has just the
    // letter form, which therefore fills field 5.
    m_cnc->addItem("cnc-tool-length-sensor-position-0", 10.0);
    m_cnc->addItem("cnc-tool-length-sensor-position-x", 11.0);
    m_cnc->addItem("cnc-tool-length-sensor-position-c", -2.5);
    KXmlItem *old = m_cnc->addItem("cnc-tool-length-sensor", 0.0);
    // Several values probe how exactly the text is read. "YES" does not count as "yes", the
    // capital X in "Xyc" ticks no axis, and the empty entry between the semicolons in
    // "m400;;M421;" is skipped, leaving two names in upper case.
    const QList<QPair<const char *, const char *>> attributes{
        {"fake", "yes"},
        {"doubletap", "YES"},
        {"v2", "1"},
        {"m2s", "1"},
        {"header", "G17"},
        {"speed-z", "500"},
        {"speed-xy", ""},
        {"rebound", "2"},
        {"move-to-axes", "xb"},
        {"back-to-axes", "Xyc"},
        {"fast-lowering", "1"},
        {"spindle-sensor-distance", "80"},
        {"offset-axis", "1"},
        {"macros", "m400;;M421;"},
        {"macro", "0"},
    };
    for (const auto &pair : attributes)
        old->setAttribute(pair.first, pair.second);
    // This first show already loads the settings. The speed is typed afterwards and the page
    // hidden and shown again, so that the second load meets a field with content.
    K2TabToolLengthMeasure *page = showPage();
    page->speedXY->setText("typed");
    page->hide();
    page->show();
    QCOMPARE(page->contactType->currentIndex(), 1);
    QCOMPARE(m_cnc->tool_sensor_inversion, 1);
    QCOMPARE(page->correction->text(), QStringLiteral("0.123457"));
    QCOMPARE(m_cnc->getFVariable(5913), 0.123456789);
    QCOMPARE(page->sensorNumber->value(), 7);
    QCOMPARE(m_cnc->tool_sensor_number, 7);
    QCOMPARE(page->position[0]->text(), QStringLiteral("10"));
    QCOMPARE(page->position[5]->text(), QStringLiteral("-2.5"));
    QCOMPARE(page->position[1]->text(), QString());
    QVERIFY(page->fake->isChecked());
    QVERIFY(!page->doubleTap->isChecked());
    QVERIFY(page->v2->isChecked());
    QCOMPARE(page->moveMode->currentIndex(), 1);
    QCOMPARE(page->header->text(), QStringLiteral("G17"));
    QCOMPARE(page->speedZ->text(), QStringLiteral("500"));
    // An empty stored speed leaves the field as it was.
    QCOMPARE(page->speedXY->text(), QStringLiteral("typed"));
    QCOMPARE(page->rebound->text(), QStringLiteral("2"));
    QVERIFY(page->moveTo[0]->isChecked());
    QVERIFY(!page->moveTo[1]->isChecked());
    QVERIFY(page->moveTo[4]->isChecked());
    QVERIFY(!page->backTo[0]->isChecked());
    QVERIFY(page->backTo[1]->isChecked());
    QVERIFY(page->backTo[5]->isChecked());
    QVERIFY(page->fastLowering->isChecked());
    QCOMPARE(page->maxDistance->text(), QStringLiteral("80"));
    QCOMPARE(page->offsetAxis->currentIndex(), 1);
    QCOMPARE(page->macroName->count(), 2);
    QCOMPARE(page->macroName->itemText(0), QStringLiteral("M400"));
    QCOMPARE(page->macroName->itemText(1), QStringLiteral("M421"));
    QCOMPARE(page->macroName->currentText(), QStringLiteral("M400"));

    // An index past the list leaves the name empty; a text that is no index takes M421.
    old->setAttribute("macro", "5");
    page->hide();
    page->show();
    QCOMPARE(page->macroName->currentText(), QString());
    // -1 counts as no index. The result is the entry named M421, which is second in this list, and
    // not simply the first entry M400.
    old->setAttribute("macro", "-1");
    page->hide();
    page->show();
    QCOMPARE(page->macroName->currentText(), QStringLiteral("M421"));
}

// A show with a stored sensor restarts the short push after 1000 ms while the machine is idle,
// and not while a job runs.
void TstK2TabToolLengthMeasure::showPushesTheSensorOnlyWhileIdle()
{
    m_cnc->addItem("cnc-tool-length-sensor-number", 4.0);
    K2TabToolLengthMeasure *page = showPage();
    QVERIFY(m_cnc->configure1Timer()->isActive());
    QCOMPARE(m_cnc->configure1Timer()->interval(), 1000);
    // Stopped so that the second show can be judged by itself.
    m_cnc->configure1Timer()->stop();
    m_cnc->setWorkStatus(2);
    page->hide();
    page->show();
    // While the job runs the stored number still reaches the core object; just the push is held
    // back.
    QCOMPARE(m_cnc->tool_sensor_number, 4);
    QVERIFY(!m_cnc->configure1Timer()->isActive());
    m_cnc->setWorkStatus(0);
}

// The factory profile offers M421; a second show adds no entry, with or without settings.
void TstK2TabToolLengthMeasure::showingAgainKeepsTheNames()
{
    K2TabToolLengthMeasure *page = showPage();
    QCOMPARE(page->macroName->count(), 1);
    QCOMPARE(page->macroName->currentText(), QStringLiteral("M421"));
    page->hide();
    page->show();
    QCOMPARE(page->macroName->count(), 1);
    // Up to here no settings item existed. Accept creates one, so the next show takes the branch
    // that reads the names from "M421;", and the count must still be 1.
    page->accept();
    page->hide();
    page->show();
    QCOMPARE(page->macroName->count(), 1);
    QCOMPARE(page->macroName->currentText(), QStringLiteral("M421"));
    QCOMPARE(m_cnc->getItem("cnc-macro-tool-length-sensor")->attribute("macros"),
             QStringLiteral("M421;"));
}

void TstK2TabToolLengthMeasure::loweringAndToolChangeExclusive()
{
    // Ticking either box unticks the other, whichever was ticked first. The sequence tries both
    // directions and ends with fast lowering on, which is then what accept stores.
    K2TabToolLengthMeasure *page = showPage();
    page->fastLowering->setChecked(true);
    page->toolChange->setChecked(true);
    QVERIFY(!page->fastLowering->isChecked());
    page->fastLowering->setChecked(true);
    QVERIFY(!page->toolChange->isChecked());
    page->accept();
    QCOMPARE(m_cnc->getItem("cnc-macro-tool-length-sensor")->attribute("fast-lowering"),
             QStringLiteral("1"));
}

// Save writes the preview with its line feeds under the chosen name and reloads the list.
void TstK2TabToolLengthMeasure::savedMacroHasLineFeeds()
{
    K2TabToolLengthMeasure *page = showPage();
    page->generate();
    // The macro function still returns CR LF; the bare LF in the saved file comes from the
    // preview, whose text is what Save writes.
    QVERIFY(page->standardMacro().contains("\r\n"));
    MessageCollector messages;
    page->saveButton->click();
    QCOMPARE(readTestFile(m_rig->macro("M421")),
             toollengthtest::toolLengthLf(toollengthtest::EmptyStandard).toLatin1());
    QCOMPARE(macroReloads(messages), 1);
    QVERIFY(m_cnc->macroList()->findMacro("M421"));
    // An emptied name takes the first entry.
    page->macroName->addItem("M422");
    // The second entry is selected before the text is emptied, so a write to M421 shows that the
    // first entry is used and not the selected one.
    page->macroName->setCurrentIndex(1);
    page->macroName->setEditText(QString());
    page->preview->setPlainText("G0 X1");
    page->saveMacro();
    // The preview text is written as it stands, with no line end added after the last line.
    QCOMPARE(readTestFile(m_rig->macro("M421")), QByteArray("G0 X1"));
}

// A macro file that cannot be written (a folder in its place) is reported to the operator and
// reloads nothing, on Save and on M425; a name that is no macro name writes nothing.
void TstK2TabToolLengthMeasure::failedWritesReloadNothing()
{
    // A folder at the path of the macro makes opening the file for writing fail.
    QVERIFY(QDir().mkpath(m_rig->macro("M421")));
    QVERIFY(QDir().mkpath(m_rig->macro("M425")));
    K2TabToolLengthMeasure *page = showPage();
    page->generate();
    MessageCollector messages;
    page->saveMacro();
    page->generateM425();
    QCOMPARE(macroReloads(messages), 0);
    // One message for each of the two refused writes; a reload would have shown up in the count
    // above.
    QCOMPARE(messages.messages().size(), 2);
    QCOMPARE(messages.messages().at(0).level, 1);
    QVERIFY(QFileInfo(m_rig->macro("M421")).isDir());
    QVERIFY(QFileInfo(m_rig->macro("M425")).isDir());

    const QString config = m_rig->profile() + "/cnc-config.xml";
    QVERIFY(writeTestFile(config, "<config/>"));
    // The name carries a path and a foreign extension. The config file is written beforehand so
    // that an unchanged content can be checked after saveMacro().
    page->macroName->setEditText("../cnc-config.xml");
    page->saveMacro();
    QCOMPARE(readTestFile(config), QByteArray("<config/>"));
    QCOMPARE(macroReloads(messages), 0);
}

void TstK2TabToolLengthMeasure::previewLoadsTheFile()
{
    // The length 15 is given because the text contains a zero byte: 5 + 2 + 3 + 1 + 4 bytes.
    // Without it QByteArray would stop at the zero. The preview ends there as well, so "tail" does
    // not appear.
    QVERIFY(writeTestFile(m_rig->macro("M421"), QByteArray("G0 X1\r\nM02\0tail", 15)));
    K2TabToolLengthMeasure *page = showPage();
    page->updatePreview();
    QCOMPARE(page->preview->toPlainText(), QStringLiteral("G0 X1\nM02"));
    // No such macro file exists. The preview is emptied instead of keeping the text of the macro
    // shown before.
    page->macroName->setEditText("M499");
    page->updatePreview();
    QCOMPARE(page->preview->toPlainText(), QString());
}

// "M111.plc" and "M112.plc" as the page writes them build with the real compiler.
void TstK2TabToolLengthMeasure::sensorProtectionCompiles()
{
    // The core object from init() was made before the real PLC factories were installed, so it is
    // dropped and a new one is made with them in place.
    m_cnc.reset();
    const RealPlcFactories realPlc;
    m_cnc = std::make_unique<ZelCNC>();
    auto *builder = dynamic_cast<KPLCBuilder *>(PLCBuilder);
    // The cast gives null if the global builder is of another type, and the test stops here
    // instead of calling through a null pointer.
    QVERIFY(builder);
    K2TabToolLengthMeasure *page = showPage();
    // Writes the two sources directly, without generating a macro first.
    page->addSensorProtection();
    const QString hard = m_rig->profile() + "/plc/hard/";
    QVERIFY(QFile::exists(hard + "M112.plc"));
    LogCapture log;
    MessageCollector messages;
    QVERIFY2(builder->buildHardPLCShadow(), qPrintable(log.lines().join('\n')));
    QVERIFY(QFile::exists(hard + "eeprom.rom"));
    // Both are released while realPlc is still in scope. cleanup() would come too late for that,
    // as it runs after this function has returned.
    m_page.reset();
    m_cnc.reset();
}

// The moc file is included below because the class with Q_OBJECT is declared in this source file
// and not in a header.
ZEL_TEST(TstK2TabToolLengthMeasure)
#include "tst_k2tabtoollengthmeasure.moc"
