#include "macroprofilerig.h"
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <measure/wizards/ktabprobing2.h>
#include <screen/ksvgbutton.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QtTest>
#include <memory>

// The probing macros page on a real core object over a temporary profile: its buttons, the
// macros it writes one by one and all at once, the popup items, "M288.plc" and its own texts.
class TstKTabProbing2 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void buttons_data();
    void buttons();
    void generateAllWritesEveryMacro();
    void savedPreviewKeepsTheEdits();
    void m288Source_data();
    void m288Source();
    void m288Refused();
    void storedTexts();
    void runSetsTheVariables_data();
    void runSetsTheVariables();
    void runRefused_data();
    void runRefused();

private:
    KTabProbing2 *showPage();

    std::unique_ptr<MacroProfileRig> m_rig;
    std::unique_ptr<ZelCNC> m_cnc;
    std::unique_ptr<KTabProbing2> m_page;
};

namespace
{

// A probing macro as the page's table gives it, and the generator's text for it (a fixture of
// the generator's tests, "<header>" and "<footer>" standing for those lines).
struct ExpectedMacro {
    const char *name;
    const char *skin;
    const char *title;
    const char *fixture;
};

const ExpectedMacro ExpectedMacros[] = {
    {"M442", "probing/edge-left", "(M442: Edge -X)", "xminus.txt"},
    {"M443", "probing/edge-right", "(M443: Edge +X)", "xplus.txt"},
    {"M444", "probing/edge-bottom", "(M444: Edge -Y)", "yminus.txt"},
    {"M445", "probing/edge-top", "(M445: Edge +Y)", "yplus.txt"},
    {"M453", "probing/probing-z", "(M453: Edge -Z)", "zminus.txt"},
    {"M454", "probing/corner-lt-int", "(M454: Internal Corner -X +Y)", "intcorner_ym_xp.txt"},
    {"M455", "probing/corner-lb-int", "(M455: Internal Corner -X -Y)", "intcorner_yp_xp.txt"},
    {"M456", "probing/corner-rt-int", "(M456: Internal Corner +X +Y)", "intcorner_ym_xm.txt"},
    {"M457", "probing/corner-rb-int", "(M457: Internal Corner +X -Y)", "intcorner_yp_xm.txt"},
    {"M458", "probing/corner-lt-ext", "(M458: External Corner -X +Y)", "extcorner_ym_xp.txt"},
    {"M459", "probing/corner-lb-ext", "(M459: External Corner -X -Y)", "extcorner_yp_xp.txt"},
    {"M460", "probing/corner-rt-ext", "(M460: External Corner +X +Y)", "extcorner_ym_xm.txt"},
    {"M461", "probing/corner-rb-ext", "(M461: External Corner +X -Y)", "extcorner_yp_xm.txt"},
    {"M440", "probing/center-round-int", "(M440: Internal Center Diameter)", "intcenter_xy.txt"},
    {"M447", "probing/center-rect-int", "(M447: Internal Center Rect)", "intcenter_xy.txt"},
    {"M448", "probing/center-x-int", "(M448: Internal Center X)", "intcenter_x.txt"},
    {"M449", "probing/center-y-int", "(M449: Internal Center Y)", "intcenter_y.txt"},
    {"M470", "probing/center-round-int-ref", "(M470: Internal Center Diameter, No Reset)",
     "intcenter_xy_noreset.txt"},
    {"M441", "probing/center-round-ext", "(M441: External Center Diameter)", "extcenter_xy.txt"},
    {"M450", "probing/center-rect-ext", "(M450: External Center XY)", "extcenter_xy.txt"},
    {"M451", "probing/center-x-ext", "(M451: External Center X)", "extcenter_x.txt"},
    {"M452", "probing/center-y-ext", "(M452: External Center Y)", "extcenter_y.txt"},
};

const char HeaderField[] = "G90;;G21";
const char FooterField[] = "G4 P0 ;";

// The lines of a macro's file: the title, then the fixture with the header and footer lines,
// by default those of HeaderField and FooterField.
QStringList expectedLines(const ExpectedMacro &macro,
                          const QStringList &headerLines = {"G90", "G21"},
                          const QStringList &footerLines = {"G4 P0 "})
{
    QFile file(QStringLiteral(ZEL_TEST_DATA "/probing/") + QLatin1String(macro.fixture));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList body = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'));
    if (!body.isEmpty() && body.last().isEmpty())
        body.removeLast();
    QStringList lines{QLatin1String(macro.title)};
    for (const QString &line : body) {
        if (line == QLatin1String("<header>"))
            lines << headerLines;
        else if (line == QLatin1String("<footer>"))
            lines << footerLines;
        else
            lines << line;
    }
    return lines;
}

QByteArray lfText(const QStringList &lines)
{
    QByteArray text;
    for (const QString &line : lines)
        text += line.toLatin1() + '\n';
    return text;
}

// The attributes of both popup items, in their order.
const QList<QPair<QString, QString>> &popupAttributes(const QString &message)
{
    static QMap<QString, QList<QPair<QString, QString>>> made;
    if (!made.contains(message))
        made[message] = {{"position", ""},
                         {"header", ""},
                         {"message", message},
                         {"footer", ""},
                         {"K", "1"},
                         {"headerWidth", "550"},
                         {"messageWidth", "550"},
                         {"footerWidth", "550"},
                         {"headerHeight", ""},
                         {"messageHeight", "50"},
                         {"footerHeight", ""},
                         {"headerFontSize", ""},
                         {"footerFontSize", ""},
                         {"fontSize", "20"},
                         {"buttonImage", "_ok"},
                         {"buttonWidth", "60"},
                         {"buttonHeight", "60"},
                         {"buttonAction", ""},
                         {"width", "600"},
                         {"height", "200"},
                         {"timeout", "20"}};
    return made[message];
}

void checkPopupItem(ZelCNC *cnc, const QString &name, const QString &message)
{
    KXmlItem *item = cnc->getItem(name);
    QVERIFY2(item, qPrintable(name));
    QCOMPARE(item->Value, 0.0);
    QStringList names;
    for (const auto &attribute : popupAttributes(message)) {
        names << attribute.first;
        QCOMPARE(item->attribute(attribute.first), attribute.second);
    }
    QCOMPARE(itemAttributeNames(item), names);
}

} // namespace

void TstKTabProbing2::init()
{
    m_rig = std::make_unique<MacroProfileRig>();
    m_cnc = std::make_unique<ZelCNC>();
    QVERIFY(m_cnc->macroList());
}

void TstKTabProbing2::cleanup()
{
    m_page.reset();
    m_cnc.reset();
    m_rig.reset();
}

KTabProbing2 *TstKTabProbing2::showPage()
{
    m_page = std::make_unique<KTabProbing2>(nullptr);
    // The size of the settings window's page area.
    m_page->resize(1000, 800);
    m_page->show();
    QCoreApplication::processEvents();
    return m_page.get();
}

void TstKTabProbing2::buttons_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < KTabProbing2::MacroCount; ++i)
        QTest::newRow(ExpectedMacros[i].name) << i;
}

// Each probe button shows its macro's skin and, pressed, fills the preview with that macro and
// names the file after it; nothing is written.
void TstKTabProbing2::buttons()
{
    QFETCH(int, index);
    const ExpectedMacro &macro = ExpectedMacros[index];
    KTabProbing2 *page = showPage();
    QCOMPARE(page->probeButtons.size(), KTabProbing2::MacroCount);
    QCOMPARE(KTabProbing2::buttonOrder().at(index), QString(macro.name));
    KSvgButton *button = page->probeButtons.at(index);
    QCOMPARE(button->size(), QSize(60, 60));
    QVERIFY2(button->getSkin().contains(QLatin1String(macro.skin)), qPrintable(button->getSkin()));
    QCOMPARE(page->saveCfgButton->size(), QSize(60, 60));
    QVERIFY(page->saveCfgButton->getSkin().contains("save-cfg"));
    QCOMPARE(page->generateAllButton->width(), 310);
    QCOMPARE(page->generateM288Button->width(), 310);
    QCOMPARE(page->preview->font().family(), QString("Droid Sans Mono"));

    page->header->setText(HeaderField);
    page->footer->setText(FooterField);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(page->fixedMacroName, QString(macro.name));
    const QStringList expected = expectedLines(macro);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(page->preview->toPlainText().toLatin1(), lfText(expected));
    QVERIFY(!QFile::exists(m_rig->macro(macro.name)));
}

// Generate All writes the 22 macros as the preview shows them (line feeds), reloads the macro
// list after each, leaves M470 in the preview and sets up both popup items; a second run gives
// the same attributes once each and the items' values back 0. M288 is not written.
void TstKTabProbing2::generateAllWritesEveryMacro()
{
    KTabProbing2 *page = showPage();
    page->header->setText(HeaderField);
    page->footer->setText(FooterField);
    MessageCollector messages;
    QTest::mouseClick(page->generateAllButton, Qt::LeftButton);
    QCOMPARE(macroReloads(messages), 22);
    QCOMPARE(messages.texts().size(), 22);
    QCOMPARE(QDir(m_rig->profile() + "/macros").entryList(QDir::Files).size(), 22);
    for (const ExpectedMacro &macro : ExpectedMacros)
        QCOMPARE(readTestFile(m_rig->macro(macro.name)), lfText(expectedLines(macro)));
    QVERIFY(
        page->preview->toPlainText().startsWith("(M470: Internal Center Diameter, No Reset)\n"));
    QCOMPARE(page->fixedMacroName, QString("M470"));
    QVERIFY(!QFile::exists(m_rig->profile() + "/plc/hard/M288.plc"));
    checkPopupItem(m_cnc.get(), "cnc-popup-message-21", "Error: Probe Sensor wasn't activated");
    checkPopupItem(m_cnc.get(), "cnc-popup-message-22", "Error: Probe Sensor collision");

    m_cnc->getItem("cnc-popup-message-21")->Value = 3;
    m_cnc->getItem("cnc-popup-message-22")->setAttribute("message", "old");
    page->generateAll();
    checkPopupItem(m_cnc.get(), "cnc-popup-message-21", "Error: Probe Sensor wasn't activated");
    checkPopupItem(m_cnc.get(), "cnc-popup-message-22", "Error: Probe Sensor collision");
    // Empty header and footer fields give the bare bodies.
    page->header->clear();
    page->footer->clear();
    page->generateAll();
    QCOMPARE(macroReloads(messages), 66);
    for (const ExpectedMacro &macro : ExpectedMacros)
        QCOMPARE(readTestFile(m_rig->macro(macro.name)), lfText(expectedLines(macro, {}, {})));
}

// Save before any macro was generated writes nothing; an edited preview is saved as edited,
// with line feeds; a preview outside Latin-1 is refused and keeps the file.
void TstKTabProbing2::savedPreviewKeepsTheEdits()
{
    KTabProbing2 *page = showPage();
    {
        MessageCollector messages;
        QTest::mouseClick(page->saveCfgButton, Qt::LeftButton);
        QCOMPARE(macroReloads(messages), 0);
    }
    QVERIFY(!QDir(m_rig->profile() + "/macros").exists() ||
            QDir(m_rig->profile() + "/macros").entryList(QDir::Files).isEmpty());

    QTest::mouseClick(page->probeButtons.at(4), Qt::LeftButton);
    QCOMPARE(page->fixedMacroName, QString("M453"));
    QTextCursor cursor(page->preview->document());
    cursor.insertText("(edited)\n");
    MessageCollector messages;
    QTest::mouseClick(page->saveCfgButton, Qt::LeftButton);
    QCOMPARE(macroReloads(messages), 1);
    QStringList expected = expectedLines(ExpectedMacros[4], {}, {});
    expected.prepend("(edited)");
    const QByteArray saved = readTestFile(m_rig->macro("M453"));
    QCOMPARE(saved, lfText(expected));
    QVERIFY(!saved.contains('\r'));

    cursor.insertText(QString::fromUtf8("\xce\xb1"));
    messages.clear();
    page->saveMacro1();
    QCOMPARE(macroReloads(messages), 0);
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(readTestFile(m_rig->macro("M453")), saved);
}

void TstKTabProbing2::m288Source_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QStringList>("inserted");
    QTest::newRow("two $ in a row, a blank after one") << "a$$ b" << QStringList{"a", " b"};
    QTest::newRow("blanks only") << "    " << QStringList();
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("runs of blanks simplified")
        << "  var00=1;   var01=2; $ $" << QStringList{"var00=1; var01=2; ", " "};
}

// "M288.plc": the 65 fixed lines, one line for each part of the simplified "$"-split header,
// the 75 fixed lines after them; a line feed after every line.
void TstKTabProbing2::m288Source()
{
    QFETCH(QString, header);
    QFETCH(QStringList, inserted);
    KTabProbing2 *page = showPage();
    page->mainHeader->setText(header);
    MessageCollector messages;
    QTest::mouseClick(page->generateM288Button, Qt::LeftButton);
    QVERIFY(messages.texts().isEmpty());
    const QByteArray bytes = readTestFile(m_rig->profile() + "/plc/hard/M288.plc");
    QVERIFY(bytes.endsWith("};\n"));
    QVERIFY(!bytes.contains('\r'));
    QStringList lines = QString::fromLatin1(bytes).split('\n');
    QCOMPARE(lines.takeLast(), QString());
    const int n = inserted.size();
    QCOMPARE(lines.size(), 140 + n);
    QCOMPARE(lines.at(0), QString("////// FILE GENERATED AUTOMATICALLY. DO NOT EDIT IT. //////"));
    QCOMPARE(lines.at(1), QString("#include pins.h"));
    QCOMPARE(lines.at(13), QString("      message=PLCCMD_MOTION_BREAK;\t//1033"));
    QCOMPARE(lines.at(23), QString("  do { code=gvarget(6060); }while(code!=0x4d);//wait till "
                                   "motion finished"));
    QCOMPARE(lines.at(61), QString("main()"));
    QCOMPARE(lines.at(62), QString("{"));
    QCOMPARE(lines.at(63), QString());
    QCOMPARE(lines.at(64), QString());
    QCOMPARE(lines.mid(65, n), inserted);
    QCOMPARE(lines.at(65 + n), QString());
    QCOMPARE(lines.at(66 + n), QString("   sens=portget(INPUT_PROBE);"));
    QCOMPARE(lines.at(82 + n), QString("   axis=eparam&0xffff;"));
    QCOMPARE(lines.at(106 + n), QString("   stop_code=PLCCMD_LINE_SOFT_STOP;//skip line"));
    QCOMPARE(lines.at(133 + n), QString("   stop_code=PLCCMD_LINE_STOP; //skip line"));
    QCOMPARE(lines.at(136 + n),
             QString("   timer=100;do{timer--;}while(timer>0); //pause to update position"));
    QCOMPARE(lines.at(139 + n), QString("};"));
    QCOMPARE(bytes, KTabProbing2::m288Source(header).toLatin1());
}

// A header outside Latin-1 is refused with a message and writes nothing; a folder in the
// file's place fails with a message and keeps the folder.
void TstKTabProbing2::m288Refused()
{
    KTabProbing2 *page = showPage();
    const QString path = m_rig->profile() + "/plc/hard/M288.plc";
    page->mainHeader->setText(QString::fromUtf8("var00=1;$\xe2\x82\xac"));
    MessageCollector messages;
    page->generateM288();
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().at(0).level, 1);
    QVERIFY(!QFile::exists(path));

    page->mainHeader->setText("var00=1;");
    QVERIFY(QDir().mkpath(path));
    messages.clear();
    page->generateM288();
    QCOMPARE(messages.messages().size(), 1);
    QVERIFY(QFileInfo(path).isDir());
}

// The texts come from "cnc-probing2-config" on the first show only; accept stores them
// simplified, in their order, only while the page is shown.
void TstKTabProbing2::storedTexts()
{
    KXmlItem *item = m_cnc->addItem(QStringLiteral("cnc-probing2-config"), 0);
    item->setAttribute("header", "G90; G21");
    item->setAttribute("footer", "M5");
    item->setAttribute("main-header", "var00=1;$var01=2;");
    KTabProbing2 *page = showPage();
    QCOMPARE(page->header->text(), QString("G90; G21"));
    QCOMPARE(page->footer->text(), QString("M5"));
    QCOMPARE(page->toolLift->text(), QString());
    QCOMPARE(page->mainHeader->text(), QString("var00=1;$var01=2;"));

    item->setAttribute("header", "changed");
    page->hide();
    page->show();
    QCOMPARE(page->header->text(), QString("G90; G21"));

    m_cnc->removeItem("cnc-probing2-config");
    page->header->setText("  G90;   G21 ");
    page->footer->setText("\tM5");
    page->toolLift->setText(" 5 ");
    page->mainHeader->setText("a $  b");
    page->hide();
    page->accept();
    QVERIFY(!m_cnc->getItem("cnc-probing2-config"));
    page->show();
    page->accept();
    item = m_cnc->getItem("cnc-probing2-config");
    QVERIFY(item);
    QCOMPARE(itemAttributeNames(item),
             (QStringList{"header", "footer", "tool-lift", "main-header", "fast-speed",
                          "slow-speed", "z-speed", "probe-speed", "rebound", "probing-height",
                          "lift", "size-x", "size-y", "travel-z"}));
    QCOMPARE(item->attribute("header"), QString("G90; G21"));
    QCOMPARE(item->attribute("footer"), QString("M5"));
    QCOMPARE(item->attribute("tool-lift"), QString("5"));
    QCOMPARE(item->attribute("main-header"), QString("a $ b"));
    // Neither generating nor saving stores the texts.
    page->header->setText("other");
    page->generateM442();
    page->saveMacro1();
    QCOMPARE(item->attribute("header"), QString("G90; G21"));
}

ZEL_TEST(TstKTabProbing2)
#include "tst_ktabprobing2.moc"

namespace
{

// The run fields as a user types them: feeds in mm/min, rebound, depth, lift and sizes in mm.
void fillRunFields(KTabProbing2 *page)
{
    const QStringList texts = {"1200", "40", "300", "150", "1.5", "4", "6", "12.5", "30", "20"};
    QCOMPARE(page->variableFields.size(), texts.size());
    for (int i = 0; i < texts.size(); ++i)
        page->variableFields.at(i)->setText(texts.at(i));
}

} // namespace

void TstKTabProbing2::runSetsTheVariables_data()
{
    QTest::addColumn<QString>("macro");
    QTest::addColumn<QString>("needs");
    QTest::addColumn<QStringList>("lines");
    // The surface: its rebound at #23 and #25, the Z probing move's slow and fast speeds
    // (#21, #22) and travel (#52, hundredths).
    QTest::newRow("M453") << "M453"
                          << "M453 needs #21 Slow Speed, #22 Z Slow Speed/Down, #23 Probe Speed, "
                             "#25 Rebound, #52 Travel Z; Run macro sets them from the fields."
                          << QStringList{"G10L80 P21 Q40 (Slow Speed)",
                                         "G10L80 P22 Q300 (Z Slow Speed/Down)",
                                         "G10L80 P23 Q150 (Probe Speed)",
                                         "G10L80 P25 Q150 (Rebound)",
                                         "G10L80 P52 Q2000 (Travel Z)", "M453"};
    // An X edge: the X probing move's speeds and travel 12.5 mm.
    QTest::newRow("M442") << "M442"
                          << "M442 needs #21 Slow Speed, #23 Probe Speed, #25 Rebound, #50 Size "
                             "or travel X; Run macro sets them from the fields."
                          << QStringList{"G10L80 P21 Q40 (Slow Speed)",
                                         "G10L80 P23 Q150 (Probe Speed)",
                                         "G10L80 P25 Q150 (Rebound)",
                                         "G10L80 P50 Q1250 (Size or travel X)", "M442"};
    // An external centre in X: positioning feed, depth and lift too.
    QTest::newRow("M451") << "M451"
                          << "M451 needs #20 Fast Speed, #21 Slow Speed, #22 Z Slow Speed/Down, "
                             "#23 Probe Speed, #25 Rebound, #27 Probing height, #28 Lift, #50 "
                             "Size or travel X, #52 Travel Z; Run macro sets them from the "
                             "fields."
                          << QStringList{"G10L80 P20 Q1200 (Fast Speed)",
                                         "G10L80 P21 Q40 (Slow Speed)",
                                         "G10L80 P22 Q300 (Z Slow Speed/Down)",
                                         "G10L80 P23 Q150 (Probe Speed)",
                                         "G10L80 P25 Q150 (Rebound)",
                                         "G10L80 P27 Q4 (Probing height)", "G10L80 P28 Q6 (Lift)",
                                         "G10L80 P50 Q1250 (Size or travel X)",
                                         "G10L80 P52 Q2000 (Travel Z)", "M451"};
}

// A generated macro reads feeds and sizes nobody else sets: the page names them, and Run macro
// saves the preview and, after the question, runs the lines that set each from its field (all
// feeds above 0) before calling the macro.
void TstKTabProbing2::runSetsTheVariables()
{
    QFETCH(QString, macro);
    QFETCH(QString, needs);
    QFETCH(QStringList, lines);
    KTabProbing2 *page = showPage();
    QVERIFY(page->runButton && page->needsLabel);
    fillRunFields(page);
    QTest::mouseClick(page->findChild<KSvgButton *>(macro), Qt::LeftButton);
    QCOMPARE(page->needsLabel->text(), needs);
    QTest::mouseClick(page->runButton, Qt::LeftButton);
    QCOMPARE(m_cnc->confirmedDirectRun, lines);
    for (const QString &line : lines) {
        if (line.contains(" (") && line.contains("Speed"))
            QVERIFY2(line.section(' ', 2, 2).mid(1).toDouble() > 0, qPrintable(line));
    }
    QCOMPARE(readTestFile(m_rig->macro(macro)), page->preview->toPlainText().toLatin1());
}

void TstKTabProbing2::runRefused_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("no slow speed") << 1 << ""
                                   << "Cannot run M453: Slow Speed (#21) holds no number.";
    QTest::newRow("zero Z speed") << 2 << "0"
                                  << "Cannot run M453: Z Slow Speed/Down (#22) must be above 0.";
    QTest::newRow("negative probe speed")
        << 3 << "-150" << "Cannot run M453: Probe Speed (#23) must be above 0.";
    QTest::newRow("zero rebound") << 4 << "0"
                                  << "Cannot run M453: Rebound (#25) must be above 0.";
    QTest::newRow("travel not a number")
        << 9 << "2O" << "Cannot run M453: Travel Z (#52) holds no number.";
}

// A needed field that cannot give its variable runs nothing, writes no macro and says why on
// the page; a field the macro does not need may stay empty.
void TstKTabProbing2::runRefused()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    KTabProbing2 *page = showPage();
    fillRunFields(page);
    page->variableFields.at(0)->clear();
    page->variableFields.at(field)->setText(text);
    page->generateM453();
    page->runMacro();
    QVERIFY(m_cnc->confirmedDirectRun.isEmpty());
    QCOMPARE(page->needsLabel->text(), message);
    QVERIFY(!QFile::exists(m_rig->macro("M453")));
    // Before any macro is generated the key does nothing.
    KTabProbing2 fresh;
    fresh.show();
    QCoreApplication::processEvents();
    fresh.runMacro();
    QVERIFY(m_cnc->confirmedDirectRun.isEmpty());
}
