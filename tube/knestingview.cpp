/*
 * Lays copies of tube parts end to end along X and shows the stock length they take. Adding a part
 * creates two rows of widgets and a record in the global NestingList, tied to its delete button by
 * an id. A refresh reads the distance and quantities from the widgets, writes offsets into the
 * records and hands the list to the 3D view. The records hold raw pointers, so removing one or
 * clearing the list has to go through deleteEntry().
 */
#include <tube/knestingview.h>

#include <core/tubesettings.h>
#include <screen/klabel.h>
#include <screen/ksvgbutton.h>
#include <screen/nwidget.h>
#include <screen/slabel.h>
#include <tube/klineedit.h>
#include <tube/model/cad3d_nesting_item_t.h>
#include <tube/model/kpart3d.h>
#include <tube/model/tubelogging.h>
#include <tube/model/tubemodel.h>
#include <tube/widget3d.h>

#include <QFont>
#include <QHBoxLayout>
#include <QLocale>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace
{

constexpr double DefaultDistance = 0.4;
const QString ZeroLength = QStringLiteral("0\"");

// A distance as typed, in the C locale; false for text that is no finite number.
bool readDistance(const QString &text, double &distance)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return false;
    // Written only on success, so the caller's old value survives unreadable text.
    distance = value;
    return true;
}

// The entry's widgets and rows, each when there is one, and its part copy.
void deleteEntry(cad3d_nesting_item_t &entry)
{
    // Row layouts do not own the widgets in them, so widgets and rows are deleted separately. Each
    // Qt object leaves its parent, layout and button group as it is destroyed, so none of them is
    // deleted twice.
    delete entry.qtyLabel;
    delete entry.qtyBox;
    delete entry.nameLabel;
    delete entry.deleteButton;
    delete entry.qtyRow;
    delete entry.nameRow;
    delete entry.part;
    // Resetting the pointers makes a second call on the same record harmless, but other copies of
    // the record keep their old pointers.
    entry.qtyLabel = nullptr;
    entry.qtyBox = nullptr;
    entry.nameLabel = nullptr;
    entry.deleteButton = nullptr;
    entry.qtyRow = nullptr;
    entry.nameRow = nullptr;
    entry.part = nullptr;
}

} // namespace

KNestingView::KNestingView(QWidget *parent)
    : ZelItemsWidget(parent, QStringLiteral("CAD3D-NestingView"))
{
    baseWidth = 300;
    baseHeight = 696;

    scrollArea = new QScrollArea(this);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setWidgetResizable(true);
    scrollArea->move(2, 50);
    scrollArea->resize(296, 500);
    listWidget = new NWidget();
    listWidget->resize(270, 3000);
    listLayout = new QVBoxLayout(listWidget);
    listLayout->setSpacing(0);
    // New rows are inserted at index 0, ahead of this stretch, which pushes them to the top of the
    // tall list.
    listLayout->addStretch();
    scrollArea->setWidget(listWidget);

    addButton = new KSvgButton(this, QStringLiteral("transparent"), 25);
    addButton->setImage(QStringLiteral("ucad/cad3d/add-part"));
    putFlexWidget(addButton, 200, 20, 90, 25, false);
    refreshButton = new KSvgButton(this, QStringLiteral("transparent"), 25);
    refreshButton->setImage(QStringLiteral("ucad/cad3d/refresh-nesting"));
    putFlexWidget(refreshButton, 45, 560, 200, 25, false);
    lengthLabel = new KLabel(this, nullptr);
    putFlexWidget(lengthLabel, 200, 630, 90, 25, false);
    distanceEdit = new KLineEdit(this, nullptr);
    putFlexWidget(distanceEdit, 200, 660, 90, 25, false);

    QFont font = lengthLabel->font();
    font.setPixelSize(16);
    font.setWeight(75);
    lengthLabel->setFont(font);
    lengthLabel->setFCodeColor(QStringLiteral("##f-display"));
    lengthLabel->setBCodeColor(QStringLiteral("##b-display"));

    connect(&deleteGroup, &QButtonGroup::idClicked, this, &KNestingView::removeNestingPart);
    listLayout->addStretch();
    connect(addButton, &QAbstractButton::pressed, this, &KNestingView::slotAddPart);
    connect(refreshButton, &QAbstractButton::pressed, this, &KNestingView::slotRefreshNesting);
}

// The body runs before QWidget's destructor deletes the child widgets, so the entries' widget
// pointers are still valid here.
KNestingView::~KNestingView()
{
    // The list's entries point at this panel's widgets: they go with it.
    clearNesting();
}

void KNestingView::clearNesting()
{
    for (cad3d_nesting_item_t &entry : NestingList)
        deleteEntry(entry);
    NestingList.clear();
}

void KNestingView::refreshList()
{
    listLayout->addStretch();
}

void KNestingView::setNesting(bool on)
{
    // Refreshing while nesting is already on returns here, so the length on the label stays until
    // the new one replaces it.
    if (on == isNesting)
        return;
    lengthLabel->setText(ZeroLength);
    isNesting = on;
    if (tubeWidget)
        tubeWidget->nestingMode = on;
}

void KNestingView::slotAddPart()
{
    cad3d_nesting_item_t entry;
    entry.qtyRow = new QHBoxLayout();
    listLayout->insertLayout(0, entry.qtyRow);
    entry.qtyRow->addSpacing(100);
    entry.qtyLabel = new SLabel(tr("QTY:"), listWidget);
    entry.qtyLabel->setFixedWidth(50);
    entry.qtyRow->addWidget(entry.qtyLabel);
    entry.qtyBox = new QSpinBox(listWidget);
    entry.qtyBox->setRange(1, 20);
    entry.qtyBox->setValue(1);
    entry.qtyRow->addWidget(entry.qtyBox);
    entry.deleteButton = new KSvgButton(listWidget, QStringLiteral("transparent"), 26);
    entry.deleteButton->setImage(QStringLiteral("ucad/delete"));
    entry.deleteButton->setFixedSize(26, 26);
    entry.qtyRow->addWidget(entry.deleteButton);

    entry.nameRow = new QHBoxLayout();
    // Inserted at index 0 after the quantity row, so the name lands above it and both land above
    // older entries.
    listLayout->insertLayout(0, entry.nameRow);
    entry.nameLabel = new SLabel(listWidget);
    entry.nameRow->addWidget(entry.nameLabel, 1);
    entry.qtyRow->setSpacing(0);
    entry.nameRow->setSpacing(0);

    // Ids count upwards and are not list positions, so removing an entry leaves the ids of the
    // others valid.
    ++lastId;
    entry.id = int(lastId);
    deleteGroup.addButton(entry.deleteButton, entry.id);

    if (tubeWidget) {
        KPart3d *tube = tubeWidget->getTubePart();
        if (!tube) {
            qCDebug(lcTube) << "ERROR::slotAddPart::KPART3D==NULLPTR!";
            return;
        }
        entry.filename = tubeWidget->isStep() ? StepCfg.BaseName : tube->name;
        entry.nameLabel->setText(entry.filename);
        // The entry owns this separate object, so deleteEntry() can free it without touching the
        // 3D view's own part.
        entry.part = new KPart3d(tube);
        entry.part->solid = TubeShape;
    }
    // Rows grow at the top but the list grows at its end: the newest entry is shown first and
    // placed last on the stock.
    NestingList.append(entry);
}

void KNestingView::removeNestingPart(int id)
{
    qCDebug(lcTube) << "NestingView::removeNestingPart(int n)" << id;
    int index = -1;
    for (int i = 0; i < NestingList.size(); ++i) {
        if (NestingList.at(i).id == id) {
            index = i;
            break;
        }
    }
    if (index < 0)
        return;
    qCDebug(lcTube) << "FOUND::" << id;
    // Taken out of the list before its widgets and part are deleted, so NestingList does not hold
    // dangling pointers.
    cad3d_nesting_item_t entry = NestingList.takeAt(index);
    deleteEntry(entry);

    setNesting(false);
    if (tubeWidget) {
        // setNesting() does nothing when the mode was already off, so the flag here and the label
        // below are set again. The flag is cleared before the geometry is rebuilt.
        tubeWidget->nestingMode = false;
        tubeWidget->createGeometry();
    }
    lengthLabel->setText(ZeroLength);
}

void KNestingView::makeNesting()
{
    setNesting(true);
    if (!tubeWidget)
        return;
    // The text is read straight into the setting. On failure the setting would keep its old value,
    // so the default goes into both the setting and the field, and the two agree.
    if (!readDistance(distanceEdit->text(), cad3d_settings.nesting_distance)) {
        cad3d_settings.nesting_distance = DefaultDistance;
        distanceEdit->setValue(DefaultDistance);
    }
    const double distance = cad3d_settings.nesting_distance;
    for (cad3d_nesting_item_t &entry : NestingList)
        if (entry.part)
            entry.part->updateXtrema();
    qCDebug(lcTube) << "makeNestig (CAD3D)" << NestingList.size();

    // The next free position on the stock, carried across entries. With distance 0.4, two copies
    // of length 10 get offsets 0 and 10.4 and leave it at 20.8, where the next entry starts.
    double s = 0.0;
    for (cad3d_nesting_item_t &entry : NestingList) {
        // The box is read only here, so a changed quantity has no effect until the next layout
        // run.
        entry.qty = entry.qtyBox ? entry.qtyBox->value() : entry.qty;
        qCDebug(lcTube) << "makeNestig (CAD3D) qty" << entry.qty;
        entry.offsets.clear();
        // An entry made without a 3D view has no part, and a profile whose ends give no
        // extent (maximum below minimum) no length: no copies to place.
        if (!entry.part || entry.part->maxX < entry.part->minX) {
            qCDebug(lcTube) << "makeNestig (CAD3D) no extent:" << entry.filename;
            // A skipped entry still records the running length, so the last entry's xmax is the
            // total even when that entry places nothing.
            entry.xmax = s;
            continue;
        }
        const double length = entry.part->maxX - entry.part->minX;
        for (int i = 0; i < entry.qty; ++i) {
            qCDebug(lcTube) << "makeNestig (CAD3D) XOffset" << s << "+=" << entry.part->maxX
                            << "-" << entry.part->minX << "+" << distance;
            entry.offsets.append(s);
            s += length + distance;
        }
        entry.xmax = s;
        qCDebug(lcTube) << ">>makeNestig (CAD3D) XMAX" << entry.xmax;
    }
    tubeWidget->createNestingGeometry(&NestingList, true);
    tubeWidget->update();
}

void KNestingView::slotRefreshNesting()
{
    makeNesting();
    // constLast() needs a non-empty list. The last xmax is the total, so 20.8 reads 20.800 with an
    // inch mark; arg() fills the lowest-numbered marker present, here %2.
    if (NestingList.isEmpty())
        lengthLabel->setText(QStringLiteral("0"));
    else
        lengthLabel->setText(
            QStringLiteral("%2\"").arg(NestingList.constLast().xmax, 0, 'f', 3));
}

void KNestingView::resizeEvent(QResizeEvent *event)
{
    ZelItemsWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    // Scales the constructor's 50 and 500 by the height over the base height of 696. Multiplying
    // first matters, as h / 696 in integers is 0 for a lower panel. At height 1392 the area starts
    // at 100 and is 1000 high.
    scrollArea->move(2, h * 50 / 696);
    scrollArea->resize(w - 4, h * 500 / 696);
    listWidget->resize(w - 30, 3000);
}

void KNestingView::showEvent(QShowEvent *event)
{
    ZelItemsWidget::showEvent(event);
    distanceEdit->setValue(cad3d_settings.nesting_distance);
}

void KNestingView::hideEvent(QHideEvent *event)
{
    ZelItemsWidget::hideEvent(event);
    // The result is ignored on purpose of keeping the old setting: unreadable text changes nothing
    // here, whereas makeNesting() falls back to the default.
    readDistance(distanceEdit->text(), cad3d_settings.nesting_distance);
    setNesting(false);
}
