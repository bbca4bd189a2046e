/*
 * Builds the standard views of an operate screen and forwards program changes to its 2D toolpath
 * view. Views of which the screen keeps one, the ruler view, the clock and the status bar, are
 * held in QPointers, and a new one replaces the old. Program calls reach the toolpath through
 * ncViewHolder and toolpathView and do nothing while there is none.
 */
#include <screen/workviewbase.h>

#include <core/zelcncbase.h>
#include <screen/kframewidget.h>
#include <screen/ktabsheet.h>
#include <screen/ktabwidget.h>
#include <screen/ktubeinfowidget.h>
#include <screen/narcuttab.h>
#include <screen/narcutwidget.h>
#include <screen/ncviewbase.h>
#include <screen/ncviewr.h>
#include <screen/splitview.h>
#include <screen/statusbar.h>
#include <screen/timewidget.h>
#include <screen/zelitemswidget.h>

QWidget *WorkViewBase::appendKTabView(QWidget *parent, KXmlItem *item, int number)
{
    if (number == 1)
        return new KTabWidget(parent, item);
    if (number == 0)
        return new KTabSheet(parent, item);
    return nullptr;
}

QWidget *WorkViewBase::appendNarcutView(QWidget *parent, KXmlItem *item, int number)
{
    if (number == 1)
        return new NarcutTab(parent, item);
    if (number == 0)
        return new NarcutWidget(parent, item);
    return nullptr;
}

QWidget *WorkViewBase::appendFrameView(QWidget *parent, KXmlItem *item, int number)
{
    (void)number;
    return new KFrameWidget(parent, item);
}

QWidget *WorkViewBase::appendSplitView(QWidget *parent, KXmlItem *item)
{
    auto *view = new SplitView(parent, item);
    // The list holds QPointers, so an entry turns null when its view is destroyed but stays in the
    // list; check for null when walking it.
    splitViews.append(view);
    return view;
}

QWidget *WorkViewBase::appendNCView(QWidget *parent, KXmlItem *item)
{
    (void)item;
    // Deleting the old view clears the QPointer, so toolpathView returns null until the new holder
    // is stored below. With no earlier view this deletes null, which does nothing.
    delete ncViewR.data();
    auto *view = new NCViewR(parent, QStringLiteral("nc-view"));
    ncViewR = view;
    if (view->ncView)
        view->ncView->initWorkview();
    return view;
}

void WorkViewBase::changeProgram(const QString &fileName, QVector<QCmdRec *> *records)
{
    NCViewBase *view = toolpathView();
    if (!view)
        return;
    view->clearPhantome();
    // Records take precedence over the file name, and the test is on the pointer: an empty but
    // non-null vector still counts as records.
    if (records)
        view->changeProgram(records);
    else
        view->changeProgramFile(fileName);
    if (zelcnc)
        view->moveMarker(0, zelcnc->programStop());
}

void WorkViewBase::changeProgramL(ZelJob *job, bool keepPhantom)
{
    NCViewBase *view = toolpathView();
    if (!view)
        return;
    view->changeProgramL(job);
    if (zelcnc)
        view->moveMarker(0, zelcnc->programStop());
    // Here the phantom is cleared after the job change, while changeProgram clears it first and
    // without a choice.
    if (!keepPhantom)
        view->clearPhantome();
}

void WorkViewBase::clearPhantome()
{
    if (NCViewBase *view = toolpathView())
        view->clearPhantome();
}

NCViewR *WorkViewBase::ncViewHolder() const
{
    // The pointer is stored as a plain QWidget, so the cast restores its type; an empty pointer
    // gives null.
    return qobject_cast<NCViewR *>(ncViewR.data());
}

NCViewBase *WorkViewBase::toolpathView() const
{
    NCViewR *holder = ncViewHolder();
    return holder ? holder->ncView : nullptr;
}

namespace
{

// The common widget attributes of the item, applied through the panel that holds the view.
QWidget *withAttributes(QWidget *view, QWidget *parent, KXmlItem *item)
{
    // The attributes are applied only when the parent is a ZelItemsWidget and there is an item;
    // otherwise the view is returned as it was built.
    if (auto *panel = qobject_cast<ZelItemsWidget *>(parent); panel && item)
        panel->parseWidgetAttributes(view, item);
    return view;
}

} // namespace

QWidget *WorkViewBase::appendTimeView(QWidget *parent, KXmlItem *item)
{
    delete timeView.data();
    timeView = new TimeWidget(parent, item);
    // The pointer is stored before the attributes are applied, so timeView already names the new
    // clock during that step.
    return withAttributes(timeView, parent, item);
}

QWidget *WorkViewBase::appendStatusBarView(QWidget *parent, KXmlItem *item)
{
    delete statusBar.data();
    statusBar = new StatusBar(parent, item);
    return withAttributes(statusBar, parent, item);
}

QWidget *WorkViewBase::appendTubeInfoWidget(QWidget *parent, KXmlItem *item)
{
    return new KTubeInfoWidget(parent, item);
}
