/*
 * Keeps three copies of the host Modbus settings in step: the profile item, the record xmodbus and
 * the controls. The first show builds the controls, then init reads the item into record and
 * boxes; later shows only refresh the port list. accept goes the other way, from the boxes into
 * record and item. The control pointers are null until that first show, so init, accept and
 * listPorts each test one before doing anything.
 */
#include <settings/k2tabxmodbus.h>

#include <core/kxmlitem.h>
#include <machine/xmodbus_cfg_t.h>
#include <machine/xmodbus_item_t.h>
#include <machine/zelcnc.h>
#include <machine/zelsettingsreader.h>
#include <machine/zelsystemserialport.h>
#include <screen/kombobox.h>
#include <screen/slabel.h>

#include <QBoxLayout>
#include <QCheckBox>
#include <QScrollArea>
#include <QSerialPortInfo>
#include <QSpinBox>

static const QString XModbusItemName = QStringLiteral("cnc-xmodbus-cfg");

// Selects the entry of that text; a text the list lacks leaves the entry it is at.
static void selectXModbusText(KomboBox *box, const QString &text)
{
    // findText gives -1 for a missing text, and setCurrentIndex(-1) would leave the box with
    // nothing selected.
    const int index = box->findText(text);
    if (index >= 0)
        box->setCurrentIndex(index);
}

K2TabXModbus::K2TabXModbus(QWidget *parent, std::unique_ptr<ZelSerialPort> ports, ZelCNC *core)
    : KScrolledPage(parent), m_ports(std::move(ports)),
      m_core(core ? core : dynamic_cast<ZelCNC *>(zelcnc))
{
    // The page owns its port source; a caller that passes none gets the system's ports.
    if (!m_ports)
        m_ports = std::make_unique<ZelSystemSerialPort>();
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

K2TabXModbus::~K2TabXModbus() = default;

void K2TabXModbus::showEvent(QShowEvent *event)
{
    KScrolledPage::showEvent(event);
    // build must come before init, which returns at once while enabledBox is null.
    if (!built) {
        built = true;
        build();
        init();
    }
    // Runs on every show, so a device plugged in while the page was hidden appears. It also fills
    // the list when init found no item and returned early.
    listPorts();
}

void K2TabXModbus::build()
{
    auto *layout = new QVBoxLayout(page);
    // Returns the line with its label already in it as item 0; the bold title below relies on that
    // position.
    auto row = [this, layout](const QString &caption) {
        auto *line = new QHBoxLayout;
        auto *label = new SLabel(caption, page);
        label->setFixedWidth(200);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        line->addWidget(label);
        layout->addLayout(line);
        return line;
    };
    auto combo = [this](int width) {
        auto *box = new KomboBox(page);
        box->setFixedWidth(width);
        return box;
    };
    auto spin = [this](int low, int high) {
        auto *box = new QSpinBox(page);
        box->setFixedWidth(150);
        box->setRange(low, high);
        return box;
    };

    QHBoxLayout *line = row(tr("Enabled"));
    auto *title = qobject_cast<SLabel *>(line->itemAt(0)->widget());
    QFont font = title->font();
    font.setWeight(75);
    font.setItalic(true);
    title->setFont(font);
    enabledBox = new QCheckBox(page);
    line->addWidget(enabledBox);
    line->addStretch();

    line = row(tr("Port"));
    portBox = combo(250);
    line->addWidget(portBox);
    line->addStretch();

    line = row(tr("Baud"));
    baudBox = combo(250);
    // Rates are kept as decimal texts: init finds one by its text and accept turns it back with
    // toInt.
    for (qint32 rate : QSerialPortInfo::standardBaudRates())
        baudBox->addItem(QString::number(rate));
    bitsBox = combo(60);
    bitsBox->addItems({QStringLiteral("7"), QStringLiteral("8")});
    parityBox = combo(60);
    // The order matters: the entry's index goes into xmodbus.parity, so N is 0, O is 1 and E is 2,
    // while the item stores the letter.
    parityBox->addItems({QStringLiteral("N"), QStringLiteral("O"), QStringLiteral("E")});
    stopsBox = combo(60);
    stopsBox->addItems({QStringLiteral("1"), QStringLiteral("2")});
    for (QWidget *box : {static_cast<QWidget *>(baudBox), static_cast<QWidget *>(bitsBox),
                         static_cast<QWidget *>(parityBox), static_cast<QWidget *>(stopsBox)})
        line->addWidget(box);
    line->addStretch();

    line = row(tr("Timeout"));
    // The spin box clamps what it is given: a stored 20 shows as 50, and accept then writes 50.
    timeoutBox = spin(50, 10000);
    line->addWidget(timeoutBox);
    line->addStretch();

    line = row(tr("Number Of Retries"));
    retriesBox = spin(1, 10);
    line->addWidget(retriesBox);
    line->addStretch();

    layout->addStretch();
}

void K2TabXModbus::listPorts()
{
    if (!portBox)
        return;
    // The selection is made anew from the record, so a port picked but not accepted is lost at the
    // next show.
    portBox->clear();
    const QStringList locations = m_ports->availablePorts();
    for (const QString &location : locations)
        portBox->addItem(location, location);
    // A configured device that is unplugged now stays the configured one: a save must not move
    // the machine's Modbus to whatever device the system lists first.
    if (!xmodbus.port.isEmpty() && !locations.contains(xmodbus.port))
        portBox->addItem(tr("%1 (absent)").arg(xmodbus.port), xmodbus.port);
    const int index = portBox->findData(xmodbus.port);
    if (index >= 0)
        portBox->setCurrentIndex(index);
}

void K2TabXModbus::init()
{
    if (!m_core || !enabledBox)
        return;
    // As the profile loader finds it: the operator's copy, else the machine builder's.
    const KXmlItem *item = ZelSettingsReader(*m_core).item(XModbusItemName);
    if (!item)
        return;
    const xmodbus_item_t read = xmodbus_item_t::read(*item);
    enabledBox->setChecked(read.enabled);
    xmodbus.enabled = read.enabled;
    selectXModbusText(baudBox, QString::number(read.baud));
    xmodbus.baud = read.baud;
    // The port must be in the record before listPorts runs, since that selects, and if need be
    // adds, the port named there.
    xmodbus.port = read.port;
    listPorts();
    timeoutBox->setValue(read.timeout);
    xmodbus.timeout = read.timeout;
    retriesBox->setValue(read.retries);
    xmodbus.retries = read.retries;
    selectXModbusText(parityBox, read.parity);
    // Read back from the box, not from the item: a parity text the list lacks leaves the box where
    // it was, and the record then matches what is shown. The stop bits work the same way.
    xmodbus.parity = parityBox->currentIndex();
    selectXModbusText(stopsBox, read.stops);
    xmodbus.stops = stopsBox->currentText().toInt();
    selectXModbusText(bitsBox, QString::number(read.bits));
    xmodbus.bits = read.bits;
}

void K2TabXModbus::accept()
{
    if (!isVisible() || !m_core || !enabledBox)
        return;
    // Into the operator's copy, made when the profile has only the machine builder's.
    KXmlItem *item = m_core->getItem(XModbusItemName);
    if (!item)
        item = m_core->addItem(XModbusItemName, 0);
    if (!item)
        return;
    xmodbus.enabled = enabledBox->isChecked();
    item->setAttribute(QStringLiteral("enabled"),
                       xmodbus.enabled ? QStringLiteral("yes") : QStringLiteral("no"));
    xmodbus.baud = baudBox->currentText().toInt();
    item->setAttribute(QStringLiteral("baud"), xmodbus.baud);
    // Takes the entry's data, not its text: an unplugged "ttyUSB0" is shown with the absent mark,
    // but the bare location is what gets stored.
    xmodbus.port = portBox->currentData().toString();
    item->setAttribute(QStringLiteral("port"), xmodbus.port);
    xmodbus.timeout = timeoutBox->value();
    item->setAttribute(QStringLiteral("timeout"), xmodbus.timeout);
    xmodbus.retries = retriesBox->value();
    item->setAttribute(QStringLiteral("retries"), xmodbus.retries);
    // The record gets the index and the item the letter: with "E" selected, 2 and "E".
    xmodbus.parity = parityBox->currentIndex();
    item->setAttribute(QStringLiteral("parity"), parityBox->currentText());
    xmodbus.stops = stopsBox->currentText().toInt();
    item->setAttribute(QStringLiteral("stops"), xmodbus.stops);
    xmodbus.bits = bitsBox->currentText().toInt();
    item->setAttribute(QStringLiteral("bits"), xmodbus.bits);
}
