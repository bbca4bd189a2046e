// The 2D view of the work screen on the controller simulator over UDP on 127.0.0.1: the
// position decoder's reports reach the view through the work screen's slot.
#include "../machine/jobrig.h"

#include <app/workview.h>
#include <support/zeltestregistry.h>
#include <views/ncview.h>

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// Within two steps of 1000 steps/mm.
static const double Tolerance = 0.002;

class TstNCViewRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cursorFollowsDirectMove();
    void traceFollowsJobRun();

private:
    QTemporaryDir m_home;
    QByteArray m_savedHome;
};

void TstNCViewRun::initTestCase()
{
    Q_INIT_RESOURCE(zelcnc);
    NCView::registerFactory();
}

void TstNCViewRun::init()
{
    m_savedHome = qgetenv("HOME");
    qputenv("HOME", m_home.path().toLocal8Bit());
}

void TstNCViewRun::cleanup()
{
    qputenv("HOME", m_savedHome);
}

void TstNCViewRun::cursorFollowsDirectMove()
{
    JobRig rig;
    QVERIFY(QTest::qWaitFor([&rig] { return rig.linkUp(); }, 20000));
    JobCore &cnc = rig.cnc;
    WorkView page;
    page.appendNCView(&page, nullptr);
    auto *view = qobject_cast<NCView *>(page.ncViewWidget());
    QVERIFY(view);
    connect(cnc.devDrive(), QOverload<ZelXPoint, uint32_t, int>::of(&DevDrive::positionChanged),
            &page, &WorkView::positionChanged);
    page.resize(600, 400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    // The MDI road: the line runs as a direct program.
    QStringList lines{"G90 G0 X10"};
    QVERIFY(cnc.directRun(&lines));
    QTRY_VERIFY_WITH_TIMEOUT(cnc.statuses().contains(2), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(cnc.workStatus(), 0, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(cnc.devDrive()->machinePosition().x - 10) <= Tolerance, 10000);
    // The last report may be held back by the redraw limit: its timer draws it.
    const auto programPoint = [view] { return view->cursorPos - view->viewWorkOffset; };
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(programPoint().x() - 10) <= Tolerance, 5000);
    QVERIFY(qAbs(programPoint().y()) <= Tolerance);
    QVERIFY(!view->positionTimer.isActive());
}

// The job shown as the work screen shows a loading job, run to its end: the trace is drawn
// along what was cut, and the cursor stands at the end.
void TstNCViewRun::traceFollowsJobRun()
{
    ScopedMainJob job;
    QVERIFY(job.load("G90 G0 X10 Y10\nG1 X60 F3000\nG1 Y40\nM30\n"));
    JobRig rig;
    QVERIFY(QTest::qWaitFor([&rig] { return rig.linkUp(); }, 20000));
    JobCore &cnc = rig.cnc;
    WorkView page;
    page.appendNCView(&page, nullptr);
    auto *view = qobject_cast<NCView *>(page.ncViewWidget());
    QVERIFY(view);
    connect(cnc.devDrive(), QOverload<ZelXPoint, uint32_t, int>::of(&DevDrive::positionChanged),
            &page, &WorkView::positionChanged);
    page.resize(600, 400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.changeProgramL(&job.job, false);

    cnc.clearRun();
    QVERIFY(rig.start());
    QTRY_VERIFY_WITH_TIMEOUT(cnc.ends().contains(QStringLiteral("stopProgram(28)")), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(cnc.workStatus(), 0, 10000);
    const auto programPoint = [view] { return view->cursorPos - view->viewWorkOffset; };
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(programPoint().x() - 60) <= Tolerance &&
                                 qAbs(programPoint().y() - 40) <= Tolerance,
                             5000);
    // The trace follows the job's records up to the line the machine reached: the cut along
    // Y 10 from X 10 to X 60 is painted on the trace layer.
    QVERIFY(view->traceProgram);
    QVERIFY(!view->tracePaths.isEmpty());
    const QImage &trace = view->firstLayer(NCViewLayer::Trace)->image;
    const QPointF along = view->pixelOf(QPointF(35, 10) - view->viewWorkOffset);
    QVERIFY2(qAlpha(trace.pixel(along.toPoint())) > 0,
             qPrintable(QStringLiteral("%1 %2").arg(along.x()).arg(along.y())));
    const QPointF away = view->pixelOf(QPointF(35, 25) - view->viewWorkOffset);
    QCOMPARE(qAlpha(trace.pixel(away.toPoint())), 0);
}

ZEL_TEST(TstNCViewRun)
#include "tst_ncview_run.moc"
