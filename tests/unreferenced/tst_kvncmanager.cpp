#include <support/debugcollector.h>
#include <support/zeltestregistry.h>
#include <unreferenced/kvncmanager.h>

#include <QThread>
#include <QtTest>

#include <memory>

// The remote-desktop worker loop on its own thread, followed through its debug lines: a stop,
// wake-ups, and the destruction of a manager nobody stopped.
class TstKVNCManager : public QObject
{
    Q_OBJECT

private slots:
    void stopRightAfterConstructionEndsTheThread();
    void wakeUpsGiveAtMostOnePassEach();
    void destroyingARunningManagerStopsItsLoop();
};

namespace {

// The manager's thread may still be writing: read a copy.
int vncLineCount(const QString &line)
{
    return int(DebugCollector::linesSoFar().count(line));
}

const QString VncPassLine = QStringLiteral("KVNCManager::run() for+++");
const QString VncExitLine = QStringLiteral("KVNCManager::run() ExitFlag");
const QString VncTerminateLine = QStringLiteral("? terminate VNCManagerThread");

} // namespace

void TstKVNCManager::stopRightAfterConstructionEndsTheThread()
{
    DebugCollector log;
    auto manager = std::make_unique<KVNCManager>();
    QVERIFY(!manager->parent());
    QThread *thread = manager->thread();
    QVERIFY(thread != QThread::currentThread());
    manager->stop();
    QVERIFY(thread->wait(10000));
    QVERIFY(thread->isFinished());
    QCOMPARE(vncLineCount(QStringLiteral("KVNCManager::run()")), 1);
    QCOMPARE(vncLineCount(VncExitLine), 1);
    QVERIFY(vncLineCount(VncPassLine) >= 1);
    // A stopped manager goes without the warning.
    manager.reset();
    QCOMPARE(vncLineCount(VncTerminateLine), 0);
}

void TstKVNCManager::wakeUpsGiveAtMostOnePassEach()
{
    DebugCollector log;
    KVNCManager manager;
    QTRY_VERIFY(vncLineCount(VncPassLine) >= 1);
    const int first = vncLineCount(VncPassLine);
    manager.connectVNC();
    manager.connectVNC();
    manager.stop();
    QVERIFY(manager.thread()->wait(10000));
    // Two wake-ups, and the stop's own wake-up that finds the flag.
    QVERIFY(vncLineCount(VncPassLine) - first <= 3);
    QCOMPARE(vncLineCount(VncExitLine), 1);
    QCOMPARE(log.linesSoFar().last(), VncExitLine);
}

void TstKVNCManager::destroyingARunningManagerStopsItsLoop()
{
    DebugCollector log;
    auto manager = std::make_unique<KVNCManager>();
    QTRY_VERIFY(vncLineCount(VncPassLine) >= 1);
    manager.reset();
    // The warning, then the loop leaving by its own exit: the thread did not end held in its
    // wait (with the mutex taken), it left the loop before it ended.
    const QStringList lines = log.linesSoFar();
    const int warned = int(lines.indexOf(VncTerminateLine));
    QVERIFY(warned >= 0);
    QVERIFY(lines.indexOf(VncExitLine, warned) > warned);
    QCOMPARE(vncLineCount(VncExitLine), 1);
}

ZEL_TEST(TstKVNCManager)
#include "tst_kvncmanager.moc"
