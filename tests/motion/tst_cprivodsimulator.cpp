// The controller simulator: the tick and the answers, blocks and glue containers, the commands,
// the program run on the model, the file modes, foreign hosts and bad frames.
#include "simulatorrig.h"

#include <motion/cprivodcore.h>
#include <motion/s_bevel_t.h>
#include <motion/s_cspline_t.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using Sim = CPrivodSimulator;

static const QByteArray Poll = bytes({0xB3, 0x02});

// The model position of axis i, whole steps.
static qint32 position(const SimulatorRig &rig, int i)
{
    unsigned p[CPrivodCore::Axes];
    rig.sim->model->GetAllCoord(p);
    return qint32(p[i]);
}

// An acknowledge: fill, read and work numbers.
static QByteArray ack(int fill, int read, int work)
{
    QByteArray r = bytes({0x02, 'C'});
    r += bytes({fill & 0xFF, (fill >> 8) & 0xFF});
    r += QByteArray(reinterpret_cast<const char *>(&read), 4);
    r += QByteArray(reinterpret_cast<const char *>(&work), 4);
    return r;
}

// A one-axis line on X: its frame's L is 20, so it adds 19 bytes to the fill.
static QByteArray xLine(int number, int nstep, qint64 velocity)
{
    return lineBlock(number, nstep, 0x01, {velocity});
}

// Restores the working directory when a test leaves.
struct CurrentDirectory {
    explicit CurrentDirectory(const QString &path) : previous(QDir::currentPath())
    {
        QDir::setCurrent(path);
    }
    ~CurrentDirectory() { QDir::setCurrent(previous); }
    QString previous;
};

class TstCPrivodSimulator : public QObject
{
    Q_OBJECT

private slots:
    void bindsTheLoopbackOnItsPort();
    void firstDatagramStartsTheTick();
    void pollAnswer_data();
    void pollAnswer();
    void answersAreNumbered();
    void startReportsTheProgram_data();
    void startReportsTheProgram();
    void outOfSequenceNumbers_data();
    void outOfSequenceNumbers();
    void clearZeroesTheNumbersAndKeepsTheFill();
    void endOfProgramCommandKeepsTheProgram();
    void budgetCarriesIntoTheNextBlock();
    void bevelAndSplineTakeTheBudget();
    void blocksConsumed_data();
    void blocksConsumed();
    void flyTechnologyBlockStoredAndAcknowledged();
    void endOfProgramEmptiesTheFill();
    void stopAcknowledgesZero();
    void programDroppedInsideABlock_data();
    void programDroppedInsideABlock();
    void manualMotionWithoutSpeedsEnds();
    void positionCommands();
    void keptMembers();
    void boardVariablesFollowTheMask();
    void programFileName_data();
    void programFileName();
    void waitBlockHoldsUntilTheNextStart();
    void exhaustedProgramSendsTheAlarm();
    void lineWithTechnologyCodeRunsAsALine();
    void foreignHostChangesNothing();
    void hostLinkTalksToTheSimulator();
    void fileModes_data();
    void fileModes();
    void badInput_data();
    void badInput();
};

void TstCPrivodSimulator::bindsTheLoopbackOnItsPort()
{
    // By default the system picks the port: two simulators (two programs with the built-in
    // simulator on one computer) each bind their own.
    QCOMPARE(int(CPrivodSimulator::SimulatorPort), 0);
    {
        CPrivodSimulator first(0);
        CPrivodSimulator second(0);
        QVERIFY(first.isBound());
        QVERIFY(second.isBound());
        QVERIFY(first.localPort() != 0);
        QVERIFY(second.localPort() != 0);
        QVERIFY(first.localPort() != second.localPort());
    }
    // A port it is given is the one it binds.
    ScopedSimulatorPort scoped(0);
    std::unique_ptr<CPrivodSimulator> sim;
    quint16 port = 0;
    QVERIFY(bindOnFreePort([&](quint16 free) {
        port = free;
        CPrivodSimulator::SimulatorPort = free;
        sim = std::make_unique<CPrivodSimulator>(0);
        return sim->isBound();
    }));
    QCOMPARE(sim->socket->localAddress(), QHostAddress(QHostAddress::LocalHost));
    QCOMPARE(sim->localPort(), port);
    QCOMPARE(sim->mode, Sim::ModeReset);
}

void TstCPrivodSimulator::firstDatagramStartsTheTick()
{
    SimulatorRig rig;
    QVERIFY(rig.hostBound);
    QVERIFY(rig.sim->isBound());
    QCOMPARE(rig.sim->socket->localAddress(), QHostAddress(QHostAddress::LocalHost));
    QVERIFY(!rig.sim->tickTimer.isActive());
    QCOMPARE(rig.sim->mode, Sim::ModeReset);

    rig.udpSend(Poll);
    QTRY_VERIFY(rig.sim->tickTimer.isActive());
    QCOMPARE(rig.sim->tickTimer.interval(), 64);
    // The poll's short answer and the status of the first tick leave together at that tick.
    QTRY_VERIFY(rig.received.size() >= 2);
    QCOMPARE(rig.received[0], Poll);
    const QByteArray status = unframe(rig.received[1]);
    // Eight axes' steps, then the sequence byte.
    QCOMPARE(status.size(), 48);
    QCOMPARE(status[1], '6');
    QCOMPARE(quint8(status[12]), quint8(3)); // idle
    QCOMPARE(quint8(status[14]), quint8(0xFF));
    QCOMPARE(rig.sim->mode, Sim::ModeIdle);
}

void TstCPrivodSimulator::pollAnswer_data()
{
    QTest::addColumn<bool>("pending");
    QTest::newRow("nothing pending: the short answer") << false;
    QTest::newRow("a status pending") << true;
}

void TstCPrivodSimulator::pollAnswer()
{
    QFETCH(bool, pending);
    SimulatorRig rig;
    rig.startIdle();
    rig.answers();
    if (pending)
        rig.sim->FillCoord();
    rig.receive(Poll);
    const QList<QByteArray> answers = rig.answers();
    QCOMPARE(answers.size(), 1);
    if (pending) {
        QCOMPARE(answers[0].size(), 47);
        QCOMPARE(answers[0][1], '6');
        QCOMPARE(rig.sim->statusAxes, 0);
    } else {
        QCOMPARE(answers[0], Poll);
    }
}

// Every answer's last byte is the next sequence number, as a board's: the link counts any
// other as a packet lost.
void TstCPrivodSimulator::answersAreNumbered()
{
    SimulatorRig rig;
    rig.startIdle();
    rig.answers();
    rig.sequences.clear();
    QList<QByteArray> answers;
    for (int k = 0; k < 3; ++k) {
        rig.sim->FillCoord();
        rig.receive(Poll);
        answers += rig.answers();
    }
    rig.receive(blockFrame(xLine(1, 100, 1)));
    answers += rig.answers();
    QCOMPARE(answers.size(), 4);
    // The status keeps all eight axes' steps and the acknowledge its numbers before it.
    QCOMPARE(answers[0].size(), 47);
    QCOMPARE(answers[3][1], 'C');
    QCOMPARE(answers[3].size(), 12);
    QCOMPARE(int32At(answers[3], 4), 1);
    QCOMPARE(rig.sequences.size(), 4);
    for (int k = 1; k < rig.sequences.size(); ++k)
        QCOMPARE(rig.sequences[k], (rig.sequences[0] + k) & 0xFF);
}

void TstCPrivodSimulator::startReportsTheProgram_data()
{
    QTest::addColumn<bool>("withBlocks");
    QTest::addColumn<int>("state");
    QTest::newRow("empty program: state 0") << false << 0;
    QTest::newRow("blocks: state 2, then runs") << true << 2;
}

void TstCPrivodSimulator::startReportsTheProgram()
{
    QFETCH(bool, withBlocks);
    QFETCH(int, state);
    SimulatorRig rig;
    rig.startIdle();
    rig.answers();
    if (withBlocks)
        rig.stream({xLine(1, 100, 1), techBlock(2, 2030)});
    rig.receive(commandFrame(bytes({4})));
    const QList<QByteArray> answers = rig.answers();
    QCOMPARE(answers.size(), 1);
    QCOMPARE(answers[0][1], '6');
    QCOMPARE(int(quint8(answers[0][12])), state);
    if (!withBlocks) {
        QCOMPARE(rig.sim->mode, Sim::ModeStopEmpty);
        return;
    }
    QCOMPARE(int32At(answers[0], 4), 2);
    QCOMPARE(rig.sim->mode, Sim::ModeRunning);
    QCOMPARE(rig.sim->currentNumber, 1);
    // The next tick runs the 100 steps of the line and reaches the end record.
    rig.sim->PrivodStep();
    QCOMPARE(position(rig, 0), 100);
    QCOMPARE(rig.sim->mode, Sim::ModeStopped);
    QVERIFY(rig.sim->program.isEmpty());
}

void TstCPrivodSimulator::outOfSequenceNumbers_data()
{
    QTest::addColumn<bool>("glue");
    QTest::addColumn<int>("received");
    QTest::addColumn<int>("fill");
    QTest::addColumn<QString>("log");
    // Framed blocks add L - 1 = 19 bytes each; sub-blocks s - 1 = 18.
    QTest::newRow("framed: the count stays") << false << 1 << 38 << "Invalid cadr number";
    QTest::newRow("in glue: the count advances") << true << 2 << 36 << "Block: Invalid cadr number";
}

void TstCPrivodSimulator::outOfSequenceNumbers()
{
    QFETCH(bool, glue);
    QFETCH(int, received);
    QFETCH(int, fill);
    QFETCH(QString, log);
    SimulatorRig rig;
    rig.startIdle();
    rig.answers();
    LogCapture capture;
    if (glue) {
        rig.receive(glueFrame({xLine(1, 10, 1), xLine(3, 10, 1)}));
    } else {
        rig.receive(blockFrame(xLine(1, 10, 1)));
        rig.receive(blockFrame(xLine(3, 10, 1)));
    }
    const QList<QByteArray> answers = rig.answers();
    QCOMPARE(answers.last(), ack(fill, received, 0));
    QCOMPARE(rig.sim->program.size(), 2);
    QCOMPARE(rig.sim->program[1].number(), 3);
    QCOMPARE(rig.sim->receivedCount, received);
    QVERIFY(capture.contains(log));
}

void TstCPrivodSimulator::clearZeroesTheNumbersAndKeepsTheFill()
{
    SimulatorRig rig;
    rig.startIdle();
    rig.stream({xLine(1, 10, 1), xLine(2, 10, 1)});
    rig.receive(commandFrame(bytes({15})));
    QCOMPARE(rig.answers(), QList<QByteArray>{ack(38, 0, 0)});
    QVERIFY(rig.sim->program.isEmpty());
    QCOMPARE(rig.sim->bufferCount, 38);
}

void TstCPrivodSimulator::endOfProgramCommandKeepsTheProgram()
{
    SimulatorRig rig;
    rig.startIdle();
    rig.stream({xLine(1, 100, 1), techBlock(2, 2030)});
    rig.start();
    rig.receive(commandFrame(bytes({16})));
    // The current numbers: the board has both blocks and executes the first (19 + 27 bytes).
    QCOMPARE(rig.answers(), QList<QByteArray>{ack(46, 2, 1)});
    QCOMPARE(rig.sim->program.size(), 2);
    rig.sim->PrivodStep();
    QCOMPARE(position(rig, 0), 100);
    QCOMPARE(rig.sim->mode, Sim::ModeStopped);
    QVERIFY(rig.sim->program.isEmpty());
}

void TstCPrivodSimulator::budgetCarriesIntoTheNextBlock()
{
    SimulatorRig rig;
    rig.startIdle();
    rig.stream({xLine(1, 1000, 1), xLine(2, 1000, 2), techBlock(3, 2030)});
    rig.start();
    // 1000 steps at 1 step per step, then 24 of the next block at 2.
    rig.sim->PrivodStep();
    QCOMPARE(position(rig, 0), 1000 + 24 * 2);
    QCOMPARE(rig.sim->program.size(), 2);
    QCOMPARE(rig.sim->currentNumber, 2);
    QCOMPARE(int(rig.sim->program.first().uint16At(7)), 976);
    QCOMPARE(rig.sim->mode, Sim::ModeRunning);
    // The rest of the second block, then the end record with the 48 steps left.
    rig.sim->PrivodStep();
    QCOMPARE(position(rig, 0), 1048 + 976 * 2);
    QCOMPARE(rig.sim->mode, Sim::ModeStopped);
}

void TstCPrivodSimulator::bevelAndSplineTakeTheBudget()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The model's spline debug output goes to the working directory.
    CurrentDirectory cwd(dir.path());
    SimulatorRig rig;

    S_bevel_t bevel{};
    bevel.line.nstep = 1500;
    bevel.line.velocityX = 0; // X stands; Y runs a quarter step per step
    bevel.line.velocityY = 1 << 30;
    QCOMPARE(rig.sim->CalculatePoint(&bevel, 1024), 1500 - 1024);
    QCOMPARE(int(bevel.line.nstep), 476);
    QCOMPARE(position(rig, 1), 256);
    QCOMPARE(rig.sim->CalculatePoint(&bevel, 1024), 476 - 1024);
    QCOMPARE(int(bevel.line.nstep), 0);
    QCOMPARE(position(rig, 1), 375);

    // A straight spline from the origin to X = 3000 over 2000 steps, linear in time.
    S_cspline_t spline{};
    spline.nstep = 2000;
    spline.shape = 1.0f;
    spline.p1[0] = 1000;
    spline.p2[0] = 2000;
    spline.p3[0] = 3000;
    rig.sim->ResetProcessFlag();
    QCOMPARE(rig.sim->CalculatePoint(&spline, 1024), 2000 - 1024);
    QCOMPARE(spline.nstep, 976);
    // 1024 / 2000 of the way: X = 1536, give or take the cut to whole steps.
    QVERIFY2(qAbs(position(rig, 0) - 1536) <= 1, qPrintable(QString::number(position(rig, 0))));
    QCOMPARE(rig.sim->CalculatePoint(&spline, 1024), 976 - 1024);
    QCOMPARE(spline.nstep, 0);
    QCOMPARE(position(rig, 0), 3000);
}

void TstCPrivodSimulator::blocksConsumed_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<bool>("ends");
    QTest::newRow("technology 2030 ends the program") << techBlock(1, 2030) << true;
    QTest::newRow("technology 2003 is consumed") << techBlock(1, 2003) << false;
    QTest::newRow("on the fly ends nothing, whatever its code") << techBlock(1, 2030, 102) << false;
    QTest::newRow("a type the simulator does not run") << blockHeader(10, 1, 7) << false;
}

void TstCPrivodSimulator::blocksConsumed()
{
    QFETCH(QByteArray, first);
    QFETCH(bool, ends);
    SimulatorRig rig;
    rig.startIdle();
    rig.stream({first, xLine(2, 5000, 1)});
    rig.start();
    QCOMPARE(rig.sim->currentNumber, 1);
    rig.sim->PrivodStep();
    if (ends) {
        QCOMPARE(rig.sim->mode, Sim::ModeStopped);
        QVERIFY(rig.sim->program.isEmpty());
        QCOMPARE(rig.sim->currentNumber, 0);
        QCOMPARE(rig.sim->receivedCount, 0);
    } else {
        // The block leaves and ends the tick: the line has not moved yet.
        QCOMPARE(rig.sim->mode, Sim::ModeRunning);
        QCOMPARE(rig.sim->program.size(), 1);
        QCOMPARE(rig.sim->currentNumber, 2);
        QCOMPARE(position(rig, 0), 0);
        rig.sim->PrivodStep();
        QCOMPARE(position(rig, 0), 1024);
    }
}

void TstCPrivodSimulator::flyTechnologyBlockStoredAndAcknowledged()
{
    SimulatorRig rig;
    rig.startIdle();
    rig.answers();
    LogCapture capture;
    rig.receive(blockFrame(techBlock(1, 71, 102)));
    QCOMPARE(rig.answers(), QList<QByteArray>{ack(27, 1, 0)});
    QCOMPARE(rig.sim->program.size(), 1);
    QCOMPARE(int(rig.sim->program.first().type()), 102);
    QVERIFY(!capture.contains("Invalid cmd"));
}

void TstCPrivodSimulator::endOfProgramEmptiesTheFill()
{
    SimulatorRig rig;
    rig.startIdle();
    rig.stream({xLine(1, 100, 1), techBlock(2, 2030)});
    QCOMPARE(rig.sim->bufferCount, 19 + 27);
    rig.start();
    rig.sim->PrivodStep();
    QCOMPARE(rig.sim->mode, Sim::ModeStopped);
    // The next program starts on an empty buffer, as a board reports it.
    QCOMPARE(rig.sim->bufferCount, 0);
    rig.sim->FillCoord();
    QCOMPARE(uint16At(QByteArray(reinterpret_cast<const char *>(rig.sim->smove), 47), 2), 0);
}

void TstCPrivodSimulator::stopAcknowledgesZero()
{
    SimulatorRig rig;
    rig.startIdle();
    rig.stream({xLine(1, 5000, 1), xLine(2, 5000, 1)});
    rig.start();
    rig.sim->PrivodStep();
    rig.sim->FillCoord();
    // A status prepared before the stop is dropped by its acknowledge.
    rig.receive(commandFrame(bytes({0})));
    QCOMPARE(rig.answers(), QList<QByteArray>{ack(0, 0, 0)});
    QVERIFY(rig.sim->program.isEmpty());
    QCOMPARE(rig.sim->mode, Sim::ModeStopped);
}

void TstCPrivodSimulator::programDroppedInsideABlock_data()
{
    QTest::addColumn<int>("command");
    QTest::newRow("stop") << 0;
    QTest::newRow("clear") << 15;
}

// A program dropped while a line runs leaves nothing of that line behind: the first line of
// the next program is loaded into the model and runs all its steps at its own velocity.
void TstCPrivodSimulator::programDroppedInsideABlock()
{
    QFETCH(int, command);
    SimulatorRig rig;
    rig.startIdle();
    rig.stream({xLine(1, 5000, 1), techBlock(2, 2030)});
    rig.start();
    rig.sim->PrivodStep();
    QCOMPARE(position(rig, 0), 1024);
    rig.receive(commandFrame(bytes({command})));
    rig.answers();
    QVERIFY(rig.sim->program.isEmpty());

    // The next program from block 1: 100 steps at 2 steps per step, then the end record.
    rig.stream({xLine(1, 100, 2), techBlock(2, 2030)});
    rig.start();
    QCOMPARE(rig.sim->currentNumber, 1);
    rig.sim->PrivodStep();
    QCOMPARE(position(rig, 0), 1024 + 100 * 2);
    QCOMPARE(rig.sim->mode, Sim::ModeStopped);
    QVERIFY(rig.sim->program.isEmpty());
}

void TstCPrivodSimulator::manualMotionWithoutSpeedsEnds()
{
    SimulatorRig rig;
    rig.startIdle();
    rig.answers();
    // Axis 0: target speed 0, speed change 1.
    rig.receive(commandFrame(bytes({109, 0x01, 0, 0, 0, 0, 1, 0, 0, 0})));
    const QList<QByteArray> answers = rig.answers();
    QCOMPARE(answers.size(), 1);
    QCOMPARE(int(quint8(answers[0][12])), 109);
    QCOMPARE(rig.sim->mode, Sim::ModeManual);
    QVERIFY(!rig.sim->manualActive);
    rig.sim->PrivodStep();
    QCOMPARE(rig.sim->mode, Sim::ModeStopped);
}

void TstCPrivodSimulator::positionCommands()
{
    SimulatorRig rig;
    rig.startIdle();
    rig.answers();
    // Set position: axis 0 = -2 (FE FF FF), axis 1 = 300 (2C 01 00).
    rig.receive(commandFrame(bytes({80, 0xFE, 0xFF, 0xFF, 0x2C, 0x01, 0x00})));
    QCOMPARE(rig.answers(), QList<QByteArray>{Poll});
    QCOMPARE(position(rig, 0), -2);
    QCOMPARE(position(rig, 1), 300);
    QCOMPARE(rig.sim->mode, Sim::ModeStopped);
    // Axis shift: axis 2 (payload byte 9) by 640 / 256 = 2.5 steps, twice.
    const QByteArray shift = commandFrame(bytes({40, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0x80, 0x02, 0, 0}));
    rig.receive(shift);
    rig.receive(shift);
    const QList<QByteArray> answers = rig.answers();
    QCOMPARE(answers.size(), 2);
    QCOMPARE(answers[1][1], '6');
    QCOMPARE(position(rig, 2), 5);
    QCOMPARE(int32At(answers[1], 15 + 4 * 2), 5);
    // The step move of the newer boards, its speed word one byte longer: axis 1 (byte 10) by
    // 1280 / 256 = 5 steps.
    rig.receive(commandFrame(bytes({44, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0x00, 0x05, 0, 0})));
    QCOMPARE(rig.answers().size(), 1);
    QCOMPARE(position(rig, 1), 305);
    QCOMPARE(position(rig, 2), 5);
}

void TstCPrivodSimulator::keptMembers()
{
    SimulatorRig rig;
    // Mask 0x05: axis 0 at payload bytes 2-5 = 7, axis 2 at bytes 10-13 = -9.
    QByteArray mask(2 + 4 * 8, '\0');
    mask[1] = char(0x05);
    const qint32 seven = 7, minusNine = -9;
    memcpy(mask.data() + 2, &seven, 4);
    memcpy(mask.data() + 10, &minusNine, 4);
    rig.sim->SetMaskPosition(reinterpret_cast<const unsigned char *>(mask.constData()));
    QCOMPARE(position(rig, 0), 7);
    QCOMPARE(position(rig, 2), -9);
    QCOMPARE(rig.sim->mode, Sim::ModeStopped);
    rig.sim->ResetMaskPosition(
        reinterpret_cast<const unsigned char *>(bytes({0, 0, 0, 0x04}).constData()));
    QCOMPARE(position(rig, 0), 7);
    QCOMPARE(position(rig, 2), 0);

    // The older manual record: X at 100, Y at -50, change 4 for both; the rest stop.
    rig.sim->manualSpeed[5] = 9;
    rig.sim->OldSetManualMoving(reinterpret_cast<const unsigned char *>(
        bytes({0, 100, 0, 0xCE, 0xFF, 4, 0, 0, 0}).constData()));
    QCOMPARE(rig.sim->manualSpeed[0], 100);
    QCOMPARE(rig.sim->manualSpeed[1], -50);
    QCOMPARE(rig.sim->manualSpeed[5], 0);
    QCOMPARE(rig.sim->manualAccel[0], 4u);
    QCOMPARE(rig.sim->manualAccel[1], 4u);
    QVERIFY(rig.sim->manualActive);
    QCOMPARE(rig.sim->mode, Sim::ModeManual);
}

void TstCPrivodSimulator::boardVariablesFollowTheMask()
{
    SimulatorRig rig;
    // Slave 2 from variable 200, mask 0b1101: 11 to 200, 22 to 202, 33 to 203; 201 untouched.
    const QByteArray payload = bytes({118, 2, 0, 200, 0x0D, 0, 0, 0, 11, 0, 22, 0, 33, 0});
    rig.sim->boardVariables[201] = 7;
    rig.sim->WriteVariables(reinterpret_cast<const unsigned char *>(payload.constData()),
                            payload.size());
    QCOMPARE(rig.sim->boardVariables[200], quint16(11));
    QCOMPARE(rig.sim->boardVariables[201], quint16(7));
    QCOMPARE(rig.sim->boardVariables[202], quint16(22));
    QCOMPARE(rig.sim->boardVariables[203], quint16(33));
    QVERIFY(rig.sim->mailboxWrites.isEmpty());
    // The mailbox: three values from 212 recorded in order; variables past 255 are dropped.
    const QByteArray mailbox = bytes({118, 2, 0, 212, 0x07, 0, 0, 0, 0x76, 0x27, 0xDC, 0x05, 0, 0});
    rig.sim->WriteVariables(reinterpret_cast<const unsigned char *>(mailbox.constData()),
                            mailbox.size());
    QCOMPARE(rig.sim->mailboxWrites.size(), 1);
    QCOMPARE(rig.sim->mailboxWrites[0][0], quint16(10102));
    QCOMPARE(rig.sim->mailboxWrites[0][1], quint16(1500));
    const QByteArray high = bytes({118, 2, 0, 254, 0x07, 0, 0, 0, 1, 0, 2, 0, 3, 0});
    rig.sim->WriteVariables(reinterpret_cast<const unsigned char *>(high.constData()), high.size());
    QCOMPARE(rig.sim->boardVariables[254], quint16(1));
    QCOMPARE(rig.sim->boardVariables[255], quint16(2));
}

void TstCPrivodSimulator::programFileName_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("kept");
    QTest::newRow("31 characters") << QByteArray(31, 'a') << QByteArray(31, 'a');
    QTest::newRow("empty") << QByteArray() << QByteArray("PrgFile.bin");
    QTest::newRow("32 characters") << QByteArray(32, 'b') << QByteArray("PrgFile.bin");
}

void TstCPrivodSimulator::programFileName()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, kept);
    SimulatorRig rig;
    rig.sim->SetPrgFileName("other.bin");
    LogCapture capture;
    rig.sim->SetPrgFileName(name.constData());
    QCOMPARE(QByteArray(rig.sim->programFileName), kept);
    QCOMPARE(capture.contains("Invalid PrgFileName. Default name used"), kept != name);
}

void TstCPrivodSimulator::waitBlockHoldsUntilTheNextStart()
{
    SimulatorRig rig;
    rig.startIdle();
    rig.stream({xLine(1, 10, 1), blockHeader(3, 2, 7), xLine(3, 10, 1), techBlock(4, 2030)});
    QCOMPARE(rig.sim->bufferCount, 19 + 5 + 19 + 27);
    rig.start();
    rig.sim->PrivodStep();
    QCOMPARE(position(rig, 0), 10);
    QCOMPARE(rig.sim->mode, Sim::ModeStopped);
    QCOMPARE(rig.sim->currentNumber, 2);
    QCOMPARE(rig.sim->program.size(), 2);
    // The line and the wait block have left; the second line and the end record are held.
    QCOMPARE(rig.sim->bufferCount, 19 + 27);
    rig.sim->PrivodStep();
    QCOMPARE(position(rig, 0), 10);
    // The next start goes on with the first block left.
    rig.start();
    QCOMPARE(rig.sim->currentNumber, 3);
    rig.sim->PrivodStep();
    QCOMPARE(position(rig, 0), 20);
    QCOMPARE(rig.sim->mode, Sim::ModeStopped);
    QVERIFY(rig.sim->program.isEmpty());
}

void TstCPrivodSimulator::exhaustedProgramSendsTheAlarm()
{
    SimulatorRig rig;
    rig.startIdle();
    rig.stream({xLine(1, 10, 1)});
    rig.start();
    LogCapture capture;
    rig.sim->PrivodStep();
    QCOMPARE(rig.answers(), QList<QByteArray>{bytes({0x02, 0x05})});
    QCOMPARE(rig.sim->mode, Sim::ModeStopped);
    QVERIFY(rig.sim->program.isEmpty());
    QVERIFY(capture.contains("Set to alarm cwait"));
    // Nothing left to remove: nothing changes.
    rig.sim->RemoveFirstCmd();
    QCOMPARE(rig.sim->mode, Sim::ModeStopped);
    QVERIFY(rig.answers().isEmpty());
}

void TstCPrivodSimulator::lineWithTechnologyCodeRunsAsALine()
{
    // A line with a technology code (type 42): 24 bytes from offset 9 on (the code at 15),
    // then the mask at 33 and the X record.
    QByteArray lineOff = blockHeader(42, 1, 45);
    putUint16(lineOff, 7, 100);
    putUint16(lineOff, 15, 77);
    lineOff[33] = char(0x01);
    linear_t x{};
    x.setVelocity(qint64(3) << 32);
    memcpy(lineOff.data() + 34, &x, sizeof x);

    SimulatorRig rig;
    rig.startIdle();
    LogCapture capture;
    rig.receive(glueFrame({lineOff, techBlock(2, 2030)}));
    // Sub-blocks of 43 and 27 bytes.
    QCOMPARE(rig.answers(), QList<QByteArray>{ack(42 + 26, 2, 0)});
    QVERIFY(capture.contains("LineXOff found!"));
    rig.start();
    rig.sim->PrivodStep();
    QVERIFY(capture.contains("TechCode = 77"));
    QCOMPARE(position(rig, 0), 300);
    QCOMPARE(rig.sim->mode, Sim::ModeStopped);
}

void TstCPrivodSimulator::foreignHostChangesNothing()
{
    FakeBoard stranger(QHostAddress(QStringLiteral("127.0.0.2")));
    if (!stranger.isBound())
        QSKIP("127.0.0.2 cannot be bound here");
    SimulatorRig rig;
    rig.sim->SetProcessingTime(3600 * 1000);
    rig.udpSend(blockFrame(xLine(1, 10, 1)));
    QTRY_COMPARE(rig.sim->program.size(), 1);
    QCOMPARE(rig.sim->senderPort, rig.host.localPort());

    // A clear and a stop from another host, then a poll of the host.
    QVERIFY(stranger.sendTo(commandFrame(bytes({15})), rig.sim->localPort()));
    QVERIFY(stranger.sendTo(commandFrame(bytes({0})), rig.sim->localPort()));
    QVERIFY(stranger.sendTo(Poll, rig.sim->localPort()));
    rig.udpSend(Poll);
    // The block's acknowledge and the host's short answer; nothing for the stranger.
    QTRY_COMPARE(rig.sim->answerQueue.count(), 2);
    // The last word from the stranger, as the socket hands it on.
    const QByteArray stop = commandFrame(bytes({0}));
    rig.sim->ReceiveDatagram(reinterpret_cast<const unsigned char *>(stop.constData()), stop.size(),
                             QHostAddress(QStringLiteral("127.0.0.2")), stranger.port());
    QCOMPARE(rig.sim->answerQueue.count(), 2);
    QCOMPARE(rig.sim->program.size(), 1);
    QCOMPARE(rig.sim->receivedCount, 1);
    QCOMPARE(rig.sim->senderPort, rig.host.localPort());
    QCOMPARE(rig.sim->senderAddress, QHostAddress(QHostAddress::LocalHost));

    rig.sim->slotSendData();
    QTRY_COMPARE(rig.received.size(), 3);
    QCOMPARE(unframe(rig.received[0]).chopped(1), ack(19, 1, 0));
    QVERIFY(stranger.datagrams().isEmpty());
}

// The packets of `type` the device was handed.
static QList<QByteArray> packetsOf(const RecordingDevice &device, char type)
{
    QList<QByteArray> out;
    for (const QByteArray &p : device.packets) {
        if (p.size() > 1 && p[1] == type)
            out << p;
    }
    return out;
}

void TstCPrivodSimulator::hostLinkTalksToTheSimulator()
{
    ScopedSimulatorPort scoped(0);
    CPrivodSimulator sim(0);
    QVERIFY(sim.isBound());
    CRUDP_Master::MasterPort = 0;
    CCommon_Master master(0);
    RecordingDevice device(&master);
    work_mode_t mode{};
    mode.setDefaults();
    work_mode_t::setText(mode.ipAddress, QStringLiteral("127.0.0.1"));
    mode.udpPort = sim.localPort();
    master.SetDevice(&device);
    master.SetConfig(&mode);
    master.start();

    // The writer's first poll starts the tick; the first status comes from the idle board.
    QTRY_VERIFY(!packetsOf(device, '6').isEmpty());
    const QByteArray status = packetsOf(device, '6').first();
    // The record with its sequence byte, then the check bytes and two spare ones.
    QCOMPARE(status.size(), 48 + 4);
    QCOMPARE(quint8(status[0]) & 0x1F, 2);
    QCOMPARE(int(quint8(status[12])), 3);
    QCOMPARE(sim.senderPort, master.reader->socket->localPort());

    QByteArray block = xLine(1, 10, 1) + '\0';
    QCOMPARE(master.Send(reinterpret_cast<unsigned char *>(block.data())), 22);
    QTRY_VERIFY(!packetsOf(device, 'C').isEmpty());
    const QByteArray acknowledge = packetsOf(device, 'C').first();
    QCOMPARE(uint16At(acknowledge, 2), 19);
    QCOMPARE(int32At(acknowledge, 4), 1);
    QCOMPARE(sim.program.size(), 1);
    master.stop();
}

void TstCPrivodSimulator::fileModes_data()
{
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<bool>("directoryInTheWay");
    QTest::newRow("binary") << 1 << false;
    QTest::newRow("text") << 2 << false;
    QTest::newRow("a directory named PrgFile.bin") << 1 << true;
}

void TstCPrivodSimulator::fileModes()
{
    QFETCH(int, fileMode);
    QFETCH(bool, directoryInTheWay);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    CurrentDirectory cwd(dir.path());
    if (directoryInTheWay)
        QVERIFY(QDir(dir.path()).mkdir("PrgFile.bin"));

    // X, Y and Z at 1, 2 and 3 steps per step; Z also speeds up by 5 x 2^-32 per step.
    QByteArray line = lineBlock(1, 10, 0x07, {1, 2, 3});
    {
        linear_t z{};
        z.setVelocity(qint64(3) << 32);
        z.setIncrement(5);
        memcpy(line.data() + 10 + 22, &z, sizeof z);
    }
    const QByteArray end = techBlock(2, 2030);

    SimulatorRig rig(fileMode);
    rig.startIdle();
    LogCapture capture;
    rig.stream({line, end});
    rig.start();
    rig.sim->PrivodStep();
    QCOMPARE(rig.sim->mode, Sim::ModeStopped);
    QVERIFY(rig.sim->program.isEmpty());
    QVERIFY(!rig.sim->programFile);
    QVERIFY(capture.contains("Close PrgFile"));
    if (directoryInTheWay) {
        QVERIFY(capture.contains("Error"));
        QVERIFY(QFileInfo(dir.filePath("PrgFile.bin")).isDir());
        return;
    }
    QVERIFY(capture.contains("OK!"));
    QFile file(dir.filePath("PrgFile.bin"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    if (fileMode == 1) {
        // Each block from its type byte on, as many bytes as its frame's length byte: the
        // block and the frame's sequence byte (1) after it.
        QCOMPARE(written, line.mid(2) + char(1) + end.mid(2) + char(1));
    } else {
        // 3 x 2^32 = 12884901888; after 10 steps + 50.
        QCOMPARE(written, QByteArray("10    Z 12884901888 12884901938 -> 5\n"));
    }
}

void TstCPrivodSimulator::badInput_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<QList<QByteArray>>("answers");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("log");
    const QByteArray line = blockFrame(xLine(1, 10, 1));
    QTest::newRow("a frame running past its datagram")
        << line.left(12) << QList<QByteArray>{} << 0 << "runs past its datagram";
    QTest::newRow("a good frame, then one running past")
        << line + blockFrame(xLine(2, 10, 1)).left(20) << QList<QByteArray>{ack(19, 1, 0)} << 1
        << "runs past its datagram";
    QTest::newRow("length 0") << bytes({0xBD, 0x82, 0x00, 0x04, 0x00, 0x00}) << QList<QByteArray>{}
                              << 0 << "invalid frame length";
    QTest::newRow("length beyond a frame")
        << QByteArray(bytes({0xBD, 0x82, 250}) + QByteArray(260, '\x01')) << QList<QByteArray>{}
        << 0 << "invalid frame length";
    QTest::newRow("an unknown command")
        << commandFrame(bytes({77, 1, 2})) << QList<QByteArray>{Poll} << 0 << "Invalid cmd 77";
    QTest::newRow("a container promising more than it holds")
        << glueFrame({xLine(1, 10, 1)}).replace(4, 1, QByteArray(1, '\x02'))
        << QList<QByteArray>{ack(18, 1, 0)} << 1 << "container ends";
    QTest::newRow("a container of an unknown block")
        << glueFrame({blockHeader(99, 1, 12)}) << QList<QByteArray>{ack(0, 0, 0)} << 0
        << "unknown code";
    QTest::newRow("a container whose block runs past it")
        << glueFrame({xLine(1, 10, 1).left(20)}) << QList<QByteArray>{ack(0, 0, 0)} << 0
        << "runs past its container";
}

void TstCPrivodSimulator::badInput()
{
    QFETCH(QByteArray, datagram);
    QFETCH(QList<QByteArray>, answers);
    QFETCH(int, stored);
    QFETCH(QString, log);
    SimulatorRig rig;
    rig.startIdle();
    rig.answers();
    LogCapture capture;
    rig.receive(datagram);
    const QList<QByteArray> got = rig.answers();
    QCOMPARE(got, answers);
    QCOMPARE(rig.sim->program.size(), stored);
    QVERIFY2(capture.contains(log), qPrintable(capture.lines().join('\n')));
}

ZEL_TEST(TstCPrivodSimulator)
#include "tst_cprivodsimulator.moc"
