/*
 * Edits the wireless pendant's key map and tests its keys. Bindings travel from the core object's
 * items through init into one row of widgets per key, and accept writes the rows back to items and
 * binding list; a default map replaces the items first and then goes through init as well. Showing
 * the page builds its widgets once and switches the shared xhc record to test mode, after which a
 * timer copies that record's state to the screen. The record's lists are shared with the pendant
 * thread and are touched under XHCMutex. The lists rows and m_rowList run in parallel, so each
 * change to one needs the same change to the other.
 */
#include <devices/pendant/k2tabxhc.h>

#include <core/kxmlitem.h>
#include <devices/pendant/skinwidget.h>
#include <machine/xstandalone.h>
#include <machine/zelcnc.h>
#include <machine/zelxhcbase.h>
#include <motion/zel_xhc_t.h>
#include <screen/kombobox.h>
#include <screen/ksvgbutton.h>
#include <screen/ksvgdisplay.h>

#include <QBoxLayout>
#include <QButtonGroup>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimerEvent>
#include <limits>

// The one place that forms an item name, such as "xhc-pendant-key-7" for key 7. Loading, saving
// and clearing all go through it, so a changed pattern would leave bindings already stored under
// the old names unread.
static QString xhcKeyItemName(int key)
{
    return QStringLiteral("xhc-pendant-key-%1").arg(key);
}

// One line at the end of `view`, in white on blue when `marked`.
static void appendXhcLine(QTextEdit *view, const QString &line, bool marked)
{
    // A cursor of its own on the document leaves the view's cursor and selection where the user
    // put them.
    QTextCursor cursor(view->document());
    cursor.movePosition(QTextCursor::End);
    // The first line goes into the block an empty document already has; a new block there would
    // leave a blank line on top. The default formats keep the colours of a marked line from
    // running on into the next one.
    if (!view->document()->isEmpty())
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    QTextCharFormat format;
    if (marked) {
        format.setForeground(Qt::white);
        format.setBackground(Qt::blue);
    }
    cursor.insertText(line, format);
}

// Makes just the frame; the content waits for the first show. The core pointer can still be null
// after the cast, which is why the methods that use it test it first.
K2TabXHC::K2TabXHC(QWidget *parent, ZelCNC *core)
    : NWidget(parent), m_core(core ? core : dynamic_cast<ZelCNC *>(zelcnc)),
      m_rowList(0, std::numeric_limits<int>::max(), tr("pendant keys"))
{
    scrollArea = new QScrollArea(this);
    scrollArea->setFocusPolicy(Qt::NoFocus);
    scrollArea->setWidgetResizable(true);
    content = new SkinWidget(scrollArea);
    m_mainLayout = new QVBoxLayout(content);
    scrollArea->setWidget(content);
    removeGroup = new QButtonGroup(this);
    m_rowList.setGroup(removeGroup);
}

K2TabXHC::~K2TabXHC()
{
    // A window closed while the page is shown destroys the page without hiding it first: the
    // pendant must not stay in test mode, where its keys do nothing on the machine.
    endTestMode();
}

// The scroll area is fitted to the page by hand. It exists from the constructor on, so a resize
// that comes before the first show works too.
void K2TabXHC::resizeEvent(QResizeEvent *event)
{
    NWidget::resizeEvent(event);
    scrollArea->resize(size());
}

// Later shows keep the rows as they are, edits not yet accepted included, because only the first
// one runs build and through it init.
void K2TabXHC::showEvent(QShowEvent *event)
{
    NWidget::showEvent(event);
    if (!built) {
        built = true;
        build();
    }
    refreshDevices = true;
    m_testMode = true;
    xhc.test_mode = true;
}

void K2TabXHC::hideEvent(QHideEvent *event)
{
    NWidget::hideEvent(event);
    endTestMode();
}

// The guard leaves the record alone when this page did not turn the mode on, for instance when it
// is destroyed without having been shown, or was hidden before. The mode goes off before the
// messages are cleared, so that those left over do not turn up at the next show. Unlike the timer,
// this waits for the mutex.
void K2TabXHC::endTestMode()
{
    if (!m_testMode)
        return;
    m_testMode = false;
    xhc.test_mode = false;
    QMutexLocker lock(&XHCMutex);
    xhc.messages.clear();
}

void K2TabXHC::build()
{
    const QString gray = QStringLiteral(":/art/icons/led_circle_gray.svg");
    const QString green = QStringLiteral(":/art/icons/led_circle_green.svg");
    for (int line = 0; line < 4; ++line) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        for (int column = 0; column < 16; ++column) {
            const int key = line * 16 + column;
            auto *label = new QLabel(QString::asprintf("%02d", key), content);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            label->setFixedWidth(30);
            row->addWidget(label);
            auto *led = new KSvgDisplay(content, nullptr);
            led->setFixedSize(18, 18);
            led->setRange(0, 1, false);
            led->load(QStringList{gray, green});
            led->setValue(0);
            leds[key] = led;
            row->addWidget(led);
        }
        row->addStretch();
        m_mainLayout->addLayout(row);
    }

    auto *titles = new QHBoxLayout;
    auto *devicesTitle = new QLabel(tr("LibUSB devices list"), content);
    devicesTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    devicesTitle->setFixedWidth(180);
    devicesTitle->setWordWrap(true);
    auto *messagesTitle = new QLabel(tr("libUSB Debug Information"), content);
    messagesTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    messagesTitle->setFixedWidth(340);
    titles->addWidget(devicesTitle);
    titles->addWidget(messagesTitle);
    titles->addStretch();
    m_mainLayout->addLayout(titles);

    auto *views = new QHBoxLayout;
    deviceView = new QTextEdit(content);
    deviceView->setReadOnly(true);
    deviceView->setFixedSize(180, 100);
    messageView = new QTextEdit(content);
    messageView->setReadOnly(true);
    messageView->setFixedSize(340, 100);
    views->addWidget(deviceView);
    views->addWidget(messageView);
    auto *buttons = new QVBoxLayout;
    struct MapButton {
        const char *text;
        void (K2TabXHC::*load)();
    };
    // Pairs each caption with its loader. The order must stay that of mapButtons, since entry 5 is
    // disabled by its index below. QT_TR_NOOP only marks the text for translation; tr in the loop
    // looks it up.
    const MapButton mapButtonRows[6] = {
        {QT_TR_NOOP("load default for WHB02"), &K2TabXHC::loadDefaultWHB02},
        {QT_TR_NOOP("load default for PHB02B"), &K2TabXHC::loadDefaultPHB02B},
        {QT_TR_NOOP("load default for PHB03S"), &K2TabXHC::loadDefaultPHB03S},
        {QT_TR_NOOP("load default for WHB04L"), &K2TabXHC::loadDefaultWHB04L},
        {QT_TR_NOOP("load default for PHB04B"), &K2TabXHC::loadDefaultPHB04B},
        {QT_TR_NOOP("load default for WHB04S"), &K2TabXHC::loadDefaultWHB04S},
    };
    for (int i = 0; i < 6; ++i) {
        auto *button = new QPushButton(tr(mapButtonRows[i].text), content);
        button->setFixedWidth(200);
        connect(button, &QPushButton::pressed, this, mapButtonRows[i].load);
        buttons->addWidget(button);
        mapButtons[i] = button;
    }
    // The WHB04S has no map of its own yet.
    mapButtons[5]->setEnabled(false);
    views->addLayout(buttons);
    views->addStretch();
    m_mainLayout->addLayout(views);

    // An empty layout holds the place of the binding rows, so rows added at any later time still
    // appear between the views and the undo line.
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    m_mainLayout->addLayout(m_rowsLayout);
    m_rowList.setLayout(m_rowsLayout);

    m_timerId = startTimer(200);
    // Must follow the creation of m_rowsLayout, without which init returns at once. The stretch
    // comes after it because init also appends the undo and plus line, which belongs above the
    // stretch.
    init();
    m_mainLayout->addStretch();
    connect(removeGroup, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonPressed), this,
            &K2TabXHC::removeButton);
}

// The timer is never stopped, so ticks on a hidden page are dropped here. The lists are copied
// under the mutex and drawn after it is released, which keeps the pendant thread's wait short.
void K2TabXHC::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timerId) {
        NWidget::timerEvent(event);
        return;
    }
    if (!isVisible())
        return;
    // The pendant thread holds XHCMutex while it scans the bus; the list waits for a tick
    // that finds it free rather than stalling the screen.
    if (refreshDevices && XHCMutex.tryLock()) {
        const QStringList devices = xhc.device_list;
        XHCMutex.unlock();
        deviceView->clear();
        for (const QString &line : devices)
            appendXhcLine(deviceView, line, line.startsWith(QLatin1String("10CE:EB")));
        // Each show starts with an empty message view, emptied together with the renewal of the
        // device list.
        messageView->clear();
        refreshDevices = false;
    }
    const int axis = xhc.axis_code;
    if (axis != m_lastAxis) {
        m_lastAxis = axis;
        qDebug() << "++XHC:Axis:" << axis;
    }
    const int key = xhc.key_code;
    if (key != m_lastKey) {
        // Going from key 5 to key 9 turns LED 5 off and LED 9 on; a following code 0 turns LED 9
        // off and lights none.
        if (m_lastKey <= 63)
            leds[m_lastKey]->setValue(0);
        m_lastKey = key;
        if (key >= 1 && key <= 63)
            leds[key]->setValue(1);
    }
    const int wheel = xhc.wheel_count;
    if (wheel != m_lastWheel) {
        m_lastWheel = wheel;
        qDebug() << "++XHC:Wheel:" << wheel;
    }
    // Messages the lock keeps from this tick stay in the record for the next one.
    if (XHCMutex.tryLock()) {
        // Copying and clearing under the same lock means that a message added by the thread is
        // either in this copy or still in the record, not lost between the two steps.
        const QStringList messages = xhc.messages;
        xhc.messages.clear();
        XHCMutex.unlock();
        for (const QString &message : messages)
            appendXhcLine(messageView, message, false);
    }
}

// Rebuilds rows and bindings from the stored items, in ascending key order. It also serves the
// undo button, so edits not yet accepted are dropped. Rows and binding list are emptied first, or
// a second call would double them.
void K2TabXHC::init()
{
    if (!m_core || !m_rowsLayout)
        return;
    m_core->xhc_buttons.clear();
    m_rowList.clear();
    rows.clear();
    for (int key = 0; key < Keys; ++key) {
        KXmlItem *item = m_core->getItem(xhcKeyItemName(key));
        if (!item)
            continue;
        const QString slot = item->attribute(QStringLiteral("slot"));
        // The position in hotkey_slot_keys doubles as the combo index, so hotkey_slot_labels must
        // have the same order. An item whose slot is not in the catalogue gets neither row nor
        // binding.
        const int index = m_core->hotkey_slot_keys.indexOf(slot);
        if (index < 0)
            continue;
        const QString parameter = item->attribute(QStringLiteral("parameter"));
        addRow(key, index, parameter, Qt::AlignLeft | Qt::AlignVCenter);
        m_core->xhc_buttons.push_back(m_core->makeXhcBinding(key, slot, parameter));
    }
    if (m_core->standAlone())
        m_core->standAlone()->menuActive = 0;
    // The line is added once, although init runs again on each undo and each default map.
    if (!m_undoRowAdded) {
        m_undoRowAdded = true;
        auto *line = new QHBoxLayout;
        undoButton = new KSvgButton(content, QStringLiteral("edit/undo"), 32);
        undoButton->setFixedSize(32, 32);
        connect(undoButton, &QAbstractButton::pressed, this, &K2TabXHC::init);
        plusButton = new KSvgButton(content, QStringLiteral("_plus"), 32);
        plusButton->setFixedSize(32, 32);
        connect(plusButton, &QAbstractButton::pressed, this, &K2TabXHC::addButton);
        line->addWidget(undoButton);
        line->addSpacing(100);
        line->addWidget(plusButton);
        line->addStretch();
        m_mainLayout->addLayout(line);
    }
}

// The new row starts with key 0 and the first catalogue entry. Neither items nor bindings change
// until accept.
void K2TabXHC::addButton()
{
    if (m_rowsLayout)
        addRow(0, 0, QString(), Qt::AlignLeft | Qt::AlignTop);
}

void K2TabXHC::addRow(int key, int index, const QString &parameter, Qt::Alignment removeAlignment)
{
    cfg_xbutton_t row;
    row.row_layout = new QHBoxLayout;
    row.key_spin = new QSpinBox(content);
    row.key_spin->setRange(0, Keys - 1);
    row.key_spin->setFixedWidth(60);
    row.key_spin->setValue(key);
    row.slot_combo = new KomboBox(content);
    row.slot_combo->setFixedSize(260, 25);
    if (m_core)
        row.slot_combo->addItems(m_core->hotkey_slot_labels);
    row.slot_combo->setCurrentIndex(index);
    row.parameter_edit = new QLineEdit(content);
    row.parameter_edit->setFixedWidth(400);
    row.parameter_edit->setText(parameter);
    row.remove_button = new KSvgButton(content, QStringLiteral("check/cancel"), 20);
    row.remove_button->setFixedSize(20, 20);
    row.row_layout->addWidget(row.key_spin);
    row.row_layout->addWidget(row.slot_combo);
    row.row_layout->addWidget(row.parameter_edit);
    row.row_layout->addWidget(row.remove_button, 0, removeAlignment);
    row.row_layout->addStretch();
    // Both lists get the row at the same position, which lets removeButton use one index for the
    // two.
    m_rowList.append({row.row_layout}, row.remove_button);
    rows << row;
}

// Takes the row off the page only; its stored item goes when accept clears the items.
void K2TabXHC::removeButton(QAbstractButton *b)
{
    const int index = m_rowList.indexOf(b);
    if (index < 0)
        return;
    // The button goes once its own press has been delivered.
    m_rowList.removeAt(index);
    rows.removeAt(index);
}

// The visibility test protects the stored map: a page that was never shown has no rows, and going
// on would remove the items and write none.
void K2TabXHC::accept()
{
    if (!isVisible() || !m_core)
        return;
    KXmlItem *style = m_core->getItem(QStringLiteral("cnc-dsp-style-config"));
    if (!style)
        style = m_core->addItem(QStringLiteral("cnc-dsp-style-config"), 0.0);
    if (style)
        style->setAttribute(QStringLiteral("xhc-type"), 0);
    if (m_core->standAlone())
        m_core->standAlone()->menuActive = 0;
    m_core->xhc_buttons.clear();
    // All 64 names are cleared before writing, so that a key whose row was removed or renumbered
    // does not keep its old item.
    for (int key = 0; key < Keys; ++key)
        m_core->removeItem(xhcKeyItemName(key));
    const QStringList &keys = m_core->hotkey_slot_keys;
    for (const cfg_xbutton_t &row : qAsConst(rows)) {
        // An index outside the catalogue, such as -1 for no selection, becomes the first entry;
        // with an empty catalogue, value gives an empty slot name.
        int index = row.slot_combo->currentIndex();
        if (index < 0 || index >= keys.size())
            index = 0;
        const QString slot = keys.value(index);
        const QString parameter = row.parameter_edit->text();
        const int key = row.key_spin->value();
        addButtonData(key, slot, parameter);
        m_core->xhc_buttons.push_back(m_core->makeXhcBinding(key, slot, parameter));
    }
}

// Writes the item only. The callers see to the binding list: accept fills it beside this call,
// loadDefaultMap through init.
void K2TabXHC::addButtonData(int key, const QString &slot, const QString &parameter)
{
    if (!m_core)
        return;
    KXmlItem *item = m_core->addItem(xhcKeyItemName(key), 0.0);
    if (!item)
        return;
    item->setAttribute(QStringLiteral("slot"), slot);
    item->setAttribute(QStringLiteral("parameter"), parameter);
}

// Takes effect at once, without accept. The map is written as items and read back by init, so its
// entries pass the same catalogue check as a stored map.
void K2TabXHC::loadDefaultMap(const XhcDefaultMap &map)
{
    if (!m_core)
        return;
    m_core->xhc_buttons.clear();
    for (int key = 0; key < Keys; ++key)
        m_core->removeItem(xhcKeyItemName(key));
    for (std::size_t i = 0; i < map.size; ++i)
        addButtonData(map.bindings[i].key, QLatin1String(map.bindings[i].slot),
                      QLatin1String(map.bindings[i].parameter));
    init();
}

void K2TabXHC::loadDefaultPHB03S()
{
    loadDefaultMap(XhcDefaultMaps::phb03s());
}

void K2TabXHC::loadDefaultWHB04L()
{
    loadDefaultMap(XhcDefaultMaps::whb04l());
}

void K2TabXHC::loadDefaultWHB04S()
{
    loadDefaultMap(XhcDefaultMaps::whb04s());
}

void K2TabXHC::loadDefaultWHB02()
{
    loadDefaultMap(XhcDefaultMaps::whb02());
}

void K2TabXHC::loadDefaultPHB02B()
{
    loadDefaultMap(XhcDefaultMaps::phb02b());
}

void K2TabXHC::loadDefaultPHB04B()
{
    loadDefaultMap(XhcDefaultMaps::phb04b());
}
