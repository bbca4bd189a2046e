#include "toolpagesrig.h"

#include <machine/ktool.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>
#include <settings/k2tabtools.h>

#include <QLineEdit>
#include <QtTest>

namespace
{

// The tool lift is 15 mm; tools 1 and 4 are listed, and tool 1 is a 6.35 mm cutter 42.5 mm
// long with offsets, its length item bounded to 50 mm by the profile.
const char TwoToolsList[] = "<value name=\"cnc-gvariable-7020\">15</value>";
const char TwoToolsTable[] =
    "<value name=\"cnc-tools-config\" tools=\"1;4\">0</value>"
    "<value name=\"tool-diameter-1\">6.35</value>"
    "<value name=\"tool-length-offset-1-z\" min=\"0\" max=\"50\">42.5</value>"
    "<value name=\"tool-length-offset-1-x\">1.25</value>"
    "<value name=\"tool-length-offset-1-y\">-2.5</value>"
    "<value name=\"tool-length-offset-1-c\">90</value>";

QStringList toolRowLabels(const K2TabTools &page)
{
    QStringList labels;
    for (const SLabel *label : page.rowLabels)
        labels << label->text();
    return labels;
}

} // namespace

// The tool table page on a real core object over a profile of its own, shown in a parent: the
// list and rows it shows, the refresh that makes typed tools valid at once, and what accept
// stores in the tool table, the configured list and the profile.
class TstK2TabTools : public QObject
{
    Q_OBJECT

private slots:
    void rowsFromTheProfile();
    void listWithRepeatsAndLetters();
    void refreshAppliesTheListAtOnce();
    void acceptStoresTheRows_data();
    void acceptStoresTheRows();
    void acceptWhileHiddenChangesNothing();
};

void TstK2TabTools::rowsFromTheProfile()
{
    ToolPagesRig rig(TwoToolsList, TwoToolsTable);
    // The length shown is the table's own, also while G49 is the length compensation state.
    rig.core->setVariable(4008, 49);
    auto *page = new K2TabTools(&rig.parent);
    page->show();
    QCOMPARE(page->toolListEdit->text(), QString("1;4"));
    QCOMPARE(toolRowLabels(*page), (QStringList{"Tool #1", "Tool #4"}));
    QCOMPARE(page->lengths.at(0)->text(), QString("42.5"));
    QCOMPARE(page->diameters.at(0)->text(), QString("6.35"));
    QCOMPARE(page->xOffsets.at(0)->text(), QString("1.25"));
    QCOMPARE(page->yOffsets.at(0)->text(), QString("-2.5"));
    QCOMPARE(page->cOffsets.at(0)->text(), QString("90"));
    QCOMPARE(page->lengths.at(1)->text(), QString("0"));
    QCOMPARE(page->toolLift->text(), QString("15"));
    QCOMPARE(rig.core->toolList(), (QVector<int>{1, 4}));
}

void TstK2TabTools::listWithRepeatsAndLetters()
{
    ToolPagesRig rig(QByteArray(), "<value name=\"cnc-tools-config\" tools=\"1;2;2;x\">0</value>");
    auto *page = new K2TabTools(&rig.parent);
    page->show();
    QCOMPARE(rig.core->toolList(), (QVector<int>{1, 2, 2}));
    QCOMPARE(toolRowLabels(*page), (QStringList{"Tool #1", "Tool #2", "Tool #2"}));
    // The later row of tool 2 wins.
    page->lengths.at(1)->setText("30");
    page->lengths.at(2)->setText("35.5");
    page->accept();
    QCOMPARE(double(rig.core->toolEntry(2)->length), 35.5);
    QCOMPARE(rig.value("tool-length-offset-2-z"), 35.5);
    QCOMPARE(rig.attribute("cnc-tools-config", "tools"), QString("1;2;2;x"));
}

void TstK2TabTools::refreshAppliesTheListAtOnce()
{
    ToolPagesRig rig(TwoToolsList, TwoToolsTable);
    auto *page = new K2TabTools(&rig.parent);
    page->show();
    page->toolListEdit->setText("1;7;12");
    QCOMPARE(rig.core->toolList(), (QVector<int>{1, 4}));
    QTest::mousePress(page->refreshButton, Qt::LeftButton);
    QTest::mouseRelease(page->refreshButton, Qt::LeftButton);
    QCOMPARE(toolRowLabels(*page), (QStringList{"Tool #1", "Tool #7", "Tool #12"}));
    QCOMPARE(page->diameters.at(0)->text(), QString("6.35"));
    // Valid calls at once, though the page is left unsaved.
    QCOMPARE(rig.core->toolList(), (QVector<int>{1, 7, 12}));
    page->hide();
    QCOMPARE(rig.attribute("cnc-tools-config", "tools"), QString("1;4"));
    // Shown again, the page follows the profile.
    page->show();
    QCOMPARE(toolRowLabels(*page), (QStringList{"Tool #1", "Tool #4"}));
    QCOMPARE(rig.core->toolList(), (QVector<int>{1, 4}));
}

void TstK2TabTools::acceptStoresTheRows_data()
{
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("lift");
    QTest::addColumn<double>("storedLength");
    QTest::addColumn<QString>("shownLength");
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("storedDiameter");
    QTest::addColumn<double>("storedLift");
    QTest::newRow("6 mm cutter 80 mm long, past the item's bound")
        << "80"
        << "6"
        << "25.5" << 80.0 << "80" << 3.0 << 6.0 << 25.5;
    QTest::newRow("empty length, empty lift") << ""
                                              << "12.7"
                                              << "" << 0.0 << "0" << 6.35 << 12.7 << 10.0;
    QTest::newRow("letters") << "abc"
                             << "x"
                             << "high" << 0.0 << "0" << 0.0 << 0.0 << 10.0;
}

// Tool 1's row edited, then saved.
void TstK2TabTools::acceptStoresTheRows()
{
    QFETCH(QString, length);
    QFETCH(QString, diameter);
    QFETCH(QString, lift);
    QFETCH(double, radius);
    ToolPagesRig rig(TwoToolsList, TwoToolsTable);
    auto *page = new K2TabTools(&rig.parent);
    page->show();
    page->lengths.at(0)->setText(length);
    page->diameters.at(0)->setText(diameter);
    page->xOffsets.at(0)->setText("-3.5");
    page->cOffsets.at(0)->setText("180");
    page->toolLift->setText(lift);
    page->toolListEdit->setText(" 1 ; 4;9 ");
    page->accept();

    const KTool *tool = rig.core->toolEntry(1);
    QTEST(double(tool->length), "storedLength");
    QTEST(rig.value("tool-length-offset-1-z"), "storedLength");
    QTEST(page->lengths.at(0)->text(), "shownLength");
    QCOMPARE(rig.attribute("tool-length-offset-1-z", "max"), QString());
    QCOMPARE(double(tool->radius), radius);
    QCOMPARE(rig.core->toolRadius(1), radius);
    QTEST(rig.value("tool-diameter-1"), "storedDiameter");
    QCOMPARE(double(tool->xOffset), -3.5);
    QCOMPARE(rig.value("tool-length-offset-1-x"), -3.5);
    QCOMPARE(double(tool->yOffset), -2.5);
    QCOMPARE(double(tool->cOffset), 180.0);
    QCOMPARE(rig.value("tool-length-offset-1-c"), 180.0);
    QTEST(rig.core->getFVariable(7020), "storedLift");
    QTEST(rig.value("cnc-gvariable-7020"), "storedLift");
    QCOMPARE(rig.attribute("cnc-tools-config", "tools"), QString("1 ; 4;9"));
    QCOMPARE(rig.core->toolList(), (QVector<int>{1, 4, 9}));
    // Tool 9 has no row yet: its table entry is left alone.
    QCOMPARE(rig.value("tool-diameter-9"), -1e9);
}

void TstK2TabTools::acceptWhileHiddenChangesNothing()
{
    ToolPagesRig rig(TwoToolsList, TwoToolsTable);
    auto *page = new K2TabTools(&rig.parent);
    page->show();
    page->diameters.at(0)->setText("10");
    page->toolLift->setText("");
    page->hide();
    page->accept();
    QCOMPARE(rig.core->toolRadius(1), 6.35 / 2);
    QCOMPARE(rig.core->getFVariable(7020), 15.0);
}

ZEL_TEST(TstK2TabTools)
#include "tst_k2tabtools.moc"
