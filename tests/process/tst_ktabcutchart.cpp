// The cut chart list page: its rows and ids, the filter lists and the fixed settings, the
// panes and the torch view, the confirmation box and the load, and a database that cannot be
// opened; on the loading core over tests/process/data/cutchartlist.sql, offscreen.
#include "cutchartlistrig.h"

#include <machine/cutchartcolumns.h>
#include <machine/zelcnc.h>
#include <process/gui/loadcutchartmessagebox.h>
#include <screen/kmessagebox.h>
#include <screen/kmessageboxcontent.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>
#include <screen/kwidget.h>
#include <support/itemattributes.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QFile>
#include <QtTest>

namespace {
// The view's part numbers in the order of the TableConsumables columns.
QStringList allParts(const KTorchView &view)
{
    // One entry for each consumables column, empty ones included, so the result's length is fixed
    // by the column table and not by how many parts a cut chart has.
    QStringList parts;
    for (const CutchartColumn &column : ConsumableColumns)
        parts << view.partNumber(column.column);
    return parts;
}

// A row text is technology, vendor, material, current, thickness and gases joined by hyphens, then
// two blanks and the record id: 57 is plasma of vendor V, mild steel, 130 A, 10 mm. The names may
// contain blanks themselves, so only the end of the text gives the id.
const QStringList AllRows{"Plasma-V-Mild Steel-130-10-O2/Air  57",
                          "Plasma-V-Stainless Steel-80-6-N2/N2  58",
                          "Plasma-W-Mild Steel-45-3-Air/Air  59",
                          "Oxy-Fuel-V-Mild Steel-0-20-O2/Propane  60"};

// Objects given to deleteLater() are destroyed only when their event is delivered. This delivers
// those events at once, for all receivers, without running an event loop.
void flushDeletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Only the items of `list` whose texts are in `texts` selected.
void selectOnly(QListWidget *list, const QStringList &texts)
{
    // Clearing first drops what the show selected. A text that matches no item selects nothing, so
    // passing a list with only an empty string leaves the box without a selection.
    list->clearSelection();
    for (int i = 0; i < list->count(); ++i)
        if (texts.contains(list->item(i)->text()))
            list->item(i)->setSelected(true);
}

} // namespace

class TstKTabCutchart : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void rowsIdsAndFilterValues();
    void filters_data();
    void filters();
    void panes_data();
    void panes();
    void torchParts();
    void emptyListAndLoadButton();
    void confirmAndLoad();
    void boxOfAnEmptyRecord_data();
    void boxOfAnEmptyRecord();
    void replacedBoxLeavesTheNextText();
    void boxShowsPlainText();
    void unopenableDatabase();
    void laterDatabaseIsPrepared();
    void importListsItsRowsAtOnce();
    void tableWithoutAColumn();
};

// QtTest calls this after each test function and after each data row. Boxes and pages still
// waiting for deletion go here, so they cannot reach into the next test through the shared message
// box contents.
void TstKTabCutchart::cleanup()
{
    flushDeletions();
}

void TstKTabCutchart::rowsIdsAndFilterValues()
{
    CutchartListRig rig;
    QCOMPARE(rig.fixtureError, QString());
    // Called before the page is made, since the page takes the visibility of its filter lists from
    // these settings when it is shown.
    rig.showAllFilters();
    KTabCutchart *page = rig.showPage();
    QCOMPARE(CutchartListRig::items(page->cutchartList), AllRows);
    QCOMPARE(page->ids, (QList<int>{57, 58, 59, 60}));
    // One show, one rebuild: the refills of the filter lists run none of their own.
    QCOMPARE(page->rebuilds, 1);
    QCOMPARE(page->cutchartList->currentRow(), 0);
    // Four records give two materials: a value is listed once however many records have it.
    QCOMPARE(CutchartListRig::items(page->materialList->list()),
             (QStringList{"Mild Steel", "Stainless Steel"}));
    QCOMPARE(CutchartListRig::items(page->processList->list()),
             (QStringList{"Standard", "Fine"}));
    // The values keep the order of the records, 10, 6, 3, 20, and are not sorted by number or by
    // text.
    QCOMPARE(CutchartListRig::items(page->thicknessList->list()),
             (QStringList{"10", "6", "3", "20"}));
    QCOMPARE(CutchartListRig::items(page->currentList->list()),
             (QStringList{"130", "80", "45", "0"}));
    QCOMPARE(CutchartListRig::items(page->gasesList->list()),
             (QStringList{"O2/Air", "N2/N2", "Air/Air", "O2/Propane"}));
    // N1 serves records 57 and 59 and is listed once. For the oxy-fuel record 60 the list holds
    // its heating nozzle HN60, not its cutting nozzle CN60.
    QCOMPARE(CutchartListRig::items(page->nozzleList->list()), (QStringList{"N1", "N2", "HN60"}));
    // A show selects every value it puts in the list, so the page starts with all records visible.
    QCOMPARE(page->materialList->list()->selectedItems().size(), 2);
    QCOMPARE(page->thicknessList->caption()->text(), QString("Thickness, mm"));
    QCOMPARE(page->currentList->caption()->text(), QString("Current, A"));

    // A second show refills the lists and rebuilds once more.
    page->hide();
    page->show();
    // The count goes from 1 to 2: refilling clears and selects items in six lists, and a rebuild
    // for each of those changes would make it far larger.
    QCOMPARE(page->rebuilds, 2);
    QCOMPARE(page->ids, (QList<int>{57, 58, 59, 60}));
}

void TstKTabCutchart::filters_data()
{
    QTest::addColumn<QString>("vendor");
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QStringList>("added");
    // Null: the selection left as the show made it.
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QList<int>>("ids");
    const QList<int> all{57, 58, 59, 60};
    QTest::newRow("vendor *") << "*" << "" << true << QStringList() << QStringList() << all;
    QTest::newRow("vendor empty") << "" << "" << true << QStringList() << QStringList() << all;
    // Record 59 belongs to vendor W and drops out; the vendor is a fixed setting, not one of the
    // lists the operator selects from.
    QTest::newRow("vendor V") << "V" << "" << true << QStringList() << QStringList()
                              << QList<int>{57, 58, 60};
    QTest::newRow("material both") << "" << "material" << true << QStringList()
                                   << QStringList{"Mild Steel", "Stainless Steel"} << all;
    // The empty string matches no item, so nothing is selected. An empty selection means no
    // restriction, not an empty result, and all four records stay.
    QTest::newRow("material none") << "" << "material" << true << QStringList()
                                   << QStringList{""} << all;
    QTest::newRow("material one") << "" << "material" << true << QStringList()
                                  << QStringList{"Stainless Steel"} << QList<int>{58};
    // A hidden list must not restrict anything: the selection is made all the same, but record 57
    // and the others remain, since an operator could not see or undo it.
    QTest::newRow("material hidden") << "" << "material" << false << QStringList()
                                     << QStringList{"Stainless Steel"} << all;
    // Values within one list widen the result and different conditions narrow it: 10 or 3 gives
    // records 57 and 59, and vendor V then removes 59.
    QTest::newRow("thickness and vendor") << "V" << "thickness" << true << QStringList()
                                          << QStringList{"10", "3"} << QList<int>{57};
    QTest::newRow("current") << "" << "current" << true << QStringList() << QStringList{"45"}
                             << QList<int>{59};
    // The nozzle is not a part of the row text; records 57 and 59 are found through their
    // consumables.
    QTest::newRow("nozzle N1") << "" << "nozzle" << true << QStringList() << QStringList{"N1"}
                               << QList<int>{57, 59};
    // N9 is added to the list widget alone, so no consumables row has it. A selection that matches
    // nothing must give an empty list, unlike no selection at all.
    QTest::newRow("nozzle no consumables row")
        << "" << "nozzle" << true << QStringList{"N9"} << QStringList{"N9"} << QList<int>();
    QTest::newRow("nozzle hidden") << "" << "nozzle" << false << QStringList{"N9"}
                                   << QStringList{"N9"} << all;
    // The text has to be compared as a plain value. No material is called that, so no record is
    // listed; if the quote ended the string in the statement, the OR part would be true for each
    // record.
    QTest::newRow("quoted value is bound")
        << "" << "material" << true << QStringList{"x' OR '1'='1"}
        << QStringList{"x' OR '1'='1"} << QList<int>();
    // Pasted into the IN list this one would close it and match every row.
    QTest::newRow("quoted list value is bound")
        << "" << "gases" << true << QStringList{"x') OR ('1'='1"}
        << QStringList{"x') OR ('1'='1"} << QList<int>();
}

void TstKTabCutchart::filters()
{
    QFETCH(QString, vendor);
    QFETCH(QString, list);
    QFETCH(bool, shown);
    QFETCH(QStringList, added);
    QFETCH(QStringList, selected);
    QFETCH(QList<int>, ids);
    CutchartListRig rig;
    QCOMPARE(rig.fixtureError, QString());
    rig.showAllFilters();
    // The vendor and the visibility are set before showPage(), because the page reads them on the
    // show.
    rig.cfg().vendor = vendor;
    if (list == "material")
        rig.cfg().filter_material = shown;
    if (list == "nozzle")
        rig.cfg().filter_nozzle = shown;
    KTabCutchart *page = rig.showPage();
    // The data rows that name no list get a null box and leave the selection as the show made it,
    // which is why their selected column is not used.
    ZelListBox *box = list == "material"    ? page->materialList.get()
                      : list == "nozzle"    ? page->nozzleList.get()
                      : list == "thickness" ? page->thicknessList.get()
                      : list == "current"   ? page->currentList.get()
                      : list == "gases"     ? page->gasesList.get()
                                            : nullptr;
    if (box) {
        QCOMPARE(box->list()->isHidden(), !shown);
        // Added items come in unselected, so selectOnly() has to follow. Its selection changes
        // rebuild the cut chart list directly; the checks below wait for no event.
        box->list()->addItems(added);
        selectOnly(box->list(), selected);
    }
    QCOMPARE(page->ids, ids);
    QCOMPARE(page->cutchartList->count(), ids.size());
    // The ids list and the row texts must run in parallel, since the row number is what links the
    // two. The blanks before the id keep 57 from matching a longer number such as 157.
    for (int i = 0; i < ids.size(); ++i)
        QVERIFY(page->cutchartList->item(i)->text().endsWith("  " + QString::number(ids.at(i))));
}

void TstKTabCutchart::panes_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("inches");
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<QStringList>("second");
    QTest::addColumn<QStringList>("third");
    const QStringList plasmaParts{
        "Gases: O2/Air",           "Shield Retaining Cap: C01",  "Shield: C02",
        "Nozzle Retaining Cap: C03", "Shield Retainer: C08",     "Shield Cup: C09",
        "Shield Cap: C10",         "Tip: C12",                   "Plasma Gas Distributor: C13",
        "Shield Gas Distributor: C11", "Electrode: C06",         "Nozzle: N1",
        "Swirl Ring: C05",         "Water Tube: C07",            "Cartridge: C14"};
    const QStringList plasmaHead{"Technology: Plasma", "Process: Standard", "Vendor: V",
                                 "Revision: R1",       "Material: Mild Steel",
                                 "SpecificMaterial: S235"};
    const QStringList plasmaCurrents{"Torch Type: HPR", "Process Current,A: 130",
                                     "Set Plasma Current,A: 130"};
    // The values are compared as the database holds them: "4.0" keeps its decimal, "2500" gets
    // none.
    const QStringList plasmaSecond{"Cut Speed: 2500",      "Hole Speed: 1800",
                                   "Ignition Height: 4.0", "Pierce Height: 5.5",
                                   "Pierce Delay: 0.5",    "Cutting Height: 3.5",
                                   "THC Control Delay: 0.05", "Kerf: 1.7",
                                   "Set Arc Voltage: 120", "Set Arc Current: 130",
                                   "Corner Reduction: 80"};
    const QStringList plasmaThird{"Creep Speed: 60",
                                  "Creep Time: 0.3",
                                  "Manual Gas: Plasma Preflow: 31",
                                  "Manual Gas: Plasma Cutflow: 33",
                                  "Manual Gas: Shield Preflow: 32",
                                  "Manual Gas: Shield Cutflow: 34"};
    QTest::newRow("plasma, mm") << 0 << 0
                                << plasmaHead + QStringList{"Thickness,mm: 10"} + plasmaCurrents +
                                       plasmaParts
                                << plasmaSecond << plasmaThird;
    // Only the label differs from the row above. The thickness stays 10, so the unit setting
    // changes no stored value.
    QTest::newRow("plasma, inch") << 0 << 1
                                  << plasmaHead + QStringList{"Thickness: 10"} + plasmaCurrents +
                                         plasmaParts
                                  << plasmaSecond << plasmaThird;
    // Row 3 is record 60. Its panes have cutting and heating nozzles in place of the plasma
    // consumables, and preheat and fuel gas values in place of creep and shield gas.
    QTest::newRow("oxy-fuel")
        << 3 << 0
        << QStringList{"Technology: Oxy-Fuel",  "Process: Standard",
                       "Vendor: V",             "Material: Mild Steel",
                       "Thickness,mm: 20",      "Torch Type: OXY",
                       "Process Current,A: 0",  "Gases: O2/Propane",
                       "Cutting Nozzle: CN60",  "Cutting Nozzle Size: CS60",
                       "Heating Nozzle: HN60",  "Heating Nozzle Size: HS60"}
        << QStringList{"Cut Speed: 450",   "Ignition Height: 7.0", "Pierce Height: 8.0",
                       "Pierce Delay: 30", "Cutting Height: 6.0",  "Kerf: 2.0"}
        << QStringList{"Time Preheat: 12",
                       "Soft Oxygene Start: 2",
                       "Manual Gas: Fuel Pressure: 0.5",
                       "Manual Gas: Fuel Flowrate: 61",
                       "Manual Gas: OxyHeat Pressure: 62",
                       "Manual Gas: OxyHeat Flowrate: 63",
                       "Manual Gas: OxyCut Pressure: 64"};
}

void TstKTabCutchart::panes()
{
    QFETCH(int, row);
    QFETCH(int, inches);
    QFETCH(QStringList, first);
    QFETCH(QStringList, second);
    QFETCH(QStringList, third);
    CutchartListRig rig;
    QCOMPARE(rig.fixtureError, QString());
    // Set before the page is shown, as both the caption of the thickness list and the label in the
    // first pane depend on it.
    rig.core->inches = inches;
    KTabCutchart *page = rig.showPage();
    QCOMPARE(page->thicknessList->caption()->text(),
             QString(inches ? "Thickness" : "Thickness, mm"));
    // Row 0 is already current after the show, so for the plasma rows this changes nothing and the
    // panes are those the show filled. For row 3 it is the change of row that fills them.
    page->cutchartList->setCurrentRow(row);
    QCOMPARE(CutchartListRig::lines(page->firstPane), first);
    QCOMPARE(CutchartListRig::lines(page->secondPane), second);
    QCOMPARE(CutchartListRig::lines(page->thirdPane), third);
    // The consumables start a section of their own.
    if (row == 0)
        QVERIFY(page->firstPane->toPlainText().contains("Gases: O2/Air\n"));
}

void TstKTabCutchart::torchParts()
{
    CutchartListRig rig;
    QCOMPARE(rig.fixtureError, QString());
    // A picture (absent from every folder, so only its caption shows) for the nozzle of the
    // first row and the electrode of the second.
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    QVERIFY(cnc);
    // One picture stands for two part numbers. N1 is the nozzle of record 57 and E58 the electrode
    // of record 58, so the same picture slot must change its caption with the row.
    cnc->cutchart_images = {{{"N1", "E58"}, "absent-torch-part.png"}};
    KTabCutchart *page = rig.showPage();
    const KTorchView *t = page->torchView;
    // Written out by hand rather than taken from ConsumableColumns, so that the test checks the
    // column names on its own. The parts below follow this order, with N1 in the place of the
    // nozzle.
    const char *const columns[] = {"ShieldRetainingCap", "Shield",      "NozzleRetainingCap",
                                   "Nozzle",             "SwirlRing",   "Electrode",
                                   "WaterTube",          "ShieldRetainer", "ShieldCup",
                                   "ShieldCap",          "ShieldGasDistributor", "Tip",
                                   "PlasmaGasDistributor", "Cartridge"};
    QStringList parts;
    for (const char *column : columns)
        parts << t->partNumber(column);
    QCOMPARE(parts, (QStringList{"C01", "C02", "C03", "N1", "C05", "C06", "C07", "C08", "C09",
                                 "C10", "C11", "C12", "C13", "C14"}));
    QCOMPARE(t->captions[0], QString("N1"));
    QVERIFY(t->pictures[0]);
    // Only one picture matches a part of this record, so the second slot has to stay without a
    // caption.
    QCOMPARE(t->captions[1], QString());
    page->cutchartList->setCurrentRow(1);
    QCOMPARE(t->partNumber("Electrode"), QString("E58"));
    // Record 58 has no shield, while record 57 had C02: an empty value must replace the part of
    // the row before it.
    QCOMPARE(t->partNumber("Shield"), QString());
    QCOMPARE(t->captions[0], QString("E58"));
    // A text without an id after a blank leaves the view without parts.
    page->updateTorch("Plasma-V-Mild Steel-130-10-O2/Air");
    for (const char *column : columns)
        QCOMPARE(t->partNumber(column), QString());
    QCOMPARE(t->captions[0], QString());
    QVERIFY(!t->pictures[0]);
    QVERIFY(page->firstPane->toPlainText().isEmpty());

    // A torch view made from an item keeps its link; the page's own has none.
    QCOMPARE(t->link, QString());
    // The item is declared before the view made from it, so it outlives the view at the end of the
    // test.
    KXmlItem item;
    setItemAttributes(item, {"type=torchview", "link=torch-a"});
    item.parseAttributes();
    KTorchView linked(nullptr, &item);
    QCOMPARE(linked.link, QString("torch-a"));
    // No cut chart has been chosen for this view, and asking for a part must give an empty text.
    QCOMPARE(linked.partNumber("Nozzle"), QString());
}

void TstKTabCutchart::emptyListAndLoadButton()
{
    CutchartListRig rig;
    QCOMPARE(rig.fixtureError, QString());
    rig.showAllFilters();
    KTabCutchart *page = rig.showPage();
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    QVERIFY(cnc);
    cnc->cutchart_images = {{{"N1"}, "absent-torch-part.png"}};
    // The pictures were set after the page had filled its torch view, so the view has to be
    // refreshed before the caption can appear. This also proves there is something to clear when
    // the list becomes empty.
    page->torchView->refreshView();
    QCOMPARE(page->torchView->partNumber("Nozzle"), QString("N1"));
    QCOMPARE(page->torchView->captions[0], QString("N1"));
    page->nozzleList->list()->addItem("N9");
    // No record uses N9, so the list empties and with it there is no current row; panes, parts and
    // captions must all follow.
    selectOnly(page->nozzleList->list(), {"N9"});
    QCOMPARE(page->cutchartList->count(), 0);
    QVERIFY(page->ids.isEmpty());
    for (QTextBrowser *pane : {page->firstPane, page->secondPane, page->thirdPane})
        QVERIFY(pane->toPlainText().isEmpty());
    // Fourteen empty strings: the comparison fails if a part is left over, and also if the number
    // of consumables columns changes.
    QCOMPARE(allParts(*page->torchView), QVector<QString>(14).toList());
    QCOMPARE(page->torchView->captions[0], QString());

    // The box content is shared by all boxes of its style. A box left over from earlier would
    // still be its currentBox, and the check after the press would prove nothing.
    flushDeletions();
    QVERIFY(!KMessageBox::Content_CancelOk.currentBox);
    // A marker id that no record has. If the press loaded something despite the empty list, the id
    // would change.
    rig.core->cutProcess.id = -7;
    emit static_cast<QAbstractButton *>(page->loadButton)->pressed();
    QVERIFY(!KMessageBox::Content_CancelOk.currentBox);
    QCOMPARE(rig.core->cutProcess.id, -7);
}

void TstKTabCutchart::confirmAndLoad()
{
    CutchartListRig rig;
    QCOMPARE(rig.fixtureError, QString());
    // The item has to exist before the load, which writes the cut speed of the record into it.
    rig.core->addItem("motion-feed-speed-xy", 1);
    KTabCutchart *page = rig.showPage();
    emit static_cast<QAbstractButton *>(page->loadButton)->pressed();
    // The cast gives null for any other kind of box, so the check below covers both that a box
    // opened and that it is the right one. The QPointer turns null when the box is destroyed,
    // which the end of the load waits for.
    QPointer<LoadCutchartMessageBox> box =
        qobject_cast<LoadCutchartMessageBox *>(KMessageBox::Content_CancelOk.currentBox);
    QVERIFY(box);
    QCOMPARE(box->style(), 0);
    QCOMPARE(box->popup()->size(), QSize(600, 600));
    QTextBrowser *browser = box->content->browser;
    QVERIFY(!browser->isHidden());
    const QString text = browser->toPlainText();
    QVERIFY(text.startsWith("Load Cutchart for the following process:"));
    QVERIFY(text.trimmed().endsWith("**Are YOU SURE?**"));
    // The box orders and names its lines differently from the panes: C03 is "Nozzle Cap" here and
    // "Nozzle Retaining Cap" there. Revision, pierce delay and the creep values are not shown.
    QCOMPARE(CutchartListRig::lines(browser),
             (QStringList{"Load Cutchart for the following process:",
                          "Technology: Plasma",
                          "Process: Standard",
                          "Vendor: V",
                          "Material: Mild Steel",
                          "Thickness,mm: 10",
                          "Torch Type: HPR",
                          "Process Current,A: 130",
                          "Gases: O2/Air",
                          "  **Cutchart**",
                          "Cut Speed: 2500",
                          "Hole Speed: 1800",
                          "Ignition Height: 4.0",
                          "Pierce Height: 5.5",
                          "THC Control Delay: 0.05",
                          "Cutting Height: 3.5",
                          "Kerf: 1.7",
                          "Set Arc Voltage: 120",
                          "  **Consumables**",
                          "PlasmaGasDistributor: C13",
                          "ShieldGasDistributor: C11",
                          "ShieldRetainer: C08",
                          "Tip: C12",
                          "Cartridge: C14",
                          "ShieldCup: C09",
                          "Shield Cap: C10",
                          "Shield: C02",
                          "Shield Retaining Cap: C01",
                          "Nozzle: N1",
                          "Nozzle Cap: C03",
                          "Swirl Ring: C05",
                          "Electrode: C06",
                          "Water Tube: C07",
                          "  **Are YOU SURE?**"}));
    // Opening the box must change nothing; the record is published only once the operator has
    // agreed.
    QVERIFY(rig.core->published.isEmpty());

    KMessageBox::Content_CancelOk.okButton->click();
    QCOMPARE(rig.core->store()->currentRecord().id, 57);
    QCOMPARE(rig.core->store()->currentRecord().cutSpeed, QString("2500"));
    // The record keeps the speed as the text "2500", and the load turns it into a number for the
    // feed item.
    QCOMPARE(rig.core->getItemValue("motion-feed-speed-xy"), 2500.0);
    QCOMPARE(rig.core->published, QList<int>{0});
    // The box is deleted through the event loop and not inside the click, so the test has to wait
    // for it.
    QTRY_VERIFY(!box);

    // The next box of the style starts blank.
    const QString question = QStringLiteral("Other?");
    auto *other = new KMessageBox(&question, 0, false);
    // The browser belongs to the content that boxes of this style share, so the text of the
    // finished box would show up here if it were not cleared and hidden.
    QVERIFY(other->content->browser->isHidden());
    QVERIFY(other->content->browser->toPlainText().isEmpty());
    other->reject();
}

void TstKTabCutchart::boxOfAnEmptyRecord_data()
{
    QTest::addColumn<int>("inches");
    QTest::addColumn<QString>("thickness");
    QTest::newRow("mm") << 0 << "Thickness,mm: ";
    QTest::newRow("inch") << 1 << "Thickness: ";
}

void TstKTabCutchart::boxOfAnEmptyRecord()
{
    QFETCH(int, inches);
    QFETCH(QString, thickness);
    CutchartListRig rig;
    rig.core->inches = inches;
    CCutprocessData record;
    record.clearRecord();
    QPointer<LoadCutchartMessageBox> box = new LoadCutchartMessageBox(record);
    // Lines such as "Technology" and "Hole Speed" vanish when empty, while thickness, cut speed
    // and the other basic cutting values keep their label without a value. The consumables heading
    // stays even with no part under it.
    QCOMPARE(CutchartListRig::lines(box->content->browser),
             (QStringList{"Load Cutchart for the following process:", thickness, "  **Cutchart**",
                          "Cut Speed: ", "Ignition Height: ", "Pierce Height: ",
                          "THC Control Delay: ", "Cutting Height: ", "Kerf: ", "Set Arc Voltage: ",
                          "  **Consumables**", "  **Are YOU SURE?**"}));
    // Rejecting must not give the signal of the accepting button, since that would load a record
    // nobody confirmed.
    QSignalSpy first(box, &KMessageBox::acceptedFirst);
    box->reject();
    QCOMPARE(first.count(), 0);
    QTRY_VERIFY(!box);
}

void TstKTabCutchart::replacedBoxLeavesTheNextText()
{
    CutchartListRig rig;
    CCutprocessData one;
    one.technology = "One";
    CCutprocessData two;
    two.technology = "Two";
    QPointer<LoadCutchartMessageBox> first = new LoadCutchartMessageBox(one);
    // Both boxes use the same content. The first is deleted later than the second is filled, so
    // its clean-up must see that the content is no longer its own, or it would wipe the text of
    // the second.
    QPointer<LoadCutchartMessageBox> second = new LoadCutchartMessageBox(two);
    // This pointer stays valid after both boxes are gone, because the browser belongs to the
    // shared content and not to a box.
    QTextBrowser *browser = second->content->browser;
    // The first box goes once replaced; the second keeps its own text, and only it.
    QTRY_VERIFY(!first);
    QVERIFY(!browser->isHidden());
    QVERIFY(browser->toPlainText().contains("Technology: Two"));
    QVERIFY(!browser->toPlainText().contains("Technology: One"));
    second->reject();
    QTRY_VERIFY(!second);
    // Now the last user of the content has gone, and this time the clean-up must really clear it.
    QVERIFY(browser->isHidden());
    QVERIFY(browser->toPlainText().isEmpty());
}

void TstKTabCutchart::boxShowsPlainText()
{
    CutchartListRig rig;
    CCutprocessData record;
    // Texts of a record come from the database. The tags must appear as typed, which shows that
    // the browser takes the text as plain and not as rich text.
    record.technology = "<b>Plasma</b>";
    auto *box = new LoadCutchartMessageBox(record);
    QVERIFY(box->content->browser->toPlainText().contains("Technology: <b>Plasma</b>"));
    box->reject();
    // The browser is reached through the shared content here, since the box itself may already be
    // deleted while the check is repeated.
    QTRY_VERIFY(KMessageBox::Content_CancelOk.browser->toPlainText().isEmpty());
}

void TstKTabCutchart::unopenableDatabase()
{
    CutchartListRig rig;
    QCOMPARE(rig.fixtureError, QString());
    rig.showAllFilters();
    KTabCutchart *page = rig.showPage();
    // A file name under a regular file cannot be opened.
    const QString blocker = rig.path("plain");
    {
        // The inner block closes the file before the store tries to use its name as a folder.
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    const QString bad = blocker + "/cc.sqlite";
    rig.core->store()->setDatabasePath(bad);
    MessageCollector messages;
    // The path changed behind a page already filled with four records, so this load is the first
    // to meet the bad database.
    page->loadCutcharts();
    QVERIFY(messages.messages().size() >= 1);
    const MessageCollector::Message last = messages.messages().last();
    // One message, with the reason: the store could not prepare the file.
    QCOMPARE(last.text, "Error Open Cutcharts database:" + bad + " (the folder " + blocker +
                            " cannot be made)");
    QCOMPARE(last.level, 1);
    // A failed open must leave the page as it was: the filter lists, the rows and the ids remain
    // those of the last good load.
    QCOMPARE(CutchartListRig::items(page->materialList->list()),
             (QStringList{"Mild Steel", "Stainless Steel"}));
    QCOMPARE(CutchartListRig::items(page->nozzleList->list()), (QStringList{"N1", "N2", "HN60"}));
    QCOMPARE(page->ids, (QList<int>{57, 58, 59, 60}));
}

// A database named after the page's first load, in a folder that does not exist yet: the next
// load makes the folder and the tables, and the page reads the empty database without a word.
void TstKTabCutchart::laterDatabaseIsPrepared()
{
    CutchartListRig rig;
    QCOMPARE(rig.fixtureError, QString());
    KTabCutchart *page = rig.showPage();
    QVERIFY(!page->ids.isEmpty());
    const QString fresh = rig.path("Cutcharts/new.sqlite");
    rig.core->store()->setDatabasePath(fresh);
    MessageCollector messages;
    page->loadCutcharts();
    QVERIFY(page->dbPrepared);
    // The table has to exist in the new file with its typed columns, not just the file itself; an
    // empty id list alone would not show that.
    QVERIFY(CutchartFixture::columns(fresh, "TableCutProcess").contains("MaterialType nchar"));
    QCOMPARE(page->ids, QList<int>());
    // Messages of level 1 are allowed only if they report the preparation of the database. Any
    // other would mean that the page took an empty table for a failure.
    for (const MessageCollector::Message &message : messages.messages())
        QVERIFY2(message.level != 1 || message.text.startsWith("Init cutcharts database:"),
                 qPrintable(message.text));
}

// A TableCutProcess without MaterialType: the filter values and the list cannot be read, so
// the lists stay empty; the nozzles still come.
// An import while the page shows lists its rows at once: the filter lists and the cut chart
// list are read again from the store, as a new show reads them.
void TstKTabCutchart::importListsItsRowsAtOnce()
{
    CutchartListRig rig;
    QCOMPARE(rig.fixtureError, QString());
    rig.showAllFilters();
    // Nothing exists at this path yet, so the show prepares an empty database. All rows seen later
    // must therefore come from the import.
    rig.core->store()->setDatabasePath(rig.path("Cutcharts/imported.sqlite"));
    KTabCutchart *page = rig.showPage();
    QCOMPARE(page->ids, QList<int>());
    QCOMPARE(page->materialList->list()->count(), 0);
    // Without the progress box the import runs straight through, with no window opened over the
    // page under test.
    rig.core->store()->progressBox = false;
    rig.core->store()->uiConfig().csv_filename = QStringLiteral(ZEL_TEST_DATA "/csv-titles.csv");
    QVERIFY(rig.core->store()->importCSV());
    // No load is called between the import and this check, so the page must have been told of the
    // import by the store itself.
    QVERIFY(!page->ids.isEmpty());
    QVERIFY(CutchartListRig::items(page->materialList->list()).contains("Mild Steel"));
    QCOMPARE(page->cutchartList->count(), page->ids.size());
}

// The table lacks MaterialType while TableConsumables is left as the fixture made it, which
// separates what depends on the one table from what depends on the other.
void TstKTabCutchart::tableWithoutAColumn()
{
    CutchartListRig rig;
    QCOMPARE(rig.fixtureError, QString());
    // An empty string from sql() means that all statements ran. Record 57 is put back, so an empty
    // list below comes from the missing column and not from an empty table.
    QCOMPARE(rig.sql("DROP TABLE TableCutProcess;"
                     "CREATE TABLE TableCutProcess (id integer primary key, Technology nchar, "
                     "Process nchar, Vendor nchar, ProcessCurrent integer, "
                     "MaterialThickness nchar, PlasmaShieldGases nchar);"
                     "INSERT INTO TableCutProcess VALUES (57, 'Plasma', 'Standard', 'V', 130, "
                     "'10', 'O2/Air');"),
             QString());
    rig.showAllFilters();
    KTabCutchart *page = rig.showPage();
    QCOMPARE(page->cutchartList->count(), 0);
    QVERIFY(page->ids.isEmpty());
    QCOMPARE(page->materialList->list()->count(), 0);
    // The Process column does exist and holds "Standard", but its list stays empty too, so no
    // half-filled set of filters is offered.
    QCOMPARE(page->processList->list()->count(), 0);
    QCOMPARE(CutchartListRig::items(page->nozzleList->list()), (QStringList{"N1", "N2", "HN60"}));
    QCOMPARE(allParts(*page->torchView), QVector<QString>(14).toList());
    // With no row there is nothing to confirm, and the press must not open a box for an empty
    // record.
    emit static_cast<QAbstractButton *>(page->loadButton)->pressed();
    QVERIFY(!KMessageBox::Content_CancelOk.currentBox);
}

ZEL_TEST(TstKTabCutchart)
#include "tst_ktabcutchart.moc"
