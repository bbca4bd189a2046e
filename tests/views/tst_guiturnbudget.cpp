// The GUI thread's turn budget: each slice's step cut to what is left of the turn, the least
// slice, the turn opened by the first slice after the dispatcher's signals, and no budget
// before the application installs it.
#include <support/zeltestregistry.h>
#include <views/guiturnbudget.h>

#include <QCoreApplication>
#include <QtTest>

class TstGuiTurnBudget : public QObject
{
    Q_OBJECT

    qint64 now = 1000;

private slots:
    void init()
    {
        now = 1000;
        GuiTurnBudget::setClock([this] { return now; });
    }
    void cleanup()
    {
        GuiTurnBudget::setEnabled(false);
        GuiTurnBudget::setClock(nullptr);
    }

    void withoutTheBudgetEverySliceGetsItsStep()
    {
        GuiTurnBudget::setEnabled(false);
        QVERIFY(!GuiTurnBudget::installed());
        QCOMPARE(GuiTurnBudget::sliceMs(10), qint64(10));
        now += 100;
        QCOMPARE(GuiTurnBudget::sliceMs(20), qint64(20));
    }

    void slicesShareTheTurn_data()
    {
        QTest::addColumn<qint64>("spent");
        QTest::addColumn<qint64>("step");
        QTest::addColumn<qint64>("expected");
        // The turn is 20 ms; a slice gets at least 2 ms and never more than its own step.
        QTest::newRow("turn begun, small step") << qint64(0) << qint64(10) << qint64(10);
        QTest::newRow("turn begun, long step") << qint64(0) << qint64(30) << qint64(20);
        QTest::newRow("13 ms spent") << qint64(13) << qint64(10) << qint64(7);
        QTest::newRow("19 ms spent") << qint64(19) << qint64(10) << qint64(2);
        QTest::newRow("turn spent") << qint64(30) << qint64(10) << qint64(2);
        QTest::newRow("step below the least slice") << qint64(30) << qint64(1) << qint64(1);
    }

    void slicesShareTheTurn()
    {
        QFETCH(qint64, spent);
        QFETCH(qint64, step);
        QFETCH(qint64, expected);
        GuiTurnBudget::setEnabled(true);
        // The first slice opens the turn.
        QCOMPARE(GuiTurnBudget::sliceMs(10), qint64(10));
        now += spent;
        QCOMPARE(GuiTurnBudget::sliceMs(step), expected);
    }

    void aNewTurnCountsFromItsFirstSlice()
    {
        GuiTurnBudget::setEnabled(true);
        GuiTurnBudget::sliceMs(10);
        now += 19;
        QCOMPARE(GuiTurnBudget::sliceMs(10), qint64(2));
        // The dispatcher woke: the time until the next slice (an idle wait) is not counted.
        GuiTurnBudget::endTurn();
        now += 500;
        QCOMPARE(GuiTurnBudget::sliceMs(10), qint64(10));
        now += 13;
        QCOMPARE(GuiTurnBudget::sliceMs(10), qint64(7));
    }

    void installedTheDispatcherEndsEachTurn()
    {
        GuiTurnBudget::install();
        QVERIFY(GuiTurnBudget::installed());
        GuiTurnBudget::sliceMs(10);
        now += 19;
        QCOMPARE(GuiTurnBudget::sliceMs(10), qint64(2));
        // One pass of the event loop.
        QCoreApplication::processEvents();
        QCOMPARE(GuiTurnBudget::sliceMs(10), qint64(10));
    }
};

ZEL_TEST(TstGuiTurnBudget)
#include "tst_guiturnbudget.moc"
