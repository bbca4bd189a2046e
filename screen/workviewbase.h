#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>
#include <QXmlStreamAttributes>

class KXmlItem;
class QCmdRec;
class ZelJob;
class ModelWidgetBase;
class QCmdRec;
class ZelJob;
class NCViewBase;
class NCViewR;
class QLineEdit;
class QWidget;
class ZelXPoint;

// WorkViewBase: an operate screen as the screen layouts build it: the operate screen, the
// diagnose page and every quick-tab page. The screen container's work screen implements it.
// GUI thread.
class WorkViewBase
{
public:
    virtual ~WorkViewBase() = default;
    // The page widget that takes the top-level layout.
    virtual QWidget *pageWidget() = 0;
    // Creates the view named by a layout `widget` element; null for a name it does not know.
    virtual QWidget *appendView(const QString &name, QXmlStreamAttributes &attributes) = 0;
    // The name of the panels that showCentral shows.
    virtual void setCentralName(const QString &name) = 0;
    virtual void updateView() {}
    // The file dialog of `kind` (0 job, 1 drawing, 2 row and column, 3 convert), the project,
    // 3D drawing and image dialogs, the row-and-column and flip panels, the rotate panel
    // closed.
    virtual void slotFileOpen(int kind) { (void)kind; }
    virtual void slotProjectOpen() {}
    virtual void slotCad3d() {}
    virtual void slotImageOpen() {}
    virtual void openRowColumn() {}
    virtual void openFlipDialog() {}
    virtual void closeRotate() {}
    // The references to its file-open dialogs dropped; no window is closed.
    virtual void removeFileOpenDialogs() {}
    // The centring, rotation and saw-cutting tools shown, or shown when hidden and hidden
    // when shown.
    virtual void showCentringView() {}
    virtual void showRotationView() {}
    virtual void showSawCuttingView() {}
    virtual void toggleCentringView() {}
    virtual void toggleRotationView() {}
    virtual void toggleSawCuttingView() {}
    // The 3D views from above, the front, the side and at an angle.
    virtual void setViewXY() {}
    virtual void setViewXZ() {}
    virtual void setViewYZ() {}
    virtual void setViewISO() {}
    // Whether it has a message list; the list emptied.
    virtual bool hasMessageList() const { return false; }
    virtual void clearMessageList() {}
    // The core object's view calls, each passed to the view it names while that view exists:
    // the run display reset; the first rapid of the 2D view fixed and its scene rebuilt; the
    // cut line numbers of the run; the work offsets changed (the 3D preview); marker n of the
    // 2D view moved; the work offset that places the job in the 2D view.
    virtual void resetState() {}
    virtual void fixFirstRapid() {}
    virtual void updateCutLineNumber(int numNC, int srcLine)
    {
        (void)numNC;
        (void)srcLine;
    }
    virtual void WorkOffsetChanged() {}
    virtual void moveMarker(int n, const ZelXPoint &p)
    {
        (void)n;
        (void)p;
    }
    virtual void setViewWorkOffset(double x, double y)
    {
        (void)x;
        (void)y;
    }
    // The phantom program shown (the records are the caller's).
    virtual void loadPhantome(QVector<QCmdRec *> *records) { (void)records; }
    // The panels named as the central panel hidden or shown (the tube CAD screen covers them
    // while it is shown).
    virtual void hideCentral() {}
    virtual void showCentral() {}
    // Its 3D program view; null without one.
    virtual ModelWidgetBase *modelView() { return nullptr; }
    // The current ruler view, which holds the 2D program view and its zoom factor, and that
    // view; null without them (workviewbase.cpp).
    NCViewR *ncViewHolder() const;
    NCViewBase *toolpathView() const;
    // The program changes of the core object's job loading, on the 2D view when the screen
    // has one (workviewbase.cpp; the operate screen brings them into all its views): the
    // records (the caller keeps them) or, without records, the file; the job that may still be
    // loading, the phantom kept or cleared; marker 0 then shows the program stop point. The
    // phantom program cleared.
    virtual void changeProgram(const QString &fileName, QVector<QCmdRec *> *records);
    virtual void changeProgramL(ZelJob *job, bool keepPhantom);
    virtual void clearPhantome();
    // The input box of the operate screen: opened with `text`; its input line while it is
    // open (null once it is gone); forgotten, so that its end is not handled twice.
    virtual void showInputBox(const QString &text) { (void)text; }
    virtual QLineEdit *inputBoxLine() const { return nullptr; }
    virtual void forgetInputBox() {}
    // The view-adding family: each makes its view with `parent` from the item (which may be
    // null) and returns it; null where the screen has none.
    virtual QWidget *appendCad3dOpen(QWidget *parent, KXmlItem *item)
    {
        (void)parent;
        (void)item;
        return nullptr;
    }
    virtual QWidget *appendCameraView(QWidget *parent, KXmlItem *item)
    {
        (void)parent;
        (void)item;
        return nullptr;
    }
    virtual QWidget *appendCentringView(QWidget *parent, KXmlItem *item)
    {
        (void)parent;
        (void)item;
        return nullptr;
    }
    virtual QWidget *appendCutchartsDbList(QWidget *parent, KXmlItem *item)
    {
        (void)parent;
        (void)item;
        return nullptr;
    }
    virtual QWidget *appendDncOpen(QWidget *parent, KXmlItem *item)
    {
        (void)parent;
        (void)item;
        return nullptr;
    }
    virtual QWidget *appendDxf2Open(QWidget *parent, KXmlItem *item)
    {
        (void)parent;
        (void)item;
        return nullptr;
    }
    virtual QWidget *appendDxfOpen(QWidget *parent, KXmlItem *item)
    {
        (void)parent;
        (void)item;
        return nullptr;
    }
    // A KFrameWidget for the item (workviewbase.cpp).
    virtual QWidget *appendFrameView(QWidget *parent, KXmlItem *item, int number);
    virtual QWidget *appendGLView(QWidget *parent, KXmlItem *item)
    {
        (void)parent;
        (void)item;
        return nullptr;
    }
    // The tab builders: kind 1 a KTabWidget, kind 0 a KTabSheet, any other kind none
    // (workviewbase.cpp).
    virtual QWidget *appendKTabView(QWidget *parent, KXmlItem *item, int number);
    virtual QWidget *appendLogView(QWidget *parent, KXmlItem *item)
    {
        (void)parent;
        (void)item;
        return nullptr;
    }
    // Kind 1 a NarcutTab, kind 0 a NarcutWidget, any other kind none.
    virtual QWidget *appendNarcutView(QWidget *parent, KXmlItem *item, int number);
    virtual QWidget *appendReportView(QWidget *parent, KXmlItem *item)
    {
        (void)parent;
        (void)item;
        return nullptr;
    }
    virtual QWidget *appendRollbackList(QWidget *parent, KXmlItem *item)
    {
        (void)parent;
        (void)item;
        return nullptr;
    }
    virtual QWidget *appendRotation2View(QWidget *parent, KXmlItem *item)
    {
        (void)parent;
        (void)item;
        return nullptr;
    }
    virtual QWidget *appendRotation3View(QWidget *parent, KXmlItem *item)
    {
        (void)parent;
        (void)item;
        return nullptr;
    }
    virtual QWidget *appendRotationView(QWidget *parent, KXmlItem *item)
    {
        (void)parent;
        (void)item;
        return nullptr;
    }
    virtual QWidget *appendRowColumn(QWidget *parent, KXmlItem *item)
    {
        (void)parent;
        (void)item;
        return nullptr;
    }
    virtual QWidget *appendSawAutoView(QWidget *parent, KXmlItem *item)
    {
        (void)parent;
        (void)item;
        return nullptr;
    }
    virtual QWidget *appendSawCuttingView(QWidget *parent, KXmlItem *item)
    {
        (void)parent;
        (void)item;
        return nullptr;
    }
    virtual QWidget *appendScopeView(QWidget *parent, KXmlItem *item)
    {
        (void)parent;
        (void)item;
        return nullptr;
    }
    // A SplitView for the item, added to splitViews.
    virtual QWidget *appendSplitView(QWidget *parent, KXmlItem *item);
    // The earlier status bar deleted; a StatusBar of the item, kept in statusBar.
    virtual QWidget *appendStatusBarView(QWidget *parent, KXmlItem *item);
    virtual QWidget *appendSupportView(QWidget *parent, KXmlItem *item)
    {
        (void)parent;
        (void)item;
        return nullptr;
    }
    virtual QWidget *appendTHCScope(QWidget *parent, KXmlItem *item)
    {
        (void)parent;
        (void)item;
        return nullptr;
    }
    // The earlier clock deleted; a TimeWidget of the item, kept in timeView.
    virtual QWidget *appendTimeView(QWidget *parent, KXmlItem *item);
    virtual QWidget *appendToolsView(QWidget *parent, KXmlItem *item)
    {
        (void)parent;
        (void)item;
        return nullptr;
    }
    // A KTubeInfoWidget of the item.
    virtual QWidget *appendTubeInfoWidget(QWidget *parent, KXmlItem *item);
    virtual QWidget *appendView3d(QWidget *parent, KXmlItem *item)
    {
        (void)parent;
        (void)item;
        return nullptr;
    }
    virtual QWidget *appendCutchartView(QWidget *parent, KXmlItem *item)
    {
        (void)parent;
        (void)item;
        return nullptr;
    }
    virtual QWidget *appendCutchartsView(QWidget *parent, KXmlItem *item)
    {
        (void)parent;
        (void)item;
        return nullptr;
    }
    // The program line list with `parent`.
    virtual QWidget *appendNCList(QWidget *parent)
    {
        (void)parent;
        return nullptr;
    }
    // The earlier ruler view deleted; an NCViewR named "nc-view", kept in ncViewR, whose
    // toolpath view is set up as the work screen's.
    virtual QWidget *appendNCView(QWidget *parent, KXmlItem *item);
    // The job progress widget (a ProgressWidget, the view "ncprogress"); null while the
    // screen has none.
    virtual QWidget *jobProgress() { return nullptr; }

    // The split views made here and the current ruler view; each drops out when destroyed.
    QList<QPointer<QWidget>> splitViews;
    QPointer<QWidget> ncViewR;
    // The current clock and status bar.
    QPointer<QWidget> timeView;
    QPointer<QWidget> statusBar;
};
