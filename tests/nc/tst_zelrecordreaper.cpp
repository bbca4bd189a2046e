// The reaper of dropped records: lists handed over are freed on its thread after its delay,
// the bound makes the caller free its own list, and what is left when it goes is freed at
// once.
// Leaks and double frees show in the AddressSanitizer build.
#include <core/qcmdrec.h>
#include <nc/zelrecordreaper.h>
#include <support/zeltestregistry.h>

#include <QtTest>

namespace
{

QVector<QCmdRec *> records(int n)
{
    QVector<QCmdRec *> out;
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        auto *rec = new QCmdRec(QCmdRec::CodeLine);
        rec->srcLine = i;
        out.append(rec);
    }
    return out;
}

} // namespace

class TstZelRecordReaper : public QObject
{
    Q_OBJECT

private slots:
    void handedListsAreFreedOnItsThread();
    void freeingWaitsForTheDelay();
    void overTheBoundTheCallerFrees();
    void whatIsLeftIsFreedWhenItGoes();
};

void TstZelRecordReaper::handedListsAreFreedOnItsThread()
{
    ZelRecordReaper reaper(2000000, 0);
    QVector<QVector<QCmdRec *>> lists{records(10000), records(3), {}};
    QVERIFY(reaper.retire(lists));
    QVERIFY(lists.isEmpty());
    QVERIFY(reaper.isRunning());
    QTRY_COMPARE(reaper.pendingRecords(), qint64(0));

    // The thread waits for the next lists and takes them too.
    lists = {records(5000)};
    QVERIFY(reaper.retire(lists));
    QTRY_COMPARE(reaper.pendingRecords(), qint64(0));

    // Nothing to free starts nothing and counts nothing.
    ZelRecordReaper idle;
    QVector<QVector<QCmdRec *>> empty{{}, {}};
    QVERIFY(idle.retire(empty));
    QVERIFY(empty.isEmpty());
    QVERIFY(!idle.isRunning());
}

void TstZelRecordReaper::freeingWaitsForTheDelay()
{
    // Handed over with a delay far longer than the test: nothing is freed before it, and the
    // destructor frees all of it without waiting it out.
    {
        ZelRecordReaper reaper(2000000, 600000);
        QVector<QVector<QCmdRec *>> lists{records(2000)};
        QVERIFY(reaper.retire(lists));
        QVERIFY(reaper.isRunning());
        QCOMPARE(reaper.pendingRecords(), qint64(2000));
        lists = {records(10)};
        QVERIFY(reaper.retire(lists));
        QCOMPARE(reaper.pendingRecords(), qint64(2010));
    }

    // The default delay is short: handed lists are gone soon after.
    ZelRecordReaper reaper;
    QVector<QVector<QCmdRec *>> lists{records(100)};
    QVERIFY(reaper.retire(lists));
    QTRY_COMPARE(reaper.pendingRecords(), qint64(0));
}

void TstZelRecordReaper::overTheBoundTheCallerFrees()
{
    ZelRecordReaper reaper(100, 0);
    QVector<QVector<QCmdRec *>> lists{records(60), records(41)};
    QVERIFY(!reaper.retire(lists));
    QVERIFY(lists.isEmpty());
    QCOMPARE(reaper.pendingRecords(), qint64(0));
    QVERIFY(!reaper.isRunning());

    lists = {records(100)};
    QVERIFY(reaper.retire(lists));
    QTRY_COMPARE(reaper.pendingRecords(), qint64(0));
}

void TstZelRecordReaper::whatIsLeftIsFreedWhenItGoes()
{
    // Gone at once, while its thread may be in the middle of a list or not yet started on the
    // second one: the rest is freed by the destructor, each record once.
    for (int round = 0; round < 5; ++round) {
        auto reaper = std::make_unique<ZelRecordReaper>(2000000, round % 2 ? 0 : 250);
        QVector<QVector<QCmdRec *>> lists{records(50000), records(50000)};
        QVERIFY(reaper->retire(lists));
        reaper.reset();
    }
}

ZEL_TEST(TstZelRecordReaper)
#include "tst_zelrecordreaper.moc"
