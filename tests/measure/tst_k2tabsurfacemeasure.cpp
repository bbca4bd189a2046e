#include "macroprofilerig.h"
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <machine/zelhelperfactories.h>
#include <measure/wizards/k2tabsurfacemeasure.h>
#include <plc/kplcbuilder.h>
#include <plc/zelplccompiler.h>
#include <screen/kombobox.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTextEdit>
#include <QtTest>
#include <memory>

// The surface measuring page on a real core object over a temporary profile: what it loads from
// its items (the older names first), what accept stores, the macro it composes, the PLC helper
// "M286.plc" it writes and the real PLC compiler builds.
class TstK2TabSurfaceMeasure : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void generatedMacro_data();
    void generatedMacro();
    void fallbacksAndOptions();
    void m286Text();
    void m286Compiles();
    void m286WriteFailureKeepsThePreview();
    void olderNamesReadThenReplaced();
    void storedNames_data();
    void storedNames();
    void factoryProfileSavesM400();

private:
    K2TabSurfaceMeasure *showPage();
    void fillFields(K2TabSurfaceMeasure *page);
    QString hard(const QString &name) const { return m_rig->profile() + "/plc/hard/" + name; }

    std::unique_ptr<MacroProfileRig> m_rig;
    std::unique_ptr<ZelCNC> m_cnc;
    std::unique_ptr<K2TabSurfaceMeasure> m_page;
};

namespace
{

QStringList surfacePreviewLines(const K2TabSurfaceMeasure *page)
{
    return page->preview->toPlainText().split('\n');
}

// The 34 lines of the lift helper as it stands without the soft-limit check.
const QStringList SurfaceM286Lines = {
    "////// FILE GENERATED AUTOMATICALLY. DO NOT EDIT IT. //////",
    "#define input  var00",
    "#define state  var01",
    "",
    "main()",
    "{",
    "",
    "  input=eparam & 0xFF;\t         //P-parameter lo byte",
    "  state=(eparam>>8) & 0xff;    //P-parameter high byte",
    "  axis=  (eparam>>16) & 0xff;  //L-parameter lo byte",
    "  dir=    (eparam>>24) & 0xff;  //L-parameter high byte",
    "",
    "  axis_mask=0;",
    "  if (axis<6) {axis_mask=1<<axis;}",
    "  else { exit(99); };",
    "",
    "  length=100;  //1mm",
    "  if (dir==0) {  length=0-length;  };",
    "",
    "  gvarset(7080,1000);  //set speed",
    "",
    "  do {",
    "  a=portget(input);",
    "  if (state==0) {   if (a==0)  { exit(99); };  };",
    "  if (state!=0)  {   if (a!=0)   { exit(99); };  };",
    "",
    "  g0moveA(0, axis_mask, length);\t      //incremental programming;",
    "  timer=200; do{timer--;} while (timer>0);  //wait motion started",
    "  //wait motion stopped",
    "  do { code=gvarget(6060);  } while (code!=0x4d);",
    "  }while (1);",
    "",
    "  exit(99);",
    "};",
};

} // namespace

void TstK2TabSurfaceMeasure::init()
{
    m_rig = std::make_unique<MacroProfileRig>();
    m_cnc = std::make_unique<ZelCNC>();
    QVERIFY(m_cnc->macroList());
}

void TstK2TabSurfaceMeasure::cleanup()
{
    m_page.reset();
    m_cnc.reset();
    m_rig.reset();
}

K2TabSurfaceMeasure *TstK2TabSurfaceMeasure::showPage()
{
    m_page = std::make_unique<K2TabSurfaceMeasure>(nullptr);
    m_page->show();
    QCoreApplication::processEvents();
    return m_page.get();
}

void TstK2TabSurfaceMeasure::fillFields(K2TabSurfaceMeasure *page)
{
    page->sensorNumber->setValue(7);
    page->lengthToMove->setText("20");
    page->speedDown->setText("1000");
    page->speedSlow->setText("50");
    page->speedUp->setText("500");
    page->safeHeight->setText("10");
}

void TstK2TabSurfaceMeasure::generatedMacro_data()
{
    QTest::addColumn<int>("sensing");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("moveUp");
    QTest::addColumn<QStringList>("lift");
    QTest::addColumn<QStringList>("sense");
    QTest::addColumn<QStringList>("finalMove");

    const QStringList down = {"G91 G0 Z -20.000 F1000.0", "(move down, stop if sensor triggered)",
                              "G4 P0.05"};
    const QStringList up = {"G91 G0 Z  20.000 F  50.0", "(move up, stop when sensor triggered)",
                            "G4 P0.05"};
    const QStringList sensed[2][2] = {
        {QStringList{"M89 L1 P7 (watch for input(P) pressed(L1))"} + down,
         QStringList{"M89 L0 P7 (watch for input(P) releseased(L0))"} + down},
        {QStringList{"M88 L1 P7 (watch for input(P) pressed(L1))"} + down +
             QStringList{"M89 L0 P7 (watch for input(P) released(L0))"} + up,
         QStringList{"M88 L0 P7(watch for input(P) released(L0))"} + down +
             QStringList{"M89 L1 P7 (watch for input(P) pressed(L1))"} + up},
    };
    const QStringList lifts[2] = {{"M286 P[7] L[256+2] (lift up sensor activated)"},
                                  {"M286 P[256+7] L[256+2] (lift up sensor activated)"}};
    const QStringList finals[4] = {
        {"G90 G28.5 Z0. F 500.0", "(move back to saved Z(Register1.Z))"},
        {"G90 G0 Z10.000000 F 500.0", "(move up to safe height- absolute)"},
        {"G91 G0 Z10.000000 F 500.0", "(move up to safe height- incremental)"},
        {"(#5431...#5438 - Work area Max)",
         "G90 G53 G0 Z[#5433-1.0] F 500.0(Move up to top position)"},
    };
    const char *sensingNames[] = {"forward", "backward"};
    const char *typeNames[] = {"NO", "NC"};
    for (int s = 0; s < 2; ++s)
        for (int t = 0; t < 2; ++t)
            for (int m = 0; m < 4; ++m)
                QTest::addRow("%s %s up %d", sensingNames[s], typeNames[t], m)
                    << s << t << m << lifts[t] << sensed[s][t] << finals[m];
}

void TstK2TabSurfaceMeasure::generatedMacro()
{
    QFETCH(int, sensing);
    QFETCH(int, type);
    QFETCH(int, moveUp);
    QFETCH(QStringList, lift);
    QFETCH(QStringList, sense);
    QFETCH(QStringList, finalMove);
    K2TabSurfaceMeasure *page = showPage();
    fillFields(page);
    page->sensing->setCurrentIndex(sensing);
    page->sensorType->setCurrentIndex(type);
    page->moveUp->setCurrentIndex(moveUp);
    page->generate();
    const QStringList expected =
        QStringList{"(Surface measure macro)", "(Tool is situated above the surface sensor)",
                    "(#5490 - Surface Sensor Width)",
                    "G28.2 Z0 (save current Z into Register1.Z)"} +
        lift + sense +
        QStringList{"G90 G10 L70 P#5220 Z#5490",
                    "(set current work position as 0, depends on surface sensor width)",
                    "G4 P0.05"} +
        finalMove;
    // The editor keeps the composed lines; its plain text ends with the last line's break.
    QCOMPARE(surfacePreviewLines(page), expected + QStringList{""});
}

void TstK2TabSurfaceMeasure::fallbacksAndOptions()
{
    K2TabSurfaceMeasure *page = showPage();
    page->sensorNumber->setValue(7);
    page->speedDown->setText("1000");
    page->header->setText("M5;;G4 P1");
    page->footer->setText("M8");
    page->ignoreShock->setChecked(true);
    page->sheetThickness->setChecked(true);
    page->moveUp->setCurrentIndex(1);
    page->generate();
    // No length: the fixed move down; no safe height: no final move.
    const QStringList expected = {
        "M5",
        "G4 P1",
        "(Surface measure macro)",
        "(Tool is situated above the surface sensor)",
        "(#5490 - Surface Sensor Width)",
        "(#5496 - Sheet material thickness)",
        "G28.2 Z0 (save current Z into Register1.Z)",
        "M286 P[7] L[256+2] (lift up sensor activated)",
        "(Shock sensor disabled while IHC/Surface measure proceudre)",
        "G10 L80 P5529 Q1",
        "M89 L1 P7 (watch for input(P) pressed(L1))",
        "G91 G0 Z-300 F300",
        "(move down, stop if sensor triggered)",
        "G4 P0.05",
        "G90 G10 L70 P#5220 Z [ #5490 - #5496 ]",
        "(set current work position as 0, depends on surface sensor width & sheet thickness)",
        "G4 P0.05",
        "M8",
        "(Activate Shock sensor back)",
        "G10 L80 P5529 Q0",
        "",
    };
    QCOMPARE(surfacePreviewLines(page), expected);

    // Backward without a length moves up by 0 at the slow speed; without a slow speed by the
    // fixed 50 at 30. No speed up leaves the blank that ends the return line.
    page->header->clear();
    page->footer->clear();
    page->sensing->setCurrentIndex(1);
    page->speedSlow->setText("50");
    page->moveUp->setCurrentIndex(0);
    page->generate();
    QStringList lines = surfacePreviewLines(page);
    QVERIFY2(lines.contains("G91 G0 Z   0.000 F  50.0"), qPrintable(lines.join('\n')));
    QVERIFY(lines.contains("G90 G28.5 Z0. "));
    page->speedSlow->setText("5O");
    page->generate();
    lines = surfacePreviewLines(page);
    const int fixedUp = lines.indexOf("G91 G0 Z50 F30");
    QVERIFY(fixedUp > 0);
    QCOMPARE(lines.at(fixedUp + 1), QStringLiteral("(move down, stop when sensor triggered)"));

    // A negative length still moves down by its size and up by it.
    page->lengthToMove->setText("-12.5");
    page->speedSlow->setText("40");
    page->generate();
    lines = surfacePreviewLines(page);
    QVERIFY(lines.contains("G91 G0 Z -12.500 F1000.0"));
    QVERIFY(lines.contains("G91 G0 Z  12.500 F  40.0"));
}

void TstK2TabSurfaceMeasure::m286Text()
{
    // The helper's lines as given, LF after each: 867 characters.
    QCOMPARE(SurfaceM286Lines.size(), 34);
    QCOMPARE((SurfaceM286Lines.join('\n') + '\n').size(), 867);

    K2TabSurfaceMeasure *page = showPage();
    page->generate();
    const QByteArray bytes = readTestFile(hard("M286.plc"));
    QVERIFY(!bytes.contains('\r'));
    QVERIFY(bytes.endsWith("};\n"));
    QStringList lines = QString::fromLatin1(bytes).split('\n');
    lines.removeLast();
    // The soft-limit check stands inside the loop, after the input test and before the step.
    const int loop = lines.indexOf("  do {");
    const int step =
        lines.indexOf("  g0moveA(0, axis_mask, length);\t      //incremental programming;");
    const int check = lines.indexOf(QRegularExpression(".*gvarget\\(5041\\+axis\\).*"));
    const int upper = lines.indexOf(QRegularExpression(".*dir!=0.*gvarget\\(5431\\+axis\\).*"));
    const int lower = lines.indexOf(QRegularExpression(".*dir==0.*gvarget\\(5421\\+axis\\).*"));
    QVERIFY2(loop > 0 && check > loop && upper > check && lower > check && upper < step &&
                 lower < step,
             bytes.constData());
    QVERIFY(lines.indexOf(QRegularExpression(".*exit\\(99\\).*"), upper) == upper);
    QVERIFY(lines.indexOf(QRegularExpression(".*exit\\(99\\).*"), lower) == lower);
    // Without those lines the helper is the 34 given ones in their order.
    QStringList rest;
    for (int i = 0; i < lines.size(); ++i)
        if (i != check && i != upper && i != lower)
            rest << lines.at(i);
    QCOMPARE(rest, SurfaceM286Lines);
    QCOMPARE(bytes, K2TabSurfaceMeasure::m286Source().toLatin1());
}

// The helper as the page writes it builds with the real compiler.
void TstK2TabSurfaceMeasure::m286Compiles()
{
    m_cnc.reset();
    ZelHelperFactories factories = zelHelperFactories();
    factories.plcCompiler = ZelPLCCompiler::make;
    factories.plcBuilder = KPLCBuilder::make;
    const ZelHelperFactories previous = setZelHelperFactories(factories);
    const auto restore = qScopeGuard([&previous] { setZelHelperFactories(previous); });
    m_cnc = std::make_unique<ZelCNC>();
    auto *builder = dynamic_cast<KPLCBuilder *>(PLCBuilder);
    QVERIFY(builder);
    QVERIFY(writeTestFile(hard("pins.h"), "#define INPUT_PROBE 0\r\n"));
    K2TabSurfaceMeasure *page = showPage();
    page->generateM286();
    QVERIFY(QFile::exists(hard("M286.plc")));
    LogCapture log;
    MessageCollector messages;
    QVERIFY2(builder->buildHardPLCShadow(), qPrintable(log.lines().join('\n')));
    QVERIFY(QFile::exists(hard("eeprom.rom")));
    m_page.reset();
    m_cnc.reset();
}

// A "plc/hard" that cannot take the helper: the macro is composed all the same, the failure
// is told and nothing is left behind.
void TstK2TabSurfaceMeasure::m286WriteFailureKeepsThePreview()
{
    QVERIFY(writeTestFile(m_rig->profile() + "/plc", "a file"));
    K2TabSurfaceMeasure *page = showPage();
    MessageCollector messages;
    page->generate();
    QVERIFY(page->preview->toPlainText().startsWith("(Surface measure macro)"));
    QVERIFY2(!messages.texts().isEmpty(), "the failed helper write is told");
    QCOMPARE(readTestFile(m_rig->profile() + "/plc"), QByteArray("a file"));
}

void TstK2TabSurfaceMeasure::olderNamesReadThenReplaced()
{
    m_cnc->addItem(QStringLiteral("cnc-surface-sensor-number"), 12.4);
    m_cnc->addItem(QStringLiteral("cnc-gvariable-5494"), 3);
    m_cnc->addItem(QStringLiteral("cnc-surface-sensor-inversion"), 1);
    KXmlItem *old = m_cnc->addItem(QStringLiteral("cnc-surface-sensor-width"), 1.25);
    old->setAttribute("header", "M5");
    old->setAttribute("ignore-shock", "yes");
    old->setAttribute("count-sheet-thickness", "YES");
    old->setAttribute("speed-down", "800");
    old->setAttribute("speed-up", "");
    old->setAttribute("length-to-move", "abc");
    old->setAttribute("move-up", "3");
    old->setAttribute("sensing", "backward");
    old->setAttribute("macros", "m401;");
    old->setAttribute("macro", "0");
    K2TabSurfaceMeasure *page = showPage();
    QCOMPARE(page->sensorNumber->value(), 12);
    QCOMPARE(m_cnc->getFVariable(5494), 12.0);
    QCOMPARE(m_cnc->getFVariable(5490), 1.25);
    QCOMPARE(page->sensorType->currentIndex(), 1);
    QCOMPARE(page->sensorWidth->text(), QStringLiteral("1.25"));
    QCOMPARE(page->header->text(), QStringLiteral("M5"));
    QVERIFY(page->ignoreShock->isChecked());
    QVERIFY(!page->sheetThickness->isChecked());
    QCOMPARE(page->speedDown->text(), QStringLiteral("800"));
    QCOMPARE(page->lengthToMove->text(), QStringLiteral("abc"));
    QCOMPARE(page->moveUp->currentIndex(), 3);
    QCOMPARE(page->sensing->currentIndex(), 1);
    QCOMPARE(page->macroName->currentText(), QStringLiteral("M401"));

    page->sensorWidth->setText("2,5");
    page->footer->setText("  M9   M8 ");
    page->accept();
    QVERIFY(!m_cnc->getItem("cnc-surface-sensor-number"));
    QVERIFY(!m_cnc->getItem("cnc-surface-sensor-width"));
    KXmlItem *number = m_cnc->getItem("cnc-gvariable-5494");
    QVERIFY(number);
    QCOMPARE(number->Value, 12.0);
    QCOMPARE(number->attribute("hint"), QStringLiteral("Surface Sensor Number"));
    QCOMPARE(m_cnc->getItem("cnc-surface-sensor-inversion")->Value, 1.0);
    QCOMPARE(m_cnc->getFVariable(5495), 1.0);
    KXmlItem *width = m_cnc->getItem("cnc-gvariable-5490");
    QVERIFY(width);
    // A width with a comma is no number: 0.
    QCOMPARE(width->Value, 0.0);
    QCOMPARE(m_cnc->getFVariable(5490), 0.0);
    QCOMPARE(width->attribute("hint"), QStringLiteral("Surface Sensor Width/Thickness"));
    const QStringList order = {
        "hint",       "header",   "footer",     "ignore-shock",   "count-sheet-thickness",
        "speed-down", "speed-up", "speed-slow", "length-to-move", "safe-height",
        "move-up",    "sensing",  "macros",     "macro"};
    QStringList names = itemAttributeNames(width);
    names.removeAll("value");
    QCOMPARE(names, order);
    QCOMPARE(width->attribute("footer"), QStringLiteral("M9 M8"));
    QCOMPARE(width->attribute("ignore-shock"), QStringLiteral("yes"));
    QCOMPARE(width->attribute("count-sheet-thickness"), QStringLiteral("no"));
    QCOMPARE(width->attribute("length-to-move"), QStringLiteral("abc"));
    QCOMPARE(width->attribute("move-up"), QStringLiteral("3"));
    QCOMPARE(width->attribute("sensing"), QStringLiteral("backward"));
    QCOMPARE(width->attribute("macros"), QStringLiteral("M401;M400;"));
    QCOMPARE(width->attribute("macro"), QStringLiteral("0"));

    // Hidden, the page stores nothing.
    page->sensorNumber->setValue(40);
    page->hide();
    page->accept();
    QCOMPARE(m_cnc->getItem("cnc-gvariable-5494")->Value, 12.0);
}

void TstK2TabSurfaceMeasure::storedNames_data()
{
    QTest::addColumn<QString>("macros");
    QTest::addColumn<QString>("macro");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("current");
    QTest::newRow("out of range") << "M401;M402;"
                                  << "5" << QStringList{"M401", "M402", "M400"} << "M400";
    QTest::newRow("negative") << "M401;"
                              << "-1" << QStringList{"M401", "M400"} << "M400";
    QTest::newRow("empty") << "M401;"
                           << "" << QStringList{"M401", "M400"} << "M400";
    QTest::newRow("no number") << "M401;"
                               << "x" << QStringList{"M401", "M400"} << "M400";
    QTest::newRow("m400 lower case") << "m400;M401"
                                     << "1" << QStringList{"M400", "M401"} << "M401";
}

void TstK2TabSurfaceMeasure::storedNames()
{
    QFETCH(QString, macros);
    QFETCH(QString, macro);
    QFETCH(QStringList, entries);
    QFETCH(QString, current);
    KXmlItem *item = m_cnc->addItem(QStringLiteral("cnc-gvariable-5490"), 0.5);
    item->setAttribute("macros", macros);
    item->setAttribute("macro", macro);
    K2TabSurfaceMeasure *page = showPage();
    QStringList listed;
    for (int i = 0; i < page->macroName->count(); ++i)
        listed << page->macroName->itemText(i);
    QCOMPARE(listed, entries);
    QCOMPARE(page->macroName->currentText(), current);
}

// The factory profile has none of the items: the page offers "M400", and Save writes the
// preview there (line feeds only) and has the macro list read again.
void TstK2TabSurfaceMeasure::factoryProfileSavesM400()
{
    K2TabSurfaceMeasure *page = showPage();
    QCOMPARE(page->macroName->count(), 1);
    QCOMPARE(page->macroName->currentText(), QStringLiteral("M400"));
    page->generate();
    MessageCollector messages;
    page->saveButton->click();
    const QByteArray saved = readTestFile(m_rig->macro("M400"));
    QVERIFY(saved.startsWith("(Surface measure macro)\n"));
    QVERIFY(!saved.contains('\r'));
    QCOMPARE(macroReloads(messages), 1);
    QCOMPARE(m_cnc->macroText('M', 400).first(), QStringLiteral("(Surface measure macro)"));
    // The preview reads the file back; a name without a file empties it.
    page->preview->clear();
    page->updatePreview();
    QCOMPARE(page->preview->toPlainText().toLatin1(), saved);
    page->macroName->setEditText("M409");
    page->updatePreview();
    QVERIFY(page->preview->toPlainText().isEmpty());
}

ZEL_TEST(TstK2TabSurfaceMeasure)
#include "tst_k2tabsurfacemeasure.moc"
