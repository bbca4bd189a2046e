// The plasma power-supply link held by the core object: its own 128 ms ticks send or keep the
// queue by the plasma control setting, the G-variable requests reach the link, and, on a
// pseudo-terminal, a scripted supply answers the remote and hello frames that the ticks write
// to the PC's port. The supply computes its reply checksums with code of its own
// (supplyFrame).
#include "supplyrig.h"
#include "tests/machine/quietcutcharts.h"
#include <support/messagecollector.h>

#include <core/kxmlitem.h>
#include <machine/zelhelperfactories.h>
#include <machine/zelsystemserialport.h>
#include <support/zeltestregistry.h>

#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <functional>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace
{

// The core object with the real link and a quiet cut chart store; its 128 ms ticks counted.
template <typename Core> class LinkCore : public Core
{
public:
    static std::unique_ptr<LinkCore> make()
    {
        ZelHelperFactories factories;
        factories.hyperthermCom = [](ZelCNC *core) -> KHyperthermComBase * {
            return new KHyperthermCom(core);
        };
        factories.cutcharts = [](ZelCNC *) -> KCutchartsBase * { return new QuietCutcharts; };
        const ZelHelperFactories previous = setZelHelperFactories(factories);
        auto core = std::make_unique<LinkCore>();
        setZelHelperFactories(previous);
        return core;
    }
    ~LinkCore() override { stopCoreThreads(*this); }
    KHyperthermCom *link() { return static_cast<KHyperthermCom *>(this->hyperthermCom()); }
    // The settings readers of a profile load.
    using Core::runSettingsReaders;
    void checkSoftPLC() override
    {
        ++ticks;
        Core::checkSoftPLC();
    }
    int ticks = 0;
};

// The power supply on the master side of a pseudo-terminal: it keeps what it reads and runs
// its script after each read.
class PtySupply : public QObject
{
public:
    PtySupply()
    {
        char name[256] = {};
        if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0)
            return;
        termios raw;
        tcgetattr(m_slave, &raw);
        cfmakeraw(&raw);
        tcsetattr(m_slave, TCSANOW, &raw);
        fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
        slavePath = QString::fromLocal8Bit(name);
        m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { readMaster(); });
    }
    ~PtySupply() override
    {
        delete m_notifier;
        if (m_master >= 0)
            ::close(m_master);
        if (m_slave >= 0)
            ::close(m_slave);
    }
    bool isValid() const { return m_master >= 0 && !slavePath.isEmpty(); }
    void write(const QString &text)
    {
        const QByteArray bytes = text.toLatin1();
        QCOMPARE(::write(m_master, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    }
    int count(const QString &frame) const { return QString::fromLatin1(received).count(frame); }

    QString slavePath;
    QByteArray received;
    std::function<void(PtySupply &)> script;

private:
    void readMaster()
    {
        char buffer[512];
        ssize_t n;
        while ((n = ::read(m_master, buffer, sizeof buffer)) > 0)
            received.append(buffer, int(n));
        if (script)
            script(*this);
    }

    int m_master = -1;
    int m_slave = -1;
    QSocketNotifier *m_notifier = nullptr;
};

using Core = LinkCore<ZelCNC>;
using Sink = LinkCore<SinkCore>;

// The plasma settings of the profile, as the settings page writes them.
void plasmaSettings(ZelCNC &cnc, int control, bool host)
{
    KXmlItem *item = cnc.addItem(QStringLiteral("cnc-plasma-cutting-cfg"), QString());
    item->setAttribute(QStringLiteral("control"), QString::number(control));
    item->setAttribute(QStringLiteral("host-to-ht"), host ? QStringLiteral("yes") : "no");
    cnc.tabplasma_init();
}

// The profile of a machine with the power supply on the PC's serial port `location`, as an
// integrator writes it (the key panel itself not enabled), read as a load reads it.
void loadSupplyOnThePort(Core &cnc, const QString &location)
{
    KXmlItem *port = cnc.addItem(QStringLiteral("cnc-zelpanel-serial"), QString());
    port->setAttribute(QStringLiteral("enabled"), QStringLiteral("no"));
    port->setAttribute(QStringLiteral("port"), location);
    port->setAttribute(QStringLiteral("baudrate"), QStringLiteral("115200"));
    KXmlItem *plasma = cnc.addItem(QStringLiteral("cnc-plasma-cutting-cfg"), QString());
    plasma->setAttribute(QStringLiteral("control"), QStringLiteral("3"));
    plasma->setAttribute(QStringLiteral("host-to-ht"), QStringLiteral("yes"));
    cnc.runSettingsReaders();
}

// The supply's script: remote and hello, each once, answered together.
void answerTheHandshake(PtySupply &s)
{
    if (s.count(">00494<") == 1 && s.count(">00090<") == 1 && !s.property("answered").toBool()) {
        s.setProperty("answered", true);
        s.write(supplyFrame("004") + supplyFrame("000"));
    }
}

// The level-1 messages collected.
QStringList errors(const MessageCollector &collector)
{
    QStringList texts;
    for (const MessageCollector::Message &m : collector.messages())
        if (m.level == 1)
            texts << m.text;
    return texts;
}

// The core object on the supply's pseudo-terminal, its port opened. The system does not list
// a pseudo-terminal among its serial ports: the device opens by its name.
std::unique_ptr<Core> coreOnThePty(PtySupply &supply)
{
    std::unique_ptr<Core> cnc = Core::make();
    cnc->setZelpanelPort(std::make_unique<ZelSystemSerialPort>());
    cnc->zelpanel_cfg.panel_enabled = true;
    cnc->zelpanel_cfg.port_name = supply.slavePath;
    cnc->zelpanel_cfg.baudrate = 115200;
    cnc->zelpanelReOpen();
    plasmaSettings(*cnc, 3, true);
    return cnc;
}

} // namespace

class TstKHyperthermComSerial : public QObject
{
    Q_OBJECT

private slots:
    void otherControlKeepsTheQueue();
    void linkControlSendsOnTheTicks();
    void requestsThroughTheVariables();
    void processCurrentReachesTheLink();
    void handshakeOnThePort();
    void remoteAnsweredAtOnceFlushesHello();
    void replySplitOverTwoWrites();
    void silentSupplyGetsEightSends();
    void profileConnectsTheSupply();
    void closedPortSaysSoOnce();
};

void TstKHyperthermComSerial::otherControlKeepsTheQueue()
{
    std::unique_ptr<Sink> cnc = Sink::make();
    plasmaSettings(*cnc, 2, false);
    QTRY_VERIFY(cnc->ticks >= 4);
    QVERIFY(cnc->sent.isEmpty());
    QCOMPARE(cnc->link()->queuedTexts(), (QStringList{">00494<", ">00090<"}));
}

void TstKHyperthermComSerial::linkControlSendsOnTheTicks()
{
    std::unique_ptr<Sink> cnc = Sink::make();
    plasmaSettings(*cnc, 3, false);
    QTRY_COMPARE(cnc->sent.size(), 2);
    QCOMPARE(cnc->sent, (QStringList{">00494<", ">00090<"}));
    // One a tick: the second went at least one tick after the first.
    const int ticks = cnc->ticks;
    QTRY_VERIFY(cnc->ticks >= ticks + 2);
    QCOMPARE(cnc->sent.size(), 2);
}

void TstKHyperthermComSerial::requestsThroughTheVariables()
{
    std::unique_ptr<Sink> cnc = Sink::make();
    cnc->plasma_control = 3;
    KHyperthermCom *link = cnc->link();
    cnc->setGVariable(7469, 999999);
    cnc->setGVariable(7468, 999999);
    cnc->setGVariable(7473, 1);
    QCOMPARE(link->queuedTexts().mid(2), (QStringList{">00292<", ">00393<", ">0649A<"}));
    QCOMPARE(cnc->getFVariable(7469), 0.0);
    QCOMPARE(cnc->getFVariable(7468), 0.0);
    // The reply writes the status code the macro reads back.
    receive(*link, supplyFrame("00211").toLatin1());
    QCOMPARE(cnc->getFVariable(7469), 11.0);
    // The controller's road: a message of kind h reaches the link while the control is 3.
    QByteArray message = 'h' + supplyFrame("0019.9").toLatin1();
    cnc->messageData(reinterpret_cast<const unsigned char *>(message.constData()),
                     message.size());
    QCOMPARE(link->versionReply, QStringLiteral("9.9"));
}

void TstKHyperthermComSerial::processCurrentReachesTheLink()
{
    std::unique_ptr<Sink> cnc = Sink::make();
    cnc->plasma_control = 3;
    cnc->setPlasmaProcessCurrent(130);
    QCOMPARE(cnc->link()->queuedTexts().mid(2), QStringList{">05813031<"});
    QCOMPARE(cnc->cutcharts()->currentRecord().processCurrent, QStringLiteral("130"));
    // The current's variable does the same.
    cnc->setGVariable(7156, 45);
    QCOMPARE(cnc->link()->queuedTexts().last(), QStringLiteral(">0584506<"));
    // The store's record on the link (a new record's corner reduction is 100).
    cnc->cutcharts()->currentRecord().plasmaShieldGases = QStringLiteral("O2/Air");
    cnc->updateCutProcess();
    QCOMPARE(cnc->link()->queuedTexts().last(), QStringLiteral(">09545 100 1 5 0 0 0 0 BE<"));
    cnc->plasma_control = 2;
    cnc->updateCutProcess();
    QCOMPARE(cnc->link()->queuedCount(), 5);
}

void TstKHyperthermComSerial::handshakeOnThePort()
{
    PtySupply supply;
    QVERIFY(supply.isValid());
    supply.script = answerTheHandshake;
    std::unique_ptr<Core> cnc = coreOnThePty(supply);
    QVERIFY(cnc->zelpanel_cfg.port->isOpen());
    KHyperthermCom *link = cnc->link();
    QTRY_COMPARE(supply.received, QByteArray(">00494<>00090<"));
    QTRY_COMPARE(link->linkState(), 3);
    QCOMPARE(link->replyLog(), (QStringList{">00494<", "REMOTE ACCEPTED!", ">00090<"}));
    QCOMPARE(link->crcErrorCount(), 0);
}

void TstKHyperthermComSerial::remoteAnsweredAtOnceFlushesHello()
{
    PtySupply supply;
    QVERIFY(supply.isValid());
    supply.script = [](PtySupply &s) {
        if (s.count(">00494<") == 1 && !s.property("answered").toBool()) {
            s.setProperty("answered", true);
            s.write(supplyFrame("004"));
        }
    };
    std::unique_ptr<Core> cnc = coreOnThePty(supply);
    KHyperthermCom *link = cnc->link();
    QTRY_COMPARE(link->linkState(), 2);
    const int ticks = cnc->ticks;
    QTRY_VERIFY(cnc->ticks >= ticks + 3);
    QCOMPARE(link->linkState(), 2);
    QCOMPARE(link->queuedCount(), 0);
    QCOMPARE(supply.received, QByteArray(">00494<"));
}

void TstKHyperthermComSerial::replySplitOverTwoWrites()
{
    PtySupply supply;
    QVERIFY(supply.isValid());
    std::unique_ptr<Core> cnc = coreOnThePty(supply);
    KHyperthermCom *link = cnc->link();
    QTRY_COMPARE(supply.received, QByteArray(">00494<>00090<"));
    const QString reply = supplyFrame("0027");
    cnc->setGVariable(7469, 999999);
    QTRY_VERIFY(supply.count(">00292<") == 1);
    supply.write(reply.left(3));
    // The core object reads the first half on a tick of its own before the rest comes.
    const int ticks = cnc->ticks;
    QTRY_VERIFY(cnc->ticks >= ticks + 2);
    QCOMPARE(link->statusCode(), -1);
    supply.write(reply.mid(3));
    QTRY_COMPARE(link->statusCode(), 7);
    QCOMPARE(link->replyLog().count(reply), 1);
    QCOMPARE(cnc->getFVariable(7469), 7.0);
}

void TstKHyperthermComSerial::silentSupplyGetsEightSends()
{
    PtySupply supply;
    QVERIFY(supply.isValid());
    std::unique_ptr<Core> cnc = coreOnThePty(supply);
    cnc->link()->setResendIfNoReply(true);
    QTRY_COMPARE_WITH_TIMEOUT(supply.count(">00494<"), 8, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(supply.count(">00090<"), 1, 2000);
    QCOMPARE(supply.count(">00494<"), 8);
    QCOMPARE(cnc->link()->replyLog().count(QStringLiteral("repeat to HT:\t>00494<")), 7);
}

void TstKHyperthermComSerial::profileConnectsTheSupply()
{
    PtySupply supply;
    QVERIFY(supply.isValid());
    supply.script = answerTheHandshake;
    MessageCollector messages;
    // The core object's own port layer, the system's.
    std::unique_ptr<Core> cnc = Core::make();
    loadSupplyOnThePort(*cnc, supply.slavePath);
    QVERIFY(cnc->zelpanel_cfg.port->isOpen());
    QCOMPARE(cnc->zelpanel_cfg.baudrate, 115200);
    QTRY_COMPARE(cnc->link()->linkState(), 3);
    QCOMPARE(supply.received, QByteArray(">00494<>00090<"));
    QVERIFY(errors(messages).isEmpty());
}

void TstKHyperthermComSerial::closedPortSaysSoOnce()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    MessageCollector messages;
    std::unique_ptr<Core> cnc = Core::make();
    KHyperthermCom *link = cnc->link();
    // No device there: the frames have nowhere to go, and the operator hears of it once.
    const QString location = file.fileName() + QStringLiteral("/tty");
    loadSupplyOnThePort(*cnc, location);
    QVERIFY(!cnc->zelpanel_cfg.port->isOpen());
    QTRY_COMPARE(errors(messages).size(), 1);
    QVERIFY(errors(messages).first().contains(location));
    QVERIFY(errors(messages).first().contains(QStringLiteral("no such device")));
    link->getStatusCode();
    link->getErrorCode();
    QTRY_COMPARE(link->queuedCount(), 0);
    const int ticks = cnc->ticks;
    QTRY_VERIFY(cnc->ticks >= ticks + 2);
    QCOMPARE(errors(messages).size(), 1);

    // A regular file is no serial device either: not tried.
    cnc->zelpanel_cfg.port_name = file.fileName();
    cnc->zelpanelReOpen();
    QVERIFY(!cnc->zelpanel_cfg.port->isOpen());
}

ZEL_TEST(TstKHyperthermComSerial)
#include "tst_khyperthermcom_serial.moc"
