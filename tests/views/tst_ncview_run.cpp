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

ZEL_TEST(TstNCViewRun)
#include "tst_ncview_run.moc"
