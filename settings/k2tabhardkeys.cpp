/*
 * Shows the key bindings on board inputs as editable rows and writes the rows back as
 * configuration items. The first show lays out the header, the filter line and the two buttons;
 * init then turns each matching item into a row made by appendRow, and the undo button runs init
 * again. Edits stay in the widgets until accept, which deletes the old binding items and creates
 * new ones from the rows. The records in rows and the lines in m_rowList describe the same rows,
 * so they must be filled, cleared and shortened together.
 */
#include <settings/k2tabhardkeys.h>

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>
#include <settings/k2tabhardkey_item_t.h>
#include <settings/keybindingcolumns.h>
#include <settings/undoaddline.h>

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>

// accept uses the prefix twice: to clear the items of an earlier save and to name the new ones.
static const QString ItemPrefix = QStringLiteral("cnc-hardkey-generated-");

static ZelCNC *hardkeysCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

K2TabHardkeys::K2TabHardkeys(QWidget *parent)
    : KScrolledPage(parent), m_rowList(2, MaxRows, tr("hard keys"))
{
    removeGroup = new QButtonGroup(this);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_rowList.setGroup(removeGroup);
}

K2TabHardkeys::~K2TabHardkeys()
{
    // The row list goes first, since it deletes the widgets; qDeleteAll then frees the plain
    // records, which only point to them.
    m_rowList.clear();
    qDeleteAll(rows);
}

void K2TabHardkeys::showEvent(QShowEvent *event)
{
    KScrolledPage::showEvent(event);
    if (built)
        return;
    // Everything below runs once, so the remove group is connected a single time however often the
    // page is shown.
    built = true;
    const Qt::Alignment centre = Qt::AlignCenter;
    pageLayout = m_rowList.startPage(page, {{tr("Input Number"), 140, centre, centre, false},
                                            {tr("Pressed"), 70, centre, centre, false},
                                            {tr("Released"), 70, centre, centre, false},
                                            {tr("Delay"), 90, centre, centre, false},
                                            {tr("Autorepeat"), 90, centre, centre, false},
                                            {tr("Slot"), 300, centre, centre, false},
                                            {tr("Parameters"), 200, centre, centre, false}});
    auto *filterLine = new QHBoxLayout;
    auto *filterLabel = new SLabel(tr("Press Filter 0.1sec x"), page);
    filterLabel->setFixedWidth(250);
    pressFilter = new QSpinBox(page);
    pressFilter->setRange(0, 2000);
    pressFilter->setFixedWidth(80);
    filterLine->addWidget(filterLabel);
    filterLine->addWidget(pressFilter, 0, Qt::AlignVCenter);
    filterLine->addStretch(1);
    // Index 0 puts the filter line above what startPage has laid out.
    pageLayout->insertLayout(0, filterLine);
    init();
    connect(removeGroup, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonPressed), this,
            &K2TabHardkeys::removeHItem);
}

void K2TabHardkeys::init()
{
    // init is a public slot and can be called before the first show, when there is no layout to
    // fill.
    if (!pageLayout)
        return;
    ZelCNC *core = hardkeysCore();
    const QList<KXmlItem *> items = core ? KRowList::allItems(*core) : QList<KXmlItem *>();
    if (core) {
        if (const KXmlItem *cfg = core->getItem(QStringLiteral("cnc-hardkey-cfg"))) {
            bool ok = false;
            const int filter = cfg->attribute(QStringLiteral("first_press_filter")).toInt(&ok, 10);
            // Text that is no decimal number leaves the spin box as it is; a number beyond 0 to
            // 2000 is clamped by the box. By the label one step is 0.1 s, so 5 means half a
            // second.
            if (ok)
                pressFilter->setValue(filter);
        }
    }
    // Rows, records and the address list are emptied together, so a reload by the undo button
    // drops unsaved edits and starts from the stored items.
    m_rowList.clear();
    qDeleteAll(rows);
    rows.clear();
    m_listed.clear();
    // The buttons are made on the first run only. Without this test each undo would add another
    // button line and connect the signals once more.
    if (!addButton && !undoButton) {
        pageLayout->addLayout(makeUndoAddLine(page, &undoButton, &addButton));
        pageLayout->addStretch(1);
        connect(addButton, &QAbstractButton::pressed, this, &K2TabHardkeys::addHItem);
        connect(undoButton, &QAbstractButton::pressed, this, &K2TabHardkeys::init);
    }
    // An action is looked up by key here, while the combo boxes show labels; the index is valid
    // for both only because the two core lists have the same order.
    const QStringList actions = core ? core->hotkey_slot_keys : QStringList();
    for (const KXmlItem *item : items) {
        // Items of another type or address are not listed, so accept does not remove them by
        // address.
        if (item->attribute(QStringLiteral("type")) != QLatin1String("key") ||
            item->attribute(QStringLiteral("address")) != QLatin1String("inputs"))
            continue;
        // Every listed binding loads, however many: a save must keep them all.
        m_listed << item;
        k2tabhardkey_item_t *row = appendRow();
        QString action = item->attribute(QStringLiteral("action"));
        // An item without an action attribute is matched by its name instead.
        if (action.isEmpty())
            action = item->attribute(QStringLiteral("name"));
        if (!action.isEmpty()) {
            const int index = actions.indexOf(action);
            // An unknown action leaves the combo box as appendRow made it and skips "data"; the
            // "p1" text below is still tried.
            if (index >= 0) {
                row->action->setCurrentIndex(index);
                row->parameter->setText(item->attribute(QStringLiteral("data")).simplified());
            }
            // "p1" only fills a gap: with data "10" and p1 "20" the edit shows 10, and with empty
            // data it shows 20.
            if (row->parameter->text().isEmpty())
                row->parameter->setText(item->attribute(QStringLiteral("p1")));
        }
        const QString action2 = item->attribute(QStringLiteral("action2"));
        if (!action2.isEmpty()) {
            const int index = actions.indexOf(action2);
            if (index >= 0) {
                row->action2->setCurrentIndex(index);
                row->parameter2->setText(item->attribute(QStringLiteral("data2")).simplified());
            }
            if (row->parameter2->text().isEmpty())
                row->parameter2->setText(item->attribute(QStringLiteral("p2")));
        }
        const QString inversion = item->attribute(QStringLiteral("inversion"));
        const QString event = item->attribute(QStringLiteral("event"));
        bool pressed = false;
        bool released = false;
        // "inversion" wins over "event": an item with inversion "yes" and event "both" ticks
        // Released alone. Only when inversion is neither "no" nor "yes" does the event count, and
        // an unknown event leaves both boxes off.
        if (inversion == QLatin1String("no")) {
            pressed = true;
        } else if (inversion == QLatin1String("yes")) {
            released = true;
        } else {
            pressed = event == QLatin1String("pressed") || event == QLatin1String("both");
            released = event == QLatin1String("released") || event == QLatin1String("both");
        }
        // A change of either box already runs updateDisplay over all rows, which works here
        // because appendRow has returned a complete record.
        row->pressed->setChecked(pressed);
        row->released->setChecked(released);
        bool ok = false;
        const int delay = item->attribute(QStringLiteral("first-delay")).toInt(&ok, 10);
        if (ok)
            row->delay->setValue(delay);
        row->autorepeat->setChecked(item->attribute(QStringLiteral("autorepeat")) ==
                                    QLatin1String("yes"));
        if (core) {
            ok = false;
            // The core object reads the number; if it cannot, the row stays at input 0. A result
            // outside 0 to 159 is clamped by the spin box.
            const int input =
                core->attributeNumberToInt(item->attribute(QStringLiteral("number")), &ok);
            if (ok)
                row->input->setValue(input);
        }
    }
    // Needed although the boxes signal changes: a row whose boxes both stay off has sent no
    // signal, so its second action has not been set to hidden yet.
    updateDisplay();
}

void K2TabHardkeys::addHItem()
{
    // The row limit is tested here and not in appendRow, because init must be able to load a
    // longer stored list.
    if (pageLayout && m_rowList.roomForRow())
        appendRow();
}

k2tabhardkey_item_t *K2TabHardkeys::appendRow()
{
    auto *row = new k2tabhardkey_item_t;
    // The record is in the list while its pointers are still null. updateDisplay would follow
    // them, so the connections that trigger it come after all widgets exist.
    rows.append(row);
    const QStringList labels = hardkeysCore() ? hardkeysCore()->hotkey_slot_labels : QStringList();
    row->input = new QSpinBox(page);
    row->input->setRange(0, 159);
    row->input->setFixedWidth(140);
    row->pressed = new QCheckBox(page);
    row->released = new QCheckBox(page);
    row->autorepeat = new QCheckBox(page);
    for (QCheckBox *box : {row->pressed, row->released, row->autorepeat})
        box->setFixedWidth(40);
    row->action = new KomboBox(page);
    row->action2 = new KomboBox(page);
    for (KomboBox *box : {row->action, row->action2}) {
        box->setFixedWidth(300);
        // The position in this list is what init sets and accept turns back into an action.
        box->insertItems(0, labels);
    }
    row->parameter = new QLineEdit(page);
    row->parameter2 = new QLineEdit(page);
    for (QLineEdit *edit : {row->parameter, row->parameter2})
        edit->setFixedWidth(200);
    row->delay = new QSpinBox(page);
    row->delay->setRange(0, 2000);
    row->delay->setFixedWidth(100);
    row->removeButton = new KSvgButton(page, QStringLiteral("check/cancel"), 20);
    row->removeButton->setFixedSize(20, 20);
    row->line = new QHBoxLayout;
    const Qt::Alignment at = Qt::AlignLeft | Qt::AlignTop;
    row->line->addWidget(row->input, 0, at);
    row->line->addSpacing(30);
    row->line->addWidget(row->pressed, 0, Qt::AlignVCenter);
    row->line->addSpacing(30);
    row->line->addWidget(row->released, 0, Qt::AlignVCenter);
    row->line->addWidget(row->delay, 0, Qt::AlignVCenter);
    row->line->addSpacing(40);
    row->line->addWidget(row->autorepeat, 0, Qt::AlignVCenter);
    addBindingColumns(row->line, row->action, row->action2, row->parameter, row->parameter2);
    row->line->addWidget(row->removeButton, 0, at);
    row->line->addStretch(1);
    for (QCheckBox *box : {row->pressed, row->released})
        connect(box, &QCheckBox::stateChanged, this, &K2TabHardkeys::updateDisplay);
    // The row list gets the button together with the line, so that a press on the button can be
    // traced to its row.
    m_rowList.append({row->line}, row->removeButton);
    return row;
}

void K2TabHardkeys::removeHItem(QAbstractButton *b)
{
    // Only the page changes: the stored binding stays until accept, and undo before that brings
    // the row back.
    m_rowList.removeRowOf(b, rows);
}

void K2TabHardkeys::updateDisplay()
{
    for (k2tabhardkey_item_t *row : qAsConst(rows)) {
        const bool both = row->pressed->isChecked() && row->released->isChecked();
        // One action is enough for one edge; the second is used only when the press and the
        // release are both bound.
        showSecondAction(both, row->action2, row->parameter2);
    }
}

void K2TabHardkeys::accept()
{
    ZelCNC *core = hardkeysCore();
    if (!isVisible() || !core || !pageLayout)
        return;
    // Two removals are needed. The first takes the items that init listed, whatever their names.
    // The second takes items written by an earlier accept, which are not in m_listed because that
    // list is emptied after each save.
    KRowList::removeListedItems(*core, m_listed);
    KRowList::removeItemsWithPrefix(*core, ItemPrefix);
    // The listed items are gone, so their addresses must not be compared with items made later.
    m_listed.clear();
    if (KXmlItem *cfg = core->addItem(QStringLiteral("cnc-hardkey-cfg"), 0))
        cfg->setAttribute(QStringLiteral("first_press_filter"), pressFilter->value());
    core->hardkey_first_press_filter = pressFilter->value();
    int counter = 1;
    for (const k2tabhardkey_item_t *row : qAsConst(rows)) {
        // The counter moves on even if addItem fails, which leaves a gap in the numbers. The width
        // of three is a minimum: row 7 gets "007", and row 1000 would get "1000".
        const QString name = ItemPrefix + QString::asprintf("%03d", counter++);
        KXmlItem *item = core->addItem(name, QString(), QStringLiteral("item"));
        if (!item)
            continue;
        const bool repeat = row->autorepeat->isChecked();
        item->setAttribute(QStringLiteral("name"), name);
        item->setAttribute(QStringLiteral("type"), QStringLiteral("key"));
        item->setAttribute(QStringLiteral("address"), QStringLiteral("inputs"));
        item->setAttribute(QStringLiteral("number"), row->input->value());
        item->setAttribute(QStringLiteral("first-delay"), row->delay->value());
        item->setAttribute(QStringLiteral("autorepeat"),
                           repeat ? QStringLiteral("yes") : QStringLiteral("no"));
        // The two repeat times are fixed, 300 and 250, or 0 with autorepeat off. init reads only
        // the "autorepeat" attribute, so other times in an item are replaced on saving.
        item->setAttribute(QStringLiteral("first-repeat"),
                           repeat ? QStringLiteral("300") : QStringLiteral("0"));
        item->setAttribute(QStringLiteral("auto-repeat"),
                           repeat ? QStringLiteral("250") : QStringLiteral("0"));
        const QString first = row->parameter->text().simplified();
        const QString second = row->parameter2->text().simplified();
        if (!first.isEmpty())
            item->setAttribute(QStringLiteral("p1"), first);
        if (!second.isEmpty())
            item->setAttribute(QStringLiteral("p2"), second);
        const bool pressed = row->pressed->isChecked();
        const bool released = row->released->isChecked();
        // The edges are saved as "event" alone, without "inversion". With both boxes off no event
        // is written, and init reads such an item back with both boxes off.
        if (pressed && released) {
            item->setAttribute(QStringLiteral("event"), QStringLiteral("both"));
            item->setAttribute(QStringLiteral("action2"), catalogueActionAt(*core, row->action2));
            item->setAttribute(QStringLiteral("data2"), second);
        } else if (pressed) {
            item->setAttribute(QStringLiteral("event"), QStringLiteral("pressed"));
        } else if (released) {
            item->setAttribute(QStringLiteral("event"), QStringLiteral("released"));
        }
        item->setAttribute(QStringLiteral("action"), catalogueActionAt(*core, row->action));
        item->setAttribute(QStringLiteral("data"), first);
    }
}
