#include <machine/zelhelperfactories.h>
#include <measure/wizards/kflatbedcorrection.h>
#include <motion/ctfifo.h>
#include <nc/x3point.h>
#include <support/zeltestregistry.h>
#include <support/packetrig.h>
#include <tests/machine/pushrig.h>

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>
#include <cmath>
#include <limits>

// The flatbed correction table on a core object whose coordinator records what it is sent:
// the values from the measured points, the 64 packets of device command 118 and their layout,
// the send timer, and the table sent at the end of a configuration push.
class TstKFlatbedCorrection : public QObject
{
    Q_OBJECT

private slots:
    void packetOfLineFive();
    void values_data();
    void values();
    void disabledSendsZeros();
    void nothingFilledGivesZeros();
    void initWhileSendingStartsAgain();
    void noCoreObjectStopsTheTimer();
    void timerSendsSixtyFourPackets();
    void ownedByTheCoreObject();
    void sentAtTheEndOfThePush();
};

namespace flatbedtest
{

// The node spacing at 200 X and Y steps per mm and soft limits of 1000 mm: 2^12 steps,
// 20.48 mm. Heights a + b of one spacing along X and Y rise by 0.02 and 0.1 mm, which at
// 400 Z steps per mm are 1 and 5 units of 8 steps: node (i, k) reads i + 5 k.
constexpr double Spacing = 4096.0 / 200.0;

double planeHeight(double x, double y)
{
    return 0.02 * x / Spacing + 0.1 * y / Spacing;
}

// Four corners beyond the last node (63 x 20.48 = 1290.24 mm) on that plane.
QList<X3Point> planePoints()
{
    QList<X3Point> points;
    for (const auto &c : {std::pair<double, double>{0, 0}, {1400, 0}, {1400, 1400}, {0, 1400}})
        points << X3Point(c.first, c.second, planeHeight(c.first, c.second));
    return points;
}

QList<X3Point> levelPoints(double z)
{
    return {{0, 0, z}, {1400, 0, z}, {1400, 1400, z}, {0, 1400, z}};
}

void setUpDrives(ZelCNC &cnc, double limit = 1000)
{
    cnc.axisPulsesPerUnit[0] = 200.0;
    cnc.axisPulsesPerUnit[1] = 200.0;
    cnc.axisPulsesPerUnit[2] = 400.0;
    cnc.setVariable(5431, limit);
    cnc.setVariable(5432, limit);
}

// The packets of the correction: device commands 118 to the main board whose head reads as
// the table's (variable 212, mask 0xFFFF, word 0x0460).
QList<QByteArray> correctionPackets(const RecordingCore &cnc)
{
    QList<QByteArray> out;
    for (const DeviceCommand &c : cnc.deviceCommands()) {
        if (c.device == 2 && c.subAddress == 0 && c.command == 118 && c.payload.size() >= 9 &&
            quint8(c.payload[2]) == 0xD4 && quint8(c.payload[7]) == 0x60 &&
            quint8(c.payload[8]) == 0x04)
            out << c.payload;
    }
    return out;
}

QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray out;
    for (int b : list)
        out.append(char(b));
    return out;
}

// Sends what is due, tick by tick, as the timer would.
void sendAll(KFlatbedCorrection &correction)
{
    for (int i = 0; i < 100 && correction.isActive(); ++i)
        correction.sendCorrection();
}

// The core object makes the real table as the application installs it.
class RealFlatbed
{
public:
    RealFlatbed()
    {
        ZelHelperFactories f = zelHelperFactories();
        f.flatbedCorrection = [](ZelCNC *) -> KFlatbedCorrectionBase * {
            return new KFlatbedCorrection;
        };
        m_previous = setZelHelperFactories(f);
    }
    ~RealFlatbed() { setZelHelperFactories(m_previous); }
    RealFlatbed(const RealFlatbed &) = delete;
    RealFlatbed &operator=(const RealFlatbed &) = delete;

private:
    ZelHelperFactories m_previous;
};

} // namespace flatbedtest

using namespace flatbedtest;

// Packet k carries the 64 X nodes of Y line k: the head, table[0..63][5], two zero bytes.
void TstKFlatbedCorrection::packetOfLineFive()
{
    RecordingCore cnc;
    setUpDrives(cnc);
    KFlatbedCorrection correction;
    correction.config().enabled = true;
    correction.config().points = planePoints();
    cnc.clear();
    correction.init();
    QCOMPARE(correction.gridShift(), 12);
    // The first packet waits for the first tick.
    QVERIFY(correctionPackets(cnc).isEmpty());
    QVERIFY(correction.isActive());
    sendAll(correction);
    QVERIFY(!correction.isActive());
    const QList<QByteArray> packets = correctionPackets(cnc);
    QCOMPARE(packets.size(), 64);
    QCOMPARE(cnc.deviceCommands().size(), 64);

    QByteArray line5 =
        bytes({0x02, 0x4F, 0xD4, 0xFF, 0xFF, 0x00, 0x00, 0x60, 0x04, 0x0C, 0x00, 0x05, 0x40});
    for (int i = 0; i < 64; ++i)
        line5.append(char(i + 25));
    line5.append(bytes({0, 0}));
    QCOMPARE(packets[5].toHex(' '), line5.toHex(' '));
    for (int k = 0; k < 64; ++k) {
        QCOMPARE(packets[k].size(), 79);
        QCOMPARE(int(quint8(packets[k][11])), k);
        // Node (63, k) is 63 + 5 k, never above 125.
        QCOMPARE(int(qint8(packets[k][13 + 63])), qMin(63 + 5 * k, 125));
    }
    QCOMPARE(int(correction.value(10, 2)), 20);
    QCOMPARE(int(correction.value(2, 10)), 52);
}

void TstKFlatbedCorrection::values_data()
{
    QTest::addColumn<bool>("measured");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("reference");
    QTest::addColumn<int>("expected");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // 400 steps per mm: one unit is 0.02 mm.
    QTest::newRow("20 mm above: 1000 limited") << true << 20.0 << 0.0 << 125;
    QTest::newRow("20 mm below: -1000 limited") << true << -20.0 << 0.0 << -125;
    QTest::newRow("0.01 mm: 0.5 rounds up") << true << 0.01 << 0.0 << 1;
    QTest::newRow("-0.01 mm: -0.5 rounds down") << true << -0.01 << 0.0 << -1;
    QTest::newRow("on the reference") << true << 3.0 << 3.0 << 0;
    QTest::newRow("above a reference") << true << 3.5 << 1.5 << 100;
    QTest::newRow("no points, reference 1") << false << 0.0 << 1.0 << -50;
    QTest::newRow("no points, reference 0") << false << 0.0 << 0.0 << 0;
    QTest::newRow("reference not a number") << true << 1.0 << nan << 0;
    QTest::newRow("reference infinite") << true << 1.0 << inf << 0;
}

void TstKFlatbedCorrection::values()
{
    QFETCH(bool, measured);
    QFETCH(double, height);
    QFETCH(double, reference);
    QFETCH(int, expected);
    RecordingCore cnc;
    setUpDrives(cnc);
    KFlatbedCorrection correction;
    correction.config().enabled = true;
    correction.config().reference_z = reference;
    if (measured)
        correction.config().points = levelPoints(height);
    cnc.clear();
    correction.init();
    sendAll(correction);
    const QList<QByteArray> packets = correctionPackets(cnc);
    QCOMPARE(packets.size(), 64);
    for (const QByteArray &p : packets) {
        QCOMPARE(int(quint8(p[9])), 12);
        for (int i = 0; i < 64; ++i)
            QCOMPARE(int(qint8(p[13 + i])), expected);
    }
}

// Off, the board gets a table of zeros: 64 packets, shift byte 0.
void TstKFlatbedCorrection::disabledSendsZeros()
{
    RecordingCore cnc;
    setUpDrives(cnc);
    KFlatbedCorrection correction;
    correction.config().enabled = false;
    correction.config().reference_z = 1.0;
    correction.config().points = planePoints();
    cnc.clear();
    correction.init();
    sendAll(correction);
    const QList<QByteArray> packets = correctionPackets(cnc);
    QCOMPARE(packets.size(), 64);
    for (int k = 0; k < 64; ++k) {
        QCOMPARE(int(quint8(packets[k][9])), 0);
        QCOMPARE(int(quint8(packets[k][11])), k);
        QCOMPARE(packets[k].mid(13, 64), QByteArray(64, 0));
    }
}

// Soft limits of 0.5 mm at 200 steps per mm need no cell over one step: no node is filled
// and the table stays zero, whatever the reference.
void TstKFlatbedCorrection::nothingFilledGivesZeros()
{
    RecordingCore cnc;
    setUpDrives(cnc, 0.5);
    KFlatbedCorrection correction;
    correction.config().enabled = true;
    correction.config().reference_z = 1.0;
    correction.config().points = levelPoints(2.0);
    cnc.clear();
    correction.init();
    QCOMPARE(correction.gridShift(), 0);
    sendAll(correction);
    const QList<QByteArray> packets = correctionPackets(cnc);
    QCOMPARE(packets.size(), 64);
    for (const QByteArray &p : packets) {
        QCOMPARE(int(quint8(p[9])), 0);
        QCOMPARE(p.mid(13, 64), QByteArray(64, 0));
    }
}

// A new init starts from line 0 with the settings of then; a send under way keeps the table
// it started with.
void TstKFlatbedCorrection::initWhileSendingStartsAgain()
{
    RecordingCore cnc;
    setUpDrives(cnc);
    KFlatbedCorrection correction;
    correction.config().enabled = true;
    correction.config().points = planePoints();
    correction.init();
    cnc.clear();
    for (int i = 0; i < 3; ++i)
        correction.sendCorrection();
    correction.config().enabled = false;
    correction.sendCorrection();
    QList<QByteArray> packets = correctionPackets(cnc);
    QCOMPARE(packets.size(), 4);
    QCOMPARE(int(quint8(packets[3][11])), 3);
    QCOMPARE(int(quint8(packets[3][9])), 12);
    QCOMPARE(int(qint8(packets[3][13 + 7])), 7 + 15);

    correction.init();
    QCOMPARE(correction.packetIndex(), 0);
    QVERIFY(correction.isActive());
    cnc.clear();
    sendAll(correction);
    packets = correctionPackets(cnc);
    QCOMPARE(packets.size(), 64);
    QCOMPARE(int(quint8(packets[0][11])), 0);
    QCOMPARE(int(quint8(packets[3][9])), 0);
    QCOMPARE(packets[3].mid(13, 64), QByteArray(64, 0));
}

void TstKFlatbedCorrection::noCoreObjectStopsTheTimer()
{
    RecordingCore cnc;
    setUpDrives(cnc);
    KFlatbedCorrection correction;
    correction.init();
    cnc.clear();
    correction.sendCorrection();
    QCOMPARE(correction.packetIndex(), 1);
    ZelCNCBase *const core = zelcnc;
    zelcnc = nullptr;
    correction.sendCorrection();
    zelcnc = core;
    QVERIFY(!correction.isActive());
    QCOMPARE(correction.packetIndex(), 1);
    QCOMPARE(correctionPackets(cnc).size(), 1);
}

// The timer sends one packet every 30 ms from the first tick after init and stops after the
// 64th.
void TstKFlatbedCorrection::timerSendsSixtyFourPackets()
{
    RecordingCore cnc;
    setUpDrives(cnc);
    KFlatbedCorrection correction;
    QVERIFY(!correction.isActive());
    QSignalSpy ticks(correction.sendTimer(), &QTimer::timeout);
    cnc.clear();
    correction.init();
    QCOMPARE(correction.sendTimer()->interval(), 30);
    QVERIFY(!correction.sendTimer()->isSingleShot());
    QTRY_VERIFY_WITH_TIMEOUT(!correction.isActive(), 20000);
    QCOMPARE(ticks.count(), 64);
    QCOMPARE(correction.packetIndex(), 64);
    const QList<QByteArray> packets = correctionPackets(cnc);
    QCOMPARE(packets.size(), 64);
    for (int k = 0; k < 64; ++k)
        QCOMPARE(int(quint8(packets[k][11])), k);
}

// The core object makes the table through its factory and takes it with it.
void TstKFlatbedCorrection::ownedByTheCoreObject()
{
    RealFlatbed real;
    QPointer<KFlatbedCorrection> correction;
    {
        RecordingCore cnc;
        correction = dynamic_cast<KFlatbedCorrection *>(cnc.flatbedCorrection());
        QVERIFY(correction);
        QVERIFY(!correction->parent());
        correction->init();
        QVERIFY(correction->isActive());
    }
    QVERIFY(!correction);
}

// A whole push over the board link (the ROM image found equal) ends in the table's init; its
// 64 packets follow on the timer.
void TstKFlatbedCorrection::sentAtTheEndOfThePush()
{
    RealFlatbed real;
    PushProfile profile;
    PushCore cnc;
    setUpPush(cnc);
    setUpDrives(cnc);
    auto *correction = dynamic_cast<KFlatbedCorrection *>(cnc.flatbedCorrection());
    QVERIFY(correction);
    correction->config().enabled = true;
    correction->config().points = planePoints();

    cnc.configure();
    cnc.doConfigureStage();
    // The board's CRC of the image "123456789": nothing to flash.
    const QByteArray reply = frame('M', bytes({'R', 0xC8, 0x79}));
    FromCore.append(cmd2core_t::newBoardPacket(reinterpret_cast<const quint8 *>(reply.constData()),
                                               reply.size()),
                    false);
    cnc.checkFifo();
    for (int tick = 0; tick < 100 && cnc.notConfigured(); ++tick) {
        QVERIFY(!correction->isActive());
        cnc.doConfigureStage();
    }
    QVERIFY(!cnc.notConfigured());
    QVERIFY(correction->isActive());
    QCOMPARE(correction->packetIndex(), 0);
    QVERIFY(correctionPackets(cnc).isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!correction->isActive(), 20000);
    const QList<QByteArray> packets = correctionPackets(cnc);
    QCOMPARE(packets.size(), 64);
    for (int k = 0; k < 64; ++k) {
        QCOMPARE(int(quint8(packets[k][11])), k);
        QCOMPARE(int(quint8(packets[k][9])), 12);
        QCOMPARE(int(qint8(packets[k][13 + 1])), qMin(1 + 5 * k, 125));
    }
}

ZEL_TEST(TstKFlatbedCorrection)
#include "tst_kflatbedcorrection.moc"
