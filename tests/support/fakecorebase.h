#pragma once

#include <core/kcalibrationhc.h>
#include <core/laser_cutting_mode_t.h>
#include <core/zelcncbase.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWaitCondition>
#include <atomic>
#include <functional>
#include <utility>

class QThread;

// A recording stand-in for the core object: G-variables in a plain table (the seam reads and
// writes its values as atomics, since engine threads share them), every
// setGVariable call recorded, settings that tests set directly. Install it with
// ScopedCoreObject so `zelcnc` points at it for the test's scope.
class FakeCoreBase : public ZelCNCBase
{
public:
    FakeCoreBase();

    double getFVariable(int n) override;
    int getIVariable(int n) override;
    void setGVariable(int n, double value) override;
    void setVariable(int index, double value) override;

    double airRatio() const override { return ratioAir; }
    double nitrogenRatio() const override { return ratioN2; }
    double oxygenRatio() const override { return ratioO2; }
    double arcOverrideRatio() const override { return arcOverride; }
    int inchDisplay() const override { return inch; }
    int axisType(int axis) const override;
    // The modal G-variables of a machine in G1 G17 G21 G90 with G54 active.
    void setMetricModes();
    double circleClosingTolerance() const override { return circleTolerance; }
    int defaultAngularUnit() const override { return angularUnit; }
    int configuredAxes() const override { return axesMask; }
    int machineType() const override { return machine; }
    bool latheXDiameter() const override { return xDiameter; }
    int multicamConvert() const override { return multicam; }
    bool directRunActive() const override { return directRun; }
    bool printer3dEnabled() const override { return printer3d; }
    int defaultArcMode() const override { return arcMode; }
    double constantVelocityTolerance() const override { return velocityTolerance; }
    double spindleDefaultSpeed() const override { return spindleDefault; }
    double g96MaxSpeed() const override { return g96Max; }
    bool knifeGcodeForced() const override { return knifeForced; }
    int m6Option() const override { return m6; }
    // Bit 1 (a simulation run) is also set while `simulation` is.
    int feedFromVariablesFlags() const override { return feedFlags | (simulation ? 2 : 0); }
    bool configurationPushActive() const override { return configPush; }
    int cutProcessIndex() const override { return processIndex; }
    int getAxesConfig() const override { return axesConfig; }
    double markingSpeed() const override { return marking; }
    KFlipTransformation jobTransform() const override
    {
        return transform ? *transform : KFlipTransformation();
    }
    // Totals as the core object forms them: entry 0 plus the tool (entry 0 alone for tool 0);
    // X for tools 0 to 99, Y and Z for 0 to 100.
    double toolLengthX0(int tool) const override { return toolTotal(toolX, tool, 99); }
    double toolLengthY0(int tool) const override { return toolTotal(toolY, tool, 100); }
    double toolLengthZ0(int tool) const override { return toolTotal(toolZ, tool, 100); }
    double toolOffsetC(int tool) const override { return toolTable(toolC, tool); }
    // The fake has no base entry: an entry's own offsets are the tables' values.
    double toolEntryOffset(int tool, int axis) const override
    {
        switch (axis) {
        case 0:
            return toolTable(toolX, tool);
        case 1:
            return toolTable(toolY, tool);
        case 2:
            return toolTable(toolZ, tool);
        case 5:
            return toolTable(toolC, tool);
        default:
            return 0.0;
        }
    }
    int toolLengthZ(int tool) const override
    {
        return (tool >= 0 && tool < toolZSteps.size()) ? toolZSteps[tool] : 0;
    }
    double firmwareVersion() const override { return firmware; }

    // Block interpretation settings and services.
    ZelXPoint machinePosition() const override { return machinePos; }
    bool cameraPreprocessor() const override { return camera; }
    double cameraPreprocessorZ() const override { return cameraZ; }
    int cameraToolNumber() const override { return cameraTool; }
    bool g18SwitchG2G3() const override { return g18Switch; }
    bool g19SwitchG2G3() const override { return g19Switch; }
    double dwellInterval() const override { return dwell; }
    int laserDieBoard() const override { return dieBoard; }
    const laser_cutting_mode_t *getLaserMode(int n) override
    {
        return laserModes.contains(n) ? &laserModes[n] : nullptr;
    }

    // Profile items: the calls recorded, the state set by the tests.
    int attributeNumberToInt(const QString &text, bool *ok) const override;
    void updateXmlCncVar(int device, int number, int value) override;
    void setSenError(unsigned code) override { senErrorCalls.append({code, true}); }
    void clearSenError(unsigned code) override { senErrorCalls.append({code, false}); }
    void setScreenMessage(int number, const QString &text) override
    {
        shownScreenMessages.append({number, text});
    }
    void clearScreenMessage(int number) override { clearedScreenMessages.append(number); }
    void hotKeyChanged(KXmlItem *item, int state) override;
    void addGamepadItem(KXmlItem *item) override { gamepadItems.append(item); }
    void setLogView(bool on) override { logView = on; }
    QString languageCode() const override { return language; }
    int angularSpeedRpm() const override { return rpm; }
    double arcVoltageFactor() const override { return arcFactor; }
    void setArcVoltageFactor(double factor) override { arcFactor = factor; }
    bool notConfigured() const override { return controllerNotConfigured; }
    quint64 previousInputWord(int range) const override;
    void clearReservedCopy() override { ++clearReservedCopyCalls; }
    bool plcBuilder() const override { return plcBuilderMode; }
    // Tool data of the ESSI reader.
    double toolRadius0() const override { return currentToolRadius; }
    // Tool radius compensation: entry 1 is `currentToolRadius`, the others `toolRadii`.
    double toolRadius(double n) const override;
    void setToolRadius0(double r) override;
    int trcAlgorithm() const override { return trcAlgorithmValue; }
    double trcCornerRoundLimit() const override { return cornerRoundLimit; }
    double trcMinRoundLength() const override { return minRoundLength; }
    // Line-to-arc recovery and the tool list of imported drawings.
    float maxLengthArcRecovering() const override { return recoveryMaxLength; }
    float arcRecoveringTolerance() const override { return recoveryTolerance; }
    QVector<int> toolList() const override { return tools; }

    // M codes, tools and process selection of the NC parser: the calls recorded, the lists
    // and the macro lookup set by the tests.
    QStringList macroText(char letter, int number) const override
    {
        return macroLookup ? macroLookup(letter, number) : QStringList();
    }
    QVector<int> cuttingOnMList() const override { return cuttingOn; }
    // The codes of cuttingOff, each with its lead time from cuttingOffTimes (0 when absent).
    QVector<TTimeCmd> cuttingOffMList() const override
    {
        QVector<TTimeCmd> list;
        for (int code : cuttingOff)
            list.append(TTimeCmd{code, cuttingOffTimes.value(code, 0.0)});
        return list;
    }
    int m50Option() const override { return m50; }
    QVector<int> printer3dMList(int which) const override
    {
        return which == 1 ? printerMList1 : printerMList2;
    }
    double getInterpolation(int which, double degrees) const override
    {
        return degrees * (which == 1 ? ntc1Factor : ntc2Factor);
    }
    void stopProgram(int reason) override
    {
        stopProgramCalls.append(reason);
        recordRunControl(QStringLiteral("stopProgram"), reason);
    }
    QString loadCutchartProcess(int process) override { return cutchartSpeeds.value(process); }
    int addG59Var(int number, double value) override
    {
        g59Vars.append({number, value});
        return g59Vars.size();
    }
    bool knifeGcodeSupport() const override { return knifeSupport; }
    bool knifeSupport = false;
    std::function<QStringList(char, int)> macroLookup;
    QVector<int> cuttingOn;
    QVector<int> cuttingOff;
    QHash<int, double> cuttingOffTimes;
    int m50 = 0;
    QVector<int> printerMList1;
    QVector<int> printerMList2;
    // The charts are straight lines through 0 in the fake.
    double ntc1Factor = 1.0;
    double ntc2Factor = 1.0;
    QVector<int> stopProgramCalls;
    QHash<int, QString> cutchartSpeeds;
    QVector<std::pair<int, double>> g59Vars;
    // Loader answers of the link readers, copied (32 bytes each).
    void handlerZelLoader(unsigned char *datagram) override
    {
        loaderAnswers.append(QByteArray(reinterpret_cast<const char *>(datagram), 32));
    }
    QVector<QByteArray> loaderAnswers;
    // Settings of the drilling, tapping and threading cycles.
    int spindleMaxEncoder() const override { return maxEncoder; }
    double g83SlowDownLength() const override { return slowDown; }
    double cannedCycleClearance() const override { return clearance; }
    bool g76Fusion() const override { return fusion; }
    int latheInfeed() const override { return infeed; }

    QVector<double> variables;
    QVector<std::pair<int, double>> setGVariableCalls;
    double ratioAir = 1.0;
    double ratioN2 = 1.0;
    double ratioO2 = 1.0;
    double arcOverride = 1.0;
    int inch = 0;
    // x1, y1, z1; the other axes linear ("x1") unless a test makes them rotary.
    int axisTypes[9] = {0, 1, 2, 0, 0, 0, 0, 0, 0};
    double circleTolerance = 0.00001;
    int angularUnit = 0;
    int axesMask = 0x1ff;
    int machine = 0;
    bool xDiameter = false;
    int multicam = 0;
    bool directRun = false;
    bool printer3d = false;
    int arcMode = 0;
    double velocityTolerance = 0.0;
    double spindleDefault = 3000.0;
    double g96Max = 0.0;
    bool knifeForced = false;
    int m6 = 0;
    int feedFlags = 0;
    bool configPush = false;
    int processIndex = 0;
    int axesConfig = 0;
    double marking = 0.0;
    const KFlipTransformation *transform = nullptr;
    ZelXPoint machinePos;
    bool camera = false;
    double cameraZ = 19.95;
    int cameraTool = 99;
    bool g18Switch = false;
    bool g19Switch = false;
    double dwell = 0.008;
    int dieBoard = 0;
    QHash<int, laser_cutting_mode_t> laserModes;
    // Tool table, entries 0 to 100.
    QVector<double> toolX = QVector<double>(101, 0.0);
    QVector<double> toolY = QVector<double>(101, 0.0);
    QVector<double> toolZ = QVector<double>(101, 0.0);
    QVector<double> toolC = QVector<double>(101, 0.0);
    // Z lengths in controller steps, entries 0 to 100.
    QVector<int> toolZSteps = QVector<int>(101, 0);
    double firmware = 0.0;

    struct CncVarCall {
        int device;
        int number;
        int value;
    };
    // The pins table of "#" numbers.
    QHash<QString, int> pins;
    QVector<CncVarCall> updateXmlCncVarCalls;
    // (code, true) for a raised alarm, (code, false) for a cleared one.
    QVector<std::pair<unsigned, bool>> senErrorCalls;
    QVector<std::pair<int, QString>> shownScreenMessages;
    QVector<int> clearedScreenMessages;
    QVector<std::pair<KXmlItem *, int>> hotKeyCalls;
    QVector<KXmlItem *> gamepadItems;
    bool logView = false;
    QString language;
    int rpm = 0;
    double arcFactor = 1.0;
    bool controllerNotConfigured = false;
    quint64 previousInputs[3] = {0, 0, 0};
    // Profile documents.
    int clearReservedCopyCalls = 0;
    bool plcBuilderMode = false;
    // Tool data of the ESSI reader.
    double currentToolRadius = 0.0;
    // Tool radius compensation.
    QHash<int, double> toolRadii;
    QVector<double> setToolRadius0Calls;
    int trcAlgorithmValue = 1;
    double cornerRoundLimit = 5.235987755982989;
    double minRoundLength = 0.3;
    // Line-to-arc recovery and the tool list of imported drawings.
    float recoveryMaxLength = 0.0f;
    float recoveryTolerance = 0.0f;
    QVector<int> tools;
    // Settings of the cycles.
    int maxEncoder = 0;
    double slowDown = 0.0;
    double clearance = 0.2;
    bool fusion = false;
    int infeed = 0;

    // What the CAM reads: the defaults of a profile without the items.
    double mergeTolerance() const override { return camMergeTolerance; }
    double contourMinLength() const override { return camContourMinLength; }
    double contourMinArea() const override { return camContourMinArea; }
    double importKerf() const override { return camImportKerf; }
    double importLeadSize() const override { return camImportLeadSize; }
    double importLeadRatio() const override { return camImportLeadRatio; }
    int importLeadStyle() const override { return camImportLeadStyle; }
    int importOvercut() const override { return camImportOvercut; }
    int importOvercutSize() const override { return camImportOvercutSize; }
    int dxfTools() const override { return camDxfTools; }
    int internalMode() const override { return camInternalMode; }
    double nestingSheetWidth() const override { return nestSheetWidth; }
    double nestingSheetHeight() const override { return nestSheetHeight; }
    double nestingDistance() const override { return nestDistance; }
    void setNestingSheetSize(double width, double height) override
    {
        nestSheetWidth = width;
        nestSheetHeight = height;
    }
    double splineSegmentLength() const override { return camSplineSegmentLength; }
    bool dxfPathOptimisation() const override { return camPathOptimisation; }
    double camMergeTolerance = 0.005;
    double camContourMinLength = 0.15;
    double camContourMinArea = 0.008;
    double camImportKerf = 0.0;
    double camImportLeadSize = 0.0;
    double camImportLeadRatio = 1.0;
    int camImportLeadStyle = 1;
    int camImportOvercut = 0;
    int camImportOvercutSize = 100;
    int camDxfTools = 0;
    int camInternalMode = 0;
    double nestSheetWidth = 0.0;
    double nestSheetHeight = 0.0;
    double nestDistance = 0.0;
    double camSplineSegmentLength = 0.01;
    bool camPathOptimisation = false;

    // Motion settings of the unit model, the record speeds and the speed limits.
    int kinematicsKind(int axis) const override { return entry(kinematics, axis, 0); }
    double axisMaxSpeed(int axis) const override { return entry(maxSpeeds, axis, 0.0); }
    double accelerationEntry(int index) const override { return entry(accelerations, index, 0.0); }
    bool accelerationSet(int axis) const override { return entry(accelerationFlags, axis, false); }
    int enabledAxes() const override { return enabledMask; }
    double processingTime() const override { return cycleTime; }
    double exactStopAngle() const override { return exactStop; }
    bool variableFeed() const override { return variableFeedOption; }
    int motorSmoothLevel() const override { return smoothLevel; }
    int tubeType() const override { return tube; }
    int tubeAxis() const override { return tubeRotation; }
    int displayAngularUnit() const override { return displayAngular; }
    double rtcpShoulderLength() const override { return shoulder; }
    int gotoPathAxes() const override { return gotoPath; }
    double spindleSpeedSetting() const override { return spindleSetting; }
    int prgStateFeedVariable(const QCmdRec *) const override { return feedVariable; }
    int prgStateMachineAxes(const QCmdRec *) const override { return machineAxes; }
    // Kinematics kinds of axes 0..7; maximum speeds (profile unit) with the profile defaults;
    // the 27 acceleration entries and the nine set flags.
    int kinematics[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    double maxSpeeds[8] = {3000, 3000, 3000, 360, 360, 360, 0, 0};
    double accelerations[27] = {};
    bool accelerationFlags[9] = {};
    int enabledMask = 0x1ff;
    double cycleTime = 0.000081;
    double exactStop = 0.17453292519943295;
    bool variableFeedOption = false;
    int smoothLevel = 8;
    int tube = 100;
    int tubeRotation = 1;
    int displayAngular = 0;
    double shoulder = 0.0;
    int gotoPath = 0;
    bool simulation = false;
    double spindleSetting = 3000.0;
    // The program state of every record: its F word's variable and its machine-coordinate axes.
    int feedVariable = 0;
    int machineAxes = 0;
    // Sets the axis acceleration of `axis` (entry and set flag).
    void setAcceleration(int axis, double a)
    {
        accelerations[axis] = a;
        accelerationFlags[axis] = true;
    }

    // Document writes of the configuration writer, recorded by document letter (P, X, F, T, S,
    // L) with the calling thread, the reserve flag and the start time. These may be called on
    // another thread than the test's, so they are read through the accessors below.
    struct DocumentWrite {
        QString document;
        QThread *thread;
        bool reserve;
        qint64 startedMs; // on the clock of elapsedMs()
        bool finished;
    };
    void saveXmlPConfig_thread() override { recordWrite("P", false); }
    void saveXmlXConfig_thread(bool reserve) override { recordWrite("X", reserve); }
    void saveXmlFConfig_thread() override { recordWrite("F", false); }
    void saveXmlTConfig_thread() override { recordWrite("T", false); }
    void saveXmlSConfig_thread() override { recordWrite("S", false); }
    void saveXmlLConfig_thread() override { recordWrite("L", false); }
    void incConfigSaveCounter() override;

    QVector<DocumentWrite> documentWrites() const;
    // The letters of the documents written so far, in order ("PXF").
    QString writtenDocuments() const;
    int writeCount(const QString &document) const;
    // From now on a write of `document` is recorded and then waits until releaseWrite().
    void holdWrite(const QString &document);
    void releaseWrite();
    // Forgets the writes and save counter increments recorded so far.
    void clearWriteRecords();
    int configSaveCounter() const;
    // When each increment of the save counter came, on the clock of elapsedMs().
    QVector<qint64> configSaveCounterTimesMs() const;
    // Milliseconds since the fake was made (monotonic).
    qint64 elapsedMs() const { return m_clock.elapsed(); }

    // Run control and the interpreter's flags. Each call is recorded with its argument and the
    // thread that made it; the flags are atomics, as the interpreter thread writes them.
    struct RunControlCall {
        QString call;
        int number; // the G-variable of a setGVariable call, -1 for the others
        double value;
        QThread *thread;
        // The call as the tests name it: "stopProgram", "setGVariable(5528)".
        QString name() const
        {
            return number < 0 ? call : call + QLatin1Char('(') + QString::number(number) + ')';
        }
    };
    void quickStopProgram() override { recordRunControl(QStringLiteral("quickStopProgram"), 0); }
    void stopControl() override { recordRunControl(QStringLiteral("stopControl"), 0); }
    void setWorkStatus(int state) override
    {
        runState = state;
        recordRunControl(QStringLiteral("setWorkStatus"), state);
    }
    void startHandler() override { recordRunControl(QStringLiteral("startHandler"), 0); }
    QVector<QCmdRec *> *startHandlerRecords() override { return &handlerRecords; }
    bool edgeStart() const override { return edge; }
    void setEdgeStart(bool on) override { edge = on; }
    void setRunBegun(bool on) override { runBegun = on; }
    bool toolRadiusChanged() const override { return radiusChanged; }
    void setToolRadiusChanged(bool on) override { radiusChanged = on; }
    int playerMode() const override { return player; }
    bool cutting2dMode() const override { return cutting2d; }
    bool planeNodesSuppressed() const override { return noPlaneNodes; }
    bool laserCutting() const override { return laser; }
    double thcTimePreOff() const override { return thcPreOff; }
    int currentLaserMode() const override { return laserModeNumber; }
    void sendPLCEvents(int feed) override { plcEventFeeds.append(feed); }
    void updateLaserCfg() override { ++laserCfgUpdates; }
    void updateCutLineNumber(int numNC, int srcLine) override
    {
        cutLineNumbers.append({numNC, srcLine});
    }
    void setWorkOffsetReportCounter(int n) override { workOffsetReportCounter = n; }
    // Encoder settings and what the encoder called.
    bool cutting2d = false;
    bool noPlaneNodes = false;
    bool laser = false;
    double thcPreOff = 0.0;
    int laserModeNumber = 0;
    QVector<int> plcEventFeeds;
    int laserCfgUpdates = 0;
    QVector<QPair<int, int>> cutLineNumbers;
    int workOffsetReportCounter = 0;
    int toolNumberCheckupOption() const override { return toolNumberCheckup; }
    int currentNCRecord() const override { return ncPointer; }
    int currentNCLine() const override { return ncPointerLine; }
    // A start from a line: the NC pointer as setNCLine leaves it (the calls kept in
    // ncLineCalls), the settings, and the calls of the single step counted or kept.
    void setNCLine(int line, int number, const ZelXPoint &start) override
    {
        Q_UNUSED(start);
        ncPointer = number;
        ncPointerLine = line;
        ncLineCalls.append({line, number});
    }
    int backToPathAxes() const override { return backToPath; }
    int gotoPathMove() const override { return gotoMove; }
    void setJobStarted(bool on) override { jobStarted = on; }
    void dncLineChanged() override { ++dncLineChanges; }
    // Device commands as bytes: unit, value, command, then the arguments.
    void send2device(unsigned char a, unsigned char b, unsigned char cmd, unsigned char *args,
                     unsigned char n) override
    {
        QByteArray bytes;
        bytes.append(char(a)).append(char(b)).append(char(cmd));
        bytes.append(reinterpret_cast<const char *>(args), n);
        deviceCommands.append(bytes);
    }
    QVector<QPair<int, int>> ncLineCalls;
    int backToPath = 0x7;
    int gotoMove = 0;
    std::atomic<bool> jobStarted{false};
    int dncLineChanges = 0;
    QVector<QByteArray> deviceCommands;
    void startTimeReset() override { ++startTimeResets; }
    void saveXmlPConfigDelayed(int delay) override { positionSaveDelays.append(delay); }
    // The calls in order. A setGVariable call (a write with side effects) is one as well.
    QVector<RunControlCall> runControlCalls() const;
    // The records of the start handler, owned by the test.
    QVector<QCmdRec *> handlerRecords;
    std::atomic<bool> edge{false};
    std::atomic<bool> runBegun{false};
    std::atomic<bool> radiusChanged{false};
    std::atomic<int> player{0};
    int toolNumberCheckup = 0;
    std::atomic<int> ncPointer{-1};
    std::atomic<int> ncPointerLine{-1};
    std::atomic<int> startTimeResets{0};
    QVector<int> positionSaveDelays;

    // Motion values of the interpreter (the speeds, accelerations and steps per unit are the
    // motion settings above and G-variables 5530 to 5538).
    int spindleEncoderChannel() const override { return encoderChannel; }
    double toolOffsetPlus(int tool, int axis) override
    {
        return machine == 1 && (axis == 0 || axis == 1 || axis == 2 || axis == 5)
                   ? toolTable(toolPlus, tool)
                   : 0.0;
    }
    int encoderChannel = 0;
    QVector<double> toolPlus = QVector<double>(101, 0.0);

    // Laser, threading and spindle payload settings; the laser modes of getOrCreateLaserMode
    // are those of laserModes.
    laser_cutting_mode_t *getOrCreateLaserMode(int n) override { return &laserModes[n]; }
    bool laserRampFlag() const override { return laserRamp; }
    double laserInitialHeight() const override { return initialHeight; }
    int laserGasCode(int gasType) const override
    {
        return gasType == 1 ? gasCode1 : gasType == 2 ? gasCode2 : gasCodeOther;
    }
    const KCalibrationHC &calibrationHC() const override { return calibration; }
    bool overspeed2x() const override { return overspeed; }
    bool servoSpindle() const override { return servo; }
    bool modbusSpindle() const override { return modbus; }
    double servoSpindlePulses() const override { return servoPulses; }
    int encoderResolutionCode(int channel) const override
    {
        return encoderResolutions.value(channel, 0);
    }
    double threadAccMultiplier() const override { return threadAcc; }
    int g96Mode() const override { return g96ModeValue; }
    bool g96FeetPerMinute() const override { return g96Feet; }
    bool spindleDirectDrive() const override { return directDrive; }
    double spindleDriveRatio() const override { return driveRatio; }
    double spindleAnalogueRatio() const override { return analogueRatio; }
    double spindleGearRatio() const override { return gearRatio; }
    double spindleMaxSpeed() const override { return spindleMax; }
    double spindleMinSpeed() const override { return spindleMin; }
    double spindleAnalogueOffset() const override { return analogueOffset; }
    bool laserRamp = false;
    double initialHeight = 0.0;
    int gasCode1 = 0;
    int gasCode2 = 0;
    int gasCodeOther = 0;
    KCalibrationHC calibration;
    bool overspeed = false;
    bool servo = false;
    bool modbus = false;
    double servoPulses = 100.0;
    QHash<int, int> encoderResolutions;
    double threadAcc = 1.0;
    int g96ModeValue = 0;
    bool g96Feet = false;
    bool directDrive = true;
    double driveRatio = 1.0;
    double analogueRatio = 1.0;
    double gearRatio = 1.0;
    double spindleMax = 24000.0;
    double spindleMin = 0.0;
    double analogueOffset = 0.0;

    // What the external units' drivers call: the items by name (owned by the test), the
    // calls recorded in order as text, the push settings set by the tests.
    KXmlItem *getItem(const QString &name) override { return items.value(name); }
    void setZelSlaveVariables(int device, int first, unsigned mask,
                              unsigned short *values) override;
    void sendG289reply(unsigned char *bytes, int *values, int n) override;
    void sendPlcMoveReply(unsigned char b, unsigned char mask, int *values, int id) override;
    void showPLCUserMessage(int n) override;
    void sendMultidevPLCFunctions(MarkerDevice *device) override;
    void dev_thcCfg() override;
    void plasmaFailReceived(zelcnc_hw_t *record) override;
    int romSectorSize() const override { return romSector; }
    bool skipBurnPlcRomfs() const override { return skipBurn; }
    quint32 outputsXorMask(int which) const override { return xorMasks[which & 1]; }
    void markExchangeRecordsEmpty() override { ++exchangeMarks; }
    void countResentBlock() override { ++resentBlocks; }
    QHash<QString, KXmlItem *> items;
    QStringList unitCalls;
    // Run at stages 15 and 16 of a unit's push, after the call is recorded.
    std::function<void(MarkerDevice *)> onPlcFunctions;
    std::function<void()> onThcCfg;
    int romSector = 128;
    bool skipBurn = false;
    quint32 xorMasks[2] = {0, 0};
    int exchangeMarks = 0;
    int resentBlocks = 0;
    // What the position feedback reads and calls: the run state (setWorkStatus sets it too),
    // the restart handler and the saved stop points recorded among the run control calls, the
    // rest kept in order of arrival.
    int workStatus() const override { return runState; }
    void handlerRestart() override { recordRunControl(QStringLiteral("handlerRestart"), 0); }
    // Kept in savedPoints, among the run control calls and among the units' calls.
    void saveCurrentPoint(int kind, bool keep) override;
    int getInterpreterState() const override { return interpreterState; }
    int jobStartTimeout() const override { return startTimeoutTenths; }
    int getPLCProc() const override { return plcProc; }
    void sendMasterData0(unsigned char state) override { masterData0.append(state); }
    void checkBlockings() override { ++blockingChecks; }
    void restartNoTrafficTimer(int ms) override { noTrafficRestarts.append(ms); }
    void enableAxis(int axis) override { enabledMask |= 1 << axis; }
    double plusAxisPulses() const override { return plusPulses; }
    double plusAxisOffset() const override { return plusOffset; }
    double focusAxisPulses() const override { return focusPulses; }
    double focusAxisOffset() const override { return focusOffset; }
    double feedOverride() const override { return feedOverrideValue; }
    void reportAppendPoint(double x, double y) override { reportPoints.append({x, y}); }
    std::atomic<int> runState{0};
    QVector<std::pair<int, bool>> savedPoints;
    int interpreterState = 0;
    int startTimeoutTenths = 30;
    int plcProc = 0;
    QVector<int> masterData0;
    int blockingChecks = 0;
    QVector<int> noTrafficRestarts;
    double plusPulses = 100.0;
    double plusOffset = 0.0;
    double focusPulses = 100.0;
    double focusOffset = 0.0;
    double feedOverrideValue = 100.0;
    QVector<std::pair<double, double>> reportPoints;

private:
    void recordRunControl(const QString &call, double value, int number = -1);
    template <typename T, int N> static T entry(const T (&table)[N], int index, T fallback)
    {
        return (index >= 0 && index < N) ? table[index] : fallback;
    }
    void recordWrite(const QString &document, bool reserve);
    static double toolTotal(const QVector<double> &table, int tool, int last)
    {
        if (tool < 0 || tool > last)
            return 0.0;
        return tool == 0 ? table.at(0) : table.at(0) + table.at(tool);
    }
    static double toolTable(const QVector<double> &table, int tool)
    {
        return (tool >= 0 && tool < table.size()) ? table[tool] : 0.0;
    }

    QElapsedTimer m_clock;
    mutable QMutex m_writeMutex;
    QWaitCondition m_writeReleased;
    QVector<DocumentWrite> m_documentWrites;
    QString m_heldDocument;
    QVector<qint64> m_saveCounterTimes;
    mutable QMutex m_runControlMutex;
    QVector<RunControlCall> m_runControlCalls;
};

// Points `zelcnc` at a core object for its lifetime and restores the previous one after.
class ScopedCoreObject
{
public:
    explicit ScopedCoreObject(ZelCNCBase *core) : m_previous(zelcnc) { zelcnc = core; }
    ~ScopedCoreObject() { zelcnc = m_previous; }
    ScopedCoreObject(const ScopedCoreObject &) = delete;
    ScopedCoreObject &operator=(const ScopedCoreObject &) = delete;

private:
    ZelCNCBase *m_previous;
};
