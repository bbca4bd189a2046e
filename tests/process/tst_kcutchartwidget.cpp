/*
 * Drives a KCutchartWidget through CutchartWidgetRig and compares what its selectors, list and
 * edits show with literal texts and ids. Each test builds its own rig, so neither the database nor
 * the stored selection carries over from one test to the next. The usual order is to prepare the
 * database, the configuration and the stored selection, call start(), then change a selector,
 * press a button or call show(), and compare. Items added after start() are read by the widget at
 * the following show(). Data-driven tests take their inputs and expected texts from the _data slot
 * next to them.
 */
#include "cutchartwidgetrig.h"

#include <process/gui/kimageview.h>
#include <screen/kombobox.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QtTest>

namespace
{

// The values of process 2 in the rows of the cut chart frame.
const QStringList Process2Values{"2180", "2.3", "0.5", "0.3", "0.2", "50",
                                 "2.8",  "5.6", "7.0", "132", "130"};
// The expected texts for process 4, in the same row order as the list above. The tests compare the
// whole list, so a value shown in the wrong row fails as well as a wrong value.
const QStringList Process4Values{"3300", "1.1", "0.1", "0.0", "0.0", "60",
                                 "1.5",  "3.0", "3.8", "98",  "45"};

// Gives the layout row of a list label, which tells whether rows moved after a deletion. The
// widget must sit directly in a parent whose layout is a QGridLayout, since the cast's result is
// used at once.
int gridRow(QWidget *widget)
{
    auto *grid = qobject_cast<QGridLayout *>(widget->parentWidget()->layout());
    int row = -1, column, rowSpan, columnSpan;
    grid->getItemPosition(grid->indexOf(widget), &row, &column, &rowSpan, &columnSpan);
    return row;
}

} // namespace

// The cut chart editor panel on a temporary profile's database, offscreen: the stored
// selection at start, the list and its filter, the selectors' navigation, the picture lookup,
// the machine values, taking over and deleting list rows.
class TstKCutchartWidget : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs these slots in the order of their declaration. A slot ending in _data is not
    // run as a test of its own: it fills the table for the slot of the same name, which then runs
    // once for each row.
    void storedSelectionShowsItsProcessAfterTheDelay();
    void nonNumericSelectionAttributesLeaveTheSelectors();
    void showTakesAChangedStoredSelectionWhole();
    void checkedBoxesListEveryChartedProcess();
    void specificMaterialNoneAddsNoTerm();
    void gaugeAndThicknessFollowEachOther_data();
    void gaugeAndThicknessFollowEachOther();
    void currentVariableSelectsTheFirstCurrentAtLeastIt_data();
    void currentVariableSelectsTheFirstCurrentAtLeastIt();
    void navigationStopsAtTheEnds();
    void pictureIsFoundInsideItsCurrentRange_data();
    void pictureIsFoundInsideItsCurrentRange();
    void relativeDatabaseNameFindsTheProfilesFile();
    void resizeSizesTheScrollArea();
    void machineValues_data();
    void machineValues();
    void gasEditsFollowTheGasConsole_data();
    void gasEditsFollowTheGasConsole();
    void okTakesTheRowsProcess();
    void storedTextsMatchingNoEntryChangeNoSelector();
    void deleteRemovesTheProcessAndItsRowAtOnce();
    void failedDeleteKeepsTheRow();
    void foreignDatabaseGivesAnEmptyList();
};

// Builds the widget by hand where the other tests call start(), because it has to look at the
// widget between construction and initialisation. The list must still be empty there; the retrying
// check then runs the event loop until the delayed initialisation is done.
void TstKCutchartWidget::storedSelectionShowsItsProcessAfterTheDelay()
{
    CutchartWidgetRig rig;
    // Comparing with an empty string instead of testing a flag makes a failed fixture print its
    // error text.
    QCOMPARE(rig.fixtureError, QString());
    rig.storeHprSelection();
    rig.widget = std::make_unique<KCutchartWidget>();
    QVERIFY(rig.widget->listLines().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(rig.widget->isInitialised(), 5000);

    QCOMPARE(rig.selection(), QStringList({"HPR", "Mild Steel", "130", "O2/Air", "6.0"}));
    QCOMPARE(rig.widget->gaugeSelector()->currentText(), QString("1/4 in."));
    // Processes 1 and 2 match (3 has no CutCharts row); the lookup takes the last, 2.
    QCOMPARE(rig.listedIds(), QList<int>({1, 2}));
    QCOMPARE(rig.widget->processId(), 2);
    QCOMPARE(rig.databaseValues(), Process2Values);
    // Both gas columns are gathered first, so that one comparison shows all rows when a single one
    // is wrong.
    QStringList automatic, manual;
    for (int row = 0; row < KCutchartWidget::GasRows; ++row) {
        automatic << rig.widget->gasAuto(row)->text();
        manual << rig.widget->gasManual(row)->text();
    }
    QCOMPARE(automatic, QStringList({"20", "31", "42", "53"}));
    QCOMPARE(manual, QStringList({"24", "35", "46", "57"}));
    const cut_process_line_t *line = rig.line(2);
    QVERIFY(line);
    QCOMPARE(line->id_label->text(), QString("2"));
    QCOMPARE(line->torch_label->text(), QString("HPR"));
    QCOMPARE(line->current_label->text(), QString("130"));
    QCOMPARE(line->thickness_label->text(), QString("6.0"));
    QCOMPARE(line->gases_label->text(), QString("O2/Air"));
    QCOMPARE(rig.line(1)->specific_label->text(), QString("Accurate Hole"));
}

// The stored attributes are entry indices written as text, and each is judged alone. "HPR", a
// blank and "0x1" are not decimal numbers, so torch, current and gases keep their first entries
// PAC186, 5 and Air/Air. Material "1" and thickness "24" are numbers and still select Stainless
// Steel and 6.0.
void TstKCutchartWidget::nonNumericSelectionAttributesLeaveTheSelectors()
{
    CutchartWidgetRig rig;
    rig.storeSelection({{"torch", "HPR"},
                        {"material", "1"},
                        {"process-current", " "},
                        {"gases", "0x1"},
                        {"thickness", "24"}});
    QVERIFY(rig.start());
    QCOMPARE(rig.selection(), QStringList({"PAC186", "Stainless Steel", "5", "Air/Air", "6.0"}));
}

void TstKCutchartWidget::showTakesAChangedStoredSelectionWhole()
{
    CutchartWidgetRig rig;
    rig.storeHprSelection();
    QVERIFY(rig.start());
    QCOMPARE(rig.widget->processId(), 2);
    // MAX200, Stainless Steel, 45 A, Air/Air, 1.5 mm: five selectors change in one show.
    KXmlItem *item = rig.core->getItem(QStringLiteral("cnc-plasma-cut-process"));
    QVERIFY(item);
    for (const auto &a : QList<QPair<QString, QString>>{{"torch", "2"},
                                                        {"material", "1"},
                                                        {"process-current", "13"},
                                                        {"gases", "0"},
                                                        {"thickness", "9"}})
        item->setAttribute(a.first, a.second);
    rig.widget->show();
    QCOMPARE(rig.selection(), QStringList({"MAX200", "Stainless Steel", "45", "Air/Air", "1.5"}));
    QCOMPARE(rig.widget->gaugeSelector()->currentText(), QString("16 GA"));
    QCOMPARE(rig.widget->processId(), 4);
    QCOMPARE(rig.databaseValues(), Process4Values);
    QCOMPARE(rig.listedIds(), QList<int>({4}));
    // Process 4 has no automatic gas values. The "20" shown for process 2 must be cleared rather
    // than left standing beside the new process.
    QCOMPARE(rig.widget->gasAuto(0)->text(), QString());
}

// A checked box takes its row's condition out of the list's WHERE clause. With all of them checked
// only the join of the two tables remains, and that join is why process 3, which has no CutCharts
// row, is still not listed.
void TstKCutchartWidget::checkedBoxesListEveryChartedProcess()
{
    CutchartWidgetRig rig;
    rig.storeHprSelection();
    QVERIFY(rig.start());
    rig.checkAll();
    QCOMPARE(rig.listedIds(), QList<int>({1, 2, 4, 5}));
    QVERIFY2(rig.widget->listStatement().endsWith(
                 "FROM TableCutProcess, CutCharts WHERE ( TableCutProcess.id=CutCharts.id );"),
             qPrintable(rig.widget->listStatement()));
    // The process row's box filters nothing.
    rig.widget->checkBox(KCutchartWidget::ProcessRow)->setChecked(false);
    // The list is filled explicitly here, so the comparison sees a statement built after the box
    // was cleared, even if clearing this box does not trigger a refill.
    rig.widget->fillListFrame();
    QCOMPARE(rig.listedIds(), QList<int>({1, 2, 4, 5}));
    // Clearing the thickness box filters by 6.0 again.
    rig.widget->checkBox(KCutchartWidget::ThicknessRow)->setChecked(false);
    // There is no call of fillListFrame() before this check: clearing the thickness box has to
    // refill the list by itself.
    QCOMPARE(rig.listedIds(), QList<int>({1, 2}));
}

// An unchecked box normally adds a condition, but the specific material's first entry stands for
// no restriction and adds none, so process 1 with "Accurate Hole" and process 2 are both listed.
// Entry 1 brings the condition in and leaves process 1. The text is matched with its double
// blanks, so a change of spacing in the statement fails here too.
void TstKCutchartWidget::specificMaterialNoneAddsNoTerm()
{
    CutchartWidgetRig rig;
    rig.storeHprSelection();
    QVERIFY(rig.start());
    QVERIFY(!rig.widget->checkBox(KCutchartWidget::SpecificRow)->isChecked());
    QVERIFY(!rig.widget->listStatement().contains("SpecificMaterial="));
    QCOMPARE(rig.listedIds(), QList<int>({1, 2}));
    rig.widget->selector(KCutchartWidget::SpecificRow)->setCurrentIndex(1);
    QVERIFY(rig.widget->listStatement().contains(
        " AND  SpecificMaterial=:SpecificMaterial  AND "));
    QCOMPARE(rig.listedIds(), QList<int>({1}));
}

void TstKCutchartWidget::gaugeAndThicknessFollowEachOther_data()
{
    QTest::addColumn<bool>("setGauge");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("thickness");
    QTest::addColumn<QString>("gauge");
    QTest::newRow("gauge 16 GA") << true << "16 GA" << "1.5" << "16 GA";
    QTest::newRow("thickness 1.5") << false << "1.5" << "1.5" << "16 GA";
    QTest::newRow("thickness 6.0") << false << "6.0" << "6.0" << "1/4 in.";
}

void TstKCutchartWidget::gaugeAndThicknessFollowEachOther()
{
    QFETCH(bool, setGauge);
    QFETCH(QString, text);
    CutchartWidgetRig rig;
    QVERIFY(rig.start());
    KomboBox *box = setGauge ? rig.widget->gaugeSelector()
                             : rig.widget->selector(KCutchartWidget::ThicknessRow);
    box->setCurrentIndex(box->findText(text));
    QTEST(rig.widget->selector(KCutchartWidget::ThicknessRow)->currentText(), "thickness");
    QTEST(rig.widget->gaugeSelector()->currentText(), "gauge");
}

// The rows cover the ends of the search as well as its middle. 47 passes over 45 and takes 50,
// while 130 takes the equal entry and not the next one. 1200 exceeds all entries, so the last one,
// 1000, is selected. The edit column shows that the machine value keeps the variable's own number,
// 47, and not the selected 50.
void TstKCutchartWidget::currentVariableSelectsTheFirstCurrentAtLeastIt_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("edit");
    QTest::newRow("47 A") << 47.0 << "50" << "47";
    QTest::newRow("130 A exactly") << 130.0 << "130" << "130";
    QTest::newRow("4 A below the first") << 4.0 << "5" << "4";
    QTest::newRow("1200 A above the last") << 1200.0 << "1000" << "1200";
}

void TstKCutchartWidget::currentVariableSelectsTheFirstCurrentAtLeastIt()
{
    QFETCH(double, value);
    CutchartWidgetRig rig;
    QVERIFY(rig.start());
    // The variable appears after start(), so the show() below is what brings it to the widget.
    rig.core->addItem(QStringLiteral("cnc-gvariable-7156"), value)->Value = value;
    rig.widget->show();
    QTEST(rig.widget->selector(KCutchartWidget::CurrentRow)->currentText(), "current");
    QTEST(rig.widget->machineValue(KCutchartWidget::SetArcCurrentRow)->text(), "edit");
}

// Walks the selected row past both ends with the arrow buttons, then does the same with the
// entries of a selector. "_plus" and "_minus" act on the selector of the selected row, thickness
// at first and torch after moving up.
void TstKCutchartWidget::navigationStopsAtTheEnds()
{
    CutchartWidgetRig rig;
    QVERIFY(rig.start());
    rig.widget->show();
    rig.widget->activateWindow();
    // Keyboard focus is given to widgets of an active window, so the hasFocus() checks below
    // depend on this wait.
    QVERIFY(QTest::qWaitForWindowActive(rig.widget.get()));
    KSvgButton *up = rig.widget->button("arrow-up");
    KSvgButton *down = rig.widget->button("arrow-down");
    QVERIFY(up && down);

    QTest::mousePress(up, Qt::LeftButton);
    QTest::mouseRelease(up, Qt::LeftButton);
    QCOMPARE(rig.widget->selectedRow(), 0);
    // Eight presses are more than there are steps down from row 0, so the last of them must leave
    // the selection on the thickness row.
    for (int n = 0; n < 8; ++n) {
        QTest::mousePress(down, Qt::LeftButton);
        QTest::mouseRelease(down, Qt::LeftButton);
    }
    QCOMPARE(rig.widget->selectedRow(), int(KCutchartWidget::ThicknessRow));
    const QColor highlight("#90A0B0");
    for (int row = 0; row < KCutchartWidget::SelectionRows; ++row) {
        const QColor background = rig.widget->rowLabel(row)->palette().color(QPalette::Window);
        // Comparing the two conditions checks both directions: the selected row has the highlight
        // colour and no other row has it. The background fill matters because without it a label
        // does not paint its palette's window colour.
        QCOMPARE(background == highlight, row == KCutchartWidget::ThicknessRow);
        QVERIFY(rig.widget->rowLabel(row)->autoFillBackground());
    }
    QTRY_VERIFY(rig.widget->selector(KCutchartWidget::ThicknessRow)->hasFocus());

    // "_plus" on the last entry keeps it; "_minus" on the first keeps it.
    KomboBox *thickness = rig.widget->selector(KCutchartWidget::ThicknessRow);
    // The selector has 115 entries, so the last index is 114. "_plus" must stay there, "_minus"
    // goes to 113, and the gauge selector has to follow to the same index. A press without a
    // release is enough for these buttons.
    thickness->setCurrentIndex(thickness->count() - 1);
    QTest::mousePress(rig.widget->button("_plus"), Qt::LeftButton);
    QCOMPARE(thickness->currentIndex(), 114);
    QTest::mousePress(rig.widget->button("_minus"), Qt::LeftButton);
    QCOMPARE(thickness->currentIndex(), 113);
    QCOMPARE(rig.widget->gaugeSelector()->currentIndex(), 113);
    for (int n = 0; n < 7; ++n)
        QTest::mousePress(up, Qt::LeftButton);
    QCOMPARE(rig.widget->selectedRow(), 0);
    KomboBox *torch = rig.widget->selector(KCutchartWidget::TorchRow);
    QTRY_VERIFY(torch->hasFocus());
    torch->setCurrentIndex(0);
    QTest::mousePress(rig.widget->button("_minus"), Qt::LeftButton);
    QCOMPARE(torch->currentIndex(), 0);
    QTest::mousePress(rig.widget->button("_plus"), Qt::LeftButton);
    QCOMPARE(torch->currentText(), QString("MAX100"));
}

// The numbers are indices in the current selector, and the row names give the amperes behind them.
// The picture is stored for indices 20 to 25 with both ends included, so 19 and 26 are the nearest
// entries that must miss.
void TstKCutchartWidget::pictureIsFoundInsideItsCurrentRange_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("found");
    QTest::newRow("85 A, below") << 19 << false;
    QTest::newRow("100 A, the low end") << 20 << true;
    QTest::newRow("130 A, inside") << 23 << true;
    QTest::newRow("200 A, the high end") << 25 << true;
    QTest::newRow("260 A, above") << 26 << false;
}

void TstKCutchartWidget::pictureIsFoundInsideItsCurrentRange()
{
    QFETCH(int, current);
    QFETCH(bool, found);
    CutchartWidgetRig rig;
    QCOMPARE(rig.insertRow({3, 0, 0, 20, 25, 1}, CutchartWidgetRig::png(8, 4, Qt::red)),
             QString());
    rig.storeHprSelection();
    QVERIFY(rig.start());
    // Another current, then a picture the lookup does not give, so that a missed lookup
    // shows as kept.
    rig.widget->selector(KCutchartWidget::CurrentRow)->setCurrentIndex(0);
    // Entry 0 lies outside the picture's range, so the view is empty. The detour is also needed
    // because the stored selection already is 130 A, index 23: without it the "inside" row would
    // set an entry that is selected already.
    QVERIFY(rig.widget->imageView()->image().isNull());
    // The blue picture of 3 x 3 differs in size from the stored one of 8 x 4. A hit must replace
    // it and a miss must clear it, so keeping it fails in either case.
    rig.widget->imageView()->loadImage(CutchartWidgetRig::png(3, 3, Qt::blue));
    rig.widget->selector(KCutchartWidget::CurrentRow)->setCurrentIndex(current);
    QCOMPARE(rig.widget->selector(KCutchartWidget::CurrentRow)->currentIndex(), current);
    const QImage &image = rig.widget->imageView()->image();
    QCOMPARE(image.isNull(), !found);
    if (found)
        QCOMPARE(image.size(), QSize(8, 4));
}

// The configured name is relative and the working directory is a different one, so the file is
// found only if the name is resolved against the profile's directory. Picture and list are both
// checked because each needs the database.
void TstKCutchartWidget::relativeDatabaseNameFindsTheProfilesFile()
{
    CutchartWidgetRig rig;
    const QString absolute = rig.path("profiles/P1/Cutcharts/editor.sqlite");
    QCOMPARE(rig.databaseFile, absolute);
    QCOMPARE(rig.core->store()->uiConfig().db_filename, QString("Cutcharts/editor.sqlite"));
    QCOMPARE(QDir::currentPath(), rig.path("elsewhere"));
    QCOMPARE(rig.insertRow({3, 0, 0, 23, 23, 1}, CutchartWidgetRig::png(6, 2, Qt::green)),
             QString());
    rig.storeHprSelection();
    QVERIFY(rig.start());
    QCOMPARE(rig.widget->imageView()->image().size(), QSize(6, 2));
    QCOMPARE(rig.listedIds(), QList<int>({1, 2}));
    QCOMPARE(kdb.databaseName(), absolute);
    // The shared connection must be closed again once the lookups are done. The next two checks
    // matter because SQLite creates a missing file on opening, so a name resolved against the
    // working directory could leave a new, empty database there.
    QVERIFY(!kdb.isOpen());
    QVERIFY(!QFileInfo::exists(rig.path("elsewhere/Cutcharts")));
    QVERIFY(!QFileInfo::exists(rig.path("elsewhere/Cutcharts/editor.sqlite")));

    // A selection without a picture clears it.
    rig.widget->selector(KCutchartWidget::GasesRow)->setCurrentIndex(0);
    // Image and raw bytes are checked separately, since clearing the one does not prove that the
    // other is gone.
    QVERIFY(rig.widget->imageView()->image().isNull());
    QVERIFY(rig.widget->imageView()->bytes().isEmpty());
}

// The first size is set before show() and the second on the visible widget. Qt holds back the
// resize event of a hidden widget until it is shown, so the two take different paths to the scroll
// area.
void TstKCutchartWidget::resizeSizesTheScrollArea()
{
    CutchartWidgetRig rig;
    QVERIFY(rig.start());
    rig.widget->resize(950, 600);
    rig.widget->show();
    QCOMPARE(rig.widget->scrollArea()->size(), QSize(950, 600));
    rig.widget->resize(1200, 400);
    QTRY_COMPARE(rig.widget->scrollArea()->size(), QSize(1200, 400));
    QCOMPARE(rig.widget->scrollArea()->focusPolicy(), Qt::NoFocus);
    QVERIFY(rig.widget->scrollArea()->widgetResizable());
}

// Each row adds one item and names the edit that must show it. plc chooses between the two kinds
// of item, and k, unless empty, becomes the item's "K" attribute, a factor: 350 times 0.01 gives
// "3.500". Some edits have two possible sources, such as the cut height, and each source gets its
// own row.
void TstKCutchartWidget::machineValues_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("plc");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("k");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    using W = KCutchartWidget;
    QTest::newRow("feed xy") << "motion-feed-speed-xy" << false << 2500.0 << "" << int(W::CutSpeedRow)
                             << "2500.0";
    QTest::newRow("feed xyz") << "motion-feed-speed-xyz" << false << 812.34 << ""
                              << int(W::CutSpeedRow) << "812.3";
    // The two leading blanks are part of the expected text, unlike in the other rows, and the
    // comparison is exact.
    QTest::newRow("turn-on delay not simplified")
        << "thc-turn-on-delay" << false << 0.5 << "" << int(W::CutHeightDelayRow) << "  0.5";
    QTest::newRow("creep time") << "motion-creep-speed-time" << false << 0.36 << ""
                                << int(W::CreepTimeRow) << "0.4";
    QTest::newRow("kerf") << "tool-diameter-1" << false << 1.76 << "" << int(W::KerfRow) << "1.8";
    QTest::newRow("arc voltage from 7011")
        << "cnc-gvariable-7011" << false << 131.0 << "" << int(W::SetArcVoltageRow) << "131.0";
    QTest::newRow("arc voltage from 0xa3 times Kv")
        << "cnc-variable-0xa3" << false << 1639.0 << "" << int(W::SetArcVoltageRow) << "120.0";
    QTest::newRow("cut height times K")
        << "plc-var-ihc-cut-height" << true << 350.0 << "0.01" << int(W::CutHeightRow) << "3.500";
    QTest::newRow("cutting height times K")
        << "plc-var-ihc-cutting-height" << true << 1250.0 << "0.002" << int(W::CutHeightRow)
        << "2.500";
    // Without a "K" attribute the raw number is shown as it is, with the three decimals of the
    // height rows.
    QTest::newRow("pierce height") << "plc-var-ihc-pierce-height" << true << 7.0 << ""
                                   << int(W::PierceHeightRow) << "7.000";
    QTest::newRow("transfer height") << "plc-var-ihc-ignition-height" << true << 45.0 << "0.1"
                                     << int(W::TransferHeightRow) << "4.500";
    // The variable counts milliseconds and the edit shows seconds, so 1500 becomes "1.5".
    QTest::newRow("pierce time in ms") << "plc-var-ihc-pierce-time" << true << 1500.0 << ""
                                       << int(W::PierceTimeRow) << "1.5";
}

void TstKCutchartWidget::machineValues()
{
    QFETCH(QString, item);
    QFETCH(bool, plc);
    QFETCH(double, value);
    QFETCH(QString, k);
    QFETCH(int, row);
    CutchartWidgetRig rig;
    QVERIFY(rig.start());
    KXmlItem *i = plc ? rig.core->addPItem(item, value) : rig.core->addItem(item, value);
    QVERIFY(i);
    i->Value = value;
    if (!k.isEmpty())
        i->setAttribute(QStringLiteral("K"), k);
    // No current variable is added in this test, so the arc current edit has to show this number
    // of the core, whichever item the data row supplies.
    rig.core->plasma_process_current = 77;
    rig.widget->show();
    QTEST(rig.widget->machineValue(row)->text(), "text");
    QCOMPARE(rig.widget->machineValue(KCutchartWidget::SetArcCurrentRow)->text(), QString("77"));
}

// "control" decides which prefix is read: "1" the multi-device names, "0" the other ones. The
// third row supplies items under the prefix that is not read, so all edits stay empty. The fourth
// shows that "enabled" is compared as exact text, since " 1" does not count as "1".
void TstKCutchartWidget::gasEditsFollowTheGasConsole_data()
{
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QStringList>("texts");
    const QStringList filled{"12.5", "3", "40", "0.125"};
    QTest::newRow("multi-device console") << "1" << "1" << "multidev-pid-task-1-" << filled;
    QTest::newRow("gas console") << "1" << "0" << "autogas-pid-task-" << filled;
    QTest::newRow("prefix of the other control")
        << "1" << "0" << "multidev-pid-task-1-" << QStringList({"", "", "", ""});
    QTest::newRow("enabled with a space")
        << " 1" << "1" << "multidev-pid-task-1-" << QStringList({"", "", "", ""});
}

void TstKCutchartWidget::gasEditsFollowTheGasConsole()
{
    QFETCH(QString, enabled);
    QFETCH(QString, control);
    QFETCH(QString, prefix);
    CutchartWidgetRig rig;
    QVERIFY(rig.start());
    KXmlItem *cfg = rig.core->addItem(QStringLiteral("cnc-autogas-cfg"), 0.0);
    cfg->setAttribute(QStringLiteral("enabled"), enabled);
    cfg->setAttribute(QStringLiteral("control"), control);
    // This number must equal the middle one of an item's name. That is why 0-5-0 below, with its
    // value 7, appears in no edit.
    cfg->setAttribute(QStringLiteral("var-address"), QStringLiteral("4"));
    struct Flow {
        const char *name;
        const char *flow;
        const char *channel;
        double value;
    };
    // 2-4-15 overwrites 0-4-0; "Shield " is no "Plasma"; "preflow" is no "Preflow".
    const Flow flows[] = {{"0-4-0", "Preflow", "Plasma", 99},
                          {"2-4-15", "Preflow", "Plasma", 12.5},
                          {"1-4-3", "Preflow", "Shield", 3},
                          {"0-4-7", "preflow", "Plasma", 40},
                          {"2-4-1", "Cutflow", "Plasma ", 0.125},
                          {"0-5-0", "Cutflow", "Shield", 7}};
    // The edits are ordered preflow plasma, preflow shield, cutflow plasma, cutflow shield. Texts
    // must match exactly, and whatever differs falls to the other case: "preflow" on "Plasma" puts
    // 40 into the third edit, and "Plasma " with its trailing blank puts 0.125 into the fourth.
    for (const Flow &f : flows) {
        KXmlItem *item = rig.core->addItem(prefix + f.name, f.value);
        item->Value = f.value;
        item->setAttribute(QStringLiteral("flow"), f.flow);
        item->setAttribute(QStringLiteral("channel"), f.channel);
    }
    rig.widget->show();
    QStringList texts;
    for (int row = 0; row < KCutchartWidget::GasRows; ++row)
        texts << rig.widget->gasEdit(row)->text();
    QTEST(texts, "texts");
}

void TstKCutchartWidget::okTakesTheRowsProcess()
{
    CutchartWidgetRig rig;
    rig.storeHprSelection();
    QVERIFY(rig.start());
    // Process 4 does not match the stored HPR selection, so its row is in the list only with the
    // filters off.
    rig.checkAll();
    const cut_process_line_t *line = rig.line(4);
    QVERIFY(line);
    QTest::mousePress(line->use_button, Qt::LeftButton);
    QCOMPARE(rig.selection(), QStringList({"MAX200", "Stainless Steel", "45", "Air/Air", "1.5"}));
    QCOMPARE(rig.widget->gaugeSelector()->currentText(), QString("16 GA"));
    QCOMPARE(rig.widget->processId(), 4);
    QCOMPARE(rig.databaseValues(), Process4Values);
    // The boxes are still checked, so taking over process 4 changes the selectors but must not
    // narrow the list.
    QCOMPARE(rig.listedIds(), QList<int>({1, 2, 4, 5}));
    // Carries out pending deleteLater() calls now, as the test does not return to the event loop
    // by itself. The refills below then run with those objects really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Back to a process of the first selection: its values, the list filtered again.
    rig.widget->checkBox(KCutchartWidget::ThicknessRow)->setChecked(false);
    rig.widget->checkBox(KCutchartWidget::TorchRow)->setChecked(false);
    // The two conditions use the texts taken over from process 4, MAX200 and 1.5, which no other
    // charted process has together. The boxes that are still checked add nothing.
    QCOMPARE(rig.listedIds(), QList<int>({4}));
}

// Process 9 has texts that are in none of the selectors, and a current of 131 that is close to an
// entry but equal to none. The selectors must keep the HPR selection while the process itself is
// still taken over.
void TstKCutchartWidget::storedTextsMatchingNoEntryChangeNoSelector()
{
    CutchartWidgetRig rig;
    QCOMPARE(CutchartFixture::runSql(
                 rig.databaseFile,
                 "INSERT INTO TableCutProcess (id, TorchType, MaterialType, SpecificMaterial, "
                 "ProcessCurrent, MaterialThickness, PlasmaShieldGases) VALUES "
                 "(9, 'XPR300', 'Titanium', '', 131, '6.35', 'Ar/H2');"
                 "INSERT INTO CutCharts (id, CutSpeed) VALUES (9, '999');"),
             QString());
    rig.storeHprSelection();
    QVERIFY(rig.start());
    rig.widget->useCutchart(9);
    QCOMPARE(rig.selection(), QStringList({"HPR", "Mild Steel", "130", "O2/Air", "6.0"}));
    QCOMPARE(rig.widget->processId(), 9);
    QCOMPARE(rig.widget->databaseValue(KCutchartWidget::CutSpeedRow)->text(), QString("999"));
    // The insert gives process 9 a cut speed and leaves the other CutCharts columns NULL. A NULL
    // column does not touch its edit, so the kerf still shows the 2.3 of process 2, which was
    // selected before.
    QCOMPARE(rig.widget->databaseValue(KCutchartWidget::KerfRow)->text(), QString("2.3"));
}

void TstKCutchartWidget::deleteRemovesTheProcessAndItsRowAtOnce()
{
    CutchartWidgetRig rig;
    // The switch is set before start(), so that it is in force when the list rows and their delete
    // buttons are made.
    rig.core->store()->uiConfig().delete_cut_process = true;
    QVERIFY(rig.start());
    rig.checkAll();
    QCOMPARE(rig.listedIds(), QList<int>({1, 2, 4, 5}));
    const int row4 = gridRow(rig.line(4)->id_label);
    // The rows are numbered from 0 in the order of the ids 1, 2, 4, 5, which puts process 4 in row
    // 2.
    QCOMPARE(row4, 2);
    // The widget has not been shown, so isVisible() would be false for any button. isHidden()
    // tells whether the button itself was hidden.
    QVERIFY(!rig.line(2)->delete_button->isHidden());
    QTest::mousePress(rig.line(2)->delete_button, Qt::LeftButton);
    QCOMPARE(rig.listedIds(), QList<int>({1, 4, 5}));
    // Deleting takes out one row and leaves the others where they are: 4 stays in row 2 and 5 in
    // row 3, with a gap at row 1. Only the refill at the end of the test closes it and moves 4 to
    // row 1.
    QCOMPARE(gridRow(rig.line(4)->id_label), 2);
    QCOMPARE(gridRow(rig.line(5)->id_label), 3);
    // The process must be gone from its own table, from the charts and from the gas table, while
    // the uncharted process 3 stays.
    QCOMPARE(rig.rows("SELECT id FROM TableCutProcess ORDER BY id;"),
             QStringList({"1", "3", "4", "5"}));
    QCOMPARE(rig.rows("SELECT id FROM CutCharts ORDER BY id;"), QStringList({"1", "4", "5"}));
    QCOMPARE(rig.rows("SELECT COUNT(*) FROM PlasmaGasesAuto;"), QStringList{"0"});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    rig.widget->fillListFrame();
    QCOMPARE(gridRow(rig.line(4)->id_label), 1);
}

void TstKCutchartWidget::failedDeleteKeepsTheRow()
{
    CutchartWidgetRig rig;
    bool triggered = false;
    // The trigger is stored in the database file and not in the connection, so it also acts on the
    // deletion that the widget makes later through its own connection.
    CutchartFixture::withDatabase(rig.databaseFile, [&](QSqlDatabase &db) {
        triggered = QSqlQuery(db).exec("CREATE TRIGGER keep BEFORE DELETE ON TableCutProcess "
                                       "BEGIN SELECT RAISE(ABORT, 'kept'); END;");
    });
    QVERIFY(triggered);
    rig.core->store()->uiConfig().delete_cut_process = true;
    QVERIFY(rig.start());
    rig.checkAll();
    QTest::mousePress(rig.line(2)->delete_button, Qt::LeftButton);
    QCOMPARE(rig.listedIds(), QList<int>({1, 2, 4, 5}));
    // The ABORT undoes just the statement that fired the trigger. This check makes sure that no
    // chart row was lost around it, so that process 2 remains complete.
    QCOMPARE(rig.rows("SELECT id FROM CutCharts ORDER BY id;"), QStringList({"1", "2", "4", "5"}));
}

// The widget is pointed at a valid SQLite file that has none of the expected tables. It must still
// start, list nothing, find no process, and leave both databases as they were.
void TstKCutchartWidget::foreignDatabaseGivesAnEmptyList()
{
    CutchartWidgetRig rig;
    const QString foreign = rig.path("profiles/P1/Cutcharts/foreign.sqlite");
    QCOMPARE(CutchartFixture::runSql(foreign, "CREATE TABLE Parts (id integer, Name text);"),
             QString());
    rig.core->absoluteCutchartsPath(QStringLiteral("Cutcharts/foreign.sqlite"));
    rig.storeHprSelection();
    // The collector has to exist before start(), since the error is reported while the widget
    // initialises.
    MessageCollector messages;
    QVERIFY(rig.start());
    QVERIFY(rig.widget->listLines().isEmpty());
    // Changing a selector makes the widget use the database a second time. The count below is
    // still 1, so the error must not be reported again for each attempt.
    rig.widget->selector(KCutchartWidget::GasesRow)->setCurrentIndex(0);
    QVERIFY(rig.widget->listLines().isEmpty());
    int errors = 0;
    for (const QString &text : messages.texts())
        errors += text.startsWith("Error Open Cutcharts database:") ? 1 : 0;
    QCOMPARE(errors, 1);
    QCOMPARE(rig.widget->processId(), -1);
    QCOMPARE(rig.rows("SELECT name FROM sqlite_master WHERE type='table';").size(), 8);
    // The foreign file must still hold just its own table, which shows that the widget created
    // nothing in it.
    QCOMPARE(CutchartFixture::rows(foreign, "SELECT name FROM sqlite_master;"),
             QStringList{"Parts"});
}

// The moc file has to be included at the end because the Q_OBJECT class is defined in this source
// and not in a header.
ZEL_TEST(TstKCutchartWidget)
#include "tst_kcutchartwidget.moc"
