/*
 * Checks a monitor that looks at a 64-bit word at regular intervals and signals when the word
 * differs from the last look. The cases write to the word directly, then send the monitor a timer
 * event carrying its own timer's id, which they get from the event dispatcher. Events are sent
 * synchronously and no case runs an event loop, so signals can be counted right after each tick.
 * The monitor keeps referring to the caller's variable, so each case declares the word first and
 * it outlives the monitor.
 */
#include <support/zeltestregistry.h>
#include <unreferenced/sensormonitor.h>

#include <QAbstractEventDispatcher>
#include <QSignalSpy>
#include <QTimerEvent>
#include <QtTest>

// The word watcher with its ticks handed to it by the test, as timer events of its own timer,
// so each period's changes are exactly the ones the case makes.
class TstSensorMonitor : public QObject
{
    Q_OBJECT

private slots:
    void startsItsCoarseTimer();
    void changesBetweenTicks_data();
    void changesBetweenTicks();
    void sensorsGivesTheLowHalfOfTheLastValueSeen_data();
    void sensorsGivesTheLowHalfOfTheLastValueSeen();
    void aForeignTimerChangesNothing();
};

namespace {

// The monitor's one timer, as the event dispatcher registered it; 0 when it has none.
int sensorMonitorTimerId(SensorMonitor &monitor)
{
    // The dispatcher hands out positive ids, which leaves 0 free to report that there is not
    // exactly one timer.
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(&monitor);
    return timers.size() == 1 ? timers.first().timerId : 0;
}

void sensorMonitorTick(SensorMonitor &monitor, int timerId)
{
    // The event can live on the stack because sendEvent delivers it before returning and does not
    // take ownership.
    QTimerEvent tick(timerId);
    QCoreApplication::sendEvent(&monitor, &tick);
}

using SensorWords = QList<long long>;

} // namespace

void TstSensorMonitor::startsItsCoarseTimer()
{
    long long word = 0;
    SensorMonitor monitor(word);
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(&monitor);
    QCOMPARE(timers.size(), 1);
    QCOMPARE(timers.first().interval, 100);
    // Qt lets a coarse timer fire about 5 percent early or late, so the 100 ms period is
    // approximate.
    QCOMPARE(timers.first().timerType, Qt::CoarseTimer);
    QVERIFY(!monitor.parent());
}

void TstSensorMonitor::changesBetweenTicks_data()
{
    // The word's value at construction, then for every period the values written into the
    // word before that period's tick, and the signals expected after each tick.
    QTest::addColumn<long long>("start");
    QTest::addColumn<QList<SensorWords>>("periods");
    QTest::addColumn<QList<int>>("signalsAfter");
    // An empty inner list is a period without writes. The expected counts are running totals,
    // because the spy is not cleared between ticks.
    QTest::newRow("unchanged word: no signal, first tick included")
        << 0x1234LL << QList<SensorWords>{{}, {}} << QList<int>{0, 0};
    QTest::newRow("rewritten with its own value")
        << 7LL << QList<SensorWords>{{7}} << QList<int>{0};
    QTest::newRow("one change, then still")
        << 0LL << QList<SensorWords>{{5}, {}} << QList<int>{1, 1};
    QTest::newRow("changed twice before one tick: one signal")
        << 0LL << QList<SensorWords>{{3, 9}, {}} << QList<int>{1, 1};
    QTest::newRow("changed and changed back: none")
        << 40LL << QList<SensorWords>{{41, 40}} << QList<int>{0};
    // The third period writes 3 over 3, so the total stays at 2 there.
    QTest::newRow("a change in every period")
        << 1LL << QList<SensorWords>{{2}, {3}, {3}, {1}} << QList<int>{1, 2, 2, 3};
    // The low half is 5 before and after, so sensors() gives the same number, but the comparison
    // covers the whole word and the signal still comes.
    QTest::newRow("only the high half changes")
        << 0x0000000100000005LL << QList<SensorWords>{{0x0000000200000005LL}} << QList<int>{1};
}

void TstSensorMonitor::changesBetweenTicks()
{
    QFETCH(long long, start);
    QFETCH(QList<SensorWords>, periods);
    QFETCH(QList<int>, signalsAfter);
    long long word = start;
    SensorMonitor monitor(word);
    const int timerId = sensorMonitorTimerId(monitor);
    QVERIFY(timerId != 0);
    QSignalSpy changed(&monitor, &SensorMonitor::signalSensorMonitor);
    for (int period = 0; period < periods.size(); ++period) {
        for (long long value : periods.at(period))
            word = value;
        sensorMonitorTick(monitor, timerId);
        QCOMPARE(changed.count(), signalsAfter.at(period));
    }
}

void TstSensorMonitor::sensorsGivesTheLowHalfOfTheLastValueSeen_data()
{
    QTest::addColumn<long long>("start");
    QTest::addColumn<long long>("written");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<int>("sensors");
    QTest::newRow("before any tick: the value at construction")
        << 0x55LL << 0x66LL << false << 0x55;
    QTest::newRow("after a tick: the new value") << 0x55LL << 0x66LL << true << 0x66;
    QTest::newRow("high half dropped")
        << 0LL << 0x0000001200000034LL << true << 0x34;
    // The low 32 bits are fffffffe, which read as a signed int is -2; the 7 above them is lost.
    QTest::newRow("bit 31 set: a negative int")
        << 0LL << 0x00000007fffffffeLL << true << -2;
    QTest::newRow("a negative word") << 0LL << -3LL << true << -3;
}

void TstSensorMonitor::sensorsGivesTheLowHalfOfTheLastValueSeen()
{
    QFETCH(long long, start);
    QFETCH(long long, written);
    QFETCH(bool, ticked);
    QFETCH(int, sensors);
    long long word = start;
    SensorMonitor monitor(word);
    word = written;
    if (ticked)
        sensorMonitorTick(monitor, sensorMonitorTimerId(monitor));
    QCOMPARE(monitor.sensors(), sensors);
}

void TstSensorMonitor::aForeignTimerChangesNothing()
{
    long long word = 10;
    SensorMonitor monitor(word);
    const int own = sensorMonitorTimerId(monitor);
    QSignalSpy changed(&monitor, &SensorMonitor::signalSensorMonitor);
    word = 11;
    // An id that is not the monitor's own timer. The event must neither signal nor take over the
    // new value.
    sensorMonitorTick(monitor, own + 1000);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(monitor.sensors(), 10);
    sensorMonitorTick(monitor, own);
    // The change was still waiting after the foreign event, so the first tick of its own timer
    // reports it once.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(monitor.sensors(), 11);
}

ZEL_TEST(TstSensorMonitor)
#include "tst_sensormonitor.moc"
