// The PLC build pipeline on the core object: the constants header, loading the hard-PLC folder,
// preprocessing and define expansion, delivery into the disk image, the headless build-all and
// the pins header.
#include <core/kglobal.h>
#include <core/kxmlitem.h>
#include <machine/cplccompilerbase.h>
#include <machine/zelcnc.h>
#include <machine/zelhelperfactories.h>
#include <plc/engine/cromfs.h>
#include <plc/kplcbuilder.h>
#include <plc/zelplccompiler.h>
#include <support/logcapture.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QtTest>

#include <memory>

namespace
{

// The case-one program and its bytecode: x = 300 (push 300, store x), exit(99).
const char *const CaseOne = "main() { x = 300; exit(99); };";
// Split by statement: 07 2C 01 pushes 300 (0x012C, low byte first), 0B 20 stores it, 06 63 pushes
// 99 and 00 exits. That is 5 + 3 = 8 bytes, the same sizes programOfSize() counts with.
const QByteArray CaseOneCode = QByteArray::fromHex("072C010B20066300");

// A program of exactly `bytes` bytes of code: "x = 300;" is 5 bytes (push a 16-bit constant,
// store), "x = 2;" 4 (push a byte), "exit(99);" 3 (bytes - 3 = 5 a + 4 b).
QString programOfSize(int bytes)
{
    // The closing exit(99) is set aside first, so that the rest consists of fives and fours alone.
    // Any size from 15 up can be made; below that just those that fit, such as 8 = 5 + 3. For 14
    // the rest would run down to -4 and the program would not have the size asked for.
    int rest = bytes - 3;
    int fives = 0;
    // Taking away a five lowers the remainder by 4 by one, so three are enough at most. 1024
    // leaves 1021 with remainder 1: one five, then 1016 / 4 = 254 fours, and 5 + 1016 + 3 = 1024.
    // 8023 leaves 8020 and needs no five.
    while (rest % 4 != 0) {
        rest -= 5;
        ++fives;
    }
    // The lines are joined into one string, which serves both as the text of a .plc file and as a
    // source handed straight to the compiler.
    return QStringLiteral("main() {\n") + QStringLiteral("x = 300;\n").repeated(fives) +
           QStringLiteral("x = 2;\n").repeated(rest / 4) + QStringLiteral("exit(99);\n};\n");
}

// What a front end is told by the shared steps.
class RecordingReporter : public KPLCBuildReporter
{
public:
    // A call becomes one string: a keyword, then the arguments in the order given, parted by
    // blanks. A test can so compare kind, arguments and order of the calls with a plain string
    // list. preprocessing() also searches for "notFound" to know whether the expansion had to
    // fail, so that keyword is used in two places.
    void fileMissing(const QString &path) override { calls << "missing " + path; }
    void includeNotFound(const QString &program, const QString &name) override
    {
        calls << "notFound " + program + " " + name;
    }
    // `first` is the file whose value is kept and `second` the one that defines the name again, as
    // in "twice P Z defs.h defs2.h".
    void defineRepeated(const QString &program, const QString &name, const QString &first,
                        const QString &second) override
    {
        calls << "twice " + program + " " + name + " " + first + " " + second;
    }
    void includeTooDeep(const QString &name) override { calls << "tooDeep " + name; }
    void includeTooLarge(const QString &name) override { calls << "tooLarge " + name; }
    void programTooLarge(const QString &name) override { calls << "programTooLarge " + name; }
    void procedureTooLong(const QString &name, int size) override
    {
        calls << QStringLiteral("tooLong %1 %2").arg(name).arg(size);
    }
    // Grows with the calls and is not emptied between two expansions; selfIncludeIsCut() clears it
    // by hand before its second one.
    QStringList calls;
};

// A profile "test" in a temporary profiles folder and a core object made with the real PLC
// compiler and builder; kglobal and the factories come back at the end.
class BuilderRig
{
public:
    // The copy of kglobal is taken in the initialiser list, before the body changes it; the
    // destructor puts back this copy.
    BuilderRig() : m_saved(kglobal)
    {
        // Root and profile have to be set before the core object is made, so that the paths the
        // builder forms lead into the temporary folder and not to a real profile.
        kglobal.profilesRoot = m_root.path();
        kglobal.currentProfile = QStringLiteral("test");
        QDir().mkpath(hardFolder());
        // Starting from the factories in place keeps the others as they are; just the PLC compiler
        // and builder are swapped. This too must come before `new ZelCNC`, which makes its helpers
        // through them.
        ZelHelperFactories factories = zelHelperFactories();
        factories.plcCompiler = ZelPLCCompiler::make;
        factories.plcBuilder = KPLCBuilder::make;
        m_previous = setZelHelperFactories(factories);
        core.reset(new ZelCNC);
        // The global pointer is seen here as the concrete class, without taking ownership. The
        // cast gives null if no builder or one of another kind was installed, which
        // madeWithTheCoreObject() checks.
        builder = dynamic_cast<KPLCBuilder *>(PLCBuilder);
    }
    ~BuilderRig()
    {
        // The core object goes first, while its factories, the changed kglobal and the temporary
        // folder are still there. Left to the member order it would go after all of them, since
        // `core` is declared before `m_root` and members are destroyed in reverse.
        core.reset();
        setZelHelperFactories(m_previous);
        kglobal = m_saved;
    }

    // "test" here has to match the currentProfile set in the constructor; otherwise the files
    // written by a test would lie where the builder does not look.
    QString hardFolder() const { return m_root.filePath("test/plc/hard"); }
    QString hardPath(const QString &name) const { return hardFolder() + "/" + name; }
    bool write(const QString &name, const QByteArray &bytes) const
    {
        return writeTestFile(hardPath(name), bytes);
    }
    // Lies outside the profile's folder, so an expected image saved here neither mixes with the
    // files the builder loads nor overwrites its eeprom.rom.
    QString scratch(const QString &name) const { return m_root.filePath(name); }
    // The aliases attribute of "plc-hardware-cfg".
    void setAliases(const QString &text)
    {
        // To be called before the build. In the text "/" parts the groups and ";" the names within
        // one: "A;B;C/D;E/" makes A, B and C one group, D and E another.
        KXmlItem *item = core->addItem(QStringLiteral("plc-hardware-cfg"), QString());
        item->setAttribute(QStringLiteral("aliases"), text);
    }
    // The code the compiler makes of `source` alone.
    static QByteArray compiled(const QString &source)
    {
        // Uses the global compiler, so a rig has to be alive. The source goes in as one string
        // without the builder's preprocessing, hence it must hold no directives or header names.
        // An empty array means that there is no compiler or that the compilation failed.
        if (!PLC_Compiler || PLC_Compiler->CompilePrg({source}) != 0)
            return {};
        return PLC_Compiler->GetArray();
    }

    std::unique_ptr<ZelCNC> core;
    KPLCBuilder *builder = nullptr;

private:
    QTemporaryDir m_root;
    kglobal_t m_saved;
    ZelHelperFactories m_previous;
};

// The image of the named files, each with its code, saved and read back.
QByteArray imageOf(const QList<QPair<QString, QByteArray>> &files, const QString &path)
{
    // Volume name and the 64 have to agree with what the builder uses, because the tests compare
    // whole image files byte for byte.
    CRomFS image(QStringLiteral("PLC_Volume"), 64);
    // The order of the list becomes the order in the image, so a comparison with the result also
    // checks the builder's order of programs and aliases.
    for (const auto &file : files) {
        if (!image.Add(file.second, file.first))
            return {};
    }
    // Reading the saved file back compares what is on disk with what is on disk. An empty result
    // stands for a refused file or a failed save, so a caller can tell it from a real image.
    return image.Save(path) ? readTestFile(path) : QByteArray();
}

} // namespace

// Qt Test runs the private slots in the order declared, and a slot ending in _data supplies the
// rows for its namesake. The tests that need a builder make a rig of their own, so none relies on
// files or settings left by an earlier one.
class TestKPLCBuilder : public QObject
{
    Q_OBJECT

private slots:
    void constantsHeader();
    void madeWithTheCoreObject();
    void shadowBuildInNameOrder();
    void aliasesIn_data();
    void aliasesIn();
    void aliasesInTheImage_data();
    void aliasesInTheImage();
    void failingProgramKeepsTheOldImage();
    void failedSaveIsReported();
    void fullImageFailsTheBuild_data();
    void fullImageFailsTheBuild();
    void preprocessing_data();
    void preprocessing();
    void headlessReports();
    void missingIncludeFailsTheBuild();
    void sourceLines();
    void sourceMessages_data();
    void sourceMessages();
    void zeroBytes();
    void headerConstantCompiles();
    void selfIncludeIsCut();
    void runawayDefinesFailTheProgram();
    void tooLongProcedure_data();
    void tooLongProcedure();
    void updatePins_data();
    void updatePins();
    void updatePinsWithoutFile();
};

// Checks the text of the generated header against a table, define by define and in order. The text
// comes from a static method, so no core object is needed.
void TestKPLCBuilder::constantsHeader()
{
    // The order matters, not just the values: names are later replaced as plain text one after
    // another. With PLC_BROADCAST_INQUIRY1 ahead of INQUIRY10 the latter expands to 1201 followed
    // by 0, that is 12010; the other way round it would give 1210.
    struct Define {
        const char *name;
        // Kept as text, since the header is compared as text: 'H' with its quotes, 0xff in its own
        // base, -1 with its sign.
        const char *value;
    };
    // The defines in the order the header gives them.
    static const Define expected[] = {
    // file status
    {"PLC_FILENAME_NOT_FOUND", "501"},
    // PLC commands, motion
    {"PLCCMD_MOTION_CONTINUE", "1001"}, {"PLCCMD_MOTION_SKIP", "1002"},
    {"PLCCMD_MOTION_SOFT_SKIP", "1003"}, {"PLCCMD_MOTION_PAUSE", "1004"},
    {"PLCCMD_PLC_PAUSE", "1005"}, {"PLCCMD_PLC_FORK_PAUSE", "1006"},
    {"PLCCMD_LINE_SOFT_STOP", "1007"}, {"PLCCMD_LINE_STOP", "1008"},
    // PLC commands, variables and motion
    {"PLCCMD_REPLY_TO_ZELCNC", "1100"}, {"PLCCMD_SET_CNC_VAR", "1010"},
    {"PLCCMD_SET_THC_VAR", "1011"}, {"PLCCMD_SET_DEVICE_VAR16", "1012"},
    {"PLCCMD_SET_DEVICE_VAR32", "1014"}, {"PLCCMD_SET_CNC_EXTVAR", "1020"},
    {"PLCCMD_MOTION_ABORT", "1032"}, {"PLCCMD_MOTION_BREAK", "1033"}, {"PLCCMD_SAVE_POS", "1040"},
    // PLC commands, torch height control
    {"PLCCMD_THC_START", "1050"}, {"PLCCMD_THC_STOP", "1051"}, {"PLCCMD_THC_PAUSE", "1052"},
    {"PLCCMD_THC_CONTINUE", "1053"},
    // PLC commands, watch bits and triggers
    {"PLCCMD_WATCHBIT1_ON", "1060"}, {"PLCCMD_WATCHBIT2_ON", "1061"},
    {"PLCCMD_WATCHBIT3_ON", "1062"}, {"PLCCMD_WATCHBIT4_ON", "1063"},
    {"PLCCMD_TRIGGER1_ON", "1060"}, {"PLCCMD_TRIGGER2_ON", "1061"}, {"PLCCMD_TRIGGER3_ON", "1062"},
    {"PLCCMD_TRIGGER4_ON", "1063"}, {"PLCCMD_TRIGGER1_OFF", "1064"},
    {"PLCCMD_TRIGGER2_OFF", "1065"}, {"PLCCMD_TRIGGER3_OFF", "1066"},
    {"PLCCMD_TRIGGER4_OFF", "1067"}, {"PLCCMD_WATCHBIT1_OFF", "1064"},
    {"PLCCMD_WATCHBIT2_OFF", "1065"}, {"PLCCMD_WATCHBIT3_OFF", "1066"},
    {"PLCCMD_WATCHBIT4_OFF", "1067"}, {"PLCCMD_WATCHBIT5_ON", "1068"},
    {"PLCCMD_WATCHBIT6_ON", "1069"}, {"PLCCMD_WATCHBIT7_ON", "1070"},
    {"PLCCMD_WATCHBIT8_ON", "1071"}, {"PLCCMD_WATCHBIT5_OFF", "1072"},
    {"PLCCMD_WATCHBIT6_OFF", "1073"}, {"PLCCMD_WATCHBIT7_OFF", "1074"},
    {"PLCCMD_WATCHBIT8_OFF", "1075"},
    // PLC commands, camera, waiting and PLC control
    {"PLCCMD_CAMERA_SHIFT", "1089"}, {"PLCCMD_WAIT_FOR_CAMERA", "1090"},
    {"PLCCMD_WAIT_VARSET", "1091"}, {"PLCCMD_WAIT_VARCLEAR", "1092"},
    {"PLCCMD_CAMERA_START", "1093"}, {"PLCCMD_CAMERA_FINISH", "1094"},
    {"PLCCMD_PLC_DEBUG", "1098"}, {"PLCCMD_PLC_RESTART", "1099"},
    // broadcasts
    {"PLC_BROADCAST_INQUIRY0", "1200"}, {"PLC_BROADCAST_INQUIRY1", "1201"},
    {"PLC_BROADCAST_INQUIRY2", "1202"}, {"PLC_BROADCAST_INQUIRY3", "1203"},
    {"PLC_BROADCAST_INQUIRY4", "1204"}, {"PLC_BROADCAST_INQUIRY5", "1205"},
    {"PLC_BROADCAST_INQUIRY6", "1206"}, {"PLC_BROADCAST_INQUIRY7", "1207"},
    {"PLC_BROADCAST_INQUIRY8", "1208"}, {"PLC_BROADCAST_INQUIRY9", "1209"},
    {"PLC_BROADCAST_INQUIRY10", "1210"}, {"PLC_BROADCAST_INQUIRY11", "1211"},
    {"PLC_BROADCAST_INQUIRY12", "1212"}, {"PLC_BROADCAST_INQUIRY13", "1213"},
    {"PLC_BROADCAST_INQUIRY14", "1214"}, {"PLC_BROADCAST_INQUIRY15", "1215"},
    {"PLC_BROADCAST_OK", "1220"}, {"PLC_BROADCAST_ABORTED", "1221"},
    // PLC commands, spindle and PID timing
    {"PLCCMD_MODBUS_SPINDLE_SPEED", "1230"}, {"PLCCMD_MODBUS_SPINDLE_CMD", "1231"},
    {"PLCCMD_SET_PIDTIME", "1240"}, {"PLCCMD_SET_PID0TIME", "1241"},
    {"PLCCMD_SET_PID1TIME", "1242"}, {"PLCCMD_SET_PID2TIME", "1243"},
    // process codes
    {"plc_proc_check_plasma", "10"}, {"plc_proc_venting", "11"}, {"plc_proc_start_power", "12"},
    {"plc_proc_cooling", "14"}, {"plc_proc_plasma", "15"}, {"plc_proc_wait_plasma", "18"},
    {"plc_proc_pierce", "27"}, {"plc_proc_no_plasma", "62"}, {"plc_proc_check_preflow", "16"},
    {"plc_proc_check_cutflow", "17"}, {"plc_proc_check_gases", "23"}, {"plc_proc_test_out", "24"},
    {"proc_m_function", "30"}, {"proc_zeroing", "32"}, {"plc_proc_probing", "33"},
    {"plc_proc_ignition", "50"}, {"plc_proc_preheat", "51"}, {"plc_proc_soft_start", "52"},
    {"plc_proc_piercing", "53"}, {"plc_proc_flame", "54"}, {"plc_proc_2flame", "55"},
    {"plc_proc_cutting", "60"}, {"plc_proc_purge", "61"}, {"plc_proc_no_cutting", "62"},
    {"plc_proc_moveup", "65"}, {"plc_proc_spindle", "70"}, {"plc_proc_idle", "0"},
    // exit codes
    {"plc_process", "0"}, {"plc_exit_gas_fail", "2"}, {"plc_exit_plasma_timeout", "3"},
    {"plc_exit_plasma_fail", "4"}, {"plc_exit_alarm_key", "5"}, {"plc_exit_coolant_fail", "6"},
    {"plc_exit_probe_error", "7"}, {"plc_exit_motor_shorted", "8"},
    {"plc_exit_broadcast_error", "10"}, {"plc_exit_normal", "99"},
    {"plc_exit_extern_break", "100"},
    // PLC messages
    {"PLC_MESSAGE_PLASMA_OK", "101"}, {"PLC_MESSAGE_WATCHBIT_ACTION", "110"},
    {"PLC_MESSAGE_SPINDLE_SPEED_CHANGED", "120"}, {"PLC_MESSAGE_PULL_OUT_TOOL", "130"},
    {"PLC_MESSAGE_SPINDLE_TURNING", "131"}, {"PLC_MESSAGE_ENCODER_DATA", "140"},
    {"PLC_MESSAGE_GVAR_VALUE", "141"}, {"PLC_MESSAGE_UID", "142"},
    {"PLC_MESSAGE_HCONTROL_OFFSET", "144"}, {"PLC_MESSAGE_TANGENT_ANGLE", "145"},
    {"PLC_MESSAGE_USER", "146"}, {"PLC_MESSAGE_HCONTROL_JSPEED", "147"},
    {"PLC_MESSAGE_HCONTROL_DC", "148"}, {"PLC_MESSAGE_ASK_RECALC", "150"},
    {"PLC_MESSAGE_SOFTLIMIT_STOP", "151"}, {"PLC_MESSAGE_GVARSET", "153"},
    {"PLC_MESSAGE_GVARGET", "154"}, {"PLC_MESSAGE_IHC_NOT_CONNECTED", "155"},
    {"PLC_MESSAGE_IHC_ERROR", "156"}, {"PLC_MESSAGE_LATHE_GEARS", "160"},
    {"PLC_MESSAGE_COUNTDOWN16", "165"}, {"PLC_MESSAGE_MAXMESSAGE", "169"},
    {"PLC_MESSAGE_MAXMARKUP", "170"}, {"PLC_MESSAGE_HCONTROL0_OFFSET", "180"},
    {"PLC_MESSAGE_HCONTROL1_OFFSET", "181"}, {"PLC_MESSAGE_HCONTROL2_OFFSET", "182"},
    {"PLC_MESSAGE_HCONTROL3_OFFSET", "183"},
    // PLC error messages
    {"PLC_MESSAGE_ERR_VM", "-1"}, {"PLC_MESSAGE_ERR_ROMFS", "-2"},
    {"PLC_MESSAGE_MOTION_BUFFER_EMPTY", "-5"}, {"PLC_MESSAGE_ERR_SENSOR_COOLANT", "-10"},
    {"PLC_MESSAGE_ERR_SENSOR_AIR", "-11"}, {"PLC_MESSAGE_ERR_SENSOR_GAS", "-12"},
    {"PLC_MESSAGE_ERR_SENSOR_OXYGEN", "-13"}, {"PLC_MESSAGE_ERR_SENSOR_PLASMA", "-14"},
    {"PLC_MESSAGE_ERR_PROBING", "-15"}, {"PLC_MESSAGE_ERR_PLASMA_FAIL", "-20"},
    {"PLC_MESSAGE_ERR_PLASMA_TIMEOUT", "-21"}, {"PLC_MESSAGE_PRESSED_ALARM_KEY", "-30"},
    {"PLC_MESSAGE_PRESSED_STOP_KEY", "-31"}, {"PLC_MESSAGE_MOTOR_SHORTED", "-35"},
    // mapped outputs
    {"MAPPED_OUT_THC_LOWSPEED", "63"}, {"MAPPED_OUT_LOW_MOTOR_CURRRENT", "65"},
    // height control status bits
    {"THC_STATUS_NOT_CONFIGURED", "0"}, {"THC_STATUS_ENABLE", "1"}, {"THC_STATUS_PAUSE", "2"},
    {"THC_STATUS_THC_ON", "3"}, {"THC_STATUS_IHC_ON", "4"}, {"THC_STATUS_JOG_POS", "5"},
    {"THC_STATUS_JOG_NEG", "6"}, {"THC_STATUS_MOVE_POS", "7"}, {"THC_STATUS_MOVE_NEG", "8"},
    {"THC_STATUS_LOW_SPEED", "9"}, {"THC_STATUS_JUMP_ON", "10"}, {"THC_STATUS_DELAYED", "11"},
    // height control variables
    {"THC_VAR_CONFIGURE", "0"}, {"THC_VAR_ENABLE", "1"}, {"THC_VAR_PAUSE", "2"},
    {"THC_VAR_THC_ON", "3"}, {"THC_VAR_IHC_ON", "4"}, {"THC_VAR_SPEED_JOG", "5"},
    {"THC_VAR_JOG", "6"}, {"THC_VAR_ARC_VOLTAGE_REF", "7"}, {"THC_VAR_DAC", "8"},
    {"THC_VAR_DELAY_ON_THC", "9"}, {"THC_VAR_LIFT_TYPE", "10"}, {"THC_VAR_LOW_SPEED", "11"},
    {"THC_VAR_PID_KP", "16"}, {"THC_VAR_PID_KP_NEG", "17"}, {"THC_VAR_PID_KI", "18"},
    {"THC_VAR_PID_KI_NEG", "19"}, {"THC_VAR_PID_K0", "20"}, {"THC_VAR_PID_KCTL", "21"},
    {"THC_VAR_PID_CTL_MAX", "22"}, {"THC_VAR_PID_CTL_MIN", "23"}, {"THC_VAR_DEBUG", "24"},
    {"THC_VAR_JUMP_VALUE", "25"}, {"THC_VAR_JUMP_DURATION", "26"}, {"THC_VAR_JUMP_SPEED", "27"},
    {"THC_VAR_JUMP_BACK", "28"}, {"THC_VAR_DO_JUMP", "29"},
    // G-variable
    {"CNC_GVAR_PWM_WITH_PID", "16"},
    // debug packet letters
    {"DBG_ZELCNC_HW0", "'H'"}, {"DBG_ZELCNC_THC", "'T'"}, {"DBG_ZELTHC_CTL", "'+'"},
    {"DBG_ZELHEAD_HW1", "'h'"}, {"DBG_ZELSLAVE_MSG", "'$'"},
    // command letters
    {"CMD_ROM_WRITE", "'>'"}, {"CMD_SET_VARIABLES", "'v'"}, {"CMD_SET_VARIABLES_X", "'{'"},
    {"CMD_GET_VARIABLES", "'G'"},
    // message letters
    {"MSG_TOOL_LENGTH", "'l'"}, {"MSG_PROBING", "'p'"}, {"MSG_G10_L2_APPLY", "'2'"},
    {"MSG_GVAR_APPLY", "'A'"}, {"MSG_G10_L80_APPLY", "'a'"}, {"MSG_G10_L70_APPLY", "'7'"},
    {"MSG_G10_LXXX_APPLY", "'G'"}, {"MSG_G10_L81_APPLY", "'1'"}, {"MSG_BUILD_INFO", "'i'"},
    {"MSG_ODOMETER", "'o'"}, {"MSG_SLAVE_VARIABLE", "'d'"}, {"MSG_SCANDATA", "'S'"},
    {"MSG_THC_ARC_VOLTAGE", "'T'"}, {"MSG_THC_VREF_LPF", "'F'"}, {"MSG_THC_DC_DATA", "'D'"},
    {"MSG_ENC_POSITION", "':'"}, {"MSG_HT_REPLY", "'h'"}, {"MSG_POSITION_MAP", "'M'"},
    {"MSG_FLY_Z", "'Z'"}, {"MSG_G289_INQUIRY", "'9'"}, {"MSG_PLC_MOVE_INQUIRY", "'v'"},
    {"MSG_RTCP_DATA0", "'r'"}, {"MSG_ROMFS_CRC", "'R'"}, {"MSG_UDP_PACKET_LOST", "'-'"},
    {"MSG_MPID_TUNING_K", "'K'"}, {"MSG_QX5_SCOPEDATA", "'s'"}, {"MSG_QX5_ERROR", "'5'"},
    {"MSG_TIMERS_DATA", "'t'"}, {"MSG_THC_SCOPEDATA", "'<'"}, {"MSG_MODBUS_EXCEPTION", "'B'"},
    {"MSG_MODBUS_IN_DEBUG", "'3'"}, {"MSG_MODBUS_OUT_DEBUG", "'4'"}, {"MSG_QX7_KEYS", "'k'"},
    {"MSG_KINEMATICS_DATA", "'8'"},
    // PLC events
    {"PLCEVENT_MOTION", "0"}, {"PLCEVENT_LOW_SPEED", "1"}, {"PLCEVENT_WATCH_BIT", "2"},
    {"PLCEVENT_LUBRICANT", "3"}, {"PLCEVENT_EMERGENCY_STOP", "4"}, {"MAX_PLCEVENTS", "16"},
    // input/output process
    {"io_proc_idle", "0xff"},
    };
    const QString text = KPLCBuilder::commonConstants();
    QVERIFY(text.startsWith("#ifndef _____COMMON_CONST_ZELCNC__\n"
                            "#define _____COMMON_CONST_ZELCNC__\n"));
    QVERIFY(text.contains("\n//Common defines for zelPLC\n"));
    QVERIFY(text.endsWith("\n#endif // __COMMON_CONST_ZELCNC__\n"));

    QList<QStringList> defines;
    for (const QString &line : text.split('\n')) {
        // Runs of blanks and tabs shrink to one blank, so the header may align its columns freely.
        // A comment after the value ends up in later words, which are not compared.
        const QStringList words = line.simplified().split(' ');
        // Three words are needed to count as a define; this leaves out the include guard, whose
        // #define has a name but no value.
        if (words.size() >= 3 && words.at(0) == "#define")
            defines << words;
    }
    // The sizes must agree before the loop, which indexes both lists with the same i.
    QCOMPARE(defines.size(), int(std::size(expected)));
    // Pins the table itself: a define dropped from header and table alike would pass the
    // comparison above, but not this count. A new define has to raise the number.
    QCOMPARE(int(std::size(expected)), 248);
    for (int i = 0; i < defines.size(); ++i) {
        QCOMPARE(defines.at(i).at(1), QString(expected[i].name));
        QCOMPARE(defines.at(i).at(2), QString(expected[i].value));
    }
    // The height control's first four status bits carry their masks.
    QVERIFY(text.contains(QRegularExpression("#define\\s+THC_STATUS_IHC_ON\\s+4\\s+//16\\n")));
    // Comment lines of the header are part of the expected text, compared letter by letter, the
    // spelling in the next line included.
    QVERIFY(text.contains("\n//exit codes\n"));
    QVERIFY(text.contains("\n// no coolang flow sensor\n"));
}

// The builder lives and dies with the core object. The inner scope ends the rig before the last
// check.
void TestKPLCBuilder::madeWithTheCoreObject()
{
    {
        BuilderRig rig;
        QVERIFY(rig.builder);
        // A new builder holds no constants header yet. Tests that use its names without a full
        // build therefore call installConstantsHeader() first.
        QVERIFY(rig.builder->constantsHeader().isEmpty());
    }
    // With the core object gone the global pointer has to be null again, or later code testing it
    // would follow a pointer to a deleted builder.
    QVERIFY(!PLCBuilder);
}

// Runs the whole headless build on three good programs and compares the image written with one put
// together by hand from the same names and codes.
void TestKPLCBuilder::shadowBuildInNameOrder()
{
    BuilderRig rig;
    // Written in the order b, A, c, so that an image in order of creation would not pass. The last
    // suffix is in capitals on purpose.
    for (const char *name : {"b.plc", "A.plc", "c.PLC"})
        QVERIFY(rig.write(name, CaseOne));
    QVERIFY(rig.write("notes.txt", "not a program"));
    LogCapture log;
    QVERIFY(rig.builder->buildHardPLCShadow());
    QVERIFY(log.contains("Shadow-Build::All OK"));
    // The build lets go of its image when it is done; the result is the file on disk.
    QVERIFY(!rig.builder->image());

    // ".plc" goes case-sensitively; the folder's order ignores case.
    QStringList names;
    // The records stay loaded after the build. c.PLC is taken as a program but keeps its suffix in
    // the name, while notes.txt does not appear at all.
    for (const plc_file_record_t *record : rig.builder->sources())
        names << record->name;
    QCOMPARE(names, QStringList({"A", "b", "c.PLC"}));
    // Makes sure the compiler really yields the bytes the expected image below is built from, so a
    // change in the compiler shows up here and not as a puzzling image difference.
    QCOMPARE(BuilderRig::compiled(CaseOne), CaseOneCode);
    const QByteArray expected = imageOf(
        {{"A", CaseOneCode}, {"b", CaseOneCode}, {"c.PLC", CaseOneCode}}, rig.scratch("want.rom"));
    QVERIFY(!expected.isEmpty());
    QCOMPARE(readTestFile(rig.hardPath("eeprom.rom")), expected);
}

// The result lists the other names of the group in the group's order, joined by ";", and is empty
// when the name is in no group.
void TestKPLCBuilder::aliasesIn_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("aliases");
    QTest::newRow("first of a group") << "A;B;C/D;E/" << "A" << "B;C";
    QTest::newRow("inside a group") << "A;B;C/D;E/" << "B" << "A;C";
    QTest::newRow("second group") << "A;B;C/D;E/" << "D" << "E";
    QTest::newRow("in no group") << "A;B;C/D;E/" << "F" << "";
    // Names are compared whole: M3 is the beginning of M30 but not a member of its group. A plain
    // text search would find it.
    QTest::newRow("a prefix is no name") << "M30;M31" << "M3" << "";
    QTest::newRow("a longer name") << "M30;M31" << "M30" << "M31";
    QTest::newRow("last of a group") << "B;A" << "A" << "B";
    // A group that gives the name no partner does not end the search: the first holds A alone, so
    // the answer comes from the second.
    QTest::newRow("a group of itself alone") << "A;/A;B" << "A" << "B";
    // Blanks around a name are cut and the empty entry between the two semicolons is dropped,
    // hence "A;C" and not "A;;C".
    QTest::newRow("blanks around names") << "A ; B;;C" << "B" << "A;C";
}

void TestKPLCBuilder::aliasesIn()
{
    QFETCH(QString, attribute);
    QFETCH(QString, name);
    QFETCH(QString, aliases);
    QCOMPARE(KPLCBuilder::aliasesIn(attribute, name), aliases);
}

// Shows what the aliases do in a finished image: directly after a program come files with the
// names of its aliases, holding the program's own code.
void TestKPLCBuilder::aliasesInTheImage_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QStringList>("programs");
    // Name, then the program whose code it holds, in image order.
    QTest::addColumn<QStringList>("image");
    QTest::newRow("groups") << "A;B;C/D;E/" << QStringList{"A", "D"}
                            << QStringList{"A=A", "B=A", "C=A", "D=D", "E=D"};
    // M3 gets no alias although M30 starts with it, and M31 carries the code of M30, not that of
    // M3.
    QTest::newRow("a name that begins another") << "M30;M31" << QStringList{"M3", "M30"}
                                                << QStringList{"M3=M3", "M30=M30", "M31=M30"};
    // The program comes first in the image and its alias after it, even where the attribute names
    // them the other way round.
    QTest::newRow("the program last in its group") << "B;A" << QStringList{"A"}
                                                   << QStringList{"A=A", "B=A"};
}

void TestKPLCBuilder::aliasesInTheImage()
{
    QFETCH(QString, attribute);
    QFETCH(QStringList, programs);
    QFETCH(QStringList, image);
    BuilderRig rig;
    rig.setAliases(attribute);
    // Each program exits with a code of its own, so that its code shows whose it is.
    QMap<QString, QByteArray> codes;
    // The first program exits with 1, the second with 2. With equal programs an alias holding the
    // wrong code would go unnoticed.
    for (int i = 0; i < programs.size(); ++i) {
        const QString source = QStringLiteral("main() { exit(%1); };").arg(i + 1);
        QVERIFY(rig.write(programs.at(i) + ".plc", source.toUtf8()));
        codes[programs.at(i)] = BuilderRig::compiled(source);
    }
    QVERIFY(rig.builder->buildHardPLCShadow());
    QList<QPair<QString, QByteArray>> files;
    // An entry "E=D" is split at the "=": file name E, code of program D. The list then has the
    // form imageOf() takes.
    for (const QString &entry : image)
        files.append({entry.section('=', 0, 0), codes.value(entry.section('=', 1))});
    QCOMPARE(readTestFile(rig.hardPath("eeprom.rom")), imageOf(files, rig.scratch("want.rom")));
}

// One bad program among good ones fails the build as a whole: no partial image is written and the
// file already there stays.
void TestKPLCBuilder::failingProgramKeepsTheOldImage()
{
    BuilderRig rig;
    QVERIFY(rig.write("A.plc", CaseOne));
    // The expression is missing, a syntax error. The bad program sits between two good ones, so
    // the failure has to hold even though C after it would compile.
    QVERIFY(rig.write("B.plc", "main() { x = ; };"));
    QVERIFY(rig.write("C.plc", CaseOne));
    // Not an image at all, just bytes that are easy to recognise; finding them again proves that
    // the file was not rewritten.
    QVERIFY(rig.write("eeprom.rom", "old image"));
    LogCapture log;
    QVERIFY(!rig.builder->buildHardPLCShadow());
    QVERIFY(log.contains("shadow-build::ERROR::B"));
    QVERIFY(!log.contains("Shadow-Build::All OK"));
    // The image under construction is released on the failure path too, not just after a success.
    QVERIFY(!rig.builder->image());
    QCOMPARE(readTestFile(rig.hardPath("eeprom.rom")), QByteArray("old image"));
}

// A save that fails must fail the build, appear in the log and reach the user as a message, both
// with the path.
void TestKPLCBuilder::failedSaveIsReported()
{
    BuilderRig rig;
    QVERIFY(rig.write("A.plc", CaseOne));
    // A folder where the image goes: the save fails, also for root.
    QVERIFY(QDir().mkpath(rig.hardPath("eeprom.rom")));
    // Both collectors have to exist before the build, since the message and the log line come
    // during it.
    MessageCollector messages;
    LogCapture log;
    QVERIFY(!rig.builder->buildHardPLCShadow());
    const QString path = rig.hardPath("eeprom.rom");
    // The path is compared as text, so the builder has to join folder and name with a single
    // slash, just as hardPath() does.
    QVERIFY(log.contains("shadow-build::ERROR::save::" + path));
    QVERIFY(!log.contains("Shadow-Build::All OK"));
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().at(0).text, "PLC disk image not saved: " + path);
    QCOMPARE(messages.messages().at(0).level, 1);
    // The folder in the way has not been removed or replaced by the attempt to save.
    QVERIFY(QFileInfo(path).isDir());
    QVERIFY(!rig.builder->image());
}

void TestKPLCBuilder::fullImageFailsTheBuild_data()
{
    // The image refuses a file when its length, the code and 16 reach 60000. "PLC_Volume"
    // ends at 32; "A" and its six aliases, 8023 bytes each, end at 8128 + 6 × 8064 = 56512.
    // A second program then fits up to 59999 - 16 - 56512 = 3471 bytes.
    QTest::addColumn<int>("aliases");
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("failed");
    // 56512 + 4003 + 16 = 60531 reaches the limit, so B is refused after A and its six aliases
    // went in.
    QTest::newRow("second program too big") << 6 << 4003 << "B";
    // The seventh alias would need 56512 + 8023 + 16 = 64551. The failure is put down to the
    // program A, not to the alias A7. B has just 8 bytes, so its size cannot be the cause.
    QTest::newRow("seventh alias too big") << 7 << 8 << "A";
    // 56512 + 3403 + 16 = 59931 stays below 60000.
    QTest::newRow("second program just fits") << 6 << 3403 << "";
}

void TestKPLCBuilder::fullImageFailsTheBuild()
{
    QFETCH(int, aliases);
    QFETCH(int, second);
    QFETCH(QString, failed);
    BuilderRig rig;
    // A stands in the group together with A1, A2 and so on, so one program of 8023 bytes fills the
    // image several times over without further .plc files.
    QStringList names{"A"};
    for (int i = 1; i <= aliases; ++i)
        names << QStringLiteral("A%1").arg(i);
    rig.setAliases(names.join(';'));
    QVERIFY(rig.write("A.plc", programOfSize(8023).toUtf8()));
    QVERIFY(rig.write("B.plc", programOfSize(second).toUtf8()));
    // The arithmetic of the rows holds just if the generated programs compile to exactly these
    // sizes, so this is checked before the build.
    QCOMPARE(BuilderRig::compiled(programOfSize(8023)).size(), 8023);
    QCOMPARE(BuilderRig::compiled(programOfSize(second)).size(), second);
    QVERIFY(rig.write("eeprom.rom", "old image"));
    LogCapture log;
    QCOMPARE(rig.builder->buildHardPLCShadow(), failed.isEmpty());
    if (failed.isEmpty()) {
        QVERIFY(log.contains("Shadow-Build::All OK"));
        // The saved file is larger than 60000: the limit applies to the sum formed when a file is
        // added, not to the size of the finished image.
        QCOMPARE(readTestFile(rig.hardPath("eeprom.rom")).size(), 60160);
    } else {
        // Looks for a whole log line, so that an error naming A7 would not pass for one naming A.
        QVERIFY(log.lines().contains("shadow-build::ERROR::" + failed));
        QCOMPARE(readTestFile(rig.hardPath("eeprom.rom")), QByteArray("old image"));
    }
}

// Each row gives a program text, the lines the compiler would get and the calls the reporter must
// have received. The include files named here are written by preprocessing().
void TestKPLCBuilder::preprocessing_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("reports");
    const QStringList none;
    QTest::newRow("comment cut") << "x=1; // note" << QStringList{"x=1;"} << none;
    QTest::newRow("comment alone") << "// only a comment\nx=1;" << QStringList{"x=1;"} << none;
    QTest::newRow("blanks collapsed") << "  x =\t1;  \n\n\n" << QStringList{"x = 1;"} << none;
    QTest::newRow("define with comment") << "#define X 5 // c\ny=X;" << QStringList{"y=5;"}
                                         << none;
    QTest::newRow("define with comment close up") << "#define X 5//c\ny=X;"
                                                  << QStringList{"y=5;"} << none;
    // The value ends at the first blank: of "(A + B)" just "(A" is taken, so values must be
    // written without blanks.
    QTest::newRow("value is the second word") << "#define X (A + B)\ny=X;"
                                              << QStringList{"y=(A;"} << none;
    // Without a value there is nothing to put in: the name stays in the text and is not replaced
    // by an empty string.
    QTest::newRow("name alone") << "#define X\ny=X;" << QStringList{"y=X;"} << none;
    // The defines are applied one after another in the order given. A becomes B, then the next
    // define turns B into 5.
    QTest::newRow("later define sees the earlier") << "#define A B\n#define B 5\ny=A;"
                                                   << QStringList{"y=5;"} << none;
    // The same two in reverse order: when B is replaced there is no B in the line yet, and the one
    // that A brings in afterwards stays.
    QTest::newRow("earlier define does not") << "#define B 5\n#define A B\ny=A;"
                                             << QStringList{"y=B;"} << none;
    QTest::newRow("other directives go") << "#ifndef X\n#pragma once\ny=1;\n#endif"
                                         << QStringList{"y=1;"} << none;
    // A leading "src/" is taken off before the file is looked up, so both ways of writing it find
    // the same include. Reports also give the name without it.
    QTest::newRow("include with src/") << "#include src/inc.h" << QStringList{"i=1;", "j=2;"}
                                       << none;
    QTest::newRow("include bare") << "a=0;\n#include inc.h\nb=0;"
                                  << QStringList{"a=0;", "i=1;", "j=2;", "b=0;"} << none;
    // A missing include fails the program, naming it and the include.
    QTest::newRow("include in quotes") << "#include \"inc.h\"\nb=0;" << QStringList{"b=0;"}
                                       << QStringList{"notFound P \"inc.h\""};
    // The expansion goes on after a missing include, so one run names both, and the include
    // between them is still put in.
    QTest::newRow("every missing include")
        << "#include gone.h\na=0;\n#include inc.h\n#include src/other.h" << QStringList{"a=0;", "i=1;", "j=2;"}
        << QStringList{"notFound P gone.h", "notFound P other.h"};
    QTest::newRow("include as the last line") << "b=0;\n   #include inc.h"
                                              << QStringList{"b=0;", "i=1;", "j=2;"} << none;
    // Lines of the inner file land exactly where its #include stood, between the two lines of the
    // outer file, and not at the end.
    QTest::newRow("nested include in place")
        << "p=0;\n#include outer.h\nq=0;"
        << QStringList{"p=0;", "o=1;", "i=1;", "j=2;", "o=2;", "q=0;"} << none;
    QTest::newRow("define in an include") << "#include defs.h\nw=Z;" << QStringList{"w=7;"}
                                          << none;
    // A name is replaced wherever its letters occur, also inside a longer name. THC_VAR_PID_KP
    // comes before THC_VAR_PID_KP_NEG in the header, so the longer one turns into 16_NEG instead
    // of 17. The value of a letter constant keeps its quotes.
    QTest::newRow("header names by plain text")
        << "a=PLC_BROADCAST_INQUIRY10;\nb=PLC_BROADCAST_INQUIRY1;\nc=THC_VAR_PID_KP_NEG;\n"
           "d=THC_VAR_PID_KI_NEG;\ne=CMD_SET_VARIABLES_X;\nf=DBG_ZELSLAVE_MSG;"
        << QStringList{"a=12010;", "b=1201;", "c=16_NEG;", "d=18_NEG;", "e='v'_X;", "f='$';"}
        << none;
    // A name defined again in another file keeps its first value, with a warning naming both.
    QTest::newRow("header define kept over the program's")
        << "#define PLC_BROADCAST_OK 5\nx=PLC_BROADCAST_OK;" << QStringList{"x=1220;"}
        << QStringList{"twice P PLC_BROADCAST_OK common_const.h P.plc"};
    QTest::newRow("one name in two includes")
        << "#include defs.h\n#include defs2.h\nw=Z;" << QStringList{"w=7;"}
        << QStringList{"twice P Z defs.h defs2.h"};
    // Both defines run, but the first leaves no Q for the second to replace, hence 1. Within a
    // single file the repetition is not reported.
    QTest::newRow("one name twice in one file") << "#define Q 1\n#define Q 2\nw=Q;"
                                               << QStringList{"w=1;"} << none;
}

// Expands one program text with a recording reporter and checks result, lines and reports
// separately.
void TestKPLCBuilder::preprocessing()
{
    QFETCH(QString, program);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, reports);
    BuilderRig rig;
    // Comment, blank line and indentation in the include show that included text is cleaned up in
    // the same way as the program's own.
    QVERIFY(rig.write("inc.h", "i=1; // first\n\n   j=2;\n"));
    QVERIFY(rig.write("outer.h", "o=1;\n#include inc.h\no=2;"));
    QVERIFY(rig.write("defs.h", "#define Z 7\n"));
    QVERIFY(rig.write("defs2.h", "// the same name\n#define Z 8\n"));
    // Header and sources have to be in place before the expansion, which takes includes and
    // defines from what was loaded and not from the arguments.
    rig.builder->installConstantsHeader();
    rig.builder->loadSources();
    RecordingReporter reporter;
    QStringList lines;
    const bool built = rig.builder->expandProgram("P", program, lines, reporter);
    // Of the reports that occur here just a missing include makes the expansion fail; a name
    // defined twice is a warning.
    QCOMPARE(built, !reporter.calls.join(' ').contains("notFound"));
    // Compared also when the expansion failed: the lines that could be made are delivered all the
    // same.
    QCOMPARE(lines, expected);
    QCOMPARE(reporter.calls, reports);
    // The header's defines come first, the program's after them.
    QCOMPARE(rig.builder->defines().first().name, QString("PLC_FILENAME_NOT_FOUND"));
}

// The steps called without a reporter, as in a build with no front end: what goes wrong is written
// to the log.
void TestKPLCBuilder::headlessReports()
{
    BuilderRig rig;
    QVERIFY(rig.write("inc.h", "i=1;"));
    rig.builder->loadSources();
    LogCapture log;
    QStringList lines{"a", "b"};
    QString line = "#include \"inc.h\"";
    // The quotes count as part of the name, so the loaded inc.h is not found under it, and the
    // lines must stay as they were.
    rig.builder->includeFile(lines, line, 0);
    QCOMPARE(lines, QStringList({"a", "b"}));
    QVERIFY(log.contains("KPLCBuilder::includeFile::notFound::\"inc.h\""));
    line = "#include src/inc.h";
    // The text goes in after the line at the position given, not before it: with position 0 it
    // lands between "a" and "b".
    rig.builder->includeFile(lines, line, 0);
    QCOMPARE(lines, QStringList({"a", "i=1;", "b"}));
    // A position past the lines appends.
    rig.builder->includeFile(lines, line, 9);
    QCOMPARE(lines, QStringList({"a", "i=1;", "b", "i=1;"}));

    // Folder and name are joined as they are, so the folder has to end with a slash.
    QVERIFY(!rig.builder->loadSource(rig.hardFolder() + "/", "gone.plc", 0));
    QVERIFY(log.contains("KPLCBuilder::loadSource::file not exists::" + rig.hardPath("gone.plc")));
    QVERIFY(rig.builder->loadSource(rig.hardFolder() + "/", "inc.h", 1));
    // The 1 puts the file among the includes. inc.h was already there from loadSources(), and
    // loading it again adds a second record instead of replacing the first.
    QCOMPARE(rig.builder->includes().size(), 2);
}

// The plasma torch output named in a missing vars.h would be a new register: portset of it
// switched output 0. The build fails, naming the program and each include, and no image is
// written.
void TestKPLCBuilder::missingIncludeFailsTheBuild()
{
    BuilderRig rig;
    // Two includes are missing so that both must be reported, and the second is written with
    // "src/" to show that it is named without it.
    QVERIFY(rig.write("M71.plc", "#include vars.h\n#include src/func.h\nmain() {\n"
                                 "portset(PLASMA_OUTPUT_TORCH);\nexit(99);\n};\n"));
    MessageCollector messages;
    LogCapture log;
    QVERIFY(!rig.builder->buildHardPLCShadow());
    QVERIFY(log.contains("KPLCBuilder::includeFile::notFound::vars.h"));
    QVERIFY(log.contains("KPLCBuilder::includeFile::notFound::func.h"));
    QVERIFY(log.contains("shadow-build::ERROR::M71"));
    // There was no image before, and a failed build must not leave a new one behind either.
    QVERIFY(!QFile::exists(rig.hardPath("eeprom.rom")));
    QStringList texts;
    // Level and text are joined into one string, so a single comparison covers both for all
    // messages, as well as their number and order.
    for (const MessageCollector::Message &message : messages.messages())
        texts << QString::number(message.level) + " " + message.text;
    QCOMPARE(texts, (QStringList{"1 PLC procedure (M71): include file not found: vars.h",
                                 "1 PLC procedure (M71): include file not found: func.h"}));
    // With the includes there it builds and switches output 3 (push 3, portset).
    QVERIFY(rig.write("vars.h", "#define PLASMA_OUTPUT_TORCH 3\n"));
    // An include that yields no lines still counts as found.
    QVERIFY(rig.write("func.h", "// nothing yet\n"));
    // The same builder is used again without a new core object: the build reads the folder afresh
    // and so sees the two new files.
    QVERIFY(rig.builder->buildHardPLCShadow());
    QVERIFY(readTestFile(rig.hardPath("eeprom.rom")).contains(QByteArray::fromHex("06031C")));
}

// Each line the compiler gets knows its file and its line there, from 1: the header's lines,
// comments, blank lines and directives counted, an include's lines in its own file.
void TestKPLCBuilder::sourceLines()
{
    BuilderRig rig;
    QVERIFY(rig.write("inc.h", "// two lines of comment\n\ni=1;\n#include deep.h\nj=2;"));
    QVERIFY(rig.write("deep.h", "\n\n\nd=1;\n"));
    rig.builder->installConstantsHeader();
    rig.builder->loadSources();
    RecordingReporter reporter;
    QStringList lines;
    QList<PlcSourceLine> origins;
    // This form also takes the file name to put into the origins and returns one origin for each
    // line made.
    QVERIFY(rig.builder->expandProgram("P", "P.plc",
                                       "// P\nmain()\n{\n\n#include inc.h\n  x = 1; // one\n};",
                                       lines, &origins, reporter));
    QCOMPARE(lines, (QStringList{"main()", "{", "i=1;", "d=1;", "j=2;", "x = 1;", "};"}));
    QStringList where;
    for (const PlcSourceLine &origin : qAsConst(origins))
        where << origin.file + ":" + QString::number(origin.line);
    QCOMPARE(where, (QStringList{"P.plc:2", "P.plc:3", "inc.h:3", "deep.h:4", "inc.h:5",
                                 "P.plc:6", "P.plc:7"}));
}

void TestKPLCBuilder::sourceMessages_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("expected");
    // A plasma start: a missing ";" at the end of line 9 is met at "do" on line 10.
    const QString m71 = "// M71\n#include vars.h\n#include func.h\nmain()\n{\n"
                        "    torch_on();\n\n    // wait for the arc\n"
                        "    timer = PLASMA_WAIT_ARC_STEPS\n    do {\n"
                        "    } while (portget(8) == 0);\n    exit(99);\n};\n";
    QTest::newRow("missing semicolon") << m71
                                       << QStringList{"P.plc, Line 9: syntax error, unexpected DO",
                                                      "1 error(s) were found.", "No tree!"};
    // A minus sign in front of a number is a token of its own, SUB, which the grammar does not
    // accept at this place.
    QTest::newRow("first line") << "main() { x = -1; };"
                                << QStringList{"P.plc, Line 1: syntax error, unexpected SUB",
                                               "1 error(s) were found.", "No tree!"};
    // The error is met at the end of the text. It is reported at the closing brace, the last line
    // with code, as the blank lines after it do not reach the compiler.
    QTest::newRow("missing final semicolon")
        << "\nmain() {\n}\n\n" << QStringList{"P.plc, Line 3: syntax error, unexpected $end, expecting END_STMT",
                                              "1 error(s) were found.", "No tree!"};
    QTest::newRow("a character that starts no token")
        << "main() {\nx = 1;\n!x;\n};"
        << QStringList{"P.plc, Line 3: syntax error, unexpected ERROR_TOKEN",
                       "1 error(s) were found.", "No tree!"};
    // The if statement on line 3 lacks its own ";".
    QTest::newRow("in an include") << "#include bad.h\nmain() { exit(99); };"
                                   << QStringList{"bad.h, Line 3: syntax error, unexpected END_CS, "
                                                  "expecting ELSE or END_STMT",
                                                  "1 error(s) were found.", "No tree!"};
    // An unknown function is reported at the line of its call, with the blank line before it
    // counted.
    QTest::newRow("function not defined")
        << "main() {\n\n  later();\n};" << QStringList{"P.plc, Line 3: Function 'later' not defined!",
                                                      "1 error(s) were found.", "No tree!"};
}

// The compiler's messages as the builder shows them: the file and its line for each.
void TestKPLCBuilder::sourceMessages()
{
    QFETCH(QString, program);
    QFETCH(QStringList, expected);
    BuilderRig rig;
    // The three files are written for each row, whether it includes them or not. bad.h does no
    // harm where it is not included, since an include is not compiled on its own.
    QVERIFY(rig.write("vars.h", "#define PLASMA_WAIT_ARC_STEPS 3000\n"));
    QVERIFY(rig.write("func.h", "torch_on()\n{\n  portset(1);\n};\n"));
    QVERIFY(rig.write("bad.h", "f()\n{\n  if (x) y = 1;\n};\n"));
    rig.builder->installConstantsHeader();
    rig.builder->loadSources();
    RecordingReporter reporter;
    QStringList lines;
    QList<PlcSourceLine> origins;
    // The expansion succeeds in all rows; the errors are for the compiler to find.
    QVERIFY(rig.builder->expandProgram("P", "P.plc", program, lines, &origins, reporter));
    QVERIFY(PLC_Compiler->CompilePrg(lines) != 0);
    // Messages and error line count in the lines handed to the compiler. The origins from the same
    // expansion turn that number into file and line; the two closing messages without a place pass
    // through unchanged.
    QCOMPARE(KPLCBuilder::sourceMessages(PLC_Compiler->messages(), PLC_Compiler->errorLine(),
                                         origins),
             expected);
}

// A zero byte in a file: shown as U+FFFD and told; saved unchanged, the bytes go back whole.
void TestKPLCBuilder::zeroBytes()
{
    BuilderRig rig;
    static const char text[] = "main() {\n// a\0b\nx = 1;\0\nexit(99);\n};\n";
    // The length is given because the text contains zero bytes: without it the array would end at
    // the first one. The 1 taken off is the terminating zero of the literal, which does not belong
    // to the file.
    const QByteArray bytes(text, sizeof(text) - 1);
    QVERIFY(rig.write("Z.plc", bytes));
    LogCapture log;
    rig.builder->loadSources();
    QCOMPARE(rig.builder->sources().size(), 1);
    plc_file_record_t &record = *rig.builder->sources().first();
    const QString replacement(QChar(QChar::ReplacementCharacter));
    // One replacement character stands for one zero byte, both in the comment and after the
    // statement, so the rest of the text keeps its place.
    QCOMPARE(record.text, "main() {\n// a" + replacement + "b\nx = 1;" + replacement +
                              "\nexit(99);\n};\n");
    // The number at the end counts the zero bytes found in that file.
    QVERIFY(log.contains("KPLCBuilder::decode::zeroBytes::Z.plc::2"));
    // The text is as it was decoded, so the bytes first read are returned, not the text encoded
    // again, which would turn each zero into the three bytes of U+FFFD.
    QCOMPARE(KPLCBuilder::fileBytes(record), bytes);
    record.text.replace("x = 1;", "x = 2;");
    // Once the text is edited, the original bytes no longer match it. Now the text itself is
    // encoded, replacement characters included.
    QCOMPARE(KPLCBuilder::fileBytes(record), record.text.toUtf8());
    // Bytes that are no UTF-8 go back as they were too.
    plc_file_record_t latin;
    // E9 is "é" in Latin-1, but as the last byte it is an incomplete UTF-8 sequence, so encoding
    // the decoded text would not give it back.
    latin.raw = "caf\xe9";
    KPLCBuilder::decodeRecord(latin);
    QCOMPARE(KPLCBuilder::fileBytes(latin), QByteArray("caf\xe9"));
}

void TestKPLCBuilder::headerConstantCompiles()
{
    BuilderRig rig;
    // Puts in the defines the program below relies on; its own text has no #include for them.
    rig.builder->installConstantsHeader();
    plc_file_record_t record;
    record.name = "P";
    record.text = "main() { x = PLC_BROADCAST_INQUIRY10; exit(99); };";
    // The record need not belong to the loaded sources: name and text are enough. With false the
    // code is not put into an image, so none has to be prepared, and the result is read from the
    // compiler.
    QVERIFY(rig.builder->buildPLC(&record, false));
    // 12010 = 0x2EEA pushed as a 16-bit constant.
    QVERIFY(PLC_Compiler->GetArray().startsWith(QByteArray::fromHex("07EA2E")));
}

void TestKPLCBuilder::selfIncludeIsCut()
{
    BuilderRig rig;
    // The file adds one line and then asks for itself, so the number of s=1 lines shows how deep
    // the includes went.
    QVERIFY(rig.write("self.h", "s=1;\n#include self.h\n"));
    rig.builder->loadSources();
    RecordingReporter reporter;
    QStringList lines;
    // Cutting off the recursion is reported but does not fail the program, unlike a missing
    // include.
    QVERIFY(rig.builder->expandProgram("P", "#include self.h\nt=1;", lines, reporter));
    // Sixteen includes deep, the seventeenth is dropped; the program goes on after it.
    QCOMPARE(lines, QStringList(QVector<QString>(16, "s=1;").toList()) << "t=1;");
    QCOMPARE(reporter.calls, QStringList{"tooDeep self.h"});
    // Ten includes a line: sixteen deep would be 10^16 copies, the text limit cuts it short.
    QVERIFY(rig.write("many.h", QByteArray("m=1;\n") + QByteArray("#include many.h\n").repeated(10)));
    // many.h was written after the first load, so the folder has to be read again before it can be
    // included.
    rig.builder->loadSources();
    // Drops the report from self.h, so that what is checked next comes from the second expansion.
    reporter.calls.clear();
    QVERIFY(rig.builder->expandProgram("P", "#include many.h", lines, reporter));
    QVERIFY(reporter.calls.contains("tooLarge many.h"));
    QVERIFY(lines.join(QString()).size() <= KPLCBuilder::MaxProgramText);
}

// Includes that grow too large are cut, but a program whose defines grow too large is refused, by
// the expansion and by buildPLC() alike.
void TestKPLCBuilder::runawayDefinesFailTheProgram()
{
    BuilderRig rig;
    rig.builder->loadSources();
    // Each define doubles the line: 2^40 characters.
    const QString program = QStringLiteral("#define a aa\n").repeated(40) + "x=a;";
    RecordingReporter reporter;
    QStringList lines;
    QVERIFY(!rig.builder->expandProgram("P", program, lines, reporter));
    // A single report, although many of the defines would go past the limit.
    QCOMPARE(reporter.calls, QStringList{"programTooLarge P"});
    LogCapture log;
    plc_file_record_t record;
    record.name = "P";
    record.text = program;
    QVERIFY(!rig.builder->buildPLC(&record, false));
    // buildPLC() is called without a reporter here, so the refusal shows in the log with the
    // program's name.
    QVERIFY(log.contains("KPLCBuilder::buildPLC::tooLarge::P"));
}

// The message depends on two limits: it comes from 1024 bytes up, and just for firmware below
// 15.056. The rows stand on both sides of each limit.
void TestKPLCBuilder::tooLongProcedure_data()
{
    QTest::addColumn<double>("firmware");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<bool>("message");
    QTest::newRow("1024 bytes on 15.055") << 15.055 << 1024 << true;
    QTest::newRow("1024 bytes on 15.056") << 15.056 << 1024 << false;
    QTest::newRow("1023 bytes on 15.055") << 15.055 << 1023 << false;
    // A board that has reported no version has 0, which is below 15.056, so it is treated like old
    // firmware and the user is told.
    QTest::newRow("no firmware reported") << 0.0 << 1024 << true;
}

void TestKPLCBuilder::tooLongProcedure()
{
    QFETCH(double, firmware);
    QFETCH(int, bytes);
    QFETCH(bool, message);
    BuilderRig rig;
    // Has to be set before the program is built, which is when size and version are compared.
    rig.core->boardFirmwareVersion = firmware;
    rig.builder->installConstantsHeader();
    plc_file_record_t record;
    record.name = "P";
    record.text = programOfSize(bytes);
    MessageCollector messages;
    // With true as its second argument buildPLC() puts the code into the current image, so one has
    // to be made beforehand.
    rig.builder->newImage();
    // A procedure that is too long for the firmware gives a message, not a failure.
    QVERIFY(rig.builder->buildPLC(&record, true));
    QCOMPARE(PLC_Compiler->GetArray().size(), bytes);
    // The program stays in the image either way.
    QVERIFY(rig.builder->image()->FindName("P") > 0);
    rig.builder->releaseImage();
    if (message) {
        QCOMPARE(messages.messages().size(), 1);
        // The size in the text is written out, which fits because the rows that expect a message
        // have 1024 bytes. A row with another size would need its own text.
        QCOMPARE(messages.messages().at(0).text,
                 QString("PLC procedure (P) is too long (1024), please update firmware or "
                         "simplify the procedure"));
        QCOMPARE(messages.messages().at(0).level, 1);
    } else {
        QVERIFY(messages.messages().isEmpty());
    }
}

// Rows hold the file before and after as bytes, so line ends and encoding are checked too. The pin
// numbers come from the settings made in updatePins(): probe 12, home X 7, servo 10.
void TestKPLCBuilder::updatePins_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("homingY");
    QTest::addColumn<QByteArray>("after");
    // Defines missing from the file are appended in the order probe, homing inputs, servo. Where X
    // is already present, just these two are added.
    const QByteArray probeAndServo = "#define INPUT_PROBE 12\r\n#define OUTPUT_ENABLE_SERVO 10\r\n";
    // The tabs become single blanks, and the last line, which had no line end, gets one before the
    // others are appended.
    QTest::newRow("tabs, the others appended")
        << QByteArray("#define\tINPUT_HOME_X\t4") << false
        << "#define INPUT_HOME_X 7\r\n" + probeAndServo;
    // The first line that names the define is the one changed, even if it is commented out; the
    // second copy keeps its 4.
    QTest::newRow("commented copy first")
        << QByteArray("//#define INPUT_HOME_X 4\n#define INPUT_HOME_X 4\n") << false
        << "//#define INPUT_HOME_X 7\r\n#define INPUT_HOME_X 4\r\n" + probeAndServo;
    QTest::newRow("commented copy after")
        << QByteArray("#define INPUT_HOME_X 4\n//#define INPUT_HOME_X 4\n") << false
        << "#define INPUT_HOME_X 7\r\n//#define INPUT_HOME_X 4\r\n" + probeAndServo;
    // Empty lines and lines of blanks are dropped, except for one at the very start, and line ends
    // of either kind are written as CR LF.
    QTest::newRow("blank lines go, a blank first line stays")
        << QByteArray("\r\n#define A 1\r\n\n  \n#define B 2\n\n") << false
        << QByteArray("\r\n#define A 1\r\n#define B 2\r\n#define INPUT_PROBE 12\r\n"
                      "#define INPUT_HOME_X 7\r\n#define OUTPUT_ENABLE_SERVO 10\r\n");
    // The homing item for Y exists but has no input attribute, so its define is written with a
    // name and no value. Without the item, as in the other rows, there is no INPUT_HOME_Y line at
    // all.
    QTest::newRow("homing item without input")
        << QByteArray("#define INPUT_HOME_X 4\n") << true
        << QByteArray("#define INPUT_HOME_X 7\r\n#define INPUT_PROBE 12\r\n"
                      "#define INPUT_HOME_Y\r\n#define OUTPUT_ENABLE_SERVO 10\r\n");
    // Just the value is exchanged: the comment after it stays and the lines keep their order, so
    // the servo remains first and only the probe is appended.
    QTest::newRow("words after the value stay")
        << QByteArray("#define OUTPUT_ENABLE_SERVO 3 // servo\n#define INPUT_HOME_X 4\n") << false
        << QByteArray("#define OUTPUT_ENABLE_SERVO 10 // servo\r\n#define INPUT_HOME_X 7\r\n"
                      "#define INPUT_PROBE 12\r\n");
    // Read as UTF-8 and written as Latin-1: C3 B6 becomes F6, C3 9F becomes DF, and the euro sign,
    // which Latin-1 lacks, becomes "?". The literal is split before the "e", which would otherwise
    // be read as another digit of the hex escape.
    QTest::newRow("Latin-1 written")
        << QByteArray("// Gr\xc3\xb6\xc3\x9f" "e \xe2\x82\xac\n#define INPUT_HOME_X 4") << false
        << "// Gr\xf6\xdf" "e ?\r\n#define INPUT_HOME_X 7\r\n" + probeAndServo;
}

void TestKPLCBuilder::updatePins()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, homingY);
    QFETCH(QByteArray, after);
    BuilderRig rig;
    rig.core->addItem(QStringLiteral("macro-config-homing-0"), QString())
        ->setAttribute(QStringLiteral("input"), QStringLiteral("7"));
    // A fraction on purpose: 11.5 has to come out as the pin number 12, rounded and not cut to 11.
    rig.core->addItem(QStringLiteral("cnc-probe-sensor-cfg"), QString())->Value = 11.5;
    if (homingY)
        rig.core->addItem(QStringLiteral("macro-config-homing-1"), QString());
    // The core object's settings are in place before updatePins() runs, which reads them at that
    // moment.
    rig.core->servo_on_output = 10;
    QVERIFY(rig.write("pins.h", before));
    rig.builder->updatePins();
    QCOMPARE(readTestFile(rig.hardPath("pins.h")), after);
}

// updatePins() changes an existing pins.h but does not create one.
void TestKPLCBuilder::updatePinsWithoutFile()
{
    BuilderRig rig;
    // Gives the servo output a value, so that there would be something to write.
    rig.core->servo_on_output = 10;
    rig.builder->updatePins();
    QVERIFY(!QFile::exists(rig.hardPath("pins.h")));
    // A folder in its place is left as it is.
    QVERIFY(QDir().mkpath(rig.hardPath("pins.h")));
    rig.builder->updatePins();
    // With a folder of that name the call has to return without writing or replacing anything.
    QVERIFY(QFileInfo(rig.hardPath("pins.h")).isDir());
}

ZEL_TEST(TestKPLCBuilder)
#include "tst_kplcbuilder.moc"
