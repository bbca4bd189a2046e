// The staged configuration push to the main board: 26 stages, one per 30 ms tick, from the
// PLC ROM image check to the configuration groups; the short nine-step re-send of the motion
// set-up; the ROM image and work-offset writes; the board's requests that restart a push.
#include <machine/machineshared.h>
#include <machine/zelcnc.h>

#include <core/crc.h>
#include <core/kglobal.h>
#include <core/kxmlconfig.h>
#include <core/numeric.h>
#include <machine/kflatbedcorrectionbase.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>
#include <machine/zelhelperfactories.h>
#include <motion/cmoving.h>
#include <motion/romimage.h>

#include <QDebug>
#include <QMutexLocker>
#include <cmath>

// configure() rewinds the stage number and starts the stage timer; doConfigureStage() then does
// the work of one stage per tick, and finishConfiguration() marks the board configured on the tick
// after the last stage. Stage 1 keeps its place until the ROM image is sent, and stage 0 may wait
// for romCrcReceived() to choose the next stage. configure1() runs the groups of stages 17 to 24
// again under its own timer and step counter. The image and work-offset writers send one block per
// call and keep their position in members between calls.
static const int StageMs = 30;
static const int RetryMs = 1000;
static const int LineDisplayMs = 50;
// Must equal the highest case in doConfigureStage(): a stage added above it would never run,
// because the push finishes as soon as the number passes this.
static const int LastStage = 25;
static const int LastShortStep = 8;

// Shared by the image blocks, the work-offset blocks and the end marker; the block number and size
// in the first four bytes tell them apart.
static const unsigned char DeviceRomWrite = 62;
static const unsigned char DeviceConfigurationStart = 65;
static const unsigned char DeviceStepPulse = 88;

static const int CurrentLineVariable = 6063;
static const unsigned short RomSizeCode = 20;
static const unsigned short FirmwareRangeCode = 1200;
// The image starts at flash byte 8192 whatever the block size.
static const int RomFlashOffset = 8192;
static const int WorkOffsetRows = 16;
static const int WorkOffsetRowsPerBlock = 4;
// Rows from this one up to WorkOffsetRows are written as zeros.
static const int WorkOffsetRowsKept = 10;
static const int WorkOffsetFirstVariable = 5221;
static const int WorkOffsetRowStride = 20;
// 4 rows of 8 axes at 4 bytes each: 4 * 8 * 4 = 128. It has to change together with
// WorkOffsetRowsPerBlock.
static const int WorkOffsetBlockBytes = 128;

// Low word first: 70000 goes out as 4464 and then 1, and -2 as 0xFFFE and then 0xFFFF.
static void appendLong(QByteArray &bytes, qint32 value)
{
    appendWord(bytes, quint16(quint32(value) & 0xFFFF));
    appendWord(bytes, quint16(quint32(value) >> 16));
}

// Rounds, then keeps the low 16 bits without clamping: -1 becomes 65535 and 70000 becomes 4464.
static unsigned short roundedLow16(double value)
{
    return quint16(quint32(iround(value)) & 0xFFFF);
}

// Calling it during a push starts that push over from stage 0, and a box that is already open is
// kept.
void ZelCNC::configure()
{
    m_configureTimer.stop();
    m_configureStageTimer->start(StageMs);
    m_configureStage = 0;
    if (kglobal.linkMode != 0 && !m_progressBoxOpen) {
        if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs) {
            dialogs->openProgressBox(QStringLiteral("\n") +
                                     tr("Controller configuration progress...") +
                                     QStringLiteral("\n"));
            m_progressBoxOpen = true;
            // The dialogs show one progress box: a flash loop's box is replaced by this one.
            m_romProgressBoxOpen = false;
        }
    }
}

// Closes only a box that the push itself opened; without the flag test it could close one
// belonging to a flash loop.
void ZelCNC::closeProgressBox()
{
    if (!m_progressBoxOpen)
        return;
    m_progressBoxOpen = false;
    if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs)
        dialogs->closeProgressBox();
}

void ZelCNC::showCurrentLine()
{
    setGVariable(CurrentLineVariable, m_currentNCLine.load());
    // Starting an active QTimer again would restart its interval, so a pending display keeps its
    // earlier deadline.
    if (!m_dncLineTimer.isActive())
        m_dncLineTimer.start(LineDisplayMs);
}

bool ZelCNC::linkedToSimulator() const
{
    return kglobal.linkMode == 0 || (Moving && Moving->simulator);
}

void ZelCNC::doConfigureStage()
{
    if (m_progressBoxOpen) {
        if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs)
            dialogs->incProgress();
    }
    const bool simulator = linkedToSimulator();
    // Without a known version the stages can't be chosen correctly, and a simulator needs none of
    // them, so neither case goes past this block.
    if (firmwareVersion() < 1 || simulator) {
        m_configureStageTimer->stop();
        unsigned char zero = 0;
        if (!simulator) {
            // The push starts over once the board has told its version.
            send2device(MainBoardSlave, 0, DeviceVersionRequest, &zero, 1);
            // The stage timer is already stopped, so this timer alone carries the push on. The
            // progress box stays open for the next attempt.
            m_configureTimer.start(RetryMs);
            return;
        }
        // The simulator's version sets the forms of what is sent to it (the overrides).
        if (firmwareVersion() < 1)
            send2device(MainBoardSlave, 0, DeviceVersionRequest, &zero, 1);
        m_notConfigured = false;
        closeProgressBox();
        showCurrentLine();
        setGVariable(BoardConfigured, 1);
        return;
    }
    // A request that boardNeedsConfiguration() queued during this push is dropped here, as the
    // running push already serves it.
    m_configureTimer.stop();
    // Stage 25 leaves the number at 26, so the finish gets a tick of its own.
    if (m_configureStage > LastStage) {
        finishConfiguration();
        return;
    }

    bool advance = true;
    switch (m_configureStage) {
    case 0:
        // The push flashes the image from block 0, or leaves the board's equal one: it takes
        // over whatever flash runs.
        beginRomFlash(RomFlashDriver::Push);
        if (skipBurnPlcRomfs()) {
            // The board's CRC reply moves the push on.
            askRomFsCRC();
            // The stage number stays 0 until romCrcReceived() sets it to 1 or 3; until then the
            // question is repeated on every tick.
            advance = false;
        }
        // Reached on both paths. Without this rewind, a row count left at 16 by an earlier write
        // would make burnRom() in stage 4 send nothing.
        burnRom_Start();
        break;
    case 1:
        // One block per tick. A result of 0 means the image is finished or could not be opened,
        // and either way the push moves on.
        advance = burnRomFS() == 0;
        break;
    case 2:
        burnRomFS_End();
        break;
    case 3: {
        // Stage 0 took the flash for the push, but another driver may have taken it since, and
        // that one must not be ended from here. A matching CRC leads here directly from stage 0.
        if (m_romFlashDriver == RomFlashDriver::Push)
            endRomFlash();
        sendStepPulseConfig();
        unsigned char start = 1;
        send2device(MainBoardSlave, 0, DeviceConfigurationStart, &start, 1);
        // The PLC functions go out under their own timer; the stages that follow do not wait for
        // them.
        m_registry.plcPushTimer()->start(PlcFunctionsMs);
        break;
    }
    case 4:
        m_workOffsetWritePending = false;
        burnRom();
        burnRomFS_End();
        break;
    case 5:
        burnRomFS_End();
        break;
    case 6:
        sendSpindleModbus();
        break;
    case 7:
        sendResetQX5Pid();
        sendPLCEvents(0);
        break;
    case 8:
        sendPLCPidTasks(true);
        break;
    case 9:
        sendPLCPidCfg();
        break;
    case 10:
        sendHardLimits();
        break;
    case 11:
        thcConfigure();
        break;
    case 12:
        configureSoftLimits();
        break;
    case 13:
        break;
    case 14:
        updateLaserCfg();
        break;
    case 15:
        sendInputMPGs();
        break;
    case 16:
        configureShoulder5x();
        break;
    case 17:
        // Stages 17 to 24 call the same groups in the same order as steps 0 to 7 of configure1(),
        // so a change to a group affects both sequences.
        configure11();
        break;
    case 18:
        configure12_1();
        break;
    case 19:
        configure12_2();
        break;
    case 20:
        configure12_3();
        break;
    case 21:
        configure12_4();
        break;
    case 22:
        configure12_5();
        break;
    case 23:
        configure12_6();
        break;
    case 24:
        configure13();
        break;
    case 25:
        sendExtVariable(RomSizeCode, m_romImageSize & 0xFFFF);
        break;
    }
    if (advance)
        ++m_configureStage;
}

void ZelCNC::finishConfiguration()
{
    m_configureStageTimer->stop();
    m_notConfigured = false;
    closeProgressBox();
    showCurrentLine();
    checkForcedHoming(false);
    setGVariable(BoardConfigured, 1);
    unsigned char zero = 0;
    send2device(MainBoardSlave, 0, DeviceVersionRequest, &zero, 1);
    sendQX5EncoderMulDiv();
    configureToolNumber();
    softPlcStartPending = true;
    if (m_flatbedCorrection)
        m_flatbedCorrection->init();
}

// In the setZelSlaveVariables() calls here, the first number is the starting variable and the mask
// has one set bit per value passed: 0x7F goes with seven values, 3 with two.
void ZelCNC::configure11()
{
    setCoreConfig();
    const double version = firmwareVersion();
    // Both bounds are exclusive: version 16.0 gets 0.
    xml_cfg.firmware_range_flag = (version > 15.0545 && version < 16.0) ? 1 : 0;
    sendExtVariable(FirmwareRangeCode, xml_cfg.firmware_range_flag);
    for (int i = 0; i < cncVariables.size(); ++i)
        sendXmlCncVar(i);

    // An item missing from the configuration is sent as 0.
    const auto item = [this](const char *name) -> unsigned short {
        const KXmlItem *it = getItem(QLatin1String(name));
        return it ? roundedLow16(it->Value) : 0;
    };
    unsigned short sensors[7] = {
        item("cnc-probe-sensor-number"),       item("cnc-probe-sensor-inversion"),
        item("cnc-tool-length-sensor-number"), item("cnc-tool-length-sensor-inversion"),
        item("cnc-surface-sensor-number"),     item("cnc-surface-sensor-inversion"),
        roundedLow16(getFVariable(5220))};
    setZelSlaveVariables(MainBoardSlave, 16, 0x7F, sensors);

    const qint32 surfaceWidth = iround(getFVariable(5490) * axisPulsesPerUnit[2]);
    unsigned short width[2] = {quint16(quint32(surfaceWidth) & 0xFFFF),
                               quint16(quint32(surfaceWidth) >> 16)};
    setZelSlaveVariables(MainBoardSlave, 24, 3, width);

    unsigned short gasPids = 0;
    for (int i = 0; i < 8; ++i) {
        // Bit i stands for channel i: with channels 0 and 2 configured the word is 5.
        if (pid_channels[size_t(i)].pid_configured)
            gasPids |= quint16(1u << i);
    }
    setZelSlaveVariables(MainBoardSlave, 129, 1, &gasPids);

    // The tool-length sensor position in steps.
    unsigned short sensorSteps[16];
    for (int axis = 0; axis < 8; ++axis) {
        const qint32 steps = iround(getFVariable(5471 + axis) * axisPulsesPerUnit[size_t(axis)]);
        // Each axis takes two variables, low word first: axis 0 uses 96 and 97, axis 7 uses 110
        // and 111. The motor words can therefore start at 112.
        sensorSteps[2 * axis] = quint16(quint32(steps) & 0xFFFF);
        sensorSteps[2 * axis + 1] = quint16(quint32(steps) >> 16);
    }
    setZelSlaveVariables(MainBoardSlave, 96, 0xFFFF, sensorSteps);

    unsigned short motors[8];
    for (int axis = 0; axis < 8; ++axis)
        motors[axis] = motor_matrix[size_t(axis)];
    setZelSlaveVariables(MainBoardSlave, 112, 0xFF, motors);
}

void ZelCNC::configure12_1()
{
    unsigned short zero = 0;
    setZelSlaveVariables(MainBoardSlave, 255, 4, &zero);
    if (!mpg_wheels.isEmpty()) {
        unsigned short zeros[16] = {};
        setZelSlaveVariables(MainBoardSlave, 120, 0xFFFF, zeros);
    }
    // The items of the document that getItem searches first. The writer's thread adds and
    // removes items of it under the document lock while it refreshes it: the walk, and the
    // displays shown from it, hold the lock too.
    QMutexLocker lock(m_registry.documentLock());
    KXmlConfig *doc = m_registry.variablesDocument();
    if (!doc->Root)
        return;
    QVector<KXmlItem *> items;
    doc->Root->buildList(&items);
    for (KXmlItem *item : items) {
        if (!item->attribute(QStringLiteral("pname")).isEmpty())
            updateDisplay(item);
    }
}

void ZelCNC::configure12_2()
{
    sendTangentKnifeConfig();
    sendHControlConfig();
    // Left out while a program is at work; the rest of this group is sent regardless.
    if (workStatus() == 0)
        sendMotorSmooth();
    if (ecat_enabled) {
        // These assignments change the shared settings themselves, so they outlast the push.
        xml_cfg.qx7_overspeed_g0 = false;
        xml_cfg.overspeed_2x = false;
        interpolation_period = 0.00025;
        sendECATCmd(71);
    }
}

void ZelCNC::configure12_3()
{
    sendZelTimers();
    sendQX5PidData();
}

void ZelCNC::configure12_4()
{
    sendQX5Encoders();
    sendQX5DacOffset();
}

void ZelCNC::configure12_5()
{
    sendQX5EncoderMulDiv();
    if (firmwareVersion() >= 17)
        sendQX15Config();
}

void ZelCNC::configure12_6()
{
    sendIOMappingCfg();
    sendADCMappingCfg();
}

void ZelCNC::configure13()
{
    // The cast to unsigned comes before the clamp, so a negative value ends at the upper bound: -1
    // gives 20, while 0 gives 10 and 15 stays 15.
    sendExtVariable(5889, int(qBound<quint32>(10, quint32(iround(getFVariable(5889))), 20)));
    sendExtVariable(5890, roundedLow16(getFVariable(5890)));
    sendInputsXorMask();
    sendOutputsXorMask(outputsXorMasks[0], outputsXorMasks[1]);
    sendExtVariable(400, udp_messages_period);
    sendExtVariable(37, accept_buffer_lags);
    setMotionOverspeed(getFVariable(7072));
    sendSoftStopTime();
    sendBacklashData();
    sendCV2Accel();
    sendAxisAccelerations();
    sendStepPulseConfig();
    sendGearCutterCfg();
    sendExtVariable(337, iround(getFVariable(9250)));
    // Sent as whole thousandths, since a plain rounding would lose the fraction: 0.25 goes out as
    // 250.
    for (int n = 5530; n <= 5535; ++n)
        sendExtVariable(quint16(n), iround(getFVariable(n) * 1000));
    sendExtVariable(5538, iround(axes_plus[0].plus_pulses_per_unit * 1000));
    sendExtVariable(1195, iround(getFVariable(7020) * 1000));
    sendExtVariable(1194, iround(rapidSpeed(2) * 60));
    sendHardPendant();
    sendSpindleDacChannel();
    if (iround(getFVariable(8777)) != 0)
        updateLaserGuideOffset();
}

// Calling it again during a re-send starts over at step 0 after the new delay.
void ZelCNC::configure1(int delayMs)
{
    m_configure1Step = 0;
    m_configure1Timer.start(delayMs);
}

void ZelCNC::configure1()
{
    switch (m_configure1Step) {
    case 0:
        configure11();
        break;
    case 1:
        configure12_1();
        break;
    case 2:
        configure12_2();
        break;
    case 3:
        configure12_3();
        break;
    case 4:
        configure12_4();
        break;
    case 5:
        configure12_5();
        break;
    case 6:
        configure12_6();
        break;
    case 7:
        configure13();
        break;
    case 8:
        setMotionOverspeed(getFVariable(7072));
        setMotionOverspeedG0(getFVariable(7079));
        break;
    }
    // Replaces the caller's starting delay with the stage interval; after the last step the timer
    // is stopped again below.
    m_configure1Timer.start(StageMs);
    if (++m_configure1Step <= LastShortStep)
        return;
    m_configure1Timer.stop();
    m_configure1Step = 0;
    createCalibrationHC();
}

void ZelCNC::saveCfg1()
{
    unsigned short zero = 0;
    setZelSlaveVariables(MainBoardSlave, 255, 4, &zero);
    setZelSlaveVariables(MainBoardSlave, 255, 8, &zero);
}

// The width is split over two bytes: the low six bits in the second byte, the next three in bits 3
// to 5 of the third, beside the format. Width 200 with format 1 gives 8 and (3 << 3) | 1 = 25.
// Width bits above 511 are dropped, and a format above 7 would run into the width bits.
void ZelCNC::sendStepPulseConfig()
{
    unsigned char pulse[4] = {1, quint8(pulse_width & 0x3F),
                              quint8((((pulse_width >> 6) & 7) << 3) | pulse_format),
                              quint8(pulse_parameter3)};
    send2device(MainBoardSlave, 0, DeviceStepPulse, pulse, sizeof pulse);
}

// The values are kept, so stage 3 and configure13() later send the same ones.
void ZelCNC::setPulseWidth(int width, int format)
{
    pulse_width = width;
    pulse_format = format;
    sendStepPulseConfig();
}

// The PLC ROM image.

QString ZelCNC::romImagePath() const
{
    return kglobal.profilesRoot + QLatin1Char('/') + kglobal.currentProfile +
           (plcBuilder() ? QStringLiteral("/plc/hard/eeprom.rom")
                         : QStringLiteral("/plc.data/eeprom.rom"));
}

// Any other sector size falls back to 32, so the divisions of the flash offset never meet a zero.
int ZelCNC::romBlockSize() const
{
    const int size = romSectorSize();
    return (size == 32 || size == 64 || size == 128) ? size : 32;
}

int ZelCNC::askRomFsCRC()
{
    if (!m_romFile.isOpen()) {
        // Blocks are numbered in units of their own size: byte 8192 is block 256 at 32 bytes and
        // block 64 at 128.
        m_romSector = quint16(RomFlashOffset / romBlockSize());
        if (!RomImage::open(m_romFile, romImagePath()))
            return 0;
    }
    m_romImageSize = int(m_romFile.size());
    m_romCrc = RomImage::checksum(m_romFile);
    // burnRomFS() takes an open file as a burn in progress; left open, it would skip its own
    // opening and block numbering.
    m_romFile.close();
    sendExtVariable(RomSizeCode, m_romImageSize & 0xFFFF);
    return 1;
}

// Returns the bytes sent, or 0 at the end. A 1024-byte image in 64-byte blocks takes sixteen calls
// for blocks 128 to 143, and the seventeenth call records checksum and size and closes the file.
int ZelCNC::burnRomFS()
{
    const int size = romBlockSize();
    if (!m_romFile.isOpen()) {
        m_romSector = quint16(RomFlashOffset / size);
        // An image the flash cannot hold, or with a short last block, is refused whole before
        // its first block: the board would keep half an image.
        if (!RomImage::open(m_romFile, romImagePath(), size))
            return 0;
    }
    const QByteArray data = m_romFile.read(size);
    if (!data.isEmpty()) {
        QByteArray block;
        appendWord(block, m_romSector);
        appendWord(block, quint16(size));
        block.append(data);
        block.append(QByteArray(size - data.size(), '\0'));
        // At most 4 + 128 = 132 bytes, which fits the quint8 length.
        send2device(MainBoardSlave, 0, DeviceRomWrite,
                    reinterpret_cast<unsigned char *>(block.data()), quint8(block.size()));
        ++m_romSector;
        return data.size();
    }
    m_romCrc = RomImage::checksum(m_romFile, &m_romImageSize);
    m_romFile.close();
    return 0;
}

// The marker has the header form of a block, with number 0xFFFF and size 0.
void ZelCNC::burnRomFS_End()
{
    unsigned char end[4] = {0xFF, 0xFF, 0, 0};
    send2device(MainBoardSlave, 0, DeviceRomWrite, end, sizeof end);
}

// Returns the board's own value when the crc16 form matches, otherwise the Fast_CRC16 form for the
// caller to compare. An image that cannot be opened gives 0.
unsigned short ZelCNC::crcRomFs(unsigned short boardCrc)
{
    QFile file;
    if (!RomImage::open(file, romImagePath()))
        return 0;
    const QByteArray image = file.readAll();
    const auto *bytes = reinterpret_cast<const unsigned char *>(image.constData());
    // A board may answer with either form.
    if (image.size() > 0 && crc16(bytes, image.size()) == boardCrc)
        return boardCrc;
    return Fast_CRC16(bytes, unsigned(image.size()));
}

// Sends four rows per call and returns the next row: 4, 8, 12, 16, then 0 once all are out.
// burnRom_Start() has to come first.
int ZelCNC::burnRom()
{
    if (m_workOffsetRows >= WorkOffsetRows)
        return 0;
    QByteArray block;
    appendWord(block, quint16(m_workOffsetBlock));
    appendWord(block, WorkOffsetBlockBytes);
    for (int r = m_workOffsetRows; r < m_workOffsetRows + WorkOffsetRowsPerBlock; ++r) {
        for (int axis = 0; axis < 8; ++axis) {
            const double value =
                r < WorkOffsetRowsKept
                    ? getFVariable(WorkOffsetFirstVariable + WorkOffsetRowStride * r + axis) *
                          axisPulsesPerUnit[size_t(axis)]
                    : 0.0;
            appendLong(block, iround(value));
        }
    }
    send2device(MainBoardSlave, 0, DeviceRomWrite, reinterpret_cast<unsigned char *>(block.data()),
                quint8(block.size()));
    ++m_workOffsetBlock;
    m_workOffsetRows += WorkOffsetRowsPerBlock;
    return m_workOffsetRows;
}

void ZelCNC::burnRom_Start()
{
    m_workOffsetBlock = 32;
    m_workOffsetRows = 0;
}

void ZelCNC::burnRom_End()
{
    burnRomFS_End();
}

// The board's requests.

void ZelCNC::boardNeedsConfiguration()
{
    // Repeated requests within the second share one restart; starting the timer again each time
    // would keep putting it off.
    if (m_configureTimer.isActive())
        return;
    setGVariable(BoardConfigured, 0);
    m_configureTimer.start(RetryMs);
}

void ZelCNC::romCrcReceived(quint16 crc)
{
    m_boardRomCrc = crc;
    // With no push running, a reply is only compared with the last known image checksum and a
    // difference counted; nothing is flashed.
    if (!m_configureStageTimer->isActive()) {
        if (m_boardRomCrc != m_romCrc)
            ++linkCounters.romCrcErrors;
        return;
    }
    m_romCrc = crcRomFs(crc);
    // Equal checksums skip the burn and its end marker (stage 3); different ones start it (stage
    // 1). The stage test keeps a late or repeated reply from sending a push back to an earlier
    // stage.
    if (m_configureStage == 0)
        m_configureStage = m_romCrc == m_boardRomCrc ? 3 : 1;
}
