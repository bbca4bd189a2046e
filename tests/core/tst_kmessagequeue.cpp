/*
 * Drives the message queue with a clock held by MessageQueueScope, which starts these tests at
 * 09:05:07, and reads back what was stored, told and announced. A posted text becomes a record,
 * then a line with a time prefix for the installed core object, then a KMessageNotifier::queued
 * signal. A repeat of the newest record changes that record and is announced, but gives no second
 * line. Delayed texts wait in a list of their own until moveDelayedMessages() sends them down the
 * same path.
 */
#include <core/kmessage.h>
#include <core/kmessagenotifier.h>
#include <core/zelmessage.h>
#include <support/fakecorebase.h>
#include <support/messagequeuescope.h>
#include <support/zeltestregistry.h>

#include <QMutex>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

namespace
{

// A core object that keeps the lines the queue hands it; `echo` makes it queue a message of
// its own from inside the call, as a receiver of the log views' signal may.
class LineCore : public FakeCoreBase
{
public:
    void zelmessage(const QString &line) override
    {
        {
            // Held for the append alone. The kmessage() below comes back into this function on the
            // same thread, and a QMutex is not recursive, so a lock kept until then would
            // deadlock.
            QMutexLocker lock(&m_mutex);
            m_lines << line;
        }
        if (!echo.isEmpty()) {
            const QString text = echo;
            // Cleared before posting: the nested call then finds `echo` empty and stops, where it
            // would otherwise post the text again.
            echo.clear();
            kmessage(text, 0);
        }
    }
    QStringList lines() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }
    // Text to post once from inside the next zelmessage(). The mutex does not guard it; the test
    // with several threads leaves it empty, so their calls merely read it.
    QString echo;

private:
    mutable QMutex m_mutex;
    QStringList m_lines;
};

} // namespace

class TstKMessageQueue : public QObject
{
    Q_OBJECT

private slots:
    void mergesOnlyRepeatsOfTheNewest_data();
    void mergesOnlyRepeatsOfTheNewest();
    void repeatTakesTheTimeAndIsUnseenAgain();
    void systemClockIsLocalTime();
    void lastTextOfTheQueue();
    void newMessagesReachTheCoreObject();
    void withoutCoreObjectOnlyQueued();
    void receiverMayQueueAMessage();
    void delayedTextsJoinAtLevelOne();
    void workerThreadsLoseNothing();
    void everyRecordIsToldWithItsLevel();
};

void TstKMessageQueue::mergesOnlyRepeatsOfTheNewest_data()
{
    // Messages queued as "text:level"; the records as "text:level:repeats".
    QTest::addColumn<QStringList>("posted");
    QTest::addColumn<QStringList>("records");
    // repeatCount leaves out the first post, so three posts of "A" give one record with 2.
    QTest::newRow("same text three times")
        << QStringList{"A:1", "A:1", "A:1"} << QStringList{"A:1:2"};
    // The third post is compared with "B", the newest, and not with the older "A", so it starts a
    // record of its own.
    QTest::newRow("only the newest merges")
        << QStringList{"A:1", "B:1", "A:1"} << QStringList{"A:1:0", "B:1:0", "A:1:0"};
    QTest::newRow("the first level stays")
        << QStringList{"A:0", "A:1"} << QStringList{"A:0:1"};
    QTest::newRow("case counts") << QStringList{"a:0", "A:0"} << QStringList{"a:0:0", "A:0:0"};
    QTest::newRow("empty text is a message")
        << QStringList{":0", ":1", "x:0"} << QStringList{":0:1", "x:0:0"};
}

void TstKMessageQueue::mergesOnlyRepeatsOfTheNewest()
{
    QFETCH(QStringList, posted);
    QFETCH(QStringList, records);
    MessageQueueScope queue;
    // "A:1" splits into the text "A" and level 1; ":0" gives an empty text and level 0.
    for (const QString &p : posted)
        kmessage(p.section(':', 0, 0), p.section(':', 1, 1).toInt());
    QStringList got;
    for (const ZelMessage &m : MessageQueueScope::queue()) {
        got << QStringLiteral("%1:%2:%3").arg(m.text).arg(m.level).arg(m.repeatCount);
        QVERIFY(m.flag);
        QCOMPARE(m.displayTime, 3000);
    }
    QCOMPARE(got, records);
}

void TstKMessageQueue::repeatTakesTheTimeAndIsUnseenAgain()
{
    MessageQueueScope queue;
    kmessage("A", 1);
    {
        // Marks the record as seen under the queue's own mutex, so that the repeat has a flag to
        // set again.
        QMutexLocker lock(&MessageMutex);
        messages.last().unseen = false;
    }
    MessageQueueScope::now = QDateTime(QDate(2026, 3, 4), QTime(9, 6, 0));
    kmessage("A", 1);
    const ZelMessage m = MessageQueueScope::queue().last();
    QCOMPARE(m.date, QDate(2026, 3, 4));
    QCOMPARE(m.time, QTime(9, 6, 0));
    QVERIFY(m.unseen);
    QCOMPARE(m.repeatCount, 1);
}

void TstKMessageQueue::systemClockIsLocalTime()
{
    // CTest runs this executable in a zone off UTC by a part of an hour (TZ), so that neither
    // UTC nor a whole-hour slip passes.
    MessageQueueScope queue;
    // Without a clock function the queue reads the system time. The call hands back the clock that
    // was set, which is restored below before the scope ends.
    const KMessageClock testClock = setKMessageClock(nullptr);
    const QDateTime before = QDateTime::currentDateTime();
    kmessage("A", 0);
    kmessage("A", 0);
    kmessage("B", 0);
    const QDateTime after = QDateTime::currentDateTime();
    setKMessageClock(testClock);
    const QList<ZelMessage> list = MessageQueueScope::queue();
    // The two "A" posts merge, so the first record carries the time of its repeat, which must also
    // lie between the two readings.
    QCOMPARE(list.size(), 2);
    for (const ZelMessage &m : list) {
        // Local date and time to the millisecond, between the readings around the calls.
        const QDateTime at(m.date, m.time);
        QVERIFY2(at >= before && at <= after,
                 qPrintable(at.toString(Qt::ISODateWithMs)));
    }
}

void TstKMessageQueue::lastTextOfTheQueue()
{
    MessageQueueScope queue;
    QCOMPARE(kmessage_last(), QString());
    kmessage("first", 0);
    kmessage("second", 1);
    QCOMPARE(kmessage_last(), QString("second"));
}

void TstKMessageQueue::newMessagesReachTheCoreObject()
{
    MessageQueueScope queue;
    LineCore core;
    ScopedCoreObject installed(&core);
    kmessage("A", 1);
    kmessage("A", 1);
    // The step is 61 minutes and one second, which takes 09:05:07 to 10:06:08, the time expected
    // on the line of "B". The repeated "A" adds no line in between.
    MessageQueueScope::advance(61 * 60 * 1000 + 1000);
    kmessage("B", 0);
    QCOMPARE(core.lines(), (QStringList{"09-05-07: A", "10-06-08: B"}));
}

void TstKMessageQueue::withoutCoreObjectOnlyQueued()
{
    MessageQueueScope queue;
    LineCore core;
    {
        // Takes the core object away for this block. The core object installed afterwards is not
        // told of records queued before it came.
        ScopedCoreObject none(nullptr);
        kmessage("early", 1);
    }
    ScopedCoreObject installed(&core);
    QCOMPARE(MessageQueueScope::queue().size(), 1);
    QCOMPARE(kmessage_last(), QString("early"));
    QVERIFY(core.lines().isEmpty());
}

void TstKMessageQueue::receiverMayQueueAMessage()
{
    // The queue's lock is free while the core object takes the line: a message queued from
    // there neither deadlocks nor is lost.
    MessageQueueScope queue;
    LineCore core;
    ScopedCoreObject installed(&core);
    core.echo = "echo";
    kmessage("A", 1);
    QCOMPARE(core.lines(), (QStringList{"09-05-07: A", "09-05-07: echo"}));
    QCOMPARE(MessageQueueScope::queue().size(), 2);
}

void TstKMessageQueue::delayedTextsJoinAtLevelOne()
{
    MessageQueueScope queue;
    LineCore core;
    ScopedCoreObject installed(&core);
    kmessage_delayed("parse one", 0);
    kmessage_delayed("parse two", 2);
    QVERIFY(MessageQueueScope::queue().isEmpty());
    QCOMPARE(MessageQueueScope::delayed(), (QStringList{"parse one", "parse two"}));
    QVERIFY(core.lines().isEmpty());

    moveDelayedMessages();
    const QList<ZelMessage> list = MessageQueueScope::queue();
    QCOMPARE(list.size(), 2);
    QCOMPARE(list[0].text, QString("parse one"));
    // The levels given to kmessage_delayed(), 0 and 2, do not survive the move: both records join
    // with 1.
    QCOMPARE(list[0].level, 1);
    QCOMPARE(list[1].text, QString("parse two"));
    QCOMPARE(list[1].level, 1);
    QVERIFY(MessageQueueScope::delayed().isEmpty());
    QCOMPARE(core.lines(), (QStringList{"09-05-07: parse one", "09-05-07: parse two"}));
}

void TstKMessageQueue::workerThreadsLoseNothing()
{
    const int Threads = 4;
    const int PerThread = 10000;
    MessageQueueScope queue;
    LineCore core;
    ScopedCoreObject installed(&core);
    std::atomic<int> running{Threads};
    QList<QThread *> threads;
    for (int t = 0; t < Threads; ++t)
        threads << QThread::create([t, &running] {
            // The thread and the counter make each text unique, such as "t2 17", so no post can
            // merge as a repeat and the total must be exactly 4 * 10000 = 40000.
            for (int i = 0; i < PerThread; ++i)
                kmessage(QStringLiteral("t%1 %2").arg(t).arg(i), t & 1);
            --running;
        });
    for (QThread *t : threads)
        t->start();
    // Readers meanwhile, as the popup and the command server read.
    while (running.load() > 0) {
        const QString last = kmessage_last();
        QVERIFY(last.isEmpty() || last.startsWith('t'));
        // Taken after kmessage_last() has returned and released at the end of each round, so the
        // workers can get in between the rounds.
        QMutexLocker lock(&MessageMutex);
        QVERIFY(messages.size() <= Threads * PerThread);
    }
    for (QThread *t : threads) {
        QVERIFY(t->wait(60000));
        delete t;
    }
    const QList<ZelMessage> list = MessageQueueScope::queue();
    QCOMPARE(list.size(), Threads * PerThread);
    // Every text once, each thread's in its order.
    QVector<int> next(Threads, 0);
    for (const ZelMessage &m : list) {
        // One digit after the "t" names the thread, so this parsing holds for at most ten threads.
        // The threads may interleave freely, but next[t] makes each one count up from 0 without a
        // gap.
        const int t = m.text.mid(1, 1).toInt();
        QCOMPARE(m.text, QStringLiteral("t%1 %2").arg(t).arg(next[t]));
        QCOMPARE(m.repeatCount, 0);
        ++next[t];
    }
    const QStringList lines = core.lines();
    QCOMPARE(lines.size(), Threads * PerThread);
    QVector<int> lineNext(Threads, 0);
    for (const QString &line : lines) {
        QVERIFY(line.startsWith("09-05-07: t"));
        // The prefix "09-05-07: " is ten characters long, so "09-05-07: t2 17" leaves "t2 17".
        const QString text = line.mid(10);
        const int t = text.mid(1, 1).toInt();
        QCOMPARE(text, QStringLiteral("t%1 %2").arg(t).arg(lineNext[t]));
        ++lineNext[t];
    }
}

ZEL_TEST(TstKMessageQueue)
// The notice the covering screens read: a new record and a repeat of the newest alike, with the
// record's level, after the core object's line; a delayed text only once it joins the queue.
void TstKMessageQueue::everyRecordIsToldWithItsLevel()
{
    MessageQueueScope queue;
    LineCore core;
    ScopedCoreObject installed(&core);
    QStringList told;
    // Ends the connection when the test returns, since the notifier lives on. It is declared after
    // `told` and `core` and therefore destroyed before them, so the lambda's references stay valid
    // as long as it can be called.
    QObject receiver;
    QObject::connect(KMessageNotifier::instance(), &KMessageNotifier::queued, &receiver,
                     [&](const QString &text, int level) {
                         // The number of lines is read at the moment of the notice, which shows
                         // whether the core object had its line by then.
                         told << QStringLiteral("%1 %2 lines %3")
                                     .arg(text)
                                     .arg(level)
                                     .arg(core.lines().size());
                     });
    kmessage("A", 1);
    kmessage("A", 0);
    kmessage("B", 0);
    kmessage_delayed("parse", 2);
    // The repeat of "A" was posted with level 0 but is announced with the record's level 1, and
    // still at one line. The delayed text is absent so far.
    QCOMPARE(told, (QStringList{"A 1 lines 1", "A 1 lines 1", "B 0 lines 2"}));
    moveDelayedMessages();
    QCOMPARE(told.last(), QStringLiteral("parse 1 lines 3"));
    QCOMPARE(KMessageNotifier::instance(), KMessageNotifier::instance());
    QCOMPARE(KMessageNotifier::instance()->thread(), QCoreApplication::instance()->thread());
}

#include "tst_kmessagequeue.moc"
