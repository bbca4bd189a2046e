/*
 * Runs a settings page whose rows live in three places that have to agree: the widgets, the
 * numbered profile items and the core object's table. The first show builds the page and loads it
 * through init, which clears the rows and calls addMItem for each item it finds. accept goes the
 * other way: it wipes items and table, writes the rows in page order and then sends the table.
 * m_rowList handles the layout lines and `rows` the value widgets, so a row has to enter and leave
 * both together.
 */
#include <settings/k2tabiomapping.h>

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/kscreenmessages.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>
#include <settings/k2tabiomapping_item_t.h>
#include <settings/kioleds.h>
#include <settings/undoaddline.h>

#include <QBoxLayout>
#include <QButtonGroup>
#include <QScrollArea>
#include <QSpinBox>

namespace
{

// Pads the number to two digits, so 7 gives "cnc-iomapping-cfg-07". init and accept both take
// their names from here and so meet the same items.
QString itemName(int number)
{
    return QString::asprintf("cnc-iomapping-cfg-%02d", number);
}

// `*to` becomes the attribute when it is a decimal integer; otherwise it stays.
bool readDecimal(const KXmlItem *item, const char *name, int *to)
{
    bool ok = false;
    // With base 10 fixed, "0x10", "4.5" and an empty text all fail and leave `*to` as it was.
    const int value = item->attribute(QLatin1String(name)).toInt(&ok, 10);
    if (ok)
        *to = value;
    return ok;
}

QSpinBox *portBox(QWidget *parent, int maximum, int width)
{
    auto *box = new QSpinBox(parent);
    // setValue holds numbers to this range: in a box with maximum 255 a stored 300 shows as 255,
    // and accept then saves 255.
    box->setRange(0, maximum);
    box->setFixedWidth(width);
    return box;
}

} // namespace

K2TabIOMapping::K2TabIOMapping(QWidget *parent)
    : KScrolledPage(parent), m_rowList(3, MaxRows, tr("mapping rows"))
{
    removeGroup = new QButtonGroup(this);
    messages = new KScreenMessages(this);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_rowList.setGroup(removeGroup);
}

K2TabIOMapping::~K2TabIOMapping()
{
    // The row list is cleared while the records in `rows` still exist; those are plain structs
    // without a Qt parent, so they need the explicit delete.
    m_rowList.clear();
    qDeleteAll(rows);
}

void K2TabIOMapping::showEvent(QShowEvent *event)
{
    KScrolledPage::showEvent(event);
    if (built)
        return;
    // Later shows return above, so edits not yet accepted survive a change of page.
    built = true;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    pageLayout = m_rowList.startPage(page, {{tr("Mapping device"), 300, left, {}, false},
                                            {tr("Device Id (Modbus)"), 100, left, {}, true},
                                            {tr("Source port"), 90, left, {}, true},
                                            {tr("Destination port"), 90, left, {}, true}});
    if (!addButton && !undoButton) {
        pageLayout->addLayout(makeUndoAddLine(page, &undoButton, &addButton));
        connect(addButton, &QAbstractButton::pressed, this, &K2TabIOMapping::addMItem);
        connect(undoButton, &QAbstractButton::pressed, this, &K2TabIOMapping::init);
    }
    leds = new KIOLeds(page);
    auto *ledLine = new QHBoxLayout;
    ledLine->addWidget(leds);
    ledLine->addStretch(1);
    pageLayout->addLayout(ledLine);
    pageLayout->addStretch(1);
    init();
    connect(removeGroup, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonPressed), this,
            &K2TabIOMapping::removeMItem);
}

void K2TabIOMapping::init()
{
    // The page is emptied before the core object is looked up, so without one it shows no rows.
    m_rowList.clear();
    qDeleteAll(rows);
    rows.clear();
    auto *core = dynamic_cast<ZelCNC *>(zelcnc);
    if (!core)
        return;
    for (int i = 0; i < int(core->iomapping.size()); ++i) {
        iomapping_entry &entry = core->iomapping[size_t(i)];
        const KXmlItem *item = core->getItem(itemName(i));
        // A missing number zeroes its table entry and adds no row, so gaps close on the page:
        // items 00 and 02 become rows 0 and 1, and the next accept saves them as 00 and 01.
        if (!item) {
            entry.io_device = entry.io_type = entry.io_source = entry.io_dest = 0;
            continue;
        }
        addMItem();
        // addMItem can refuse to add a row, and last() must not be called on an empty list.
        if (rows.isEmpty())
            continue;
        k2tabiomapping_item_t *row = rows.last();
        int value = 0;
        if (readDecimal(item, "source", &value))
            row->source->setValue(value);
        readDecimal(item, "source", &entry.io_source);
        if (readDecimal(item, "dest", &value))
            row->dest->setValue(value);
        readDecimal(item, "dest", &entry.io_dest);
        if (readDecimal(item, "device", &value))
            row->device->setValue(value);
        readDecimal(item, "device", &entry.io_device);
        // Only an index the combo offers is selected; 12 or -1 leaves the box as addMItem made it.
        if (readDecimal(item, "io-type", &value) && value >= 0 && value < row->type->count())
            row->type->setCurrentIndex(value);
        readDecimal(item, "io-type", &entry.io_type);
    }
}

void K2TabIOMapping::addMItem()
{
    if (!pageLayout || !m_rowList.roomForRow())
        return;
    auto *row = new k2tabiomapping_item_t;
    rows.append(row);
    row->type = new KomboBox(page);
    row->type->setFixedWidth(300);
    // The position in this list is the number saved as "io-type" and put in the table, from 0 for
    // "Not used" to 11. Inserting or reordering entries would change the meaning of saved
    // mappings.
    row->type->insertItems(
        0, {tr("Not used"), tr("Fast Encoders inputs"), tr("Modbus/Reg Inputs expansion"),
            tr("Modbus/Reg Outputs expansion"), tr("Modbus/Coil Input expansion"),
            tr("Modbus/Coil Output expansion"), tr("QXxx inputs"), tr("QXxx outputs"),
            tr("Modbus Input Holding Registers x2"), tr("Modbus Input Holding Registers x4"),
            tr("Modbus Input Holding Registers x6"), tr("Modbus Input Holding Registers x8")});
    row->device = portBox(page, 255, 100);
    row->source = portBox(page, 1023, 90);
    row->dest = portBox(page, 1023, 90);
    row->removeButton = new KSvgButton(page, QStringLiteral("check/cancel"), 20);
    row->removeButton->setFixedSize(20, 20);
    row->line = new QHBoxLayout;
    for (QWidget *widget : std::initializer_list<QWidget *>{row->type, row->device, row->source,
                                                            row->dest, row->removeButton})
        row->line->addWidget(widget, 0, Qt::AlignLeft | Qt::AlignTop);
    row->line->addStretch(1);
    m_rowList.append({row->line}, row->removeButton);
}

void K2TabIOMapping::removeMItem(QAbstractButton *b)
{
    m_rowList.removeRowOf(b, rows);
}

void K2TabIOMapping::accept()
{
    auto *core = dynamic_cast<ZelCNC *>(zelcnc);
    if (!isVisible() || !core)
        return;
    // Everything is wiped first so that removed rows leave nothing behind: with five items stored
    // and three rows left, items 03 and 04 disappear and entries 3 and 4 stay zero.
    for (int i = 0; i < int(core->iomapping.size()); ++i) {
        core->removeItem(itemName(i));
        iomapping_entry &entry = core->iomapping[size_t(i)];
        entry.io_device = entry.io_type = entry.io_source = entry.io_dest = 0;
    }
    for (int r = 0; r < rows.size() && r < int(core->iomapping.size()); ++r) {
        const k2tabiomapping_item_t *row = rows.at(r);
        KXmlItem *item = core->addItem(itemName(r), 0);
        if (item) {
            item->setAttribute(QStringLiteral("source"), row->source->value());
            item->setAttribute(QStringLiteral("dest"), row->dest->value());
            item->setAttribute(QStringLiteral("device"), row->device->value());
            item->setAttribute(QStringLiteral("io-type"), row->type->currentIndex());
        }
        // Filled from the widgets and outside the test above, so the table gets the row even when
        // no item could be made.
        iomapping_entry &entry = core->iomapping[size_t(r)];
        entry.io_device = row->device->value();
        entry.io_type = row->type->currentIndex();
        entry.io_source = row->source->value();
        entry.io_dest = row->dest->value();
    }
    core->sendIOMappingCfg();
}
