/*
 * Drives the tool changer page against one profile text that all tests but one share, and reads
 * the outcome from the rows, from the pot model and core variables, and from the profile's items.
 * Edits stay in the rows until accept writes them, while a confirmed reset and a raised pot count
 * change the model at once. Pots count from 1 in the labels but from 0 in the rows and the model,
 * and ten variable numbers lie between one pot's values and the next one's. Accept has to run
 * while the page is shown, as showing it again reads the profile anew.
 */
#include "toolpagesrig.h"

#include <machine/ktoolpot.h>
#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/kombobox.h>
#include <screen/ksvgbutton.h>
#include <settings/k2tabatc.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest>

namespace
{

// Five pots holding tools 1 to 5; pot 3 holds a broken tool that has worked 500 s, pot 4 a tip
// and pot 5 a material the choices lack, and the sixth pot's position G-variables already hold
// X 120.5, Y -40, Z -12.25 mm.
const char FivePots[] =
    "<value name=\"cnc-atc-config\" pots=\"5\" tools=\"1;2;3;4;5\" broken=\"0;0;1;0;0\""
    " max_time=\"3600;7200;10800;3600;3600\" tool-tip=\"flat;ball;flat;torus;flat\""
    " tool-material=\"HSS;VHM;HSS;HSS;Carbide\" tool-id=\"D6;D8;D10;D12;D3\""
    " tool-diameter=\"6;8;10;12;3\" tooltips=\"flat;ball\" materials=\"HSS;VHM\">0</value>"
    "<value name=\"cnc-gvariable-6140\">500</value>"
    "<value name=\"cnc-gvariable-6171\">120.5</value>"
    "<value name=\"cnc-gvariable-6172\">-40</value>"
    "<value name=\"cnc-gvariable-6173\">-12.25</value>";

QStringList potLabels(const K2TabATC &page)
{
    QStringList labels;
    for (const pot_cfg_struct_t &row : page.rows)
        labels << row.potLabel->text();
    return labels;
}

// Text of the open question, or an empty string when no box is up, so a comparison fails instead
// of following a null pointer.
QString atcBoxText()
{
    const KMessageBoxContent &content = KMessageBox::Content_CancelOk;
    return content.currentBox && content.label ? content.label->text() : QString();
}

} // namespace

// The tool changer page on a real core object and pot model over a profile of its own, shown in
// a parent: the rows it shows, the pots added by raising their number, the reset of a pot, what
// accept stores, and the forty pots the changer keeps at most.
class TstK2TabATC : public QObject
{
    Q_OBJECT

private slots:
    void rowsFromTheProfile();
    void raisedCountAddsDefaultPots();
    void resetAsksFirst();
    void acceptStoresTheRows_data();
    void acceptStoresTheRows();
    void acceptWhileHiddenChangesNothing();
    void fortyPotsAtMost();
    void workTimesFollow();
};

void TstK2TabATC::rowsFromTheProfile()
{
    ToolPagesRig rig(FivePots);
    auto *page = new K2TabATC(&rig.parent);
    page->show();
    QCOMPARE(potLabels(*page), (QStringList{"Pot #1", "Pot #2", "Pot #3", "Pot #4", "Pot #5"}));
    const pot_cfg_struct_t &third = page->rows.at(2);
    QCOMPARE(third.tool->text(), QString("3"));
    QVERIFY(third.broken->isChecked());
    QVERIFY(!third.broken->isEnabled());
    // No length is known for this broken tool; after a reset the same field reads "Not Measured"
    // instead.
    QCOMPARE(third.lastLength->text(), QString("N/A"));
    // The 500 s from variable 6140 are 8 min 20 s; the hours are padded to two places with a
    // space.
    QCOMPARE(third.workTime->text(), QString(" 0:08:20"));
    // The profile holds seconds, the box whole hours: 10800 / 3600 = 3.
    QCOMPARE(third.maxTime->value(), 3);
    QCOMPARE(third.tip->currentText(), QString("flat"));
    QCOMPARE(third.material->currentText(), QString("HSS"));
    QCOMPARE(third.toolId->text(), QString("D10"));
    QCOMPARE(third.diameter->text(), QString("10"));
    QCOMPARE(page->toolTips->text(), QString("flat;ball"));
    QCOMPARE(page->materials->text(), QString("HSS;VHM"));
    // A tip or material the lists lack is one more choice of its row only, and it is kept.
    const pot_cfg_struct_t &fourth = page->rows.at(3);
    QCOMPARE(fourth.tip->currentText(), QString("torus"));
    QCOMPARE(fourth.tip->count(), 3);
    QCOMPARE(page->rows.at(0).tip->count(), 2);
    QCOMPARE(page->rows.at(4).material->currentText(), QString("Carbide"));
    QCOMPARE(page->rows.at(4).material->count(), 3);
}

void TstK2TabATC::raisedCountAddsDefaultPots()
{
    ToolPagesRig rig(FivePots);
    auto *page = new K2TabATC(&rig.parent);
    page->show();
    page->potCount->setValue(7);
    QCOMPARE(page->rows.size(), 7);
    QCOMPARE(rig.tools().ToolPotList().size(), 7);
    // The new pots' 100 s show as 1 hour, and accept writes the box's value back, which gives 3600
    // in the profile.
    for (int i : {5, 6}) {
        const KToolPot *pot = rig.tools().pot(i);
        QCOMPARE(pot->tool, 1);
        QCOMPARE(pot->maxTime, 100);
        QCOMPARE(page->rows.at(i).tool->text(), QString("1"));
        QCOMPARE(page->rows.at(i).maxTime->value(), 1);
    }
    // Pot 6 takes its place from the variables 6171 to 6173, which the profile fills; pot 7's lie
    // ten higher, are not in the profile, and show as 0.
    QCOMPARE(page->rows.at(5).potX->text(), QString("120.5"));
    QCOMPARE(page->rows.at(5).potY->text(), QString("-40"));
    QCOMPARE(page->rows.at(5).potZ->text(), QString("-12.25"));
    QCOMPARE(page->rows.at(6).potX->text(), QString("0"));

    // Saved, the two new pots hold tool 1 for an hour.
    page->accept();
    QCOMPARE(rig.attribute("cnc-atc-config", "pots"), QString("7"));
    QCOMPARE(rig.attribute("cnc-atc-config", "tools"), QString("1;2;3;4;5;1;1"));
    QCOMPARE(rig.attribute("cnc-atc-config", "max_time"),
             QString("3600;7200;10800;3600;3600;3600;3600"));
}

void TstK2TabATC::resetAsksFirst()
{
    ToolPagesRig rig(FivePots);
    auto *page = new K2TabATC(&rig.parent);
    page->show();
    // The length goes straight into the model, so the page has to load its pots again to show it.
    // It is shown even though the tool is broken.
    rig.tools().pot(2)->lengths << 42.5;
    page->loadPots(0);
    const KMessageBoxContent &content = KMessageBox::Content_CancelOk;
    QCOMPARE(page->rows.at(2).lastLength->text(), QString("42.5"));

    // click() returns with the box still open, so the test itself can press the buttons; the reset
    // takes place only after OK.
    page->rows.at(2).reset->click();
    QVERIFY(content.currentBox && content.currentBox->isVisible());
    QCOMPARE(atcBoxText(),
             QString("Install new tool to Pot #3.\nReset tool work time.\nAre you sure?"));
    content.cancelButton->click();
    QVERIFY(page->rows.at(2).broken->isChecked());
    QCOMPARE(rig.core->getIVariable(6140), 500);
    QCOMPARE(rig.tools().pot(2)->lengths, QList<double>{42.5});

    page->rows.at(2).reset->click();
    QVERIFY(content.currentBox && content.currentBox->isVisible());
    content.okButton->click();
    const pot_cfg_struct_t &row = page->rows.at(2);
    QVERIFY(!row.broken->isChecked());
    QCOMPARE(row.lastLength->text(), QString("Not Measured"));
    // A reset pot reads "new", whereas a pot with 0 s that was not reset reads " 0:00:00", like
    // the second one below.
    QCOMPARE(row.workTime->text(), QString("new"));
    QCOMPARE(rig.core->getIVariable(6140), 0);
    QVERIFY(!rig.tools().pot(2)->broken);
    QVERIFY(rig.tools().pot(2)->lengths.isEmpty());
    // The other pots keep theirs.
    QCOMPARE(page->rows.at(1).workTime->text(), QString(" 0:00:00"));

    page->accept();
    QCOMPARE(rig.attribute("cnc-atc-config", "broken"), QString("0;0;0;0;0"));
    QCOMPARE(rig.value("cnc-gvariable-6140"), 0.0);
}

void TstK2TabATC::acceptStoresTheRows_data()
{
    // The first four columns go into the second row, the other four are expected after accept. The
    // lists are given whole, so a change to another pot's entry fails too.
    QTest::addColumn<QString>("tool");
    QTest::addColumn<int>("hours");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("tools");
    QTest::addColumn<QString>("maxTimes");
    QTest::addColumn<double>("potX");
    QTest::addColumn<QString>("ids");
    // Spaces around the id are cut, the one inside stays; two hours become 2 * 3600 = 7200.
    QTest::newRow("two hours at X 250.5 mm")
        << "12" << 2 << "250.5"
        << "  D 6  "
        << "1;12;3;4;5"
        << "3600;7200;10800;3600;3600" << 250.5 << "D6;D 6;D10;D12;D3";
    // Text that is no number gives tool 1, the same tool a new pot gets.
    QTest::newRow("letters as the tool")
        << "ab" << 1 << "-310.25"
        << "D8"
        << "1;1;3;4;5"
        << "3600;3600;10800;3600;3600" << -310.25 << "D6;D8;D10;D12;D3";
    // The ids are stored joined by ';', so one inside an id would split it into two pots' entries;
    // it is written as ','. An X that does not read becomes 0.
    QTest::newRow("no number as X, a ';' in the id")
        << "2" << 10 << "x1"
        << "A;B"
        << "1;2;3;4;5"
        << "3600;36000;10800;3600;3600" << 0.0 << "D6;A,B;D10;D12;D3";
}

// The second row edited, then saved.
void TstK2TabATC::acceptStoresTheRows()
{
    QFETCH(QString, tool);
    QFETCH(int, hours);
    QFETCH(QString, x);
    QFETCH(QString, id);
    ToolPagesRig rig(FivePots);
    auto *page = new K2TabATC(&rig.parent);
    page->show();
    const pot_cfg_struct_t &row = page->rows.at(1);
    row.tool->setText(tool);
    row.maxTime->setValue(hours);
    row.potX->setText(x);
    row.potY->setText("-40.5");
    row.toolId->setText(id);
    row.tip->setCurrentText("flat");
    row.material->setCurrentText("HSS");
    // The outer spaces go, but the empty name between the two ';' is kept, both in the profile and
    // in the model's list of tips.
    page->toolTips->setText(" flat;ball;;torus ");
    page->materials->setText("HSS;VHM;Carbide");
    page->accept();

    QTEST(rig.attribute("cnc-atc-config", "tools"), "tools");
    QTEST(rig.attribute("cnc-atc-config", "max_time"), "maxTimes");
    QTEST(rig.attribute("cnc-atc-config", "tool-id"), "ids");
    QCOMPARE(rig.attribute("cnc-atc-config", "tool-tip"), QString("flat;flat;flat;torus;flat"));
    QCOMPARE(rig.attribute("cnc-atc-config", "tool-material"), QString("HSS;HSS;HSS;HSS;Carbide"));
    QCOMPARE(rig.attribute("cnc-atc-config", "broken"), QString("0;0;1;0;0"));
    QCOMPARE(rig.attribute("cnc-atc-config", "tooltips"), QString("flat;ball;;torus"));
    QCOMPARE(rig.attribute("cnc-atc-config", "materials"), QString("HSS;VHM;Carbide"));
    // The second pot's X is variable 6131, ten above the first pot's 6121. Accept sets both the
    // item and the core's live value.
    QTEST(rig.value("cnc-gvariable-6131"), "potX");
    QTEST(rig.core->getFVariable(6131), "potX");
    QCOMPARE(rig.value("cnc-gvariable-6132"), -40.5);
    QCOMPARE(rig.core->getFVariable(6132), -40.5);
    QCOMPARE(rig.tools().tipNames(), (QStringList{"flat", "ball", "", "torus"}));
    // The pot work times are kept in their items.
    QCOMPARE(rig.value("cnc-gvariable-6140"), 500.0);
    // Work times lie at 6110 + 10 * pot, so this is the one of pot 40, the last the changer can
    // have.
    QCOMPARE(rig.value("cnc-gvariable-6510"), 0.0);
}

void TstK2TabATC::acceptWhileHiddenChangesNothing()
{
    ToolPagesRig rig(FivePots);
    auto *page = new K2TabATC(&rig.parent);
    page->show();
    page->rows.at(0).tool->setText("9");
    page->rows.at(0).potX->setText("77");
    page->hide();
    page->accept();
    QCOMPARE(rig.attribute("cnc-atc-config", "tools"), QString("1;2;3;4;5"));
    // Variable 6121 is the first pot's X; 0 means that the 77 never left the row.
    QCOMPARE(rig.core->getFVariable(6121), 0.0);
    // Shown again, the page reads the profile anew: the edit is gone.
    page->show();
    QCOMPARE(page->rows.at(0).tool->text(), QString("1"));
}

void TstK2TabATC::fortyPotsAtMost()
{
    ToolPagesRig rig("<value name=\"cnc-atc-config\" pots=\"45\" tools=\"7\">0</value>");
    const auto told = [&rig] {
        int count = 0;
        for (const QString &text : rig.messages.texts())
            count += text.contains("45 pots configured") ? 1 : 0;
        return count;
    };
    auto *page = new K2TabATC(&rig.parent);
    page->show();
    QCOMPARE(page->rows.size(), 40);
    QCOMPARE(page->potCount->value(), 40);
    QCOMPARE(page->rows.at(0).tool->text(), QString("7"));
    QCOMPARE(page->rows.at(39).potLabel->text(), QString("Pot #40"));
    page->hide();
    page->show();
    // Two shows, one message: reading the same profile again does not repeat it.
    QCOMPARE(told(), 1);
    // The box stops at 40, so no row or pot is added; accept then replaces the 45 in the profile
    // with 40.
    page->potCount->setValue(45);
    QCOMPARE(page->potCount->value(), 40);
    QCOMPARE(rig.tools().ToolPotList().size(), 40);
    page->accept();
    QCOMPARE(rig.attribute("cnc-atc-config", "pots"), QString("40"));
}

void TstK2TabATC::workTimesFollow()
{
    ToolPagesRig rig(FivePots);
    auto *page = new K2TabATC(&rig.parent);
    page->show();
    // The second pot's work time: 3725.6 s round to 3726 s, which is 1 h 2 min 6 s. The comparison
    // retries for a while, so the row may follow with a delay.
    rig.core->setVariable(6130, 3725.6);
    QTRY_COMPARE(page->rows.at(1).workTime->text(), QString(" 1:02:06"));
    // Hours are not wrapped into days and may take three digits: 360000 / 3600 = 100.
    rig.core->setVariable(6150, 360000);
    QTRY_COMPARE(page->rows.at(3).workTime->text(), QString("100:00:00"));
}

ZEL_TEST(TstK2TabATC)
#include "tst_k2tabatc.moc"
