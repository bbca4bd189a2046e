/*
 * Shows and changes the settings of the link to the controller, and displays its packet counters
 * and a curve of reported buffer space. The first showEvent builds the controls and loads them
 * from the profile items. accept and loadDefaultWindows both write items and core fields together,
 * and call resetLink at the end if the protocol, the address or the server port differs from what
 * the core holds. While the page is on view a timer refreshes the counters, and values arriving
 * through the plot sink are added to the curve.
 */
#include <settings/k2tabnetwork.h>

#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <motion/plotfreesize.h>
#include <screen/kombobox.h>
#include <screen/sgraph.h>
#include <screen/slabel.h>
#include <screen/splotwidget.h>

#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QHostAddress>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

// The page that receives the plotted values: the one constructed last, or null once that page is
// gone.
K2TabNetwork *tabNetwork = nullptr;
// Index of the chosen polling profile, 0 to 3, in the order of the page's list. init, accept and
// loadDefaultWindows keep it equal to that list's selection.
int __MasterProfile = 0;

namespace
{

const char ProtocolItem[] = "cnc-controller-network-protocol";
const char AddressItem[] = "cnc-controller-ip-address";
const char ServerPortItem[] = "cnc-server-listen-port";
const char PeriodItem[] = "cnc-udp-messages-period";
const char SkipBurnItem[] = "cnc-skip-burn-plc-romfs";
const char BufferLagsItem[] = "cnc-controller-accept-buffer-lags";
const char TimeoutItem[] = "cnc-job-started-timeout";
// An attribute of the UDP period item, not an item of its own, so the profile is stored and read
// together with the period.
const char MasterProfileAttribute[] = "master-profile";

constexpr int RefreshMs = 500;
// Device command 400 carries the UDP status period as its low word.
constexpr unsigned short PeriodCommand = 400;
constexpr int MinPeriod = 4;
constexpr int MaxPeriod = 128;
constexpr int WindowsPeriod = 100;
constexpr int MinTimeout = 15;
// The polling profile the MS Windows defaults choose: "QueryPerformanceCounter()", shown,
// stored and kept alike.
constexpr int WindowsPollingProfile = 3;

ZelCNC *networkCore()
{
    // Null when the core object is absent or of another class.
    return dynamic_cast<ZelCNC *>(zelcnc);
}

QString networkItemName(const char *name)
{
    return QLatin1String(name);
}

// The protocol number of a stored protocol text: 2 UDP, 1 TCP, 0 anything else.
int protocolNumber(const QString &text)
{
    if (text.startsWith(QLatin1String("UDP")))
        return 2;
    if (text.startsWith(QLatin1String("TCP")))
        return 1;
    return 0;
}

void sendPeriod(ZelCNC *cnc, int period)
{
    // The cast loses nothing: accept passes a period held within 4 to 128, and the defaults pass
    // 100.
    unsigned short values[3] = {PeriodCommand, static_cast<unsigned short>(period), 0};
    cnc->setZelSlaveVariables(2, 212, 7, values);
}

// The job-started time-out the core takes from a stored value, in tenths of a second.
int timeoutFromStored(int stored)
{
    // Tested before the lower limit, which would otherwise turn 5 into 15. So 5 gives 30, 10 gives
    // 15 and 40 stays 40.
    if (stored == 5)
        return 30;
    return stored < MinTimeout ? MinTimeout : stored;
}

SLabel *rowLabel(const QString &text, QWidget *parent)
{
    auto *label = new SLabel(text, parent);
    label->setWordWrap(true);
    label->setMinimumWidth(300);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

} // namespace

// The timer has no parent, so the destructor has to delete it.
K2TabNetwork::K2TabNetwork(QWidget *parent) : SWidget(parent), m_timer(new QTimer)
{
    connect(m_timer, &QTimer::timeout, this, &K2TabNetwork::timerHandler);
    tabNetwork = this;
    // The sink captures nothing and goes through tabNetwork, so it finds the current page at each
    // call and does nothing when there is none.
    setPlotFreeSizeSink([](int value) {
        if (tabNetwork)
            tabNetwork->appendFreeSize(value);
    });
}

K2TabNetwork::~K2TabNetwork()
{
    // Just the page that is still registered takes the sink down. If a newer page has replaced
    // this one, its registration must survive this destructor.
    if (tabNetwork == this) {
        tabNetwork = nullptr;
        setPlotFreeSizeSink({});
    }
    delete m_timer;
}

void K2TabNetwork::showEvent(QShowEvent *event)
{
    SWidget::showEvent(event);
    if (!built) {
        // Set before init, which returns at once while the flag is false.
        built = true;
        build();
        init();
    }
    // The timer runs only between show and hide, so a hidden page does no polling.
    m_timer->start(RefreshMs);
    resetPlotRange();
}

void K2TabNetwork::hideEvent(QHideEvent *event)
{
    m_timer->stop();
    SWidget::hideEvent(event);
}

void K2TabNetwork::build()
{
    // Puts a label in column 0 and its control in column 1, spanning five columns unless told
    // otherwise. Row numbers are given by hand, so a new row means renumbering those below it.
    const auto addRow = [this](int row, const QString &text, QWidget *widget, int span = 5) {
        grid->addWidget(rowLabel(text, page), row, 0);
        grid->addWidget(widget, row, 1, 1, span);
        grid->setRowMinimumHeight(row, 30);
    };

    protocol = new KomboBox(page);
    protocol->setFixedWidth(200);
    // The order is fixed by the protocol numbers: entry 0 is the simulator, 1 is TCP and 2 is UDP.
    // loadDefaultWindows selects UDP by index 2, and protocolNumber relies on how the texts begin.
    protocol->addItems({QStringLiteral("Simulator"), QStringLiteral("TCP/IP"),
                        QStringLiteral("UDP (recommended)")});
    addRow(0, tr("Network Protocol"), protocol);

    address = new QLineEdit(page);
    address->setInputMask(QStringLiteral("000.000.000.000"));
    addRow(1, tr("Controller IP Address"), address, 1);

    server = new QCheckBox(page);
    addRow(2, tr("Server Interface"), server);
    serverPort = new QLineEdit(page);
    addRow(3, tr("Server Port"), serverPort);

    udpPeriod = new QSpinBox(page);
    udpPeriod->setRange(30, 250);
    udpPeriod->setFixedWidth(150);
    addRow(4, tr("UDP messages period, ms"), udpPeriod);

    // These titles must stay in the order of the values that timerHandler writes into the labels.
    const QString counterTitles[5] = {tr("UDP message counter"), tr("UDP resend counter"),
                                      tr("UDP ingoing packets lost"),
                                      tr("UDP outgoing packets lost"),
                                      tr("ROMFS CRC Error counter")};
    for (int k = 0; k < 5; ++k) {
        counters[k] = new SLabel(page);
        QFont font = counters[k]->font();
        font.setWeight(75);
        counters[k]->setFont(font);
        counters[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        counters[k]->setMinimumWidth(100);
        addRow(5 + k, counterTitles[k], counters[k]);
    }

    skipBurn = new QCheckBox(page);
    addRow(10, tr("Skip burn ROMFS if CRC isn't changed"), skipBurn);
    bufferLags = new QCheckBox(page);
    addRow(11, tr("Accept Command Buffer Lags"), bufferLags);

    jobTimeout = new QSpinBox(page);
    jobTimeout->setRange(MinTimeout, 100);
    jobTimeout->setFixedWidth(150);
    addRow(12, tr("Job started Timeout"), jobTimeout, 1);

    pollingProfile = new KomboBox(page);
    pollingProfile->setFixedWidth(200);
    // The position in this list is the number stored as the master profile, so reordering the
    // entries would change the meaning of stored profiles.
    pollingProfile->addItems({QStringLiteral("no-delay"), QStringLiteral("msleep()"),
                              QStringLiteral("GetTickCount()"),
                              QStringLiteral("QueryPerformanceCounter()")});
    addRow(13, tr("Master polling profile /MS Windows/"), pollingProfile, 1);

    defaults = new QPushButton(tr("Load default MS Windows settings"), page);
    defaults->setFixedWidth(500);
    grid->addWidget(defaults, 14, 0, 1, 2);
    grid->setRowMinimumHeight(14, 30);
    // Connected to pressed, so the defaults are applied as the button goes down, without waiting
    // for its release.
    connect(defaults, &QPushButton::pressed, this, &K2TabNetwork::loadDefaultWindows);

    plot = new SPlotWidget(page);
    plot->setFixedSize(600, 200);
    grid->addWidget(plot, 15, 0, 1, 4);
    grid->setRowMinimumHeight(15, 30);
    grid->setColumnStretch(5, 1);
    grid->setRowStretch(16, 1);

    ZelCNC *cnc = networkCore();
    const double fifo = cnc ? double(cnc->cmd_fifo_size) : 2048.0;
    plot->xRange = qMakePair(0.0, double(PlotPoints));
    resetPlotRange();
    auto *graph = new SGraph;
    // The graph holds a pointer to the page's history, so values appended later show at the next
    // repaint without being handed over again.
    graph->values = &m_history;
    graph->colour = QColor(QStringLiteral("red"));
    plot->graphs << graph;
    m_history.clear();
    // The history starts full, so the curve spans the whole width from the start. With a buffer of
    // 2048 it begins as a flat line at 2047.
    for (int k = 0; k < PlotPoints; ++k)
        m_history << fifo - 1.0;
}

void K2TabNetwork::resetPlotRange()
{
    if (!plot)
        return;
    // Read again on each show, so the scale follows the core's current buffer size. A size of 2048
    // gives a range of 0 to 2148, which leaves some room above a full buffer.
    ZelCNC *cnc = networkCore();
    const double fifo = cnc ? double(cnc->cmd_fifo_size) : 2048.0;
    plot->yRange = qMakePair(0.0, fifo + 100.0);
    plot->updateRange();
}

void K2TabNetwork::init()
{
    ZelCNC *cnc = networkCore();
    if (!cnc || !built)
        return;
    if (const KXmlItem *item = cnc->getItem(networkItemName(ProtocolItem))) {
        const int entry = protocol->findText(item->TextValue, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (entry >= 0)
            protocol->setCurrentIndex(entry);
    }
    if (const KXmlItem *item = cnc->getItem(networkItemName(AddressItem)))
        address->setText(item->TextValue.simplified());
    if (const KXmlItem *item = cnc->getItem(networkItemName(ServerPortItem))) {
        // A negative port means that the server is off, so -1 unticks the box and empties the
        // field, while 0 still counts as on.
        const int port = iround(item->Value);
        server->setChecked(port >= 0);
        if (port >= 0)
            serverPort->setText(QString::number(port));
        else
            serverPort->clear();
    } else {
        server->setChecked(false);
    }
    if (const KXmlItem *item = cnc->getItem(networkItemName(PeriodItem))) {
        udpPeriod->setValue(iround(item->Value));
        const QString profile = item->attribute(QLatin1String(MasterProfileAttribute));
        // A missing attribute, or any text other than "1", "2" or "3", selects entry 0.
        const int index = profile == QLatin1String("1")   ? 1
                          : profile == QLatin1String("2") ? 2
                          : profile == QLatin1String("3") ? 3
                                                          : 0;
        pollingProfile->setCurrentIndex(index);
        __MasterProfile = index;
    }
    if (const KXmlItem *item = cnc->getItem(networkItemName(SkipBurnItem))) {
        const int value = iround(item->Value);
        skipBurn->setChecked(value != 0);
        // The core gets the stored number itself, while the box shows just whether it is zero.
        cnc->skip_burn_plc_romfs = value;
    }
    if (const KXmlItem *item = cnc->getItem(networkItemName(BufferLagsItem))) {
        const int value = iround(item->Value);
        bufferLags->setChecked(value != 0);
        cnc->accept_buffer_lags = value;
    }
    if (const KXmlItem *item = cnc->getItem(networkItemName(TimeoutItem)))
        cnc->job_started_timeout = timeoutFromStored(iround(item->Value));
    // Shows the core's value whether or not an item was found, so without one the core's present
    // time-out appears.
    jobTimeout->setValue(cnc->job_started_timeout);
}

void K2TabNetwork::accept()
{
    ZelCNC *cnc = networkCore();
    if (!isVisible() || !cnc || !built)
        return;
    // Collects the changes that need a new link, so that several of them cause a single reset
    // after all the values are in place.
    bool resetWanted = false;

    // 1. The protocol.
    const QString protocolText = protocol->currentText();
    cnc->addItem(networkItemName(ProtocolItem), protocolText);
    const int number = protocolNumber(protocolText);
    // The comparison is with the core, not with the stored item, so accepting an unchanged page
    // does not restart the link.
    if (number != cnc->controllerProtocol) {
        cnc->controllerProtocol = number;
        resetWanted = true;
    }

    // 2. The ROM burn.
    const int skip = skipBurn->isChecked() ? 1 : 0;
    cnc->addItem(networkItemName(SkipBurnItem), skip);
    cnc->skip_burn_plc_romfs = skip;

    // 3. The board's address: one that does not read as an address keeps the stored one.
    const QString typed = address->text().simplified();
    // A field left blank still holds the dots of its input mask, which do not parse as an address
    // and so land here too.
    if (QHostAddress(typed).isNull()) {
        qDebug().noquote() << "Network page: the address" << typed
                           << "is no address, the stored one is kept";
    } else {
        cnc->addItem(networkItemName(AddressItem), typed);
        if (typed != cnc->controllerAddress) {
            cnc->controllerAddress = typed;
            resetWanted = true;
        }
    }

    // 4. The job-started time-out.
    cnc->addItem(networkItemName(TimeoutItem), jobTimeout->value());
    cnc->job_started_timeout = jobTimeout->value();

    // 5. Command-buffer lags.
    const int lags = bufferLags->isChecked() ? 1 : 0;
    cnc->addItem(networkItemName(BufferLagsItem), lags);
    cnc->accept_buffer_lags = lags;

    // 6. The UDP period and the polling profile.
    const int period = qBound(MinPeriod, udpPeriod->value(), MaxPeriod);
    const int profile = pollingProfile->currentIndex();
    if (KXmlItem *item = cnc->addItem(networkItemName(PeriodItem), period))
        item->setAttribute(QLatin1String(MasterProfileAttribute), profile);
    // Set even if no item came back above, so the running program follows the list in any case.
    __MasterProfile = profile;

    // 7. The period goes to the board on every accept.
    sendPeriod(cnc, period);

    // 8. The command server's port: -1 without the server; a text that is no port changes
    // nothing.
    bool known = true;
    int port = -1;
    if (server->isChecked()) {
        // Base 0 reads the text by its prefix: "8080" and "0x1F90" give the same port, and a
        // leading zero means octal. An empty field fails to convert and so leaves the port
        // unchanged.
        port = serverPort->text().trimmed().toInt(&known, 0);
        // A typed -1 passes this check and has the same effect as clearing the server box.
        if (known && (port < -1 || port > 65535))
            known = false;
        if (!known)
            qDebug().noquote() << "Network page: the server port" << serverPort->text()
                               << "is no port, the stored one is kept";
    }
    if (known) {
        cnc->addItem(networkItemName(ServerPortItem), port);
        // The item is rewritten each time, but the link is reset just for a port the core does not
        // already use.
        if (port != cnc->serverListenPort) {
            cnc->serverListenPort = port;
            resetWanted = true;
        }
    }
    if (resetWanted)
        resetLink();
}

void K2TabNetwork::timerHandler()
{
    ZelCNC *cnc = networkCore();
    if (!cnc || !built)
        return;
    const link_counters_t &link = cnc->linkCounters;
    // Listed in the order of the labels made in build; a counter added here needs a title there
    // and larger array sizes in both places.
    const int values[5] = {link.statusPackets, link.resentBlocks, link.ingoingLost,
                           link.outgoingLost, link.romCrcErrors};
    for (int k = 0; k < 5; ++k)
        counters[k]->setText(QString::asprintf("%d", values[k]));
}

void K2TabNetwork::loadDefaultWindows()
{
    ZelCNC *cnc = networkCore();
    if (!cnc || !built)
        return;
    // Everything below takes effect at once, without waiting for accept: each setting goes to its
    // control, its item and the core together. The address, the ROM burn and the buffer lag
    // settings are left alone.
    bool resetWanted = false;
    cnc->addItem(networkItemName(ProtocolItem), QStringLiteral("UDP"));
    if (cnc->controllerProtocol != 2) {
        cnc->controllerProtocol = 2;
        resetWanted = true;
    }
    protocol->setCurrentIndex(2);

    jobTimeout->setValue(MinTimeout);
    cnc->addItem(networkItemName(TimeoutItem), MinTimeout);
    cnc->job_started_timeout = MinTimeout;

    udpPeriod->setValue(WindowsPeriod);
    pollingProfile->setCurrentIndex(WindowsPollingProfile);
    if (KXmlItem *item = cnc->addItem(networkItemName(PeriodItem), WindowsPeriod))
        item->setAttribute(QLatin1String(MasterProfileAttribute), WindowsPollingProfile);
    __MasterProfile = WindowsPollingProfile;
    sendPeriod(cnc, WindowsPeriod);

    server->setChecked(false);
    // Stores -1, which init reads back as a server that is off.
    cnc->addItem(networkItemName(ServerPortItem), -1);
    serverPort->clear();
    if (cnc->serverListenPort != -1) {
        cnc->serverListenPort = -1;
        resetWanted = true;
    }
    if (resetWanted)
        resetLink();
}

void K2TabNetwork::appendFreeSize(int value)
{
    // Values that arrive while the page is hidden are dropped, so the curve joins the last one
    // seen before hiding to the first one after the next show.
    if (!isVisible() || !plot)
        return;
    // The oldest values go first, which keeps the history at PlotPoints entries and makes the
    // curve move left by one for each new value.
    while (m_history.size() >= PlotPoints)
        m_history.removeFirst();
    m_history << double(value);
    plot->repaint();
}

void K2TabNetwork::resetLink()
{
    // Used without a null check: both callers have already returned if there is no core. They also
    // store their changes in the core first, so the two calls below work with the new values.
    ZelCNC *cnc = networkCore();
    cnc->setCoreConfig();
    cnc->reinitMaster();
}
