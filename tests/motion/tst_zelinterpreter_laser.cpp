#include "payloadrig.h"

#include <core/kcalibrationhc.h>
#include <core/laser_cutting_mode_t.h>
#include <support/debugcollector.h>

#include <QRegularExpression>
#include <QtTest>
#include <memory>
#include <support/packedfield.h>
#include <support/zeltestregistry.h>

class TstZelInterpreterLaser : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void laserCommandValue_data();
    void laserCommandValue();
    void runThatDoesNotCutSendsNothing_data();
    void runThatDoesNotCutSendsNothing();
    void dieBoardSendsTheMCodeFirst_data();
    void dieBoardSendsTheMCodeFirst();
    void laserModeNodes();
    void laserModeReferenceWidthFollowsTheFirmware();
    void laserModeChangedInPlaceOffLaserTables();
    void dieBoardSendsThePierce3Time();
    void dieBoardWithoutHeightScaleTakesTheCalibration();
    void missingModeSendsAnEmptyMode();
    void equalRampSpeedsGiveFlatSlopes();
    void noPowerScaleGivesNoRampPower_data();
    void noPowerScaleGivesNoRampPower();
    void valuesBeyondTheirFieldsAreSentAsTheBound();
    void laserModeWithoutRecord();
    void firstLineOfACuttingRun();

private:
    int m_records = 0;
};

void TstZelInterpreterLaser::init()
{
    ToCompiler.clear();
    m_records = cmd2core_t::liveCount();
}

void TstZelInterpreterLaser::cleanup()
{
    ToCompiler.clear();
    QCOMPARE(cmd2core_t::liveCount(), m_records);
}

void TstZelInterpreterLaser::laserCommandValue_data()
{
    QTest::addColumn<int>("techCode");
    QTest::addColumn<double>("techValue");
    QTest::addColumn<int>("dieBoard");
    QTest::addColumn<int>("v");
    QTest::newRow("G131 -1: beam off") << 131 << -1.0 << 0 << 10;
    QTest::newRow("G131 -1 with a die board") << 131 << -1.0 << 1 << 10;
    QTest::newRow("G131 0: beam on") << 131 << 0.0 << 0 << 1;
    QTest::newRow("G131 0 with a die board") << 131 << 0.0 << 1 << 19;
    QTest::newRow("M05") << 2005 << 0.0 << 0 << 10;
    QTest::newRow("M74") << 2074 << 0.0 << 1 << 10;
    QTest::newRow("M03") << 2003 << 0.0 << 0 << 1;
    QTest::newRow("M71 with a die board") << 2071 << 0.0 << 1 << 19;
    QTest::newRow("unknown code") << 2008 << 0.0 << 0 << 0;
}

void TstZelInterpreterLaser::laserCommandValue()
{
    QFETCH(int, techCode);
    QFETCH(double, techValue);
    QFETCH(int, dieBoard);
    QFETCH(int, v);
    EncoderRig rig;
    rig.core.dieBoard = dieBoard;
    std::unique_ptr<QCmdRec> record(makeTechnology(techCode, 12));
    record->techValue = techValue;
    record->numNC = 7;
    int counter = 5;
    rig.encoder().sendLaserCommand(record.get(), counter);
    QCOMPARE(counter, 6);
    const QVector<QueuedNode> nodes = takeNodes();
    QCOMPARE(nodes.size(), 1);
    QCOMPARE(nodes[0].size(), 103);
    const cmdNodeGTech_t node = nodes[0].gtech();
    QCOMPARE(node.header.nodeCode, quint16(201));
    QCOMPARE(node.header.nodeNumber, 5);
    QCOMPARE(node.header.numNC, 7);
    QCOMPARE(node.header.srcLine, 12);
    QCOMPARE(node.header.nodeFlags, 1u);
    QCOMPARE(copyOf(node.header.moveTime), 0.0);
    QCOMPARE(node.header.entryMask, quint16(0));
    QCOMPARE(node.techCode, quint16(131));
    QCOMPARE(dataOf(node), bytes({100, 0, v, 0, 43, 2}));
}

void TstZelInterpreterLaser::runThatDoesNotCutSendsNothing_data()
{
    QTest::addColumn<bool>("simulation");
    QTest::addColumn<int>("player");
    QTest::newRow("simulation run") << true << 0;
    QTest::newRow("play mode 2") << false << 2;
}

void TstZelInterpreterLaser::runThatDoesNotCutSendsNothing()
{
    QFETCH(bool, simulation);
    QFETCH(int, player);
    EncoderRig rig;
    rig.core.simulation = simulation;
    rig.core.player = player;
    std::unique_ptr<QCmdRec> record(makeTechnology(131, 3));
    int counter = 4;
    {
        DebugCollector log;
        rig.encoder().sendLaserCommand(record.get(), counter);
        QCOMPARE(DebugCollector::lines(), QStringList{"LASER-SIMULATION???"});
    }
    QCOMPARE(counter, 4);
    rig.encoder().sendLaserMCommand(record.get(), counter);
    QCOMPARE(counter, 4);
    QVERIFY(takeNodes().isEmpty());
}

void TstZelInterpreterLaser::dieBoardSendsTheMCodeFirst_data()
{
    QTest::addColumn<double>("techValue");
    QTest::addColumn<int>("mCode");
    QTest::addColumn<QByteArray>("mText");
    QTest::addColumn<int>("v");
    QTest::newRow("beam on") << 0.0 << 2071 << QByteArray("M71") << 19;
    QTest::newRow("beam off") << -1.0 << 2074 << QByteArray("M74") << 10;
}

void TstZelInterpreterLaser::dieBoardSendsTheMCodeFirst()
{
    QFETCH(double, techValue);
    QFETCH(int, mCode);
    QFETCH(QByteArray, mText);
    QFETCH(int, v);
    EncoderRig rig;
    rig.core.laser = true;
    rig.core.dieBoard = 1;
    QCmdRec *record = makeModal(131, techValue, 9);
    const QVector<QueuedNode> nodes = rig.encode(record, 4);
    QCOMPARE(nodes.size(), 2);
    QCOMPARE(nodes[0].size(), 54);
    const cmdNodeTech_t m = nodes[0].tech();
    QCOMPARE(m.header.nodeCode, quint16(200));
    QCOMPARE(m.header.nodeFlags, 0u);
    QCOMPARE(m.techCode, quint16(mCode));
    QCOMPARE(m.text(), mText);
    const cmdNodeGTech_t laser = nodes[1].gtech();
    QCOMPARE(laser.techCode, quint16(131));
    QCOMPARE(dataOf(laser), bytes({100, 0, v, 0, 43, 2}));
    QCOMPARE(m.header.nodeNumber, 4);
    QCOMPARE(laser.header.nodeNumber, 5);
}

// A laser table (machine type 4, so the mode is sent as it stands) with a calibration of
// 1000 at height 0 rising by 100 per unit, 1000 steps per unit on X and Y, a cycle of 0.1 ms,
// gas codes 5 (type 1), 7 (type 2) and 3 (others).
static void laserTable(FakeCoreBase &core)
{
    core.machine = 4;
    core.firmware = 16.0;
    core.cycleTime = 0.0001;
    core.calibration.setPoints({{0.0, 0.0, 1000}, {10.0, 0.0, 2000}});
    core.initialHeight = 5.0;
    core.laserRamp = true;
    core.gasCode1 = 5;
    core.gasCode2 = 7;
    core.gasCodeOther = 3;
    core.variables[8295] = 3000;
    core.variables[8551] = 1500;
    core.variables[8552] = 40;
    core.variables[8553] = 0.6;
    core.variables[8554] = 258; // low byte 2
}

// Mode 3: cut, two pierce stages in use of three, a ramp over 0, 50 and 100 % of the speed.
static laser_cutting_mode_t &mode3(FakeCoreBase &core)
{
    laser_cutting_mode_t &m = core.laserModes[3];
    m.speed = 6000;
    m.on_delay = 12;
    m.off_delay = 70000;
    m.pierce_type = 1;
    m.ramp_enabled = true;
    m.ramp_speed[0] = 0;
    m.ramp_speed[1] = 50;
    m.ramp_speed[2] = 100;
    m.ramp_duty[0] = 10;
    m.ramp_duty[1] = 40;
    m.ramp_duty[2] = 90;
    m.ramp_power[0] = 10;
    m.ramp_power[1] = 50;
    m.ramp_power[2] = 80;
    m.cut = {1.5, 1500, 5000, 50, 2, 1.2, -1.25, 0.0, 0.0, 0.0};
    m.pierce[1] = {3.0, 3000, 1000, 100, 1, 0.8, 2.0, 1.0, 0.0, 0.25};
    m.pierce[2] = {2.5, 600, 2000, 25, 9, 2.0, 0.5, 0.0, 0.0, 0.5};
    m.pierce[3] = {1.0, 300, 100, 10, 2, 0.5, 0.0, 0.0, 0.0, 0.75};
    return m;
}

// Node 1 of mode 3 up to R1: R0 = 1150 (height 1.5), the cut set, pierce1 (its time 250 ms),
// pierce2 (its unknown gas 9 has no code; its time 0: one pierce stage in use), the ramp flag
// and the mode number.
static QByteArray mode3Node1Head()
{
    return bytes({0x7E, 0x04, 0x00, 0xFF, 0x07, 0x88, 0x13, 0xFF, 0x07, 7,    0x1E, 0xFB, 0xFF,
                  0xB8, 0x0B, 0x00, 0xFF, 0x0F, 0xE8, 0x03, 0xFF, 0x0F, 5,    0xFA, 0x00, 0xD0,
                  0x07, 0x00, 0xE8, 0x03, 0x00, 0xC4, 0x09, 0x00, 0x33, 0x03, 0xD0, 0x07, 0xFF,
                  0x03, 0,    0x00, 0x00, 0xF4, 0x01, 0x00, 0x00, 0x00, 0x00, 1,    3});
}

// The three nodes of mode 3 sent for a G130 record of mode 3, by number or (-1) by the
// record's value; its pierce2 gas 9 is logged as unknown.
static QVector<QueuedNode> sendMode3(EncoderRig &rig, int mode = 3)
{
    std::unique_ptr<QCmdRec> record(makeModal(130, 3, 2));
    int counter = 1;
    QTest::ignoreMessage(QtWarningMsg, "LASER==CFG::Unknown Gas Type: 9");
    rig.encoder().sendLaserMode(record.get(), counter, mode);
    return takeNodes();
}

void TstZelInterpreterLaser::laserModeNodes()
{
    EncoderRig rig;
    laserTable(rig.core);
    mode3(rig.core);
    QCmdRec *record = makeModal(130, 3, 21);
    record->numNC = 17;
    QTest::ignoreMessage(QtWarningMsg, "LASER==CFG::Unknown Gas Type: 9");
    const QVector<QueuedNode> nodes = rig.encode(record, 8);
    QCOMPARE(nodes.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const cmdNodeGTech_t n = nodes[i].gtech();
        QCOMPARE(nodes[i].size(), 103);
        QCOMPARE(n.header.nodeCode, quint16(201));
        QCOMPARE(n.header.nodeNumber, 8 + i);
        QCOMPARE(n.header.nodeFlags, quint32(i + 1));
        QCOMPARE(n.header.numNC, 17);
        QCOMPARE(n.header.srcLine, 21);
        QCOMPARE(n.techCode, quint16(130));
    }
    // R1 = 1500 (initial height 5) in two bytes, the height 5000, 168, 97.
    QCOMPARE(dataOf(nodes[0].gtech()),
             mode3Node1Head() + bytes({0xDC, 0x05, 0x88, 0x13, 0x00, 168, 97}));
    // Pierce3 (time 0), the delays (70000 keeps its low 16 bits), the ramp speeds
    // 0, 327680, 655360, duties 205, 819, 1843, powers 205, 1024, 1638 and the slopes
    // 614, 1024, 819 and 614 times 2^24 / 327680.
    QCOMPARE(dataOf(nodes[1].gtech()),
             bytes({0xE8, 0x03, 0x00, 0x99, 0x01, 0x64, 0x00, 0x99, 0x01, 7,    0x00, 0x00, 0x00,
                    0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x70, 0x11, 0x00, 0x00, 0x00, 0x00,
                    0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x0A, 0x00, 0xCD, 0x00, 0x33, 0x03, 0x33,
                    0x07, 0xCD, 0x00, 0x00, 0x04, 0x66, 0x06, 0xCC, 0x7A, 0x00, 0x00, 0xCC, 0xCC,
                    0x00, 0x00, 0xCC, 0xA3, 0x00, 0x00, 0xCC, 0x7A, 0x00, 0x00}));
    // Pressures 1200, 800, 2000, 500; G-variables 8551 (1500 W), 8552 (40 %), 8553 (0.6 bar of
    // gas 2) and the code of gas 2.
    QCOMPARE(dataOf(nodes[2].gtech()), bytes({0xB0, 0x04, 0x20, 0x03, 0xD0, 0x07, 0xF4, 0x01, 0xFF,
                                              0x07, 0x66, 0x06, 0x58, 0x02, 7}));
}

void TstZelInterpreterLaser::laserModeReferenceWidthFollowsTheFirmware()
{
    EncoderRig rig;
    laserTable(rig.core);
    rig.core.firmware = 16.5;
    mode3(rig.core);
    const QVector<QueuedNode> nodes = sendMode3(rig);
    QCOMPARE(nodes.size(), 3);
    QCOMPARE(dataOf(nodes[0].gtech()),
             mode3Node1Head() + bytes({0xDC, 0x05, 0x00, 0x00, 0x88, 0x13, 0x00, 168, 97}));
}

void TstZelInterpreterLaser::laserModeChangedInPlaceOffLaserTables()
{
    EncoderRig rig;
    laserTable(rig.core);
    rig.core.machine = 2;
    mode3(rig.core);
    const QVector<QueuedNode> nodes = sendMode3(rig, -1);
    const laser_cutting_mode_t &m = rig.core.laserModes[3];
    QCOMPARE(m.ramp_enabled, false);
    QCOMPARE(m.pierce_type, 0);
    QCOMPARE(int(m.cut.power), 100);
    QCOMPARE(nodes.size(), 3);
    const QByteArray node1 = dataOf(nodes[0].gtech());
    // Cut power 100 W: 136; no pierce stage in use: pierce1's time is 0.
    QCOMPARE(node1.mid(3, 2), bytes({136, 0}));
    QCOMPARE(node1.mid(23, 2), bytes({0, 0}));
}

void TstZelInterpreterLaser::dieBoardSendsThePierce3Time()
{
    EncoderRig rig;
    laserTable(rig.core);
    rig.core.dieBoard = 1;
    rig.core.variables[11990] = 20000;
    rig.core.variables[11991] = 2;
    mode3(rig.core);
    const QVector<QueuedNode> nodes = sendMode3(rig);
    QCOMPARE(nodes.size(), 3);
    // R0 = 20000 - 10000 x 1.5 / 2 = 12500; pierce2's time stays 0.
    const QByteArray node1 = dataOf(nodes[0].gtech());
    QCOMPARE(node1.mid(0, 3), bytes({0xD4, 0x30, 0x00}));
    QCOMPARE(node1.mid(41, 2), bytes({0, 0}));
    // Pierce3's 750 ms although one pierce stage is in use.
    QCOMPARE(dataOf(nodes[1].gtech()).mid(10, 2), bytes({0xEE, 0x02}));
}

void TstZelInterpreterLaser::dieBoardWithoutHeightScaleTakesTheCalibration()
{
    EncoderRig rig;
    laserTable(rig.core);
    rig.core.dieBoard = 1;
    rig.core.variables[11990] = 20000;
    rig.core.variables[11991] = 0;
    mode3(rig.core);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Laser die board: no height scale"));
    const QVector<QueuedNode> nodes = sendMode3(rig);
    QCOMPARE(nodes.size(), 3);
    QCOMPARE(dataOf(nodes[0].gtech()).mid(0, 3), bytes({0x7E, 0x04, 0x00}));
}

void TstZelInterpreterLaser::missingModeSendsAnEmptyMode()
{
    EncoderRig rig;
    laserTable(rig.core);
    std::unique_ptr<QCmdRec> record(makeModal(130, 42, 2));
    int counter = 1;
    rig.encoder().sendLaserMode(record.get(), counter, -1);
    QVERIFY(rig.core.laserModes.contains(42));
    const QVector<QueuedNode> nodes = takeNodes();
    QCOMPARE(nodes.size(), 3);
    // Height 0 gives the calibration's first value 1000; gas type 0 the code of the other
    // types (3); everything else of the mode is 0.
    QByteArray node1(58, '\0');
    node1.replace(0, 3, bytes({0xE8, 0x03, 0x00}));
    node1[9] = 3;
    node1[22] = 3;
    node1[40] = 3;
    node1[49] = 1;
    node1[50] = 42;
    node1.replace(51, 7, bytes({0xDC, 0x05, 0x88, 0x13, 0x00, 168, 97}));
    QCOMPARE(dataOf(nodes[0].gtech()), node1);
    QByteArray node2(62, '\0');
    node2[9] = 3;
    QCOMPARE(dataOf(nodes[1].gtech()), node2);
    // The gas codes of type 0 (the others) and the G-variables.
    QCOMPARE(dataOf(nodes[2].gtech()),
             bytes({0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0x07, 0x66, 0x06, 0x58, 0x02, 7}));
}

void TstZelInterpreterLaser::equalRampSpeedsGiveFlatSlopes()
{
    EncoderRig rig;
    laserTable(rig.core);
    laser_cutting_mode_t &m = mode3(rig.core);
    m.ramp_speed[1] = 0;
    m.ramp_speed[2] = 0;
    const QVector<QueuedNode> nodes = sendMode3(rig);
    QCOMPARE(nodes.size(), 3);
    QCOMPARE(dataOf(nodes[1].gtech()).mid(46, 16), QByteArray(16, '\0'));
}

void TstZelInterpreterLaser::noPowerScaleGivesNoRampPower_data()
{
    QTest::addColumn<double>("nominal");
    QTest::newRow("none") << 0.0;
    // Rounds to 0: no division either.
    QTest::newRow("0.4 W") << 0.4;
}

void TstZelInterpreterLaser::noPowerScaleGivesNoRampPower()
{
    QFETCH(double, nominal);
    EncoderRig rig;
    laserTable(rig.core);
    rig.core.variables[8295] = nominal;
    mode3(rig.core);
    const QVector<QueuedNode> nodes = sendMode3(rig);
    QCOMPARE(nodes.size(), 3);
    const QByteArray node2 = dataOf(nodes[1].gtech());
    // The duties and their slopes stand; the powers and theirs are 0.
    QCOMPARE(node2.mid(34, 6), bytes({0xCD, 0x00, 0x33, 0x03, 0x33, 0x07}));
    QCOMPARE(node2.mid(40, 6), QByteArray(6, '\0'));
    QCOMPARE(node2.mid(46, 8), bytes({0xCC, 0x7A, 0x00, 0x00, 0xCC, 0xCC, 0x00, 0x00}));
    QCOMPARE(node2.mid(54, 8), QByteArray(8, '\0'));
}

void TstZelInterpreterLaser::valuesBeyondTheirFieldsAreSentAsTheBound()
{
    EncoderRig rig;
    laserTable(rig.core);
    laser_cutting_mode_t &m = mode3(rig.core);
    m.pierce_type = 3;
    m.pierce[3].height = 9000.0; // 9,000,000 thousandths: beyond 24 bits
    m.pierce[3].time = 70.0;     // 70,000 ms: beyond 16 bits
    m.ramp_duty[2] = 5000;       // 5000 x 50 x 0.4095 = 102375
    const QVector<QueuedNode> nodes = sendMode3(rig);
    QCOMPARE(nodes.size(), 3);
    const QByteArray node2 = dataOf(nodes[1].gtech());
    QCOMPARE(node2.mid(0, 3), bytes({0xFF, 0xFF, 0x7F}));
    QCOMPARE(node2.mid(10, 2), bytes({0xFF, 0xFF}));
    QCOMPARE(node2.mid(38, 2), bytes({0xFF, 0xFF}));
}

void TstZelInterpreterLaser::laserModeWithoutRecord()
{
    EncoderRig rig;
    laserTable(rig.core);
    int counter = 0;
    rig.encoder().sendLaserMode(nullptr, counter, 5);
    QCOMPARE(counter, 3);
    const QVector<QueuedNode> nodes = takeNodes();
    QCOMPARE(nodes.size(), 3);
    for (const QueuedNode &n : nodes) {
        QCOMPARE(n.header().numNC, 0);
        QCOMPARE(n.header().srcLine, 0);
        QVERIFY(!n.header().prgState);
    }
    QCOMPARE(quint8(dataOf(nodes[0].gtech()).at(50)), quint8(5));
}

void TstZelInterpreterLaser::firstLineOfACuttingRun()
{
    EncoderRig rig;
    laserTable(rig.core);
    rig.core.laserModeNumber = 6;
    std::unique_ptr<QCmdRec> record(makeModal(131, 0, 2));
    record->state.processCode = 135;
    int counter = 0;
    rig.encoder().sendFirstLine(record.get(), counter);
    // The current mode's three nodes, M71 and the beam on: one number each.
    const QVector<QueuedNode> nodes = takeNodes();
    QCOMPARE(nodes.size(), 5);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(nodes[i].header().nodeNumber, i);
    QCOMPARE(counter, 5);
    QCOMPARE(nodes[3].tech().techCode, quint16(2071));
    QCOMPARE(nodes[4].gtech().techCode, quint16(131));
    QCOMPARE(dataOf(nodes[4].gtech()), bytes({100, 0, 1, 0, 43, 2}));
}

ZEL_TEST(TstZelInterpreterLaser)
#include "tst_zelinterpreter_laser.moc"
