// The work screen's item-based factories, called by the core object's view factories with the
// panel being filled as parent and its item. "Replace" deletes the kept view of the kind first.
#include <app/workview.h>

#include <cam/gui/flipwidget.h>
#include <cam/gui/ksawcutting.h>
#include <cam/gui/ksawcuttingauto.h>
#include <cam/gui/rotation3view.h>
#include <cam/gui/rotationview.h>
#include <cam/gui/srowcolumnnesting.h>
#include <core/gui/czelcolorcode.h>
#include <core/kxmlitem.h>
#include <core/numeric.h>
#include <devices/rollbacklist.h>
#include <machine/zelcnc.h>
#include <machine/zelguineighbours.h>
#include <measure/cameraview.h>
#include <measure/centringwizard.h>
#include <measure/capture/cvcapture.h>
#include <nc/zeljob.h>
#include <process/gui/kcutchartscombobox.h>
#include <process/gui/kcutchartview.h>
#include <screen/messagewidget.h>
#include <screen/modelwidgetbase.h>
#include <screen/ncviewr.h>
#include <screen/reportwidget.h>
#include <screen/statusbar.h>
#include <screen/thcscope.h>
#include <screen/timewidget.h>
#include <screen/zelscope.h>
#include <screen/zelscreenengine.h>
#include <process/gui/ktabcutchart.h>
#include <settings/ktabsupport.h>
#include <settings/ktoolsview.h>
#include <tube/view3d.h>
#include <views/modelwidget.h>
#include <views/nclistview.h>

#include <QDebug>

namespace
{

// The screen's button width (the interface's "buttonsize-x", 80 without a core object).
int buttonWidth()
{
    ZelCNC *cnc = zelCore();
    return cnc ? cnc->button_size_x : 80;
}

// The kept view of a kind deleted and the new one kept.
template <typename View> View *replaced(QPointer<View> &kept, View *made)
{
    // The caller's new expression is evaluated before this body runs, so the old and the new view
    // exist together until this delete. On a first build `kept` is null and the delete does
    // nothing.
    delete kept.data();
    kept = made;
    return made;
}

} // namespace

// A null item is treated as one without `bgColor`. A ZelItemsWidget is told the colour even when
// it is empty, while the palette of the view changes only for a non-empty one.
void WorkView::applyBackground(QWidget *view, KXmlItem *item)
{
    const QString colour =
        getCodeColor(item ? item->attribute(QStringLiteral("bgColor")) : QString());
    if (auto *panel = qobject_cast<ZelItemsWidget *>(view))
        panel->setBgColor(colour);
    if (colour.isEmpty())
        return;
    QPalette palette = view->palette();
    palette.setBrush(QPalette::All, view->backgroundRole(), QBrush(QColor(colour)));
    view->setPalette(palette);
    // A child widget does not paint its background brush by itself; without this flag the new
    // brush would not show.
    view->setAutoFillBackground(true);
}

void WorkView::parseWidgetAttributes(QWidget *widget, KXmlItem *item)
{
    if (!widget || !item)
        return;
    // Starts from the widget's own font, so an attribute that is absent or unreadable leaves that
    // property as it was.
    QFont font = widget->font();
    int size = 0;
    if (readDecimalInt(item->attribute(QStringLiteral("fontSize")), size) && size > 0)
        font.setPixelSize(size);
    const QString family = item->attribute(QStringLiteral("fontFamily"));
    if (!family.isEmpty())
        font.setFamily(family);
    const QString style = item->attribute(QStringLiteral("fontStyle"));
    if (!style.isEmpty()) {
        // A style that is present sets both weight and slant: "bold italic" gives 75 and italic,
        // "italic" alone gives 50 and italic, so an earlier bold is taken back.
        font.setWeight(style.contains(QLatin1String("bold")) ? 75 : 50);
        font.setItalic(style.contains(QLatin1String("italic")));
    }
    widget->setFont(font);
    int height = 0;
    if (readDecimalInt(item->attribute(QStringLiteral("height")), height))
        widget->setFixedHeight(height);
}

QWidget *WorkView::appendNCView(QWidget *parent, KXmlItem *item)
{
    // The base class builds the frame. A null frame, or one that is not an NCViewR, sets twoDView
    // to null, and ncView() then returns null to the methods that forward to the 2D view.
    QWidget *frame = WorkViewBase::appendNCView(parent, item);
    // The 2D view follows the kept frame.
    twoDView = qobject_cast<NCViewR *>(frame) ? static_cast<NCViewR *>(frame)->view : nullptr;
    return frame;
}

void WorkView::setPreview(QWidget *widget)
{
    // The old widget is remembered first, the pointer is swapped under the lock, and the delete
    // comes after the lock is released. A thread that takes the lock therefore finds the new
    // preview or null, not one being destroyed, and the widget's destructor does not run with the
    // lock held.
    QWidget *old = preview.data();
    if (auto *engine = dynamic_cast<ZelScreenEngine *>(zelGuiNeighbours().screens)) {
        QMutexLocker locker(&engine->workViewLock());
        preview = widget;
    } else {
        preview = widget;
    }
    delete old;
}

QWidget *WorkView::appendGLView(QWidget *parent, KXmlItem *item)
{
    // The old preview goes before the check below, so a profile that disables visualisation ends
    // with none, and before the new one is built, so the two do not overlap.
    setPreview(nullptr);
    ZelCNC *cnc = zelCore();
    if (cnc && cnc->disable_visualisation)
        return nullptr;
    setPreview(newModelWidget(parent));
    if (ModelWidgetBase *model = modelView()) {
        if (zelcnc && zelcnc->machineType() == 1)
            model->setModeLathe(true);
    }
    // newModelWidget() is virtual and may return another class; only a ModelWidget reads its
    // settings from the item. This comes after the lathe mode is set.
    if (auto *model = qobject_cast<ModelWidget *>(preview.data()); model && item)
        model->parseXmlItem(item);
    if (cnc)
        cnc->updateAxesVisualisationEnable();
    return preview;
}

QWidget *WorkView::appendView3d(QWidget *parent, KXmlItem *item)
{
    // View3d is a global, not a pointer of this page, so building a tube view here also removes
    // one built by another page. The delete must come before the assignment: the old view clears
    // the global as it goes and could otherwise wipe the new pointer.
    delete View3d;
    View3d = new View3D(parent, item);
    View3d->addSelf();
    return View3d;
}

QWidget *WorkView::appendTHCScope(QWidget *parent, KXmlItem *item)
{
    return replaced(thcScope, new THCScope(parent, item));
}

QWidget *WorkView::appendNCList(QWidget *parent)
{
    auto *list = replaced(lineList, new NCListView(parent));
    // The list gets the job that is current at this moment.
    list->job = KJob;
    // Qt drops this connection when the list is destroyed, so rebuilding the list does not leave
    // the old one receiving line numbers.
    if (ZelCNC *cnc = zelCore())
        connect(cnc, &ZelCNC::newNCline, list, qOverload<int>(&NCListView::selectLine));
    return list;
}

QWidget *WorkView::appendRollbackList(QWidget *parent, KXmlItem *item)
{
    return replaced(rollbackList, new RollbackList(parent, item));
}

QWidget *WorkView::appendLogView(QWidget *parent, KXmlItem *item)
{
    auto *view = replaced(logView, new MessageWidget(parent, 0, item));
    parseWidgetAttributes(view, item);
    return view;
}

QWidget *WorkView::appendTimeView(QWidget *parent, KXmlItem *item)
{
    // The old view is deleted before the new one is constructed, the reverse of the order in
    // replaced().
    delete timeView.data();
    timeView = new TimeWidget(parent, item);
    parseWidgetAttributes(timeView, item);
    return timeView;
}

QWidget *WorkView::appendReportView(QWidget *parent, KXmlItem *item)
{
    auto *view = replaced(reportView, new ReportWidget(parent));
    parseWidgetAttributes(view, item);
    return view;
}

QWidget *WorkView::appendSupportView(QWidget *parent, KXmlItem *item)
{
    auto *view = replaced(supportPage, new KTabSupport(parent));
    parseWidgetAttributes(view, item);
    return view;
}

QWidget *WorkView::appendStatusBarView(QWidget *parent, KXmlItem *item)
{
    delete statusBar.data();
    statusBar = new StatusBar(parent, item);
    parseWidgetAttributes(statusBar, item);
    return statusBar;
}

QWidget *WorkView::appendCentringView(QWidget *parent, KXmlItem *item)
{
    return replaced(centringView, new CentringWizard(parent, buttonWidth(), item));
}

QWidget *WorkView::appendRotationView(QWidget *parent, KXmlItem *item)
{
    return replaced(rotationView, new RotationView(parent, buttonWidth(), item));
}

// Same view built from the attributes of a layout element instead of an item. Both overloads keep
// it in rotationView, so whichever runs later replaces the other's view.
QWidget *WorkView::appendRotationView(QWidget *parent, QXmlStreamAttributes &attributes)
{
    return replaced(rotationView, new RotationView(parent, buttonWidth(), attributes));
}

// Kept in flipView, apart from rotationView and rotation3View, so building one of the three leaves
// the other two alone.
QWidget *WorkView::appendRotation2View(QWidget *parent, KXmlItem *item)
{
    return replaced(flipView, new FlipWidget(parent, item));
}

QWidget *WorkView::appendRotation3View(QWidget *parent, KXmlItem *item)
{
    return replaced(rotation3View, new Rotation3View(parent, item));
}

QWidget *WorkView::appendSawCuttingView(QWidget *parent, KXmlItem *item)
{
    return replaced(sawView, new KSawCutting(parent, item));
}

QWidget *WorkView::appendSawAutoView(QWidget *parent, KXmlItem *)
{
    return replaced(sawAutoView, new KSawCuttingAuto(parent));
}

QWidget *WorkView::appendCutchartView(QWidget *parent, KXmlItem *item)
{
    return replaced(cutchartView, new KCutchartView(parent, item));
}

// Kept apart from cutchartView, so the page and the single cutchart view can exist side by side.
QWidget *WorkView::appendCutchartsView(QWidget *parent, KXmlItem *item)
{
    return replaced(cutchartPage, new KTabCutchart(parent, item));
}

QWidget *WorkView::appendToolsView(QWidget *parent, KXmlItem *item)
{
    auto *view = replaced(toolsView, new KToolsView(parent, item));
    qDebug() << "WorkView::appendToolsView(QWidget *parent, KXmlItem* it)" << view;
    return view;
}

QWidget *WorkView::appendCameraView(QWidget *parent, KXmlItem *item)
{
    // first() needs a non-empty list. Without a capture the method returns null and leaves
    // cameraView as it was.
    if (cvcapture.isEmpty())
        return nullptr;
    // An earlier camera view is not deleted here; the pointer just moves on to the newest one.
    cameraView = new CameraView(cvcapture.first(), parent, item);
    return cameraView;
}

// No pointer is kept, so a page can hold several scopes, each owned by its parent.
QWidget *WorkView::appendScopeView(QWidget *parent, KXmlItem *item)
{
    return new ZelScope(parent, item);
}

QWidget *WorkView::appendCutchartsDbList(QWidget *parent, KXmlItem *item)
{
    return new KCutchartsComboBox(parent, item);
}

QWidget *WorkView::appendKTabView(QWidget *parent, KXmlItem *item, int kind)
{
    qDebug() << "WorkView::appendKTabView," << kind;
    return WorkViewBase::appendKTabView(parent, item, kind);
}

QWidget *WorkView::appendRowColumn(QWidget *parent, KXmlItem *item)
{
    qDebug() << "WorkView::appendRowColumn()===ITEM";
    // This panel is not stored in rowColumnPanel, so resizeEvent() does not stretch it over the
    // work screen and the destructor does not delete it by name; it belongs to its parent.
    auto *panel = new SRowColumnNesting(QString(), parent, item);
    applyBackground(panel, item);
    return panel;
}
