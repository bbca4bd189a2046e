/*
 * Turns keyboard bindings from profile items into editable rows and back. The first show builds
 * the fixed widgets and calls init, which drops the old rows and makes one row per keyboard item;
 * the undo button runs init again. Changes to a row's check boxes or key go through updateDisplay,
 * which derives the sequence label from the widgets, so the widgets hold the state until accept.
 * accept deletes the old binding items and writes new ones from the rows. The rows, the row list
 * and the listed items describe the same bindings, so init empties them together.
 */
#include <settings/k2tabhotkeys.h>

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kframe.h>
#include <screen/kombobox.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>
#include <settings/k2tabhotkey_item_t.h>
#include <settings/keybindingcolumns.h>

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QSpinBox>

// accept both names and deletes items by this prefix. That is how a second accept without an init
// in between finds the items of the first, which m_listed does not hold.
static const QString HotkeysItemPrefix = QStringLiteral("cnc-hotkey-generated-");

// The jog key attributes in the order of the page's six boxes.
static const char *const JogKeyAttributes[6] = {"left", "right", "up", "down", "pgup", "pgdown"};

// Null when the global core object is missing or of another class; init, appendRow and accept each
// handle that case.
static ZelCNC *hotkeysCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

// Gives the address of the core's field for one jog key, so that callers can read and write it.
// The order must match JogKeyAttributes and jogKeys, since one index serves all three; the index
// is not checked and has to be 0..5.
static int *jogKeyField(ZelCNC &core, int index)
{
    int *fields[6] = {&core.jog_key_left, &core.jog_key_right, &core.jog_key_up,
                      &core.jog_key_down, &core.jog_key_pgup,  &core.jog_key_pgdown};
    return fields[index];
}

// An attribute as a decimal integer; `fallback` when it is not one.
static int hotkeysDecimalOr(const KXmlItem *item, const char *name, int fallback)
{
    bool ok = false;
    // toInt fails on an empty text, so an empty attribute gives the fallback, while "0" is kept as
    // a value.
    const int value = item->attribute(QLatin1String(name)).toInt(&ok, 10);
    return ok ? value : fallback;
}

// An action text into its catalogue entry and parameter: the part before the first ":" (with
// the ":") and the part after it; "pendant-set-mul:" and "pendant-set-axis:" carry their
// parameter in the entry. A text whose base is no entry is looked up whole. The entry stays
// "Not defined" when neither is found.
static void selectAction(const QStringList &keys, const QString &action, KomboBox *box,
                         QLineEdit *parameter)
{
    // Set first, so that entry 0 stays when no lookup below matches. The index found in keys is
    // applied to a box filled with labels, so the core's two catalogue lists have to run in the
    // same order.
    box->setCurrentIndex(0);
    if (action.isEmpty()) {
        parameter->clear();
        return;
    }
    // If the catalogue had an entry "run:", the action "run:5" would split into "run" and "5", the
    // base would become "run:" and the parameter edit would get "5".
    const QStringList parts = action.split(QLatin1Char(':'));
    QString base = parts.first();
    if (parts.size() >= 2)
        base += QLatin1Char(':');
    // These two are looked up with their value included: "pendant-set-mul:10" is compared whole
    // and the parameter edit is emptied.
    const bool whole = action.startsWith(QLatin1String("pendant-set-mul:")) ||
                       action.startsWith(QLatin1String("pendant-set-axis:"));
    if (whole)
        base = action;
    int index = keys.indexOf(base);
    if (index >= 0) {
        box->setCurrentIndex(index);
        if (!whole && parts.size() >= 2)
            parameter->setText(parts.at(1));
        else
            parameter->clear();
        return;
    }
    index = keys.indexOf(action);
    if (index >= 0) {
        box->setCurrentIndex(index);
        parameter->clear();
    }
}

K2TabHotkeys::K2TabHotkeys(QWidget *parent)
    : KScrolledPage(parent), m_rowList(2, MaxRows, tr("key bindings"))
{
    removeGroup = new QButtonGroup(this);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_rowList.setGroup(removeGroup);
}

K2TabHotkeys::~K2TabHotkeys()
{
    // The row list is cleared while the records and the inner page still exist. The records are
    // plain structs, so deleting them frees no widget.
    m_rowList.clear();
    qDeleteAll(rows);
}

void K2TabHotkeys::showEvent(QShowEvent *event)
{
    KScrolledPage::showEvent(event);
    // A later show neither builds nor loads, so edits not yet accepted survive hiding the page.
    if (built)
        return;
    built = true;
    // The position is the index in each row's key box, and 0 has to stay "N/C", which means no
    // key. The names are upper case because init upper-cases a stored key before looking it up,
    // and the chosen name is saved as it stands here. The separator is ";" because "+" and "-" are
    // keys themselves.
    keyNames = QStringLiteral("N/C;F1;F2;F3;F4;F5;F6;F7;F8;F9;F10;F11;F12;ENTER;ESCAPE;SPACE;0;1;"
                              "2;3;4;5;6;7;8;9;A;B;C;D;E;F;G;H;I;J;K;L;M;N;O;P;Q;R;S;T;U;V;W;"
                              "PAGEUP;PAGEDOWN;INSERT;DELETE;HOME;END;LEFT;RIGHT;UP;DOWN;+;-;*")
                   .split(QLatin1Char(';'));
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    pageLayout = m_rowList.startPage(page, {{tr("Key sequence"), 160, left, left, true},
                                            {QStringLiteral("Ctrl"), 40, left, left, false},
                                            {QStringLiteral("Alt"), 40, left, left, false},
                                            {QStringLiteral("Shift"), 40, left, left, false},
                                            {tr("Key"), 140, left, left, false},
                                            {tr("Pressed"), 70, left, left, false},
                                            {tr("Released"), 70, left, left, false},
                                            {tr("Slot"), 440, left, left, false}});

    auto *frame = new KFrame(page);
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    frame->setLineWidth(2);
    auto *grid = new QGridLayout(frame);
    auto *ctrlLabel = new SLabel(tr("Jog Overspeed with Ctrl, %"), frame);
    auto *shiftLabel = new SLabel(tr("Jog Overspeed with Shift, %"), frame);
    ctrlEnabled = new QCheckBox(frame);
    shiftEnabled = new QCheckBox(frame);
    ctrlSpeed = new QSpinBox(frame);
    shiftSpeed = new QSpinBox(frame);
    for (QSpinBox *box : {ctrlSpeed, shiftSpeed}) {
        box->setRange(1, 1000);
        box->setValue(100);
    }
    for (SLabel *label : {ctrlLabel, shiftLabel}) {
        label->setFixedWidth(250);
        label->setAlignment(left);
    }
    grid->addWidget(ctrlLabel, 0, 0);
    grid->addWidget(ctrlEnabled, 0, 1);
    grid->addWidget(ctrlSpeed, 0, 2);
    grid->addWidget(shiftLabel, 1, 0);
    grid->addWidget(shiftEnabled, 1, 1);
    grid->addWidget(shiftSpeed, 1, 2);
    // The profile and the core store the index into this list, not the text: 1 is "X-", 2 is "X+",
    // up to 12 for "C+". Reordering the entries would change what saved jog keys mean.
    const QStringList directions = {
        tr("not assigned"),   QStringLiteral("X-"), QStringLiteral("X+"), QStringLiteral("Y-"),
        QStringLiteral("Y+"), QStringLiteral("Z-"), QStringLiteral("Z+"), QStringLiteral("A-"),
        QStringLiteral("A+"), QStringLiteral("B-"), QStringLiteral("B+"), QStringLiteral("C-"),
        QStringLiteral("C+")};
    for (KomboBox *&box : jogKeys) {
        box = new KomboBox(frame);
        box->setFixedWidth(50);
        box->insertItems(0, directions);
    }
    // The boxes are laid out like the keys on a keyboard: Up above Down, with Left and Right on
    // either side, and Page Up above Page Down.
    auto *upper = new QHBoxLayout;
    auto *lower = new QHBoxLayout;
    for (QHBoxLayout *line : {upper, lower}) {
        line->setSpacing(0);
        line->setContentsMargins(0, 0, 0, 0);
    }
    upper->addSpacing(50);
    upper->addWidget(jogKeys[2]);
    upper->addSpacing(100);
    upper->addWidget(jogKeys[4]);
    upper->addStretch(1);
    lower->addWidget(jogKeys[0]);
    lower->addWidget(jogKeys[3]);
    lower->addWidget(jogKeys[1]);
    lower->addSpacing(50);
    lower->addWidget(jogKeys[5]);
    lower->addStretch(1);
    grid->addLayout(upper, 2, 0, 1, 3);
    grid->addLayout(lower, 3, 0, 1, 3);
    grid->setColumnStretch(3, 1);
    // Index 0 puts the frame above everything startPage has laid out.
    pageLayout->insertWidget(0, frame);

    // init returns at once without pageLayout and writes into the frame's widgets, so it has to
    // follow their creation.
    init();
    updateDisplay();
    connect(removeGroup, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonPressed), this,
            &K2TabHotkeys::removeHItem);
}

void K2TabHotkeys::init()
{
    if (!pageLayout)
        return;
    ZelCNC *core = hotkeysCore();
    const QList<KXmlItem *> items = core ? KRowList::allItems(*core) : QList<KXmlItem *>();
    // The records are deleted after the row list has let go of its rows, and rows is cleared
    // because qDeleteAll leaves the dead pointers in it.
    m_rowList.clear();
    qDeleteAll(rows);
    rows.clear();
    m_listed.clear();
    if (core) {
        // Without this item the core's fields keep their values, and the loop below shows those.
        if (const KXmlItem *keys = core->getItem(QStringLiteral("cnc-jog-hotkeys")))
            for (int i = 0; i < 6; ++i)
                *jogKeyField(*core, i) = hotkeysDecimalOr(keys, JogKeyAttributes[i], 0);
        for (int i = 0; i < 6; ++i) {
            const int value = *jogKeyField(*core, i);
            // The box has 13 entries, so 0..12 are shown as stored; a value such as -1 or 13 shows
            // as "not assigned".
            jogKeys[i]->setCurrentIndex(value >= 0 && value < jogKeys[i]->count() ? value : 0);
        }
        if (const KXmlItem *item = core->getItem(QStringLiteral("cnc-ctrl-shift-jog-overspeed"))) {
            shiftEnabled->setChecked(item->attribute(QStringLiteral("shift-en")) ==
                                     QLatin1String("yes"));
            ctrlEnabled->setChecked(item->attribute(QStringLiteral("ctrl-en")) ==
                                    QLatin1String("yes"));
            shiftSpeed->setValue(hotkeysDecimalOr(item, "shift-speed", 100));
            ctrlSpeed->setValue(hotkeysDecimalOr(item, "ctrl-speed", 100));
            // The core gets the values back from the widgets, after the spin boxes have limited
            // them to 1..1000: a stored "2000" arrives as 1000, and a text that is no number as
            // 100.
            core->shift_jog_speed = shiftSpeed->value();
            core->ctrl_jog_speed = ctrlSpeed->value();
            core->shift_jog_enabled = shiftEnabled->isChecked();
            core->ctrl_jog_enabled = ctrlEnabled->isChecked();
        } else {
            // Without the item the override is reset in the core as well, so values set earlier do
            // not linger.
            core->shift_jog_speed = core->ctrl_jog_speed = 100;
            core->shift_jog_enabled = core->ctrl_jog_enabled = false;
            shiftEnabled->setChecked(false);
            ctrlEnabled->setChecked(false);
            shiftSpeed->setValue(100);
            ctrlSpeed->setValue(100);
        }
    }
    // init runs again at each undo; the test keeps it from adding and connecting a second pair of
    // buttons.
    if (!addButton && !undoButton) {
        auto *line = new QHBoxLayout;
        undoButton = new KSvgButton(page, QStringLiteral("edit/undo"), 32);
        undoButton->setFixedSize(32, 32);
        addButton = new KSvgButton(page, QStringLiteral("alphabet/extra/alphabet-plus"), 32);
        addButton->setFixedSize(32, 32);
        line->addWidget(undoButton);
        line->addSpacing(100);
        line->addWidget(addButton);
        line->addStretch(1);
        pageLayout->addLayout(line);
        pageLayout->addStretch(1);
        connect(addButton, &QAbstractButton::pressed, this, &K2TabHotkeys::addHItem);
        connect(undoButton, &QAbstractButton::pressed, this, &K2TabHotkeys::init);
    }
    const QStringList actions = core ? core->hotkey_slot_keys : QStringList();
    // Items with an address are passed over: they get no row and do not enter m_listed, so accept
    // does not remove them through that list.
    for (const KXmlItem *item : items) {
        if (item->attribute(QStringLiteral("type")) != QLatin1String("key") ||
            !item->attribute(QStringLiteral("address")).isEmpty())
            continue;
        // Every listed binding loads, however many: a save must keep them all.
        m_listed << item;
        k2tabhotkey_item_t *row = appendRow();
        const QString sequence = item->attribute(QStringLiteral("hotkey"));
        // Stands only until updateDisplay puts sequenceOf's form in its place: "Alt+Ctrl+F5" ends
        // up as "Ctrl+Alt+F5".
        row->sequence->setText(sequence);
        row->ctrl->setChecked(sequence.contains(QLatin1String("Ctrl")));
        row->alt->setChecked(sequence.contains(QLatin1String("Alt")));
        row->shift->setChecked(sequence.contains(QLatin1String("Shift")));
        // A trailing "++" is the key "+" after its modifiers, as the hot-key table reads it.
        QString key;
        // Other sequences are split at "+": "Ctrl+PageUp" gives "PageUp", then "PAGEUP" as in
        // keyNames. "Ctrl++" would leave an empty last part, hence the separate case.
        if (sequence == QLatin1String("+") || sequence.endsWith(QLatin1String("++")))
            key = QStringLiteral("+");
        else
            key = sequence.split(QLatin1Char('+')).last().toUpper();
        // A key that is not in keyNames gives -1, and the row then shows "N/C".
        const int keyIndex = keyNames.indexOf(key);
        row->key->setCurrentIndex(keyIndex > 0 ? keyIndex : 0);
        // The action falls back to the item's name, as the hot-key table does, so that a
        // binding named after its action keeps it through a save.
        QString action = item->attribute(QStringLiteral("action"));
        if (action.isEmpty())
            action = item->attribute(QStringLiteral("name"));
        selectAction(actions, action, row->action, row->parameter);
        // A parameter carried in the action text wins; "p1" fills the edit only when the action
        // brought none.
        if (row->parameter->text().isEmpty())
            row->parameter->setText(item->attribute(QStringLiteral("p1")));
        selectAction(actions, item->attribute(QStringLiteral("action2")), row->action2,
                     row->parameter2);
        if (row->parameter2->text().isEmpty())
            row->parameter2->setText(item->attribute(QStringLiteral("p2")));
        // An item without an event leaves both boxes off, and accept writes such a row without the
        // attribute again, unless its action is a jog.
        const QString event = item->attribute(QStringLiteral("event"));
        row->pressed->setChecked(event == QLatin1String("pressed") ||
                                 event == QLatin1String("both"));
        row->released->setChecked(event == QLatin1String("released") ||
                                  event == QLatin1String("both"));
    }
    updateDisplay();
}

void K2TabHotkeys::addHItem()
{
    // The row limit is tested here and not in appendRow, so it stops the operator's additions but
    // not the loading of a longer list.
    if (pageLayout && m_rowList.roomForRow())
        appendRow();
}

// Makes one row with its boxes off and its lists at their first entry, adds the record to rows and
// registers the line with the row list. init fills in the returned record, which stays owned by
// rows.
k2tabhotkey_item_t *K2TabHotkeys::appendRow()
{
    auto *row = new k2tabhotkey_item_t;
    rows.append(row);
    // Without a core object the two action boxes have no entries.
    const QStringList labels = hotkeysCore() ? hotkeysCore()->hotkey_slot_labels : QStringList();
    row->sequence = new SLabel(page);
    row->sequence->setFixedWidth(160);
    row->ctrl = new QCheckBox(page);
    row->alt = new QCheckBox(page);
    row->shift = new QCheckBox(page);
    for (QCheckBox *box : {row->ctrl, row->alt, row->shift})
        box->setFixedWidth(40);
    row->key = new KomboBox(page);
    row->key->setFixedWidth(140);
    row->key->insertItems(0, keyNames);
    row->pressed = new QCheckBox(page);
    row->released = new QCheckBox(page);
    for (QCheckBox *box : {row->pressed, row->released})
        box->setFixedWidth(70);
    row->action = new KomboBox(page);
    row->action2 = new KomboBox(page);
    for (KomboBox *box : {row->action, row->action2}) {
        box->setFixedWidth(240);
        box->insertItems(0, labels);
    }
    row->parameter = new QLineEdit(page);
    row->parameter2 = new QLineEdit(page);
    for (QLineEdit *edit : {row->parameter, row->parameter2})
        edit->setFixedWidth(120);
    row->removeButton = new KSvgButton(page, QStringLiteral("check/cancel"), 20);
    row->removeButton->setFixedSize(20, 20);
    row->line = new QHBoxLayout;
    const Qt::Alignment at = Qt::AlignLeft | Qt::AlignTop;
    // Same order as the headings given to startPage. The fixed widths 160, 40, 40, 40, 140, 70 and
    // 70 equal the widths of those headings, which keeps the columns aligned.
    for (QWidget *widget : std::initializer_list<QWidget *>{
             row->sequence, row->ctrl, row->alt, row->shift, row->key, row->pressed, row->released})
        row->line->addWidget(widget, 0, at);
    addBindingColumns(row->line, row->action, row->action2, row->parameter, row->parameter2);
    row->line->addWidget(row->removeButton, 0, at);
    row->line->addStretch(1);
    // Connected only after the row's widgets exist: the record is already in rows, and
    // updateDisplay uses the widgets of every record there.
    for (QCheckBox *box : {row->ctrl, row->alt, row->shift, row->pressed, row->released})
        connect(box, &QCheckBox::stateChanged, this, &K2TabHotkeys::updateDisplay);
    connect(row->key, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &K2TabHotkeys::updateDisplay);
    m_rowList.append({row->line}, row->removeButton);
    return row;
}

// Takes away the row whose remove button was pressed. The profile item behind it stays in the
// document and in m_listed until accept deletes it and writes no successor.
void K2TabHotkeys::removeHItem(QAbstractButton *b)
{
    m_rowList.removeRowOf(b, rows);
}

QString K2TabHotkeys::sequenceOf(const k2tabhotkey_item_t *row)
{
    // An index of -1, no selection, counts as no key as well.
    if (row->key->currentIndex() <= 0)
        return QString();
    // The modifiers come in a fixed order whatever the profile had: with Ctrl, Alt and F5 chosen
    // the result is "Ctrl+Alt+F5".
    QString text;
    if (row->ctrl->isChecked())
        text += QLatin1String("Ctrl+");
    if (row->shift->isChecked())
        text += QLatin1String("Shift+");
    if (row->alt->isChecked())
        text += QLatin1String("Alt+");
    return text + row->key->currentText();
}

// The signals connected here do not say which row changed, so every row is refreshed. init also
// calls it after loading, for rows whose boxes did not change and so sent no signal.
void K2TabHotkeys::updateDisplay()
{
    for (k2tabhotkey_item_t *row : qAsConst(rows)) {
        row->sequence->setText(sequenceOf(row));
        const bool both = row->pressed->isChecked() && row->released->isChecked();
        showSecondAction(both, row->action2, row->parameter2);
    }
}

void K2TabHotkeys::accept()
{
    ZelCNC *core = hotkeysCore();
    if (!isVisible() || !core || !pageLayout)
        return;
    // The old items go before new ones are written, because the numbering restarts and the same
    // names are used again. The list covers loaded bindings under whatever name they had; the
    // prefix covers those written by an accept since the last init.
    KRowList::removeListedItems(*core, m_listed);
    KRowList::removeItemsWithPrefix(*core, HotkeysItemPrefix);
    // The removed items' addresses must not be compared again, since a new item could be given the
    // same one.
    m_listed.clear();
    if (KXmlItem *keys = core->addItem(QStringLiteral("cnc-jog-hotkeys"), 0)) {
        for (int i = 0; i < 6; ++i) {
            // The list index is stored as it is, 0 for "not assigned", and the next line gives the
            // core the same number.
            keys->setAttribute(QLatin1String(JogKeyAttributes[i]), jogKeys[i]->currentIndex());
            *jogKeyField(*core, i) = jogKeys[i]->currentIndex();
        }
    }
    if (KXmlItem *item = core->addItem(QStringLiteral("cnc-ctrl-shift-jog-overspeed"), 0)) {
        const auto yesNo = [](const QCheckBox *box) {
            return box->isChecked() ? QStringLiteral("yes") : QStringLiteral("no");
        };
        item->setAttribute(QStringLiteral("shift-en"), yesNo(shiftEnabled));
        item->setAttribute(QStringLiteral("ctrl-en"), yesNo(ctrlEnabled));
        item->setAttribute(QStringLiteral("ctrl-speed"), ctrlSpeed->text());
        item->setAttribute(QStringLiteral("shift-speed"), shiftSpeed->text());
    }
    // Outside the block above, so the core follows the widgets even when addItem returned null.
    core->shift_jog_speed = shiftSpeed->value();
    core->ctrl_jog_speed = ctrlSpeed->value();
    core->shift_jog_enabled = shiftEnabled->isChecked();
    core->ctrl_jog_enabled = ctrlEnabled->isChecked();

    // Counts the rows that have a key, not the positions in the list: rows with F1, "N/C" and F2
    // give the numbers 001 and 002.
    int counter = 1;
    for (const k2tabhotkey_item_t *row : qAsConst(rows)) {
        const QString sequence = sequenceOf(row);
        // A row without a key binds nothing the hot-key table could use.
        if (sequence.isEmpty())
            continue;
        const QString name = HotkeysItemPrefix + QString::asprintf("%03d", counter++);
        KXmlItem *item = core->addItem(name, QString(), QStringLiteral("item"));
        if (!item)
            continue;
        item->setAttribute(QStringLiteral("name"), name);
        item->setAttribute(QStringLiteral("type"), QStringLiteral("key"));
        item->setAttribute(QStringLiteral("hotkey"), sequence);
        const bool pressed = row->pressed->isChecked();
        const bool released = row->released->isChecked();
        if (pressed || released)
            item->setAttribute(QStringLiteral("event"), pressed && released ? QStringLiteral("both")
                                                        : pressed ? QStringLiteral("pressed")
                                                                  : QStringLiteral("released"));
        const QString first = row->parameter->text().simplified();
        const QString second = row->parameter2->text().simplified();
        QString action2 = catalogueActionAt(*core, row->action2);
        // The catalogue text "fake" stands for no action and is not stored. An entry ending in ":"
        // gets its parameter joined on, in the form selectAction takes apart again.
        if (action2 != QLatin1String("fake")) {
            if (action2.endsWith(QLatin1Char(':')))
                action2 += second;
            item->setAttribute(QStringLiteral("action2"), action2);
        }
        QString action = catalogueActionAt(*core, row->action);
        // A row without a first action ends here; its item already has the name, key, event and
        // second action.
        if (action == QLatin1String("fake"))
            continue;
        if (!first.isEmpty())
            item->setAttribute(QStringLiteral("p1"), first);
        if (!second.isEmpty())
            item->setAttribute(QStringLiteral("p2"), second);
        // An entry ending in ":" takes this branch even if it begins with "jog-", so the stop and
        // the forced event below apply only to jog actions without a parameter.
        if (action.endsWith(QLatin1Char(':'))) {
            action += first;
        } else if (action.startsWith(QLatin1String("jog-"))) {
            // A jog runs while the key is held: its release stops the axis it moves.
            for (int axis = 0; axis <= 5; ++axis) {
                // The dashes on both sides match the axis number as a whole part. An action that
                // begins with "jog-2-" gets "jog-2-stop", which replaces any second action chosen
                // in the row.
                if (action.contains(QStringLiteral("-%1-").arg(axis))) {
                    item->setAttribute(QStringLiteral("action2"),
                                       QStringLiteral("jog-%1-stop").arg(axis));
                    break;
                }
            }
            // Replaces the event taken from the row's boxes, so a jog binding comes back with
            // Pressed and Released both on at the next load.
            item->setAttribute(QStringLiteral("event"), QStringLiteral("both"));
        }
        item->setAttribute(QStringLiteral("action"), action);
    }
}
