// The host Modbus front end in a real core object: G-code writes to 5750 to 5764 turn into
// frames on a pseudo-terminal, whose peer answers as a Modbus device at unit 1; read results
// land in G-variables, the busy variable 5752 clears on a result or at the time-out, one request
// is on the line at a time, a disabled port sends nothing, and a board not configured yet keeps
// every trigger. The profile names the pseudo-terminal, which the test's port list holds.
#include "modbusrig.h"

#include <devices/modbus/zelmodbus.h>
#include <machine/zelcnc.h>
#include <machine/zelhelperfactories.h>
#include <support/corethreads.h>
#include <support/messagecollector.h>
#include <support/ptypeer.h>
#include <support/zeltestregistry.h>

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace
{

const QByteArray readAt4096 = QByteArray::fromHex("01031000000180ca");
const QByteArray answer42 = QByteArray::fromHex("010302002a399b");

// The front end on a port that lists the peer's pseudo-terminal.
class PtyFrontEnd : public ZelModbus
{
public:
    explicit PtyFrontEnd(QStringList locations) : m_locations(std::move(locations)) {}

protected:
    std::unique_ptr<ZelSerialPort> makePort() override
    {
        return std::make_unique<PtySerialPort>(m_locations);
    }

private:
    QStringList m_locations;
};

// The core object with the front end on the peer's port, the board configured.
class ModbusCore : public ZelCNC
{
public:
    static std::unique_ptr<ModbusCore> make(const QString &location)
    {
        ZelHelperFactories factories;
        factories.modbus = [location](ZelCNC *) -> ZelModbusBase * {
            return new PtyFrontEnd({location});
        };
        const ZelHelperFactories previous = setZelHelperFactories(factories);
        auto core = std::make_unique<ModbusCore>();
        setZelHelperFactories(previous);
        // As the end of the configuration push leaves it.
        core->setNotConfigured(false);
        return core;
    }
    ~ModbusCore() override { stopCoreThreads(*this); }
    using ZelCNC::runSettingsReaders;
    void slotServoON() override { ++servoOns; }
    int servoOns = 0;

    PtyFrontEnd *frontEnd() { return static_cast<PtyFrontEnd *>(modbus()); }

    // The profile's Host Modbus settings, read as a profile load reads them.
    void loadModbusSettings(const QString &port, bool enabled)
    {
        KXmlItem *item = addItem(QStringLiteral("cnc-xmodbus-cfg"), 0);
        item->setAttribute(QStringLiteral("enabled"), enabled ? "yes" : "no");
        item->setAttribute(QStringLiteral("port"), port);
        item->setAttribute(QStringLiteral("baud"), QStringLiteral("19200"));
        item->setAttribute(QStringLiteral("bits"), QStringLiteral("8"));
        item->setAttribute(QStringLiteral("parity"), QStringLiteral("N"));
        item->setAttribute(QStringLiteral("stops"), QStringLiteral("1"));
        runSettingsReaders();
    }
};

struct ModbusMachine {
    explicit ModbusMachine(bool enabled = true)
    {
        cnc = ModbusCore::make(peer.slaveName());
        cnc->loadModbusSettings(peer.slaveName(), enabled);
    }

    // Keeps the busy variable each time the front end has taken what arrived from the device.
    void watchArrivals()
    {
        ZelSerialPort *port = cnc->frontEnd()->engine()->port();
        QObject::connect(port, &ZelSerialPort::readyRead, port,
                         [this] { busyAfterArrival << cnc->getFVariable(5752); });
    }

    XModbusRecordScope record;
    PtyPeer peer;
    std::unique_ptr<ModbusCore> cnc;
    QList<double> busyAfterArrival;
};

} // namespace

class TstZelModbus : public QObject
{
    Q_OBJECT

private slots:
    void readResultEndsTheBusyState();
    void writesEndAtTheTimeOut_data();
    void writesEndAtTheTimeOut();
    void readOfAHundredAsksSixtyFour();
    void exceptionStoresNothing();
    void notConfiguredSendsNoFrame();
    void secondRequestWaitsForTheAnswer();
    void secondRequestWaitsForTheTimeOut();
    void disabledPortSendsNothing();
    void resultsOnlyReachStoredVariables_data();
    void resultsOnlyReachStoredVariables();
    void nextProfileOpensThePortAgain();
};

void TstZelModbus::readResultEndsTheBusyState()
{
    ModbusMachine m;
    QVERIFY(m.peer.isValid());
    QVERIFY(m.cnc->frontEnd()->engine() && m.cnc->frontEnd()->engine()->isOpen());
    m.peer.answer(readAt4096, answer42);
    QSignalSpy timeouts(ModbusTimeout, &QTimer::timeout);
    m.cnc->setGVariable(5750, 1);
    m.cnc->setGVariable(5761, 100);
    m.cnc->setGVariable(5764, 4096);
    QCOMPARE(m.cnc->getFVariable(5752), 1.0);
    QTRY_COMPARE(m.cnc->getFVariable(100), 42.0);
    QTRY_COMPARE(m.cnc->getFVariable(5752), 0.0);
    // The stored result ended it, not the time-out.
    QCOMPARE(timeouts.count(), 0);
    QVERIFY(!ModbusTimeout->isActive());
    QCOMPARE(m.peer.read().toHex(), readAt4096.toHex());
    QCOMPARE(m.cnc->getFVariable(5764), 4096.0);
}

void TstZelModbus::writesEndAtTheTimeOut_data()
{
    QTest::addColumn<int>("trigger");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("address");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("echo");

    QTest::newRow("eight coils") << 5756 << 3 << 16 << QByteArray::fromHex("010f0010000801037f57")
                                 << QByteArray::fromHex("010f0010000855c8");
    QTest::newRow("register, 70000 as 4464")
        << 5755 << 70000 << 4096 << QByteArray::fromHex("011010000001021170ba25")
        << QByteArray::fromHex("0110100000010509");
}

void TstZelModbus::writesEndAtTheTimeOut()
{
    QFETCH(int, trigger);
    QFETCH(int, value);
    QFETCH(int, address);
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, echo);
    ModbusMachine m;
    m.watchArrivals();
    m.peer.answer(frame, echo);
    QSignalSpy timeouts(ModbusTimeout, &QTimer::timeout);
    m.cnc->setGVariable(5750, 1);
    m.cnc->setGVariable(5751, value);
    m.cnc->setGVariable(trigger, address);
    QVERIFY(timeouts.wait());
    QCOMPARE(m.peer.read().toHex(), frame.toHex());
    // The device's echo does not end a write: the time-out does.
    QVERIFY(!m.busyAfterArrival.isEmpty());
    QCOMPARE(m.busyAfterArrival.last(), 1.0);
    QCOMPARE(m.cnc->frontEnd()->engine()->lastError(), 0);
    QCOMPARE(m.cnc->getFVariable(5752), 0.0);
    QCOMPARE(m.cnc->getFVariable(5751), double(value));
}

void TstZelModbus::readOfAHundredAsksSixtyFour()
{
    ModbusMachine m;
    m.cnc->frontEnd()->readRegisters(1, 4096, 100, 100);
    QTRY_COMPARE(m.peer.read().toHex(), QByteArray("01031000004040fa"));
}

void TstZelModbus::exceptionStoresNothing()
{
    ModbusMachine m;
    m.watchArrivals();
    m.peer.answer(readAt4096, QByteArray::fromHex("018302c0f1"));
    m.cnc->setGVariable(100, 7);
    QSignalSpy timeouts(ModbusTimeout, &QTimer::timeout);
    m.cnc->setGVariable(5750, 1);
    m.cnc->setGVariable(5761, 100);
    m.cnc->setGVariable(5764, 4096);
    QVERIFY(timeouts.wait());
    QCOMPARE(m.cnc->frontEnd()->engine()->lastError(), ZelXModbus::ExceptionBase + 2);
    QVERIFY(!m.busyAfterArrival.isEmpty());
    QCOMPARE(m.busyAfterArrival.last(), 1.0);
    QCOMPARE(m.cnc->getFVariable(5752), 0.0);
    QCOMPARE(m.cnc->getFVariable(100), 7.0);
}

void TstZelModbus::notConfiguredSendsNoFrame()
{
    ModbusMachine m;
    m.cnc->setNotConfigured(true);
    m.cnc->setGVariable(5750, 1);
    m.cnc->setGVariable(5761, 100);
    m.cnc->setGVariable(5764, 4096);
    QCOMPARE(m.cnc->getFVariable(5764), 4096.0);
    QCOMPARE(m.cnc->frontEnd()->queued(), 0);
    QCOMPARE(m.cnc->getFVariable(5752), 0.0);
    // Once configured, the next trigger is the first frame the device sees.
    m.cnc->setNotConfigured(false);
    m.cnc->setGVariable(5764, 4097);
    QTRY_COMPARE(m.peer.read().toHex(), QByteArray("010310010001d10a"));
}

void TstZelModbus::secondRequestWaitsForTheAnswer()
{
    ModbusMachine m;
    const QByteArray readAt4097 = QByteArray::fromHex("010310010001d10a");
    m.peer.answer(readAt4096, answer42);
    m.peer.answer(readAt4097, QByteArray::fromHex("010302002bf85b"));
    QSignalSpy timeouts(ModbusTimeout, &QTimer::timeout);
    m.cnc->setGVariable(5750, 1);
    m.cnc->setGVariable(5761, 100);
    m.cnc->setGVariable(5764, 4096);
    m.cnc->setGVariable(5761, 101);
    m.cnc->setGVariable(5764, 4097);
    QTRY_COMPARE(m.cnc->getFVariable(101), 43.0);
    QCOMPARE(m.cnc->getFVariable(100), 42.0);
    QCOMPARE(m.peer.read().toHex(), (readAt4096 + readAt4097).toHex());
    QCOMPARE(timeouts.count(), 0);
}

void TstZelModbus::secondRequestWaitsForTheTimeOut()
{
    ModbusMachine m;
    const QByteArray readAt4097 = QByteArray::fromHex("010310010001d10a");
    QSignalSpy timeouts(ModbusTimeout, &QTimer::timeout);
    // What the device had read and what still waited when the first time-out fired.
    QByteArray readAtTimeOut;
    int queuedAtTimeOut = -1;
    QObject::connect(ModbusTimeout, &QTimer::timeout, ModbusTimeout, [&] {
        if (queuedAtTimeOut < 0) {
            readAtTimeOut = m.peer.read();
            queuedAtTimeOut = m.cnc->frontEnd()->queued();
        }
    });
    m.cnc->setGVariable(5750, 1);
    m.cnc->setGVariable(5764, 4096);
    m.cnc->setGVariable(5764, 4097);
    QVERIFY(timeouts.wait());
    // Nothing else went out while the first one was on the line.
    QCOMPARE(readAtTimeOut.toHex(), readAt4096.toHex());
    QCOMPARE(queuedAtTimeOut, 1);
    QTRY_COMPARE(m.peer.read().toHex(), (readAt4096 + readAt4097).toHex());
}

void TstZelModbus::disabledPortSendsNothing()
{
    MessageCollector messages;
    ModbusMachine m(false);
    m.cnc->setGVariable(5750, 1);
    m.cnc->setGVariable(5764, 4096);
    QCOMPARE(m.cnc->getFVariable(5752), 1.0);
    QTRY_COMPARE(m.cnc->frontEnd()->queued(), 0);
    QCOMPARE(m.cnc->getFVariable(5752), 0.0);
    QVERIFY(!m.cnc->frontEnd()->engine());
    bool told = false;
    for (const MessageCollector::Message &message : messages.messages())
        told = told ||
               (message.text == "Host Modbus is disabled: request not sent." && message.level == 1);
    QVERIFY2(told, qPrintable(messages.texts().join('\n')));
    QVERIFY(m.peer.read().isEmpty());
}

void TstZelModbus::resultsOnlyReachStoredVariables_data()
{
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("stored");

    QTest::newRow("first") << 1 << 2 << true;
    QTest::newRow("last") << 15998 << 2 << true;
    QTest::newRow("past the last") << 15999 << 2 << false;
    // G-variable 60000 switches the servo channels on.
    QTest::newRow("the servo command") << 60000 << 1 << false;
    QTest::newRow("no base") << 0 << 1 << false;
}

void TstZelModbus::resultsOnlyReachStoredVariables()
{
    QFETCH(int, base);
    QFETCH(int, count);
    QFETCH(bool, stored);
    ModbusMachine m;
    const int probe = base > 0 && base < 16000 ? base : 15999;
    m.cnc->setGVariable(probe, 5);
    m.cnc->setGVariable(5752, 1);
    const uint16_t values[2] = {1234, 1235};
    modbusReadReady(values, count, base);
    QCOMPARE(m.cnc->getFVariable(probe), stored ? 1234.0 : 5.0);
    QCOMPARE(m.cnc->getFVariable(5752), 0.0);
    QCOMPARE(m.cnc->servoOns, 0);
}

void TstZelModbus::nextProfileOpensThePortAgain()
{
    ModbusMachine m;
    QVERIFY(m.cnc->frontEnd()->engine()->isOpen());
    // The next profile's core object is made after the old one is gone.
    m.cnc.reset();
    m.cnc = ModbusCore::make(m.peer.slaveName());
    m.cnc->loadModbusSettings(m.peer.slaveName(), true);
    QVERIFY(m.cnc->frontEnd()->engine()->isOpen());
    m.peer.answer(readAt4096, answer42);
    m.cnc->setGVariable(5750, 1);
    m.cnc->setGVariable(5761, 100);
    m.cnc->setGVariable(5764, 4096);
    QTRY_COMPARE(m.cnc->getFVariable(100), 42.0);
}

ZEL_TEST(TstZelModbus)
#include "tst_zelmodbus.moc"
