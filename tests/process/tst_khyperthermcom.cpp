// The plasma power-supply link on a recording transport: its framed commands and checksums,
// the sends and repeats on the ticks (driven by calling hprCheck), the frames it assembles from
// received chunks and what each reply stores. The frames' checksums were worked out by hand:
// "000" is 3 x 48 = 0x90, "058130" 305 mod 256 = 0x31, "0851" 206 = 0xCE, "0027" 201 = 0xC9,
// "13412 0 7" (blanks counted on receipt) 418 mod 256 = 0xA2; the cut process
// "095130 100 1 5 50 21 30 0 " without its blanks 900 mod 256 = 0x84.
#include "supplyrig.h"

#include <machine/ccutprocessdata.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <functional>

using Operation = std::function<void(KHyperthermCom &)>;
Q_DECLARE_METATYPE(Operation)

class TstKHyperthermCom : public QObject
{
    Q_OBJECT

private slots:
    void startQueuesRemoteThenHello();
    void frames_data();
    void frames();
    void processCurrent();
    void cutProcess();
    void gasCodes_data();
    void gasCodes();
    void sendsOneCommandATick();
    void repeatsWithoutReply();
    void anyReplyEndsTheWait();
    void longQueueIsReported();
    void twoFramesInOneChunkAndSplitAnywhere();
    void chunkLimit();
    void longFrameWithoutEndIsDropped();
    void replies();
    void errorCodes();
    void wrongChecksumStillStores();
    void frameWithoutCommandNumber();
    void handshakeStates();
    void currentSetError();
    void replyLogKeepsTheNewest();
    void noReplyAfterTheRepeatTime();
};

void TstKHyperthermCom::startQueuesRemoteThenHello()
{
    SinkCore core;
    KHyperthermCom link(&core);
    QCOMPARE(link.queuedTexts(), (QStringList{">00494<", ">00090<"}));
    QCOMPARE(link.linkState(), 1);
    QCOMPARE(link.ticksLeft(), 5);
    QVERIFY(!link.resendIfNoReply());
    QVERIFY(core.sent.isEmpty());
    link.hprCheck();
    link.hprCheck();
    link.hprCheck();
    QCOMPARE(core.sent, (QStringList{">00494<", ">00090<"}));
    QCOMPARE(core.types, (QList<quint16>{1024, 1024}));
    QVERIFY(link.lastSent());
    QCOMPARE(link.lastSent()->code, 0);
}

void TstKHyperthermCom::frames_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<int>("code");
    QTest::newRow("hello") << Operation([](KHyperthermCom &l) { l.hello(); }) << ">00090<" << 0;
    QTest::newRow("status") << Operation([](KHyperthermCom &l) { l.getStatusCode(); })
                            << ">00292<" << 2;
    QTest::newRow("firmware") << Operation([](KHyperthermCom &l) { l.getFirmwareVersion(); })
                              << ">00191<" << 1;
    QTest::newRow("amps") << Operation([](KHyperthermCom &l) { l.readPlasmaAmps(); })
                          << ">0289A<" << 28;
    QTest::newRow("wake 1") << Operation([](KHyperthermCom &l) { l.wake(1); }) << ">0851CE<"
                            << 85;
    QTest::newRow("wake 3") << Operation([](KHyperthermCom &l) { l.wake(3); }) << ">0853D0<"
                            << 85;
    QTest::newRow("wake 4") << Operation([](KHyperthermCom &l) { l.wake(4); }) << ">0850CD<"
                            << 85;
    QTest::newRow("simple 98") << Operation([](KHyperthermCom &l) { l.setSimpleCommand(98); })
                               << ">098A1<" << 98;
    QTest::newRow("inlet gases") << Operation([](KHyperthermCom &l) { l.getInletGases(); })
                                 << ">098A1<" << 98;
    QTest::newRow("control data") << Operation([](KHyperthermCom &l) { l.getControlData(); })
                                  << ">10091<" << 100;
    QTest::newRow("cutflow off") << Operation([](KHyperthermCom &l) { l.testCutflowGasesOff(); })
                                 << ">0679D<" << 67;
    QTest::newRow("reset") << Operation([](KHyperthermCom &l) { l.hprReset(); }) << ">0689E<"
                           << 68;
    // The blank after the current is inside the frame and left out of the checksum.
    QTest::newRow("all parameters") << Operation([](KHyperthermCom &l) { l.setAllParameters(); })
                                    << ">058130 31<" << 58;
    // The caller's text as it stands.
    QTest::newRow("custom") << Operation([](KHyperthermCom &l) { l.custom(" >0851CE "); })
                            << " >0851CE " << 85;
}

void TstKHyperthermCom::frames()
{
    QFETCH(Operation, operation);
    QFETCH(QString, frame);
    QFETCH(int, code);
    SinkCore core;
    core.setVariable(7156, 130);
    KHyperthermCom link(&core);
    operation(link);
    QCOMPARE(link.queuedCount(), 3);
    // Nothing goes at once: the third tick sends it.
    QVERIFY(core.sent.isEmpty());
    for (int i = 0; i < 3; ++i)
        link.hprCheck();
    QCOMPARE(core.sent.last(), frame);
    QCOMPARE(link.lastSent()->code, code);
}

void TstKHyperthermCom::processCurrent()
{
    SinkCore core;
    core.setVariable(7156, 129.5);
    KHyperthermCom link(&core);
    LogCapture log;
    link.setPlasmaAmps();
    link.sendProcessCurrent();
    QCOMPARE(link.queuedTexts().mid(2), (QStringList{">05813031<", ">05813031<"}));
    QCOMPARE(log.count("HT:SET-CURRENT: 130 >05813031<"), 2);
}

static CCutprocessData pinnedRecord()
{
    CCutprocessData record;
    record.cornerReduction = QStringLiteral("100");
    record.plasmaShieldGases = QStringLiteral("O2/Air");
    record.autoCutflowPlasma = QStringLiteral("50");
    record.autoPreflowPlasma = QStringLiteral("20.5");
    record.autoCutflowShield = QStringLiteral("30");
    record.autoPreflowShield = QString();
    return record;
}

void TstKHyperthermCom::cutProcess()
{
    SinkCore core;
    core.setVariable(7156, 130);
    KHyperthermCom link(&core);
    link.sendCutprocess(pinnedRecord());
    QCOMPARE(link.queuedTexts().last(), QStringLiteral(">095130 100 1 5 50 21 30 0 84<"));
    // A field that is no number gives 0; so does a corner reduction with a fraction.
    CCutprocessData record = pinnedRecord();
    record.cornerReduction = QStringLiteral("12.5");
    record.autoCutflowPlasma = QStringLiteral("fast");
    record.autoPreflowShield = QStringLiteral("-2.5");
    QCOMPARE(KHyperthermCom::cutProcessNumbers(record, 45),
             (QList<int>{45, 0, 1, 5, 0, 21, 30, -3}));
}

void TstKHyperthermCom::gasCodes_data()
{
    QTest::addColumn<QString>("gases");
    QTest::addColumn<int>("plasma");
    QTest::addColumn<int>("shield");
    QTest::newRow("O2/Air") << "O2/Air" << 1 << 5;
    QTest::newRow("H35-N2/N2") << "H35-N2/N2" << 3 << 6;
    QTest::newRow("F5/N2") << "F5/N2" << 8 << 6;
    QTest::newRow("O2 alone") << "O2" << 0 << 0;
    QTest::newRow("lower case") << "o2/air" << 0 << 0;
    QTest::newRow("three parts") << "O2/Air/N2" << 0 << 0;
    QTest::newRow("empty shield") << "Air/" << 5 << 0;
}

void TstKHyperthermCom::gasCodes()
{
    QFETCH(QString, gases);
    QFETCH(int, plasma);
    QFETCH(int, shield);
    CCutprocessData record;
    record.plasmaShieldGases = gases;
    const QList<int> numbers = KHyperthermCom::cutProcessNumbers(record, 0);
    QCOMPARE(numbers.size(), 8);
    QCOMPARE(numbers.at(2), plasma);
    QCOMPARE(numbers.at(3), shield);
}

void TstKHyperthermCom::sendsOneCommandATick()
{
    SinkCore core;
    KHyperthermCom link(&core);
    link.getStatusCode();
    for (int tick = 1; tick <= 10; ++tick) {
        link.hprCheck();
        QCOMPARE(core.sent.size(), qMin(tick, 3));
    }
    // Without the resend setting nothing is repeated, and no reply is waited for.
    QCOMPARE(core.sent, (QStringList{">00494<", ">00090<", ">00292<"}));
    QCOMPARE(link.waitingReply(), 0);
    QVERIFY(link.replyLog().isEmpty());
}

void TstKHyperthermCom::repeatsWithoutReply()
{
    SinkCore core;
    KHyperthermCom link(&core);
    link.setResendIfNoReply(true);
    QList<int> remoteTicks;
    int helloTick = 0;
    for (int tick = 1; tick <= 60 && helloTick == 0; ++tick) {
        const int before = core.sent.size();
        link.hprCheck();
        QVERIFY(core.sent.size() - before <= 1);
        if (core.sent.size() == before)
            continue;
        if (core.sent.last() == QLatin1String(">00494<"))
            remoteTicks << tick;
        else
            helloTick = tick;
    }
    // 8 sends 5 ticks apart; the tick after the last wait gives up and the next sends hello.
    QCOMPARE(remoteTicks, (QList<int>{1, 6, 11, 16, 21, 26, 31, 36}));
    QCOMPARE(helloTick, 42);
    QCOMPARE(core.sent.last(), QStringLiteral(">00090<"));
    QCOMPARE(link.replyLog(), QVector<QString>(7, QStringLiteral("repeat to HT:\t>00494<")).toList());
}

void TstKHyperthermCom::anyReplyEndsTheWait()
{
    SinkCore core;
    KHyperthermCom link(&core);
    link.setResendIfNoReply(true);
    link.hprCheck();
    QCOMPARE(link.waitingReply(), 1);
    link.hprCheck();
    // An unknown command number is a reply all the same.
    LogCapture log;
    receive(link, supplyFrame("777").toLatin1());
    QVERIFY(log.contains("HT_COMM: Unknown Code: 777"));
    QCOMPARE(link.waitingReply(), 0);
    link.hprCheck();
    QCOMPARE(core.sent, (QStringList{">00494<", ">00090<"}));
}

void TstKHyperthermCom::longQueueIsReported()
{
    SinkCore core;
    KHyperthermCom link(&core);
    for (int i = 0; i < 16; ++i)
        link.getErrorCode();
    LogCapture log;
    link.hprCheck();
    QCOMPARE(link.queuedCount(), 17);
    QVERIFY2(log.contains("TO HPR: >00494< of: 17"), qPrintable(log.lines().join('|')));
    // 16 left: no line.
    link.hprCheck();
    QCOMPARE(log.count("TO HPR:"), 1);
}

void TstKHyperthermCom::twoFramesInOneChunkAndSplitAnywhere()
{
    const QByteArray both(">00292<>00393<");
    for (int cut = 0; cut <= both.size(); ++cut) {
        SinkCore core;
        KHyperthermCom link(&core);
        receive(link, both.left(cut));
        receive(link, both.mid(cut));
        QCOMPARE(link.replyLog(), (QStringList{">00292<", ">00393<"}));
        QCOMPARE(link.crcErrorCount(), 0);
        QVERIFY(link.frameBuffer().isEmpty());
    }
}

void TstKHyperthermCom::chunkLimit()
{
    const QByteArray frame = supplyFrame("0027").toLatin1();
    SinkCore core;
    KHyperthermCom link(&core);
    receive(link, QByteArray(255 - frame.size(), 'x') + frame);
    QCOMPARE(link.statusCode(), 7);
    receive(link, QByteArray(256 - frame.size(), 'x') + supplyFrame("0028").toLatin1());
    QCOMPARE(link.statusCode(), 7);
    QCOMPARE(link.replyLog(), QStringList{QString::fromLatin1(frame)});
}

void TstKHyperthermCom::longFrameWithoutEndIsDropped()
{
    SinkCore core;
    KHyperthermCom link(&core);
    LogCapture log;
    // A frame begun and never ended, in chunks: it stays within its bound.
    receive(link, ">" + QByteArray(200, 'A'));
    receive(link, QByteArray(200, 'B'));
    QVERIFY(link.frameBuffer().size() <= KHyperthermCom::FrameLimit);
    QCOMPARE(log.count("frame longer than"), 1);
    // The rest of it, its "<" included, is skipped; the next ">" begins a frame.
    receive(link, QByteArray(100, 'C') + "<" + supplyFrame("0027").toLatin1());
    QCOMPARE(link.replyLog(), QStringList{supplyFrame("0027")});
    QCOMPARE(link.statusCode(), 7);
    // Text with no ">" at all is bounded too.
    for (int i = 0; i < 10; ++i)
        receive(link, QByteArray(200, 'D'));
    QVERIFY(link.frameBuffer().size() <= KHyperthermCom::FrameLimit);
    // A frame of exactly 256 characters is still taken.
    const QString longest = supplyFrame(QStringLiteral("100") + QString(249, QLatin1Char('E')));
    QCOMPARE(longest.size(), 256);
    receive(link, longest.left(200).toLatin1());
    receive(link, longest.mid(200).toLatin1());
    QCOMPARE(link.controlDataReply, QString(249, QLatin1Char('E')));
}

void TstKHyperthermCom::replies()
{
    SinkCore core;
    core.plasma_control = 3;
    KHyperthermCom link(&core);
    receive(link, supplyFrame("0027").toLatin1());
    QCOMPARE(link.statusCode(), 7);
    QCOMPARE(core.getFVariable(7469), 7.0);
    QCOMPARE(link.statusReply, QStringLiteral("7"));
    receive(link, supplyFrame("001V1.2 A3").toLatin1());
    QCOMPARE(link.versionReply, QStringLiteral("V1.2 A3"));
    QCOMPARE(core.getSVariable(7471), QStringLiteral("V1.2 A3"));
    receive(link, (supplyFrame("028130") + supplyFrame("097 65") + supplyFrame("099 1 2 3 4 5 6") +
                   supplyFrame("125 77"))
                      .toLatin1());
    QCOMPARE(link.ampsReply, QStringLiteral("130"));
    QCOMPARE(core.getFVariable(7481), 130.0);
    QCOMPARE(link.cornerCurrentReply, QStringLiteral(" 65"));
    QCOMPARE(link.gasFlowsReply, QStringLiteral(" 1 2 3 4 5 6"));
    QCOMPARE(link.timerCounterReply, QStringLiteral(" 77"));
    QCOMPARE(link.crcErrorCount(), 0);
    // A status that is no number stores nothing.
    receive(link, supplyFrame("002x").toLatin1());
    QCOMPARE(link.statusCode(), 7);
    QCOMPARE(link.statusReply, QStringLiteral("7"));
}

void TstKHyperthermCom::errorCodes()
{
    SinkCore core;
    KHyperthermCom link(&core);
    receive(link, ">13412 0 7A2<");
    QCOMPARE(link.errorCodes(), (QList<int>{12, 0, 7}));
    QCOMPARE(link.crcErrorCount(), 0);
    // 003 with the code that is last in the list adds nothing.
    receive(link, (supplyFrame("0037") + supplyFrame("0037")).toLatin1());
    QCOMPARE(link.errorCodes(), (QList<int>{12, 0, 7}));
    receive(link, (supplyFrame("0035") + supplyFrame("0035") + supplyFrame("0037")).toLatin1());
    QCOMPARE(link.errorCodes(), (QList<int>{12, 0, 7, 5, 7}));
    QCOMPARE(core.getFVariable(7468), 7.0);
    // 134 replaces the list with the parts that are numbers.
    receive(link, supplyFrame("134 9 x 4").toLatin1());
    QCOMPARE(link.errorCodes(), (QList<int>{9, 4}));

    // A supply reporting a changing code on every poll: the newest 1,000 codes are kept.
    for (int i = 1; i <= 1500; ++i)
        receive(link, supplyFrame(QStringLiteral("003%1").arg(i)).toLatin1());
    QCOMPARE(link.errorCodes().size(), 1000);
    QCOMPARE(link.errorCodes().first(), 501);
    QCOMPARE(link.errorCodes().last(), 1500);
    QCOMPARE(core.getFVariable(7468), 1500.0);
}

void TstKHyperthermCom::wrongChecksumStillStores()
{
    SinkCore core;
    KHyperthermCom link(&core);
    LogCapture log;
    receive(link, ">0027C8<");
    QCOMPARE(link.crcErrorCount(), 1);
    QCOMPARE(link.statusCode(), 7);
    QCOMPARE(core.getFVariable(7469), 7.0);
    QVERIFY(log.contains("HT-CRC-ERROR: "));
    // A checksum digit that is no hexadecimal digit counts as 0: "0027" with "CZ" is 0xC0.
    receive(link, ">0027CZ<");
    QCOMPARE(link.crcErrorCount(), 2);
    // Lower case is read as upper case.
    receive(link, ">0027c9<");
    QCOMPARE(link.crcErrorCount(), 2);
}

void TstKHyperthermCom::frameWithoutCommandNumber()
{
    SinkCore core;
    KHyperthermCom link(&core);
    link.setResendIfNoReply(true);
    link.hprCheck();
    QCOMPARE(link.waitingReply(), 1);
    LogCapture log;
    receive(link, ">ABC12<");
    QVERIFY(log.contains("HT-CODE-PARSE-Error"));
    QCOMPARE(link.waitingReply(), 1);
    QCOMPARE(link.replyLog(), QStringList{">ABC12<"});
    // Short frames: fewer than three digits are no command number either; a frame of the
    // checksum alone or less is only logged.
    receive(link, supplyFrame("12").toLatin1());
    QCOMPARE(log.count("HT-CODE-PARSE-Error"), 2);
    receive(link, "><>A<>AB<");
    QCOMPARE(link.waitingReply(), 1);
    QCOMPARE(link.replyLog().size(), 5);
}

void TstKHyperthermCom::handshakeStates()
{
    SinkCore core;
    KHyperthermCom link(&core);
    for (int i = 0; i < 8; ++i)
        link.getStatusCode();
    QCOMPARE(link.queuedCount(), 10);
    // Hello and status replies in state 1 move nothing and flush nothing.
    receive(link, (supplyFrame("000") + supplyFrame("0020")).toLatin1());
    QCOMPARE(link.linkState(), 1);
    QCOMPARE(link.queuedCount(), 10);
    receive(link, supplyFrame("004").toLatin1());
    QCOMPARE(link.linkState(), 2);
    QCOMPARE(link.queuedCount(), 0);
    QCOMPARE(link.replyLog().last(), QStringLiteral("REMOTE ACCEPTED!"));
    link.hello();
    receive(link, supplyFrame("000 HPR").toLatin1());
    QCOMPARE(link.helloReply, QStringLiteral(" HPR"));
    QCOMPARE(link.linkState(), 3);
    QCOMPARE(link.queuedCount(), 0);
    link.getStatusCode();
    receive(link, ">0027C9<");
    QCOMPARE(link.linkState(), 4);
    QCOMPARE(link.queuedCount(), 0);
    // Reset from 2, power-supply information from 3.
    link.setLinkState(2);
    receive(link, supplyFrame("068").toLatin1());
    QCOMPARE(link.linkState(), 3);
    receive(link, supplyFrame("079ST3").toLatin1());
    QCOMPARE(link.linkState(), 4);
    QCOMPARE(link.psInfoReply, QStringLiteral("ST3"));
    // The last command sent stays through every flush.
    link.remote();
    link.hprCheck();
    receive(link, supplyFrame("004").toLatin1());
    QVERIFY(link.lastSent());
    QCOMPARE(link.lastSent()->text, QStringLiteral(">00494<"));
}

void TstKHyperthermCom::currentSetError()
{
    SinkCore core;
    core.setVariable(7156, 130);
    KHyperthermCom link(&core);
    LogCapture log;
    receive(link, supplyFrame("058130").toLatin1());
    QVERIFY(!log.contains("HT-CurrentSetError:"));
    receive(link, supplyFrame("058120").toLatin1());
    QVERIFY(log.contains("HT-CurrentSetError: 120 130"));
    receive(link, supplyFrame("058").toLatin1());
    QCOMPARE(log.count("HT-CurrentSetError:"), 2);
}

void TstKHyperthermCom::replyLogKeepsTheNewest()
{
    SinkCore core;
    KHyperthermCom link(&core);
    LogCapture log;
    for (int i = 1; i <= 1001; ++i)
        receive(link, supplyFrame(QStringLiteral("125%1").arg(i)).toLatin1());
    QCOMPARE(link.replyLog().size(), 1000);
    QCOMPARE(link.replyLog().first(), supplyFrame("1252"));
    QCOMPARE(link.replyLog().last(), supplyFrame("1251001"));
    // One line for the run of drops.
    for (int i = 0; i < 5; ++i)
        receive(link, supplyFrame("125").toLatin1());
    QCOMPARE(log.count("reply log full"), 1);
    // Lines taken by a page: a later overflow is a new run.
    QString line;
    QVERIFY(link.takeReplyLine(line));
    QCOMPARE(line, supplyFrame("1257"));
    receive(link, supplyFrame("125").toLatin1());
    receive(link, supplyFrame("125").toLatin1());
    QCOMPARE(link.replyLog().size(), 1000);
    QCOMPARE(log.count("reply log full"), 2);
}

void TstKHyperthermCom::noReplyAfterTheRepeatTime()
{
    SinkCore core;
    KHyperthermCom link(&core);
    // Nothing sent: nothing awaited, however long.
    link.setResendIfNoReply(true);
    QVERIFY(!link.noReply());
    link.setResendIfNoReply(false);
    // Remote at tick 1, hello at tick 2: counted from remote, the oldest unanswered frame.
    link.hprCheck();
    QCOMPARE(link.ticksWithoutReply(), 0);
    for (int tick = 2; tick <= 6; ++tick) {
        link.hprCheck();
        QVERIFY2(!link.noReply(), qPrintable(QString::number(tick)));
    }
    QCOMPARE(core.sent, (QStringList{">00494<", ">00090<"}));
    // Five ticks after the send (640 ms) the repeat time is over.
    link.hprCheck();
    QVERIFY(link.noReply());
    // A frame without a command number is no reply (its checksum is wrong too); one with a
    // wrong checksum is.
    receive(link, ">xyz00<");
    QVERIFY(link.noReply());
    receive(link, ">00000<");
    QVERIFY(!link.noReply());
    QCOMPARE(link.ticksWithoutReply(), -1);
    QCOMPARE(link.crcErrorCount(), 2);
    // Ticks with nothing sent keep it healthy.
    for (int tick = 0; tick < 10; ++tick)
        link.hprCheck();
    QVERIFY(!link.noReply());

    // With the repeat on, the count goes on over the repeats of an unanswered frame.
    link.setResendIfNoReply(true);
    link.getStatusCode();
    for (int tick = 0; tick < 6; ++tick)
        link.hprCheck();
    QCOMPARE(core.sent.count(">00292<"), 2);
    QVERIFY(!link.noReply());
    link.hprCheck();
    QVERIFY(link.noReply());
    receive(link, supplyFrame("0027").toLatin1());
    QVERIFY(!link.noReply());
}

ZEL_TEST(TstKHyperthermCom)
#include "tst_khyperthermcom.moc"
