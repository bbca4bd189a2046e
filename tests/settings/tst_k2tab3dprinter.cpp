// The 3D printer page "3D Printer": the charts and M-code lists as the profile stores them and
// as the page shows them, what accept writes (and in which order), the run-time record the NC
// language converts heater temperatures through, an emptied chart editor, and accept while
// hidden.
#include "settingspagerig.h"

#include <core/kxmlitem.h>
#include <machine/printer3dtext.h>
#include <machine/zelcnc.h>
#include <settings/k2tab3dprinter.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>
#include <memory>

namespace
{

// The parent widget owns the page, and page is only a plain pointer to it. As a member of the
// derived struct, parent is destroyed before the base, so the page is gone before the core object
// it works on.
struct PrinterRig : SettingsPageRigOf<SettingsPageCore> {
    explicit PrinterRig(const QByteArray &items = QByteArray())
        : SettingsPageRigOf<SettingsPageCore>(items, RigHome::Temporary)
    {
    }
    // Assigning a new parent deletes the old one together with its page. The page is created
    // before parent->show(), so it becomes visible with its parent; no layout is involved, which
    // is why it gets its own size.
    K2Tab3DPrinter *show()
    {
        parent = std::make_unique<QWidget>();
        parent->resize(1000, 700);
        page = new K2Tab3DPrinter(parent.get());
        page->resize(1000, 700);
        parent->show();
        return page;
    }
    // The old page is destroyed before the profile is read again, so none is alive during the
    // reload. Page pointers taken earlier dangle afterwards; use rig.page.
    void reloadAndShow()
    {
        parent.reset();
        reload();
        show();
    }
    std::unique_ptr<QWidget> parent;
    K2Tab3DPrinter *page = nullptr;
};

// The attributes are inserted as given, quotes included.
QByteArray printerItem(const QByteArray &attributes)
{
    return "<value name=\"cnc-3dprint-cfg\" " + attributes + ">0</value>";
}

// Prints the points in chart order as "(x,y)"; a chart without points gives an empty string.
QString pointsText(const QVector<point_2d_t> &points)
{
    QStringList out;
    for (const point_2d_t &p : points)
        out << QStringLiteral("(%1,%2)").arg(p.x).arg(p.y);
    return out.join(QLatin1Char(' '));
}

QString numbersText(const QVector<int> &numbers)
{
    QStringList out;
    for (int n : numbers)
        out << QString::number(n);
    return out.join(QLatin1Char(' '));
}

} // namespace

// The three tests with data rows call the Printer3dText functions directly, without a page. The
// others drive a real page on a rig of their own.
class TstK2Tab3DPrinter : public QObject
{
    Q_OBJECT

private slots:
    void storedCharts_data();
    void storedCharts();
    void editorCharts_data();
    void editorCharts();
    void mLists_data();
    void mLists();
    void loadFillsPageAndRecord();
    void acceptWritesInOrderAndConverts();
    void emptiedEditorKeepsTheStoredChart();
    void hiddenAcceptWritesNothing();
    void missingItemChangesNothing();
};

// In the profile "#" separates points and ";" the two values of a point. The page shows one point
// per line, each ended by a line break.
void TstK2Tab3DPrinter::storedCharts_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("points");
    QTest::addColumn<QString>("shown");
    QTest::newRow("two points") << "25;3900#200;600" << "(25,3900) (200,600)"
                                << "25;3900\n200;600\n";
    // The blank does not disturb the number, and the shown text keeps it.
    QTest::newRow("with its space") << "25; 3900" << "(25,3900)" << "25; 3900\n";
    // A point needs exactly two numbers: "1;2;3" has three and "a;5" starts with a word, so only
    // "10;20" is left in both results.
    QTest::newRow("three values, a word") << "1;2;3#a;5#10;20" << "(10,20)" << "10;20\n";
    QTest::newRow("empty pieces") << "#;#;;" << "" << "";
    // 1e400 is too large for a double, and nan and inf are not finite either, so all three points
    // are dropped. Negative and fractional values stay.
    QTest::newRow("not finite") << "1e400;5#nan;1#inf;2#-5.5;4000" << "(-5.5,4000)"
                                << "-5.5;4000\n";
    // A single long piece without ";" is no pair of values, whatever its length.
    QTest::newRow("3000 characters") << QString(3000, QLatin1Char('9')) << "" << "";
}

void TstK2Tab3DPrinter::storedCharts()
{
    QFETCH(QString, attribute);
    QFETCH(QString, points);
    QFETCH(QString, shown);
    QString text;
    QCOMPARE(pointsText(Printer3dText::chartFromAttribute(attribute, &text)), points);
    QCOMPARE(text, shown);
}

// The opposite direction: lines of the editor become the attribute, joined by "#" with none at the
// end.
void TstK2Tab3DPrinter::editorCharts_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("points");
    QTest::addColumn<QString>("stored");
    QTest::newRow("lines") << "25;3900\n200;600\n" << "(25,3900) (200,600)" << "25;3900#200;600";
    // The brackets go, but the blank inside stays in the stored text.
    QTest::newRow("brackets and space") << "(25; 3900)" << "(25,3900)" << "25; 3900";
    // Blanks at both ends go and inner runs shrink to one, so "  30 ;  3500  " is stored as "30 ;
    // 3500". The empty lines add no point.
    QTest::newRow("blanks simplified") << "  30 ;  3500  \n\n" << "(30,3500)" << "30 ; 3500";
    QTest::newRow("bad lines dropped") << "1;2;3\na;5\n250;420" << "(250,420)" << "250;420";
    QTest::newRow("nothing valid") << "\n\nx\n" << "" << "";
}

void TstK2Tab3DPrinter::editorCharts()
{
    QFETCH(QString, editor);
    QFETCH(QString, points);
    QFETCH(QString, stored);
    // Starts with a text no row expects, so the "nothing valid" row proves that the function sets
    // the attribute to empty and does not just leave it alone.
    QString attribute = QStringLiteral("untouched");
    QCOMPARE(pointsText(Printer3dText::chartFromEditor(editor, &attribute)), points);
    QCOMPARE(attribute, stored);
}

void TstK2Tab3DPrinter::mLists_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("numbers");
    QTest::addColumn<QString>("shown");
    QTest::newRow("two codes") << "M104;M109" << "104 109" << "M104;M109";
    // The list is split at ";" and each entry must begin with M. " M109" begins with a blank and
    // is dropped from the numbers and from the shown text.
    QTest::newRow("space before the second") << "M104; M109" << "104" << "M104";
    // A dropped first entry still leaves its ";" in the shown text, while the dropped second entry
    // in the row above leaves none.
    QTest::newRow("first entry not M") << "X1;M104" << "104" << ";M104";
    // "MM5" counts as 5 and "M-3" as -3. "M" has no number and 99999999999 does not fit an int, so
    // both are dropped.
    QTest::newRow("odd entries") << "M;MM5;M-3;M99999999999" << "5 -3" << ";MM5;M-3";
    QTest::newRow("blanks simplified") << "  M140  " << "140" << "M140";
}

void TstK2Tab3DPrinter::mLists()
{
    QFETCH(QString, attribute);
    QFETCH(QString, numbers);
    QFETCH(QString, shown);
    QString text;
    QCOMPARE(numbersText(Printer3dText::mList(attribute, &text)), numbers);
    QCOMPARE(text, shown);
}

void TstK2Tab3DPrinter::loadFillsPageAndRecord()
{
    PrinterRig rig(printerItem("enabled=\"yes\" NTC1=\"25;3900#200;600\" NTC2=\"20;4000\" "
                               "Mlist1=\"M104; M109\" Mlist2=\"X1;M140\""));
    K2Tab3DPrinter *page = rig.show();
    QVERIFY(page->enabled->isChecked());
    QCOMPARE(page->chart1->toPlainText(), QStringLiteral("25;3900\n200;600\n"));
    QCOMPARE(page->chart2->toPlainText(), QStringLiteral("20;4000\n"));
    QCOMPARE(page->mlist1->text(), QStringLiteral("M104"));
    QCOMPARE(page->mlist2->text(), QStringLiteral(";M140"));
    // The chart editors and list edits have a fixed size, independent of the 1000 by 700 page.
    QCOMPARE(page->chart1->size(), QSize(300, 300));
    QCOMPARE(page->mlist1->width(), 300);
    // Shown again and again: one copy of each chart and list.
    for (int i = 0; i < 3; ++i) {
        page->hide();
        page->show();
    }
    const _3dprinter_cfg_t &printer = rig.core->printer3d_cfg;
    QVERIFY(bool(printer.printer_enabled));
    QCOMPARE(pointsText(printer.ntc1_table), QStringLiteral("(25,3900) (200,600)"));
    QCOMPARE(pointsText(printer.ntc2_table), QStringLiteral("(20,4000)"));
    QCOMPARE(printer.mlist1, QVector<int>{104});
    QCOMPARE(printer.mlist2, QVector<int>{140});
    QCOMPARE(page->chart1->toPlainText(), QStringLiteral("25;3900\n200;600\n"));

    // "Yes" is not "yes".
    rig.core->getItem("cnc-3dprint-cfg")->setAttribute("enabled", "Yes");
    // Calling init() on the visible page reads the changed item again and updates the check box
    // and the run-time record alike.
    page->init();
    QVERIFY(!page->enabled->isChecked());
    QVERIFY(!bool(rig.core->printer3d_cfg.printer_enabled));
}

void TstK2Tab3DPrinter::acceptWritesInOrderAndConverts()
{
    PrinterRig rig;
    K2Tab3DPrinter *page = rig.show();
    page->enabled->setChecked(true);
    // One good line, one with brackets and one with three values: the stored chart keeps the first
    // two and loses the third.
    page->chart1->setPlainText("25;3900\n(200; 600)\n1;2;3\n");
    page->chart2->setPlainText("20;4000\n300;300");
    page->mlist1->setText("  M104;  M109 ");
    page->mlist2->setText("M140");
    page->accept();
    KXmlItem *item = rig.core->getItem("cnc-3dprint-cfg");
    QVERIFY(item);
    QStringList names;
    // An empty name marks the end of the attributes.
    for (int i = 0; !item->attributeNameByNumber(i).isEmpty(); ++i)
        names << item->attributeNameByNumber(i);
    // Only the order from "enabled" on is fixed; attributes before it are ignored.
    QCOMPARE(names.mid(names.indexOf("enabled")),
             (QStringList{"enabled", "NTC1", "NTC2", "Mlist1", "Mlist2"}));
    QCOMPARE(item->attribute("enabled"), QStringLiteral("yes"));
    QCOMPARE(item->attribute("NTC1"), QStringLiteral("25;3900#200; 600"));
    QCOMPARE(item->attribute("NTC2"), QStringLiteral("20;4000#300;300"));
    // Accept only simplifies the blanks of the list. The entry " M109" is still stored, although
    // the next load drops it.
    QCOMPARE(item->attribute("Mlist1"), QStringLiteral("M104; M109"));
    QCOMPARE(item->Value, 0.0);

    // The NC language reads the switch, the lists and the charts through the core object:
    // S200 of M104 is 600 of chart 1; 112.5 degrees lies half way between its two points.
    const ZelCNCBase &seam = *rig.core;
    QVERIFY(seam.printer3dEnabled());
    QCOMPARE(seam.getInterpolation(1, 200), 600.0);
    QCOMPARE(seam.getInterpolation(1, 112.5), 2250.0);
    // 160 lies half way between 20 and 300, so the result is half way between 4000 and 300: 2150.
    // In the same way 112.5 gives (3900 + 600) / 2 = 2250 on chart 1.
    QCOMPARE(seam.getInterpolation(2, 160), 2150.0);
    // The lists follow at the next load: M109 starts with a space and is dropped there.
    rig.reloadAndShow();
    QCOMPARE(rig.page->mlist1->text(), QStringLiteral("M104"));
    QCOMPARE(rig.core->printer3dMList(1), QVector<int>{104});
    QCOMPARE(rig.page->chart1->toPlainText(), QStringLiteral("25;3900\n200; 600\n"));
}

// An editor without a valid point does not erase the chart: accept leaves both the attribute and
// the table in the record as they were.
void TstK2Tab3DPrinter::emptiedEditorKeepsTheStoredChart()
{
    PrinterRig rig(printerItem("enabled=\"yes\" NTC1=\"25;3900#200;600\" Mlist1=\"M104\""));
    K2Tab3DPrinter *page = rig.show();
    page->chart1->clear();
    page->accept();
    QCOMPARE(rig.attribute("cnc-3dprint-cfg", "NTC1"), QStringLiteral("25;3900#200;600"));
    // Profile and run time agree: M104 S200 still converts through the stored chart.
    QCOMPARE(pointsText(rig.core->printer3d_cfg.ntc1_table), QStringLiteral("(25,3900) (200,600)"));
    QCOMPARE(rig.core->getInterpolation(1, 200), 600.0);
    // Hiding and showing the page fills the emptied editor from the stored chart again.
    page->hide();
    page->show();
    QCOMPARE(page->chart1->toPlainText(), QStringLiteral("25;3900\n200;600\n"));
}

// The show loads "no" and one point into the record. The edits after it stay in the page's
// controls, because accept on a hidden page passes them neither to the profile nor to the record.
void TstK2Tab3DPrinter::hiddenAcceptWritesNothing()
{
    PrinterRig rig(printerItem("enabled=\"no\" NTC1=\"25;3900\""));
    K2Tab3DPrinter *page = rig.show();
    page->enabled->setChecked(true);
    page->chart1->setPlainText("1;1");
    page->hide();
    page->accept();
    QCOMPARE(rig.attribute("cnc-3dprint-cfg", "enabled"), QStringLiteral("no"));
    QCOMPARE(rig.attribute("cnc-3dprint-cfg", "NTC1"), QStringLiteral("25;3900"));
    QVERIFY(!bool(rig.core->printer3d_cfg.printer_enabled));
    QCOMPARE(pointsText(rig.core->printer3d_cfg.ntc1_table), QStringLiteral("(25,3900)"));
}

void TstK2Tab3DPrinter::missingItemChangesNothing()
{
    PrinterRig rig;
    // Values the page could not have supplied itself, so finding them after the show proves that a
    // missing item leaves the record alone. The show does not create the item either.
    rig.core->printer3d_cfg.ntc1_table = {point_2d_t{10, 20}};
    rig.core->printer3d_cfg.mlist1 = {104};
    K2Tab3DPrinter *page = rig.show();
    QVERIFY(!page->enabled->isChecked());
    QVERIFY(page->chart1->toPlainText().isEmpty());
    QCOMPARE(pointsText(rig.core->printer3d_cfg.ntc1_table), QStringLiteral("(10,20)"));
    QCOMPARE(rig.core->printer3d_cfg.mlist1, QVector<int>{104});
    QVERIFY(!rig.core->getItem("cnc-3dprint-cfg"));
}

ZEL_TEST(TstK2Tab3DPrinter)
#include "tst_k2tab3dprinter.moc"
