#include <core/kdiskmanager.h>
#include <support/fakecorebase.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QMutex>
#include <QtTest>
#include <atomic>
#include <functional>
#include <memory>

static const QString ExitText = QStringLiteral("KDiskManager::run() ExitFlag");
static const QString StillRunningText = QStringLiteral("? terminate DiskManagerThread");

// A writer serving a recording core object. Whatever a test leaves held is released and the
// thread stopped before the core object goes.
//
// The loop drops requests other than T that come before it starts, so tests first wait until
// a T request has been served; the records start afresh after that.
struct WriterRig {
    bool waitServing()
    {
        writer->setWriteXmlTConfig();
        const bool served = QTest::qWaitFor([this] { return core.writeCount("T") >= 1; }, 10000);
        core.clearWriteRecords();
        return served;
    }
    // Requests a document and waits until its write has begun; the write is held there until
    // core.releaseWrite().
    bool holdInWrite(const QString &document, void (KDiskManager::*request)())
    {
        core.holdWrite(document);
        const int before = core.writeCount(document);
        (writer.get()->*request)();
        return QTest::qWaitFor([&] { return core.writeCount(document) > before; }, 10000);
    }

    LogCapture log;
    FakeCoreBase core;
    ScopedCoreObject scope{&core};
    std::unique_ptr<KDiskManager> writer{new KDiskManager};

    ~WriterRig()
    {
        core.releaseWrite();
        if (writer) {
            writer->stop();
            writer->thread()->wait(10000);
            writer.reset();
        }
    }
};

class TstKDiskManager : public QObject
{
    Q_OBJECT

private slots:
    void passServesDocumentsInOrderOnWriterThread();
    void requestsBeforeTheirTurnCoalesce();
    void requestDuringWriteGivesSecondWrite();
    void reserveFlagHandedToXAndKept();
    void saveCounterRisesOnceAfterSettling();
    void burstRaisesSaveCounterOnce();
    void stopDuringWriteFinishesPass();
    void stopBeforeLoopStartsEndsThread();
    void withoutCoreObjectNothingIsWritten();
    void destructorLetsRunningWriteFinish();
};

void TstKDiskManager::passServesDocumentsInOrderOnWriterThread()
{
    WriterRig rig;
    QVERIFY(rig.waitServing());
    QCOMPARE(rig.writer->thread()->objectName(), QString("DiskManager"));
    QVERIFY(rig.holdInWrite("P", &KDiskManager::setWritePXml));
    rig.writer->setWriteXmlLConfig();
    rig.writer->setWriteXmlSConfig();
    rig.writer->setWriteXmlTConfig();
    rig.writer->setWriteXmlFConfig();
    rig.writer->setWriteXmlXConfig();
    rig.core.releaseWrite();

    QTRY_COMPARE_WITH_TIMEOUT(rig.core.writtenDocuments(), QString("PXFTSL"), 10000);
    for (const FakeCoreBase::DocumentWrite &write : rig.core.documentWrites()) {
        QCOMPARE(write.thread, rig.writer->thread());
        QVERIFY(write.thread != QThread::currentThread());
        QVERIFY(!write.reserve);
    }
}

void TstKDiskManager::requestsBeforeTheirTurnCoalesce()
{
    WriterRig rig;
    QVERIFY(rig.waitServing());
    QVERIFY(rig.holdInWrite("P", &KDiskManager::setWritePXml));
    for (int i = 0; i < 10; ++i)
        rig.writer->setWriteXmlXConfig();
    rig.core.releaseWrite();
    QTRY_COMPARE_WITH_TIMEOUT(rig.core.writtenDocuments(), QString("PX"), 10000);

    // A later pass, held at P, then given T: a second X would have to come between P and T.
    QVERIFY(rig.holdInWrite("P", &KDiskManager::setWritePXml));
    rig.writer->setWriteXmlTConfig();
    rig.core.releaseWrite();
    QTRY_COMPARE_WITH_TIMEOUT(rig.core.writtenDocuments(), QString("PXPT"), 10000);
}

void TstKDiskManager::requestDuringWriteGivesSecondWrite()
{
    WriterRig rig;
    QVERIFY(rig.waitServing());
    QVERIFY(rig.holdInWrite("T", &KDiskManager::setWriteXmlTConfig));
    rig.writer->setWriteXmlTConfig();
    rig.core.releaseWrite();
    QTRY_COMPARE_WITH_TIMEOUT(rig.core.writtenDocuments(), QString("TT"), 10000);
}

void TstKDiskManager::reserveFlagHandedToXAndKept()
{
    WriterRig rig;
    QVERIFY(rig.waitServing());
    rig.writer->reservedCopy = true;
    rig.writer->setWriteXmlXConfig();
    QTRY_COMPARE_WITH_TIMEOUT(rig.core.writeCount("X"), 1, 10000);
    rig.writer->setWriteXmlXConfig();
    QTRY_COMPARE_WITH_TIMEOUT(rig.core.writeCount("X"), 2, 10000);
    QVERIFY(rig.writer->reservedCopy);
    // As the core object's clearReservedCopy() does once the copy is made.
    rig.writer->reservedCopy = false;
    rig.writer->setWriteXmlXConfig();
    QTRY_COMPARE_WITH_TIMEOUT(rig.core.writeCount("X"), 3, 10000);

    const QVector<FakeCoreBase::DocumentWrite> writes = rig.core.documentWrites();
    QVERIFY(writes[0].reserve);
    QVERIFY(writes[1].reserve);
    QVERIFY(!writes[2].reserve);
}

void TstKDiskManager::saveCounterRisesOnceAfterSettling()
{
    WriterRig rig;
    QVERIFY(rig.waitServing());
    // Let the burst of the first T write settle, so that P stands alone.
    QTRY_COMPARE_WITH_TIMEOUT(rig.core.configSaveCounter(), 1, 15000);
    rig.core.clearWriteRecords();
    const qint64 requested = rig.core.elapsedMs();
    rig.writer->setWritePXml();
    QTRY_COMPARE_WITH_TIMEOUT(rig.core.configSaveCounter(), 1, 15000);
    QCOMPARE(rig.core.writtenDocuments(), QString("P"));
    const qint64 settledAfter = rig.core.configSaveCounterTimesMs().first() - requested;
    QVERIFY2(settledAfter >= 3000, qPrintable(QString::number(settledAfter)));
}

void TstKDiskManager::burstRaisesSaveCounterOnce()
{
    WriterRig rig;
    QVERIFY(rig.waitServing());
    rig.writer->setWriteXmlXConfig();
    QTRY_COMPARE(rig.core.writeCount("X"), 1);
    rig.writer->setWriteXmlFConfig();
    QTRY_COMPARE(rig.core.writeCount("F"), 1);
    const qint64 lastRequested = rig.core.elapsedMs();
    rig.writer->setWriteXmlTConfig();
    QTRY_COMPARE(rig.core.writeCount("T"), 1);

    QTRY_COMPARE_WITH_TIMEOUT(rig.core.configSaveCounter(), 1, 15000);
    const qint64 settledAfter = rig.core.configSaveCounterTimesMs().first() - lastRequested;
    QVERIFY2(settledAfter >= 3000, qPrintable(QString::number(settledAfter)));
    // The time is what is measured: the loop wakes by time-out at least once more in it and
    // counts nothing.
    QTest::qWait(3500);
    QCOMPARE(rig.core.configSaveCounter(), 1);
    QCOMPARE(rig.core.writtenDocuments(), QString("XFT"));
}

void TstKDiskManager::stopDuringWriteFinishesPass()
{
    WriterRig rig;
    QVERIFY(rig.waitServing());
    QVERIFY(rig.holdInWrite("X", &KDiskManager::setWriteXmlXConfig));
    rig.writer->setWriteXmlFConfig();
    rig.writer->stop();
    rig.core.releaseWrite();
    QVERIFY(rig.writer->thread()->wait(10000));

    QCOMPARE(rig.core.writtenDocuments(), QString("XF"));
    for (const FakeCoreBase::DocumentWrite &write : rig.core.documentWrites())
        QVERIFY(write.finished);
    QCOMPARE(rig.log.lines().count(ExitText), 1);
    QCOMPARE(rig.core.configSaveCounter(), 0);
    // A stopped writer goes without complaint.
    rig.writer.reset();
    QVERIFY(!rig.log.lines().contains(StillRunningText));
}

void TstKDiskManager::stopBeforeLoopStartsEndsThread()
{
    WriterRig rig;
    rig.writer->stop();
    QVERIFY(rig.writer->thread()->wait(10000));
    QCOMPARE(rig.log.lines().count(ExitText), 1);
}

void TstKDiskManager::withoutCoreObjectNothingIsWritten()
{
    WriterRig rig;
    QVERIFY(rig.waitServing());
    QVERIFY(rig.holdInWrite("P", &KDiskManager::setWritePXml));
    {
        // The rest of the pass runs with no core object.
        ScopedCoreObject noCore(nullptr);
        rig.writer->setWriteXmlXConfig();
        rig.writer->setWriteXmlFConfig();
        rig.writer->setWriteXmlTConfig();
        rig.writer->setWriteXmlSConfig();
        rig.writer->setWriteXmlLConfig();
        rig.writer->stop();
        rig.core.releaseWrite();
        QVERIFY(rig.writer->thread()->wait(10000));
    }
    QCOMPARE(rig.core.writtenDocuments(), QString("P"));
    QCOMPARE(rig.log.lines().count(ExitText), 1);
}

void TstKDiskManager::destructorLetsRunningWriteFinish()
{
    WriterRig rig;
    QVERIFY(rig.waitServing());
    QVERIFY(rig.holdInWrite("X", &KDiskManager::setWriteXmlXConfig));
    // The write goes on only once the destructor has said it found the thread running.
    rig.log.onLine = [&rig](const QString &line) {
        if (line == StillRunningText)
            rig.core.releaseWrite();
    };
    rig.writer.reset();
    rig.log.onLine = nullptr;

    const QStringList lines = rig.log.lines();
    QCOMPARE(lines.count(StillRunningText), 1);
    QCOMPARE(lines.count(ExitText), 1);
    QVERIFY(lines.filter("terminating").isEmpty());
    QCOMPARE(rig.core.documentWrites().size(), 1);
    QVERIFY(rig.core.documentWrites().first().finished);
}

ZEL_TEST(TstKDiskManager)
#include "tst_kdiskmanager.moc"
