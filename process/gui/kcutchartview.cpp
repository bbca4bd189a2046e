/*
 * Lets the operator narrow the cut charts by process, material, thickness and current, lists the
 * matching records and previews the chosen one. Process, material and thickness boxes marked json
 * go through a deferred updateJson, which rebuilds the lists in turn; boxes without that mark go
 * through updateRecord or lookUpRecord, the latter asking the database. Both ways put the found
 * record into variables with PreviewBase and call showParameters. The machine's variables hold the
 * choice in force, and the json slots write to them while applyChoices is set. While the view is
 * shown, a poll timer refills the lists when the number of records changes.
 */
#include <process/gui/kcutchartview.h>

#include <core/kxmlitem.h>
#include <machine/ccutprocessdata.h>
#include <machine/cutchartqueries.h>
#include <machine/kcutchartsbase.h>
#include <machine/zelcnc.h>
#include <process/gui/ktorchview.h>
#include <process/gui/materialvariable.h>
#include <screen/kcombobox.h>
#include <screen/klistbox.h>
#include <screen/ksvgbutton.h>

#include <QDebug>
#include <QHideEvent>
#include <QListWidget>
#include <QScopedValueRollback>
#include <QShowEvent>
#include <QTimerEvent>
#include <cstring>

namespace
{

const QString ProcessItem = QStringLiteral("cnc-plasma-cutchart-process");
const QString MaterialItem = QStringLiteral("cnc-plasma-cutchart-material-type");
const QString ThicknessItem = QStringLiteral("cnc-plasma-cutchart-material-thickness");
const QString CurrentItem = QStringLiteral("cnc-plasma-cutchart-process-current");
const QString ModeListItem = QStringLiteral("cnc-plasma-cutchart-mode-list");
const QString TorchTypeItem = QStringLiteral("cnc-plasma-cutchart-torch-type");
const QString CustomOrigin = QStringLiteral("CUSTOM");

// The machine's own choice is read from these variables as text, the current also as a number when
// its text is empty. PreviewBase goes to the calls that put a record into variables for display.
const int ProcessVariable = 7684;
const int ThicknessVariable = 7602;
const int CurrentVariable = 7675;
const int TorchVariable = 7680;
const int GasesVariable = 7683;
const int PreviewBase = 100;

bool isClass(const QWidget *widget, const char *name)
{
    // Compares the exact class name, so a subclass with a meta object of its own does not match;
    // the static_cast calls in fill and showParameters rest on this test.
    return widget && std::strcmp(widget->metaObject()->className(), name) == 0;
}

void setNoFocus(QWidget *widget)
{
    if (widget)
        widget->setFocusPolicy(Qt::NoFocus);
}

void dropFocus(QWidget *widget)
{
    if (widget)
        widget->clearFocus();
}

// Refills `list` with `rows` and makes row 0 current.
void refillList(QListWidget *list, const QStringList &rows)
{
    if (!list)
        return;
    list->clear();
    list->addItems(rows);
    list->setCurrentRow(0);
}

// The number `text` reads as; -1 when it is not one.
double numberOr(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : -1;
}

} // namespace

KCutchartView::KCutchartView(QWidget *parent, KXmlItem *item) : ZelItemsWidget(parent, item)
{
    // Each handler stops its own timer first and a start while waiting begins the wait anew, so a
    // burst of changes ends in one update.
    connect(&refreshTimer, &QTimer::timeout, this, &KCutchartView::updateJson);
    connect(&modeTimer, &QTimer::timeout, this, &KCutchartView::updateJsonMode);
}

KCutchartView::~KCutchartView()
{
    refreshTimer.stop();
    modeTimer.stop();
    // The children made on the owned items go before the items.
    qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    qDeleteAll(ownedItems);
}

ZelCNC *KCutchartView::core()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

// The choice in force on the machine. Without a core object the four texts are empty. An empty
// current text falls back to the numeric variable, so a value of 80 becomes "80".
KCutchartView::Choice KCutchartView::machineChoice() const
{
    Choice choice;
    ZelCNC *cnc = core();
    if (!cnc)
        return choice;
    choice.process = cnc->getSVariable(ProcessVariable);
    choice.material = cnc->getSVariable(MaterialVariable);
    choice.thickness = cnc->getSVariable(ThicknessVariable);
    choice.current = cnc->getSVariable(CurrentVariable);
    if (choice.current.isEmpty())
        choice.current = QString::number(cnc->getIVariable(CurrentVariable));
    return choice;
}

// A text that is not in the box leaves the selection as it was.
void KCutchartView::selectText(QComboBox *box, const QString &text)
{
    if (!box)
        return;
    const int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        box->setCurrentIndex(index);
}

QStringList KCutchartView::entries(const QComboBox *box)
{
    QStringList texts;
    if (box)
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
    return texts;
}

QString KCutchartView::text(const QComboBox *box)
{
    return box ? box->currentText() : QString();
}

// Same count and every entry in `list`.
static bool holdsOnly(const QComboBox *box, const QStringList &list)
{
    // Order does not count: a sorted box still matches the unsorted list it was filled from.
    if (box->count() != list.size())
        return false;
    for (int i = 0; i < box->count(); ++i)
        if (!list.contains(box->itemText(i)))
            return false;
    return true;
}

void KCutchartView::fill()
{
    // The boxes are collected again from the placed widgets, so those of an earlier fill are
    // forgotten first. Qt::UniqueConnection below keeps a widget met again from being connected
    // twice.
    comboBoxes.clear();
    ZelItemsWidget::fill();
    for (const FlexItem &placed : qAsConst(flexList())) {
        QWidget *widget = placed.widget;
        if (isClass(widget, "KComboBox")) {
            auto *box = static_cast<KComboBox *>(widget);
            comboBoxes << box;
            wireComboBox(box);
        } else if (isClass(widget, "KListBox")) {
            auto *list = static_cast<KListBox *>(widget);
            const QString itemName =
                list->item ? list->item->attribute(QStringLiteral("name")) : QString();
            if (!list->item)
                continue;
            if (itemName == ModeListItem) {
                modeList = list;
                // itemClicked comes from the mouse and not from code, so refilling the list does
                // not start a mode update.
                connect(list, &QListWidget::itemClicked, this, &KCutchartView::postUpdateJsonMode,
                        Qt::UniqueConnection);
            } else if (itemName == CurrentItem) {
                currentList = list;
                connect(list, &QListWidget::itemSelectionChanged, this,
                        &KCutchartView::updateJsonCurrent, Qt::UniqueConnection);
            }
        }
    }
    setNoFocus(modeList);
    setNoFocus(processBox);
    setNoFocus(thicknessBox);
    setNoFocus(materialBox);
    setNoFocus(currentList);
    setNoFocus(currentBox);
}

// Picks the slot by the item's name and its json attribute: a thickness box with json="yes" gets
// the deferred updateJsonThickness, without it updateRecord3 and so a database lookup. A box with
// no item or another name gets updateRecord.
void KCutchartView::wireComboBox(KComboBox *box)
{
    const auto changed = QOverload<int>::of(&QComboBox::currentIndexChanged);
    const auto byIndex = [&](void (KCutchartView::*slot)(int)) {
        connect(box, changed, this, slot, Qt::UniqueConnection);
    };
    if (!box->item) {
        byIndex(&KCutchartView::updateRecord);
        return;
    }
    const QString itemName = box->item->attribute(QStringLiteral("name"));
    const bool json = box->item->hasAttributeValue(QStringLiteral("json"), QStringLiteral("yes"));
    if (itemName == ThicknessItem) {
        thicknessBox = box;
        byIndex(json ? QOverload<int>::of(&KCutchartView::updateJsonThickness)
                     : &KCutchartView::updateRecord3);
    } else if (itemName == ProcessItem) {
        processBox = box;
        byIndex(json ? &KCutchartView::updateJsonProcess : &KCutchartView::updateRecord2);
    } else if (itemName == MaterialItem) {
        materialBox = box;
        byIndex(json ? &KCutchartView::updateJsonMaterial : &KCutchartView::updateRecord2);
    } else if (itemName == CurrentItem) {
        currentBox = box;
        if (json)
            connect(box, changed, this, &KCutchartView::updateJsonCurrent, Qt::UniqueConnection);
        else
            byIndex(&KCutchartView::updateRecord3);
    } else {
        byIndex(&KCutchartView::updateRecord);
    }
}

void KCutchartView::updateProcessList(QString process)
{
    ZelCNC *cnc = core();
    const QStringList processes = cnc ? cnc->getProcessList() : QStringList();
    qDebug() << "Lprocess::" << processes;
    // An equal list is left alone, since clear and addItems would lose the selection and fire the
    // box's change signal.
    if (!processBox || holdsOnly(processBox, processes))
        return;
    QStringList sorted = processes;
    sorted.sort(Qt::CaseSensitive);
    processBox->clear();
    processBox->addItems(sorted);
    if (!process.isEmpty())
        selectText(processBox, process);
}

// Refills the thickness box for the process and material. When the entries already fit it returns
// without selecting thickness, so showEvent and updateRecordEdit select it themselves afterwards.
void KCutchartView::updateLists(QString process, QString material, QString thickness)
{
    ZelCNC *cnc = core();
    if (!cnc || !thicknessBox)
        return;
    const QStringList thicknesses = cnc->getJsonListThickness(process, material);
    if (holdsOnly(thicknessBox, thicknesses))
        return;
    thicknessBox->clear();
    thicknessBox->addItems(thicknesses);
    if (thickness.isEmpty())
        thicknessBox->setCurrentIndex(0);
    else
        selectText(thicknessBox, thickness);
}

// Offers the currents that exist for the other three choices, in the box, the list or both.
// current names the entry to keep selected and is not changed here; callers that need the entry
// finally chosen ask getProcessCurrent.
void KCutchartView::refreshCurrent(QString process, QString material, QString thickness,
                                   QString &current)
{
    ZelCNC *cnc = core();
    if (!cnc)
        return;
    const QStringList currents = cnc->getJsonListCurrent(process, material, thickness);
    if (currentBox) {
        if (!holdsOnly(currentBox, currents)) {
            currentBox->clear();
            currentBox->addItems(currents);
            if (!current.isEmpty())
                selectText(currentBox, current);
            // New entries call for one more updateJson; on that pass the box already matches the
            // list and the timer is not started again, which ends the cycle.
            refreshTimer.start(DeferralMs);
        } else if (!current.isEmpty() && currentBox->currentText() != current) {
            selectText(currentBox, current);
        }
    }
    if (currentList) {
        currentList->clear();
        currentList->addItems(currents);
        // A single current is taken at once; with two or more no row is current until one is
        // picked, by getProcessCurrent for instance.
        if (currents.size() == 1)
            currentList->setCurrentRow(0);
    }
}

// Reads the chosen current, the list before the box. It also changes the view: with nothing chosen
// it makes the first entry current, which can run updateJsonCurrent through the change signal.
QString KCutchartView::getProcessCurrent()
{
    if (currentList) {
        if (!currentList->currentItem() && currentList->count() > 0)
            currentList->setCurrentRow(0);
        const QListWidgetItem *row = currentList->currentItem();
        return row ? row->text() : QString();
    }
    if (currentBox) {
        if (currentBox->currentText().isEmpty())
            currentBox->setCurrentIndex(0);
        return currentBox->currentText();
    }
    return QString();
}

// Builds the text that stands for a record in the mode list. Id 7, thickness 3, current 80 and
// speed 2500 give "007-3-80A-2500", followed by "ipm" in inch display and "-CUSTOM" for a custom
// record. updateJsonMode reads the id back from the front and isCustomRecord looks for CUSTOM, so
// the format must stay in step with both.
QString KCutchartView::modeRow(const CCutprocessData &record) const
{
    QString row = QString::asprintf("%03d", record.id) + QLatin1Char('-') +
                  record.materialThickness + QLatin1Char('-') + record.processCurrent +
                  QStringLiteral("A-") + record.cutSpeed;
    if (zelcnc && zelcnc->inchDisplay() != 0)
        row += QStringLiteral("ipm");
    if (record.origin == CustomOrigin)
        row += QStringLiteral("-CUSTOM");
    return row;
}

std::optional<CCutprocessData> KCutchartView::modeRecord(int row) const
{
    ZelCNC *cnc = core();
    if (!cnc || row < 0 || row >= modes.size())
        return std::nullopt;
    return cnc->getJsonPlasmaCutchartById(modes.at(row));
}

QStringList KCutchartView::getModeList() const
{
    QStringList rows;
    // Ids whose record is gone give no row, so row numbers can differ from places in modes: with
    // ids 5, 6, 7 and 6 deleted, id 7 is row 1 but place 2.
    for (int i = 0; i < modes.size(); ++i)
        if (const std::optional<CCutprocessData> record = modeRecord(i))
            rows << modeRow(*record);
    return rows;
}

// Keeps the ids alone; modeRecord fetches a record by id when it is needed, so later lookups see
// it as the core object then holds it.
void KCutchartView::setModes(const std::vector<CCutprocessData> &records)
{
    modes.clear();
    for (const CCutprocessData &record : records)
        modes << record.id;
    refillList(modeList, getModeList());
}

void KCutchartView::updateJsonProcess(int)
{
    if (applyChoices && processBox) {
        QString process = processBox->currentText();
        if (ZelCNC *cnc = core()) {
            cnc->validateCutchartProcess(process);
            if (!process.isEmpty()) {
                cnc->setSVariable(ProcessVariable, process);
                cnc->setItem(ProcessItem, process);
            }
        }
        emit cutchartChanged();
    }
    refreshTimer.start(DeferralMs);
}

void KCutchartView::updateJsonMaterial(int)
{
    if (applyChoices && materialBox) {
        const QString material = materialBox->currentText();
        if (ZelCNC *cnc = core()) {
            if (!material.isEmpty()) {
                cnc->setSVariable(MaterialVariable, material);
                cnc->setItem(MaterialItem, material);
            }
        }
        emit cutchartChanged();
    }
    refreshTimer.start(DeferralMs);
}

void KCutchartView::updateJsonThickness(int)
{
    if (!thicknessBox)
        return;
    const QStringList items = entries(thicknessBox);
    const QString thickness = thicknessBox->currentText();
    // Ends the cycle of refills: updateJson changes this box and its signal comes back here, and a
    // box that ends as it was last seen starts no further refresh.
    if (items == seenThicknessItems && thickness == seenThickness)
        return;
    seenThicknessItems = items;
    seenThickness = thickness;
    refreshTimer.start(DeferralMs);
}

// Takes a gauge given as text and refreshes at once instead of after the delay. A gauge that is
// not listed leaves the box without a current entry, and updateJson then falls back to the first
// thickness.
void KCutchartView::updateJsonThickness(QString gauge)
{
    qDebug() << "KCutchartView::updateJsonThickness(gauge)" << gauge;
    if (!thicknessBox)
        return;
    const QStringList items = entries(thicknessBox);
    if (items == seenThicknessItems && thicknessBox->currentText() == gauge)
        return;
    seenThicknessItems = items;
    thicknessBox->setCurrentIndex(
        thicknessBox->findText(gauge, Qt::MatchExactly | Qt::MatchCaseSensitive));
    seenThickness = gauge;
    updateJson();
}

// The current list may have several rows selected: with 45 and 80 selected the modes of both are
// listed, but the last, 80, is the one stored as the machine's current when applyChoices is set.
// Without a list the box gives one current, its first entry if its text is empty.
void KCutchartView::updateJsonCurrent()
{
    QStringList currents;
    if (currentList) {
        for (int i = 0; i < currentList->count(); ++i)
            if (currentList->item(i)->isSelected())
                currents << currentList->item(i)->text();
    } else if (currentBox) {
        if (currentBox->currentText().isEmpty())
            currentBox->setCurrentIndex(0);
        currents << currentBox->currentText();
    }
    ZelCNC *cnc = core();
    if (!cnc)
        return;
    if (applyChoices) {
        if (!currents.isEmpty() && !currents.last().isEmpty()) {
            cnc->setItem(CurrentItem, currents.last());
            cnc->setSVariable(CurrentVariable, currents.last());
        }
        emit cutchartChanged();
    }
    setModes(cnc->getSelectedCutchartModes(text(thicknessBox), text(processBox), text(materialBox),
                                           currents));
}

void KCutchartView::updateJson()
{
    refreshTimer.stop();
    ZelCNC *cnc = core();
    if (!cnc || !thicknessBox || !processBox || !materialBox || !modeList)
        return;
    const QString process = processBox->currentText();
    const QString material = materialBox->currentText();
    QString thickness = thicknessBox->currentText();
    const QStringList thicknesses = cnc->getSelectedThicknessList(process, material);
    if (entries(thicknessBox) != thicknesses) {
        thicknessBox->clear();
        thicknessBox->addItems(thicknesses);
    }
    // The thickness stays if the new list has it, otherwise the first entry is taken: "3" with a
    // list of 6 and 10 becomes "6".
    if (thicknesses.contains(thickness)) {
        selectText(thicknessBox, thickness);
    } else {
        thicknessBox->setCurrentIndex(0);
        thickness = thicknessBox->currentText();
    }
    // Read before refreshCurrent, which may rebuild the box and needs the old choice to select it
    // again.
    QString current = getProcessCurrent();
    refreshCurrent(process, material, thickness, current);
    setModes(cnc->getSelectedCutchartModes(thickness, process, material, {current}));
    updateJsonMode();
    // Repeated because updateJsonMode returns early when no mode or record is found.
    showParameters();
}

void KCutchartView::postUpdateJsonMode()
{
    modeTimer.start(DeferralMs);
}

// Previews the record of the current mode row. With no current row it searches modes for a record
// that fits the boxes and makes its row current; an empty box text rules nothing out, and the last
// fitting record wins because the loop goes on.
void KCutchartView::updateJsonMode()
{
    modeTimer.stop();
    QString mode;
    if (modeList) {
        if (const QListWidgetItem *row = modeList->currentItem()) {
            mode = row->text();
        } else {
            const QString thickness = text(thicknessBox);
            const QString process = text(processBox);
            QString current;
            if (currentBox)
                current = currentBox->currentText();
            else if (currentList && currentList->currentItem())
                current = currentList->currentItem()->text();
            for (int i = 0; i < modes.size(); ++i) {
                const std::optional<CCutprocessData> record = modeRecord(i);
                if (!record || (!thickness.isEmpty() && thickness != record->materialThickness) ||
                    (!current.isEmpty() && current != record->processCurrent) ||
                    (!process.isEmpty() && process != record->process))
                    continue;
                // Rows follow the records still there; a gone one has no row.
                const QString row = modeRow(*record);
                const QList<QListWidgetItem *> found = modeList->findItems(row, Qt::MatchExactly);
                if (found.isEmpty())
                    continue;
                modeList->setCurrentItem(found.first());
                mode = row;
            }
        }
    }
    bool ok = false;
    // The id is the part before the first dash: "007-3-80A-2500" gives 7, and base 10 keeps
    // leading zeros from meaning octal. An empty mode fails to convert and the preview stays as it
    // is.
    const int id = mode.section(QLatin1Char('-'), 0, 0).toInt(&ok, 10);
    ZelCNC *cnc = core();
    if (!ok || !cnc)
        return;
    std::optional<CCutprocessData> record = cnc->getJsonPlasmaCutchartById(id);
    if (!record)
        return;
    cnc->cutprocess2vars(PreviewBase, &*record);
    showParameters();
}

// Copies the torch part names from the variables into the torch view, so the record has to be in
// the variables before this runs.
void KCutchartView::torchFromPreview()
{
    ZelCNC *cnc = core();
    if (!torchView || !cnc)
        return;
    KTorchView &view = *torchView;
    QString *const inOrder[] = {
        &view.ShieldRetainingCap, &view.Shield,    &view.NozzleRetainingCap, &view.Nozzle,
        &view.SwirlRing,          &view.Electrode, &view.WaterTube};
    // The order of the array is the order of the variables from 7730 on: i = 3 fills Nozzle from
    // 7733.
    for (int i = 0; i < 7; ++i)
        *inOrder[i] = cnc->getSVariable(7730 + i);
    view.ShieldCap = cnc->getSVariable(7725);
    view.ShieldCup = cnc->getSVariable(7726);
    view.Cartridge = cnc->getSVariable(7727);
    view.PlasmaGasDistributor = cnc->getSVariable(7728);
    view.ShieldGasDistributor = cnc->getSVariable(7729);
    view.ShieldRetainer = cnc->getSVariable(7737);
    view.Tip = cnc->getSVariable(7738);
    view.refreshView();
}

void KCutchartView::showParameters()
{
    for (const FlexItem &placed : qAsConst(flexList())) {
        QWidget *widget = placed.widget;
        if (isClass(widget, "KDisplay")) {
            widget->show();
        } else if (isClass(widget, "KTorchView")) {
            if (!torchView) {
                torchView = static_cast<KTorchView *>(widget);
                widget->show();
            } else {
                torchView->show();
            }
        }
    }
    torchFromPreview();
    if (parameterShows == 0 && flexTimer())
        flexTimer()->start(DeferralMs);
    ++parameterShows;
}

void KCutchartView::hideParameters()
{
    for (const FlexItem &placed : qAsConst(flexList()))
        if (isClass(placed.widget, "KDisplay") || isClass(placed.widget, "KTorchView"))
            placed.widget->hide();
}

// Looks the record up by the four choices and not by a mode row. With no match the displays are
// hidden, so values of an earlier record are not left on screen.
void KCutchartView::loadParameters(QString process, QString material, QString thickness,
                                   QString current)
{
    ZelCNC *cnc = core();
    if (!cnc)
        return;
    int id = 0;
    std::optional<CCutprocessData> record =
        cnc->getJsonPlasmaCutchart(id, process, material, thickness, current);
    if (!record) {
        hideParameters();
        return;
    }
    record->copy2vars(PreviewBase);
    showParameters();
}

// Brings the view in line with the machine's variables, the opposite direction to the json slots.
// The choice goes into the items, then the lists are refilled in the order they depend on each
// other, thickness, current, modes. The boxes are set last, since the refills can move their
// selections.
void KCutchartView::updateRecordEdit()
{
    ZelCNC *cnc = core();
    if (!cnc)
        return;
    qDebug() << "updateRecordEdit():::" << cnc->getSVariable(ProcessVariable)
             << cnc->getSVariable(MaterialVariable) << cnc->getSVariable(ThicknessVariable)
             << cnc->getSVariable(CurrentVariable);
    QString process = cnc->getSVariable(ProcessVariable);
    cnc->validateCutchartProcess(process);
    const QString material = cnc->getSVariable(MaterialVariable);
    const QString thickness = cnc->getSVariable(ThicknessVariable);
    QString current = cnc->getSVariable(CurrentVariable);
    const QString *const stored[][2] = {{&ProcessItem, &process},
                                        {&MaterialItem, &material},
                                        {&ThicknessItem, &thickness},
                                        {&CurrentItem, &current}};
    for (const auto &entry : stored)
        if (!entry[1]->isEmpty())
            cnc->setItem(*entry[0], *entry[1]);
    updateLists(process, material, thickness);
    refreshCurrent(process, material, thickness, current);
    // Asked again, because the refill may have dropped the wanted current and the first one is
    // then used.
    current = getProcessCurrent();
    setModes(cnc->getSelectedCutchartModes(thickness, process, material, {current}));
    updateJsonMode();
    showParameters();
    selectText(processBox, process);
    selectText(materialBox, material);
    selectText(thicknessBox, thickness);
    selectText(currentBox, current);
}

void KCutchartView::showEvent(QShowEvent *event)
{
    ZelItemsWidget::showEvent(event);
    ZelCNC *cnc = core();
    if (!cnc)
        return;
    if (!schemaChecked) {
        schemaChecked = true;
        if (KCutchartsBase *store = cnc->cutcharts())
            store->initDB();
    }
    // Each list depends on the choices before it, hence process, thickness, current in this order.
    // The current is asked again after the refill, as the machine's may not be on offer, and the
    // record is loaded with the one really chosen.
    Choice choice = machineChoice();
    cnc->validateCutchartProcess(choice.process);
    updateProcessList(choice.process);
    updateLists(choice.process, choice.material, choice.thickness);
    refreshCurrent(choice.process, choice.material, choice.thickness, choice.current);
    choice.current = getProcessCurrent();
    loadParameters(choice.process, choice.material, choice.thickness, choice.current);
    selectText(processBox, choice.process);
    selectText(materialBox, choice.material);
    selectText(thicknessBox, choice.thickness);
    selectText(currentBox, choice.current);
    updateJsonMode();
    // Two shows without a hide between them would otherwise leave two poll timers running.
    if (pollTimerId != 0)
        killTimer(pollTimerId);
    pollTimerId = startTimer(PollMs, Qt::CoarseTimer);
}

void KCutchartView::hideEvent(QHideEvent *event)
{
    if (pollTimerId != 0)
        killTimer(pollTimerId);
    pollTimerId = 0;
    if (modeList) {
        modeList->clearFocus();
        // Clears the highlight but not the current row, so updateJsonMode still finds the mode on
        // the next show.
        modeList->clearSelection();
    }
    dropFocus(thicknessBox);
    dropFocus(processBox);
    dropFocus(materialBox);
    dropFocus(currentList);
    ZelItemsWidget::hideEvent(event);
}

// Polls the number of records while the view is shown and rebuilds the lists from the machine's
// choice when it changed. A change that keeps the number is not noticed here. Timers of other ids
// belong to the base class.
void KCutchartView::timerEvent(QTimerEvent *event)
{
    if (pollTimerId == 0 || event->timerId() != pollTimerId) {
        ZelItemsWidget::timerEvent(event);
        return;
    }
    ZelCNC *cnc = core();
    if (!cnc)
        return;
    const int count = cnc->plasmaCutchartCount();
    if (count == lastRecordCount)
        return;
    refreshTimer.stop();
    // Noted before the widget test, so a view lacking one of these widgets does not try again on
    // each tick.
    lastRecordCount = count;
    if (!thicknessBox || !processBox || !materialBox || !currentList || !modeList)
        return;
    Choice choice = machineChoice();
    selectText(processBox, choice.process);
    selectText(materialBox, choice.material);
    const QStringList thicknesses = cnc->getSelectedThicknessList(choice.process, choice.material);
    thicknessBox->clear();
    thicknessBox->addItems(thicknesses);
    if (thicknesses.contains(choice.thickness)) {
        selectText(thicknessBox, choice.thickness);
    } else {
        thicknessBox->setCurrentIndex(0);
        choice.thickness = thicknessBox->currentText();
    }
    const QStringList currents =
        cnc->getJsonListCurrent(choice.process, choice.material, choice.thickness);
    currentList->clear();
    currentList->addItems(currents);
    if (currents.size() == 1)
        currentList->setCurrentRow(0);
    const QList<QListWidgetItem *> same = currentList->findItems(choice.current, Qt::MatchExactly);
    if (!same.isEmpty())
        currentList->setCurrentItem(same.first());
    if (currentBox) {
        currentBox->clear();
        currentBox->addItems(currents);
    }
    // Lists the modes of every current on offer and comes last, so it replaces the modes that
    // updateJsonCurrent may have set when a row was chosen above.
    setModes(
        cnc->getSelectedCutchartModes(choice.thickness, choice.process, choice.material, currents));
}

// Builds a fixed form in code: four boxes, the mode list, the torch view and the load button.
// applyChoices turns on writing the user's choices to the machine. updateRecordEdit fills the form
// and so comes after the widgets exist.
void KCutchartView::init300()
{
    applyChoices = true;
    struct Box {
        const QString &name;
        const char *list;
        QPointer<QComboBox> &field;
        int y;
    };
    const Box boxes[] = {{ProcessItem, nullptr, processBox, 40},
                         {MaterialItem, "Mild Steel;Stainless Steel;Aluminum", materialBox, 90},
                         {ThicknessItem, nullptr, thicknessBox, 140},
                         {CurrentItem, nullptr, currentBox, 190}};
    for (const Box &entry : boxes) {
        auto *owned = new KXmlItem(KXmlItem::cfg_doublespinbox);
        owned->setAttribute(QStringLiteral("name"), entry.name);
        if (entry.list)
            owned->setAttribute(QStringLiteral("list"), QString::fromLatin1(entry.list));
        owned->setAttribute(QStringLiteral("json"), QStringLiteral("yes"));
        ownedItems << owned;
        auto *box = new KComboBox(this, owned);
        putFlexWidget(box, 20, entry.y, 265, 24, false);
        entry.field = box;
    }
    // The list has no item, so fill would pass it over; modeList is set here instead.
    auto *rows = new KListBox(this, nullptr);
    putFlexWidget(rows, 20, 240, 265, 120, false);
    modeList = rows;

    auto *torchItem = new KXmlItem(KXmlItem::cfg_doublespinbox);
    torchItem->setAttribute(QStringLiteral("link-type"), QStringLiteral("1"));
    torchItem->setAttribute(QStringLiteral("type"), QStringLiteral("torchview"));
    ownedItems << torchItem;
    auto *torch = new KTorchView(this, torchItem);
    putFlexWidget(torch, 20, 420, 265, 180, false);
    torchView = torch;

    auto *button = new KSvgButton(this, nullptr);
    button->setImage(QStringLiteral("ucad/cad3d/load-cutchart"));
    putFlexWidget(button, 45, 640, 200, 25, false);
    loadButton = button;
    // The tube screen's slot, by name: a parent without it leaves the button unconnected.
    if (parentWidget())
        connect(button, SIGNAL(pressed()), parentWidget(), SLOT(slotLoadCutchart()));
    updateRecordEdit();
}

// Finds the cut speed and height for a thickness under the process, material and current in force.
// The outputs keep their old values when no current is on offer; when a current but no record is
// found, current alone is set. A value that is not a number comes back as -1.
void KCutchartView::getSpeedHeight(QString thickness, double &speed, double &height,
                                   QString &current)
{
    ZelCNC *cnc = core();
    if (!cnc || !processBox || !materialBox)
        return;
    QString process;
    QString material;
    QString chosen;
    // A view hidden by an explicit call goes by the machine's variables; one merely not shown yet
    // still goes by its boxes.
    if (testAttribute(Qt::WA_WState_ExplicitShowHide) && testAttribute(Qt::WA_WState_Hidden)) {
        const Choice choice = machineChoice();
        process = choice.process;
        material = choice.material;
        chosen = choice.current;
    } else {
        process = processBox->currentText();
        material = materialBox->currentText();
        chosen = getProcessCurrent();
    }
    refreshCurrent(process, material, thickness, chosen);
    const QStringList currents = cnc->getJsonListCurrent(process, material, thickness);
    if (currents.isEmpty()) {
        qDebug() << "No Cutchart Entry for " << process << material << thickness;
        return;
    }
    // With 45 and 80 on offer a chosen 60 becomes 45.
    if (!currents.contains(chosen))
        chosen = currents.first();
    current = chosen;
    const std::vector<CCutprocessData> records =
        cnc->getSelectedCutchartModes(thickness, process, material, {chosen});
    if (records.empty()) {
        qDebug() << "No Cutchart entry for current:" << chosen;
        return;
    }
    speed = numberOr(records.front().cutSpeed);
    height = numberOr(records.front().cutHeight);
}

QString KCutchartView::selectedModeLine() const
{
    const QListWidgetItem *row = modeList ? modeList->currentItem() : nullptr;
    return row ? row->text() : QString();
}

// Reads the choices from the boxes by item name. "None" as process means no choice; as thickness
// it is cleared for a lookup but kept for saving. A current of "80A" becomes "80".
KCutchartView::Selectors KCutchartView::selectorTexts(bool forSaving) const
{
    Selectors texts;
    // Backwards, so that the first box of a name is the one read.
    for (auto it = comboBoxes.crbegin(); it != comboBoxes.crend(); ++it) {
        const KComboBox *box = *it;
        if (!box || !box->item)
            continue;
        const QString itemName = box->item->attribute(QStringLiteral("name"));
        QString *field = itemName == ThicknessItem   ? &texts.thickness
                         : itemName == ProcessItem   ? &texts.process
                         : itemName == CurrentItem   ? &texts.current
                         : itemName == TorchTypeItem ? &texts.torchType
                         : itemName == MaterialItem  ? &texts.material
                                                     : nullptr;
        if (field)
            *field = box->currentText();
    }
    // A current shown in a list box is the list's current row.
    if (texts.current.isEmpty() && currentList && currentList->currentItem())
        texts.current = currentList->currentItem()->text();
    const QString none = QStringLiteral("None");
    if (!forSaving && texts.thickness == none)
        texts.thickness.clear();
    if (texts.process == none)
        texts.process.clear();
    if (texts.current.endsWith(QLatin1Char('A')))
        texts.current.remove(QLatin1Char('A'));
    return texts;
}

KCutchartView::Selectors KCutchartView::validatedSelectors(ZelCNC &cnc) const
{
    Selectors texts = selectorTexts(false);
    cnc.validateCutchartProcess(texts.process);
    cnc.setSVariable(ProcessVariable, texts.process);
    return texts;
}

void KCutchartView::updateRecord(int)
{
    ZelCNC *cnc = core();
    // Refilling boxes fires their change signals, which lead back to these slots; the flag drops
    // such nested calls, and the rollback clears it on every way out.
    if (!cnc || databaseLookupRunning)
        return;
    const QScopedValueRollback<bool> running(databaseLookupRunning, true);
    Selectors texts = validatedSelectors(*cnc);
    updateLists(texts.process, texts.material, texts.thickness);
    refreshCurrent(texts.process, texts.material, texts.thickness, texts.current);
    updateJsonMode();
    showParameters();
}

void KCutchartView::updateRecord2(int)
{
    lookUpRecord("KCutchartView::updateRecord2(int)");
}

void KCutchartView::updateRecord3(int)
{
    lookUpRecord("KCutchartView::updateRecord3(int)");
}

// Tries the database first, then the core object's json records, and hides the displays when
// neither has a match. If the database cannot be opened it returns early, and the preview is what
// updateJsonMode left.
void KCutchartView::lookUpRecord(const char *label)
{
    qDebug() << label;
    ZelCNC *cnc = core();
    if (!cnc || databaseLookupRunning)
        return;
    const QScopedValueRollback<bool> running(databaseLookupRunning, true);
    Selectors texts = validatedSelectors(*cnc);
    refreshCurrent(texts.process, texts.material, texts.thickness, texts.current);
    updateJsonMode();
    qDebug() << "material_thickness" << texts.thickness << "torch_type" << texts.torchType
             << "material_type" << texts.material << "process" << texts.process << "process_current"
             << texts.current;
    if (!kdb.isOpen() && !kdb.open())
        return;
    // Without a process the search goes by torch type, material, current and thickness. A negative
    // id means no match.
    const int id =
        texts.process.isEmpty()
            ? getCutchartProcessId(texts.torchType, texts.material, QString(), texts.current,
                                   texts.thickness, QString(), &kdb)
            : getCutchartProcessId_wproc(texts.process, texts.torchType, texts.material, QString(),
                                         texts.current, texts.thickness, QString(), &kdb);
    qDebug() << "KCV:::getCutchartProcessId:" << id << "process(" << texts.process << ")"
             << texts.torchType << texts.material << texts.current << texts.thickness;
    if (id >= 0) {
        CCutprocessData record;
        record.loadRecord(id, &kdb);
        record.copy2vars(PreviewBase);
        showParameters();
    } else {
        int found = 0;
        std::optional<CCutprocessData> record = cnc->getJsonPlasmaCutchart(
            found, texts.process, texts.material, texts.thickness, texts.current);
        if (record) {
            record->copy2vars(PreviewBase);
            showParameters();
        } else {
            hideParameters();
        }
    }
    kdb.close();
}

// Starts from a snapshot and then replaces fields with the choices in the view: with no thickness
// shown and 10 loaded, 10 is stored. The snapshot has to come first, or it could overwrite those
// choices.
void KCutchartView::saveRecord()
{
    const Selectors texts = selectorTexts(true);
    CCutprocessData record;
    record.snapshot();
    // The loaded process stands in for a choice the view does not show, and gives the gas
    // pair: the save changes the chosen process and never blanks a part of its identity.
    const Choice loaded = machineChoice();
    ZelCNC *cnc = core();
    auto orLoaded = [](const QString &text, const QString &machine) {
        return text.isEmpty() ? machine : text;
    };
    record.materialThickness = orLoaded(texts.thickness, loaded.thickness);
    record.processCurrent = orLoaded(texts.current, loaded.current);
    record.torchType =
        orLoaded(texts.torchType, cnc ? cnc->getSVariable(TorchVariable) : QString());
    record.materialType = orLoaded(texts.material, loaded.material);
    if (cnc)
        record.plasmaShieldGases = cnc->getSVariable(GasesVariable);
    record.saveRecord(CCutprocessData::Identity::AllKeys);
    updateRecord(0);
}

// Tells a custom record by the mark modeRow puts into its text, so no lookup is needed.
bool KCutchartView::isCustomRecord()
{
    return selectedModeLine().contains(CustomOrigin);
}

// Removes the record behind the current row if it is a custom one. The view is refreshed for other
// rows too; with no current row nothing happens.
void KCutchartView::deleteCustomRecord()
{
    const QString row = selectedModeLine();
    if (!modeList || !modeList->currentItem())
        return;
    if (row.contains(CustomOrigin))
        if (ZelCNC *cnc = core())
            cnc->removeLineCustomCutchart(row);
    updateRecordEdit();
}
