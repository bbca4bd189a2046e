// The soft PLC runtime of the core object over recording machines: the program list and its
// restarts, the 128 ms tick and the init handler after a push, the handlers' default sources,
// the starts by text, stops, the operator's confirmation and the refusals.
#include "pushrig.h"
#include "quietdialogs.h"

#include <machine/softplcmachinebase.h>
#include <machine/zelguineighbours.h>
#include <machine/zelhelperfactories.h>
#include <support/debugcollector.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QtTest>
#include <functional>
#include <memory>

namespace
{

const int EParam = 12;

// A machine that keeps what the runtime asks of it. Each slice records the parameter register
// and gives `result`; a result of 0 or more (an exit) clears the running flag, as the engine's
// machine does. The events of every machine go to one shared log ("slice 0", "deleted 1").
class RecordingMachine : public SoftPlcMachineBase
{
public:
    RecordingMachine(int number, QStringList *events) : m_number(number), m_events(events) {}
    ~RecordingMachine() override { *m_events << QStringLiteral("deleted %1").arg(m_number); }

    void setProgram(const unsigned char *c, int n) override
    {
        code = c;
        length = n;
        running = false;
        ++programs;
    }
    void restart() override
    {
        running = true;
        ++restarts;
    }
    void setRegister(int n, qint32 value) override { registers[n] = value; }
    bool isRunning() const override { return running; }
    void stop() override { running = false; }
    int runSlice() override
    {
        slices << registers.value(EParam);
        *m_events << QStringLiteral("slice %1").arg(m_number);
        if (result >= 0)
            running = false;
        return result;
    }
    QByteArray program() const { return QByteArray(reinterpret_cast<const char *>(code), length); }

    const unsigned char *code = nullptr;
    int length = 0;
    bool running = false;
    int programs = 0;
    int restarts = 0;
    QMap<int, qint32> registers;
    // `eparam` at each slice.
    QList<qint32> slices;
    int result = -100;

private:
    int m_number;
    QStringList *m_events;
};

// Recording machines made by the core object while it lives, numbered from 0.
class RecordingMachines
{
public:
    RecordingMachines()
    {
        ZelHelperFactories f = zelHelperFactories();
        f.softPlcMachine = [this](ZelCNC *) -> SoftPlcMachineBase * {
            return new RecordingMachine(m_made++, &events);
        };
        m_previous = setZelHelperFactories(f);
    }
    ~RecordingMachines() { setZelHelperFactories(m_previous); }
    QStringList events;

private:
    int m_made = 0;
    ZelHelperFactories m_previous;
};

// The recording core; the starts by name alone are kept before they run.
class SoftPlcCore : public PushCore
{
public:
    using ZelCNC::startSoftPLC;
    bool startSoftPLC(const QString &name) override
    {
        starts << name;
        return ZelCNC::startSoftPLC(name);
    }
    RecordingMachine *machineOf(const QString &name) const
    {
        plc_soft_record_t *record = findSoftPLC(name);
        return record ? static_cast<RecordingMachine *>(record->machine.get()) : nullptr;
    }
    // The 128 ms tick of the core object itself, not the coordinator's record of it.
    void tick() { ZelCNC::checkSoftPLC(); }
    QStringList starts;
};

// The confirmation boxes asked for, with the last one's acceptance.
class ConfirmDialogs : public QuietDialogs
{
public:
    ConfirmDialogs() { m_previous = setZelGuiNeighbours({nullptr, this, nullptr, nullptr}); }
    ~ConfirmDialogs() override { setZelGuiNeighbours(m_previous); }
    void askConfirmation(const QString &text, int style, int, int,
                         std::function<void()> accepted) override
    {
        asked << QStringLiteral("%1 %2").arg(style).arg(text);
        accept = std::move(accepted);
    }
    bool messageBoxOpen() const override { return open; }
    QStringList asked;
    std::function<void()> accept;
    bool open = false;

private:
    ZelGuiNeighbours m_previous;
};

QByteArray bytesOf(const char *hex)
{
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

QString softFolderOf(const PushProfile &profile)
{
    return QDir::cleanPath(profile.hardFolder() + QStringLiteral("/../soft"));
}

// The profile "push" with its "plc/soft" folder, on the board's link.
struct SoftPlcProfile {
    SoftPlcProfile() : profile(6) { QDir().mkpath(softFolder()); }
    QString softFolder() const { return softFolderOf(profile); }
    QString source(const QString &name) const
    {
        return softFolder() + QLatin1Char('/') + name + QStringLiteral(".plc");
    }
    // Every file below the profile folder, relative to it.
    QStringList files() const
    {
        const QString root = QDir::cleanPath(softFolder() + QStringLiteral("/../.."));
        QStringList out;
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next().mid(root.size() + 1);
        out.sort();
        return out;
    }
    PushProfile profile;
};

// A whole push by hand, the ROM image flashed without the board's checksum.
void endPush(SoftPlcCore &cnc)
{
    setUpPush(cnc, 17.005, 0);
    cnc.configure();
    for (int stage = 0; stage < 100 && cnc.notConfigured(); ++stage)
        cnc.doConfigureStage();
}

const char ServoOnSource[] =
    "main()\n {\n //gvarset(60000,1);//run Servo ON procedure\n exit(99);\n};\n";
const char ServoOffSource[] =
    "main()\n {\n //gvarset(60001,1);//run Servo OFF procedure\n exit(99);\n};\n";
const char PlainSource[] = "main()\n {\n  exit(99);\n };\n";

int linesStartingWith(const QString &start)
{
    int n = 0;
    for (const QString &line : DebugCollector::lines())
        n += line.startsWith(start) ? 1 : 0;
    return n;
}

} // namespace

class TstZelCNCSoftPlc : public QObject
{
    Q_OBJECT

private slots:
    void programsRunFromTheNextTickHandlersAfterThePush();
    void missingInitHandlerGetsItsSourceOnce();
    void handlerSources_data();
    void handlerSources();
    void missingFolderIsNoError();
    void unwritableSourceIsLogged();
    void handlerNameNeverLeavesTheFolder_data();
    void handlerNameNeverLeavesTheFolder();
    void startWithParameter();
    void startsByText();
    void stops();
    void rebuilds();
    void tooLongProgramIsRefused();
    void confirmation();
    void badTexts_data();
    void badTexts();
    void withoutMachinesNothingRuns();
    void exitHandlerRunsBeforeTheListGoes();
};

// LUBE runs on every tick from its registration; "__HANDLER_INIT" only once the push has
// ended, once, and the request ends with it.
void TstZelCNCSoftPlc::programsRunFromTheNextTickHandlersAfterThePush()
{
    SoftPlcProfile profile;
    RecordingMachines machines;
    SoftPlcCore cnc;
    cnc.addSoftPLCRecord(bytesOf("01 FE"), QStringLiteral("LUBE"));
    cnc.addSoftPLCRecord(bytesOf("06 63 00"), QStringLiteral("__HANDLER_INIT"));
    RecordingMachine *lube = cnc.machineOf(QStringLiteral("LUBE"));
    RecordingMachine *init = cnc.machineOf(QStringLiteral("__HANDLER_INIT"));
    QVERIFY(lube && init);
    init->result = 99;
    QCOMPARE(lube->program(), bytesOf("01 FE"));
    QCOMPARE(init->program(), bytesOf("06 63 00"));
    QVERIFY(lube->running);
    QVERIFY(!init->running);
    QVERIFY(lube->slices.isEmpty());

    cnc.tick();
    cnc.tick();
    QCOMPARE(lube->slices.size(), 2);
    QVERIFY(init->slices.isEmpty());
    QVERIFY(!cnc.softPlcStartPending);

    endPush(cnc);
    QVERIFY(!cnc.notConfigured());
    QVERIFY(cnc.softPlcStartPending);
    QVERIFY(init->slices.isEmpty());
    cnc.tick();
    QCOMPARE(lube->slices.size(), 3);
    QCOMPARE(init->restarts, 1);
    QCOMPARE(init->slices.size(), 1);
    QVERIFY(!cnc.softPlcStartPending);
    cnc.tick();
    QCOMPARE(lube->slices.size(), 4);
    QCOMPARE(init->slices.size(), 1);
    QCOMPARE(cnc.starts, QStringList{QStringLiteral("__HANDLER_INIT")});
    // The handler exists: no default source.
    QCOMPARE(profile.files(), QStringList{QStringLiteral("plc/hard/eeprom.rom")});
}

// Without the program the request stays and repeats every tick; the default source is
// written at the first and never again, until the program is added and runs.
void TstZelCNCSoftPlc::missingInitHandlerGetsItsSourceOnce()
{
    SoftPlcProfile profile;
    RecordingMachines machines;
    SoftPlcCore cnc;
    endPush(cnc);
    const QString path = profile.source(QStringLiteral("__HANDLER_INIT"));
    QVERIFY(!QFileInfo::exists(path));

    cnc.tick();
    QCOMPARE(readTestFile(path), QByteArray(ServoOnSource));
    QVERIFY(cnc.softPlcStartPending);
    const QDateTime hourBack = QDateTime::currentDateTime().addSecs(-3600);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(hourBack, QFileDevice::FileModificationTime));
    }
    const QDateTime stamped = QFileInfo(path).lastModified();
    QVERIFY(stamped < QDateTime::currentDateTime().addSecs(-3000));

    cnc.tick();
    cnc.tick();
    QCOMPARE(QFileInfo(path).lastModified(), stamped);
    QCOMPARE(QFileInfo(path).size(), qint64(sizeof ServoOnSource - 1));
    QCOMPARE(readTestFile(path), QByteArray(ServoOnSource));
    QCOMPARE(cnc.starts,
             QStringList({QStringLiteral("__HANDLER_INIT"), QStringLiteral("__HANDLER_INIT"),
                          QStringLiteral("__HANDLER_INIT")}));
    QVERIFY(cnc.softPlcStartPending);

    cnc.addSoftPLCRecord(bytesOf("06 63 00"), QStringLiteral("__HANDLER_INIT"));
    RecordingMachine *init = cnc.machineOf(QStringLiteral("__HANDLER_INIT"));
    init->result = 99;
    cnc.tick();
    QCOMPARE(init->slices.size(), 1);
    QVERIFY(!cnc.softPlcStartPending);
}

void TstZelCNCSoftPlc::handlerSources_data()
{
    QTest::addColumn<QString>("name");
    // Through startSoftPLC(name, 0) rather than startSoftPLC(name).
    QTest::addColumn<bool>("withParameter");
    // The source already there, or null.
    QTest::addColumn<QByteArray>("existing");
    // The file's content afterwards; null: no file.
    QTest::addColumn<QByteArray>("source");

    const QByteArray none;
    QTest::newRow("exit") << "__HANDLER_EXIT" << true << none << QByteArray(ServoOffSource);
    QTest::newRow("exit, longer name")
        << "__HANDLER_EXIT_2" << false << none << QByteArray(ServoOffSource);
    QTest::newRow("init") << "__HANDLER_INIT" << false << none << QByteArray(ServoOnSource);
    QTest::newRow("servo on") << "__HANDLER_SERVO_ON" << false << none << QByteArray(PlainSource);
    QTest::newRow("job stop") << "__HANDLER_GCODE_STOP" << true << none << QByteArray(PlainSource);
    const QByteArray own("main() { exit(1); };\n");
    QTest::newRow("an existing source is kept") << "__HANDLER_EXIT" << true << own << own;
    QTest::newRow("no handler") << "PUMP" << false << none << none;
    QTest::newRow("spindle") << "__SPN" << true << none << none;
}

// A missing handler gets the default source of its name; nothing else writes one, and no
// operator message comes of it.
void TstZelCNCSoftPlc::handlerSources()
{
    QFETCH(QString, name);
    QFETCH(bool, withParameter);
    QFETCH(QByteArray, existing);
    QFETCH(QByteArray, source);
    SoftPlcProfile profile;
    const QString path = profile.source(name);
    if (!existing.isNull())
        QVERIFY(writeTestFile(path, existing));
    MessageCollector messages;
    SoftPlcCore cnc;
    QVERIFY(!(withParameter ? cnc.startSoftPLC(name, 0) : cnc.startSoftPLC(name)));
    if (source.isNull())
        QVERIFY(!QFileInfo::exists(path));
    else
        QCOMPARE(readTestFile(path), source);
    QVERIFY(messages.texts().isEmpty());
}

// A profile without a "plc/soft" folder has no soft PLC: its handlers are missing, which is no
// error, so every job start and end logs nothing and writes nothing.
void TstZelCNCSoftPlc::missingFolderIsNoError()
{
    PushProfile profile(0);
    SoftPlcCore cnc;
    DebugCollector debug;
    MessageCollector messages;
    for (const char *name :
         {"__HANDLER_SERVO_OFF", "__HANDLER_GCODE_START", "__HANDLER_GCODE_STOP"})
        QVERIFY(!cnc.startSoftPLC(QLatin1String(name)));
    QVERIFY2(DebugCollector::lines().filter(QStringLiteral("ERROR")).isEmpty(),
             qPrintable(DebugCollector::lines().filter(QStringLiteral("ERROR")).join(" | ")));
    QVERIFY(messages.texts().isEmpty());
    QVERIFY(!QFileInfo::exists(softFolderOf(profile)));
}

// In the folder, a default source that cannot be written is logged: here its name links to a
// path under a regular file.
void TstZelCNCSoftPlc::unwritableSourceIsLogged()
{
    PushProfile profile(0);
    const QString path = softFolderOf(profile) + QStringLiteral("/__HANDLER_SERVO_OFF.plc");
    QVERIFY(QDir().mkpath(softFolderOf(profile)));
    const QString plain = softFolderOf(profile) + QStringLiteral("/plain");
    QVERIFY(writeTestFile(plain, "x"));
    QVERIFY(QFile::link(plain + QStringLiteral("/under"), path));
    SoftPlcCore cnc;
    DebugCollector debug;
    QVERIFY(!cnc.startSoftPLC(QStringLiteral("__HANDLER_SERVO_OFF")));
    QVERIFY(DebugCollector::lines().contains(QStringLiteral("ERROR Open:: ") + path));
}

void TstZelCNCSoftPlc::handlerNameNeverLeavesTheFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("up two folders") << "__HANDLER_/../../escaped";
    QTest::newRow("into a folder") << "__HANDLER_/x";
    QTest::newRow("backslash") << "__HANDLER_a\\b";
    QTest::newRow("dots") << "__HANDLER_..";
}

// A G-variable message or an alarm setting can carry any name: one that is no plain file name
// writes nothing, here or anywhere, and the refused path goes to the log.
void TstZelCNCSoftPlc::handlerNameNeverLeavesTheFolder()
{
    QFETCH(QString, name);
    SoftPlcProfile profile;
    // The folder the first two names pass through.
    QVERIFY(QDir().mkpath(profile.softFolder() + QStringLiteral("/__HANDLER_")));
    SoftPlcCore cnc;
    DebugCollector debug;
    QVERIFY(!cnc.startSoftPLC(name, 3));
    QCOMPARE(profile.files(), QStringList{QStringLiteral("plc/hard/eeprom.rom")});
    QVERIFY(
        DebugCollector::lines().contains(QStringLiteral("ERROR Open:: ") + profile.source(name)));
}

// The spindle program and the handlers are not reported missing; other names are. A program
// that exists gets its parameter before the one slice it is given at once.
void TstZelCNCSoftPlc::startWithParameter()
{
    SoftPlcProfile profile;
    RecordingMachines machines;
    MessageCollector messages;
    SoftPlcCore cnc;
    QVERIFY(!cnc.startSoftPLC(QStringLiteral("__SPN"), 1200));
    QVERIFY(messages.texts().isEmpty());
    QVERIFY(!cnc.startSoftPLC(QStringLiteral("PUMP"), 1));
    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Error: Soft PLC not found:PUMP")});
    QCOMPARE(messages.messages().at(0).level, 1);

    cnc.addSoftPLCRecord(bytesOf("01 FE"), QStringLiteral("PUMP"));
    RecordingMachine *pump = cnc.machineOf(QStringLiteral("PUMP"));
    QCOMPARE(pump->restarts, 1);
    QVERIFY(pump->slices.isEmpty());
    QVERIFY(cnc.startSoftPLC(QStringLiteral("PUMP"), 1));
    QCOMPARE(pump->slices, QList<qint32>{1});
    QCOMPARE(pump->restarts, 2);
    QVERIFY(cnc.startSoftPLC(QStringLiteral("PUMP")));
    QCOMPARE(pump->slices, (QList<qint32>{1, 1}));
    QCOMPARE(messages.texts().size(), 1);
    QCOMPARE(profile.files(), QStringList{QStringLiteral("plc/hard/eeprom.rom")});
}

void TstZelCNCSoftPlc::startsByText()
{
    SoftPlcProfile profile;
    RecordingMachines machines;
    SoftPlcCore cnc;
    // Unknown: the whole text goes on to the start by name.
    cnc.softPLC(QStringLiteral("PUMP/7"));
    cnc.softPLC_Param(QStringLiteral("PUMP/7"), 3);
    QCOMPARE(cnc.starts, (QStringList{QStringLiteral("PUMP/7"), QStringLiteral("PUMP")}));
    cnc.starts.clear();

    cnc.addSoftPLCRecord(bytesOf("01 FE"), QStringLiteral("PUMP"));
    RecordingMachine *pump = cnc.machineOf(QStringLiteral("PUMP"));
    cnc.softPLC(QStringLiteral("PUMP/7"));
    QCOMPARE(pump->registers.value(EParam), 7);
    QCOMPARE(pump->restarts, 2);
    cnc.softPLC(QStringLiteral("PUMP/x"));
    QCOMPARE(pump->registers.value(EParam), 7);
    QCOMPARE(pump->restarts, 3);
    cnc.softPLC(QStringLiteral("PUMP"));
    QCOMPARE(pump->restarts, 4);
    cnc.softPLC_Param(QStringLiteral("PUMP/7"), 3);
    QCOMPARE(pump->registers.value(EParam), 3);
    QCOMPARE(pump->restarts, 5);
    // None of them runs a slice at once, and none went on to a start by name.
    QVERIFY(pump->slices.isEmpty());
    QVERIFY(cnc.starts.isEmpty());
    cnc.tick();
    QCOMPARE(pump->slices, QList<qint32>{3});
}

void TstZelCNCSoftPlc::stops()
{
    SoftPlcProfile profile;
    RecordingMachines machines;
    SoftPlcCore cnc;
    cnc.addSoftPLCRecord(bytesOf("01 FE"), QStringLiteral("PUMP"));
    RecordingMachine *pump = cnc.machineOf(QStringLiteral("PUMP"));
    DebugCollector debug;
    cnc.softPLC_Stop(QStringLiteral("PUMP"));
    QVERIFY(!pump->running);
    QVERIFY(DebugCollector::lines().contains(QStringLiteral("Soft PLC Stop: PUMP")));
    cnc.tick();
    QVERIFY(pump->slices.isEmpty());

    const int stopsBefore = cnc.stopRequests();
    cnc.softPLC_XStop(QStringLiteral("NONE"));
    QCOMPARE(cnc.stopRequests(), stopsBefore + 1);
    QCOMPARE(cnc.lastStopReason(), 44);
    QCOMPARE(linesStartingWith(QStringLiteral("Soft PLC Stop:")), 1);
}

// An ordinary program starts again on every rebuild; a handler does not, and one that runs is
// stopped, so that the new code waits for its next event instead of going on from the old
// counter.
void TstZelCNCSoftPlc::rebuilds()
{
    SoftPlcProfile profile;
    RecordingMachines machines;
    SoftPlcCore cnc;
    cnc.addSoftPLCRecord(bytesOf("01 FE"), QStringLiteral("LUBE"));
    cnc.addSoftPLCRecord(bytesOf("05 03 FD"), QStringLiteral("__HANDLER_SERVO_ON"));
    RecordingMachine *lube = cnc.machineOf(QStringLiteral("LUBE"));
    RecordingMachine *servo = cnc.machineOf(QStringLiteral("__HANDLER_SERVO_ON"));
    QVERIFY(cnc.startSoftPLC(QStringLiteral("__HANDLER_SERVO_ON")));
    QCOMPARE(servo->slices.size(), 1);
    QVERIFY(servo->running);

    DebugCollector debug;
    cnc.addSoftPLCRecord(bytesOf("06 07 00"), QStringLiteral("LUBE"));
    cnc.addSoftPLCRecord(bytesOf("06 05 00"), QStringLiteral("__HANDLER_SERVO_ON"));
    QCOMPARE(cnc.softPlcQueue.size(), size_t(2));
    QCOMPARE(cnc.machineOf(QStringLiteral("LUBE")), lube);
    QCOMPARE(lube->program(), bytesOf("06 07 00"));
    QCOMPARE(lube->restarts, 2);
    QVERIFY(lube->running);
    QCOMPARE(servo->program(), bytesOf("06 05 00"));
    QCOMPARE(servo->restarts, 1);
    QVERIFY(!servo->running);
    QCOMPARE(DebugCollector::lines().filter(QStringLiteral("Soft PLC:")),
             QStringList{QStringLiteral("Soft PLC: __HANDLER_SERVO_ON rebuilt while running: "
                                        "stopped")});
    cnc.tick();
    QCOMPARE(lube->slices.size(), 1);
    QCOMPARE(servo->slices.size(), 1);

    // A handler standing still is rebuilt without a word.
    cnc.addSoftPLCRecord(bytesOf("06 06 00"), QStringLiteral("__HANDLER_SERVO_ON"));
    QCOMPARE(DebugCollector::lines().filter(QStringLiteral("Soft PLC:")).size(), 1);
    QVERIFY(cnc.startSoftPLC(QStringLiteral("__HANDLER_SERVO_ON")));
    QCOMPARE(servo->restarts, 2);
    QCOMPARE(servo->slices.size(), 2);
}

// Code longer than the record's area: the operator is told, and the record of that name keeps
// its code and state; the area's own size is taken.
void TstZelCNCSoftPlc::tooLongProgramIsRefused()
{
    SoftPlcProfile profile;
    RecordingMachines machines;
    MessageCollector messages;
    SoftPlcCore cnc;
    cnc.addSoftPLCRecord(bytesOf("06 07 00"), QStringLiteral("PUMP"));
    RecordingMachine *pump = cnc.machineOf(QStringLiteral("PUMP"));
    cnc.softPLC_Stop(QStringLiteral("PUMP"));

    cnc.addSoftPLCRecord(QByteArray(2049, char(1)), QStringLiteral("PUMP"));
    cnc.addSoftPLCRecord(QByteArray(4000, char(1)), QStringLiteral("LUBE"));
    QCOMPARE(messages.texts(),
             (QStringList{
                 QStringLiteral("Soft PLC program too long: PUMP (2049 bytes, at most 2048)"),
                 QStringLiteral("Soft PLC program too long: LUBE (4000 bytes, at most 2048)")}));
    QCOMPARE(messages.messages().at(0).level, 1);
    QCOMPARE(cnc.softPlcQueue.size(), size_t(1));
    plc_soft_record_t *record = cnc.findSoftPLC(QStringLiteral("PUMP"));
    QCOMPARE(record->length, 3);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(record->program.data()), 4),
             bytesOf("06 07 00 00"));
    QCOMPARE(pump->programs, 1);
    QCOMPARE(pump->restarts, 1);
    QVERIFY(!pump->running);

    const QByteArray full(2048, char(1));
    cnc.addSoftPLCRecord(full, QStringLiteral("PUMP"));
    QCOMPARE(messages.texts().size(), 2);
    QCOMPARE(pump->program(), full);
    QCOMPARE(pump->restarts, 2);
}

// The box asks the question; its acceptance runs the program only on a configured board, and
// no box comes while another message box is open.
void TstZelCNCSoftPlc::confirmation()
{
    SoftPlcProfile profile;
    RecordingMachines machines;
    ConfirmDialogs dialogs;
    SoftPlcCore cnc;
    cnc.addSoftPLCRecord(bytesOf("01 FE"), QStringLiteral("PUMP"));
    RecordingMachine *pump = cnc.machineOf(QStringLiteral("PUMP"));
    DebugCollector debug;
    cnc.confirmSoftPLC(QStringLiteral("Start pump?"), QStringLiteral("PUMP/4"));
    QCOMPARE(dialogs.asked, QStringList{QStringLiteral("0 Start pump?")});
    QVERIFY(
        DebugCollector::lines().contains(QStringLiteral("::confirmSoftPLC() Start pump? PUMP/4")));
    QCOMPARE(pump->restarts, 1);

    QVERIFY(cnc.notConfigured());
    dialogs.accept();
    QCOMPARE(pump->restarts, 1);
    cnc.setNotConfigured(false);
    dialogs.accept();
    QCOMPARE(pump->restarts, 2);
    QCOMPARE(pump->registers.value(EParam), 4);
    QVERIFY(pump->slices.isEmpty());

    dialogs.open = true;
    cnc.confirmSoftPLC(QStringLiteral("Start lube?"), QStringLiteral("LUBE"));
    QCOMPARE(dialogs.asked.size(), 1);
    QCOMPARE(cnc.softPlcPendingName, QStringLiteral("PUMP/4"));
}

void TstZelCNCSoftPlc::badTexts_data()
{
    QTest::addColumn<bool>("withNumber");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("restarted");
    // `eparam` afterwards; it was 5.
    QTest::addColumn<int>("parameter");

    const QString longName(10000, QLatin1Char('P'));
    const QString longHandler = QStringLiteral("__HANDLER_") + QString(10000, QLatin1Char('x'));
    for (bool number : {false, true}) {
        const char *kind = number ? "softPLC_Param " : "softPLC ";
        const auto row = [kind](const char *tag) -> QTestData & {
            return QTest::newRow(qPrintable(QLatin1String(kind) + QLatin1String(tag)));
        };
        row("empty") << number << QString() << false << 5;
        row("slash") << number << "/" << false << 5;
        row("name and slash") << number << "PUMP/" << true << (number ? 3 : 5);
        row("no name") << number << "/7" << false << 5;
        row("two parameters") << number << "PUMP/7/8" << true << (number ? 3 : 5);
        row("parameter beyond int") << number << "PUMP/99999999999" << true << (number ? 3 : 5);
        row("long name") << number << longName << false << 5;
        row("long handler name") << number << longHandler << false << 5;
    }
}

// Texts from profile actions and the command server: each restarts the named program or does
// nothing, and never writes a file.
void TstZelCNCSoftPlc::badTexts()
{
    QFETCH(bool, withNumber);
    QFETCH(QString, text);
    QFETCH(bool, restarted);
    QFETCH(int, parameter);
    SoftPlcProfile profile;
    RecordingMachines machines;
    SoftPlcCore cnc;
    cnc.addSoftPLCRecord(bytesOf("01 FE"), QStringLiteral("PUMP"));
    RecordingMachine *pump = cnc.machineOf(QStringLiteral("PUMP"));
    pump->registers[EParam] = 5;
    if (withNumber)
        cnc.softPLC_Param(text, 3);
    else
        cnc.softPLC(text);
    QCOMPARE(pump->restarts, restarted ? 2 : 1);
    QCOMPARE(pump->registers.value(EParam), parameter);
    QVERIFY(pump->slices.isEmpty());
    QCOMPARE(cnc.softPlcQueue.size(), size_t(1));
    QCOMPARE(profile.files(), QStringList{QStringLiteral("plc/hard/eeprom.rom")});
}

// Without the machine factory a record holds the code and nothing runs.
void TstZelCNCSoftPlc::withoutMachinesNothingRuns()
{
    SoftPlcProfile profile;
    SoftPlcCore cnc;
    cnc.addSoftPLCRecord(bytesOf("01 FE"), QStringLiteral("PUMP"));
    plc_soft_record_t *record = cnc.findSoftPLC(QStringLiteral("PUMP"));
    QVERIFY(record);
    QVERIFY(!record->machine);
    QCOMPARE(record->length, 2);
    QVERIFY(cnc.startSoftPLC(QStringLiteral("PUMP"), 2));
    cnc.softPLC(QStringLiteral("PUMP/1"));
    cnc.softPLC_Stop(QStringLiteral("PUMP"));
    cnc.tick();
}

// The core object's end runs the exit handler's slice, then deletes the machines in order.
void TstZelCNCSoftPlc::exitHandlerRunsBeforeTheListGoes()
{
    SoftPlcProfile profile;
    RecordingMachines machines;
    auto cnc = std::make_unique<SoftPlcCore>();
    cnc->addSoftPLCRecord(bytesOf("01 FE"), QStringLiteral("LUBE"));
    cnc->addSoftPLCRecord(bytesOf("06 63 00"), QStringLiteral("__HANDLER_EXIT"));
    cnc->machineOf(QStringLiteral("__HANDLER_EXIT"))->result = 99;
    cnc.reset();
    QCOMPARE(machines.events, (QStringList{QStringLiteral("slice 1"), QStringLiteral("deleted 0"),
                                           QStringLiteral("deleted 1")}));
}

ZEL_TEST(TstZelCNCSoftPlc)
#include "tst_zelcnc_softplc.moc"
