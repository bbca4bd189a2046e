/*
 * Posts messages through kmessage() and kmessage_delayed() and checks what a MessageCollector on
 * the stack receives: text, level and delayed flag, and the full number when four threads post at
 * once.
 */
#include <core/kmessage.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QThread>
#include <QtTest>

class TstKMessage : public QObject
{
    Q_OBJECT

private slots:
    void reachesInstalledSink();
    void postsFromOtherThreads();
};

void TstKMessage::reachesInstalledSink()
{
    {
        MessageCollector collector;
        kmessage("Error: one", 1);
        kmessage_delayed("later", 2);
        const auto list = collector.messages();
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].text, QString("Error: one"));
        QCOMPARE(list[0].level, 1);
        QVERIFY(!list[0].delayed);
        QCOMPARE(list[1].level, 2);
        QVERIFY(list[1].delayed);
    }
    // The collector is gone: a further message must not reach it (nor crash).
    kmessage("after", 1);
}

void TstKMessage::postsFromOtherThreads()
{
    MessageCollector collector;
    QList<QThread *> threads;
    for (int t = 0; t < 4; ++t)
        threads << QThread::create([] {
            for (int i = 0; i < 250; ++i)
                kmessage("worker", 1);
        });
    for (QThread *t : threads)
        t->start();
    // Each worker is joined before the collector is read, so all 4 * 250 = 1000 calls have
    // returned by then. Reading earlier would compare a count that is still growing.
    for (QThread *t : threads) {
        t->wait();
        delete t;
    }
    QCOMPARE(collector.messages().size(), 1000);
}

ZEL_TEST(TstKMessage)
#include "tst_kmessage.moc"
