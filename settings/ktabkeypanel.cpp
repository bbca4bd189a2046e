/*
 * Edits the settings of a serial key panel and the table of what each of its keys does. The
 * constructor builds the widgets and calls init, which reads key records and settings from the
 * document into items and the controls; accept writes them back. Both then reopen the port and
 * call parseSerialKeys, which hands the rows to the core as its key list. The rows view works on
 * the same items list through a pointer, so changes to the list end in updateDisplay, held back
 * while a batch is open. A timer moves the panel's messages into the debug view.
 */
#include <settings/ktabkeypanel.h>

#include <core/kitemregistry.h>
#include <core/kxmlconfig.h>
#include <core/kxmlitem.h>
#include <machine/zelcnc.h>
#include <screen/kframe.h>
#include <screen/kombobox.h>
#include <screen/ksvgbutton.h>
#include <screen/slabel.h>
#include <settings/keypanelroweditor.h>
#include <settings/keypanelrowsview.h>
#include <settings/settingsshared.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMutexLocker>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QTextEdit>
#include <QTimerEvent>
#include <QVBoxLayout>

static const char SettingsItem[] = "cnc-zelpanel-serial";
static const char RecordType[] = "serialkey";
static const char Fake[] = "fake";
static const int DefaultBaudrate = ZelPanelCfg::DefaultBaudrate;
static const int CodeNone = KeyPanelRowEditor::CodeNone;
static const int CodeMax = KeyPanelRowEditor::CodeMax;
static const int KeyPanelLabelWidth = 350;
static const int KeyPanelFieldWidth = KeyPanelRowEditor::FieldWidth;
static const int CodeWidth = KeyPanelRowEditor::CodeWidth;
static const int BoxWidth = KeyPanelRowEditor::BoxWidth;
static const int TableButtonSide = 32;

static QString keyRecordName(int n)
{
    // At least three digits, padded with zeros: 7 gives "cnc-serialkey-generated-007".
    return QStringLiteral("cnc-serialkey-generated-%1").arg(n, 3, 10, QLatin1Char('0'));
}

// A key record: an item of type "serialkey" without an address (those belong to other
// features).
static bool isKeyRecord(KXmlItem *item)
{
    return item->attribute(QStringLiteral("type")) == QLatin1String(RecordType) &&
           item->attribute(QStringLiteral("address")).isEmpty();
}

static void setFrameStyle(KFrame *frame)
{
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    frame->setLineWidth(2);
}

KTabKeyPanel::KTabKeyPanel(QWidget *parent, ZelCNC *core)
    : KScrolledPage(parent), m_core(core ? core : dynamic_cast<ZelCNC *>(zelcnc))
{
    // The page is built here and not at the first show, so stored keys reach the core even if the
    // page is never opened.
    build();
}

KTabKeyPanel::~KTabKeyPanel()
{
    // The widgets go with the page; the runtime keeps its own copy of the rows.
    qDeleteAll(items);
    items.clear();
}

void KTabKeyPanel::build()
{
    // The group comes first because init1 passes it to the rows view; init then needs the controls
    // and the table that init1 makes.
    removeGroup = new QButtonGroup(this);
    built = true;
    init1();
    init();
    m_pageLayout->addStretch(1);
    updateDisplay();
    connect(removeGroup, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonPressed), this,
            QOverload<QAbstractButton *>::of(&KTabKeyPanel::removeHItem));
}

void KTabKeyPanel::init1()
{
    m_pageLayout = new QVBoxLayout(page);

    title = new SLabel(tr("Serial communication"), page);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    title->setAutoFillBackground(true);
    QPalette palette = title->palette();
    palette.setColor(QPalette::Window, QColor(QStringLiteral("#C0D0E0")));
    title->setPalette(palette);
    m_pageLayout->addWidget(title);

    auto *settings = new KFrame(page);
    setFrameStyle(settings);
    auto *grid = new QGridLayout(settings);
    auto gridLabel = [settings](const QString &text) {
        auto *label = new SLabel(text, settings);
        label->setFixedWidth(KeyPanelLabelWidth);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return label;
    };
    grid->addWidget(gridLabel(tr("Enable")), 0, 0);
    enabledBox = new QCheckBox(settings);
    grid->addWidget(enabledBox, 0, 1);

    grid->addWidget(gridLabel(tr("Serial Port")), 1, 0);
    portBox = new KomboBox(settings);
    portBox->setFixedWidth(KeyPanelFieldWidth);
    if (m_core && m_core->zelpanel_cfg.port) {
        const ZelSerialPort &port = *m_core->zelpanel_cfg.port;
        // An entry reads "location(description)". The whole text is what accept stores as the port
        // name and what selectText looks for, so a change of this format would keep stored ports
        // from being found.
        for (const QString &location : port.availablePorts())
            portBox->addItem(location + QLatin1Char('(') + port.description(location) +
                             QLatin1Char(')'));
    }
    grid->addWidget(portBox, 1, 1);

    grid->addWidget(gridLabel(tr("Serial Speed")), 2, 0);
    speedBox = new KomboBox(settings);
    speedBox->setFixedWidth(KeyPanelFieldWidth);
    for (qint32 rate : QSerialPortInfo::standardBaudRates())
        speedBox->addItem(QString::number(rate));
    grid->addWidget(speedBox, 2, 1);

    grid->addWidget(gridLabel(tr("Serial Debug")), 3, 0);
    debugBox = new QCheckBox(settings);
    grid->addWidget(debugBox, 3, 1);

    auto *controls = new QVBoxLayout;
    auto controlButton = [settings, controls](const QString &caption) {
        auto *button = new QPushButton(caption, settings);
        button->setFixedWidth(KeyPanelFieldWidth);
        controls->addWidget(button);
        return button;
    };
    loadDefault1Button = controlButton(QStringLiteral("Load Default Keys #1"));
    loadDefault2Button = controlButton(QStringLiteral("Load Default Keys #2"));
    loadNarButton = controlButton(QStringLiteral("Load Nar Keys"));
    controls->addStretch(1);
    exportButton = controlButton(QStringLiteral("Export Keys to file"));
    exportPath = new QLineEdit(settings);
    exportPath->setFixedWidth(KeyPanelFieldWidth);
    controls->addWidget(exportPath);
    importButton = controlButton(QStringLiteral("Import Keys from file"));
    grid->addLayout(controls, 3, 2, 3, 1, Qt::AlignLeft | Qt::AlignTop);

    sendField = new QLineEdit(settings);
    sendField->setFixedWidth(KeyPanelLabelWidth);
    grid->addWidget(sendField, 4, 0);
    sendButton = new QPushButton(tr("Send"), settings);
    grid->addWidget(sendButton, 4, 1);

    debugView = new QTextEdit(settings);
    debugView->setReadOnly(true);
    debugView->setMinimumSize(600, 150);
    grid->addWidget(debugView, 5, 0, 2, 2);
    grid->setColumnStretch(2, 1);
    m_pageLayout->addWidget(settings);
    // Until a settings item says otherwise the controls show the panel's settings as they
    // are, so that a store without one keeps them (115200 baud, not the list's first rate).
    if (m_core) {
        const ZelPanelCfg &panel = m_core->zelpanel_cfg;
        enabledBox->setChecked(panel.panel_enabled);
        debugBox->setChecked(panel.panel_debug);
        selectText(speedBox, QString::number(panel.baudrate));
        selectText(portBox, panel.port_name);
    }

    auto *table = new KFrame(page);
    setFrameStyle(table);
    m_tableLayout = new QVBoxLayout(table);
    auto *header = new QHBoxLayout;
    QFont boldItalic = font();
    boldItalic.setBold(true);
    boldItalic.setItalic(true);
    const struct {
        const char *text;
        int width;
    } columns[] = {
        {QT_TR_NOOP("Key Number"), CodeWidth},    {QT_TR_NOOP("Pressed"), BoxWidth},
        {QT_TR_NOOP("Released"), BoxWidth},       {QT_TR_NOOP("Shift"), BoxWidth},
        {QT_TR_NOOP("Slot"), KeyPanelFieldWidth}, {QT_TR_NOOP("Parameters"), KeyPanelFieldWidth}};
    for (const auto &column : columns) {
        auto *label = new SLabel(tr(column.text), table);
        label->setFont(boldItalic);
        label->setFixedWidth(column.width);
        header->addWidget(label, 0, Qt::AlignLeft | Qt::AlignTop);
        headers << label;
    }
    headers.first()->setMinimumHeight(36);
    headers.first()->setWordWrap(true);
    header->addStretch(1);
    m_tableLayout->addLayout(header);
    // Gets the address of items, not a copy. A label and a slot key at the same index belong
    // together, as parseSerialKeys relies on.
    m_rowsView = new KeyPanelRowsView(&items, m_core ? m_core->hotkey_slot_labels : QStringList(),
                                      removeGroup, scrollArea, table);
    m_tableLayout->addWidget(m_rowsView);
    m_pageLayout->addWidget(table);
    connect(m_rowsView, &KeyPanelRowsView::displayChanged, this, &KTabKeyPanel::updateDisplay);

    connect(sendButton, &QPushButton::pressed, this, &KTabKeyPanel::send);
    connect(loadDefault1Button, &QPushButton::pressed, this, &KTabKeyPanel::loadDefault1);
    connect(loadDefault2Button, &QPushButton::pressed, this, &KTabKeyPanel::loadDefault2);
    connect(loadNarButton, &QPushButton::pressed, this, &KTabKeyPanel::loadDefaultNar);
    connect(exportButton, &QPushButton::pressed, this, &KTabKeyPanel::exportKeys);
    connect(importButton, &QPushButton::pressed, this, &KTabKeyPanel::importKeys);
}

void KTabKeyPanel::addHItem()
{
    items << new k2tabserialkey_item_t;
    updateDisplay();
}

// Adds a filled row. The actions must be slot keys exactly as listed, including a final ":";
// nothing is split off here, unlike in init. An empty or unknown action selects slot 0 and drops
// its parameter.
void KTabKeyPanel::addHItem(int code, bool pressed, bool released, QString pressAction,
                            QString pressParam, QString releaseAction, QString releaseParam,
                            bool shift)
{
    auto *row = new k2tabserialkey_item_t;
    // As the key number field takes it.
    row->code = qBound(CodeNone, code, CodeMax);
    const QStringList keys = m_core ? m_core->hotkey_slot_keys : QStringList();
    auto setSide = [&keys](int &slot, QString &field, const QString &action, const QString &param) {
        const int at = action.isEmpty() ? -1 : keys.indexOf(action);
        slot = at < 0 ? 0 : at;
        field = at < 0 ? QString() : param;
    };
    setSide(row->pressSlot, row->pressParam, pressAction, pressParam);
    setSide(row->releaseSlot, row->releaseParam, releaseAction, releaseParam);
    row->pressed = pressed;
    row->released = released;
    row->shift = shift;
    items << row;
    updateDisplay();
}

KeyPanelRowEditor *KTabKeyPanel::rowEditor(int index)
{
    return m_rowsView ? m_rowsView->editorOf(index) : nullptr;
}

void KTabKeyPanel::updateDisplay()
{
    // A batch of rows updates once, at its end.
    if (m_rowBatch > 0 || !m_rowsView)
        return;
    m_rowsView->rowsChanged();
}

void KTabKeyPanel::removeHItem(QAbstractButton *b)
{
    k2tabserialkey_item_t *row = m_rowsView ? m_rowsView->rowOfButton(b) : nullptr;
    // A button that belongs to no row changes nothing. The row leaves items before it is deleted,
    // so the refresh does not meet a dead pointer.
    if (!row || !items.removeOne(row))
        return;
    // The remove button may be in the middle of its own press: its editor is only unbound
    // and hidden, never deleted here.
    delete row;
    updateDisplay();
}

void KTabKeyPanel::removeAllRows()
{
    qDeleteAll(items);
    items.clear();
    updateDisplay();
}

void KTabKeyPanel::beginRows()
{
    // A counter and not a flag, so batches can nest: after two beginRows the first endRows leaves
    // 1 and refreshes nothing, the second reaches 0 and refreshes once. Each beginRows needs its
    // endRows, or the table stays stale.
    ++m_rowBatch;
}

void KTabKeyPanel::endRows()
{
    if (--m_rowBatch == 0)
        updateDisplay();
}

// Cuts an action at its first ":" and leaves the colon on the key, since slot keys that take a
// parameter end in one. "pendant-set-mul:10" gives "pendant-set-mul:" and "10", but with
// wholePendant it stays whole, with no parameter. Text without a colon is all key.
void KTabKeyPanel::splitAction(const QString &action, bool wholePendant, QString &key,
                               QString &parameter)
{
    const int colon = action.indexOf(QLatin1Char(':'));
    if (colon < 0 || (wholePendant && (action.startsWith(QLatin1String("pendant-set-mul:")) ||
                                       action.startsWith(QLatin1String("pendant-set-axis:"))))) {
        key = action;
        parameter.clear();
        return;
    }
    key = action.left(colon + 1);
    parameter = action.mid(colon + 1);
}

void KTabKeyPanel::selectText(KomboBox *box, const QString &text)
{
    // A text missing from the list leaves the box on its present entry.
    const int at = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at >= 0)
        box->setCurrentIndex(at);
}

// Loads the page and is also what the undo button calls: the rows on screen are dropped and
// rebuilt from the document, then the port is reopened and the keys are registered again.
void KTabKeyPanel::init()
{
    if (!m_core)
        return;
    ZelCNC &core = *m_core;
    // Holds back the refresh of removeAllRows, so the table is refreshed when the new rows are in.
    beginRows();
    removeAllRows();

    if (!m_lastRow) {
        QWidget *table = m_tableLayout->parentWidget();
        m_lastRow = new QHBoxLayout;
        undoButton = new KSvgButton(table, QStringLiteral("edit/undo"), TableButtonSide);
        undoButton->setFixedSize(TableButtonSide, TableButtonSide);
        addButton = new KSvgButton(table, QStringLiteral("_plus"), TableButtonSide);
        addButton->setFixedSize(TableButtonSide, TableButtonSide);
        m_lastRow->addWidget(undoButton);
        m_lastRow->addSpacing(100);
        m_lastRow->addWidget(addButton);
        m_lastRow->addStretch(1);
        m_tableLayout->addLayout(m_lastRow);
        m_tableLayout->addStretch(1);
        connect(undoButton, &QAbstractButton::pressed, this, &KTabKeyPanel::init);
        connect(addButton, &QAbstractButton::pressed, this,
                QOverload<>::of(&KTabKeyPanel::addHItem));
    }

    const QStringList &keys = core.hotkey_slot_keys;
    // Finds the slot of a stored action. Press actions are looked up with the two pendant forms
    // whole, and unknown ones are logged; release actions are split at the colon, and unknown ones
    // pass silently. In both cases an unknown action leaves the slot at the row's initial value.
    auto setSide = [&keys](int &slot, QString &field, const QString &action,
                           const QString &fallback, bool wholePendant) {
        if (action.isEmpty()) {
            field.clear();
        } else {
            QString key;
            QString parameter;
            splitAction(action, wholePendant, key, parameter);
            const int at = keys.indexOf(key);
            if (at >= 0) {
                slot = at;
                field = parameter;
            } else if (wholePendant) {
                qDebug().noquote() << "serialkey-Error" << key;
            }
        }
        // p1 or p2 counts only when the action brought no parameter: action "word:5" with p1 "7"
        // shows 5 if "word:" is a slot key, else 7.
        if (field.isEmpty())
            field = fallback;
    };

    {
        // Held while records are read and renamed, and released before the port is reopened and
        // the keys are registered.
        QMutexLocker lock(core.registry().documentLock());
        QVector<KXmlItem *> list;
        if (KXmlItem *root = core.registry().variablesDocument()->Root)
            root->buildList(&list);
        int n = 1;
        for (KXmlItem *item : qAsConst(list)) {
            if (!isKeyRecord(item))
                continue;
            // Loading already writes to the document: records are renumbered in document order, so
            // a record's number matches its row, whatever it was called before.
            item->setAttribute(QStringLiteral("name"), keyRecordName(n));
            auto *row = new k2tabserialkey_item_t;
            items << row;
            bool ok = false;
            // Base 10 only: "0x1F" fails and the row keeps its initial code, while a number
            // outside CodeNone to CodeMax is moved to the nearer limit.
            const int code = item->attribute(QStringLiteral("code")).toInt(&ok, 10);
            if (ok)
                row->code = qBound(CodeNone, code, CodeMax);
            setSide(row->pressSlot, row->pressParam, item->attribute(QStringLiteral("action")),
                    item->attribute(QStringLiteral("p1")), true);
            setSide(row->releaseSlot, row->releaseParam, item->attribute(QStringLiteral("action2")),
                    item->attribute(QStringLiteral("p2")), false);
            row->shift = item->attribute(QStringLiteral("shift")) == QLatin1String("yes");
            // A missing or unknown event text leaves both flags off, the state for which accept
            // omits the attribute.
            const QString event = item->attribute(QStringLiteral("event"));
            const bool both = event == QLatin1String("both");
            row->pressed = both || event == QLatin1String("pressed");
            row->released = both || event == QLatin1String("released");
            ++n;
        }

        if (KXmlItem *settings = core.getItem(QLatin1String(SettingsItem))) {
            ZelPanelCfg &panel = core.zelpanel_cfg;
            panel.readSettings(*settings);
            enabledBox->setChecked(panel.panel_enabled);
            debugBox->setChecked(panel.panel_debug);
            selectText(speedBox, QString::number(panel.baudrate));
            selectText(portBox, panel.port_name);
            exportPath->setText(settings->attribute(QStringLiteral("export")));
        }
    }

    endRows();

    // With debugging on, the timer runs even while the page is hidden; with it off, it stops here
    // and the next show starts it again.
    if (core.zelpanel_cfg.panel_debug) {
        if (!m_drainTimer)
            m_drainTimer = startTimer(DrainPeriodMs, Qt::CoarseTimer);
    } else if (m_drainTimer) {
        killTimer(m_drainTimer);
        m_drainTimer = 0;
    }
    updateDisplay();
    core.zelpanelReOpen();
    parseSerialKeys();
}

// Works from the rows and not from the records. Each row's slots become action numbers through
// parseHotkeyAction, and the whole list is passed to registerKeyPanel in row order.
void KTabKeyPanel::parseSerialKeys()
{
    if (!m_core)
        return;
    ZelCNC &core = *m_core;
    auto parseSide = [&core](int slot, QString &action, int &number, QString &data) {
        number = -1;
        // By the label the selector shows, as the operator sees it.
        const int at = core.hotkey_slot_labels.indexOf(core.hotkey_slot_labels.value(slot));
        // A slot out of range gives an empty label, normally not in the list. When two slots share
        // a label the first one wins: labels A, B, A turn slot 2 into 0.
        if (at < 0) {
            action.clear();
            return;
        }
        // Needs the key list to be at least as long as the label list, because at() does not
        // tolerate an index past the end.
        action = core.hotkey_slot_keys.at(at);
        core.parseHotkeyAction(action, number, data);
    };
    QList<keypanel_key_t> keys;
    for (k2tabserialkey_item_t *row : qAsConst(items)) {
        parseSide(row->pressSlot, row->pressAction, row->pressNumber, row->pressData);
        parseSide(row->releaseSlot, row->releaseAction, row->releaseNumber, row->releaseData);
        keypanel_key_t key;
        key.key = row->code;
        key.pressed = row->pressed;
        key.released = row->released;
        key.action = row->pressNumber;
        key.p1 = row->pressParam;
        key.action2 = row->releaseNumber;
        key.p2 = row->releaseParam;
        key.shift = row->shift;
        keys << key;
    }
    core.registerKeyPanel(keys);
}

// The release action a press action of the jog family stops with; empty for none.
static QString jogStopOf(const QString &action)
{
    // An action holding both "-0-" and "-1-", such as "jog-0-1-plus", stops with the general
    // "jog-stop"; one with "-0-" alone, such as "jog-0-plus", with "jog-0-stop".
    if (action.contains(QLatin1String("-0-")))
        return action.contains(QLatin1String("-1-")) ? QStringLiteral("jog-stop")
                                                     : QStringLiteral("jog-0-stop");
    // "jog-3-plus" gives "jog-3-stop". The axes are tried from 1 up and the first match decides;
    // with none the result is empty and accept leaves the release action alone.
    for (int axis = 1; axis <= 5; ++axis) {
        if (action.contains(QStringLiteral("-%1-").arg(axis)))
            return QStringLiteral("jog-%1-stop").arg(axis);
    }
    return QString();
}

void KTabKeyPanel::accept()
{
    if (!isVisible() || !m_core)
        return;
    ZelCNC &core = *m_core;
    ZelPanelCfg &panel = core.zelpanel_cfg;
    {
        // One lock spans the removal and the rewriting, so code that takes the same lock does not
        // meet a half-written key list.
        QMutexLocker lock(core.registry().documentLock());
        if (KXmlItem *settings = core.addItem(QLatin1String(SettingsItem), 0)) {
            panel.panel_enabled = enabledBox->isChecked();
            settings->setAttribute(QStringLiteral("enabled"), yesNo(panel.panel_enabled));
            panel.panel_debug = debugBox->isChecked();
            settings->setAttribute(QStringLiteral("debug"), yesNo(panel.panel_debug));
            bool ok = false;
            const int rate = speedBox->currentText().toInt(&ok, 10);
            panel.baudrate = ok ? rate : DefaultBaudrate;
            settings->setAttribute(QStringLiteral("baudrate"), QString::number(panel.baudrate));
            panel.port_name = portBox->currentText();
            settings->setAttribute(QStringLiteral("port"), panel.port_name);
            settings->setAttribute(QStringLiteral("export"), exportPath->text().simplified());
        }

        // Every key record goes, whatever its name; last first, so that a record inside
        // another goes before the one holding it.
        QVector<KXmlItem *> list;
        if (KXmlItem *root = core.registry().variablesDocument()->Root)
            root->buildList(&list);
        for (int i = list.size() - 1; i >= 0; --i) {
            KXmlItem *item = list.at(i);
            if (!isKeyRecord(item))
                continue;
            QString name = item->attribute(QStringLiteral("name"));
            // removeItem goes by name, so the name must lead to this very item; the list index i
            // makes the substitute different for each record in this pass.
            if (name.isEmpty() || core.getItem(name) != item) {
                // Nameless, or behind an item of the same name: removed by a name of its own.
                name = QStringLiteral("cnc-serialkey-removed-%1").arg(i);
                item->setAttribute(QStringLiteral("name"), name);
            }
            core.removeItem(name);
        }

        const QStringList &keys = core.hotkey_slot_keys;
        // n moves on only when a record is written, so the numbers have no gaps: three rows of
        // which the second has no code give 001 and 002.
        int n = 1;
        for (k2tabserialkey_item_t *row : qAsConst(items)) {
            const int code = row->code;
            if (code == CodeNone)
                continue;
            KXmlItem *item = core.addItem(keyRecordName(n), QString(), QStringLiteral("item"));
            if (!item)
                continue;
            ++n;
            item->setAttribute(QStringLiteral("type"), QLatin1String(RecordType));
            item->setAttribute(QStringLiteral("code"), code);
            const bool pressed = row->pressed;
            const bool released = row->released;
            if (pressed || released)
                item->setAttribute(QStringLiteral("event"), pressed && released
                                                                ? QStringLiteral("both")
                                                            : pressed ? QStringLiteral("pressed")
                                                                      : QStringLiteral("released"));
            // An index outside the list gives an empty key; that and the "fake" key store no
            // release action. A key ending in ":" gets its parameter attached, so "word:" and "5"
            // become "word:5".
            const QString release = keys.value(row->releaseSlot);
            if (!release.isEmpty() && release != QLatin1String(Fake)) {
                item->setAttribute(QStringLiteral("action2"),
                                   release.endsWith(QLatin1Char(':'))
                                       ? release + row->releaseParam.simplified()
                                       : release);
            }
            QString press = keys.value(row->pressSlot);
            if (!press.isEmpty() && press != QLatin1String(Fake)) {
                // Both parameters are stored on their own as well, and only together with a press
                // action; init falls back on them when an action carries none.
                const QString p1 = row->pressParam.simplified();
                const QString p2 = row->releaseParam.simplified();
                if (!p1.isEmpty())
                    item->setAttribute(QStringLiteral("p1"), p1);
                if (!p2.isEmpty())
                    item->setAttribute(QStringLiteral("p2"), p2);
                if (press.endsWith(QLatin1Char(':'))) {
                    press += p1;
                } else if (press.startsWith(QLatin1String("jog-"))) {
                    // The stop overwrites any release action stored just above, and the event is
                    // forced to "both", because the key's release must be reported for the stop to
                    // run. "jog-2-plus" thus gets "jog-2-stop", whatever the row's release side
                    // and its two boxes say. This must stay after the release block, or that block
                    // would win.
                    const QString stop = jogStopOf(press);
                    if (!stop.isEmpty())
                        item->setAttribute(QStringLiteral("action2"), stop);
                    item->setAttribute(QStringLiteral("event"), QStringLiteral("both"));
                }
                item->setAttribute(QStringLiteral("action"), press);
            }
            item->setAttribute(QStringLiteral("shift"), yesNo(row->shift));
        }
    }
    core.zelpanelReOpen();
    parseSerialKeys();
}

void KTabKeyPanel::send()
{
    if (!m_core)
        return;
    ZelPanelCfg &panel = m_core->zelpanel_cfg;
    if (!panel.port || !panel.port->isOpen())
        return;
    const QString text = sendField->text().simplified();
    if (text.isEmpty())
        return;
    // The field is cleared only when the port took at least one byte; after a failed write the
    // text stays for another try. toLatin1 cannot carry characters outside Latin-1.
    if (panel.port->write((text + QStringLiteral("\r\n")).toLatin1()) > 0)
        sendField->clear();
}

void KTabKeyPanel::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_drainTimer) {
        KScrolledPage::timerEvent(event);
        return;
    }
    if (!m_core)
        return;
    QStringList &lines = m_core->zelpanel_cfg.messages;
    // Each line is taken off the queue as it is shown, so it appears once and in queue order,
    // however many came since the last tick.
    while (!lines.isEmpty())
        debugView->append(lines.takeFirst());
}

void KTabKeyPanel::showEvent(QShowEvent *event)
{
    KScrolledPage::showEvent(event);
    if (!built)
        build();
    // An id of 0 means no timer; the test keeps a second one from starting when debugging has kept
    // the first alive.
    if (!m_drainTimer)
        m_drainTimer = startTimer(DrainPeriodMs, Qt::CoarseTimer);
}

void KTabKeyPanel::hideEvent(QHideEvent *event)
{
    // With debugging on the timer goes on after the page is hidden, so the message queue keeps
    // being emptied and does not pile up.
    if (m_drainTimer && !(m_core && m_core->zelpanel_cfg.panel_debug)) {
        killTimer(m_drainTimer);
        m_drainTimer = 0;
    }
    KScrolledPage::hideEvent(event);
}
