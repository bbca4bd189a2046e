/*
 * Turns the core object's requests for screen widgets into calls on the views object installed in
 * zelGuiNeighbours(), so the core makes no concrete view class itself. The append methods pass
 * their own name as a text key, together with the parent and the profile item, through makeView to
 * ZelViewsBase::makeView, and hand the widget back to the caller. Without an installed views
 * object they return null, so callers must be ready for that. Two widgets are also remembered in
 * members of the core object, the cut chart page and the cut chart view. Removing the tools page
 * goes through the dialogs object instead.
 */
#include <machine/zelcnc.h>

#include <core/kxmlitem.h>
#include <machine/zeldialogsbase.h>
#include <machine/zelguineighbours.h>
#include <machine/zelviewsbase.h>

#include <QWidget>

// Looks up the views object anew on each call, so one installed or taken away later is respected
// without a stale pointer here. The factory text is the only thing that tells the views which
// widget is wanted: a changed spelling still compiles, so it has to stay in step with the names
// the views know.
static QWidget *makeView(const QString &factory, QWidget *parent, KXmlItem *item, int number = 0)
{
    ZelViewsBase *views = zelGuiNeighbours().views;
    return views ? views->makeView(factory, parent, item, number) : nullptr;
}

QWidget *ZelCNC::appendGLView(QWidget *parent, KXmlItem *item)
{
    // Checked before the views are asked, so no GL widget is made while the flag is set. The flag
    // is tested only here; appendView3d does not look at it.
    if (disable_visualisation)
        return nullptr;
    return makeView(QStringLiteral("appendGLView"), parent, item);
}

QWidget *ZelCNC::appendCameraView(QWidget *parent, KXmlItem *item)
{
    return makeView(QStringLiteral("appendCameraView"), parent, item);
}

QWidget *ZelCNC::appendNarcutView(QWidget *parent, KXmlItem *item)
{
    return makeView(QStringLiteral("appendNarcutView"), parent, item);
}

// The number goes to the views as it is, with no range check here. Methods without this parameter
// send makeView's default of 0.
QWidget *ZelCNC::appendNarcutTab(QWidget *parent, KXmlItem *item, int number)
{
    return makeView(QStringLiteral("appendNarcutTab"), parent, item, number);
}

QWidget *ZelCNC::appendKTabView(QWidget *parent, KXmlItem *item, int number)
{
    return makeView(QStringLiteral("appendKTabView"), parent, item, number);
}

QWidget *ZelCNC::appendKTabSheet(QWidget *parent, KXmlItem *item)
{
    return makeView(QStringLiteral("appendKTabSheet"), parent, item);
}

QWidget *ZelCNC::appendFrameView(QWidget *parent, KXmlItem *item)
{
    return makeView(QStringLiteral("appendFrameView"), parent, item);
}

QWidget *ZelCNC::appendRowColumn(QWidget *parent, KXmlItem *item)
{
    return makeView(QStringLiteral("appendRowColumn"), parent, item);
}

QWidget *ZelCNC::appendDxfOpen(QWidget *parent, KXmlItem *item)
{
    return makeView(QStringLiteral("appendDxfOpen"), parent, item);
}

QWidget *ZelCNC::appendDxf2Open(QWidget *parent, KXmlItem *item)
{
    return makeView(QStringLiteral("appendDxf2Open"), parent, item);
}

QWidget *ZelCNC::appendCad3dOpen(QWidget *parent, KXmlItem *item)
{
    return makeView(QStringLiteral("appendCad3dOpen"), parent, item);
}

QWidget *ZelCNC::appendDncOpen(QWidget *parent, KXmlItem *item)
{
    return makeView(QStringLiteral("appendDncOpen"), parent, item);
}

QWidget *ZelCNC::appendCentringView(QWidget *parent, KXmlItem *item)
{
    return makeView(QStringLiteral("appendCentringView"), parent, item);
}

QWidget *ZelCNC::appendRotationView(QWidget *parent, KXmlItem *item)
{
    return makeView(QStringLiteral("appendRotationView"), parent, item);
}

QWidget *ZelCNC::appendRotation2View(QWidget *parent, KXmlItem *item)
{
    return makeView(QStringLiteral("appendRotation2View"), parent, item);
}

QWidget *ZelCNC::appendRotation3View(QWidget *parent, KXmlItem *item)
{
    return makeView(QStringLiteral("appendRotation3View"), parent, item);
}

QWidget *ZelCNC::appendSplitView(QWidget *parent, KXmlItem *item)
{
    return makeView(QStringLiteral("appendSplitView"), parent, item);
}

QWidget *ZelCNC::appendToolsView(QWidget *parent, KXmlItem *item)
{
    return makeView(QStringLiteral("appendToolsView"), parent, item);
}

QWidget *ZelCNC::appendSawCuttingView(QWidget *parent, KXmlItem *item)
{
    return makeView(QStringLiteral("appendSawCuttingView"), parent, item);
}

QWidget *ZelCNC::appendSawAutoView(QWidget *parent, KXmlItem *item)
{
    return makeView(QStringLiteral("appendSawAutoView"), parent, item);
}

QWidget *ZelCNC::appendScopeView(QWidget *parent, KXmlItem *item)
{
    return makeView(QStringLiteral("appendScopeView"), parent, item);
}

QWidget *ZelCNC::appendCutchartsDbList(QWidget *parent, KXmlItem *item)
{
    return makeView(QStringLiteral("appendCutchartsDbList"), parent, item);
}

QWidget *ZelCNC::appendTubeInfoWidget(QWidget *parent, KXmlItem *item)
{
    return makeView(QStringLiteral("appendTubeInfoWidget"), parent, item);
}

QWidget *ZelCNC::appendStatusBarView(QWidget *parent, KXmlItem *item)
{
    return makeView(QStringLiteral("appendStatusBarView"), parent, item);
}

QWidget *ZelCNC::appendSupportView(QWidget *parent, KXmlItem *item)
{
    return makeView(QStringLiteral("appendSupportView"), parent, item);
}

QWidget *ZelCNC::appendRollbackList(QWidget *parent, KXmlItem *item)
{
    return makeView(QStringLiteral("appendRollbackList"), parent, item);
}

QWidget *ZelCNC::appendView3d(QWidget *parent, KXmlItem *item)
{
    return makeView(QStringLiteral("appendView3d"), parent, item);
}

QWidget *ZelCNC::appendTHCScope(QWidget *parent, KXmlItem *item)
{
    return makeView(QStringLiteral("appendTHCScope"), parent, item);
}

QWidget *ZelCNC::appendLogView(QWidget *parent, KXmlItem *item)
{
    return makeView(QStringLiteral("appendLogView"), parent, item);
}

QWidget *ZelCNC::appendTimeView(QWidget *parent, KXmlItem *item)
{
    return makeView(QStringLiteral("appendTimeView"), parent, item);
}

QWidget *ZelCNC::appendReportView(QWidget *parent, KXmlItem *item)
{
    return makeView(QStringLiteral("appendReportView"), parent, item);
}

QWidget *ZelCNC::appendNCList(QWidget *parent, KXmlItem *item)
{
    return makeView(QStringLiteral("appendNCList"), parent, item);
}

QWidget *ZelCNC::appendNCView(QWidget *parent, KXmlItem *item)
{
    return makeView(QStringLiteral("appendNCView"), parent, item);
}

// A non-zero integer `version` asks for the cut chart list page.
QWidget *ZelCNC::appendCutchartView(QWidget *parent, KXmlItem *item)
{
    // Stays false for a null item, since toInt is then not called, and for a missing, empty or
    // non-integer attribute.
    bool ok = false;
    const int version = item ? item->attribute(QStringLiteral("version")).toInt(&ok, 10) : 0;
    // Both tests are needed: "2" gives ok and 2, so the list page; "0" gives ok but 0, and "1.5"
    // gives no ok, so both of these fall through to the single view. A negative number such as
    // "-1" also takes the list page.
    if (ok && version != 0) {
        // This key has an s that the one further down lacks (appendCutchartsView against
        // appendCutchartView); they select different widgets.
        QWidget *page = makeView(QStringLiteral("appendCutchartsView"), parent, item);
        // The member is written only on success, so a failed request leaves an earlier page
        // pointer in place.
        if (page)
            cutchartsPage = page;
        return page;
    }
    QWidget *view = makeView(QStringLiteral("appendCutchartView"), parent, item);
    // Same rule as for the page: null is returned to the caller but never stored over an earlier
    // view.
    if (view)
        cutchartView = view;
    return view;
}

void ZelCNC::removeToolsView()
{
    // Needs the dialogs object, not the views one; with views alone installed the call does
    // nothing.
    if (ZelDialogsBase *dialogs = zelGuiNeighbours().dialogs)
        dialogs->removeToolsView();
}
