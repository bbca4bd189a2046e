// Pendants and hand wheels of the core object: the wired pendant's mailbox configuration, the
// wheels on board inputs, the text pendant commands, the wireless pendant's queued events with
// their key actions and wheel moves, the work-coordinate commands and the on-screen pendant.
// Axes are linear at 1000 pulses per mm with a cycle of 0.000081 s (jogaxesrig.h): a speed v
// (mm/s) is the word v x 1000 x 0.000081 x 2^24, an acceleration a (mm/s^2) the word
// a x 1000 x 0.000081^2 x 2^24.
#include <support/devicerig.h>
#include "jogaxesrig.h"
#include <support/mailboxrecords.h>
#include "pendantrig.h"
#include "quietdialogs.h"
#include "quietviews.h"
#include "scopedscreens.h"

#include <core/kxmlitem.h>
#include <machine/xstandalone.h>
#include <machine/zelglobals.h>
#include <machine/xhc_core_state_t.h>
#include <machine/zelxhcbase.h>
#include <motion/zel_xhc_t.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>
#include <memory>

namespace
{

// The core object with its own wireless pendant intake and wired-pendant configuration, the
// numbered actions recorded, the wired pushes counted and the wheel's clock in the test's hand.
class PendantCore : public RecordingCore
{
public:
    PendantCore()
    {
        setUpLinearJogAxes(*this);
        pendantClock.clock = [this] { return now; };
        pendantClock.start();
    }
    void checkXHC() override { ZelCNC::checkXHC(); }
    void applyNAction(int number, bool released, const QString *parameter, bool) override
    {
        actions << QStringLiteral("%1 %2 %3")
                       .arg(number)
                       .arg(released ? "released" : "pressed")
                       .arg(parameter ? *parameter : QStringLiteral("-"));
    }
    void sendHardPendant() override
    {
        ++wiredPushes;
        ZelCNC::sendHardPendant();
    }
    QStringList moves() const { return calls().filter(QStringLiteral("cmdPendantMove")); }

    qint64 now = 0;
    QStringList actions;
    int wiredPushes = 0;
};

ZelPendant softWheel(int number)
{
    ZelPendant w;
    w.wheel_index = number;
    w.setAxisType(100);
    return w;
}

// The on-screen pendant as calls; a shown pendant is visible until it is closed.
class PendantDialogs : public QuietDialogs
{
public:
    QWidget *makePendant(KXmlItem *view) override
    {
        calls << QStringLiteral("make %1").arg(view ? view->Value : -1);
        pendant.reset(new QObject);
        return reinterpret_cast<QWidget *>(pendant.get());
    }
    void showPendant(QWidget *) override
    {
        calls << "show";
        visible = true;
    }
    void centrePendant(QWidget *) override { calls << "centre"; }
    bool pendantVisible(QWidget *) const override { return visible; }
    void changePendantWheel(QWidget *, int wheel) override
    {
        calls << QStringLiteral("wheel %1").arg(wheel);
    }
    void closePendant(QWidget *) override
    {
        calls << "close";
        visible = false;
        pendant.reset();
    }
    bool hasWorkScreen() const override { return workScreen; }
    bool pendantWidgetHidden() const override { return !visible; }

    QStringList calls;
    bool visible = false;
    bool workScreen = false;
    // Stands in for the widget: the core object only keeps the pointer.
    std::unique_ptr<QObject> pendant;
};

} // namespace

class TstZelCNCPendant : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void wiredPendant();
    void wiredPendantNeedsItsFirmware();
    void inputWheels();
    void changeAxisAndStep();
    void pendantHard();
    void textCommands_data();
    void textCommands();
    void badTextCommands_data();
    void badTextCommands();
    void textCommandsReachTheSoftWheels();
    void keysRunTheirActions();
    void menuTakesTheKeys();
    void wheelEvents();
    void pendantCheckPublishesTheDisplayState();
    void wheelFilterAndPause();
    void wheelEventIsBounded_data();
    void wheelEventIsBounded();
    void wheelChangesTheSpindleSpeed();
    void workCoordinates_data();
    void workCoordinates();
    void onScreenPendant();
    void producerAndConsumer();
};

void TstZelCNCPendant::cleanup()
{
    QMutexLocker lock(&XHCMutex);
    QVERIFY2(xhc_data.isEmpty(), "a test left wireless pendant events queued");
}

void TstZelCNCPendant::wiredPendant()
{
    PendantCore cnc;
    cnc.boardFirmwareVersion = 15.0455;
    cnc.hard_pendant_jog_plus = {{0, -1, 7, -1, -1, -1, 9, 9}};
    cnc.hard_pendant_jog_minus = {{-1, 5, -1, -1, -1, -1, 9, 9}};
    cnc.hard_pendant_stop = -1;
    cnc.hard_pendant_start = 3;
    cnc.hard_pendant_emergency = 0;
    // An input that does not fit its byte is not assigned.
    cnc.hard_pendant_eaxis_plus[0] = 300;
    cnc.hard_pendant_eaxis_minus[0] = -1;
    cnc.hard_pendant_mpg_enabled = {{true, true, false, true}};
    cnc.hard_pendant_mpg_axis = {{0, 14, 11, 15}};
    cnc.hard_pendant_mpg_addr = {{15, 3, 15, 15}};
    cnc.hard_pendant_mpg_mul = {{70000, 1, 2.7, 1}};
    cnc.hard_pendant_mpg_step = {{0.001, 0.002, 0.5, 1e9}};
    cnc.setVariable(8355, 2);
    cnc.setVariable(8356, 5);
    cnc.setVariable(8357, 4);
    cnc.setVariable(8358, 0);
    cnc.setVariable(7074, 150);
    // V's own jog speed, 9000 mm/min, is limited to its maximum of 6000 (100 mm/s).
    cnc.setVariable(7058, 9000);
    cnc.clear();
    cnc.sendHardPendant();

    QList<QVector<quint16>> expected;
    for (quint32 word : {0x8000u, 2u, 0x0704u, 6u, 8u, 10u, 1u, 0x0503u, 5u, 7u, 9u, 11u, 14u,
                         0x030Fu, 0x8010u, 12u, 13u})
        expected << shortRecord(8351, word);
    // Wheel 1 takes axis 2 from G-variable 8355, wheel 3 axis 4 from 8357.
    for (quint32 word : {0x0F40u, 0x2341u, 70u, 0x4F43u})
        expected << shortRecord(8351, word);
    // Wheel 1's multiplier is G-variable 8356, wheel 3's G-variable 8358; 2.7 is truncated.
    for (quint32 word : {0xFFFFFFF0u, 0x00050001u, 0x00020002u, 3u})
        expected << shortRecord(8353, word);
    // 0.001 x 2^20 x 1000 = 1048576; 0.002 on axis 2 gives 2097152; axis 11 is not scaled by
    // pulses, 0.5 x 2^20 = 524288; 1e9 on axis 4 is limited to 0xFFFFFFF.
    for (quint32 word : {1048576u << 4, (2097152u << 4) | 1, (524288u << 4) | 2, 0xFFFFFFF3u})
        expected << shortRecord(8352, word);
    // 1000 mm/min: 16.667 x 0.081 x 2^24 = 22649241.6; 100 mm/s: 135895449.6; 500 mm/s^2:
    // 55037.66.
    for (int axis = 0; axis < 8; ++axis) {
        expected << shortRecord(8345, 1u << axis)
                 << shortRecord(8346, axis == 7 ? 135895450u : 22649242u)
                 << shortRecord(8347, 55038u);
    }
    // 150 x 1024 / 100.
    expected << shortRecord(8348, 1536);
    QCOMPARE(mailboxRecords(cnc), expected);
}

void TstZelCNCPendant::wiredPendantNeedsItsFirmware()
{
    PendantCore cnc;
    cnc.boardFirmwareVersion = 15.045;
    cnc.hard_pendant_mpg_enabled = {{true, true, true, true}};
    cnc.clear();
    cnc.sendHardPendant();
    QVERIFY(cnc.records().isEmpty());
    // A change of G-variables 8355..8358 sends it again once the firmware takes it.
    cnc.boardFirmwareVersion = 17.005;
    cnc.setGVariable(8357, 3);
    QCOMPARE(mailboxRecords(cnc, 8351).size(), 21);
    cnc.clear();
    cnc.setGVariable(8357, 3);
    QVERIFY(cnc.records().isEmpty());
}

void TstZelCNCPendant::inputWheels()
{
    PendantCore cnc;
    ZelPendant a;
    a.wheel_index = 2;
    a.input_a = 5;
    a.input_b = 6;
    a.variable = 0x5051;
    ZelPendant b;
    b.wheel_index = 0;
    b.input_a = 1;
    b.input_b = 255;
    cnc.mpg_wheels << a << b;
    cnc.axisPulsesPerUnit[1] = 0.5;
    cnc.axisPulsesPerUnit[2] = 3937.0079;
    cnc.axisPulsesPerUnit[3] = -2;
    cnc.clear();
    cnc.sendInputMPGs();
    QList<QVector<int>> got;
    for (const VariableWrite &w : cnc.writes())
        got << QVector<int>{w.slave, w.first, int(w.mask)} +
                   QVector<int>(w.values.begin(), w.values.end());
    // 1000 x 256 = 0x3E800; 0.5 x 256 = 128; 3937.0079 x 256 = 1007874.02 (0xF6102); -512.
    const QList<QVector<int>> expected{
        {2, 134, 7, 2, 0x0605, 0x5051}, {2, 134, 7, 0, 0xFF01, 0},
        {2, 192, 3, 0xE800, 3},         {2, 194, 3, 128, 0},
        {2, 196, 3, 0x6102, 0xF},       {2, 198, 3, 0xFE00, 0xFFFF},
        {2, 200, 3, 0xE800, 3},         {2, 202, 3, 0xE800, 3},
        {2, 204, 3, 0xE800, 3},         {2, 206, 3, 0xE800, 3},
    };
    QCOMPARE(got, expected);
}

void TstZelCNCPendant::changeAxisAndStep()
{
    PendantCore cnc;
    cnc.boardFirmwareVersion = 17.005;
    ZelPendant fixed;
    fixed.setAxisType(1);
    fixed.soft_step = 0;
    fixed.step = 0.5;
    ZelPendant following;
    following.setAxisType(3);
    cnc.mpg_wheels << softWheel(0) << fixed << following;
    cnc.setVariable(8355, 0);

    cnc.pendantChangeAxis(2);
    QCOMPARE(cnc.soft_pendant_wheel.axis, 2);
    QCOMPARE(cnc.mpg_wheels[0].axis, 2);
    QCOMPARE(int(cnc.mpg_wheels[1].axis), 1);
    QCOMPARE(cnc.mpg_wheels[2].axis, 3);
    QCOMPARE(cnc.getFVariable(8260), 2.0);
    QCOMPARE(cnc.getFVariable(8355), 1.0);
    QCOMPARE(cnc.wiredPushes, 1);
    // The same axis again leaves 8355 as it is: nothing is sent.
    cnc.pendantChangeAxis(2);
    QCOMPARE(cnc.wiredPushes, 1);
    // An axis beyond V: 8260 and the soft wheels take it (W moves nothing), 8355 does not.
    cnc.pendantChangeAxis(9);
    QCOMPARE(cnc.getFVariable(8260), 9.0);
    QCOMPARE(cnc.getFVariable(8355), 1.0);
    QCOMPARE(int(cnc.soft_pendant_wheel.axis), 9);
    QCOMPARE(int(cnc.mpg_wheels[0].axis), 9);
    // A code beyond a byte would alias an axis: the wheels keep theirs.
    cnc.pendantChangeAxis(257);
    QCOMPARE(int(cnc.soft_pendant_wheel.axis), 9);
    QCOMPARE(int(cnc.mpg_wheels[0].axis), 9);

    // The soft wheel and the wheel that follows the software step take it; the fixed step stays.
    cnc.updateHardPendantStep(0.01);
    QCOMPARE(cnc.mpg_wheels[0].step, 0.01);
    QCOMPARE(cnc.mpg_wheels[1].step, 0.5);
    QCOMPARE(cnc.mpg_wheels[2].step, 0.01);
    QCOMPARE(cnc.getFVariable(8261), 0.01);
    QCOMPARE(cnc.getFVariable(8356), 10.0);
}

void TstZelCNCPendant::pendantHard()
{
    PendantCore cnc;
    QVERIFY(!cnc.pendantHard(0));
    ZelPendant first = softWheel(3);
    first.axis = 5;
    cnc.mpg_wheels << softWheel(1) << first << softWheel(3);
    QCOMPARE(cnc.pendantHard(3), &cnc.mpg_wheels[1]);
    QCOMPARE(cnc.pendantHard(1), &cnc.mpg_wheels[0]);
    QVERIFY(!cnc.pendantHard(2));
    // A wheel without a number (-1) is no wheel 4294967295.
    cnc.mpg_wheels << ZelPendant();
    QVERIFY(!cnc.pendantHard(unsigned(-1)));
}

void TstZelCNCPendant::textCommands_data()
{
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<int>("axis");
    QTest::addColumn<int>("multiplier");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("moves");

    // The first count of the wheel only becomes its reference with the axis, the second one
    // records the axis; the third moves.
    QTest::newRow("comma, counter above 99")
        << QStringList{"104,0x0203", "105,0x0203", "107,0x0203"} << 3 << 2 << 7
        << QStringList{"cmdPendantMove 3 0.2 1 0"};
    QTest::newRow("semicolon") << QStringList{"9;0x0101", "10;0x0101", "13;0x0101"} << 1 << 1
                               << 13 << QStringList{"cmdPendantMove 1 0.03 1 0"};
    QTest::newRow("blank, octal counter")
        << QStringList{" 011   0x0002 ", " 010   0x0002 ", "5 2"} << 2 << 0 << 5
        << QStringList{"cmdPendantMove 2 -0.003 1 0"};
    QTest::newRow("extra axis") << QStringList{"0,0x0320", "1,0x0320", "2,0x0320"} << 32 << 3
                                << 2 << QStringList{"cmdPendantMove 32 1 1 0"};
    // A multiplier beyond the table is kept and moves 0.001 per count.
    QTest::newRow("multiplier 9") << QStringList{"0,0x0301", "1,0x0301", "3,0x0901"} << 1 << 9
                                  << 3 << QStringList{"cmdPendantMove 1 0.002 1 0"};
    // W moves nothing; the count is taken.
    QTest::newRow("axis w") << QStringList{"0,0x0109", "1,0x0109", "4,0x0109"} << 9 << 1 << 4
                            << QStringList();
    // Another axis, or none, only re-references the wheel.
    QTest::newRow("axis w after x") << QStringList{"0,0x0101", "1,0x0101", "4,0x0109"} << 9
                                    << 1 << 4 << QStringList();
    QTest::newRow("axis 0") << QStringList{"0,0x0101", "1,0x0101", "4,0x0100"} << 0 << 1 << 4
                            << QStringList();
    // From 65460 to 3 the short way round the counter range is 79 counts forward.
    QTest::newRow("wraps") << QStringList{"65559,1", "65560,1", "3,1"} << 1 << 0 << 3
                           << QStringList{"cmdPendantMove 1 0.079 1 0"};
    // 100 counts between two readings move; more are a bad reading: the reading becomes the
    // reference and nothing moves. At a step of 1 mm the jump from 1 to 31900 is no 31.9 m
    // move.
    // (Counters above 99 lose 100.)
    QTest::newRow("100 counts") << QStringList{"-50,0x0301", "-49,0x0301", "51,0x0301"} << 1
                                << 3 << 51 << QStringList{"cmdPendantMove 1 100 1 0"};
    QTest::newRow("101 counts") << QStringList{"-50,0x0301", "-49,0x0301", "52,0x0301"} << 1
                                << 3 << 52 << QStringList();
    QTest::newRow("101 counts back") << QStringList{"56,0x0301", "55,0x0301", "-46,0x0301"}
                                     << 1 << 3 << -46 << QStringList();
    QTest::newRow("jump") << QStringList{"0,0x0301", "1,0x0301", "32000,0x0301"} << 1 << 3
                          << 31900 << QStringList();
    QTest::newRow("negative counter") << QStringList{"-3,1", "-2,1", "2,1"} << 1 << 0 << 2
                                      << QStringList{"cmdPendantMove 1 0.004 1 0"};
    QTest::newRow("no change") << QStringList{"3,1", "4,1", "4,1"} << 1 << 0 << 4
                               << QStringList();
}

void TstZelCNCPendant::textCommands()
{
    QFETCH(QStringList, commands);
    QFETCH(int, axis);
    QFETCH(int, multiplier);
    QFETCH(int, count);
    QFETCH(QStringList, moves);
    PendantCore cnc;
    cnc.parsePendantData(commands.at(0));
    cnc.parsePendantData(commands.at(1));
    QVERIFY(cnc.moves().isEmpty());
    cnc.parsePendantData(commands.at(2));
    const ZelPendant &w = cnc.soft_pendant_wheel;
    QCOMPARE(int(w.axis), axis);
    QCOMPARE(int(w.mul), multiplier);
    QCOMPARE(w.last_count, count);
    QCOMPARE(cnc.moves(), moves);
}

void TstZelCNCPendant::badTextCommands_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::newRow("one part") << "7"
                              << "(0)parsePendantData(): Wrong command format: 7";
    QTest::newRow("empty") << ""
                           << "(0)parsePendantData(): Wrong command format: ";
    QTest::newRow("blanks") << "   "
                            << "(0)parsePendantData(): Wrong command format:    ";
    QTest::newRow("counter") << "x,1"
                             << "(1)parsePendantData(): Wrong command format: x,1";
    QTest::newRow("counter too large")
        << "99999999999,1"
        << "(1)parsePendantData(): Wrong command format: 99999999999,1";
    QTest::newRow("empty counter") << ",1"
                                   << "(1)parsePendantData(): Wrong command format: ,1";
    QTest::newRow("axis word") << "5,zz"
                               << "(2)parsePendantData(): Wrong command format: 5,zz";
    QTest::newRow("bare prefix") << "5;0x"
                                 << "(2)parsePendantData(): Wrong command format: 5;0x";
    QTest::newRow("octal 9") << "5 09"
                             << "(2)parsePendantData(): Wrong command format: 5 09";
}

void TstZelCNCPendant::badTextCommands()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    PendantCore cnc;
    cnc.parsePendantData("9,0x0102");
    cnc.parsePendantData("10,0x0102");
    LogCapture log;
    cnc.parsePendantData(text);
    QVERIFY2(log.lines().contains(line), qPrintable(log.lines().join('\n')));
    // The wheel keeps what it had, and a good command afterwards moves from there.
    QCOMPARE(cnc.soft_pendant_wheel.last_count, 10);
    QVERIFY(cnc.moves().isEmpty());
    cnc.parsePendantData("11,0x0102");
    QCOMPARE(cnc.moves(), QStringList{"cmdPendantMove 2 0.01 1 0"});
}

void TstZelCNCPendant::textCommandsReachTheSoftWheels()
{
    PendantCore cnc;
    ZelPendant x;
    x.setAxisType(1);
    cnc.mpg_wheels << softWheel(0) << x << softWheel(1);
    cnc.mpg_wheels[2].step = 0.5;
    cnc.parsePendantData("1,0x0003");
    cnc.parsePendantData("2,0x0003");
    cnc.parsePendantData("4,0x0003");
    // The list's soft wheels move, each by its own travel per count; the own wheel and the X
    // wheel keep out.
    QCOMPARE(cnc.moves(), (QStringList{"cmdPendantMove 3 0.002 1 0", "cmdPendantMove 3 1 1 0"}));
    QVERIFY(!cnc.soft_pendant_wheel.started);
    QCOMPARE(int(cnc.mpg_wheels[1].axis), 1);
    QVERIFY(!cnc.mpg_wheels[1].started);
}

void TstZelCNCPendant::keysRunTheirActions()
{
    PendantCore cnc;
    bindPendantKey(cnc, 5, 12, QString(), "p");
    bindPendantKey(cnc, 5, -1, "jog-axis:", "%AXIS%+%NAXIS%");
    bindPendantKey(cnc, 6, -1, "select:", "axis %NAXIS%");
    bindPendantKey(cnc, 6, -1, "fake", "x");
    bindPendantKey(cnc, 6, 0, QString(), "none");
    bindPendantKey(cnc, 7, 3, QString(), QString());
    // The pendant thread queues its events while this one waits.
    std::unique_ptr<QThread> producer(QThread::create([] {
        queuePendantEvent(5, 18, 0);
        queuePendantEvent(6, 24, 0);
        queuePendantEvent(64, 24, 0);
        queuePendantEvent(0, 22, 0);
    }));
    producer->start();
    QVERIFY(producer->wait(10000));
    QCOMPARE(queuedPendantEvents(), 4);

    cnc.checkXHC();
    QCOMPARE(queuedPendantEvents(), 3);
    QCOMPARE(cnc.actions, QStringList{"12 pressed p"});
    // "%AXIS%" is there: "%NAXIS%" stays.
    QCOMPARE(cnc.calls().filter("applyAction"), QStringList{"applyAction jog-axis:Y+%NAXIS% -1"});
    QCOMPARE(cnc.xhcLastKey, 5);

    cnc.clear();
    cnc.actions.clear();
    cnc.checkXHC();
    QCOMPARE(cnc.actions, QStringList{"12 released -"});
    QCOMPARE(cnc.calls().filter("applyAction"), QStringList{"applyAction select:axis 3 -1"});

    // Key 64 is no key: the release of 6 runs no numbered action, nothing is pressed.
    cnc.clear();
    cnc.actions.clear();
    cnc.checkXHC();
    QCOMPARE(cnc.xhcLastKey, 64);
    cnc.checkXHC();
    QCOMPARE(cnc.xhcLastKey, 0);
    QVERIFY(cnc.actions.isEmpty());
    QVERIFY(cnc.calls().filter("applyAction").isEmpty());
    QCOMPARE(queuedPendantEvents(), 0);
    // An empty queue is left as it is.
    cnc.checkXHC();
    QVERIFY(cnc.actions.isEmpty());
}

void TstZelCNCPendant::menuTakesTheKeys()
{
    PendantCore cnc;
    QVERIFY(cnc.standAlone());
    bindPendantKey(cnc, 7, 3, QString(), QString());
    bindPendantKey(cnc, 8, 4, QString(), QString());
    cnc.standAlone()->menuActive = 1;
    cnc.standAlone()->mode = 3;
    // An open menu in mode 3 takes the keys itself: neither press nor release actions run.
    queuePendantEvent(7, 17, 0);
    cnc.checkXHC();
    QVERIFY(cnc.actions.isEmpty());
    QCOMPARE(cnc.xhcLastKey, 7);
    // Modes 0, 7 and 8 offer the key first; the menus take none, so its actions run; the
    // release of 7 does not, the menu being open.
    cnc.standAlone()->mode = 7;
    queuePendantEvent(8, 17, 0);
    cnc.checkXHC();
    QCOMPARE(cnc.actions, QStringList{"4 pressed "});
    cnc.standAlone()->menuActive = 0;
    queuePendantEvent(0, 17, 0);
    cnc.checkXHC();
    QCOMPARE(cnc.actions, (QStringList{"4 pressed ", "4 released -"}));
}

void TstZelCNCPendant::pendantCheckPublishesTheDisplayState()
{
    PendantCore cnc;
    cnc.setVariable(5041, 125.5);
    cnc.setVariable(5042, -40.25);
    cnc.setVariable(5043, 5);
    cnc.setVariable(5044, 90);
    cnc.setVariable(5522, 0.05);
    cnc.setVariable(5528, 1);
    cnc.jogShiftMode = true;
    cnc.setFilenameOperate(QStringLiteral("/home/op/jobs/bracket.nc"));
    // With no event queued the check still hands the pendant thread the state.
    cnc.checkXHC();
    xhc_core_state_t state;
    {
        QMutexLocker lock(&XHCMutex);
        state = xhc_core_state;
        xhc_core_state = xhc_core_state_t();
    }
    QCOMPARE(state.position[0], 125.5);
    QCOMPARE(state.position[1], -40.25);
    QCOMPARE(state.position[2], 5.0);
    QCOMPARE(state.position[3], 90.0);
    QCOMPARE(state.jog_step, 0.05);
    QCOMPARE(state.cutting_ignore, 1.0);
    QVERIFY(state.jog_shift);
    QCOMPARE(state.job_file, QString("/home/op/jobs/bracket.nc"));
    QVERIFY(!state.menu_active);
}

void TstZelCNCPendant::wheelEvents()
{
    ScopedXhcFactory factory;
    PendantCore cnc;
    cnc.handlerControlStart();
    QVERIFY(factory.made);
    ::xhc.step_size.store(0.01);
    cnc.now = 100;
    queuePendantEvent(0, 18, 5);
    cnc.checkXHC();
    // Fast and forced.
    QCOMPARE(cnc.moves(), QStringList{"cmdPendantMove 2 0.05 1 1"});
    QCOMPARE(cnc.xhcLastCount, 5);
    // A selector without a wheel axis records the count and moves nothing.
    cnc.now = 200;
    queuePendantEvent(0, 22, 9);
    cnc.checkXHC();
    QCOMPARE(cnc.xhcLastCount, 9);
    // C is selector 21 (axis code 130) and selector 26 (axis 5).
    cnc.now = 300;
    queuePendantEvent(0, 21, 7);
    cnc.now = 400;
    queuePendantEvent(0, 26, 8);
    cnc.checkXHC();
    cnc.now = 500;
    cnc.checkXHC();
    QCOMPARE(cnc.moves(), (QStringList{"cmdPendantMove 2 0.05 1 1", "cmdPendantMove 6 -0.02 1 1",
                                       "cmdPendantMove 6 0.01 1 1"}));
    // An event whose counter did not change moves nothing.
    cnc.now = 600;
    queuePendantEvent(0, 17, 8);
    cnc.checkXHC();
    QCOMPARE(cnc.moves().size(), 3);
    cnc.stopPendantThread();
    QCOMPARE(factory.stops, 1);
    QVERIFY(!cnc.xhc());
}

void TstZelCNCPendant::wheelEventIsBounded_data()
{
    QTest::addColumn<int>("counter");
    QTest::addColumn<QStringList>("moves");
    // From the counter 1000, at a step of 1 mm: one event moves at most 100 counts.
    QTest::newRow("100 counts") << 1100 << QStringList{"cmdPendantMove 1 100 1 1"};
    QTest::newRow("101 counts") << 1101 << QStringList{"cmdPendantMove 1 100 1 1"};
    QTest::newRow("-101 counts") << 899 << QStringList{"cmdPendantMove 1 -100 1 1"};
    QTest::newRow("counter jump") << 32000 << QStringList{"cmdPendantMove 1 100 1 1"};
}

void TstZelCNCPendant::wheelEventIsBounded()
{
    QFETCH(int, counter);
    QFETCH(QStringList, moves);
    PendantCore cnc;
    const QDateTime t0 = QDateTime::currentDateTime();
    cnc.now = 100;
    cnc.updatePendantWheel(1000, 6, 1.0, t0);
    QVERIFY(cnc.moves().isEmpty());
    cnc.now = 200;
    cnc.updatePendantWheel(counter, 0, 1.0, t0.addMSecs(100));
    QCOMPARE(cnc.moves(), moves);
    // The new counter is the reference: the next count moves one step.
    QCOMPARE(cnc.xhcLastCount, counter);
    cnc.now = 300;
    cnc.updatePendantWheel(counter + 1, 0, 1.0, t0.addMSecs(200));
    QCOMPARE(cnc.moves().value(1), QStringLiteral("cmdPendantMove 1 1 1 1"));
}

void TstZelCNCPendant::wheelFilterAndPause()
{
    PendantCore cnc;
    const QDateTime t0 = QDateTime::currentDateTime();
    cnc.now = 100;
    cnc.updatePendantWheel(3, 0, 0.1, t0);
    QCOMPARE(cnc.pendantLastEvent, t0);
    // 10 ms later: ignored, nothing stored.
    cnc.now = 110;
    cnc.updatePendantWheel(5, 0, 0.1, t0.addMSecs(10));
    QCOMPARE(cnc.xhcLastCount, 3);
    QCOMPARE(cnc.pendantLastEvent, t0);
    // Its counts come with the next one.
    cnc.now = 200;
    cnc.updatePendantWheel(8, 0, 0.1, t0.addMSecs(100));
    // After more than 1400 ms one count in the direction of the change.
    cnc.now = 2200;
    cnc.updatePendantWheel(2, 0, 0.1, t0.addMSecs(2100));
    cnc.now = 3601;
    cnc.updatePendantWheel(40, 4, 0.1, t0.addMSecs(3501));
    // Exactly 1400 ms is not a pause yet.
    cnc.now = 5001;
    cnc.updatePendantWheel(43, 4, 0.1, t0.addMSecs(4901));
    QCOMPARE(cnc.moves(), (QStringList{"cmdPendantMove 1 0.3 1 1", "cmdPendantMove 1 0.5 1 1",
                                       "cmdPendantMove 1 -0.1 1 1", "cmdPendantMove 5 0.1 1 1",
                                       "cmdPendantMove 5 0.3 1 1"}));
    QCOMPARE(cnc.xhcLastCount, 43);
    // Another axis code records the count only.
    cnc.now = 6000;
    cnc.updatePendantWheel(50, 6, 0.1, t0.addMSecs(5900));
    QCOMPARE(cnc.moves().size(), 5);
    QCOMPARE(cnc.xhcLastCount, 50);
}

void TstZelCNCPendant::wheelChangesTheSpindleSpeed()
{
    PendantCore cnc;
    cnc.addItem(QStringLiteral("spindle-max-speed"), 24000.0);
    KXmlItem *speed = cnc.addItem(QStringLiteral("spindle-default-speed"), 1000.0);
    speed->setAttribute(QStringLiteral("min"), QStringLiteral("0"));
    speed->setAttribute(QStringLiteral("max"), QStringLiteral("5000"));
    speed->setAttribute(QStringLiteral("step"), QStringLiteral("100"));
    speed->updateRange();
    cnc.tabspindle_init();
    cnc.now = 100;
    cnc.updatePendantWheel(3, 129, 0.01, QDateTime::currentDateTime());
    QCOMPARE(double(cnc.spindle_default_speed[0]), 1300.0);
    cnc.now = 200;
    cnc.updatePendantWheel(1, 129, 0.01, QDateTime::currentDateTime());
    QCOMPARE(double(cnc.spindle_default_speed[0]), 1100.0);
    QVERIFY(cnc.moves().isEmpty());
}

void TstZelCNCPendant::workCoordinates_data()
{
    QTest::addColumn<int>("selector");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("runs");
    QTest::newRow("zero X") << 17 << 0 << QStringList{"directRun G90G10L70P#5220 X0"};
    QTest::newRow("zero Y") << 18 << 0 << QStringList{"directRun G90G10L70P#5220 Y0"};
    QTest::newRow("zero A") << 24 << 0 << QStringList{"directRun G90G10L70P#5220 A0"};
    QTest::newRow("zero W") << 29 << 0 << QStringList{"directRun G90G10L70P#5220 W0"};
    QTest::newRow("halve X") << 17 << 1 << QStringList{"directRun G90G10L70P#5220 X[#5041/2]"};
    QTest::newRow("halve Z") << 19 << 1 << QStringList{"directRun G90G10L70P#5220 Z[#5043/2]"};
    QTest::newRow("halve B") << 25 << 1 << QStringList{"directRun G90G10L70P#5220 B[#5045/2]"};
    QTest::newRow("halve U") << 27 << 1 << QStringList{"directRun G90G10L70P#5220 U[#5047/2]"};
    QTest::newRow("none") << 0 << 0 << QStringList();
    QTest::newRow("spindle speed") << 20 << 1 << QStringList();
    QTest::newRow("C wheel") << 21 << 0 << QStringList();
    // The other selectors and modes hand an empty line over, which runs nothing.
    QTest::newRow("selector 22") << 22 << 0 << QStringList{"directRun "};
    QTest::newRow("selector 30") << 30 << 1 << QStringList{"directRun "};
    QTest::newRow("mode 2") << 17 << 2 << QStringList{"directRun "};
}

void TstZelCNCPendant::workCoordinates()
{
    QFETCH(int, selector);
    QFETCH(int, mode);
    QFETCH(QStringList, runs);
    ScopedXhcFactory factory;
    PendantCore cnc;
    // With the selector at none nothing runs.
    ::xhc.axis_code.store(0);
    cnc.pendantWorkCoordinateSet(mode);
    QVERIFY(cnc.calls().filter("directRun").isEmpty());
    cnc.handlerControlStart();
    ::xhc.axis_code.store(selector);
    cnc.pendantWorkCoordinateSet(mode);
    QCOMPARE(cnc.calls().filter("directRun"), runs);
}

void TstZelCNCPendant::onScreenPendant()
{
    PendantCore cnc;
    // Without the screens nothing is made, and the pendant counts as hidden.
    cnc.showPendant();
    QVERIFY(!PendantWidget);
    QVERIFY(cnc.pendantWidgetHidden());

    ScopedScreens<PendantDialogs, QuietViews> screens;
    PendantDialogs &dialogs = screens.dialogs;
    cnc.addItem(QStringLiteral("cnc-interface-pendant-view"), 2.0);
    QVERIFY(cnc.pendantWidgetHidden());
    cnc.pendantChangeWheel(1);
    cnc.showPendant();
    QVERIFY(PendantWidget);
    cnc.showPendant();
    cnc.pendantChangeWheel(3);
    QCOMPARE(dialogs.calls, (QStringList{"make 2", "show", "centre", "wheel 3"}));
    // Without a work screen the work screen's answer is not asked.
    QVERIFY(cnc.pendantWidgetHidden());
    dialogs.workScreen = true;
    QVERIFY(!cnc.pendantWidgetHidden());

    cnc.hidePendant();
    QVERIFY(!PendantWidget);
    QVERIFY(!dialogs.pendant);
    QVERIFY(cnc.pendantWidgetHidden());
    cnc.hidePendant();
    QCOMPARE(dialogs.calls.count("close"), 1);
    // Made afresh after it was closed.
    cnc.showPendant();
    QCOMPARE(dialogs.calls.mid(5), (QStringList{"make 2", "show"}));
    cnc.hidePendant();
}

void TstZelCNCPendant::producerAndConsumer()
{
    // Every event the pendant thread queues is taken once, in order, while it queues: the
    // counter of event n is n, the wheel has no axis, and each taken event is 100 ms after
    // the last on the wheel's clock. The sanitizer builds catch a double take or delete.
    const int Events = 20000;
    PendantCore cnc;
    std::unique_ptr<QThread> producer(QThread::create([] {
        for (int n = 1; n <= Events; ++n)
            queuePendantEvent(0, 0, n);
    }));
    producer->start();
    QElapsedTimer deadline;
    deadline.start();
    int taken = 0;
    while (taken < Events && deadline.elapsed() < 120000) {
        cnc.now += 100;
        cnc.checkXHC();
        if (cnc.xhcLastCount != taken) {
            QCOMPARE(cnc.xhcLastCount, taken + 1);
            ++taken;
        }
    }
    QVERIFY(producer->wait(10000));
    QCOMPARE(taken, Events);
    QCOMPARE(queuedPendantEvents(), 0);
    QVERIFY(cnc.moves().isEmpty());
}

ZEL_TEST(TstZelCNCPendant)
#include "tst_zelcnc_pendant.moc"
