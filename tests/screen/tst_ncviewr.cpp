/*
 * Builds ruler views around a fake toolpath view, checks where the layout puts the parts, then
 * emits the fake's signals and reads the resulting scale, offset, step and reference back from the
 * two rulers. A ScopedToolpathViews object has to exist before an NCViewR is made, because the
 * view is looked for in the constructor and stays null without it. The later tests make such
 * widgets through WorkViewBase, using a small page class that also serves as the engine's work
 * screen.
 */
#include "toolpathview.h"

#include <screen/kframewidget.h>
#include <screen/kruler.h>
#include <screen/ncviewr.h>
#include <screen/progresswidget.h>
#include <screen/splitview.h>
#include <screen/workviewbase.h>
#include <screen/zelscreenengine.h>
#include <support/zeltestregistry.h>

#include <QPointer>
#include <QtTest>

// The ruler view's layout and how the toolpath view's signals drive its rulers; the work view's
// split, frame and ruler view builders; the job progress widget hidden through the engine.
class TstNCViewR : public QObject
{
    Q_OBJECT

private slots:
    void layout();
    void signalsDriveRulers();
    void withoutToolpathView();
    void workViewBuilders();
    void engineHidesJobProgress();
};

namespace
{

// An operate screen with the base class's builders and a job progress widget.
class BuildingPage : public WorkViewBase
{
public:
    QWidget *pageWidget() override { return &page; }
    QWidget *appendView(const QString &, QXmlStreamAttributes &) override { return nullptr; }
    void setCentralName(const QString &) override {}
    QWidget *jobProgress() override { return progress; }

    QWidget page;
    // Null stands for a screen without job progress; once a test makes the widget as a child of
    // page, page owns and deletes it.
    ProgressWidget *progress = nullptr;
};

} // namespace

void TstNCViewR::layout()
{
    ScopedToolpathViews views;
    NCViewR framed(nullptr, QStringLiteral("nc-view"));
    QVERIFY(framed.view);
    QCOMPARE(framed.view->objectName(), QStringLiteral("nc-view"));
    QCOMPARE(framed.name, QStringLiteral("nc-view"));
    QCOMPARE(framed.horizontalRuler->vertical, 0);
    QCOMPARE(framed.verticalRuler->vertical, 1);
    framed.resize(620, 420);
    framed.show();
    // The rulers take 20 pixels at the left and the bottom: 620 - 20 = 600 wide and 420 - 20 = 400
    // high. The layout may settle only after the show, hence the wait.
    QTRY_COMPARE(framed.view->geometry(), QRect(20, 0, 600, 400));
    QCOMPARE(framed.horizontalRuler->geometry(), QRect(20, 400, 600, 20));
    QCOMPARE(framed.verticalRuler->geometry(), QRect(0, 0, 20, 400));

    // The rulers handed to the view, horizontal first.
    auto *view = qobject_cast<FakeToolpathView *>(framed.view);
    QVERIFY(view);
    QCOMPARE(view->horizontal, framed.horizontalRuler);
    QCOMPARE(view->vertical, framed.verticalRuler);
}

void TstNCViewR::signalsDriveRulers()
{
    ScopedToolpathViews views;
    NCViewR framed(nullptr, QStringLiteral("nc-view"));
    framed.resize(620, 420);
    framed.show();
    // The step depends on the height, so the layout must have settled before the first signal.
    QTRY_COMPARE(framed.verticalRuler->height(), 400);
    auto *view = qobject_cast<FakeToolpathView *>(framed.view);
    KRuler *vertical = framed.verticalRuler;
    KRuler *horizontal = framed.horizontalRuler;

    // 400 / 2 = 200 units high: step 50 (index 7) for both.
    emit view->scaleChanged(2);
    QCOMPARE(framed.scale, 2.0);
    QCOMPARE(vertical->scale, 2.0);
    QCOMPARE(vertical->stepIndex, 7);
    QCOMPARE(horizontal->scale, 2.0);
    QCOMPARE(horizontal->stepIndex, 7);
    // The view is 600 pixels wide, so 600 / 2 = 300 units.
    QCOMPARE(horizontal->length, 300.0);

    // 400 / 4 = 100 units: step 20 (index 8); the vertical ruler's origin is the negated y.
    emit view->viewportChanged(10, 30, 4);
    QCOMPARE(framed.offsetX, 10.0);
    QCOMPARE(framed.offsetY, 30.0);
    QCOMPARE(framed.scale, 4.0);
    QCOMPARE(vertical->offset, -30.0);
    QCOMPARE(vertical->scale, 4.0);
    QCOMPARE(vertical->stepIndex, 8);
    QCOMPARE(horizontal->offset, 10.0);
    QCOMPARE(horizontal->scale, 4.0);
    QCOMPARE(horizontal->stepIndex, 8);

    emit view->mouseChanged(3.5, -7.25);
    QCOMPARE(horizontal->reference, 3.5);
    // Unlike the offset above, the mouse's y reaches the vertical ruler with its sign kept.
    QCOMPARE(vertical->reference, -7.25);
}

void TstNCViewR::withoutToolpathView()
{
    NCViewR framed(nullptr, QStringLiteral("nc-view"));
    QVERIFY(!framed.view);
    framed.resize(620, 420);
    framed.show();
    QTRY_COMPARE(framed.verticalRuler->geometry(), QRect(0, 0, 20, 400));
    // The slot is called directly, as there is no view to emit the signal; 400 / 2 = 200 units
    // still gives index 7.
    framed.scaleChanged(2);
    QCOMPARE(framed.verticalRuler->stepIndex, 7);
}

void TstNCViewR::workViewBuilders()
{
    ScopedToolpathViews views;
    BuildingPage work;
    // The guarded pointer turns null when the widget is deleted, which shows below that the
    // replacement deletes the old view at once, with no event loop run.
    QPointer<QWidget> first = work.appendNCView(&work.page, nullptr);
    auto *framed = qobject_cast<NCViewR *>(first.data());
    QVERIFY(framed);
    QCOMPARE(framed->name, QStringLiteral("nc-view"));
    QCOMPARE(framed->parentWidget(), &work.page);
    QCOMPARE(qobject_cast<FakeToolpathView *>(framed->view)->workviewSetUps, 1);
    // A second ruler view replaces the first.
    QWidget *second = work.appendNCView(&work.page, nullptr);
    QVERIFY(first.isNull());
    QCOMPARE(work.ncViewR.data(), second);

    QWidget *split = work.appendSplitView(&work.page, nullptr);
    QVERIFY(qobject_cast<SplitView *>(split));
    QCOMPARE(work.splitViews.size(), 1);
    QCOMPARE(work.splitViews.first().data(), split);

    auto *frame = qobject_cast<KFrameWidget *>(work.appendFrameView(&work.page, nullptr, 0));
    QVERIFY(frame);
    QCOMPARE(frame->parentWidget(), &work.page);
}

void TstNCViewR::engineHidesJobProgress()
{
    ZelScreenEngine engine;
    QVERIFY(!engine.hasWorkScreen());
    // Without a work screen the call must simply return.
    engine.hideJobProgress();

    BuildingPage work;
    engine.setWorkView(&work);
    QVERIFY(engine.hasWorkScreen());
    engine.hideJobProgress(); // none yet
    // Made before the page is shown, so that it becomes visible together with its parent.
    work.progress = new ProgressWidget(&work.page);
    work.page.show();
    QVERIFY(work.progress->isVisible());
    engine.hideJobProgress();
    QVERIFY(work.progress->isHidden());
    // Locals are destroyed in reverse order, work before engine, so the engine is detached while
    // the page still exists.
    engine.setWorkView(nullptr);
}

ZEL_TEST(TstNCViewR)
#include "tst_ncviewr.moc"
