// The core object's external units: the drivers made from the profile items, the enable
// variables 7101 to 7116 and the drain of the status queues.
#include <machine/zelcnc.h>
#include <motion/ccommon_master.h>
#include <motion/crudp_master.h>
#include <motion/cwrite_master.h>
#include <motion/markerdevice.h>
#include <motion/markermutex.h>
#include <support/zeltestregistry.h>

#include <QUdpSocket>
#include <QtTest>
#include <cstring>

// The port of the units that run: that of a socket of the test's own which reads nothing, so
// that the links' polls reach no other program. The links themselves bind ports the system
// picks.
static quint16 s_multidevUnitPort = 0;

static KXmlItem *addUnit(ZelCNC &cnc, int n, const QString &address, const QString &port,
                         const QString &romfs, const QString &enabled)
{
    KXmlItem *item = cnc.addItem(QString::asprintf("cnc-multidev-device-%d", n), QString());
    if (!address.isEmpty())
        item->setAttribute("ip-address", address);
    if (!port.isEmpty())
        item->setAttribute("port", port);
    if (!romfs.isEmpty())
        item->setAttribute("romfs", romfs);
    item->setAttribute("enabled", enabled);
    return item;
}

class TstZelCNCMultidev : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void unitsFromTheProfileItems();
    void enableVariableSwitchesTheLink_data();
    void enableVariableSwitchesTheLink();
    void drainHandsEachRecordOnce();

private:
    QUdpSocket m_unitSink;
};

void TstZelCNCMultidev::initTestCase()
{
    QVERIFY(m_unitSink.bind(QHostAddress(QHostAddress::LocalHost), 0));
    s_multidevUnitPort = m_unitSink.localPort();
}

void TstZelCNCMultidev::unitsFromTheProfileItems()
{
    CRUDP_Master::MasterPort = 0;
    ZelCNC cnc;
    cnc.addItem("cnc-multidev-count", 3.0);
    addUnit(cnc, 1, "127.0.0.1", QString::number(s_multidevUnitPort), "head.rom", "yes");
    addUnit(cnc, 2, "127.0.0.1", "", "", "yes"); // no image: not enabled
    addUnit(cnc, 3, "127.0.0.1", "0x10CC", "head.rom", "no");
    addUnit(cnc, 4, "127.0.0.1", "4300", "head.rom", "yes"); // beyond the count
    KXmlItem *first = cnc.getItem("cnc-multidev-device-1");
    first->setAttribute("pid2", "cut");
    cnc.multidev_pid_configs.push_back(std::make_unique<multidev_pid_config_t>());
    cnc.multidev_pid_configs.back()->pidname = "cut";
    cnc.multidev_pid_configs.back()->config.K0 = 11;
    cnc.initMultidev();

    QCOMPARE(cnc.multidevCount(), 3);
    MarkerDevice *unit = cnc.multidev(0);
    QCOMPARE(unit->unitNumber, 1);
    QCOMPARE(unit->unitAddress, QString("127.0.0.1"));
    QCOMPARE(unit->unitPort, s_multidevUnitPort);
    QCOMPARE(unit->romFileName, QString("head.rom"));
    // The unit without its image keeps what a new driver has.
    QCOMPARE(cnc.multidev(1)->unitNumber, -1);
    QCOMPARE(cnc.multidev(1)->unitAddress, QString());
    QCOMPARE(cnc.multidev(1)->unitPort, quint16(0));
    // The port in C notation.
    QCOMPARE(cnc.multidev(2)->unitPort, quint16(0x10CC));
    QCOMPARE(cnc.getFVariable(7101), 1.0);
    QCOMPARE(cnc.getFVariable(7102), 0.0);
    QCOMPARE(cnc.getFVariable(7103), 0.0);
    QCOMPARE(cnc.getFVariable(7104), 0.0);
    QVERIFY(unit->linkRunning);
    QVERIFY(!cnc.multidev(1)->linkRunning);
    QVERIFY(!cnc.multidev(2)->linkRunning);
    // The store of 7102 rewrites nothing of the item it was read from.
    QCOMPARE(cnc.getItem("cnc-multidev-device-2")->attribute("enabled"), QString("yes"));
    // Every unit got its device-up event: its configuration begins.
    for (int i = 0; i < 3; ++i)
        QVERIFY(cnc.multidev(i)->configureTimer.isActive());

    QCOMPARE(unit->plcData.pidConfig[1], &cnc.multidev_pid_configs.back()->config);
    QCOMPARE(unit->plcData.pidConfigMask, quint16(0x02));
    // The drivers marked the exchange records empty.
    for (int n = 0; n < ZelCNC::MultidevUnits; ++n) {
        QCOMPARE(cnc.exchangeRecord(n)[0], 0xA55AA55Au);
        QCOMPARE(cnc.exchangeRecord(n)[5], 0xA55AA55Au);
        QCOMPARE(cnc.exchangeRecord(n)[1], 0u);
    }
}

void TstZelCNCMultidev::enableVariableSwitchesTheLink_data()
{
    QTest::addColumn<int>("variable");
    QTest::newRow("7101") << 7101;
    QTest::newRow("7112") << 7112;
}

void TstZelCNCMultidev::enableVariableSwitchesTheLink()
{
    QFETCH(int, variable);
    CRUDP_Master::MasterPort = 0;
    ZelCNC cnc;
    cnc.addItem("cnc-multidev-count", 12.0);
    for (int n = 1; n <= 12; ++n)
        addUnit(cnc, n, "127.0.0.1", QString::number(s_multidevUnitPort), "head.rom", "no");
    cnc.initMultidev();
    const int index = variable - 7101;
    MarkerDevice *unit = cnc.multidev(index);
    QVERIFY(!unit->linkRunning);
    const QString name = QString::asprintf("cnc-multidev-device-%d", index + 1);

    cnc.setGVariable(variable, 1);
    QVERIFY(unit->linkRunning);
    QVERIFY(unit->master->writer->isRunning());
    QVERIFY(unit->noTrafficTimer.isActive());
    QCOMPARE(cnc.getItem(name)->attribute("enabled"), QString("yes"));
    QCOMPARE(cnc.getFVariable(variable), 1.0);
    for (int i = 0; i < 12; ++i)
        QCOMPARE(cnc.multidev(i)->linkRunning, i == index);

    cnc.setGVariable(variable, 0);
    QVERIFY(!unit->linkRunning);
    QVERIFY(!unit->master->writer->isRunning());
    // Silent past its no-traffic time: nothing will restart it.
    QVERIFY(!unit->noTrafficTimer.isActive());
    QVERIFY(!unit->pingTimer.isActive());
    QCOMPARE(cnc.getItem(name)->attribute("enabled"), QString("no"));
    QCOMPARE(cnc.getFVariable(variable), 0.0);

    // A unit beyond the configured ones: nothing, not even the store.
    cnc.setGVariable(7113, 1);
    QCOMPARE(cnc.getFVariable(7113), 0.0);
}

void TstZelCNCMultidev::drainHandsEachRecordOnce()
{
    ZelCNC cnc;
    cnc.addItem("cnc-multidev-count", 1.0);
    addUnit(cnc, 1, "127.0.0.1", "4300", "head.rom", "no");
    cnc.initMultidev();
    MarkerDevice *unit = cnc.multidev(0);
    auto record = [](int code, quint32 inputs) {
        auto *r = new zelcnc_hw_t;
        std::memset(r, 0, sizeof *r);
        r->msg_code = quint16(code);
        r->inputs[0] = inputs;
        return r;
    };
    {
        QMutexLocker lock(&MarkerMutex);
        unit->statusQueue << record(148, 0x11) << record(110, 0x22);
        unit->statusQueue.first()->msg_param[6] = 0x34; // the fourth value of message 148
    }
    const int stops = cnc.stopRequests();
    cnc.drainMultidevQueues();
    QCOMPARE(cnc.stopRequests(), stops + 1);
    QCOMPARE(cnc.lastStopReason(), 114);
    QCOMPARE(unit->statusValues[3], quint16(0x34));
    // The newest record stays for the input readers, its message taken.
    QCOMPARE(unit->getInputs08(0), 0x22);
    cnc.drainMultidevQueues();
    QCOMPARE(cnc.stopRequests(), stops + 1);
    QCOMPARE(unit->getInputs08(0), 0x22);
    {
        QMutexLocker lock(&MarkerMutex);
        QCOMPARE(unit->statusQueue.size(), 1);
        unit->statusQueue << record(0, 0x33);
    }
    cnc.drainMultidevQueues();
    QMutexLocker lock(&MarkerMutex);
    QCOMPARE(unit->statusQueue.size(), 1);
    QCOMPARE(unit->statusQueue.first()->inputs[0], 0x33u);
}

ZEL_TEST(TstZelCNCMultidev)
#include "tst_zelcnc_multidev.moc"
