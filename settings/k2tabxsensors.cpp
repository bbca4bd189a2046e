/*
 * Edits a list of alarm inputs as rows of widgets and stores them as numbered profile items. Each
 * row lives in two places: rows holds its record of widgets, and m_rowList holds its two layouts
 * and its remove button, so both must gain and lose rows together. The first show makes the page,
 * then init fills it from the profile, and the undo button runs init again. Edits stay in the
 * widgets until accept, which deletes the stored items and writes the rows afresh.
 */
#include <settings/k2tabxsensors.h>

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/kscreenmessages.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>
#include <settings/ktabxsensor_item_t.h>
#include <settings/undoaddline.h>

#include <QBoxLayout>
#include <QButtonGroup>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>

static const QString XSensorsItemPrefix = QStringLiteral("cnc-xsensor-cfg-");

// An attribute as a decimal integer; 0 when it is not one.
static int decimalAttribute(const KXmlItem *item, const QString &name)
{
    // A missing or malformed attribute thus loads as 0, which for the combo boxes is their first
    // entry.
    bool ok = false;
    const int value = item->attribute(name).toInt(&ok, 10);
    return ok ? value : 0;
}

// An index outside the box's entries shows the first entry, so that a save never writes -1.
static void setEntry(KomboBox *box, int index)
{
    // With the seven blocking entries, a stored 9 or -2 shows entry 0, "Nothing".
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : 0);
}

K2TabXSensors::K2TabXSensors(QWidget *parent)
    : KScrolledPage(parent), m_rowList(2, MaxRows, tr("alarm inputs"))
{
    removeGroup = new QButtonGroup(this);
    messages = new KScreenMessages(this);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_rowList.setGroup(removeGroup);
}

K2TabXSensors::~K2TabXSensors()
{
    // m_rowList lets go of the layouts and buttons before the row records that point to them are
    // destroyed; init keeps the same order.
    m_rowList.clear();
    qDeleteAll(rows);
}

void K2TabXSensors::showEvent(QShowEvent *event)
{
    KScrolledPage::showEvent(event);
    // Later shows do not reload, so unsaved rows survive hiding the page.
    if (built)
        return;
    built = true;
    const Qt::Alignment centre = Qt::AlignCenter;
    // A set pageLayout is what init and addHItem take as the sign that rows can be made, so it
    // must be assigned before init is called.
    pageLayout =
        m_rowList.startPage(page, {{tr("Input#"), 100, centre, Qt::AlignRight, false},
                                   {tr("Type"), 140, centre, centre, false},
                                   {tr("Blocking"), 200, centre, centre, false},
                                   {tr("Software PLC Handler"), 200, centre, centre, false},
                                   {tr("Hardware PLC Handler"), 200, centre, centre, false}});
    init();
    // One connection to the group serves the remove buttons of all rows, including those added
    // later.
    connect(removeGroup, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonPressed), this,
            &K2TabXSensors::removeHItem);
}

void K2TabXSensors::init()
{
    if (!pageLayout)
        return;
    auto *core = dynamic_cast<ZelCNC *>(zelcnc);
    // Without a core object the list is empty and the page ends up with no rows.
    const QList<KXmlItem *> items =
        core ? KRowList::itemsWithPrefix(*core, XSensorsItemPrefix) : QList<KXmlItem *>();
    m_rowList.clear();
    qDeleteAll(rows);
    rows.clear();
    // init runs again on every undo; the test keeps it from adding a second button line and
    // connecting the buttons twice.
    if (!addButton && !undoButton) {
        pageLayout->addLayout(makeUndoAddLine(page, &undoButton, &addButton));
        pageLayout->addStretch(1);
        connect(addButton, &QAbstractButton::pressed, this, &K2TabXSensors::addHItem);
        connect(undoButton, &QAbstractButton::pressed, this, &K2TabXSensors::init);
    }
    // A profile may hold more rows than the add button makes: all of them load, so that a
    // save keeps them.
    for (const KXmlItem *item : items) {
        ktabxsensor_item_t *row = appendRow();
        // The spin box holds 0 to 159, so a stored address of 200 loads as 159 and is saved as
        // that.
        row->input->setValue(decimalAttribute(item, QStringLiteral("address")));
        setEntry(row->blocking, decimalAttribute(item, QStringLiteral("blocking")));
        setEntry(row->type, decimalAttribute(item, QStringLiteral("type")));
        row->message->setText(item->attribute(QStringLiteral("message")));
        row->softHandler->setText(item->attribute(QStringLiteral("handler-soft")));
        row->hardHandler->setText(item->attribute(QStringLiteral("handler-hard")));
    }
}

void K2TabXSensors::addHItem()
{
    if (pageLayout && m_rowList.roomForRow())
        appendRow();
}

// Puts the new row at the end of both lists. The caller checks the bound, as addHItem does and
// init deliberately does not.
ktabxsensor_item_t *K2TabXSensors::appendRow()
{
    auto *row = new ktabxsensor_item_t;
    rows.append(row);
    row->input = new QSpinBox(page);
    row->input->setRange(0, 159);
    row->input->setFixedWidth(100);
    row->type = new KomboBox(page);
    row->type->setFixedWidth(140);
    // The profile stores the entry's index, 0 for opened and 1 for closed; reordering the entries
    // would change the meaning of saved profiles.
    row->type->insertItems(0, {tr("Normally opened"), tr("Normally closed")});
    row->blocking = new KomboBox(page);
    row->blocking->setFixedWidth(200);
    // Stored by index as well: "Jog, Job" is 4. New choices belong at the end.
    row->blocking->insertItems(0, {tr("Nothing"), tr("Jog"), tr("Job"), tr("PLC"), tr("Jog, Job"),
                                   tr("Job, PLC"), tr("Jog, Job, PLC")});
    row->softHandler = new QLineEdit(page);
    row->softHandler->setFixedWidth(200);
    row->hardHandler = new QLineEdit(page);
    row->hardHandler->setFixedWidth(200);
    row->removeButton = new KSvgButton(page, QStringLiteral("check/cancel"), 20);
    row->removeButton->setFixedSize(20, 20);
    row->firstLine = new QHBoxLayout;
    row->firstLine->addWidget(row->input, 0, Qt::AlignLeft | Qt::AlignTop);
    for (QWidget *widget : std::initializer_list<QWidget *>{row->type, row->blocking,
                                                            row->softHandler, row->hardHandler})
        row->firstLine->addWidget(widget, 0, Qt::AlignVCenter);
    row->firstLine->addWidget(row->removeButton, 0, Qt::AlignLeft | Qt::AlignTop);
    row->firstLine->addStretch(1);

    row->messageLabel = new SLabel(tr("Message"), page);
    row->messageLabel->setFixedWidth(100);
    row->messageLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->message = new QLineEdit(page);
    row->message->setFixedWidth(550);
    row->secondLine = new QHBoxLayout;
    row->secondLine->addWidget(row->messageLabel, 0, Qt::AlignLeft | Qt::AlignVCenter);
    row->secondLine->addWidget(row->message, 0, Qt::AlignVCenter);
    row->secondLine->addStretch(1);
    // Handed over once both lines are filled; the remove button passed here is what removeHItem
    // later uses to find the row.
    m_rowList.append({row->firstLine, row->secondLine}, row->removeButton);
    return row;
}

void K2TabXSensors::removeHItem(QAbstractButton *b)
{
    // rows goes along with the button because it is the list that accept writes out.
    m_rowList.removeRowOf(b, rows);
}

void K2TabXSensors::accept()
{
    auto *core = dynamic_cast<ZelCNC *>(zelcnc);
    if (!isVisible() || !core)
        return;
    // Clearing first keeps a shortened list from leaving a tail: with five items stored and three
    // rows left, 004 and 005 would otherwise load again.
    KRowList::removeItemsWithPrefix(*core, XSensorsItemPrefix);
    for (int i = 0; i < rows.size(); ++i) {
        const ktabxsensor_item_t *row = rows.at(i);
        // Numbers follow the current row order from 1, so row 0 becomes "001" and a removed row
        // leaves no gap.
        const QString name = XSensorsItemPrefix + QString::asprintf("%03d", i + 1);
        KXmlItem *item = core->addItem(name, QString(), QStringLiteral("item"));
        // A row whose item cannot be made is skipped, and the rows after it keep their own
        // numbers.
        if (!item)
            continue;
        item->setAttribute(QStringLiteral("name"), name);
        item->setAttribute(QStringLiteral("address"), row->input->value());
        item->setAttribute(QStringLiteral("blocking"), row->blocking->currentIndex());
        item->setAttribute(QStringLiteral("type"), row->type->currentIndex());
        item->setAttribute(QStringLiteral("message"), row->message->text());
        item->setAttribute(QStringLiteral("handler-soft"), row->softHandler->text());
        item->setAttribute(QStringLiteral("handler-hard"), row->hardHandler->text());
    }
}
