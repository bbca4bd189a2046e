/*
 * Builds the gamepad page on its first show and moves its settings between widgets, stored items
 * and the core object. Each show runs init, which fills the widgets from the items, and then adds
 * the device names the core knows. Clicks on the arrow buttons change a joystick's value inside
 * its row record and nothing else. accept carries all rows into the items and into the core's
 * gamepad_cfg, so edits have no effect on the machine before it runs. Joystick and key items are
 * numbered by row, hat items by hat code, and init and accept must agree on those names.
 */
#include <settings/k2tabgamepad.h>

#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kombobox.h>
#include <screen/kprogressbar.h>
#include <screen/ksvgdisplay.h>
#include <screen/slabel.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <iterator>

// The code, not the position in this array, goes into a hat's label and item name: the fourth hat
// row has code 6 and is stored as "pendant-gamepad-hat-6". Reordering the array moves rows on the
// page but keeps stored bindings valid; changing a code detaches its stored binding.
const int K2TabGamepad::HatCodes[8] = {0, 1, 2, 6, 4, 12, 8, 9};

static const char GamepadCfgItem[] = "cnc-gamepad-cfg";
// The position of a letter is the axis number used in the stored action, so "jog-2" belongs to Z.
static const char JogAxisLetters[] = "XYZABC";
// Six axes times two directions. A joystick value is axis * 2, plus 1 when the direction is
// reversed: 4 is Z, 5 is Z reversed. Stepping through the values therefore visits both directions
// of an axis before the next axis.
static const int JoyValues = 12;
static const int IndicatorPeriodMs = 100;

// Both init and accept build their names here, so an item is found again under the name it was
// stored with.
static QString gamepadItemName(const char *kind, int number)
{
    return QStringLiteral("pendant-gamepad-%1-%2").arg(QLatin1String(kind)).arg(number);
}

// Creates what must exist once and needs no layout; the other widgets wait for the first show. If
// neither the argument nor the global object gives a ZelCNC, m_core is null: the page still
// builds, but its action boxes stay empty and init and accept return at once.
K2TabGamepad::K2TabGamepad(QWidget *parent, ZelCNC *core)
    : KScrolledPage(parent), m_core(core ? core : dynamic_cast<ZelCNC *>(zelcnc))
{
    nextGroup = new QButtonGroup(this);
    previousGroup = new QButtonGroup(this);
    timer = new QTimer(this);
    timer->setInterval(IndicatorPeriodMs);
    connect(timer, &QTimer::timeout, this, &K2TabGamepad::updateIndicators);
}

KSvgDisplay *K2TabGamepad::newLed()
{
    auto *led = new KSvgDisplay(page, nullptr);
    led->setFixedSize(24, 24);
    led->setRange(0, 1, false);
    led->load(QStringList{QStringLiteral(":/art/icons/led_circle_gray.svg"),
                          QStringLiteral(":/art/icons/led_circle_green.svg")});
    return led;
}

// The index chosen here is used by init and accept as an index into hotkey_slot_keys, so the
// core's label and key lists must run in the same order, and nothing may be inserted into or
// sorted in this box alone.
KomboBox *K2TabGamepad::newActionBox()
{
    auto *box = new KomboBox(page);
    box->setFixedWidth(300);
    if (m_core)
        box->addItems(m_core->hotkey_slot_labels);
    return box;
}

void K2TabGamepad::buildLayout()
{
    auto *outer = new QHBoxLayout(page);
    auto *grid = new QGridLayout;
    outer->addLayout(grid);
    outer->addStretch(1);

    grid->addWidget(new SLabel(tr("Gamepad enabled"), page), 0, 0);
    enabledBox = new QCheckBox(page);
    grid->addWidget(enabledBox, 0, 1);
    grid->addWidget(new SLabel(tr("Joystick/Gamepad"), page), 1, 0);
    deviceBox = new KomboBox(page);
    deviceBox->setFixedWidth(400);
    grid->addWidget(deviceBox, 1, 1, 1, 6, Qt::AlignLeft);

    int row = 2;
    for (int n = 0; n < Joysticks; ++n, ++row) {
        keypad_joy_t joy;
        // Starting assignment until init finds a stored one: joystick 0 gets X, 1 gets X reversed,
        // 2 gets Y and 3 gets Y reversed.
        joy.value = n;
        joy.label = new SLabel(tr("Joystick #%1").arg(n), page);
        joy.label->setFixedWidth(150);
        joy.left = new SLabel(QStringLiteral("X-"), page);
        joy.left->setFixedWidth(30);
        joy.barMinus = new KProgressBar(page);
        // The minus bar fills from right to left, so both bars of a row grow outwards from the
        // edge where they meet.
        joy.barMinus->setInvertedAppearance(true);
        joy.barPlus = new KProgressBar(page);
        for (KProgressBar *bar : {joy.barMinus, joy.barPlus}) {
            bar->setTotalSteps(0, 32767, 1);
            bar->setValue(0);
            bar->setTextVisible(false);
        }
        joy.right = new SLabel(QStringLiteral("X+"), page);
        joy.right->setFixedWidth(30);
        joy.previous = new QPushButton(QStringLiteral("<<"), page);
        joy.next = new QPushButton(QStringLiteral(">>"), page);
        joy.previous->setFixedWidth(50);
        joy.next->setFixedWidth(50);
        // The button's id is the joystick number, which lets one slot serve the buttons of all
        // rows.
        previousGroup->addButton(joy.previous, n);
        nextGroup->addButton(joy.next, n);
        grid->addWidget(joy.label, row, 0);
        grid->addWidget(joy.left, row, 1);
        grid->addWidget(joy.barMinus, row, 2);
        grid->addWidget(joy.barPlus, row, 3);
        grid->addWidget(joy.right, row, 4);
        grid->addWidget(joy.previous, row, 5);
        grid->addWidget(joy.next, row, 6);
        // The list holds a copy of the record. The widget pointers are shared, but the value that
        // counts from here on is the one in the list, so later changes must go through a reference
        // to the list element.
        joys << joy;
    }
    connect(nextGroup, &QButtonGroup::idClicked, this,
            &K2TabGamepad::joyChanged);
    connect(previousGroup, &QButtonGroup::idClicked, this,
            &K2TabGamepad::joyChangedMinus);

    // Keys continue below the joysticks in rows 6 to 17. The hats share the first eight of these
    // rows, in columns 5 to 7.
    for (int j = 0; j < Keys; ++j, ++row) {
        keypad_key_t key;
        key.label = new SLabel(tr("Key #%1").arg(j), page);
        key.label->setFixedWidth(150);
        key.led = newLed();
        key.action = newActionBox();
        grid->addWidget(key.label, row, 0);
        grid->addWidget(key.led, row, 1);
        grid->addWidget(key.action, row, 2, 1, 3);
        keys << key;
        if (j >= int(std::size(HatCodes)))
            continue;
        keypad_hat_t hat;
        hat.code = HatCodes[j];
        hat.label = new SLabel(tr("Hat #%1").arg(hat.code), page);
        hat.label->setFixedWidth(100);
        hat.led = newLed();
        hat.action = newActionBox();
        grid->addWidget(hat.label, row, 5);
        grid->addWidget(hat.led, row, 6);
        grid->addWidget(hat.action, row, 7);
        hats << hat;
    }
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row, 1);
    // Replaces the placeholder "X-" and "X+" texts. init does this too, but returns before it when
    // there is no core object.
    for (int n = 0; n < Joysticks; ++n)
        updateJoy(n);
}

void K2TabGamepad::showEvent(QShowEvent *event)
{
    KScrolledPage::showEvent(event);
    if (!built) {
        buildLayout();
        built = true;
    }
    // Must follow buildLayout, since init does nothing until built is set. As it runs on every
    // show, stored settings replace edits that were not accepted.
    init();
    if (m_core) {
        // Comes after init because init clears the device box. The search by text keeps a device
        // that is also in the stored list from appearing twice.
        for (const QString &name : qAsConst(m_core->gamepad_names)) {
            if (deviceBox->findText(name) < 0)
                deviceBox->addItem(name);
        }
    }
    timer->start();
}

void K2TabGamepad::hideEvent(QHideEvent *event)
{
    timer->stop();
    KScrolledPage::hideEvent(event);
}

void K2TabGamepad::updateIndicators() {}

void K2TabGamepad::joyChanged(int n)
{
    if (n < 0 || n >= joys.size())
        return;
    // A reference, as the new value has to stay in the list for updateJoy and accept. The range
    // check above also covers the time before the first show, when joys is empty.
    keypad_joy_t &joy = joys[n];
    joy.value = joy.value + 1 >= JoyValues ? 0 : joy.value + 1;
    updateJoy(n);
}

void K2TabGamepad::joyChangedMinus(int n)
{
    if (n < 0 || n >= joys.size())
        return;
    keypad_joy_t &joy = joys[n];
    joy.value = joy.value - 1 < 0 ? JoyValues - 1 : joy.value - 1;
    updateJoy(n);
}

// Splits the value into axis and direction and puts the sign on the outer side of each label.
// Value 3 gives axis 1 and reversed, so the left label reads "+Y" and the right one "Y-".
void K2TabGamepad::updateJoy(int n)
{
    if (n < 0 || n >= joys.size())
        return;
    keypad_joy_t &joy = joys[n];
    const int axis = joy.value / 2;
    const QString letter =
        axis >= 0 && axis < 6 ? QString(QLatin1Char(JogAxisLetters[axis])) : QString();
    const bool reversed = joy.value & 1;
    joy.left->setText((reversed ? QLatin1String("+") : QLatin1String("-")) + letter);
    joy.right->setText(letter + (reversed ? QLatin1String("-") : QLatin1String("+")));
}

void K2TabGamepad::init()
{
    if (!built || !m_core)
        return;
    if (KXmlItem *cfg = m_core->getItem(QLatin1String(GamepadCfgItem))) {
        // Clearing first keeps the list from growing with each show. The stored text ends in a
        // separator, and skipping empty parts drops the blank entry this would give.
        deviceBox->clear();
        deviceBox->addItems(cfg->attribute(QStringLiteral("list"))
                                .split(QLatin1Char(';'), Qt::SkipEmptyParts));
        const QString selected = cfg->attribute(QStringLiteral("selected"));
        if (!selected.isEmpty()) {
            const int index =
                deviceBox->findText(selected);
            if (index >= 0)
                deviceBox->setCurrentIndex(index);
            else
                deviceBox->addItem(selected);
            m_core->gamepad_selected = selected;
        }
        enabledBox->setChecked(cfg->attribute(QStringLiteral("enabled")) == QLatin1String("yes"));
        m_core->gamepad_enabled = enabledBox->isChecked() ? 1 : 0;
    }

    for (int n = 0; n < joys.size(); ++n) {
        KXmlItem *item = m_core->getItem(gamepadItemName("joystick", n));
        // Items of another type under the same name are ignored, and the row keeps the value it
        // had.
        if (item && item->attribute(QStringLiteral("type")) == QLatin1String("gamepad")) {
            keypad_joy_t &joy = joys[n];
            const QString action = item->attribute(QStringLiteral("action"));
            for (int axis = 0; axis < 6; ++axis) {
                // Assigning axis * 2 also clears the direction bit, which the inversion attribute
                // then sets: "jog-2" with inversion "yes" gives 4 and then 5.
                if (action == QStringLiteral("jog-%1").arg(axis))
                    joy.value = axis * 2;
            }
            if (item->attribute(QStringLiteral("inversion")) == QLatin1String("yes"))
                joy.value |= 1;
        }
        updateJoy(n);
    }

    auto loadAction = [this](const QString &name, KomboBox *box) {
        KXmlItem *item = m_core->getItem(name);
        if (!item || item->attribute(QStringLiteral("type")) != QLatin1String("gamepad"))
            return;
        // The item stores the action's key, not its position, so the catalogue can be reordered
        // without changing stored bindings. A key the catalogue lacks leaves the box as it is.
        const int index = m_core->hotkey_slot_keys.indexOf(item->attribute(QStringLiteral("action")));
        if (index >= 0)
            box->setCurrentIndex(index);
    };
    for (const keypad_hat_t &hat : qAsConst(hats))
        loadAction(gamepadItemName("hat", hat.code), hat.action);
    for (int j = 0; j < keys.size(); ++j)
        loadAction(gamepadItemName("key", j), keys.at(j).action);
}

void K2TabGamepad::accept()
{
    // Widgets that were not built cannot be read, and a page that is not visible leaves items and
    // core settings alone.
    if (!isVisible() || !built || !m_core)
        return;
    KXmlItem *cfg = m_core->addItem(QLatin1String(GamepadCfgItem), 0);
    if (!cfg) {
        qDebug() << "K2TabGamepad::accept: the gamepad settings cannot be stored";
        return;
    }
    const bool enabled = enabledBox->isChecked();
    cfg->setAttribute(QStringLiteral("enabled"), enabled ? QStringLiteral("yes") : QStringLiteral("no"));
    m_core->gamepad_enabled = enabled ? 1 : 0;
    cfg->setAttribute(QStringLiteral("selected"), deviceBox->currentText());
    m_core->gamepad_selected = deviceBox->currentText();

    gamepad_cfg_t &bindings = m_core->gamepad_cfg;
    // Joystick bindings are rebuilt from nothing, while the hats and keys below are updated in
    // place. A joystick whose item cannot be created gets no binding, so a binding is identified
    // by its number and not by its place in the list.
    bindings.joysticks.clear();
    for (int n = 0; n < joys.size(); ++n) {
        KXmlItem *item = m_core->addItem(gamepadItemName("joystick", n), 0);
        if (!item)
            continue;
        const int value = joys.at(n).value;
        const QString action = value >= 0 && value < JoyValues
                                   ? QStringLiteral("jog-%1").arg(value / 2)
                                   : QString();
        item->setAttribute(QStringLiteral("type"), QStringLiteral("gamepad"));
        item->setAttribute(QStringLiteral("inversion"),
                           value & 1 ? QStringLiteral("yes") : QStringLiteral("no"));
        item->setAttribute(QStringLiteral("action"), action);
        joystick_action_t binding;
        binding.number = n;
        binding.jog_axis = value / 2;
        binding.inversion = value & 1;
        binding.action = action;
        bindings.joysticks.append(binding);
    }

    for (const keypad_hat_t &hat : qAsConst(hats)) {
        KXmlItem *item = m_core->addItem(gamepadItemName("hat", hat.code), 0);
        if (!item)
            continue;
        // With nothing selected the index is -1, for which value() returns an empty key.
        const QString key = m_core->hotkey_slot_keys.value(hat.action->currentIndex());
        item->setAttribute(QStringLiteral("type"), QStringLiteral("gamepad"));
        item->setAttribute(QStringLiteral("action"), key);
        // Hats are matched by code, because the order of the core's list need not be that of the
        // page. No record is added here.
        for (joystick_action_t &binding : bindings.hats) {
            if (binding.number == hat.code)
                binding.action = key;
        }
    }

    for (int j = 0; j < keys.size(); ++j) {
        KXmlItem *item = m_core->addItem(gamepadItemName("key", j), 0);
        if (!item)
            continue;
        const QString key = m_core->hotkey_slot_keys.value(keys.at(j).action->currentIndex());
        item->setAttribute(QStringLiteral("type"), QStringLiteral("gamepad"));
        item->setAttribute(QStringLiteral("action"), key);
        qDebug() << "SET-ACTION::" << j << "<" << bindings.keys.size() << key;
        // Keys are matched by position, so the core's list may be shorter than the page; the item
        // is written either way.
        if (j < bindings.keys.size())
            bindings.keys[j].action = key;
    }

    // Saves all entries of the box, including the names showEvent added from the core, so a device
    // can still be chosen when it is not connected. Two entries A and B become "A;B;".
    QString list;
    for (int i = 0; i < deviceBox->count(); ++i)
        list += deviceBox->itemText(i) + QLatin1Char(';');
    cfg->setAttribute(QStringLiteral("list"), list);
}
