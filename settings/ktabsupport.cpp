#include <settings/ktabsupport.h>

#include <core/kglobal.h>
#include <core/kxmlitem.h>
#include <core/zelendpoints.h>
#include <devices/lpc/klpc.h>
#include <machine/zelcnc.h>
#include <machine/zelserialport.h>
#include <machine/zelsystemserialport.h>
#include <screen/kombobox.h>
#include <screen/ksvgbutton.h>
#include <screen/kwidget.h>
#include <screen/slabel.h>

#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimerEvent>
#include <QVBoxLayout>

static constexpr int SupportTunnelPeriodMs = 1000;
static constexpr int SupportFirmwarePeriodMs = 100;
static constexpr int SupportEtcDelayMs = 1000;
static constexpr int SupportWideWidth = 485;
static constexpr int SupportLogHeight = 150;

static ZelCNC *supportPageCore()
{
    return dynamic_cast<ZelCNC *>(zelcnc);
}

static SLabel *supportLabel(const QString &text, QWidget *parent, int width)
{
    auto *label = new SLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setFixedWidth(width);
    return label;
}

static SLabel *supportBoldLabel(const QString &text, QWidget *parent, const QFont &pageFont,
                                int width)
{
    SLabel *label = supportLabel(text, parent, width);
    QFont bold = pageFont;
    bold.setWeight(75);
    label->setFont(bold);
    return label;
}

static QPushButton *supportButton(const QString &text, QWidget *parent, int width)
{
    auto *button = new QPushButton(text, parent);
    button->setFixedWidth(width);
    return button;
}

static KomboBox *supportCombo(const QStringList &entries, QWidget *parent, int width)
{
    auto *combo = new KomboBox(parent);
    combo->addItems(entries);
    combo->setFixedWidth(width);
    return combo;
}

// The last row of the two right-hand blocks only keeps a little room: nothing drawn, nothing to
// press (a plain key face there would look like a key that does nothing).
static QWidget *supportSpacer(QWidget *parent)
{
    auto *spacer = new QWidget(parent);
    spacer->setFixedHeight(10);
    spacer->setFocusPolicy(Qt::NoFocus);
    return spacer;
}

KTabSupport::KTabSupport(QWidget *parent, std::unique_ptr<ZelSerialPort> ports)
    : KScrolledPage(parent), m_ports(std::move(ports))
{
    if (!m_ports)
        m_ports = std::make_unique<ZelSystemSerialPort>();
    built = true;

    sshProcess = new QProcess;
    sshProcess->setProcessChannelMode(QProcess::MergedChannels);
    noMachineProcess = new QProcess;
    noMachineProcess->setProcessChannelMode(QProcess::MergedChannels);

    auto *columns = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    columns->addStretch();
    const QList<KWidget *> blocks{buildAccessBlock(), buildProfileBlock(), buildFirmwareBlock(),
                                  buildSoftwareBlock()};
    left->addWidget(blocks[0]);
    left->addWidget(blocks[1]);
    right->addWidget(blocks[2]);
    right->addWidget(blocks[3]);
    // A block is a popup's widget: Return or Escape that no field takes (a line edit passes
    // Return on after editingFinished) would hide or close the block and leave a hole in the
    // page. The page keeps those keys from the blocks.
    for (KWidget *block : blocks)
        block->installEventFilter(this);

    connect(accessSwitch, &QCheckBox::stateChanged, this, &KTabSupport::techSupportChanged);
    connect(defaultSettingButton, &QPushButton::pressed, this, &KTabSupport::loadDefault);
    if (ZelCNC *cnc = supportPageCore())
        connect(storeProfileButton, &QPushButton::pressed, cnc, &ZelCNC::profile2ftp);
    connect(profileNameField, &QLineEdit::editingFinished, this,
            &KTabSupport::profileNameFinished);
    connect(controllerUIDField, &QLineEdit::editingFinished, this,
            &KTabSupport::controllerUIDFinished);
    connect(loadProfileButton, &QPushButton::pressed, this, &KTabSupport::ftp2profile_ask);
    connect(adminToggle, &QAbstractButton::pressed, this, &KTabSupport::toggleAdminSection);
    connect(sendBoardNameButton, &QPushButton::pressed, this, &KTabSupport::sendBoardName);
    connect(updateFirmwareButton, &QPushButton::pressed, this, &KTabSupport::updateFirmware);
    connect(&firmwareTimer, &QTimer::timeout, this, &KTabSupport::checkFirmwareDebug);
    connect(checkUpdatesButton, &QPushButton::pressed, this, &KTabSupport::checkUpdates);
    connect(updateSoftwareButton, &QPushButton::pressed, this, &KTabSupport::updateSoftware);

    QTimer::singleShot(SupportEtcDelayMs, this, &KTabSupport::modify_etc);
    init();
}

KTabSupport::~KTabSupport()
{
    // The flasher lets a download under way finish, then ends its worker.
    delete flasher;
    sshProcess->close();
    noMachineProcess->close();
    delete sshProcess;
    delete noMachineProcess;
}

KWidget *KTabSupport::buildAccessBlock()
{
    auto *block = new KWidget(page);
    auto *grid = new QGridLayout(block);
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(4, 1);
    grid->setRowMinimumHeight(0, 40);

    accessLabel = supportBoldLabel(
        tr("Enable Access to CNC Host Computer for Technical Support Team"), block, font(), 450);
    accessLabel->setWordWrap(true);
    accessLabel->setFixedHeight(40);
    grid->addWidget(accessLabel, 0, 0, 1, 2, Qt::AlignLeft | Qt::AlignVCenter);
    accessSwitch = new QCheckBox(block);
    grid->addWidget(accessSwitch, 0, 2, Qt::AlignLeft | Qt::AlignVCenter);

    grid->addWidget(supportLabel(tr("Tech Support Server"), block, 230), 1, 0,
                    Qt::AlignLeft | Qt::AlignVCenter);
    supportHostField = new QLineEdit(block);
    supportHostField->setReadOnly(true);
    supportHostField->setFixedWidth(180);
    grid->addWidget(supportHostField, 1, 1, Qt::AlignLeft | Qt::AlignVCenter);

    tunnelView = new QTextBrowser(block);
    tunnelView->setFixedSize(SupportWideWidth, SupportLogHeight);
    grid->addWidget(tunnelView, 2, 0, 1, 3, Qt::AlignLeft | Qt::AlignVCenter);

    defaultSettingButton = supportButton(tr("Default Support Setting"), block, 440);
    grid->addWidget(defaultSettingButton, 3, 0, 1, 3, Qt::AlignLeft | Qt::AlignVCenter);
    return block;
}

KWidget *KTabSupport::buildProfileBlock()
{
    auto *block = new KWidget(page);
    auto *grid = new QGridLayout(block);
    grid->setSpacing(5);
    grid->setContentsMargins(5, 5, 5, 5);
    grid->setRowStretch(11, 1);
    const Qt::Alignment leftCentre = Qt::AlignLeft | Qt::AlignVCenter;

    grid->addWidget(supportBoldLabel(tr("Profile Save"), block, font(), 250), 0, 0, leftCentre);
    storeProfileButton = supportButton(tr("Store Profile on zelCNC Server"), block,
                                       SupportWideWidth);
    grid->addWidget(storeProfileButton, 1, 0, 1, 2, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(supportBoldLabel(tr("Profile Load"), block, font(), 250), 2, 0, leftCentre);

    grid->addWidget(supportLabel(tr("Profile Name to Load"), block, 200), 3, 0, leftCentre);
    profileNameField = new QLineEdit(block);
    profileNameField->setFixedWidth(230);
    grid->addWidget(profileNameField, 3, 1, leftCentre);

    const QString uidTip = tr("Load profile content for control board with this id EXACTLY.") +
                           QStringLiteral("\r\n") +
                           tr("Put \"*\" here if you need to load DEFAULT profile content");
    SLabel *uidLabel = supportLabel(tr("Controller UID"), block, 200);
    uidLabel->setToolTip(uidTip);
    grid->addWidget(uidLabel, 4, 0, leftCentre);
    controllerUIDField = new QLineEdit(block);
    controllerUIDField->setFixedWidth(230);
    controllerUIDField->setToolTip(uidTip);
    grid->addWidget(controllerUIDField, 4, 1, leftCentre);

    grid->addWidget(supportLabel(tr("Date"), block, 200), 5, 0, leftCentre);
    dateList = supportCombo(QStringList(), block, 230);
    grid->addWidget(dateList, 5, 1, leftCentre);

    QCheckBox **switches[] = {&screenBox, &macrosBox, &plcBox, &variablesBox};
    const char *titles[] = {QT_TR_NOOP("Screen"), QT_TR_NOOP("Macros"), QT_TR_NOOP("PLC"),
                            QT_TR_NOOP("Variables")};
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(supportLabel(tr(titles[i]), block, 200), 6 + i, 0, leftCentre);
        *switches[i] = new QCheckBox(block);
        grid->addWidget(*switches[i], 6 + i, 1, leftCentre);
    }

    loadProfileButton = supportButton(tr("Load Profile from zelCNC Server"), block,
                                      SupportWideWidth);
    grid->addWidget(loadProfileButton, 10, 0, 1, 2, Qt::AlignRight | Qt::AlignVCenter);
    return block;
}

KWidget *KTabSupport::buildFirmwareBlock()
{
    auto *block = new KWidget(page);
    auto *grid = new QGridLayout(block);
    grid->setSpacing(5);
    grid->setContentsMargins(5, 5, 0, 0);
    grid->setRowStretch(8, 1);
    grid->setColumnStretch(1, 1);
    const Qt::Alignment leftCentre = Qt::AlignLeft | Qt::AlignVCenter;

    grid->addWidget(supportBoldLabel(tr("Firmware Update"), block, font(), 250), 0, 0, 1, 2,
                    leftCentre);
    auto *admin = new QHBoxLayout;
    admin->addStretch();
    sendBoardNameButton = new QPushButton(tr("Send"), block);
    sendBoardNameButton->hide();
    admin->addWidget(sendBoardNameButton);
    boardNameField = new QLineEdit(block);
    boardNameField->hide();
    admin->addWidget(boardNameField);
    adminToggle = new KSvgButton(block, QStringLiteral("empty"), 30);
    adminToggle->setFixedSize(30, 30);
    admin->addWidget(adminToggle);
    grid->addLayout(admin, 0, 1, 1, 3);

    grid->addWidget(supportLabel(tr("Select Board"), block, 180), 1, 0, leftCentre);
    boardList = supportCombo({QStringLiteral("QX1"), QStringLiteral("QX2"), QStringLiteral("QX3"),
                              QStringLiteral("QX4"), QStringLiteral("QX5"), QStringLiteral("QX6"),
                              QStringLiteral("QX6-R4/R5/R6 (QX8)"), QStringLiteral("QX7"),
                              QStringLiteral("QX7-R4/R5/R6 (QX9)"), QStringLiteral("QX10"),
                              QStringLiteral("QX10-R4/R5 (QX12)"), QStringLiteral("QX10-PWM")},
                             block, 300);
    grid->addWidget(boardList, 1, 1, 1, 2, leftCentre);

    grid->addWidget(supportLabel(tr("Firmware Version"), block, 180), 2, 0, leftCentre);
    firmwareChannel = supportCombo({tr("Release"), tr("Night Build"), tr("Testing")}, block, 300);
    grid->addWidget(firmwareChannel, 2, 1, leftCentre);

    grid->addWidget(supportLabel(tr("UART port"), block, 180), 3, 0, leftCentre);
    serialPortBox = supportCombo(QStringList(), block, 300);
    grid->addWidget(serialPortBox, 3, 1, leftCentre);

    grid->addWidget(supportLabel(tr("Baud rate"), block, 180), 4, 0, leftCentre);
    baudRate = supportCombo({QStringLiteral("9600"), QStringLiteral("19200"),
                             QStringLiteral("38400"), QStringLiteral("57600"),
                             QStringLiteral("115200"), QStringLiteral("230400")},
                            block, 300);
    baudRate->setCurrentText(QStringLiteral("115200"));
    grid->addWidget(baudRate, 4, 1, leftCentre);

    firmwareLog = new QTextEdit(block);
    firmwareLog->setFixedSize(SupportWideWidth, SupportLogHeight);
    grid->addWidget(firmwareLog, 5, 0, 1, 2, leftCentre);
    updateFirmwareButton = supportButton(tr("Update Firmware"), block, SupportWideWidth);
    grid->addWidget(updateFirmwareButton, 6, 0, 1, 2, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(supportSpacer(block), 7, 0, 1, 2, Qt::AlignCenter);
    return block;
}

KWidget *KTabSupport::buildSoftwareBlock()
{
    auto *block = new KWidget(page);
    auto *grid = new QGridLayout(block);
    grid->setSpacing(5);
    grid->setContentsMargins(5, 5, 0, 0);
    grid->setRowStretch(8, 1);
    grid->setColumnStretch(1, 1);
    const Qt::Alignment leftCentre = Qt::AlignLeft | Qt::AlignVCenter;

    grid->addWidget(supportBoldLabel(tr("Software Update"), block, font(), 250), 0, 0, 1, 2,
                    leftCentre);
    checkUpdatesButton = supportButton(tr("Check Updates"), block, SupportWideWidth);
    grid->addWidget(checkUpdatesButton, 1, 0, 1, 2, Qt::AlignCenter);

    grid->addWidget(supportLabel(tr("Version available") + QLatin1Char(':'), block, 120), 2, 0,
                    leftCentre);
    versionLabel = supportLabel(QString(), block, 350);
    versionLabel->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    grid->addWidget(versionLabel, 2, 1, Qt::AlignLeft | Qt::AlignBottom);
    grid->addWidget(supportLabel(tr("Build for") + QLatin1Char(':'), block, 120), 3, 0,
                    leftCentre);
    buildLabel = supportLabel(QString(), block, 300);
    grid->addWidget(buildLabel, 3, 1, leftCentre);

    softwareLog = new QTextEdit(block);
    softwareLog->setFixedSize(SupportWideWidth, SupportLogHeight);
    grid->addWidget(softwareLog, 4, 0, 1, 2, leftCentre);
    downloadBar = new QProgressBar(block);
    downloadBar->setMaximum(100);
    downloadBar->setFormat(tr("Download") + QStringLiteral(": %p%"));
    downloadBar->setFixedWidth(SupportWideWidth);
    downloadBar->hide();
    grid->addWidget(downloadBar, 5, 0, 1, 2, Qt::AlignCenter);
    updateSoftwareButton = supportButton(tr("Download and Update Software"), block,
                                         SupportWideWidth);
    grid->addWidget(updateSoftwareButton, 6, 0, 1, 2, Qt::AlignCenter);
    grid->addWidget(supportSpacer(block), 7, 0, 1, 2, Qt::AlignCenter);
    return block;
}

void KTabSupport::init()
{
    ZelCNC *cnc = supportPageCore();
    KXmlItem *item = cnc ? cnc->getItem(QStringLiteral("cnc-tech-support-config")) : nullptr;
    if (!item)
        return;
    const QString host = item->attribute(QStringLiteral("host"));
    supportHostField->setText(host.isEmpty() ? ZelEndpoints::instance().supportHost : host);
    // Exactly "yes": an item written by hand as "Yes" keeps the machine closed.
    const bool enabled = item->attribute(QStringLiteral("enabled")) == QLatin1String("yes");
    accessSwitch->setChecked(enabled);
    if (enabled && tunnelTimerId == -1)
        tunnelTimerId = startTimer(SupportTunnelPeriodMs);
}

void KTabSupport::loadDefault()
{
    supportHostField->setText(ZelEndpoints::instance().supportHost);
}

void KTabSupport::accept() {}

void KTabSupport::writeRsaFiles() {}

void KTabSupport::modify_etc() {}

void KTabSupport::showEvent(QShowEvent *event)
{
    KScrolledPage::showEvent(event);
    init();
    firmwareTimer.start(SupportFirmwarePeriodMs);
    checkLoadList();
    profileNameField->setText(kglobal.currentProfile);
    const quint64 uid = supportPageCore() ? supportPageCore()->controllerUID : ~quint64(0);
    controllerUIDField->setText(
        QString::asprintf("%08x%08x", unsigned(uid >> 32), unsigned(uid & 0xFFFFFFFFu)));
    updateUartList();
    preselectBoard();
}

void KTabSupport::hideEvent(QHideEvent *event)
{
    KScrolledPage::hideEvent(event);
    // Open remote access keeps its tunnels while the operator looks at another screen.
    if (!accessSwitch->isChecked() && tunnelTimerId != -1) {
        killTimer(tunnelTimerId);
        tunnelTimerId = -1;
    }
    firmwareTimer.stop();
}

void KTabSupport::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == tunnelTimerId)
        tunnelStep();
    else
        KScrolledPage::timerEvent(event);
}

bool KTabSupport::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && qobject_cast<KWidget *>(watched)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
            return true;
    }
    return KScrolledPage::eventFilter(watched, event);
}

void KTabSupport::updateUartList()
{
    serialPorts = m_ports->availablePorts();
    serialPortBox->clear();
    for (const QString &location : serialPorts)
        serialPortBox->addItem(location + QLatin1Char('(') + m_ports->description(location) +
                               QLatin1Char(')'));
}

void KTabSupport::refreshUARTList(int)
{
    updateUartList();
}

void KTabSupport::toggleAdminSection()
{
    qDebug().noquote() << QStringLiteral("KTabSupport::toggleAdminSection()");
    const bool show = sendBoardNameButton->isHidden();
    sendBoardNameButton->setVisible(show);
    boardNameField->setVisible(show);
}

QString KTabSupport::preselectedBoard(const QString &identity)
{
    struct BoardCode {
        const char *code;
        const char *revision;
        const char *entry;
        const char *revisionEntry;
    };
    static const BoardCode codes[] = {
        {"QX001", nullptr, "QX1", nullptr},
        {"QX002", nullptr, "QX2", nullptr},
        {"QX003", nullptr, "QX3", nullptr},
        {"QX005", nullptr, "QX5", nullptr},
        {"QX006", "QX006R04", "QX6", "QX6-R4/R5/R6 (QX8)"},
        {"QX007", "QX007R04", "QX7", "QX7-R4/R5/R6 (QX9)"},
        {"QX010", "QX010R04", "QX10", "QX10-R4/R5 (QX12)"},
    };
    for (const BoardCode &c : codes) {
        if (!identity.contains(QLatin1String(c.code)))
            continue;
        if (c.revision && identity.contains(QLatin1String(c.revision)))
            return QString::fromLatin1(c.revisionEntry);
        return QString::fromLatin1(c.entry);
    }
    return QString();
}

void KTabSupport::preselectBoard()
{
    ZelCNC *cnc = supportPageCore();
    const QString entry = cnc ? preselectedBoard(cnc->boardName()) : QString();
    const int index = boardList->findText(entry);
    if (!entry.isEmpty() && index >= 0)
        boardList->setCurrentIndex(index);
}

int KTabSupport::boardNameModel(const QString &text)
{
    const QLatin1String command("setboardname:");
    const QString name = text.simplified();
    if (!name.startsWith(command))
        return 0;
    const QString rest = QString(name).remove(command);
    if (rest == QLatin1String("rb1"))
        return 0x810;
    // A selector written as its plain number ("5", not "05" or "+5").
    bool number = false;
    const int selector = rest.toInt(&number);
    return number && QString::number(selector) == rest ? ZelCNC::boardModelCode(selector) : 0;
}

void KTabSupport::sendBoardName()
{
    qDebug().noquote() << QStringLiteral("KTabSupport::sendBoardName()");
    const int model = boardNameModel(boardNameField->text());
    ZelCNC *cnc = supportPageCore();
    if (model != 0 && cnc)
        cnc->sendKFirmwareModel(model);
}


