// The profile fixture and the core object rigs of the machine tests.
#include "../machine/jobrig.h"
#include "../machine/profilerig.h"
#include "../machine/quietdialogs.h"
#include "../machine/quietviews.h"
#include "../machine/scopedjob.h"
#include "serverclient.h"

#include <app/zelserver.h>
#include <core/passworddigest.h>
#include <core/qcmdrec.h>
#include <machine/zelglobals.h>
#include <machine/zelguineighbours.h>
#include <nc/cprogram.h>
#include <nc/nclist.h>
#include <support/messagecollector.h>
#include <support/messagequeuescope.h>
#include <support/zeltestregistry.h>

#include <QWidget>
#include <cmath>

namespace
{

// The core object with what the command words reach recorded in `calls`: the board mailbox
// writes, job loads, program resets, direct runs and PLC procedures; the rest goes on as it
// would.
class CommandCore : public TestCore
{
public:
    // Stops the core's threads while this class's overrides are still in place. Once the base
    // destructor runs, virtual calls no longer reach this class and `calls` is already destroyed.
    ~CommandCore() override { stopCoreThreads(*this); }

    void setZelSlaveVariables(int slave, int first, unsigned mask, unsigned short *values) override
    {
        // Mask 7 has its three lowest bits set, which matches the three values read here. Writes
        // with another start or mask are passed on without an entry, so a test that compares
        // `calls` sees mailbox commands and not the rest of the board traffic.
        if (first == ZelServer::MailboxFirst && mask == 7)
            calls << QStringLiteral("mailbox %1: %2 %3 %4")
                         .arg(slave)
                         .arg(values[0])
                         .arg(values[1])
                         .arg(values[2]);
        // Passed on whether recorded or not, so that the board on the simulator still receives
        // what the word wrote.
        TestCore::setZelSlaveVariables(slave, first, mask, values);
    }
    void loadJobFile(const QString &name, bool fromMachinePosition, bool convert,
                     bool keepPhantom) override
    {
        // The entry is made before the base call, so it is there even if the load fails, and calls
        // made from inside the load come after it. The flags print as 1 or 0: an entry ending in
        // "1 0 0" is a load from the machine position without conversion or kept phantom.
        calls << QStringLiteral("loadJobFile %1 %2 %3 %4")
                     .arg(name)
                     .arg(fromMachinePosition)
                     .arg(convert)
                     .arg(keepPhantom);
        TestCore::loadJobFile(name, fromMachinePosition, convert, keepPhantom);
    }
    void resetProgramState(bool reload) override
    {
        calls << QStringLiteral("resetProgramState %1").arg(reload);
        TestCore::resetProgramState(reload);
    }
    bool directRun(QStringList *lines) override
    {
        // The lines are joined before the base call, which gets a pointer it may write through. A
        // line that begins with a blank shows as two blanks after the name, as in "directRun
        // G0X1|G0 Y2".
        calls << QStringLiteral("directRun ") + lines->join(QLatin1Char('|'));
        return TestCore::directRun(lines);
    }
    // Records without calling the base class, so no PLC procedure is run. The brackets make an
    // empty parameter visible as [] and tell this overload from the one with an integer parameter.
    void directPLC(const QString &name, const QString &parameter, bool wait) override
    {
        calls << QStringLiteral("directPLC %1 [%2] %3").arg(name, parameter).arg(wait);
    }
    void directPLC(const QString &name, int parameter, bool wait) override
    {
        calls << QStringLiteral("directPLC %1 %2 %3").arg(name).arg(parameter).arg(wait);
    }
    void playerNcReset() override
    {
        calls << QStringLiteral("playerNcReset");
        TestCore::playerNcReset();
    }

    // In the order of the calls. init() empties it after the set-up, so a test can compare the
    // whole list with what its own words caused.
    QStringList calls;
};

// The work screen's on-screen pendant and the main window's shut-down, recorded in `calls`.
class PendantDialogs : public QuietDialogs
{
public:
    // Keeps a reference, so the list has to outlive this object. The fixture's list is a member
    // declared ahead of the dialogs.
    explicit PendantDialogs(QStringList &calls) : m_calls(calls) {}
    bool hasWorkScreen() const override { return true; }
    // The widget is a member of this object and stays owned by it; a caller must not delete it.
    // Code that keeps the pointer has to drop it before the dialogs go, which cleanup() does for
    // PendantWidget.
    QWidget *makePendant(KXmlItem *) override
    {
        m_calls << QStringLiteral("makePendant");
        return &m_pendant;
    }
    // Sets a flag and leaves the widget itself alone, so no window comes up. pendantVisible() and
    // pendantWidgetHidden() both answer from that flag and therefore cannot disagree.
    void showPendant(QWidget *) override
    {
        m_calls << QStringLiteral("showPendant");
        m_visible = true;
    }
    void centrePendant(QWidget *) override { m_calls << QStringLiteral("centrePendant"); }
    bool pendantVisible(QWidget *) const override { return m_visible; }
    void closePendant(QWidget *) override
    {
        m_calls << QStringLiteral("closePendant");
        m_visible = false;
    }
    bool pendantWidgetHidden() const override { return !m_visible; }

private:
    QStringList &m_calls;
    QWidget m_pendant;
    bool m_visible = false;
};

class ShutDownViews : public QuietViews
{
public:
    explicit ShutDownViews(QStringList &calls) : m_calls(calls) {}
    void viewCommand(ZelViewCommand command) override
    {
        // Other view commands leave no entry, so the list comparison in pendantAndShutDown() is
        // not disturbed by them.
        if (command == ZelViewCommand::ShutDown)
            m_calls << QStringLiteral("shutDown");
    }

private:
    QStringList &m_calls;
};

// At rest needs both conditions: the velocities of the axes at zero and the jogging timer stopped.
// With the timer still active the stop has not been carried through, even if the velocities are
// already zero.
bool jogsAtRest(ZelCNC &cnc)
{
    for (int v : cnc.jogVelocities) {
        if (v != 0)
            return false;
    }
    return !cnc.joggingTimer()->isActive();
}

} // namespace

// The command words of the command server over real loopback connections, against the core
// object on the machine tests' fixture profile; the board on the controller simulator where a
// word reaches it.
class TstZelServerCommands : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each data row as well as around each plain test, so
    // rows share no core object, server or message queue.
    void init();
    void cleanup();
    void gateWalksTheTable();
    void echo();
    void queries_data();
    void queries();
    void ready_data();
    void ready();
    void hardware_data();
    void hardware();
    void variablesAndRuns_data();
    void variablesAndRuns();
    void configuration();
    void protectedItems_data();
    void protectedItems();
    void fileOpenLoads_data();
    void fileOpenLoads();
    void fileOpenRefused_data();
    void fileOpenRefused();
    void refusedWhileJobRuns();
    void rotationReloadWithoutFile();
    void badTransformValues_data();
    void badTransformValues();
    void rotationTurnsTheUpload();
    void pendantAndShutDown();
    void jogWords_data();
    void jogWords();
    void startAndJogsOnTheSimulator();
    void playRightAfterOpenIsAnsweredWhenDecided();
    void playOfAFaultyJobAnswersTheFault_data();
    void playOfAFaultyJobAnswersTheFault();
    void disconnectStopsJogs();
    void jogsStopAtTheSoftLimit();

private:
    ZelServer *startServer();
    // A client of the server, logged in unless `login` is false.
    std::unique_ptr<Client> connect(bool login = true);
    void startLink();
    // A logged-in client with the echo on, the board on the simulator and `text` written to
    // the job file `path`; null when any of it fails.
    std::unique_ptr<Client> jobClient(const QString &path, const QByteArray &text);

    // Held by pointer so that init() can build the objects in order and cleanup() can take them
    // down in a chosen order for each test, instead of living as long as the test object.
    std::unique_ptr<ProfileRig> m_rig;
    std::unique_ptr<MessageQueueScope> m_queue;
    std::unique_ptr<ScopedJob> m_job;
    std::unique_ptr<CommandCore> m_core;
    std::unique_ptr<SimulatorCoordinator> m_link;
    // Shared by the two recorders below, which write into it by reference, so dialog and view
    // calls appear in one common order.
    QStringList m_guiCalls;
    std::unique_ptr<PendantDialogs> m_dialogs;
    std::unique_ptr<ShutDownViews> m_views;
    ZelGuiNeighbours m_previous;
    // Not owned here: nothing in the fixture deletes it, and cleanup() expects the server to be
    // gone once the core object is.
    ZelServer *m_server = nullptr;
    // Lives as long as the test object, not one test, so files written by one row are still there
    // for the next. A test that needs a file to be absent has to use a name that no other test
    // writes.
    QTemporaryDir m_files;
};

// The order matters: the profile and its variables file come first, then the GUI neighbours, then
// the core object that uses both. The recorders are emptied last so that the set-up leaves no
// trace in them.
void TstZelServerCommands::init()
{
    m_rig.reset(new ProfileRig);
    m_queue.reset(new MessageQueueScope);
    m_job.reset(new ScopedJob);
    // The extra item goes in just before the last closing tag, which keeps it inside the root
    // element and the file well formed.
    QByteArray vars = ProfileRig::variables("main");
    // A digest of few rounds: the logins of the tests take no time.
    vars.insert(vars.lastIndexOf("</"),
                "<text-value name=\"cnc-server-password\">" +
                    PasswordDigest::make("s3cret", QByteArray(16, 's'), 10).toLatin1() +
                    "</text-value>\n");
    // Has to be on disk before loadXMLs() below, or the core object would know no password item
    // and connect() could not log in.
    QVERIFY(writeTestFile(m_rig->path("cnc-variables.xml"), vars));
    m_guiCalls.clear();
    m_dialogs.reset(new PendantDialogs(m_guiCalls));
    m_views.reset(new ShutDownViews(m_guiCalls));
    // The call hands back the neighbours that were set before, which cleanup() puts back.
    m_previous = setZelGuiNeighbours({nullptr, m_dialogs.get(), m_views.get(), nullptr});
    m_core.reset(new CommandCore);
    m_core->loadXMLs();
    // Loading the configuration may itself go through recorded calls; without this the exact
    // comparisons in the tests would start from a list that is not empty.
    m_core->calls.clear();
    MessageQueueScope::clear();
    QVERIFY(m_files.isValid());
}

// Takes things down users first: the link refers to the core object, and the registered neighbours
// point at the dialogs and views.
void TstZelServerCommands::cleanup()
{
    // The server goes away with the core object, so the plain pointer is dropped before it could
    // dangle. It also makes connect() start a new server in the next test.
    m_server = nullptr;
    m_link.reset();
    m_core.reset();
    // Checks through the global pointer that no server has outlived its core object; one left over
    // would reach into the next test.
    QVERIFY(!zelServer);
    // The pendant widget is a member of m_dialogs, which is destroyed a few lines down. The global
    // pointer must not keep its address.
    PendantWidget = nullptr;
    // Before the views and dialogs are deleted, so the registered neighbours at no time point at
    // destroyed objects.
    setZelGuiNeighbours(m_previous);
    m_views.reset();
    m_dialogs.reset();
    m_job.reset();
    m_queue.reset();
    m_rig.reset();
}

ZelServer *TstZelServerCommands::startServer()
{
    // Port 0 lets the system choose a free port, which connect() then reads from serverPort().
    // Runs side by side therefore do not compete for a fixed number. The cast gives null if
    // create() returned nothing.
    m_server = qobject_cast<ZelServer *>(ZelServer::create(m_core.get(), 0));
    return m_server;
}

// Starts the server on first use, so a test needs no separate call for it. The name hides
// QObject::connect() inside this class. A null result means that the server, the connection or the
// login failed, and callers check it before use.
std::unique_ptr<Client> TstZelServerCommands::connect(bool login)
{
    if (!m_server && !startServer())
        return nullptr;
    auto client = std::make_unique<Client>(m_server->serverPort());
    if (!client->connected())
        return nullptr;
    // A bare prompt is the answer to a good login with the echo off. With the echo on it would be
    // "OK" and the prompt, and this comparison would fail, so tests set echoMode after connecting.
    if (login && client->send("Login s3cret\n") != "cmd>")
        return nullptr;
    return client;
}

void TstZelServerCommands::startLink()
{
    setUpMill(*m_core);
    // Continuous jogs at 1000 mm/min, the axes' accelerations.
    m_core->setVariable(7050, 1000);
    // Clears variables 7051 to 7058, one for each of the eight axes, so no acceleration left by
    // the set-up enters the jogs.
    for (int axis = 0; axis < 8; ++axis)
        m_core->setVariable(7051 + axis, 0);
    m_link.reset(new SimulatorCoordinator(*m_core, CMoving::ModeSimulator));
    // On a time-out the macro records the failure and returns from startLink() alone; the calling
    // test goes on. jobClient() therefore asks linkUp() again.
    QTRY_VERIFY_WITH_TIMEOUT(m_link->linkUp(), 20000);
}

std::unique_ptr<Client> TstZelServerCommands::jobClient(const QString &path, const QByteArray &text)
{
    startLink();
    if (!m_link || !m_link->linkUp() || !writeTestFile(path, text))
        return nullptr;
    auto c = connect();
    // Set after connect(), whose login check expects the reply without the echo.
    if (c)
        m_server->echoMode = 1;
    return c;
}

// Sends the words of the table over one connection that has not logged in. Queries have to be
// answered, the others refused with one fixed text and no effect. A new row in the table makes the
// count below fail, and it needs an entry in `arguments` if it acts on arguments alone.
void TstZelServerCommands::gateWalksTheTable()
{
    int count = 0;
    const ZelServer::CommandWord *rows = ZelServer::commandWords(&count);
    // Every word once, with arguments it would act on.
    const QHash<QString, QByteArray> arguments{
        {"ProgramAppend", " G1 X1"},
        {"ProgramFileOpen", " " + m_rig->path("cnc-config.xml").toUtf8()},
        {"RunPLC", " M03 1"},
        {"SetHWDAC", " 2 100"},
        {"SetHWPWM", " 1 100"},
        {"SetHWOutputBit", " 3 1"},
        {"SetGVariable", " 7777 5"},
        {"SetConfigItem", " cnc-gate 5 unit=mm"},
        {"SetConfigAttribute", " cnc-config-save-counter gate=1"},
        {"SetG92", " X0"},
        {"SinglePlay", " G0 X1"},
        {"LineAppend", " G1 X2"},
        {"SetPendant", " 100,x"},
        {"SetCNCVariable", " 208=0.5"},
        {"SetRotationAngle", " 5"},
        {"SetScale", " 2"},
        {"SetJog", " x+"},
        {"EchoMode", " 1"},
    };
    auto c = connect(false);
    QVERIFY(c);
    // Catches a word that stands in the table twice, where the second row could not be reached by
    // a lookup that stops at the first match.
    QSet<QString> words;
    for (int i = 0; i < count; ++i) {
        const QString word = QLatin1String(rows[i].word);
        QVERIFY2(!words.contains(word), rows[i].word);
        words << word;
        // Queries: the help, the echo, the Get words and the pendant's visibility (and the
        // answer to any other pendant word); everything else changes state.
        const bool query = word == "?" || word == "EchoMode" || word.startsWith("Get") ||
                           word == "PendantWidgetHidden" || word == "PendantWidget";
        QCOMPARE(rows[i].access == ZelServer::Access::Query, query);
        // Compares row addresses, so the line must resolve to this very row. That matters where
        // one word begins another: "PendantWidgetHidden" must not end at the row of
        // "PendantWidget".
        QCOMPARE(ZelServer::findWord(word + arguments.value(word)), &rows[i]);

        const QByteArray got = c->send(word.toLatin1() + arguments.value(word) + "\n");
        // Queries sent here without the argument they need answer with a format error, so their
        // text is left open. It is enough that the login was not asked for and the prompt came;
        // queries() compares the exact replies.
        if (query) {
            QVERIFY2(!got.contains("Not logged in"), rows[i].word);
            QVERIFY2(got.endsWith("cmd>"), rows[i].word);
            continue;
        }
        QVERIFY2(got == "Error: Not logged in.\r\ncmd>", rows[i].word);
        // Checked after each word, so a failure shows the word that got through and not just that
        // one did.
        QVERIFY2(m_core->calls.isEmpty(), qPrintable(m_core->calls.join(", ")));
        QVERIFY2(m_guiCalls.isEmpty(), qPrintable(m_guiCalls.join(", ")));
    }
    // One row per word and the answer to other pendant words.
    QCOMPARE(count, 65);
    // Nothing of what the refused words ask has happened.
    QCOMPARE(m_server->mode, 0);
    // These checks match the arguments sent above: the appended line, the opened file, the scale
    // of 2, variable 7777 set to 5, the new item "cnc-gate" and the jog of X.
    QVERIFY(m_server->programLines.isEmpty());
    QVERIFY(m_server->jobFileName.isEmpty());
    QCOMPARE(m_server->transform.scale, 1.0);
    QCOMPARE(m_core->getFVariable(7777), 0.0);
    QVERIFY(!m_core->getItem("cnc-gate"));
    KXmlItem *counter = m_core->getItem("cnc-config-save-counter");
    // The item has to exist, since the empty attribute checked next would mean nothing on an item
    // that is missing.
    QVERIFY(counter);
    QVERIFY(counter->attribute("gate").isEmpty());
    QVERIFY(jogsAtRest(*m_core));
    QVERIFY(MessageQueueScope::queue().isEmpty());
    // "Login" is no word of the table; unknown words are answered as such.
    QVERIFY(!ZelServer::findWord("Login s3cret"));
    QVERIFY(ZelServer::isKnownWord("Login s3cret"));
    QCOMPARE(c->send("Foo\n"), QByteArray(">>Unknown Cmd:Foo\r\ncmd>"));
}

// Success of a word shows as "OK" with the echo on and as the bare prompt with it off. Of the
// numbers tried, 1 turns it on and 2 turns it off; a missing or non-numeric argument leaves the
// mode as it was.
void TstZelServerCommands::echo()
{
    auto c = connect();
    QVERIFY(c);
    QCOMPARE(m_server->echoMode, 0);
    QCOMPARE(c->send("ProgramPause\n"), QByteArray("cmd>"));
    QCOMPARE(c->send("EchoMode 1\n"), QByteArray("EchoMode ON\r\ncmd>"));
    QCOMPARE(c->send("ProgramPause\n"), QByteArray("OK\r\ncmd>"));
    QCOMPARE(c->send("EchoMode\n"), QByteArray("cmd>"));
    QCOMPARE(c->send("EchoMode one\n"), QByteArray("cmd>"));
    QCOMPARE(m_server->echoMode, 1);
    QCOMPARE(c->send("EchoMode 2\n"), QByteArray("EchoMode OFF\r\ncmd>"));
    QCOMPARE(c->send("ProgramStop\n"), QByteArray("cmd>"));
    QCOMPARE(c->send("getready\n"), QByteArray(">>Unknown Cmd:getready\r\ncmd>"));
    // The errors of a word come whatever the echo.
    QCOMPARE(c->send("GetEncoder12\n"), QByteArray("GetEncoder: Syntax error.\r\ncmd>"));
}

// The replies follow from the state that queries() fills in, so a changed value there has to be
// changed here too. Each reply is what comes before the prompt, line end included where the word
// sends one.
void TstZelServerCommands::queries_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("version") << QByteArray("GetZelCNCVersion")
                             << QByteArray("zelCNC version: 2.01.11990\r\n");
    QTest::newRow("machine position at zero")
        << QByteArray("GetMachinePosition")
        << QByteArray("MachinePosition:   0.000;   0.000;   0.000;   0.000;   0.000;   0.000;\r\n");
    // Numbers are printed eight wide with three decimals. 1234.5678 becomes 1234.568 and fills the
    // width, so no blank follows the semicolon there, while 1.5 gets three blanks in front.
    QTest::newRow("work position")
        << QByteArray("GetWorkPosition")
        << QByteArray("WorkPosition:   1.500;  -2.250;1234.568;   0.000;   0.000;   0.000;\r\n");
    QTest::newRow("scan data") << QByteArray("GetScanData")
                               << QByteArray("SCAN:   1.500;  -2.250;1234.568; 1 ; 2 \r\n");
    // The reply holds the first six of the twelve counts.
    QTest::newRow("encoders") << QByteArray("GetEncoders")
                              << QByteArray("Encoders: 1 -2 3 40000 5 -6 \r\n");
    // Encoders are numbered from 0, so 11 is the last of the twelve counts, the one set to 1234.
    QTest::newRow("encoder 11") << QByteArray("GetEncoder 11")
                                << QByteArray("Encoder 11: 1234\r\n");
    QTest::newRow("encoder 12") << QByteArray("GetEncoder12")
                                << QByteArray("GetEncoder: Syntax error.\r\n");
    // Hexadecimal is refused here, although the input words below accept it.
    QTest::newRow("encoder hex") << QByteArray("GetEncoder 0x1")
                                 << QByteArray("GetEncoder: Syntax error.\r\n");
    // The bit number may be given in C notation: 0x41 is 4 * 16 + 1 = 65, and 0101 in the next row
    // is octal for 64 + 1 = 65. Bit 64 reads 0, which shows that the neighbour is not hit.
    QTest::newRow("bit 65 hex") << QByteArray("GetHWInputBit 0x41")
                                << QByteArray("Input Bit/65/ 1\r\n");
    QTest::newRow("bit 65 octal") << QByteArray("GetHWInputBit 0101")
                                  << QByteArray("Input Bit/65/ 1\r\n");
    QTest::newRow("bit 64") << QByteArray("GetHWInputBit 64") << QByteArray("Input Bit/64/ 0\r\n");
    QTest::newRow("bit 5") << QByteArray("GetHWInputBit 5") << QByteArray("Input Bit/5/ 1\r\n");
    // 40 = 32 + 8, so this is bit 8 of the second input word, set there as 0x100.
    QTest::newRow("bit 40") << QByteArray("GetHWInputBit 40") << QByteArray("Input Bit/40/ 1\r\n");
    // The last input: 159 = 128 + 31, the top bit of inputs_top. One further there is no input,
    // and the reply carries 255 in place of 0 or 1.
    QTest::newRow("bit 159") << QByteArray("GetHWInputBit 159")
                             << QByteArray("Input Bit/159/ 1\r\n");
    QTest::newRow("bit 160") << QByteArray("GetHWInputBit 160")
                             << QByteArray("Input Bit/160/ 255\r\n");
    // This error has no line end, so the prompt follows it on the same line. The same goes for the
    // wrong address of GetHWInputs.
    QTest::newRow("bit not a number")
        << QByteArray("GetHWInputBit x") << QByteArray("Error: wrong bit number given.");
    QTest::newRow("inputs") << QByteArray("GetHWInputs") << QByteArray("Inputs: 12345678 \r\n");
    // Addresses count 16-bit halves, the low half first. Address 1 is the upper half of
    // 0x12345678, which is 0x1234; address 4 is the low half of inputs_hi; address 9 is the upper
    // half of inputs_top, 0x8000. Addresses end at 9, as 160 inputs make ten halves.
    QTest::newRow("input word 1") << QByteArray("GetHWInputs 0x1")
                                  << QByteArray("Inputs/1/ 0x1234 \r\n");
    QTest::newRow("input word 4") << QByteArray("GetHWInputs 4")
                                  << QByteArray("Inputs/4/ 0x0002 \r\n");
    QTest::newRow("input word 9") << QByteArray("GetHWInputs 9")
                                  << QByteArray("Inputs/9/ 0x8000 \r\n");
    QTest::newRow("input word 10")
        << QByteArray("GetHWInputs 10") << QByteArray("Error: wrong address given.");
    // In order: the first input and output words, the DAC, the four ADC values 1 to 4 and the PWM
    // values 5 to 7, in hexadecimal. The fourth PWM value is not part of this reply.
    QTest::newRow("hw")
        << QByteArray("GetHW")
        << QByteArray("HW: 12345678 9abcdef0 0123 0001 0002 0003 0004 0005 0006 0007 \r\n");
    QTest::newRow("outputs") << QByteArray("GetHWOutputs") << QByteArray("Outputs: 9abcdef0 \r\n");
    // Printed in decimal: 0x123 is 256 + 32 + 3 = 291, where GetHW shows the same value as 0123.
    QTest::newRow("dac") << QByteArray("GetHWDAC") << QByteArray("DAC: 291 \r\n");
    QTest::newRow("adc 2") << QByteArray("GetHWADC 2") << QByteArray("ADC2: 3 \r\n");
    QTest::newRow("adc 4") << QByteArray("GetHWADC 4")
                           << QByteArray("Incorrect format GetADC.\r\n");
    QTest::newRow("pwm 3") << QByteArray("GetHWPWM 3") << QByteArray("PWM3: 8 \r\n");
    QTest::newRow("pwm x") << QByteArray("GetHWPWM x")
                           << QByteArray("Error: GetHWPWM: Incorrect format.\r\n");
    QTest::newRow("pwms") << QByteArray("GetPWMs") << QByteArray("PWM: 5 6 7 8 \r\n");
    // The 64-bit mask is printed as two halves, the upper one first. Bit 36 is bit 4 of the upper
    // half, 0x10, and bit 3 gives 0x8 in the lower half.
    QTest::newRow("sensors") << QByteArray("GetSensors")
                             << QByteArray("Sensors: 00000010 00000008 \r\n");
    QTest::newRow("float") << QByteArray("GetFVariable 7777") << QByteArray("[7777]=   1.500\r\n");
    QTest::newRow("float not a number")
        << QByteArray("GetFVariable x") << QByteArray("Incorrect format for GetFVariable: x\r\n");
    // Variable 7777 holds 1.5 and reads as 2: the integer form rounds and does not cut off.
    QTest::newRow("integer") << QByteArray("GetIVariable 7777") << QByteArray("[7777]=2\r\n");
    QTest::newRow("integer missing")
        << QByteArray("GetIVariable") << QByteArray("Incorrect format for GetIVariable:\r\n");
    QTest::newRow("string") << QByteArray("GetSVariable 9990") << QByteArray("hello\r\n");
    QTest::newRow("string empty") << QByteArray("GetSVariable 9991")
                                  << QByteArray(
                                         "Error: Empty string variable SVariable[ 9991]\r\n");
    QTest::newRow("paused line") << QByteArray("GetPausedLine") << QByteArray("PausedLine: 42\r\n");
    QTest::newRow("work state") << QByteArray("GetWorkState") << QByteArray("CoreState: 0x0\r\n");
    QTest::newRow("firmware") << QByteArray("GetFirmwareVersion")
                              << QByteArray("zelCNC Firmware version:   17.012\r\n");
    QTest::newRow("job name") << QByteArray("GetJobName") << QByteArray("/jobs/a.nc\r\n");
    QTest::newRow("last message") << QByteArray("GetLastMessage")
                                  << QByteArray("MSG: Last one\r\n");
    QTest::newRow("motion code") << QByteArray("GetMotionControlCode") << QByteArray("MCC: 8 \r\n");
    QTest::newRow("pointers") << QByteArray("GetMCPtr") << QByteArray("MCPtr: 0 0 \r\n");
    QTest::newRow("pendant hidden")
        << QByteArray("PendantWidgetHidden") << QByteArray("PendantWidget: 1\r\n");
    QTest::newRow("lower case") << QByteArray("getready")
                                << QByteArray(">>Unknown Cmd:getready\r\n");
}

// Fills the core object with values that mostly differ from one another, so that a reply built
// from the wrong field or index shows. Then one line is sent and the whole answer compared.
void TstZelServerCommands::queries()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, reply);
    // Zeroed first, so fields not set below read as 0 in the replies.
    zelcnc_hw_t hw{};
    hw.inputs[0] = 0x12345678;
    hw.inputs[1] = 0x00000100;   // input 40
    hw.inputs_hi = 0x2;          // input 65: bit 1 of input word 4
    hw.inputs_top = 0x80000000u; // input 159
    hw.outputs[0] = 0x9abcdef0u;
    hw.dac[0] = 0x123;
    for (int i = 0; i < 4; ++i) {
        hw.adc[i] = quint16(1 + i);
        hw.pwm[i] = quint16(5 + i);
    }
    m_core->keepBoardStatus(hw);
    const int counts[12] = {1, -2, 3, 40000, 5, -6, 7, 8, 9, 10, 11, 1234};
    std::copy(counts, counts + 12, m_core->encoder_counts.begin());
    // One bit in each 32-bit half, so that swapped or cut halves would show in the reply of
    // GetSensors.
    m_core->sensorErrorMask = (quint64(1) << 36) | (quint64(1) << 3);
    m_core->setVariable(7777, 1.5);
    m_core->setVariable(5041, 1.5);
    m_core->setVariable(5042, -2.25);
    m_core->setVariable(5043, 1234.5678);
    m_core->setVariable(5460, 42);
    m_core->setSVariable(9990, "hello");
    m_core->boardFirmwareVersion = 17.012;
    m_core->setFilenameOperate("/jobs/a.nc");
    // Comes after the other set-up, since GetLastMessage has to find this as the latest message.
    kmessage("Last one", 0);
    // On loopback, before any login.
    auto c = connect(false);
    QVERIFY(c);
    QCOMPARE(c->send(line + "\n"), reply + "cmd>");
}

// The two conditions are independent. The first alone takes away "Ready" and leaves "Connected";
// the second takes away both, whatever the first is.
void TstZelServerCommands::ready_data()
{
    QTest::addColumn<bool>("pending");
    QTest::addColumn<bool>("notConfigured");
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("ready") << false << false << QByteArray("Connected  Ready\r\n");
    QTest::newRow("push pending") << true << false << QByteArray("Connected  Not_Ready\r\n");
    QTest::newRow("board not configured")
        << false << true << QByteArray("Not_Connected  Not_Ready\r\n");
    QTest::newRow("both") << true << true << QByteArray("Not_Connected  Not_Ready\r\n");
}

void TstZelServerCommands::ready()
{
    QFETCH(bool, pending);
    QFETCH(bool, notConfigured);
    QFETCH(QByteArray, reply);
    // The column `pending` drives setNotConfigured(), while the column `notConfigured` works
    // through bit 20 of the sensor error mask on the next line. The similar names are easy to mix
    // up.
    m_core->setNotConfigured(pending);
    m_core->sensorErrorMask = notConfigured ? quint64(1) << 20 : 0;
    auto c = connect(false);
    QVERIFY(c);
    QCOMPARE(c->send("GetReady\n"), reply + "cmd>");
}

// A DAC or PWM command packs address and value into one word as address * 4096 + value. "SetHWDAC
// 2 100" gives 8192 + 100 = 8292, and the top values 5 and 4095 give 20480 + 4095 = 24575. The
// empty reply is success with the echo off.
void TstZelServerCommands::hardware_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("mailbox");
    QTest::newRow("dac") << QByteArray("SetHWDAC 2 100") << QByteArray() << "mailbox 2: 46 8292 0";
    QTest::newRow("dac top") << QByteArray("SetHWDAC   5  4095 ") << QByteArray()
                             << "mailbox 2: 46 24575 0";
    QTest::newRow("dac address") << QByteArray("SetHWDAC 6 100")
                                 << QByteArray("Error: SetHWDAC: Wrong address: 6.\r\n") << "";
    // 4095 is the largest value that fits under the address. 4096 would carry into it: 2 * 4096 +
    // 4096 is the word for address 3 with value 0.
    QTest::newRow("dac value") << QByteArray("SetHWDAC 2 4096")
                               << QByteArray("Error: SetHWDAC: Wrong value range: 4096.\r\n") << "";
    QTest::newRow("dac value not a number")
        << QByteArray("SetHWDAC 2 x") << QByteArray("Error: SetHWDAC: Incorrect format.\r\n") << "";
    QTest::newRow("dac address not a number")
        << QByteArray("SetHWDAC x 2") << QByteArray("Error: SetHWDAC: Incorrect format.\r\n") << "";
    QTest::newRow("dac one word") << QByteArray("SetHWDAC 2")
                                  << QByteArray("Error: SetHWDAC: Incorrect format.\r\n") << "";
    QTest::newRow("dac negative value")
        << QByteArray("SetHWDAC 2 -1") << QByteArray("Error: SetHWDAC: Wrong value range: -1.\r\n")
        << "";
    // The highest PWM address and value together: 3 * 4096 + 4095 = 16383.
    QTest::newRow("pwm") << QByteArray("SetHWPWM 3 4095") << QByteArray()
                         << "mailbox 2: 44 16383 0";
    QTest::newRow("pwm address") << QByteArray("SetHWPWM 4 1")
                                 << QByteArray("Error: SetHWPWM: Wrong address: 4.\r\n") << "";
    QTest::newRow("pwm value not a number")
        << QByteArray("SetHWPWM 1 1.5") << QByteArray("Error: SetHWPWM: Incorrect format.\r\n")
        << "";
    // An output is switched by the command word, 40 for on and 41 for off, with the bit number
    // unpacked in the second word.
    QTest::newRow("output on") << QByteArray("SetHWOutputBit 70 1") << QByteArray()
                               << "mailbox 2: 40 70 0";
    QTest::newRow("output off") << QByteArray("SetHWOutputBit 70 0") << QByteArray()
                                << "mailbox 2: 41 70 0";
    // The mailbox words are unsigned short, so 65536 is the first number that cannot be carried;
    // cut to 16 bits it would be output 0.
    QTest::newRow("output bit") << QByteArray("SetHWOutputBit 65536 1")
                                << QByteArray("Error: SetHWOutputBit: Wrong bit number: 65536.\r\n")
                                << "";
    QTest::newRow("output value") << QByteArray("SetHWOutputBit 5 4096")
                                  << QByteArray(
                                         "Error: SetHWOutputBit: Wrong value range: 4096.\r\n")
                                  << "";
    QTest::newRow("output value not a number")
        << QByteArray("SetHWOutputBit 5 on")
        << QByteArray("Error: SetHWOutputBit: Incorrect format.\r\n") << "";
}

void TstZelServerCommands::hardware()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, reply);
    QFETCH(QString, mailbox);
    auto c = connect();
    QVERIFY(c);
    QCOMPARE(c->send(line + "\n"), reply + "cmd>");
    // A refused line has an empty `mailbox` and must leave no entry at all, so nothing reaches the
    // board before the arguments have been checked.
    QCOMPARE(m_core->calls, mailbox.isEmpty() ? QStringList() : QStringList{mailbox});
}

// The last column is variable 7777 after the line. For refused lines it stays 0.0, which shows
// that nothing was stored before the refusal.
void TstZelServerCommands::variablesAndRuns_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<double>("g7777");
    const QStringList none;
    QTest::newRow("set g") << QByteArray("SetGVariable 7777 2.5") << QByteArray("OK\r\n") << none
                           << 2.5;
    QTest::newRow("set g one word")
        << QByteArray("SetGVariable 7777") << QByteArray("Incorrect format for SetGVariable\r\n")
        << none << 0.0;
    QTest::newRow("set g bad address")
        << QByteArray("SetGVariable x 1")
        << QByteArray("Error: Wrong address/value for SetGVariable\r\n") << none << 0.0;
    // "nan" is a word that a conversion to double can accept, so it takes a check of its own
    // beyond "is a number".
    QTest::newRow("set g bad value")
        << QByteArray("SetGVariable 7777 nan")
        << QByteArray("Error: Wrong address/value for SetGVariable\r\n") << none << 0.0;
    // A machine position of 1e300 squares past the largest double in the moves from it.
    QTest::newRow("set g overflowing")
        << QByteArray("SetGVariable 7777 1e300")
        << QByteArray("Error: Wrong address/value for SetGVariable\r\n") << none << 0.0;
    QTest::newRow("set g overflowing negative")
        << QByteArray("SetGVariable 7777 -2e150")
        << QByteArray("Error: Wrong address/value for SetGVariable\r\n") << none << 0.0;
    // The limit itself is taken: 1e150 squared is 1e300, still below the largest double of about
    // 1.8e308.
    QTest::newRow("set g largest")
        << QByteArray("SetGVariable 7777 1e150") << QByteArray("OK\r\n") << none << 1e150;
    QTest::newRow("set cnc no =") << QByteArray("SetCNCVariable 208")
                                  << QByteArray("Wrong format for : SetCNCVariable\r\n") << none
                                  << 0.0;
    QTest::newRow("set cnc negative")
        << QByteArray("SetCNCVariable -1=5") << QByteArray("Wrong format for : SetCNCVariable\r\n")
        << none << 0.0;
    // The address is given in hexadecimal here. The call list stays empty because this write is
    // not one of the mailbox commands that CommandCore records.
    QTest::newRow("set cnc board variable")
        << QByteArray("SetCNCVariable 0x20=7") << QByteArray("OK\r\n") << none << 0.0;
    // Runs of blanks count as one separator. The parameter is handed on as text, hence the
    // brackets, and the call asks to wait, hence the 1 at the end.
    QTest::newRow("plc with parameter") << QByteArray("RunPLC  M03   7") << QByteArray()
                                        << QStringList{"directPLC M03 [7] 1"} << 0.0;
    QTest::newRow("plc alone") << QByteArray("RunPLC M05") << QByteArray()
                               << QStringList{"directPLC M05 [] 1"} << 0.0;
    QTest::newRow("plc none") << QByteArray("RunPLC")
                              << QByteArray("Error: RunPLC: Invalid PLC name\r\n") << none << 0.0;
    QTest::newRow("plc three words")
        << QByteArray("RunPLC a b c") << QByteArray("Error: RunPLC: Invalid PLC name\r\n") << none
        << 0.0;
    // The board is not configured: the core object refuses the direct runs.
    QTest::newRow("single play") << QByteArray("SinglePlay g0x1;g0 y2")
                                 << QByteArray(">>Aborted.\r\n")
                                 << QStringList{"directRun  G0X1|G0 Y2"} << 0.0;
    // The word puts G92 in front of its argument, which is turned to upper case. The run is
    // recorded although it is refused, because the recorder writes its entry before calling the
    // core.
    QTest::newRow("g92") << QByteArray("SetG92 x0") << QByteArray(">>Aborted.\r\n")
                         << QStringList{"directRun G92  X0"} << 0.0;
}

void TstZelServerCommands::variablesAndRuns()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, calls);
    QFETCH(double, g7777);
    auto c = connect();
    QVERIFY(c);
    m_server->echoMode = 1;
    QCOMPARE(c->send(line + "\n"), reply + "cmd>");
    QCOMPARE(m_core->calls, calls);
    QCOMPARE(m_core->getFVariable(7777), g7777);
}

void TstZelServerCommands::configuration()
{
    auto c = connect();
    QVERIFY(c);
    m_server->echoMode = 1;
    QCOMPARE(c->send("SetConfigItem cnc-a 5 unit=mm\n"), QByteArray("OK\r\ncmd>"));
    // The pointer is used again after SetConfigAttribute below, so the check there also shows that
    // the attribute changes on the existing item and not on a replacement.
    KXmlItem *a = m_core->getItem("cnc-a");
    QVERIFY(a);
    QCOMPARE(a->Value, 5.0);
    QCOMPARE(a->attribute("unit"), QString("mm"));
    // A value that is no number makes a text item; words that are no pair are left out.
    QCOMPARE(c->send("SetConfigItem cnc-b hello x=1 a=b=c =d e=\n"), QByteArray("OK\r\ncmd>"));
    KXmlItem *b = m_core->getItem("cnc-b");
    QVERIFY(b);
    QCOMPARE(b->TextValue, QString("hello"));
    QCOMPARE(b->attribute("x"), QString("1"));
    // "a=b=c" has two equal signs, "=d" no name and "e=" no value. They are dropped one by one:
    // x=1 before them is still set and the word still answers "OK".
    QVERIFY(b->attribute("a").isEmpty());
    QVERIFY(b->attribute("e").isEmpty());
    // Fewer than two words do nothing.
    QCOMPARE(c->send("SetConfigItem cnc-c\n"), QByteArray("SetConfigItem\r\ncmd>"));
    QVERIFY(!m_core->getItem("cnc-c"));
    QCOMPARE(c->send("SetConfigAttribute cnc-a unit=in\n"), QByteArray("OK\r\ncmd>"));
    QCOMPARE(a->attribute("unit"), QString("in"));
    // With too few words both commands answer "SetConfigItem", here too, where the attribute word
    // was sent.
    QCOMPARE(c->send("SetConfigAttribute cnc-a\n"), QByteArray("SetConfigItem\r\ncmd>"));
    // An unknown item is answered with "OK" as well, but the word does not create it.
    QCOMPARE(c->send("SetConfigAttribute cnc-none k=v\n"), QByteArray("OK\r\ncmd>"));
    QVERIFY(!m_core->getItem("cnc-none"));
}

void TstZelServerCommands::protectedItems_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QByteArray>("word");
    for (const char *item : {"cnc-server-password", "cnc-server-listen-address",
                             "cnc-server-listen-port", "cnc-interface-configuration-password"}) {
        // Both words are crossed with each item, eight rows in all, since an item protected
        // against one word alone could still be changed by the other.
        for (const char *word : {"SetConfigItem", "SetConfigAttribute"})
            QTest::newRow(qPrintable(QString("%1 %2").arg(word, item))) << item << QByteArray(word);
    }
}

void TstZelServerCommands::protectedItems()
{
    QFETCH(QString, item);
    QFETCH(QByteArray, word);
    // May be null, as the fixture profile need not hold each of these items. The comparison of the
    // pointers afterwards then checks that the refused word did not create the item.
    KXmlItem *before = m_core->getItem(item);
    const QString text = before ? before->TextValue : QString();
    auto c = connect();
    QVERIFY(c);
    m_server->echoMode = 1;
    const QByteArray line = word + " " + item.toLatin1() + " x k=v\n";
    QCOMPARE(c->send(line), "Error: " + word + ": item cannot be set over the server: " +
                                item.toLatin1() + "\r\ncmd>");
    KXmlItem *after = m_core->getItem(item);
    QCOMPARE(after, before);
    if (after) {
        QCOMPARE(after->TextValue, text);
        QVERIFY(after->attribute("k").isEmpty());
    }
    // The login still holds the digest it was made with.
    QCOMPARE(c->send("Login s3cret\n"), QByteArray("OK\r\ncmd>"));
}

void TstZelServerCommands::fileOpenLoads_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("plain") << "jobs";
    // The word in the path stays: the file is the one named.
    QTest::newRow("path holding the word") << "ProgramFileOpen";
}

// Opening a file replaces the uploaded lines and becomes the job of both the server and the core
// object. The load comes before the program reset, and the list comparison holds that order.
void TstZelServerCommands::fileOpenLoads()
{
    QFETCH(QString, folder);
    QVERIFY(QDir(m_files.path()).mkpath(folder));
    const QString path = m_files.filePath(folder + "/job.nc");
    QVERIFY(writeTestFile(path, "G1 X5 F100\nM30\n"));
    auto c = connect();
    QVERIFY(c);
    m_server->echoMode = 1;
    // Filled beforehand so that the check for an empty list below can fail if the lines are not
    // dropped.
    m_server->programLines = QStringList{"G1 X1"};
    // The blanks around the path are not part of the name: two stand in front of it and one
    // behind.
    QCOMPARE(c->send("ProgramFileOpen  " + path.toUtf8() + " \n"), QByteArray("OK\r\ncmd>"));
    QCOMPARE(m_core->calls, (QStringList{"loadJobFile " + path + " 1 0 0", "resetProgramState 1"}));
    QCOMPARE(m_server->jobFileName, path);
    QVERIFY(m_server->programLines.isEmpty());
    QCOMPARE(m_core->filenameOperate(), path);
}

void TstZelServerCommands::fileOpenRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("message");
    QTest::newRow("missing") << "missing" << false;
    QTest::newRow("folder") << "folder" << false;
    QTest::newRow("under a regular file") << "under a file" << false;
    QTest::newRow("job running") << "running" << true;
}

// A refused open must leave everything as it was. The job name and the uploaded lines therefore
// get known values first and are compared afterwards, along with the file name of the core object.
void TstZelServerCommands::fileOpenRefused()
{
    QFETCH(QString, kind);
    QFETCH(bool, message);
    const QString good = m_files.filePath("good.nc");
    QVERIFY(writeTestFile(good, "G1 X5 F100\nM30\n"));
    QString path = good;
    if (kind == "missing")
        path = m_files.filePath("missing.nc");
    else if (kind == "folder")
        QVERIFY(QDir().mkpath(path = m_files.filePath("folder.nc")));
    else if (kind == "under a file")
        path = good + "/job.nc";
    auto c = connect();
    QVERIFY(c);
    m_server->echoMode = 1;
    m_server->jobFileName = "earlier.nc";
    m_server->programLines = QStringList{"G1 X1"};
    // A work status other than 0 stands for a running job, so the refusal can be tested without a
    // board or a real run.
    if (kind == "running")
        m_core->setWorkStatus(2);
    const QString before = m_core->filenameOperate();
    QCOMPARE(c->send("ProgramFileOpen " + path.toUtf8() + "\n"),
             "Error: ProgramFileOpen: file not loaded: " + path.toUtf8() + "\r\ncmd>");
    QVERIFY2(m_core->calls.isEmpty(), qPrintable(m_core->calls.join(", ")));
    QCOMPARE(m_server->jobFileName, QString("earlier.nc"));
    QCOMPARE(m_server->programLines, QStringList{"G1 X1"});
    QCOMPARE(m_core->filenameOperate(), before);
    // The running job is the one case that also puts a message in the queue; the file errors are
    // told to the client alone.
    QCOMPARE(MessageQueueScope::queue().size(), message ? 1 : 0);
    if (message)
        QCOMPARE(MessageQueueScope::queue().first().text,
                 QString("NC program is running. Server inquiry aborted."));
    // Back to idle first, so that the next line is refused for its empty name and not for a
    // running job.
    m_core->setWorkStatus(0);
    // No name at all.
    QCOMPARE(c->send("ProgramFileOpen   \n"), QByteArray("Failed: file name is empty\r\ncmd>"));
}

// Each word has its own refusal text, and they differ in their line ends. No echo is set, which
// shows that the refusals come without it.
void TstZelServerCommands::refusedWhileJobRuns()
{
    auto c = connect();
    QVERIFY(c);
    m_core->setWorkStatus(2);
    // The two replies without a line end run into the prompt.
    QCOMPARE(c->send("ProgramPlay\n"), QByteArray("Error: NC program is running.cmd>"));
    QCOMPARE(c->send("ProgramReset\n"), QByteArray("Error: NC program is running.cmd>"));
    QCOMPARE(c->send("SaveConfig\n"),
             QByteArray("Error Save configuration: NC program is running. Aborted"
                        "cmd>"));
    QCOMPARE(c->send("LineAppend G1 X1\n"), QByteArray(">>Aborted.\r\ncmd>"));
    // Started while busy: the core object's refusal is the answer.
    QCOMPARE(c->send("ProgramPlayBack\n"),
             QByteArray("Controller is busy. Start program is blocked.\r\ncmd>"));
    // None of the refused words got as far as loading, resetting or running anything in the core
    // object.
    QVERIFY(m_core->calls.isEmpty());
    const QList<ZelMessage> queue = MessageQueueScope::queue();
    QVERIFY(!queue.isEmpty());
    QCOMPARE(queue.first().text, QString("NC program is running. Server inquiry aborted."));
    // Ends the pretended run before cleanup() destroys the core object.
    m_core->setWorkStatus(0);
}

// "++" with an angle loads the job file again. With no file opened the angle is still taken and
// answered, while the reload ends in a message in the queue and leaves the loaded job alone.
void TstZelServerCommands::rotationReloadWithoutFile()
{
    auto c = connect();
    QVERIFY(c);
    QStringList running{"G0 X3"};
    m_job->job.loadStringList(running);
    const QString name = m_core->filenameOperate();
    QCOMPARE(c->send("SetRotationAngle ++5\n"), QByteArray("  5.00000\r\ncmd>"));
    QCOMPARE(MessageQueueScope::queue().size(), 1);
    QCOMPARE(MessageQueueScope::queue().first().text,
             QString("Server Error: Job filename is empty"));
    QCOMPARE(MessageQueueScope::queue().first().level, 1);
    QVERIFY(m_server->job->records()->isEmpty());
    QCOMPARE(m_core->filenameOperate(), name);
    QVERIFY(m_core->calls.isEmpty());
}

// The reply repeats the argument without "++". After "EXP" the text is built differently: the
// letters join the word and what followed them comes after the colon.
void TstZelServerCommands::badTransformValues_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("angle") << QByteArray("SetRotationAngle abc")
                           << QByteArray("Incorrect format for SetRotationAngle:abc\r\n");
    QTest::newRow("angle reload") << QByteArray("SetRotationAngle ++abc")
                                  << QByteArray("Incorrect format for SetRotationAngle:abc\r\n");
    QTest::newRow("angle of the core object")
        << QByteArray("SetRotationAngle EXP")
        << QByteArray("Incorrect format for SetRotationAngleEXP:\r\n");
    QTest::newRow("angle not finite")
        << QByteArray("SetRotationAngle nan")
        << QByteArray("Incorrect format for SetRotationAngle:nan\r\n");
    QTest::newRow("angle two numbers")
        << QByteArray("SetRotationAngle 1 2")
        << QByteArray("Incorrect format for SetRotationAngle:1 2\r\n");
    QTest::newRow("scale") << QByteArray("SetScale abc")
                           << QByteArray("Incorrect format for SetScale:abc\r\n");
    QTest::newRow("scale kept") << QByteArray("SetScale ++x")
                                << QByteArray("Incorrect format for SetScale:x\r\n");
    // A scale of 0 is a valid number but would collapse the job to a point, so it is refused like
    // a bad word.
    QTest::newRow("scale zero") << QByteArray("SetScale 0")
                                << QByteArray("Incorrect format for SetScale:0\r\n");
    QTest::newRow("scale infinite")
        << QByteArray("SetScale inf") << QByteArray("Incorrect format for SetScale:inf\r\n");
    // Finite words whose results are not: 1e308 degrees are past the largest double once
    // multiplied by pi; scales beyond 1e6 overflow the coordinates, below 1e-6 lose them.
    QTest::newRow("angle overflowing")
        << QByteArray("SetRotationAngle 1e308")
        << QByteArray("Incorrect format for SetRotationAngle:1e308\r\n");
    QTest::newRow("angle of the core object overflowing")
        << QByteArray("SetRotationAngle EXP-1e308")
        << QByteArray("Incorrect format for SetRotationAngleEXP:-1e308\r\n");
    QTest::newRow("scale huge") << QByteArray("SetScale 1e308")
                                << QByteArray("Incorrect format for SetScale:1e308\r\n");
    QTest::newRow("scale tiny") << QByteArray("SetScale 1e-300")
                                << QByteArray("Incorrect format for SetScale:1e-300\r\n");
    // One past the upper end of 1e6, so the range is checked for the "++" form as well, not just
    // for the form that loads at once.
    QTest::newRow("scale kept past the range")
        << QByteArray("SetScale ++1000001")
        << QByteArray("Incorrect format for SetScale:1000001\r\n");
    // The range applies to the size without the sign: 0.0000009 is just under 1e-6. Negative
    // scales inside the range are taken, as rotationTurnsTheUpload() shows.
    QTest::newRow("scale negative past the range")
        << QByteArray("SetScale -0.0000009")
        << QByteArray("Incorrect format for SetScale:-0.0000009\r\n");
}

void TstZelServerCommands::badTransformValues()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, reply);
    const QString path = m_files.filePath("job.nc");
    QVERIFY(writeTestFile(path, "G1 X5 F100\nM30\n"));
    auto c = connect();
    QVERIFY(c);
    m_server->echoMode = 1;
    QCOMPARE(c->send("ProgramFileOpen " + path.toUtf8() + "\n"), QByteArray("OK\r\ncmd>"));
    // The 3 is the number of prompts to wait for: "prg>" after ProgramBegin, "prg>" after the line
    // and "cmd>" after ProgramEnd. With an open file and an uploaded program, a value wrongly
    // accepted would have something to load.
    QCOMPARE(c->send("ProgramBegin\nG1 X10\nProgramEnd\n", 3),
             QByteArray("OK\r\nprg>prg>1 lines received\r\ncmd>"));
    const QString name = m_core->filenameOperate();
    // Cleared so that what follows is due to the bad line alone and not to the open and upload
    // before it.
    m_core->calls.clear();
    MessageQueueScope::clear();
    QCOMPARE(c->send(line + "\n"), reply + "cmd>");
    // Nothing is parsed, loaded or turned.
    QCOMPARE(m_server->transform.scale, 1.0);
    QCOMPARE(m_server->transform.angle, 0.0);
    QVERIFY(m_server->job->records()->isEmpty());
    QCOMPARE(m_core->filenameOperate(), name);
    QVERIFY(m_core->calls.isEmpty());
    QVERIFY(MessageQueueScope::queue().isEmpty());
}

// Uploads one move to X10 Y0 and turns it by 90 degrees, which has to end at X0 Y10. Setting the
// angle without "++" loads the uploaded lines into the job at once, under the name checked below.
void TstZelServerCommands::rotationTurnsTheUpload()
{
    auto c = connect();
    QVERIFY(c);
    QCOMPARE(c->send("ProgramBegin\nG90 G1 X10 Y0 F100\nProgramEnd\n", 3),
             QByteArray("prg>prg>1 lines received\r\ncmd>"));
    QCOMPARE(c->send("SetRotationAngle 90\n"), QByteArray(" 90.00000\r\ncmd>"));
    QCOMPARE(m_core->filenameOperate(), QString("Imported-List"));
    const QVector<QCmdRec *> &records = *m_job->job.records();
    QVERIFY(!records.isEmpty());
    // Takes the last record of a straight move and skips records of other codes, whose end point
    // need not be the one of the G1.
    QCmdRec *last = nullptr;
    for (QCmdRec *r : records) {
        if (r->code == QCmdRec::CodeLine)
            last = r;
    }
    QVERIFY(last);
    // A tolerance is needed because the cosine of 90 degrees computed in doubles is a tiny number
    // and not exactly 0.
    QVERIFY2(std::fabs(last->end.x) < 1e-9 && std::fabs(last->end.y - 10.0) < 1e-9,
             qPrintable(QString("%1 %2").arg(last->end.x).arg(last->end.y)));
    // "++" keeps the scale for the next reload and loads nothing.
    const int before = records.size();
    QCOMPARE(c->send("SetScale ++2\n"), QByteArray("  2.00000\r\ncmd>"));
    QCOMPARE(m_server->transform.scale, 2.0);
    QCOMPARE(m_job->job.records()->size(), before);
    // The ends of the scale range are taken.
    QCOMPARE(c->send("SetScale ++1e6\n"), QByteArray("1000000.00000\r\ncmd>"));
    QCOMPARE(m_server->transform.scale, 1e6);
    // Five decimals cannot show 1e-6, so the reply reads -0.00000. The stored scale is therefore
    // compared on the next line.
    QCOMPARE(c->send("SetScale ++-1e-6\n"), QByteArray(" -0.00000\r\ncmd>"));
    QCOMPARE(m_server->transform.scale, -1e-6);
}

// The first show makes, shows and centres the pendant. The second finds it visible and adds no
// call, so the list has four entries. Show and hide answer "OK" here although the echo is off.
void TstZelServerCommands::pendantAndShutDown()
{
    auto c = connect();
    QVERIFY(c);
    QCOMPARE(c->send("PendantWidgetHidden\n"), QByteArray("PendantWidget: 1\r\ncmd>"));
    QCOMPARE(c->send("PendantWidgetShow\n"), QByteArray("OK\r\ncmd>"));
    QCOMPARE(c->send("PendantWidgetHidden\n"), QByteArray("PendantWidget: 0\r\ncmd>"));
    QCOMPARE(c->send("PendantWidgetShow\n"), QByteArray("OK\r\ncmd>"));
    // One letter more than a known word: the pendant words are compared whole, so this must not
    // count as a show.
    QCOMPARE(c->send("PendantWidgetShown\n"),
             QByteArray("Error: Unknown PendantWidget command.\r\ncmd>"));
    QCOMPARE(c->send("PendantWidgetHide\n"), QByteArray("OK\r\ncmd>"));
    QCOMPARE(c->send("PendantWidgetHidden\n"), QByteArray("PendantWidget: 1\r\ncmd>"));
    QCOMPARE(m_guiCalls,
             (QStringList{"makePendant", "showPendant", "centrePendant", "closePendant"}));
    m_guiCalls.clear();
    // The shut-down runs from the event loop, after the word's handler has returned.
    QCOMPARE(c->send("ShutDown\n"), QByteArray("cmd>"));
    // Waited for and not compared at once, because the prompt can arrive before the event loop has
    // run the shut-down.
    QTRY_COMPARE(m_guiCalls, QStringList{"shutDown"});
}

void TstZelServerCommands::jogWords_data()
{
    // The signs of X, Y and Z: 1 for plus, -1 for minus and 0 for an axis the word must leave
    // alone.
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<QByteArray>("stop");
    QTest::addColumn<QVector<int>>("signs");
    QTest::newRow("x+") << QByteArray("x+") << QByteArray("xstop") << QVector<int>{1, 0, 0};
    // Case does not matter in the jog argument, unlike in the command words themselves, where
    // "getready" is unknown.
    QTest::newRow("X- upper case")
        << QByteArray("X-") << QByteArray("XSTOP") << QVector<int>{-1, 0, 0};
    QTest::newRow("y+") << QByteArray("y+") << QByteArray("ystop") << QVector<int>{0, 1, 0};
    QTest::newRow("z-") << QByteArray("z-") << QByteArray("zstop") << QVector<int>{0, 0, -1};
    QTest::newRow("x+y-") << QByteArray("x+y-") << QByteArray("xystop") << QVector<int>{1, -1, 0};
    QTest::newRow("x-y+") << QByteArray("  x-y+ ") << QByteArray("xystop")
                          << QVector<int>{-1, 1, 0};
}

void TstZelServerCommands::jogWords()
{
    QFETCH(QByteArray, word);
    QFETCH(QByteArray, stop);
    QFETCH(QVector<int>, signs);
    startLink();
    auto c = connect();
    QVERIFY(c);
    // SetJog answers "OK" with the echo off too; the echo is not set in this test.
    QCOMPARE(c->send("SetJog " + word + "\n"), QByteArray("OK\r\ncmd>"));
    for (int axis = 0; axis < 3; ++axis) {
        const int v = m_core->jogVelocities[size_t(axis)];
        // The expression gives 1, 0 or -1 for a positive, zero or negative velocity. The size
        // depends on the set-up and is not checked.
        QVERIFY2((v > 0) - (v < 0) == signs[axis],
                 qPrintable(QString("axis %1: %2").arg(axis).arg(v)));
    }
    QCOMPARE(c->send("SetJog " + stop + "\n"), QByteArray("OK\r\ncmd>"));
    // The stop is answered before the jog has fully ended, so the rest state is waited for. The
    // mask of jogged axes has to be empty as well, as the server goes by it when a client leaves.
    QTRY_VERIFY(jogsAtRest(*m_core));
    QCOMPARE(m_server->joggedAxes, 0u);
    // An unknown word: its error alone, nothing set jogging.
    QCOMPARE(c->send("SetJog q+\n"), QByteArray(">>Unknown Jog Cmd: q+\r\ncmd>"));
    QCOMPARE(c->send("SetJog\n"), QByteArray(">>Unknown Jog Cmd:\r\ncmd>"));
    QVERIFY(jogsAtRest(*m_core));
}

// Needs the link up first, since without a board the core object refuses to run. The move of 200
// mm at 100 mm/min would take two minutes, so the job is surely still running when the second
// start and the step are sent.
void TstZelServerCommands::startAndJogsOnTheSimulator()
{
    startLink();
    auto c = connect();
    QVERIFY(c);
    m_server->echoMode = 1;
    // A job uploaded and started; a second start while it runs is refused.
    QCOMPARE(c->send("ProgramBegin\nG91 G1 X200 F100\nM30\nProgramEnd\n", 4),
             QByteArray("OK\r\nprg>prg>prg>2 lines received\r\ncmd>"));
    // Waits for the parse to end, so that the start below is decided on a finished job. The start
    // during the parse is tested separately.
    QTRY_VERIFY_WITH_TIMEOUT(m_job->job.jReady(), 20000);
    QCOMPARE(c->send("ProgramPlay\n"), QByteArray("OK\r\ncmd>"));
    QVERIFY(m_core->workStatus() != 0);
    QCOMPARE(c->send("ProgramPlay\n"), QByteArray("Error: NC program is running.cmd>"));
    QCOMPARE(c->send("ProgramPlayStep\n"),
             QByteArray("Controller is busy. Start program is blocked.\r\ncmd>"));
    QCOMPARE(c->send("ProgramStop\n"), QByteArray("OK\r\ncmd>"));
    // The stop is answered at once but the run ends later; a jog sent before the status is back at
    // 0 would meet a running program.
    QTRY_COMPARE_WITH_TIMEOUT(m_core->workStatus(), 0, 20000);

    // X+ moves the simulator's X until its stop.
    const double start = m_core->devDrive()->machinePosition().x;
    QCOMPARE(c->send("SetJog x+\n"), QByteArray("OK\r\ncmd>"));
    QTRY_VERIFY_WITH_TIMEOUT(m_core->devDrive()->machinePosition().x > start + 0.5, 20000);
    QCOMPARE(c->send("SetJog xstop\n"), QByteArray("OK\r\ncmd>"));
    QTRY_VERIFY(jogsAtRest(*m_core));
}

void TstZelServerCommands::playRightAfterOpenIsAnsweredWhenDecided()
{
    // Five lines moving X by 1 mm: each run that goes to its end adds 1 to the position.
    const QString path = m_files.filePath("five.nc");
    // The moves are relative, 0.4 + 0.3 + 0.3 = 1, so each run begins where the one before ended
    // and the file can be played again and again without going back.
    auto c = jobClient(path, "G21 G91\nG1 X0.4 F6000\nG1 X0.3\nG1 X0.3\nM30\n");
    QVERIFY(c);
    QSignalSpy decided(m_core.get(), &ZelCNC::startDecided);
    // Repeated because the start meets the parsing thread at a different point each time. The
    // start position is read anew in each round, so small deviations do not add up.
    for (int run = 1; run <= 50; ++run) {
        const double start = m_core->devDrive()->machinePosition().x;
        // Both lines in one packet: the start comes while the job's thread reads the file.
        QCOMPARE(c->send("ProgramFileOpen " + path.toUtf8() + "\nProgramPlay\n", 2),
                 QByteArray("OK\r\ncmd>OK\r\ncmd>"));
        // Once the answer is in, the start must no longer be waiting in the server.
        QVERIFY(!m_server->startHeld());
        QTRY_VERIFY2_WITH_TIMEOUT(
            std::fabs(m_core->devDrive()->machinePosition().x - (start + 1)) < 0.01,
            qPrintable(QStringLiteral("run %1 moves X by %2")
                           .arg(run)
                           .arg(m_core->devDrive()->machinePosition().x - start)),
            20000);
        // The next round opens the file again, which is refused while a job runs.
        QTRY_COMPARE_WITH_TIMEOUT(m_core->workStatus(), 0, 20000);
    }
    // The starts did wait for the parse (the answer came when they were decided).
    QVERIFY(decided.count() > 0);
}

void TstZelServerCommands::playOfAFaultyJobAnswersTheFault_data()
{
    QTest::addColumn<QByteArray>("word");
    // The four ways to start a job go through the same check, and a fault must be told alike for
    // each.
    for (const char *word :
         {"ProgramPlay", "ProgramPlayBack", "ProgramPlayStep", "ProgramPlayStepBack"})
        QTest::newRow(word) << QByteArray(word);
}

void TstZelServerCommands::playOfAFaultyJobAnswersTheFault()
{
    QFETCH(QByteArray, word);
    // G52 with axis words ends the parse on a fault.
    const QString path = m_files.filePath("fault.nc");
    auto c = jobClient(path, "G90 G0 X10 Y10\nG52 X100 Y50\nG0 X20\nM30\n");
    QVERIFY(c);
    // The text of the fault comes from CProgram, so the test follows a change in its wording and
    // fixes just the frame around it.
    const QByteArray fault = "Cannot start. The job has an error in EIA codes: " +
                             CProgram::resultText(CProgram::UnknownGCode).toLatin1() + "\r\n";
    // The start may arrive before or after the parser reaches the fault. Both have to give the
    // same reply, and repeating makes it likelier that both happen.
    for (int run = 0; run < 12; ++run) {
        QCOMPARE(c->send("ProgramFileOpen " + path.toUtf8() + "\n" + word + "\n", 2),
                 "OK\r\ncmd>" + fault + "cmd>");
        QCOMPARE(m_core->workStatus(), 0);
    }
    // A line after the start is answered after it, in order.
    const QByteArray answers =
        c->send("ProgramFileOpen " + path.toUtf8() + "\n" + word + "\nGetWorkState\n", 3);
    QVERIFY2(answers.startsWith("OK\r\ncmd>" + fault + "cmd>"), answers.constData());
    // Three lines, three prompts: the start held back during the parse must neither swallow the
    // line after it nor be answered twice.
    QCOMPARE(answers.count("cmd>"), 3);
}

void TstZelServerCommands::disconnectStopsJogs()
{
    startLink();
    auto c = connect();
    QVERIFY(c);
    const double start = m_core->devDrive()->machinePosition().y;
    QCOMPARE(c->send("SetJog x+y+\n"), QByteArray("OK\r\ncmd>"));
    // A second jog word adds to the first: X and Y keep moving while Z starts, so the server has
    // three axes to stop when the client is gone.
    QCOMPARE(c->send("SetJog z+\n"), QByteArray("OK\r\ncmd>"));
    QTRY_VERIFY_WITH_TIMEOUT(m_core->devDrive()->machinePosition().y > start + 0.5, 20000);
    QVERIFY(!jogsAtRest(*m_core));
    // Destroying the client closes the connection without any stop word, as when a remote program
    // dies in the middle of a jog.
    c.reset();
    QTRY_VERIFY(!m_server->client);
    QTRY_VERIFY(jogsAtRest(*m_core));
    QCOMPARE(m_server->joggedAxes, 0u);
    // And the machine comes to rest: the same position in five reports in a row.
    double last = m_core->devDrive()->machinePosition().y;
    // Kept outside the lambda below so that the count lasts from one poll to the next.
    int same = 0;
    // The lambda is called on each poll of the macro. An equal position raises the count and a
    // changed one sets it back to 0, so five equal readings in succession are needed. A single
    // pair could be equal by chance while the axis still slows down.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const double y = m_core->devDrive()->machinePosition().y;
            same = y == last ? same + 1 : 0;
            last = y;
            return same >= 5;
        }(),
        20000);
}

// A held jog and a pendant's wheel event over the server stop on the lower soft limit of X.
void TstZelServerCommands::jogsStopAtTheSoftLimit()
{
    startLink();
    CPrivodSimulator *board = m_link->moving->simulator;
    QVERIFY(board);
    m_core->soft_limit_control = 1;
    m_core->setSoftLimit(0, 0, -2.0);
    m_core->configureSoftLimits();
    // The limit travels to the board in the background. Jogging before the board has it could
    // carry X past -2 with nothing to stop it.
    QTRY_VERIFY_WITH_TIMEOUT(board->softLimitSet[0][0], 10000);
    auto c = connect();
    QVERIFY(c);
    MessageCollector messages;
    const auto x = [&] { return m_core->devDrive()->machinePosition().x; };
    // X + 2 is 0 at the limit of -2.0, so this accepts positions from -2.002 to -1.998.
    const auto onTheLimit = [&] { return std::fabs(x() + 2.0) <= 0.002; };

    QCOMPARE(c->send("SetJog x-\n"), QByteArray("OK\r\ncmd>"));
    QTRY_VERIFY_WITH_TIMEOUT(messages.texts().contains(QStringLiteral("Soft Limits Stop")), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(onTheLimit(), 10000);
    // The limit has stopped the axis, but the jog is still held for the core object until its stop
    // word. X must then still be on the limit, neither moved on nor sprung back.
    QCOMPARE(c->send("SetJog xstop\n"), QByteArray("OK\r\ncmd>"));
    QTRY_VERIFY(jogsAtRest(*m_core));
    QVERIFY2(onTheLimit(), qPrintable(QString::number(x())));

    // Back to X 55, then one wheel event of 100 counts of 1 mm toward the limit.
    QStringList go{QStringLiteral("G90 G0 X55")};
    QVERIFY(m_core->directRun(&go));
    // From X 55 a wheel travel of 100 mm would end at -45, well beyond the limit at -2, so the
    // limit has to cut it short.
    QTRY_VERIFY_WITH_TIMEOUT(std::fabs(x() - 55.0) <= 0.002, 60000);
    // The position is reached before the run is closed; the pendant lines must not meet a run that
    // is still going.
    QTRY_COMPARE_WITH_TIMEOUT(m_core->workStatus(), 0, 10000);
    // Drops the limit message of the held jog, so the one found at the end can come from the wheel
    // event alone.
    messages.clear();
    // The reference, the axis recorded, then 100 counts of 1 mm back.
    QCOMPARE(c->send("SetPendant 199,0x0301\n"), QByteArray("cmd>"));
    QCOMPARE(c->send("SetPendant 200,0x0301\n"), QByteArray("cmd>"));
    QCOMPARE(c->send("SetPendant 0,0x0301\n"), QByteArray("cmd>"));
    QTRY_VERIFY_WITH_TIMEOUT(onTheLimit(), 30000);
    QVERIFY(messages.texts().contains(QStringLiteral("Soft Limits Stop")));
}

// Registers the class with the test program. The moc file is included after it because a class
// with Q_OBJECT that is declared in a source file needs its generated code in the same translation
// unit.
ZEL_TEST(TstZelServerCommands)
#include "tst_zelserver_commands.moc"
