// The cut chart view on the core object's loaded records: its mode rows, the wiring of a panel
// built from items, the preview of a chosen mode, the choices of the work and the tube screen,
// showing and polling, the tube screen's own widgets, the speed and height lookup and a reload
// of the records under the view; offscreen.
#include "cutchartviewrig.h"

#include <screen/kcombobox.h>
#include <screen/ksvgbutton.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QComboBox>
#include <QListWidget>
#include <QSignalSpy>
#include <QtTest>

namespace
{

// A null box gives an empty list, so a missing selector shows up as a failed comparison instead of
// a crash.
QStringList entriesOf(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; box && i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Picks the first row with exactly this text and makes it current, which sends the list's
// selection signals as a user's choice would. A failed check returns from this helper only: the
// failure is recorded, but the calling test goes on with the old selection.
void selectRow(QListWidget *list, const QString &text)
{
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    list->setCurrentItem(found.first());
}

} // namespace

// Each test builds its own rig, so variables, records and database changes do not carry over. The
// tests use three kinds of view: workPanel has a current list and only previews, tubeView has a
// current box and writes choices to the machine, and databasePanel looks its records up with SQL.
// Many tests first set the variables to values that the expected result cannot have, so that a
// match proves a write.
class TstKCutchartView : public QObject
{
    Q_OBJECT

private slots:
    void modeRows_data();
    void modeRows();
    void wiring_data();
    void wiring();
    void clickPreviewsTheRow();
    void badModeRowPreviewsNothing_data();
    void badModeRowPreviewsNothing();
    void currentFallsBackToTheGVariable_data();
    void currentFallsBackToTheGVariable();
    void laterMatchingRowWins();
    void gaugeSelection_data();
    void gaugeSelection();
    void unchangedThicknessSchedulesNothing();
    void selectorChangesAreCoalesced();
    void workScreenWritesNoChoice();
    void tubeChoicesReachTheMachine_data();
    void tubeChoicesReachTheMachine();
    void firstShowChecksTheSchema();
    void pollTickRefillsFromTheMachine();
    void pollTickDropsAPendingRefresh_data();
    void pollTickDropsAPendingRefresh();
    void tubeWidgets();
    void speedAndHeight_data();
    void speedAndHeight();
    void missingSelectorsAreSkipped();
    void reloadShowsTheNewTexts();
    void coreReachesTheView();
    void databaseLookup_data();
    void databaseLookup();
    void unopenableDatabaseEndsAfterTheLog();
    void saveRecordStoresTheMachineValues();
    void textsAreBoundAsWritten();
    void saveChangesTheChosenProcessOnly();
    void customRecords_data();
    void customRecords();
};

void TstKCutchartView::modeRows_data()
{
    // A row reads id, thickness, current and speed, with the id padded to three digits: record 7
    // gives 007-10-130A-2500. Inch units add "ipm" to the speed without converting the number, and
    // a custom record ends in -CUSTOM.
    QTest::addColumn<int>("inches");
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("metric") << 0 << QList<int>{7} << QStringList{"007-10-130A-2500"};
    QTest::newRow("inch units") << 1 << QList<int>{7} << QStringList{"007-10-130A-2500ipm"};
    QTest::newRow("custom") << 0 << QList<int>{12} << QStringList{"012-10-130A-1800-CUSTOM"};
    QTest::newRow("custom in inch units")
        << 1 << QList<int>{12} << QStringList{"012-10-130A-1800ipm-CUSTOM"};
    // The rows follow the order of the ids given, not their numeric order. Id 99 has no loaded
    // record and leaves no gap. The speed of record 9 is the text "fast", which is shown
    // unchanged.
    QTest::newRow("row for row, a gone id skipped")
        << 0 << QList<int>{8, 99, 7, 9}
        << QStringList{"008-10-200A-3000", "007-10-130A-2500", "009-6.0-130A-fast"};
}

void TstKCutchartView::modeRows()
{
    QFETCH(int, inches);
    QFETCH(QList<int>, ids);
    QFETCH(QStringList, rows);
    CutchartViewRig f(QStringLiteral("10"));
    QCOMPARE(f.sqlError, QString());
    f.core().inches = inches;
    KCutchartView view(nullptr, nullptr);
    // getModeList works from the id list and the loaded records alone, so a view without any
    // widgets is enough here.
    view.modes = ids;
    QCOMPARE(view.getModeList(), rows);
}

void TstKCutchartView::wiring_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<bool>("refreshes");
    QTest::addColumn<QString>("logged");
    // The `json` value is compared with case: "yes" alone selects record-list mode, where a change
    // starts the refresh timer. With any other value tested here the change runs updateRecord2 at
    // once and leaves the timer stopped.
    QTest::newRow("record-list mode") << "yes" << true << QString();
    QTest::newRow("\"Yes\" is database mode") << "Yes" << false << "updateRecord2(int)";
    QTest::newRow("no json") << "" << false << "updateRecord2(int)";
}

void TstKCutchartView::wiring()
{
    QFETCH(QString, json);
    QFETCH(bool, refreshes);
    QFETCH(QString, logged);
    CutchartViewRig f;
    // A combo box of another name runs the database slot whatever its `json`.
    f.addItem({"type=kcombobox", "widget-name=ccv", "name=cnc-plasma-cutchart-torch-type",
               "list=HPR;XPR", "json=yes", "position=300;300", "width=100", "height=24"});
    KCutchartView &view = f.workPanel(json);
    QVERIFY(view.processBox && view.materialBox && view.thicknessBox && view.currentList &&
            view.modeList);
    QVERIFY(!view.currentBox);
    // Four boxes: the torch type added above plus process, material and thickness. The torch type
    // item was added before the panel's own, which is why first() finds it. The current is a list
    // on this panel, so currentBox stays null.
    QCOMPARE(view.comboBoxes.size(), 4);
    QCOMPARE(view.comboBoxes.first()->item->attribute("name"),
             QString("cnc-plasma-cutchart-torch-type"));
    for (QWidget *selector : std::initializer_list<QWidget *>{
             view.processBox, view.materialBox, view.thicknessBox, view.currentList, view.modeList})
        QCOMPARE(selector->focusPolicy(), Qt::NoFocus);

    LogCapture log;
    view.materialBox->setCurrentIndex(1);
    QCOMPARE(view.refreshTimer.isActive(), refreshes);
    if (!logged.isEmpty())
        QVERIFY(log.contains("KCutchartView::" + logged));
    // updateRecord stores the validated process: the database's first for an empty box.
    f.core().setSVariable(7684, QString());
    // Changing the torch type triggers updateRecord. Variable 7684 was emptied just before, so
    // "Plasma" can only come from that slot.
    view.comboBoxes.first()->setCurrentIndex(1);
    QCOMPARE(f.core().getSVariable(7684), QString("Plasma"));

    // The current list follows its selection in either mode.
    view.materialBox->setCurrentIndex(0);
    view.thicknessBox->clear();
    view.currentList->clear();
    view.currentList->addItems({"130", "200"});
    // The row is selected without being made current, so it is the change of selection that has to
    // refill the mode list. Choosing 200 leaves the one 200 A record.
    view.currentList->item(1)->setSelected(true);
    QCOMPARE(CutchartViewRig::rows(view.modeList), QStringList{"008-10.0-200A-3000"});
}

void TstKCutchartView::clickPreviewsTheRow()
{
    CutchartViewRig f;
    // Gives nozzle 220180 an image in the core object. It is set before the panel is built and
    // shown.
    f.core().cutchart_images = {{{"220180"}, "nozzle.png"}};
    KCutchartView &view = f.workPanel();
    CutchartViewRig::showSettled(view);
    QCOMPARE(CutchartViewRig::rows(view.modeList),
             (QStringList{"007-10.0-130A-2500", "012-10.0-130A-1800-CUSTOM"}));

    // The preview emptied, the displays and the torch view hidden, the torch view's parts gone.
    f.core().setGVariable(7700, 0);
    f.core().setGVariable(7705, 0);
    f.core().setSVariable(7733, QString());
    view.hideParameters();
    view.torchView->clearParts();
    view.torchView->refreshView();
    QList<QWidget *> displays;
    // The displays are found by class name through the meta-object, so the test needs no header
    // for their type.
    for (const FlexItem &placed : view.flexList())
        if (QByteArray(placed.widget->metaObject()->className()) == "KDisplay")
            displays << placed.widget;
    QCOMPARE(displays.size(), 1);
    QVERIFY(displays.first()->isHidden());

    // After settling this row is already the current one, as coreReachesTheView checks too. The
    // click therefore changes no selection, and the preview has to come from the click itself.
    const QRect row = view.modeList->visualItemRect(view.modeList->item(0));
    QTest::mouseClick(view.modeList->viewport(), Qt::LeftButton, {}, row.center());
    // Deferred: nothing is previewed before the mode timer runs out.
    QVERIFY(view.modeTimer.isActive());
    QCOMPARE(f.core().getFVariable(7700), 0.0);
    // Waits in the event loop until the mode timer fires. The preview then writes the record's id
    // to 7700, its speed to 7705 and its nozzle to 7733, fills the torch view's parts and shows
    // the hidden widgets again.
    QTRY_COMPARE(f.core().getFVariable(7700), 7.0);
    QVERIFY(!view.modeTimer.isActive());
    QCOMPARE(f.core().getFVariable(7705), 2500.0);
    QCOMPARE(f.core().getSVariable(7733), QString("220180"));
    QCOMPARE(view.torchView->Nozzle, QString("220180"));
    QCOMPARE(view.torchView->Electrode, QString("220181"));
    QCOMPARE(view.torchView->ShieldCap, QString("220182"));
    QCOMPARE(view.torchView->Tip, QString("220183"));
    QCOMPARE(view.torchView->captions[0], QString("220180"));
    QVERIFY(!displays.first()->isHidden());
    QVERIFY(!view.torchView->isHidden());
    QCOMPARE(view.selectedModeLine(), QString("007-10.0-130A-2500"));
    // Row -1 means no current row, for which selectedModeLine gives an empty string.
    view.modeList->setCurrentRow(-1);
    QCOMPARE(view.selectedModeLine(), QString());
}

void TstKCutchartView::badModeRowPreviewsNothing_data()
{
    // Each row must fail to lead to a loaded record, each for its own reason: "abc" is no number,
    // 099 is a number without a record, "-7-..." must not be taken for record 7, and the empty row
    // has no id at all.
    QTest::addColumn<QString>("row");
    QTest::newRow("no number") << "abc-10.0-130A-2500";
    QTest::newRow("no loaded record") << "099-10.0-130A-2500";
    QTest::newRow("a sign in the id") << "-7-10.0-130A-2500";
    QTest::newRow("empty") << "";
}

void TstKCutchartView::badModeRowPreviewsNothing()
{
    QFETCH(QString, row);
    CutchartViewRig f;
    KCutchartView &view = f.workPanel();
    // The values 5 and 11 belong to no record in use here, so finding them unchanged shows that
    // nothing was written.
    f.core().setGVariable(7700, 5);
    f.core().setGVariable(7705, 11);
    view.modeList->addItem(row);
    view.modeList->setCurrentRow(0);
    // Called directly instead of through the mode timer, so the result can be checked at once. The
    // view has not been shown, which is why the count of parameter shows must still be 0.
    view.updateJsonMode();
    QCOMPARE(f.core().getFVariable(7700), 5.0);
    QCOMPARE(f.core().getFVariable(7705), 11.0);
    QCOMPARE(view.parameterShows, 0);
}

void TstKCutchartView::currentFallsBackToTheGVariable_data()
{
    QTest::addColumn<double>("gvariable");
    QTest::addColumn<double>("previewed");
    // The value is rounded, not cut off: 199.6 has to become 200, since cutting it would give 199,
    // a current that the box does not offer. 130.4 shows rounding down.
    QTest::newRow("130.4 is 130") << 130.4 << 7.0;
    QTest::newRow("199.6 is 200") << 199.6 << 8.0;
}

void TstKCutchartView::currentFallsBackToTheGVariable()
{
    QFETCH(double, gvariable);
    QFETCH(double, previewed);
    CutchartViewRig f;
    // The text variable takes precedence, so it is emptied to make the view fall back to the
    // numeric variable of the same number.
    f.core().setSVariable(7675, QString());
    f.core().setGVariable(7675, gvariable);
    LoadingParent parent;
    KCutchartView &view = f.tubeView(&parent);
    view.fill();
    // Cleared after fill and before the show, so that the value read below was written by the
    // show.
    f.core().setGVariable(7700, 0);
    parent.show();
    // The show selects that current and previews the first record of the selection at once.
    QCOMPARE(view.currentBox->currentText(), QString::number(previewed == 7.0 ? 130 : 200));
    QCOMPARE(f.core().getFVariable(7700), previewed);
}

void TstKCutchartView::laterMatchingRowWins()
{
    CutchartViewRig f;
    KCutchartView &view = f.workPanel();
    CutchartViewRig::showSettled(view);
    // The current list's choice refills the modes; then a list of three without a current row.
    selectRow(view.currentList, "130");
    // The id list and the list's rows have to describe the same records in the same order, so both
    // are replaced together. The row of record 8 lies between the two matches and must be passed
    // over.
    view.modes = {7, 8, 12};
    view.modeList->clear();
    view.modeList->addItems(view.getModeList());
    view.modeList->setCurrentRow(-1);
    f.core().setGVariable(7700, 0);
    view.updateJsonMode();
    // 7 and 12 match thickness, current 130 and process; 8 (200 A) does not.
    QCOMPARE(view.selectedModeLine(), QString("012-10.0-130A-1800-CUSTOM"));
    QCOMPARE(view.modeList->currentRow(), 2);
    QCOMPARE(f.core().getFVariable(7700), 12.0);
    QCOMPARE(f.core().getFVariable(7705), 1800.0);
}

void TstKCutchartView::gaugeSelection_data()
{
    QTest::addColumn<QString>("gauge");
    // The indexes are those that the thickness box signals during the call, in order. Starting
    // from 10.0 at index 1, an exact match goes straight to its entry.
    QTest::addColumn<QList<int>>("indexes");
    QTest::addColumn<QString>("thickness");
    QTest::addColumn<QStringList>("modeRows");
    // The thickness entries are 6.0 and 10.0, 10.0 selected.
    QTest::newRow("an entry") << "6.0" << QList<int>{0} << "6.0"
                              << QStringList{"009-6.0-130A-fast"};
    // An unknown gauge first clears the selection and then falls back to entry 0, so two signals
    // are seen, -1 and 0. The thickness left over is 6.0 and not the former 10.0.
    QTest::newRow("none of them: none, then entry 0")
        << "12.0" << QList<int>{-1, 0} << "6.0" << QStringList{"009-6.0-130A-fast"};
    // Entries are compared as text: "10" equals 10.0 as a number but does not select the entry
    // "10.0", so it ends like an unknown gauge.
    QTest::newRow("not exact") << "10" << QList<int>{-1, 0} << "6.0"
                               << QStringList{"009-6.0-130A-fast"};
}

void TstKCutchartView::gaugeSelection()
{
    QFETCH(QString, gauge);
    QFETCH(QList<int>, indexes);
    QFETCH(QString, thickness);
    QFETCH(QStringList, modeRows);
    CutchartViewRig f;
    KCutchartView &view = f.workPanel();
    CutchartViewRig::showSettled(view);
    QCOMPARE(entriesOf(view.thicknessBox), (QStringList{"6.0", "10.0"}));
    QCOMPARE(view.thicknessBox->currentText(), QString("10.0"));
    // QOverload picks the int version of the signal, which also exists with a text argument in Qt
    // 5. The spy is made after settling, so it records the changes of this call only.
    QSignalSpy changes(view.thicknessBox.data(),
                       QOverload<int>::of(&QComboBox::currentIndexChanged));
    view.updateJsonThickness(gauge);
    QList<int> seen;
    for (const QList<QVariant> &change : changes)
        seen << change.at(0).toInt();
    QCOMPARE(seen, indexes);
    QCOMPARE(view.thicknessBox->currentText(), thickness);
    QCOMPARE(CutchartViewRig::rows(view.modeList), modeRows);
}

void TstKCutchartView::unchangedThicknessSchedulesNothing()
{
    CutchartViewRig f;
    KCutchartView &view = f.workPanel();
    CutchartViewRig::showSettled(view);
    const int index = view.thicknessBox->currentIndex();
    // The box's signal as a refill that left entries and text alone emits it.
    QMetaObject::invokeMethod(view.thicknessBox, "currentIndexChanged", Q_ARG(int, index));
    QVERIFY(!view.refreshTimer.isActive());
    // The box has two entries, so 1 - index is the other one: 1 becomes 0. This counter-check
    // shows that a real change still starts the timer, and that the signal before it was ignored
    // because the thickness was the same.
    view.thicknessBox->setCurrentIndex(1 - index);
    QVERIFY(view.refreshTimer.isActive());
}

void TstKCutchartView::selectorChangesAreCoalesced()
{
    CutchartViewRig f;
    KCutchartView &view = f.workPanel();
    CutchartViewRig::showSettled(view);
    // One direct refresh is counted first and serves as the measure, so the test does not depend
    // on how often a single run shows the parameters.
    int before = view.parameterShows;
    view.updateJson();
    const int oneRun = view.parameterShows - before;
    QVERIFY(oneRun > 0);
    QVERIFY(!view.refreshTimer.isActive());

    before = view.parameterShows;
    // The three changes happen without a return to the event loop, so the timer cannot fire
    // between them. The last one goes back to the first material, which makes the deferred run
    // work on the same selection as the measured one.
    view.materialBox->setCurrentText("Stainless Steel");
    view.materialBox->setCurrentText("Aluminum");
    view.materialBox->setCurrentText("Mild Steel");
    QVERIFY(view.refreshTimer.isActive());
    QCOMPARE(view.parameterShows, before);
    QTRY_VERIFY(!view.refreshTimer.isActive());
    // The refresh must not leave a mode preview pending. That would show the parameters again
    // later and escape the count below.
    QVERIFY(!view.modeTimer.isActive());
    QCOMPARE(view.parameterShows - before, oneRun);
}

void TstKCutchartView::workScreenWritesNoChoice()
{
    CutchartViewRig f;
    KCutchartView &view = f.workPanel();
    CutchartViewRig::showSettled(view);
    QSignalSpy changed(&view, &KCutchartView::cutchartChanged);
    QCOMPARE(entriesOf(view.processBox), (QStringList{"Fine", "Plasma"}));
    view.processBox->setCurrentText("Fine");
    view.materialBox->setCurrentText("Stainless Steel");
    selectRow(view.currentList, "200");
    // On the work screen the boxes only choose what is previewed. The machine keeps Plasma, Mild
    // Steel and 130 and no cutchartChanged is sent, while the running timer proves that the
    // changes were noticed.
    QCOMPARE(f.core().getSVariable(7684), QString("Plasma"));
    QCOMPARE(f.core().getSVariable(7681), QString("Mild Steel"));
    QCOMPARE(f.core().getSVariable(7675), QString("130"));
    QCOMPARE(changed.count(), 0);
    QVERIFY(view.refreshTimer.isActive());
}

void TstKCutchartView::tubeChoicesReachTheMachine_data()
{
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QString>("machine");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("variable");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("stored");
    // `machine` is the process shown before the choice and `stored` is what the machine must hold
    // after it. The two texts `machine` and `choice` differ in the process rows, since a box sends
    // no signal when its text stays the same.
    QTest::newRow("process") << "process"
                             << "Plasma"
                             << "Fine" << 7684 << "cnc-plasma-cutchart-process"
                             << "Fine";
    // "Bogus" is replaced by the first process of the database, Plasma. The row starts from Fine
    // so that this replacement is a visible change.
    QTest::newRow("unknown process: the database's first")
        << "process"
        << "Fine"
        << "Bogus" << 7684 << "cnc-plasma-cutchart-process"
        << "Plasma";
    QTest::newRow("material") << "material"
                              << "Plasma"
                              << "Stainless Steel" << 7681 << "cnc-plasma-cutchart-material-type"
                              << "Stainless Steel";
    QTest::newRow("current") << "current"
                             << "Plasma"
                             << "200" << 7675 << "cnc-plasma-cutchart-process-current"
                             << "200";
}

void TstKCutchartView::tubeChoicesReachTheMachine()
{
    QFETCH(QString, selector);
    QFETCH(QString, machine);
    QFETCH(QString, choice);
    QFETCH(int, variable);
    QFETCH(QString, item);
    QFETCH(QString, stored);
    CutchartViewRig f;
    // The whole machine selection moves to Fine, not just the process, so that material, thickness
    // and current fit a Fine record before the boxes are filled.
    if (machine == "Fine")
        f.choose("Fine", "Stainless Steel", "10.0", "45");
    LoadingParent parent;
    KCutchartView &view = f.tubeView(&parent);
    view.fill();
    view.updateProcessList(machine);
    QCOMPARE(view.processBox->currentText(), machine);
    QComboBox *box = selector == "process"    ? view.processBox.data()
                     : selector == "material" ? view.materialBox.data()
                                              : view.currentBox.data();
    QVERIFY(box);
    // The unknown process is not among the entries and has to be added before it can be chosen.
    // The check after it makes sure that choosing really changes the box.
    if (box->findText(choice) < 0)
        box->addItem(choice);
    QVERIFY(box->currentText() != choice);

    QStringList atSignal;
    // Reads the variable and the item while the signal is being sent. A receiver of
    // cutchartChanged may rely on both being stored already, so writing them after the signal
    // would break it.
    connect(&view, &KCutchartView::cutchartChanged, this, [&] {
        atSignal << f.core().getSVariable(variable) << f.core().getItem(item)->TextValue;
    });
    box->setCurrentText(choice);
    // Compares the first signal only, because one choice may lead to further signals. Its two
    // entries are the variable and the item's text.
    QCOMPARE(atSignal.mid(0, 2), (QStringList{stored, stored}));
    QCOMPARE(f.core().getSVariable(variable), stored);
}

void TstKCutchartView::firstShowChecksTheSchema()
{
    CutchartViewRig f;
    const QString database = f.rig.database();
    // With the table gone before the view exists, its return after the first show proves that the
    // show itself repairs the schema. The sql helper returns an error text, empty on success.
    QCOMPARE(f.rig.sql("DROP TABLE OxyfuelGasesManual;"), QString());
    KCutchartView view(nullptr, nullptr);
    QVERIFY(!view.schemaChecked);
    view.show();
    QVERIFY(view.schemaChecked);
    QVERIFY(!CutchartFixture::columns(database, "OxyfuelGasesManual").isEmpty());

    view.hide();
    // Hiding the view also ends its polling; an id of 0 means that no timer runs.
    QCOMPARE(view.pollTimerId, 0);
    // Dropped a second time to show that the check runs once per view: after the next show the
    // table is still missing.
    QCOMPARE(f.rig.sql("DROP TABLE OxyfuelGasesManual;"), QString());
    view.show();
    QVERIFY(CutchartFixture::columns(database, "OxyfuelGasesManual").isEmpty());
}

void TstKCutchartView::pollTickRefillsFromTheMachine()
{
    CutchartViewRig f;
    KCutchartView &view = f.workPanel();
    CutchartViewRig::showSettled(view);
    // The count starts at -1, which no real record count can equal, so the first tick always
    // rebuilds the lists.
    QCOMPARE(view.lastRecordCount, -1);
    CutchartViewRig::tick(view);
    const int count = f.core().plasmaCutchartCount();
    QCOMPARE(view.lastRecordCount, count);
    QCOMPARE(CutchartViewRig::rows(view.currentList), (QStringList{"130", "200"}));
    // After a tick the mode list holds both currents for the thickness, including the 200 A row,
    // although 130 is the current row of the current list.
    QCOMPARE(
        CutchartViewRig::rows(view.modeList),
        (QStringList{"007-10.0-130A-2500", "008-10.0-200A-3000", "012-10.0-130A-1800-CUSTOM"}));
    QCOMPARE(view.currentList->currentItem()->text(), QString("130"));

    // The machine's selection moves on; an unchanged count rebuilds nothing.
    f.choose("Plasma", "Mild Steel", "6.0", "260");
    CutchartViewRig::tick(view);
    // The tick compares only the number of records. The new choice of 6.0 and 260 is therefore not
    // shown yet, and the view stays on 10.0.
    QCOMPARE(view.thicknessBox->currentText(), QString("10.0"));
    QCOMPARE(CutchartViewRig::rows(view.currentList), (QStringList{"130", "200"}));

    // A custom record added: thickness, current and mode lists from the selection.
    auto *custom = new CCutprocessData;
    custom->origin = "CUSTOM";
    custom->process = "Plasma";
    custom->materialType = "Mild Steel";
    custom->materialThickness = "6.0";
    custom->processCurrent = "260";
    custom->cutSpeed = "999";
    f.core().appendUniqueCustomMode(custom);
    CutchartViewRig::tick(view);
    QCOMPARE(view.lastRecordCount, count + 1);
    QCOMPARE(entriesOf(view.thicknessBox), (QStringList{"6.0", "10.0"}));
    // The rebuild now takes up the machine's selection: thickness 6.0 and current 260. The
    // currents offered are those of the 6.0 records, 130 from record 9 and 260 from the new one.
    QCOMPARE(view.thicknessBox->currentText(), QString("6.0"));
    QCOMPARE(CutchartViewRig::rows(view.currentList), (QStringList{"130", "260"}));
    QCOMPARE(view.currentList->currentItem()->text(), QString("260"));
    QCOMPARE(CutchartViewRig::rows(view.modeList),
             (QStringList{"009-6.0-130A-fast", "013-6.0-260A-999-CUSTOM"}));
}

void TstKCutchartView::pollTickDropsAPendingRefresh_data()
{
    QTest::addColumn<bool>("newCount");
    // A rebuild on a new count makes the waiting refresh pointless, so the tick cancels it. With
    // the same count nothing is rebuilt and the refresh must stay pending, or the user's change
    // would be lost.
    QTest::newRow("a new count") << true;
    QTest::newRow("the same count") << false;
}

void TstKCutchartView::pollTickDropsAPendingRefresh()
{
    QFETCH(bool, newCount);
    CutchartViewRig f;
    LoadingParent parent;
    KCutchartView &view = f.tubeView(&parent);
    view.fill();
    parent.show();
    QVERIFY(view.pollTimerId != 0);
    // Stops the view's own polling, so that the tick given below is the only one and the outcome
    // does not depend on timing.
    view.killTimer(view.pollTimerId);
    // Setting the last count to the real one makes the next tick see no difference. In the other
    // row it is left alone and differs.
    if (!newCount)
        view.lastRecordCount = f.core().plasmaCutchartCount();
    const QStringList thicknesses = entriesOf(view.thicknessBox);
    view.refreshTimer.start(KCutchartView::DeferralMs);
    CutchartViewRig::tick(view);
    QCOMPARE(view.refreshTimer.isActive(), !newCount);
    // Without a current list the tick rebuilds no list.
    QCOMPARE(entriesOf(view.thicknessBox), thicknesses);
}

void TstKCutchartView::tubeWidgets()
{
    CutchartViewRig f;
    // Held by pointer so that the test can destroy the parent before it ends and check what
    // happens to the view.
    auto parent = std::make_unique<LoadingParent>();
    KCutchartView &view = f.tubeView(parent.get());
    QVERIFY(view.applyChoices);
    QCOMPARE(view.ownedItems.size(), 5);
    // At its base size the view is not scaled, so the geometries below are the design positions in
    // pixels.
    view.resize(view.baseWidth, view.baseHeight);
    view.showFlex();
    QCOMPARE(view.processBox->geometry(), QRect(20, 40, 265, 24));
    QCOMPARE(view.materialBox->geometry(), QRect(20, 90, 265, 24));
    QCOMPARE(view.thicknessBox->geometry(), QRect(20, 140, 265, 24));
    QCOMPARE(view.currentBox->geometry(), QRect(20, 190, 265, 24));
    QCOMPARE(view.modeList->geometry(), QRect(20, 240, 265, 120));
    QCOMPARE(view.torchView->geometry(), QRect(20, 420, 265, 180));
    QCOMPARE(view.loadButton->geometry(), QRect(45, 640, 200, 25));
    QCOMPARE(entriesOf(view.materialBox),
             (QStringList{"Mild Steel", "Stainless Steel", "Aluminum"}));
    // updateRecordEdit ran: the machine's selection is shown.
    QCOMPARE(view.materialBox->currentText(), QString("Mild Steel"));
    QCOMPARE(view.thicknessBox->currentText(), QString("10.0"));
    QCOMPARE(view.currentBox->currentText(), QString("130"));
    QCOMPARE(CutchartViewRig::rows(view.modeList),
             (QStringList{"007-10.0-130A-2500", "012-10.0-130A-1800-CUSTOM"}));

    // fill finds the boxes made here and wires them in record-list mode.
    view.fill();
    // Here the current is a combo box as well, so the four are process, material, thickness and
    // current. Each carries json=yes, which gives it the record-list wiring.
    QCOMPARE(view.comboBoxes.size(), 4);
    for (KComboBox *box : view.comboBoxes)
        QCOMPARE(box->item->attribute("json"), QString("yes"));

    parent->show();
    QTest::mousePress(view.loadButton.data(), Qt::LeftButton);
    QTest::mouseRelease(view.loadButton.data(), Qt::LeftButton);
    QCOMPARE(parent->loads, 1);
    // The view goes with its parent and frees its items (the address-sanitizer build checks).
    QPointer<KCutchartView> guard(&view);
    parent.reset();
    QVERIFY(guard.isNull());
}

void TstKCutchartView::speedAndHeight_data()
{
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<QString>("material");
    QTest::addColumn<QString>("thickness");
    QTest::addColumn<QString>("current");
    QTest::addColumn<double>("speed");
    QTest::addColumn<double>("height");
    QTest::addColumn<QString>("currentOut");
    QTest::addColumn<QString>("logged");
    // The rows give the thickness passed to the lookup and the expected results. Hidden, the view
    // answers from the machine's selection; `material` is put into a box in the shown row only.
    QTest::newRow("hidden: the machine's choice") << true << "Mild Steel"
                                                  << "10.0"
                                                  << "130" << 2500.0 << 3.5 << "130" << QString();
    // No record has 150 A, so the lowest current on offer is used and also returned: the caller
    // gets 130 back instead of 150.
    QTest::newRow("current not among them: the lowest")
        << true << "Mild Steel"
        << "10.0"
        << "150" << 2500.0 << 3.5 << "130" << QString();
    QTest::newRow("the other current") << true << "Mild Steel"
                                       << "10.0"
                                       << "200" << 3000.0 << 4.5 << "200" << QString();
    // The speed text "fast" is no number and comes back as -1. The height is read separately and
    // still arrives as 2.5.
    QTest::newRow("speed not a number") << true << "Mild Steel"
                                        << "6.0"
                                        << "130" << -1.0 << 2.5 << "130" << QString();
    // Without a record the arguments keep what the caller put in, here 11, 22 and "given", and a
    // log line is written. A caller cannot tell this case from the values alone.
    QTest::newRow("no record") << true << "Mild Steel"
                               << "75.0"
                               << "130" << 11.0 << 22.0 << "given"
                               << "No Cutchart Entry for ";
    QTest::newRow("shown: the boxes' choice") << false << "Stainless Steel"
                                              << "10.0"
                                              << "130" << 2100.0 << 3.0 << "130" << QString();
}

void TstKCutchartView::speedAndHeight()
{
    QFETCH(bool, hidden);
    QFETCH(QString, material);
    QFETCH(QString, thickness);
    QFETCH(QString, current);
    QFETCH(double, speed);
    QFETCH(double, height);
    QFETCH(QString, currentOut);
    QFETCH(QString, logged);
    CutchartViewRig f;
    LoadingParent parent;
    f.choose("Plasma", "Mild Steel", "10.0", current);
    KCutchartView &view = f.tubeView(&parent);
    view.fill();
    parent.show();
    if (hidden) {
        view.hide();
    } else {
        view.materialBox->setCurrentText(material);
        // The machine says otherwise: the boxes count while the view is shown.
        f.choose("Plasma", "Mild Steel", "10.0", "200");
    }
    LogCapture log;
    double outSpeed = 11;
    double outHeight = 22;
    QString outCurrent = "given";
    view.getSpeedHeight(thickness, outSpeed, outHeight, outCurrent);
    QCOMPARE(outSpeed, speed);
    QCOMPARE(outHeight, height);
    QCOMPARE(outCurrent, currentOut);
    if (!logged.isEmpty())
        QVERIFY(log.contains(logged));
}

void TstKCutchartView::missingSelectorsAreSkipped()
{
    CutchartViewRig f;
    // No items were placed, so the selectors are all null. The calls below go through the slots
    // with this view; each has to skip what is missing.
    KCutchartView view(nullptr, nullptr);
    view.fill();
    view.show();
    view.killTimer(view.pollTimerId);
    f.core().setGVariable(7700, 3);
    view.updateJson();
    view.updateJsonCurrent();
    view.updateJsonMode();
    // There are two overloads, one taking the gauge as text and one taking the index of a box.
    // Both are tried.
    view.updateJsonThickness(QStringLiteral("10.0"));
    view.updateJsonThickness(0);
    view.updateRecordEdit();
    CutchartViewRig::tick(view);
    // The values 1, 2 and "x" must come back unchanged, as for a lookup that finds no record.
    double speed = 1;
    double height = 2;
    QString current = "x";
    view.getSpeedHeight("10.0", speed, height, current);
    QCOMPARE(speed, 1.0);
    QCOMPARE(height, 2.0);
    QCOMPARE(current, QString("x"));
    QCOMPARE(view.selectedModeLine(), QString());
    QCOMPARE(view.getProcessCurrent(), QString());
    // Without a mode list nothing is previewed.
    QCOMPARE(f.core().getFVariable(7700), 3.0);
}

void TstKCutchartView::reloadShowsTheNewTexts()
{
    CutchartViewRig f;
    KCutchartView &view = f.workPanel();
    CutchartViewRig::showSettled(view);
    const int count = f.core().plasmaCutchartCount();
    // One value is changed in each of two tables, the speed for the mode row and the nozzle for
    // the preview. The number of records stays the same.
    QCOMPARE(f.rig.sql("UPDATE CutCharts SET CutSpeed='2600' WHERE id=7;\n"
                       "UPDATE TableConsumables SET Nozzle='220990' WHERE id=7;"),
             QString());
    f.core().loadPlasmaCutcharts();
    QCOMPARE(f.core().plasmaCutchartCount(), count);
    // An unchanged count would not make a poll tick rebuild the lists, so the refresh is called
    // directly. The view must read the reloaded records and keep no texts or references from
    // before.
    view.updateJson();
    QCOMPARE(CutchartViewRig::rows(view.modeList),
             (QStringList{"007-10.0-130A-2600", "012-10.0-130A-1800-CUSTOM"}));
    QCOMPARE(f.core().getSVariable(7733), QString("220990"));
    QCOMPARE(view.torchView->Nozzle, QString("220990"));
}

void TstKCutchartView::coreReachesTheView()
{
    CutchartViewRig f;
    KCutchartView &view = f.workPanel();
    CutchartViewRig::showSettled(view);
    f.core().cutchartView = &view;
    KCutchartViewBase *base = f.core().cutchartViewBase();
    QCOMPARE(base, static_cast<KCutchartViewBase *>(&view));
    QCOMPARE(base->selectedModeLine(), QString("007-10.0-130A-2500"));

    // The machine's values taken as the custom record of the mode and saved: the core object
    // refreshes the view, which lists the new speed.
    f.core().setGVariable(7605, 1750);
    f.core().takeCustomCutchart();
    f.core().jsonPlasmaCutchartSave();
    QCOMPARE(CutchartViewRig::rows(view.modeList),
             (QStringList{"007-10.0-130A-2500", "012-10.0-130A-1750-CUSTOM"}));

    // The view goes: the core object finds none.
    f.view.reset();
    QVERIFY(!f.core().cutchartViewBase());
}

namespace
{

const QString ThicknessName = QStringLiteral("cnc-plasma-cutchart-material-thickness");
const QString ProcessName = QStringLiteral("cnc-plasma-cutchart-process");
const QString CurrentName = QStringLiteral("cnc-plasma-cutchart-process-current");
const QString TorchName = QStringLiteral("cnc-plasma-cutchart-torch-type");
const QString MaterialName = QStringLiteral("cnc-plasma-cutchart-material-type");

// False as soon as one display is hidden, so a false result does not mean that all of them are.
// isHidden tells whether a widget was itself hidden; unlike isVisible it does not depend on the
// panel being on screen.
bool displaysShown(KCutchartView &view)
{
    for (const FlexItem &placed : view.flexList())
        if (QByteArray(placed.widget->metaObject()->className()) == "KDisplay" &&
            placed.widget->isHidden())
            return false;
    return view.torchView && !view.torchView->isHidden();
}

} // namespace

void TstKCutchartView::databaseLookup_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("process");
    QTest::addColumn<QString>("material");
    QTest::addColumn<QString>("thickness");
    QTest::addColumn<QString>("current");
    QTest::addColumn<double>("id");
    QTest::addColumn<double>("speed");
    // The database has speed 2700 for process 7, the loaded record 2500. No match leaves
    // G7700 at 0 and hides the preview.
    QTest::newRow("130A queries 130") << 3 << ""
                                      << "Plasma"
                                      << "Mild Steel"
                                      << "10.0"
                                      << "130A" << 7.0 << 2700.0;
    QTest::newRow("updateRecord2 the same") << 2 << ""
                                            << "Plasma"
                                            << "Mild Steel"
                                            << "10.0"
                                            << "130A" << 7.0 << 2700.0;
    QTest::newRow("thickness None: no thickness condition") << 3 << ""
                                                            << "Plasma"
                                                            << "Mild Steel"
                                                            << "None"
                                                            << "200A" << 8.0 << 3000.0;
    QTest::newRow("the chosen process") << 3 << ""
                                        << "Fine"
                                        << "Stainless Steel"
                                        << "10.0"
                                        << "45A" << 10.0 << 900.0;
    // The custom record exists only among the loaded ones, so the query finds nothing and the
    // lookup falls back to it. It has id 13 and speed 1234.
    QTest::newRow("no database match: the loaded custom record") << 3 << "custom"
                                                                 << "Plasma"
                                                                 << "Mild Steel"
                                                                 << "10.0"
                                                                 << "260A" << 13.0 << 1234.0;
    QTest::newRow("neither: hidden") << 3 << ""
                                     << "Plasma"
                                     << "Mild Steel"
                                     << "10.0"
                                     << "999A" << 0.0 << 0.0;
    // All process names in the database are emptied and the setting is empty too. The empty
    // process then matches record 7 in the database, hence 2700.
    QTest::newRow("no process: the settings' process, none set") << 3 << "unnamed"
                                                                 << "None"
                                                                 << "Mild Steel"
                                                                 << "10.0"
                                                                 << "130A" << 7.0 << 2700.0;
    // The setting is Plasma, but no database row has that name any more. The loaded records still
    // do, since they were read before the change, hence 2500.
    QTest::newRow("no process: the settings' process, not in the database")
        << 2 << "unnamed Plasma"
        << "None"
        << "Mild Steel"
        << "10.0"
        << "130A" << 7.0 << 2500.0;
}

void TstKCutchartView::databaseLookup()
{
    QFETCH(int, slot);
    QFETCH(QString, setup);
    QFETCH(QString, process);
    QFETCH(QString, material);
    QFETCH(QString, thickness);
    QFETCH(QString, current);
    QFETCH(double, id);
    QFETCH(double, speed);
    CutchartViewRig f;
    // The rig has already loaded its records, so this changes the database alone and makes the two
    // sources differ.
    QCOMPARE(f.rig.sql("UPDATE CutCharts SET CutSpeed='2700' WHERE id=7;"), QString());
    if (setup == "custom") {
        auto *custom = new CCutprocessData;
        custom->origin = "CUSTOM";
        custom->process = "Plasma";
        custom->materialType = "Mild Steel";
        custom->materialThickness = "10.0";
        custom->processCurrent = "260";
        custom->cutSpeed = "1234";
        f.core().appendUniqueCustomMode(custom);
    }
    if (setup.startsWith("unnamed")) {
        QCOMPARE(f.rig.sql("UPDATE TableCutProcess SET Process='';"), QString());
        // Takes what follows the first blank of the setup: "unnamed Plasma" gives Plasma, and
        // plain "unnamed" gives an empty process.
        f.core().store()->config().process = setup.section(' ', 1);
    }
    KCutchartView &view = f.databasePanel({{ProcessName, process},
                                           {MaterialName, material},
                                           {ThicknessName, thickness},
                                           {CurrentName, current}});
    // Wiped and hidden first, so that the id, the speed and the visible displays below come from
    // this one lookup.
    f.core().setGVariable(7700, 0);
    f.core().setGVariable(7705, 0);
    view.hideParameters();
    LogCapture log;
    if (slot == 2)
        view.updateRecord2(0);
    else
        view.updateRecord3(0);
    QVERIFY(log.contains(QStringLiteral("KCutchartView::updateRecord%1(int)").arg(slot)));
    QVERIFY(log.contains("KCV:::getCutchartProcessId:"));
    // The shared connection has to be closed again after each lookup, whether or not it found a
    // record.
    QVERIFY(!kdb.isOpen());
    QCOMPARE(f.core().getFVariable(7700), id);
    QCOMPARE(f.core().getFVariable(7705), speed);
    QCOMPARE(displaysShown(view), id != 0);
}

void TstKCutchartView::unopenableDatabaseEndsAfterTheLog()
{
    CutchartViewRig f;
    KCutchartView &view = f.databasePanel({{ProcessName, "Plasma"},
                                           {MaterialName, "Mild Steel"},
                                           {ThicknessName, "10.0"},
                                           {CurrentName, "130A"}});
    // A database under a regular file cannot be opened.
    QFile blocker(f.rig.path("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The new name counts only when the connection is next opened, so the connection is closed
    // first.
    kdb.close();
    kdb.setDatabaseName(f.rig.path("blocker/cc.sqlite"));
    f.core().setGVariable(7700, 0);
    LogCapture log;
    view.updateRecord3(0);
    // The slot logs its inputs before it opens the database and the process id line after it.
    // Finding only the first shows that it stopped at the failed open, and the preview stays at 0.
    QVERIFY(log.contains("process_current"));
    QVERIFY(!log.contains("KCV:::getCutchartProcessId:"));
    QVERIFY(!kdb.isOpen());
    QCOMPARE(f.core().getFVariable(7700), 0.0);
}

void TstKCutchartView::saveRecordStoresTheMachineValues()
{
    CutchartViewRig f;
    KCutchartView &view = f.databasePanel({{ThicknessName, "6.0"},
                                           {CurrentName, "130A"},
                                           {TorchName, "HPR"},
                                           {MaterialName, "Mild Steel"}});
    // The values to save come from the machine, not from the panel: 7605 is stored as the speed,
    // the tool diameter as the kerf and text variable 7633 as the nozzle. The process is taken
    // from 7684, as the panel has no process box filled here.
    f.core().addItem("cnc-gvariable-7605", 2222);
    f.core().addItem("tool-diameter-1", 0);
    f.core().setItem(QStringLiteral("tool-diameter-1"), 1.6);
    f.core().setSVariable(7684, "Plasma");
    f.core().setSVariable(7633, "220180");
    const QString database = f.rig.database();
    const QString identity = "SELECT id, Process, TorchType, MaterialType, ProcessCurrent, "
                             "MaterialThickness FROM TableCutProcess WHERE TorchType='HPR'";
    view.saveRecord();
    QVERIFY(!kdb.isOpen());
    const QStringList saved = CutchartFixture::rows(database, identity);
    QCOMPARE(saved.size(), 1);
    // The helper joins the columns of a row with "|". Section 0 is the id, and the rest is
    // compared as one text. The current 130A is stored as 130.
    const QString id = saved.first().section('|', 0, 0);
    QCOMPARE(saved.first().section('|', 1), QString("Plasma|HPR|Mild Steel|130|6.0"));
    // The join works because the rows of one process have the same id in each table, which the
    // save has to keep.
    const QString values = "SELECT c.CutSpeed, c.Kerf, t.Nozzle FROM CutCharts c JOIN "
                           "TableConsumables t ON t.id = c.id WHERE c.id=" +
                           id;
    QCOMPARE(CutchartFixture::rows(database, values), QStringList{"2222|1.6|220180"});

    // Saved again with another speed: the same rows are updated.
    f.core().addItem("cnc-gvariable-7605", 2333);
    view.saveRecord();
    // The first comparison includes the id, so a second save that added a row or moved the record
    // to a new id would fail here.
    QCOMPARE(CutchartFixture::rows(database, identity), saved);
    QCOMPARE(CutchartFixture::rows(database, values), QStringList{"2333|1.6|220180"});
}

void TstKCutchartView::textsAreBoundAsWritten()
{
    CutchartViewRig f;
    // No ";" in it: the box's list is split there.
    const QString material = "Mild' Steel\" OR 1=1) DROP TABLE CutCharts --";
    KCutchartView &view = f.databasePanel({{ProcessName, "Plasma"},
                                           {ThicknessName, "6.0"},
                                           {CurrentName, "130A"},
                                           {TorchName, "HPR"},
                                           {MaterialName, material}});
    f.core().setSVariable(7684, "Plasma");
    view.saveRecord();
    const QStringList saved = CutchartFixture::rows(
        f.rig.database(), "SELECT id, MaterialType FROM TableCutProcess WHERE TorchType='HPR'");
    QCOMPARE(saved.size(), 1);
    // The stored text must equal the chosen one character by character, and the CutCharts table
    // must still be there.
    QCOMPARE(saved.first().section('|', 1), material);
    QVERIFY(!CutchartFixture::columns(f.rig.database(), "CutCharts").isEmpty());
    // The database-mode lookup finds it by the same texts.
    f.core().setGVariable(7700, 0);
    // Saving and looking up have to treat the text in the same way; otherwise a saved record could
    // not be found again.
    view.updateRecord3(0);
    QCOMPARE(f.core().getFVariable(7700), saved.first().section('|', 0, 0).toDouble());
}

namespace
{

// Every row of every cut chart table but those of process `except`, each value quoted as SQLite
// holds it (type and bytes).
QStringList rowsBut(const QString &database, int except)
{
    // Used as a snapshot: two calls compare equal only if no other row changed. quote() keeps
    // apart what would print alike, such as the text '10' and the number 10, or NULL and an empty
    // text. The table names separate the tables' rows, and the order by id makes the result
    // repeatable.
    QStringList out;
    for (const char *table : {"TableCutProcess", "CutCharts", "TableConsumables", "PlasmaGasesAuto",
                              "PlasmaGasesManual", "OxyfuelGasesAuto", "OxyfuelGasesManual"}) {
        QStringList quoted;
        // A column entry starts with its name, followed by a blank and more, so the first section
        // is the name.
        for (const QString &column : CutchartFixture::columns(database, table))
            quoted << "quote(" + column.section(' ', 0, 0) + ")";
        out << table
            << CutchartFixture::rows(database,
                                     "SELECT " + quoted.join(',') + " FROM " + table +
                                         QString(" WHERE id<>%1 ORDER BY id").arg(except));
    }
    return out;
}

} // namespace

void TstKCutchartView::saveChangesTheChosenProcessOnly()
{
    CutchartViewRig f;
    // Gas variants of one material and thickness, on the torch HPR.
    const char *variants[][4] = {{"20", "80", "N2/N2", "1500"},  {"21", "80", "H35/N2", "1400"},
                                 {"22", "130", "N2/N2", "2000"}, {"23", "130", "H35/N2", "1900"},
                                 {"24", "200", "N2/N2", "3000"}, {"25", "200", "H35/N2", "2900"}};
    QString sql;
    for (const auto &v : variants)
        sql += QString("INSERT INTO TableCutProcess (id, Technology, Process, Vendor, TorchType, "
                       "MaterialType, ProcessCurrent, MaterialThickness, PlasmaShieldGases) "
                       "VALUES (%1, 'Plasma', 'Plasma', 'V', 'HPR', 'Stainless Steel', %2, "
                       "'10.0', '%3');\n"
                       "INSERT INTO CutCharts (id, CutSpeed, CornerReduction) "
                       "VALUES (%1, '%4', '70');\n"
                       "INSERT INTO PlasmaGasesManual (id, PreflowPlasma) VALUES (%1, '%2');\n")
                   .arg(v[0], v[1], v[2], v[3]);
    QCOMPARE(f.rig.sql(sql), QString());
    const QString database = f.rig.database();

    // 130 A N2/N2 loaded into the machine, then 80 A chosen in the view's current list.
    CCutprocessData loaded;
    // Copying record 22 into the variables makes the machine hold 130 A and N2/N2. The records are
    // loaded again afterwards so that the view can offer the six new ones.
    loaded.loadRecord(22);
    kdb.close();
    loaded.copy2vars(0);
    f.core().loadPlasmaCutcharts();
    KCutchartView &view = f.workPanel();
    view.updateRecordEdit();
    QVERIFY(view.currentList);
    // The current now comes from the view and the gas pair from the machine. 80 A with N2/N2 is
    // record 20: not the loaded 22, and not 21, which has the other gas pair.
    selectRow(view.currentList, "80");
    f.core().addItem("cnc-gvariable-7605", 2222);

    // Taken after the setup and right before the save, so that a difference can come from the save
    // alone. Row 20 is left out because its values are meant to change; its identity is compared
    // separately.
    const QStringList before = rowsBut(database, 20);
    const QString identity = "SELECT Technology, Process, Vendor, TorchType, MaterialType, "
                             "ProcessCurrent, MaterialThickness, PlasmaShieldGases "
                             "FROM TableCutProcess WHERE id=20";
    const QStringList chosen = CutchartFixture::rows(database, identity);
    view.saveRecord();
    QVERIFY(!kdb.isOpen());
    QCOMPARE(rowsBut(database, 20), before);
    QCOMPARE(CutchartFixture::rows(database, identity), chosen);
    QCOMPARE(CutchartFixture::rows(database, "SELECT CutSpeed FROM CutCharts WHERE id=20"),
             QStringList{"2222"});
    // The six records inserted above and the five already in the database make 11, so the save
    // added none.
    QCOMPARE(CutchartFixture::rows(database, "SELECT count(*) FROM TableCutProcess"),
             QStringList{"11"});

    // A pair no row has yet is added as a process of its own, the others untouched.
    f.core().setSVariable(7683, "O2/Air");
    // No row has the id -1, so this snapshot leaves nothing out. After the save the new process is
    // excluded by its id, and the rest must equal the snapshot.
    const QStringList all = rowsBut(database, -1);
    selectRow(view.currentList, "80");
    view.saveRecord();
    const QStringList added = CutchartFixture::rows(
        database, "SELECT id, TorchType, ProcessCurrent, PlasmaShieldGases FROM TableCutProcess "
                  "WHERE PlasmaShieldGases='O2/Air'");
    QCOMPARE(added.size(), 1);
    QCOMPARE(added.first().section('|', 1), QString("HPR|80|O2/Air"));
    QCOMPARE(rowsBut(database, added.first().section('|', 0, 0).toInt()), all);
}

void TstKCutchartView::customRecords_data()
{
    // `custom` and `removed` are the expected answers for the current row, and `after` is the mode
    // list once deleteCustomRecord has run.
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("custom");
    QTest::addColumn<bool>("removed");
    QTest::addColumn<QStringList>("after");
    const QStringList refreshed{"007-10-130A-2500", "012-10-130A-1800-CUSTOM"};
    QTest::newRow("empty list") << QStringList{} << -1 << false << false << QStringList{};
    // A database row is not deleted, but the list is still refreshed from the records: the single
    // row becomes two, with custom record 12 still present.
    QTest::newRow("a database row")
        << QStringList{"007-10-130A-2500"} << 0 << false << false << refreshed;
    QTest::newRow("a custom row") << QStringList{"012-10-130A-1800-CUSTOM"} << 0 << true << true
                                  << QStringList{"007-10-130A-2500"};
    // Without a current row nothing is deleted or refreshed, even though the list contains a
    // custom record.
    QTest::newRow("no current row") << QStringList{"012-10-130A-1800-CUSTOM"} << -1 << false
                                    << false << QStringList{"012-10-130A-1800-CUSTOM"};
}

void TstKCutchartView::customRecords()
{
    QFETCH(QStringList, rows);
    QFETCH(int, current);
    QFETCH(bool, custom);
    QFETCH(bool, removed);
    QFETCH(QStringList, after);
    // The thickness is "10" here and not the "10.0" of most tests, so the expected rows read
    // 007-10-130A-2500.
    CutchartViewRig f(QStringLiteral("10"));
    KCutchartView &view = f.workPanel();
    view.modeList->addItems(rows);
    view.modeList->setCurrentRow(current);
    // Asked before the deletion, which changes the list and with it the current row that the
    // answer depends on.
    QCOMPARE(view.isCustomRecord(), custom);
    view.deleteCustomRecord();
    // Looks in the core object's records and not just in the list, since a row could disappear
    // from the view while its record stayed loaded.
    QCOMPARE(!f.core().getJsonPlasmaCutchartById(12).has_value(), removed);
    QCOMPARE(CutchartViewRig::rows(view.modeList), after);
}

ZEL_TEST(TstKCutchartView)
#include "tst_kcutchartview.moc"
