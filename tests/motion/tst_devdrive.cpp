// The position feedback as the interpreter reads it: board state, work position, start clock,
// run kind, and the delayed position save.
#include <motion/devdrive.h>
#include <support/fakecorebase.h>
#include <support/zeltestregistry.h>

#include <QThread>
#include <QtTest>
#include <atomic>

// Drives a DevDrive through its setters alone and reads the results back through its getters, with
// no packet decoded. Where the machine type or the delayed save matters, a FakeCoreBase installed
// by ScopedCoreObject supplies the settings and records the requests. The last test shares one
// drive between two threads to check that a read and a write of the work position exclude each
// other.
class TstDevDrive : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void workPositionOnALathe_data();
    void workPositionOnALathe();
    void changedMachinePositionIsSavedLater();
    void startClockRestarts();
    void workPositionIsCopiedWhole();
};

void TstDevDrive::construction()
{
    DevDrive drive;
    QCOMPARE(drive.code(), 8);
    QCOMPARE(drive.runKind.load(), 0);
    QCOMPARE(drive.machinePosition(), ZelXPoint());
    QCOMPARE(drive.wposition2(), ZelXPoint());
    QVERIFY(drive.parent() == nullptr);
    drive.setBoardState(3);
    QCOMPARE(drive.code(), 3);
}

void TstDevDrive::workPositionOnALathe_data()
{
    QTest::addColumn<int>("machine");
    QTest::addColumn<bool>("diameter");
    QTest::addColumn<double>("x");
    QTest::newRow("lathe in diameter mode: the radius") << 1 << true << 20.0;
    QTest::newRow("lathe in radius mode") << 1 << false << 40.0;
    QTest::newRow("mill, diameter setting ignored") << 0 << true << 40.0;
}

void TstDevDrive::workPositionOnALathe()
{
    QFETCH(int, machine);
    QFETCH(bool, diameter);
    QFETCH(double, x);
    FakeCoreBase core;
    core.machine = machine;
    core.xDiameter = diameter;
    ScopedCoreObject scope(&core);
    DevDrive drive;
    drive.setWorkPosition(ZelXPoint(40, 5, -3));
    QCOMPARE(drive.wposition2(), ZelXPoint(x, 5, -3));
}

void TstDevDrive::changedMachinePositionIsSavedLater()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    DevDrive drive;
    drive.setMachinePosition(ZelXPoint(1, 2, 3));
    // Repeating the same point must request no save, so three calls leave two delays of 2000.
    drive.setMachinePosition(ZelXPoint(1, 2, 3));
    drive.setMachinePosition(ZelXPoint(1, 2, 4));
    QCOMPARE(core.positionSaveDelays, (QVector<int>{2000, 2000}));
    QCOMPARE(drive.machinePosition(), ZelXPoint(1, 2, 4));
}

void TstDevDrive::startClockRestarts()
{
    DevDrive drive;
    // The clock has to pass 200 first; otherwise the check below 200 would hold even if
    // refreshStartTime did nothing.
    QTRY_VERIFY(drive.startElapsed() >= 200);
    drive.refreshStartTime();
    QVERIFY(drive.startElapsed() < 200);
    QVERIFY(drive.startElapsed() >= 0);
}

void TstDevDrive::workPositionIsCopiedWhole()
{
    // The interpreter thread reads while the GUI thread writes: every copy is one written
    // position, never a mix of two.
    DevDrive drive;
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    QThread *reader = QThread::create([&] {
        while (!done) {
            const ZelXPoint p = drive.wposition2();
            // The writer gives all eight coordinates the same n, so one that differs from x comes
            // from another write.
            for (int i = 1; i < 8; ++i)
                if (p.get(i) != p.x)
                    ++torn;
        }
    });
    reader->start();
    for (int n = 0; n < 20000; ++n) {
        ZelXPoint p;
        for (int i = 0; i < 8; ++i)
            p.set(i, n);
        drive.setWorkPosition(p);
    }
    // The reader loops until this is set, and its lambda refers to locals of this function, so it
    // must end before they go.
    done = true;
    reader->wait();
    delete reader;
    QCOMPARE(torn.load(), 0);
}

ZEL_TEST(TstDevDrive)
#include "tst_devdrive.moc"
