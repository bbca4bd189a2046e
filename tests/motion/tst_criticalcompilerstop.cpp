// The critical compiler stop flag between the compiler thread and the core object.
#include <motion/criticalcompilerstop.h>
#include <support/zeltestregistry.h>

#include <QThread>
#include <QtTest>
#include <memory>

class TstCriticalCompilerStop : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function, even a failed one, so a code left in the shared
    // flag cannot reach the next test.
    void cleanup() { clearCriticalCompilerStop(); }
    void setReadClear();
    void takeClears();
    void codeFromAnotherThread();
};

void TstCriticalCompilerStop::setReadClear()
{
    clearCriticalCompilerStop();
    QCOMPARE(criticalCompilerStop(), 0);
    // A rapid fault of axis 2: 256 x 2 + 9.
    setCriticalCompilerStop(521);
    QCOMPARE(criticalCompilerStop(), 521);
    // Reading again gives the same code: a plain read does not use it up, unlike the take.
    QCOMPARE(criticalCompilerStop(), 521);
    clearCriticalCompilerStop();
    QCOMPARE(criticalCompilerStop(), 0);
}

void TstCriticalCompilerStop::takeClears()
{
    setCriticalCompilerStop(6);
    QCOMPARE(takeCriticalCompilerStop(), 6);
    QCOMPARE(criticalCompilerStop(), 0);
    QCOMPARE(takeCriticalCompilerStop(), 0);
}

void TstCriticalCompilerStop::codeFromAnotherThread()
{
    clearCriticalCompilerStop();
    std::unique_ptr<QThread> compiler(QThread::create([] { setCriticalCompilerStop(2); }));
    compiler->start();
    // Polled, because start() may return before the lambda has run and the flag could still be 0.
    QTRY_COMPARE(criticalCompilerStop(), 2);
    // A QThread must have finished before the unique_ptr deletes it.
    QVERIFY(compiler->wait(10000));
    QCOMPARE(takeCriticalCompilerStop(), 2);
}

ZEL_TEST(TstCriticalCompilerStop)
#include "tst_criticalcompilerstop.moc"
