// The staged configuration push run by hand against the recording coordinator: the ROM image
// check and flashing, the work-offset block, the order of the stages and their groups, the end
// of the push; the version wait, the simulator, the short re-send and a bad ROM image.
#include <support/packetrig.h>
#include "pushrig.h"

#include <core/crc.h>
#include <motion/ctfifo.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <atomic>
#include <functional>
#include <thread>

namespace
{

const QVector<quint16> RomSize9{20, 9, 0};

QByteArray payloadBytes(std::initializer_list<int> list)
{
    QByteArray out;
    for (int b : list)
        out.append(char(b));
    return out;
}

// Hands the board's ROM CRC reply ('M' 'R') to the drain, as the link does.
void replyRomCrc(ZelCNC &cnc, quint16 crc)
{
    const QByteArray p = frame('M', payloadBytes({'R', crc & 0xFF, crc >> 8}));
    FromCore.append(
        cmd2core_t::newBoardPacket(reinterpret_cast<const quint8 *>(p.constData()), p.size()),
        false);
    cnc.checkFifo();
}

QList<DeviceCommand> commandsOf(const PushCore &cnc, int command)
{
    QList<DeviceCommand> out;
    for (const DeviceCommand &c : cnc.deviceCommands()) {
        if (c.command == command)
            out << c;
    }
    return out;
}

// What each stage from 6 on calls, in order, as the push's table gives it.
using Step = std::function<void(PushCore &)>;
struct StageCalls {
    int stage;
    QList<Step> steps;
};

QList<StageCalls> stageTable()
{
    return {
        {6, {[](PushCore &c) { c.sendSpindleModbus(); }}},
        {7, {[](PushCore &c) { c.sendResetQX5Pid(); }, [](PushCore &c) { c.sendPLCEvents(0); }}},
        {8, {[](PushCore &c) { c.sendPLCPidTasks(true); }}},
        {9, {[](PushCore &c) { c.sendPLCPidCfg(); }}},
        {10, {[](PushCore &c) { c.sendHardLimits(); }}},
        {11, {[](PushCore &c) { c.thcConfigure(); }}},
        {12, {[](PushCore &c) { c.configureSoftLimits(); }}},
        {13, {}},
        {14, {[](PushCore &c) { c.updateLaserCfg(); }}},
        {15, {[](PushCore &c) { c.sendInputMPGs(); }}},
        {16, {[](PushCore &c) { c.configureShoulder5x(); }}},
        {17, {[](PushCore &c) { c.configure11(); }}},
        {18, {[](PushCore &c) { c.configure12_1(); }}},
        {19,
         {[](PushCore &c) { c.sendTangentKnifeConfig(); },
          [](PushCore &c) { c.sendHControlConfig(); }, [](PushCore &c) { c.sendMotorSmooth(); }}},
        {20, {[](PushCore &c) { c.sendZelTimers(); }, [](PushCore &c) { c.sendQX5PidData(); }}},
        {21, {[](PushCore &c) { c.sendQX5Encoders(); }, [](PushCore &c) { c.sendQX5DacOffset(); }}},
        {22,
         {[](PushCore &c) { c.sendQX5EncoderMulDiv(); }, [](PushCore &c) { c.sendQX15Config(); }}},
        {23,
         {[](PushCore &c) { c.sendIOMappingCfg(); }, [](PushCore &c) { c.sendADCMappingCfg(); }}},
        {24, {[](PushCore &c) { c.configure13(); }}},
    };
}

// Work offsets of rows 0 to 9 (G-variables 5221 + 20 row + axis) and the axes' steps per unit.
void setUpWorkOffsets(ZelCNC &cnc)
{
    const double steps[8] = {100, 200, 400, 10, 20, 40, 1, 2};
    for (int axis = 0; axis < 8; ++axis)
        cnc.axisPulsesPerUnit[size_t(axis)] = steps[axis];
    for (int row = 0; row < 10; ++row) {
        for (int axis = 0; axis < 8; ++axis)
            cnc.setVariable(5221 + 20 * row + axis, row + 0.25 * axis + 0.125);
    }
}

// Runs stages 0 to 2 of a push with the board answering `crc`; the push then waits at stage 3.
void runToStage3(PushCore &cnc, quint16 crc)
{
    cnc.configure();
    cnc.doConfigureStage();
    replyRomCrc(cnc, crc);
}

} // namespace

class TstZelCNCPush : public QObject
{
    Q_OBJECT

private slots:
    void stageZeroAsksUntilTheBoardAnswers();
    void equalCrcSkipsTheFlashing();
    void differentCrcFlashesTheImage();
    void withoutSkipTheImageIsAlwaysFlashed();
    void crcOfEitherForm_data();
    void crcOfEitherForm();
    void crcReplyOutsideAPush();
    void stagesThreeToFive();
    void stepPulseCarriesTheFormat_data();
    void stepPulseCarriesTheFormat();
    void stagesInOrderAndTheEnd();
    void firmwareBelow17SendsNoQX15Records();
    void etherCatStage();
    void basicSetUp();
    void displaysAndHandWheels();
    void displaysWhileTheWriterChangesItems();
    void firmwareRangeFlag_data();
    void firmwareRangeFlag();
    void unknownFirmwareAsksForTheVersion();
    void simulatorEndsOnTheFirstTick();
    void progressBoxOnTheBoardLink();
    void shortSequence();
    void stagesThirtyMsApart();
    void saveCfg1();
    void missingImage_data();
    void missingImage();
    void missingImageWhenFlashingGoesOn();
};

void TstZelCNCPush::stageZeroAsksUntilTheBoardAnswers()
{
    PushProfile profile;
    MessageCollector messages;
    PushCore cnc;
    setUpPush(cnc);
    cnc.configure();
    cnc.doConfigureStage();
    QCOMPARE(cnc.mailbox(), QList<QVector<quint16>>{RomSize9});
    QCOMPARE(cnc.configureStage(), 0);
    cnc.doConfigureStage();
    QCOMPARE(cnc.mailbox(), (QList<QVector<quint16>>{RomSize9, RomSize9}));
    QCOMPARE(cnc.configureStage(), 0);
    QCOMPARE(cnc.expectedRomCrc(), quint16(0x79C8));
    QVERIFY(messages.texts().isEmpty());
}

void TstZelCNCPush::equalCrcSkipsTheFlashing()
{
    PushProfile profile;
    PushCore cnc;
    setUpPush(cnc);
    runToStage3(cnc, 0x79C8);
    QCOMPARE(cnc.configureStage(), 3);
    QCOMPARE(cnc.boardRomCrc(), quint16(0x79C8));
    QVERIFY(commandsOf(cnc, 62).isEmpty());
}

void TstZelCNCPush::differentCrcFlashesTheImage()
{
    PushProfile profile(6, wholeBlockImage());
    PushCore cnc;
    setUpPush(cnc);
    runToStage3(cnc, 0x1234);
    QCOMPARE(cnc.configureStage(), 1);
    cnc.clearTrace();
    // One 128-byte block at sector 8192 / 128 = 64.
    cnc.doConfigureStage();
    QCOMPARE(cnc.configureStage(), 1);
    QByteArray block = payloadBytes({64, 0, 128, 0}) + QByteArray("123456789");
    block += QByteArray(128 - 9, '\0');
    QCOMPARE(cnc.deviceCommands().size(), 1);
    QCOMPARE(cnc.deviceCommands()[0].command, 62);
    QCOMPARE(cnc.deviceCommands()[0].payload, block);
    // The image is exhausted: nothing sent, stage 2 next, which ends the write.
    cnc.clearTrace();
    cnc.doConfigureStage();
    QVERIFY(cnc.deviceCommands().isEmpty());
    QCOMPARE(cnc.configureStage(), 2);
    QCOMPARE(cnc.romImageSize(), 128);
    cnc.doConfigureStage();
    QCOMPARE(cnc.deviceCommands().size(), 1);
    QCOMPARE(cnc.deviceCommands()[0].command, 62);
    QCOMPARE(cnc.deviceCommands()[0].payload, payloadBytes({0xFF, 0xFF, 0, 0}));
    QCOMPARE(cnc.configureStage(), 3);
}

void TstZelCNCPush::withoutSkipTheImageIsAlwaysFlashed()
{
    PushProfile profile(6, wholeBlockImage());
    PushCore cnc;
    setUpPush(cnc, 17.005, 0);
    cnc.configure();
    cnc.doConfigureStage();
    QCOMPARE(cnc.configureStage(), 1);
    QVERIFY(cnc.records().isEmpty());
    cnc.doConfigureStage();
    QCOMPARE(commandsOf(cnc, 62).size(), 1);
}

void TstZelCNCPush::crcOfEitherForm_data()
{
    QTest::addColumn<int>("reply");
    QTest::addColumn<int>("stage");
    QTest::addColumn<int>("expected");
    // "123456789": Fast_CRC16 0x79C8, CRC-16/XMODEM 0x31C3; a board may answer either.
    QTest::newRow("the program's own CRC") << 0x79C8 << 3 << 0x79C8;
    QTest::newRow("CRC-16/XMODEM") << 0x31C3 << 3 << 0x31C3;
    QTest::newRow("another image") << 0x1234 << 1 << 0x79C8;
}

void TstZelCNCPush::crcOfEitherForm()
{
    QFETCH(int, reply);
    QFETCH(int, stage);
    QFETCH(int, expected);
    PushProfile profile;
    PushCore cnc;
    setUpPush(cnc);
    QCOMPARE(int(cnc.crcRomFs(quint16(reply))), expected);
    runToStage3(cnc, quint16(reply));
    QCOMPARE(cnc.configureStage(), stage);
    QCOMPARE(int(cnc.expectedRomCrc()), expected);
}

void TstZelCNCPush::crcReplyOutsideAPush()
{
    PushProfile profile;
    PushCore cnc;
    setUpPush(cnc);
    QVERIFY(cnc.askRomFsCRC());
    replyRomCrc(cnc, 0x79C8);
    QCOMPARE(cnc.romCrcMismatches(), 0);
    replyRomCrc(cnc, 0x1234);
    QCOMPARE(cnc.romCrcMismatches(), 1);
    QCOMPARE(cnc.configureStage(), 0);
    QCOMPARE(cnc.expectedRomCrc(), quint16(0x79C8));
}

void TstZelCNCPush::stagesThreeToFive()
{
    PushProfile profile;
    PushCore cnc;
    setUpPush(cnc);
    setUpWorkOffsets(cnc);
    cnc.pulse_width = 0x1C5; // bits 0..5 0x05, bits 6..8 7
    cnc.pulse_format = 2;
    cnc.pulse_parameter3 = 9;
    runToStage3(cnc, 0x79C8);
    cnc.clearTrace();

    cnc.doConfigureStage();
    QCOMPARE(cnc.deviceCommands().size(), 2);
    QCOMPARE(cnc.deviceCommands()[0].command, 88);
    QCOMPARE(cnc.deviceCommands()[0].payload, payloadBytes({1, 0x05, (7 << 3) | 2, 9}));
    QCOMPARE(cnc.deviceCommands()[1].command, 65);
    QCOMPARE(cnc.deviceCommands()[1].payload, payloadBytes({1}));
    QVERIFY(cnc.registry().plcPushTimer()->isActive());
    QCOMPARE(cnc.registry().plcPushTimer()->interval(), 50);

    // Stage 4: block 32 of rows 0 to 3, then the end marker.
    cnc.clearTrace();
    QVERIFY(cnc.workOffsetWritePending());
    cnc.doConfigureStage();
    QVERIFY(!cnc.workOffsetWritePending());
    QByteArray block = payloadBytes({32, 0, 128, 0});
    const double steps[8] = {100, 200, 400, 10, 20, 40, 1, 2};
    for (int row = 0; row < 4; ++row) {
        for (int axis = 0; axis < 8; ++axis)
            block += le32(qint32(std::lround((row + 0.25 * axis + 0.125) * steps[axis])));
    }
    QCOMPARE(block.size(), 132);
    // Row 1, axis 2: (1 + 0.5 + 0.125) x 400 = 650.
    QCOMPARE(block.mid(4 + 4 * (8 + 2), 4), le32(650));
    // Row 0, axis 6: 1.625 x 1 rounds half away from zero to 2.
    QCOMPARE(block.mid(4 + 4 * 6, 4), le32(2));
    QCOMPARE(cnc.deviceCommands().size(), 2);
    QCOMPARE(cnc.deviceCommands()[0].command, 62);
    QCOMPARE(cnc.deviceCommands()[0].payload, block);
    QCOMPARE(cnc.deviceCommands()[1].payload, payloadBytes({0xFF, 0xFF, 0, 0}));
    // At stage 5 the CRC reply changes nothing.
    QCOMPARE(cnc.configureStage(), 5);
    replyRomCrc(cnc, 0x1234);
    QCOMPARE(cnc.configureStage(), 5);

    cnc.clearTrace();
    cnc.doConfigureStage();
    QCOMPARE(cnc.deviceCommands().size(), 1);
    QCOMPARE(cnc.deviceCommands()[0].command, 62);
    QCOMPARE(cnc.deviceCommands()[0].payload, payloadBytes({0xFF, 0xFF, 0, 0}));
    QCOMPARE(cnc.configureStage(), 6);
}

// Each stage from 6 on sends what its senders send when they are called by hand, in the order
// of the table; the last stages and the end are checked record by record.
void TstZelCNCPush::stepPulseCarriesTheFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("code");
    // Width 107 = 3 | 5 << 3 | 1 << 6: byte 1 is 107 & 0x3F, byte 2 the format with bits 6..8
    // of the width in its bits 3..5.
    QTest::newRow("cw-ccw") << "cw-ccw" << 1;
    QTest::newRow("pulse-dir") << "pulse-dir" << 3;
}

void TstZelCNCPush::stepPulseCarriesTheFormat()
{
    QFETCH(QString, format);
    QFETCH(int, code);
    PushCore cnc;
    cnc.pulse_parameter3 = 9;
    // The format the profile's reader takes goes out with the next push's step pulse record.
    KXmlItem item;
    item.setAttribute(QStringLiteral("name"), QStringLiteral("controller-pulse-format"));
    cnc.readCfgTextValue(&item, format);
    cnc.pulse_width = 107;
    cnc.sendStepPulseConfig();
    const QByteArray expected = payloadBytes({1, 43, code | 8, 9});
    QCOMPARE(cnc.deviceCommands().size(), 1);
    QCOMPARE(cnc.deviceCommands()[0].command, 88);
    QCOMPARE(cnc.deviceCommands()[0].payload, expected);

    // A settings page's width and format are kept for the next push too.
    cnc.clearTrace();
    cnc.setPulseWidth(107, 4 - code);
    cnc.sendStepPulseConfig();
    const QByteArray changed = payloadBytes({1, 43, (4 - code) | 8, 9});
    QCOMPARE(cnc.deviceCommands().size(), 2);
    QCOMPARE(cnc.deviceCommands()[0].payload, changed);
    QCOMPARE(cnc.deviceCommands()[1].payload, changed);
    QCOMPARE(cnc.pulse_format, 4 - code);
}

void TstZelCNCPush::stagesInOrderAndTheEnd()
{
    PushProfile profile;
    PushHelpers helpers;
    MessageCollector messages;
    PushCore cnc;
    PushCore reference;
    for (PushCore *c : {&cnc, &reference}) {
        setUpPush(*c);
        setUpWorkOffsets(*c);
        runToStage3(*c, 0x79C8);
        for (int s = 3; s < 6; ++s)
            c->doConfigureStage();
    }
    QCOMPARE(cnc.configureStage(), 6);
    for (const StageCalls &stage : stageTable()) {
        cnc.clearTrace();
        reference.clearTrace();
        cnc.doConfigureStage();
        for (const Step &step : stage.steps)
            step(reference);
        QCOMPARE(cnc.configureStage(), stage.stage + 1);
        QCOMPARE(cnc.trace(), reference.trace());
        if (stage.stage == 11)
            QCOMPARE(cnc.notes, QStringList{"thcConfigure"});
        if (stage.stage == 17)
            QVERIFY(cnc.mailbox().contains(QVector<quint16>({1200, 0, 0})));
    }
    QVERIFY(cnc.notConfigured());

    cnc.clearTrace();
    cnc.doConfigureStage();
    QCOMPARE(cnc.mailbox(), QList<QVector<quint16>>{RomSize9});
    QCOMPARE(cnc.configureStage(), 26);
    QVERIFY(cnc.configureStageTimer()->isActive());

    // The end.
    cnc.clearTrace();
    cnc.setVariable(7390, 0);
    cnc.doConfigureStage();
    QVERIFY(!cnc.configureStageTimer()->isActive());
    QVERIFY(!cnc.notConfigured());
    QCOMPARE(cnc.getFVariable(7390), 1.0);
    // The forced-homing check, the version request (device command 86, payload 0), the
    // encoder multipliers once more and the tool number.
    reference.clearTrace();
    reference.sendQX5EncoderMulDiv();
    QCOMPARE(cnc.trace(), QStringList({"checkForcedHoming 0", "record 9300 6003 02005600"}) +
                              reference.trace() + QStringList{"configureToolNumber"});
    QCOMPARE(helpers.flatbedInits, 1);
    QVERIFY(cnc.softPlcStartPending);
    QVERIFY(cnc.dncLineTimer()->isActive());
    QVERIFY(messages.texts().isEmpty());
}

// Whether a mailbox record (short or long) of `code` was written.
static bool sentCode(const PushCore &cnc, int code)
{
    for (const VariableWrite &w : cnc.writes()) {
        if (w.slave == 2 && w.first == 212 && !w.values.isEmpty() && w.values[0] == code)
            return true;
    }
    return false;
}

void TstZelCNCPush::firmwareBelow17SendsNoQX15Records()
{
    PushProfile profile;
    for (double firmware : {16.009, 17.005}) {
        PushCore cnc;
        PushCore reference;
        setUpPush(cnc, firmware);
        setUpPush(reference, firmware);
        cnc.configure12_5();
        reference.sendQX5EncoderMulDiv();
        if (firmware < 17) {
            QCOMPARE(cnc.trace(), reference.trace());
        } else {
            reference.sendQX15Config();
            QCOMPARE(cnc.trace(), reference.trace());
        }
        QCOMPARE(sentCode(cnc, 8192), firmware >= 17);
    }
}

void TstZelCNCPush::etherCatStage()
{
    PushProfile profile;
    PushCore cnc;
    setUpPush(cnc);
    cnc.ecat_enabled = 1;
    cnc.xml_cfg.qx7_overspeed_g0 = true;
    cnc.xml_cfg.overspeed_2x = true;
    cnc.configure12_2();
    QCOMPARE(cnc.notes,
             (QStringList{"sendTangentKnifeConfig", "sendHControlConfig", "sendECATCmd 71"}));
    QCOMPARE(cnc.interpolation_period.load(), 0.00025);
    QVERIFY(!cnc.xml_cfg.qx7_overspeed_g0);
    QVERIFY(!cnc.xml_cfg.overspeed_2x.load());
}

// The board variables of the basic machine set-up, after the link set-up and the firmware flag.
void TstZelCNCPush::basicSetUp()
{
    PushProfile profile;
    PushCore cnc;
    setUpPush(cnc);
    cnc.addItem(QStringLiteral("cnc-probe-sensor-number"), 12.0);
    cnc.addItem(QStringLiteral("cnc-probe-sensor-inversion"), 1.0);
    cnc.addItem(QStringLiteral("cnc-tool-length-sensor-number"), 13.0);
    cnc.addItem(QStringLiteral("cnc-surface-sensor-number"), 70000.0);
    cnc.setVariable(5220, 2.5);
    cnc.axisPulsesPerUnit[2] = 1000;
    cnc.setVariable(5490, 100.0005);
    cnc.pid_channels[1].pid_configured = 1;
    cnc.pid_channels[6].pid_configured = 1;
    for (int axis = 0; axis < 8; ++axis) {
        cnc.axisPulsesPerUnit[size_t(axis)] = axis == 2 ? 1000 : 10;
        cnc.setVariable(5471 + axis, -1.5 * axis);
    }
    cnc.motor_matrix[0] = 3;
    cnc.motor_matrix[3] = 0x10;
    cnc.cncVariables.append({2, 200, 17});
    cnc.configure11();

    const QList<VariableWrite> w = cnc.writes();
    QCOMPARE(w.size(), 7);
    QCOMPARE(w[0].first, 212);
    QCOMPARE(w[0].values, QVector<quint16>({1200, 0, 0}));
    // The bound board variable.
    QCOMPARE(w[1].first, 200);
    QCOMPARE(w[1].values, QVector<quint16>{17});
    // Sensors (low 16 bits: 70000 gives 4464) and G-variable 5220 rounded half away from zero.
    QCOMPARE(w[2].first, 16);
    QCOMPARE(w[2].mask, 0x7Fu);
    QCOMPARE(w[2].values, QVector<quint16>({12, 1, 13, 0, 4464, 0, 3}));
    // The surface sensor width in Z steps: 100000.5 rounds to 100001 = 0x186A1.
    QCOMPARE(w[3].first, 24);
    QCOMPARE(w[3].mask, 3u);
    QCOMPARE(w[3].values, QVector<quint16>({0x86A1, 1}));
    QCOMPARE(w[4].first, 129);
    QCOMPARE(w[4].values, QVector<quint16>{(1 << 1) | (1 << 6)});
    // The tool-length sensor position: axis a at -1.5 a units, 10 steps per unit (Z 1000).
    QCOMPARE(w[5].first, 96);
    QCOMPARE(w[5].mask, 0xFFFFu);
    QVector<quint16> positions;
    const qint32 steps[8] = {0, -15, -3000, -45, -60, -75, -90, -105};
    for (qint32 s : steps)
        positions << quint16(quint32(s) & 0xFFFF) << quint16(quint32(s) >> 16);
    QCOMPARE(w[5].values, positions);
    QCOMPARE(w[6].first, 112);
    QCOMPARE(w[6].mask, 0xFFu);
    QCOMPARE(w[6].values, QVector<quint16>({3, 1, 2, 0x10, 4, 5, 6, 7}));
}

void TstZelCNCPush::displaysAndHandWheels()
{
    PushProfile profile;
    PushCore cnc;
    cnc.addItem(QStringLiteral("with-pname"), 1.0)
        ->setAttribute(QStringLiteral("pname"), QStringLiteral("P1"));
    cnc.addItem(QStringLiteral("without-pname"), 1.0);
    cnc.configure12_1();
    QCOMPARE(cnc.notes, QStringList{"updateDisplay with-pname"});
    QCOMPARE(cnc.writes().size(), 1);
    QCOMPARE(cnc.writes()[0].first, 255);
    QCOMPARE(cnc.writes()[0].mask, 4u);
    cnc.clearTrace();
    cnc.mpg_wheels.append(ZelPendant());
    cnc.configure12_1();
    const QList<VariableWrite> w = cnc.writes();
    QCOMPARE(w.size(), 2);
    QCOMPARE(w[1].first, 120);
    QCOMPARE(w[1].mask, 0xFFFFu);
    QCOMPARE(w[1].values, QVector<quint16>(16, 0));
}

// The configuration writer's thread adds and removes items of the variables document while it
// refreshes it (a G-variable the soft PLC stored, a string variable); the push may show the
// document's displays at the same time. Each walk sees the document whole: the one item with a
// "pname", never an item half made or already gone.
void TstZelCNCPush::displaysWhileTheWriterChangesItems()
{
    PushProfile profile;
    PushCore cnc;
    cnc.addItem(QStringLiteral("with-pname"), 1.0)
        ->setAttribute(QStringLiteral("pname"), QStringLiteral("P1"));
    std::atomic<bool> walked{false};
    std::atomic<bool> written{false};
    std::thread writer([&] {
        while (!walked.load())
            std::this_thread::yield();
        for (int i = 0; i < 400; ++i) {
            const QString name = QStringLiteral("cnc-gvariable-%1").arg(20000 + i);
            cnc.addItem(name, double(i));
            if (i % 2 == 1)
                cnc.removeItem(QStringLiteral("cnc-gvariable-%1").arg(20000 + i - 1));
        }
        written = true;
    });
    int walks = 0;
    QStringList wrong;
    while (!written.load() || walks < 2) {
        cnc.clearTrace();
        cnc.configure12_1();
        if (cnc.notes != QStringList{"updateDisplay with-pname"})
            wrong << cnc.notes.join(QLatin1Char(','));
        ++walks;
        walked = true;
    }
    writer.join();
    QCOMPARE(wrong, QStringList());
    // What the writer left: the odd items, each with its own value.
    QCOMPARE(cnc.getItem(QStringLiteral("cnc-gvariable-20398")), nullptr);
    QVERIFY(cnc.getItem(QStringLiteral("cnc-gvariable-20399")));
    QCOMPARE(cnc.getItemValue(QStringLiteral("cnc-gvariable-20399")), 399.0);
}

void TstZelCNCPush::firmwareRangeFlag_data()
{
    QTest::addColumn<double>("firmware");
    QTest::addColumn<int>("flag");
    QTest::newRow("16.5") << 16.5 << 0;
    QTest::newRow("15.1") << 15.1 << 1;
    QTest::newRow("15.0545 itself") << 15.0545 << 0;
    QTest::newRow("17.005") << 17.005 << 0;
}

void TstZelCNCPush::firmwareRangeFlag()
{
    QFETCH(double, firmware);
    QFETCH(int, flag);
    PushProfile profile;
    PushCore cnc;
    setUpPush(cnc, firmware);
    cnc.configure11();
    QCOMPARE(cnc.mailbox().value(0), QVector<quint16>({1200, quint16(flag), 0}));
    QCOMPARE(cnc.xml_cfg.firmware_range_flag, flag);
}

void TstZelCNCPush::unknownFirmwareAsksForTheVersion()
{
    PushProfile profile(6);
    PushCore cnc;
    setUpPush(cnc, 0);
    for (int round = 0; round < 2; ++round) {
        cnc.clearTrace();
        cnc.configure();
        cnc.doConfigureStage();
        QCOMPARE(cnc.deviceCommands().size(), 1);
        QCOMPARE(cnc.deviceCommands()[0].command, 86);
        QCOMPARE(cnc.deviceCommands()[0].payload, payloadBytes({0}));
        QVERIFY(!cnc.configureStageTimer()->isActive());
        QVERIFY(cnc.configureTimer()->isActive());
        QCOMPARE(cnc.configureTimer()->interval(), 1000);
        QVERIFY(cnc.notConfigured());
    }
}

void TstZelCNCPush::simulatorEndsOnTheFirstTick()
{
    PushProfile profile(0);
    DialogsRecorder dialogs;
    PushCore cnc;
    setUpPush(cnc, 0);
    cnc.configure();
    cnc.doConfigureStage();
    QCOMPARE(cnc.getFVariable(7390), 1.0);
    QVERIFY(!cnc.notConfigured());
    // Nothing is configured; the simulator is asked its version once, without a retry.
    QCOMPARE(cnc.records().size(), 1);
    QCOMPARE(cnc.deviceCommands().size(), 1);
    QCOMPARE(cnc.deviceCommands()[0].command, 86);
    QCOMPARE(cnc.deviceCommands()[0].payload, payloadBytes({0}));
    QVERIFY(!cnc.configureStageTimer()->isActive());
    QVERIFY(!cnc.configureTimer()->isActive());
    QCOMPARE(dialogs.count("openProgress"), 0);
}

void TstZelCNCPush::progressBoxOnTheBoardLink()
{
    PushProfile profile(6, wholeBlockImage());
    DialogsRecorder dialogs;
    PushCore cnc;
    setUpPush(cnc, 17.005, 0);
    cnc.configure();
    // A second start keeps the box that is open.
    cnc.configure();
    QCOMPARE(dialogs.calls,
             QStringList{QStringLiteral("openProgress \nController configuration progress...\n")});
    while (cnc.configureStageTimer()->isActive())
        cnc.doConfigureStage();
    QCOMPARE(dialogs.count("incProgress"), 28);
    QCOMPARE(dialogs.count("closeProgress"), 1);
    QCOMPARE(cnc.getFVariable(7390), 1.0);
}

void TstZelCNCPush::shortSequence()
{
    PushProfile profile;
    PushHelpers helpers;
    PushCore cnc;
    setUpPush(cnc);
    cnc.setVariable(7072, 150);
    cnc.setVariable(7079, 120);
    cnc.configure1(0);
    QTRY_VERIFY(cnc.calibrationHCObject());
    const KCalibrationHC *made = cnc.calibrationHCObject();
    // Steps 0 to 7 are the groups, step 8 the two override ceilings; configure13 of step 7
    // sets the feed ceiling first.
    QCOMPARE(cnc.calls().filter("setMotionOverspeedG0"), QStringList{"setMotionOverspeedG0 120"});
    QCOMPARE(cnc.calls().filter("setMotionOverspeed 150").size(), 2);
    QCOMPARE(cnc.mailbox().first(), QVector<quint16>({1200, 0, 0}));
    // A second run makes no second calibration object.
    cnc.clear();
    cnc.configure1(0);
    QTRY_COMPARE(cnc.calls().filter("setMotionOverspeedG0").size(), 1);
    QCOMPARE(cnc.calibrationHCObject(), made);
}

// Each stage of the push and each step of the short re-send comes 30 ms after the one before:
// the timers that drive them tick at that interval from the start to the end.
void TstZelCNCPush::stagesThirtyMsApart()
{
    PushProfile profile(6, wholeBlockImage());
    PushCore cnc;
    setUpPush(cnc, 17.005, 0);
    cnc.configure();
    QTimer *stages = cnc.configureStageTimer();
    int ticks = 0;
    while (stages->isActive()) {
        QCOMPARE(stages->interval(), 30);
        QVERIFY(!stages->isSingleShot());
        cnc.doConfigureStage();
        ++ticks;
    }
    QCOMPARE(ticks, 28);
    QVERIFY(!cnc.notConfigured());

    PushHelpers helpers;
    QTimer *steps = cnc.configure1Timer();
    cnc.configure1(0);
    steps->stop();
    for (int step = 0; step <= 8; ++step) {
        cnc.configure1();
        if (step < 8) {
            QVERIFY(steps->isActive());
            QCOMPARE(steps->interval(), 30);
        }
    }
    QVERIFY(!steps->isActive());
}

void TstZelCNCPush::saveCfg1()
{
    PushCore cnc;
    cnc.saveCfg1();
    const QList<VariableWrite> w = cnc.writes();
    QCOMPARE(w.size(), 2);
    QCOMPARE(w[0].first, 255);
    QCOMPARE(w[0].mask, 4u);
    QCOMPARE(w[0].values, QVector<quint16>{0});
    QCOMPARE(w[1].first, 255);
    QCOMPARE(w[1].mask, 8u);
    QCOMPARE(w[1].values, QVector<quint16>{0});
}

void TstZelCNCPush::missingImage_data()
{
    QTest::addColumn<bool>("directory");
    QTest::addColumn<QString>("error");
    QTest::newRow("no file") << false << "Error:File does not exist: ";
    QTest::newRow("a directory in its place") << true << "Error opening File: ";
}

// Stage 0 asks on every tick and sends nothing; the board stays not configured.
void TstZelCNCPush::missingImage()
{
    QFETCH(bool, directory);
    QFETCH(QString, error);
    PushProfile profile(6, QByteArray());
    if (directory)
        QVERIFY(QDir().mkpath(profile.romPath()));
    MessageCollector messages;
    PushCore cnc;
    setUpPush(cnc);
    cnc.configure();
    for (int tick = 0; tick < 3; ++tick)
        cnc.doConfigureStage();
    QCOMPARE(cnc.configureStage(), 0);
    QVERIFY(cnc.records().isEmpty());
    QVERIFY(cnc.notConfigured());
    const QString text = error + profile.romPath();
    QCOMPARE(messages.texts(), (QStringList{text, text, text}));
    QCOMPARE(messages.messages().first().level, 1);
    QCOMPARE(int(cnc.crcRomFs(0x79C8)), 0);
}

void TstZelCNCPush::missingImageWhenFlashingGoesOn()
{
    PushProfile profile(6, QByteArray());
    MessageCollector messages;
    PushCore cnc;
    setUpPush(cnc, 17.005, 0);
    cnc.configure();
    cnc.doConfigureStage();
    cnc.doConfigureStage();
    QCOMPARE(cnc.configureStage(), 2);
    QVERIFY(cnc.records().isEmpty());
    QCOMPARE(messages.texts(),
             QStringList{QStringLiteral("Error:File does not exist: ") + profile.romPath()});
    cnc.doConfigureStage();
    QCOMPARE(commandsOf(cnc, 62).size(), 1);
    QCOMPARE(cnc.configureStage(), 3);
}

ZEL_TEST(TstZelCNCPush)
#include "tst_zelcnc_push.moc"
