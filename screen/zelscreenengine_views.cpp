/*
 * Builds the widgets of the work view from a factory name, and passes the loading of a STEP chuck
 * to a function registered from outside. makeView() matches the name, lets the work view create
 * the widget, and then may give it a size and show it through the two small helpers. List and NC
 * views marked for the editor are made by the editor instead, although a work view must still
 * exist. The chuck loader is shared by the whole program and has to be set before a load request
 * can have an effect.
 */
#include <screen/zelscreenengine.h>

#include <core/kxmlitem.h>
#include <screen/nceditorbase.h>
#include <screen/workviewbase.h>

#include <QWidget>

namespace
{

// Accepts null, so makeView() can pass on the result of a factory that made nothing.
void shown(QWidget *view)
{
    if (view)
        view->show();
}

// The size is set before the view is shown, so it does not first appear at another size. Null is
// accepted, as in shown().
void fixed(QWidget *view, int width, int height)
{
    if (!view)
        return;
    view->setFixedSize(width, height);
    view->show();
}

// A static inside the function is constructed at the first call, so a loader may be registered
// during program start without depending on the order in which static objects are built. It starts
// out empty.
ZelScreenEngine::StepChuckLoader &stepChuckLoader()
{
    static ZelScreenEngine::StepChuckLoader loader;
    return loader;
}

} // namespace

// Replaces the loader set before; there is one for all engine objects and not one for each.
void ZelScreenEngine::setSTEPChuckLoader(StepChuckLoader loader)
{
    stepChuckLoader() = std::move(loader);
}

void ZelScreenEngine::loadSTEPChuck(const QString &name)
{
    // The first call reaches the stored function and tests it, the second pair of brackets runs
    // it. Until a loader is registered the request is dropped without a message.
    if (stepChuckLoader())
        stepChuckLoader()(name);
}

void ZelScreenEngine::hideJobProgress()
{
    if (!m_work)
        return;
    if (QWidget *progress = m_work->jobProgress())
        progress->hide();
}

// Returns null when there is no work view, when the name matches no branch, or when the chosen
// view was not made, so the caller has to test the result. `item` may be null in the branches that
// only test it for a default size. `number` is used by appendNarcutTab and appendKTabView alone.
QWidget *ZelScreenEngine::makeView(const QString &factory, QWidget *parent, KXmlItem *item,
                                   int number)
{
    WorkViewBase *work = m_work;
    if (!work)
        return nullptr;
    QWidget *view = nullptr;
    if (factory == QLatin1String("appendGLView")) {
        view = work->appendGLView(parent, item);
        // Fixed at 400 x 400 with or without an item, unlike the centring view, which takes that
        // size only when no item came with it.
        fixed(view, 400, 400);
    } else if (factory == QLatin1String("appendCameraView")) {
        view = work->appendCameraView(parent, item);
    } else if (factory == QLatin1String("appendNarcutView")) {
        // The Narcut and KTab views each have two names for one maker: one name passes 0, the
        // other passes the caller's number.
        view = work->appendNarcutView(parent, item, 0);
    } else if (factory == QLatin1String("appendNarcutTab")) {
        view = work->appendNarcutView(parent, item, number);
    } else if (factory == QLatin1String("appendKTabView")) {
        view = work->appendKTabView(parent, item, number);
    } else if (factory == QLatin1String("appendKTabSheet")) {
        view = work->appendKTabView(parent, item, 0);
    } else if (factory == QLatin1String("appendFrameView")) {
        view = work->appendFrameView(parent, item, 0);
    } else if (factory == QLatin1String("appendRowColumn")) {
        view = work->appendRowColumn(parent, item);
    } else if (factory == QLatin1String("appendDxfOpen")) {
        view = work->appendDxfOpen(parent, item);
    } else if (factory == QLatin1String("appendDxf2Open")) {
        view = work->appendDxf2Open(parent, item);
    } else if (factory == QLatin1String("appendCad3dOpen")) {
        view = work->appendCad3dOpen(parent, item);
    } else if (factory == QLatin1String("appendDncOpen")) {
        view = work->appendDncOpen(parent, item);
    } else if (factory == QLatin1String("appendCentringView")) {
        view = work->appendCentringView(parent, item);
        // Without an item there is no layout description to go by, so the view takes a default
        // size and is shown here. With an item it is returned without either step.
        if (!item)
            fixed(view, 400, 400);
    } else if (factory == QLatin1String("appendRotationView")) {
        view = work->appendRotationView(parent, item);
        if (!item)
            fixed(view, 300, 60);
    } else if (factory == QLatin1String("appendRotation2View")) {
        view = work->appendRotation2View(parent, item);
    } else if (factory == QLatin1String("appendRotation3View")) {
        view = work->appendRotation3View(parent, item);
    } else if (factory == QLatin1String("appendSplitView")) {
        view = work->appendSplitView(parent, item);
    } else if (factory == QLatin1String("appendToolsView")) {
        view = work->appendToolsView(parent, item);
    } else if (factory == QLatin1String("appendSawCuttingView")) {
        view = work->appendSawCuttingView(parent, item);
        if (!item)
            fixed(view, 300, 60);
    } else if (factory == QLatin1String("appendSawAutoView")) {
        view = work->appendSawAutoView(parent, item);
        if (!item)
            fixed(view, 300, 60);
    } else if (factory == QLatin1String("appendScopeView")) {
        view = work->appendScopeView(parent, item);
    } else if (factory == QLatin1String("appendCutchartsDbList")) {
        view = work->appendCutchartsDbList(parent, item);
    } else if (factory == QLatin1String("appendTubeInfoWidget")) {
        view = work->appendTubeInfoWidget(parent, item);
    } else if (factory == QLatin1String("appendStatusBarView")) {
        view = work->appendStatusBarView(parent, item);
    } else if (factory == QLatin1String("appendSupportView")) {
        view = work->appendSupportView(parent, item);
    } else if (factory == QLatin1String("appendRollbackList")) {
        view = work->appendRollbackList(parent, item);
        shown(view);
    } else if (factory == QLatin1String("appendView3d")) {
        view = work->appendView3d(parent, item);
        shown(view);
    } else if (factory == QLatin1String("appendTHCScope")) {
        view = work->appendTHCScope(parent, item);
        shown(view);
    } else if (factory == QLatin1String("appendLogView")) {
        view = work->appendLogView(parent, item);
        shown(view);
    } else if (factory == QLatin1String("appendTimeView")) {
        view = work->appendTimeView(parent, item);
        shown(view);
    } else if (factory == QLatin1String("appendReportView")) {
        view = work->appendReportView(parent, item);
        fixed(view, 400, 400);
        // fixed() tests for null itself, but move() is called directly and needs its own test.
        if (view)
            view->move(300, 300);
    } else if (factory == QLatin1String("appendCutchartsView")) {
        view = work->appendCutchartsView(parent, item);
    } else if (factory == QLatin1String("appendCutchartView")) {
        view = work->appendCutchartView(parent, item);
        if (!item)
            fixed(view, 300, 60);
    } else if (factory == QLatin1String("appendNCList")) {
        // A non-empty "editor" attribute sends the request to the editor, and its view is returned
        // at once, without the height and show() below. With the attribute set but no editor, the
        // result is null and the work view is not tried.
        if (item && !item->attribute(QStringLiteral("editor")).isEmpty())
            return m_editor ? m_editor->appendNCListView(parent) : nullptr;
        view = work->appendNCList(parent);
        if (view) {
            view->setFixedHeight(40);
            view->show();
        }
    } else if (factory == QLatin1String("appendNCView")) {
        // Same choice as for the list: the editor's own view is returned as it is, while the work
        // view's is shown here.
        if (item && !item->attribute(QStringLiteral("editor")).isEmpty())
            return m_editor ? m_editor->appendNCView(item) : nullptr;
        view = work->appendNCView(parent, item);
        shown(view);
    }
    return view;
}
