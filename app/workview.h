#pragma once

#include <app/zeltab_h.h>
#include <core/zelxpoint.h>
#include <screen/slabel.h>
#include <screen/workviewbase.h>

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>

class CameraView;
class CentringWizard;
class FlipWidget;
class GMessageView;
class KCutchartView;
class KSawCutting;
class KSawCuttingAuto;
class KTabCutchart;
class KTabSupport;
class KToolsView;
class MDIView;
class MessageWidget;
class MessagesPopup;
class ModelWidgetBase;
class NCListView;
class NCViewBase;
class ProgressWidget;
class QTimer;
class ReportWidget;
class RollbackList;
class Rotation3View;
class RotationView;
class THCScope;
class ZelItemsWidget;

// WorkView: the operate screen, and every page the screen layouts build as one (the diagnose
// page and the quick-tab pages). It has no layout of its own: the layout parser asks it for
// the views its layout names (appendView) and places them, and the panels ask it, through the
// core object's factories, for the views their items name. Of the views of which only one may
// exist it keeps a guarded pointer, so that the system reaches them, and replaces the view
// when it is built again. Positions from the position decoder go to exactly one view. Owns its
// views through Qt parenthood. GUI thread.
class WorkView : public QWidget, public WorkViewBase
{
    Q_OBJECT

public:
    explicit WorkView(QWidget *parent = nullptr);
    ~WorkView() override;

    // WorkViewBase.
    QWidget *pageWidget() override { return this; }
    // The view of a layout `widget` element (workview_views.cpp); null when the parser is to
    // place nothing. An unknown name writes a debug line.
    QWidget *appendView(const QString &name, QXmlStreamAttributes &attributes) override;
    void setCentralName(const QString &name) override { centralName = name; }
    void updateView() override;
    void setViewXY() override;
    void setViewXZ() override;
    void setViewYZ() override;
    void setViewISO() override;
    bool hasMessageList() const override;
    void clearMessageList() override;
    ModelWidgetBase *modelView() override;
    QWidget *jobProgress() override;
    // The core object's view calls: the 2D view's trace reset (and line 0 of the line list
    // selected when the current NC line is 0); its first rapid fixed and scene rebuilt; its cut
    // line numbers; the preview's work offsets; marker n; the 2D view's work offset.
    void resetState() override;
    void fixFirstRapid() override;
    void updateCutLineNumber(int numNC, int srcLine) override;
    void WorkOffsetChanged() override;
    void moveMarker(int n, const ZelXPoint &p) override;
    void setViewWorkOffset(double x, double y) override;

    // The item-based factories (workview_factories.cpp): each builds its view with `parent`
    // from the item (may be null); "replaced" views delete the kept one first.
    QWidget *appendNCView(QWidget *parent, KXmlItem *item) override;
    QWidget *appendGLView(QWidget *parent, KXmlItem *item) override;
    QWidget *appendView3d(QWidget *parent, KXmlItem *item) override;
    QWidget *appendTHCScope(QWidget *parent, KXmlItem *item) override;
    QWidget *appendNCList(QWidget *parent) override;
    QWidget *appendRollbackList(QWidget *parent, KXmlItem *item) override;
    QWidget *appendLogView(QWidget *parent, KXmlItem *item) override;
    QWidget *appendTimeView(QWidget *parent, KXmlItem *item) override;
    QWidget *appendReportView(QWidget *parent, KXmlItem *item) override;
    QWidget *appendSupportView(QWidget *parent, KXmlItem *item) override;
    QWidget *appendStatusBarView(QWidget *parent, KXmlItem *item) override;
    QWidget *appendCentringView(QWidget *parent, KXmlItem *item) override;
    QWidget *appendRotationView(QWidget *parent, KXmlItem *item) override;
    QWidget *appendRotationView(QWidget *parent, QXmlStreamAttributes &attributes);
    QWidget *appendRotation2View(QWidget *parent, KXmlItem *item) override;
    QWidget *appendRotation3View(QWidget *parent, KXmlItem *item) override;
    QWidget *appendSawCuttingView(QWidget *parent, KXmlItem *item) override;
    QWidget *appendSawAutoView(QWidget *parent, KXmlItem *item) override;
    QWidget *appendCutchartView(QWidget *parent, KXmlItem *item) override;
    QWidget *appendCutchartsView(QWidget *parent, KXmlItem *item) override;
    QWidget *appendToolsView(QWidget *parent, KXmlItem *item) override;
    QWidget *appendCameraView(QWidget *parent, KXmlItem *item) override;
    QWidget *appendScopeView(QWidget *parent, KXmlItem *item) override;
    QWidget *appendCutchartsDbList(QWidget *parent, KXmlItem *item) override;
    QWidget *appendKTabView(QWidget *parent, KXmlItem *item, int kind) override;
    QWidget *appendRowColumn(QWidget *parent, KXmlItem *item) override;

    // The item's fontSize, fontFamily, fontStyle and height applied to the widget.
    static void parseWidgetAttributes(QWidget *widget, KXmlItem *item);

    // The messages popup on the work screen, placed again whenever it asks.
    void appendMessagesView();
    // The title label ("title"); null without one.
    SLabel *titleLabel() const { return title; }
    // The live panels named as the central panel hidden or shown; nothing without a name.
    void hideCentral();
    void showCentral();
    // True when the pendant popup does not exist or is hidden.
    bool pendantWidgetHidden() const;
    // The 2D view inside the kept frame; null without one.
    NCViewBase *ncView() const;
    QWidget *ncViewWidget() const { return twoDView.data(); }
    // The containers of the panels, in the order the layout entered them.
    const QList<ZelTab_h> &containers() const { return m_containers; }
    QTimer *screenshotTimer() const { return m_screenshotTimer; }

    // The number of the next screenshot, for the whole program (it goes on across profile
    // changes).
    static int screenshotCounter;

    // The central panel's name (the work layout's "zelitems" element).
    QString centralName;

    // The kept views; each drops out when it is destroyed.
    QPointer<QWidget> twoDView;
    QPointer<QWidget> preview;
    QPointer<THCScope> thcScope;
    QPointer<NCListView> lineList;
    QPointer<RollbackList> rollbackList;
    QPointer<MDIView> mdiView;
    QPointer<MessageWidget> logView;
    QPointer<ProgressWidget> progressView;
    QPointer<GMessageView> messageView;
    QPointer<CameraView> cameraView;
    QPointer<CentringWizard> centringView;
    QPointer<RotationView> rotationView;
    QPointer<Rotation3View> rotation3View;
    QPointer<FlipWidget> flipView;
    QPointer<KSawCutting> sawView;
    QPointer<KSawCuttingAuto> sawAutoView;
    QPointer<KCutchartView> cutchartView;
    QPointer<KTabCutchart> cutchartPage;
    QPointer<ReportWidget> reportView;
    QPointer<KTabSupport> supportPage;
    QPointer<KToolsView> toolsView;
    QPointer<SLabel> title;
    QPointer<MessagesPopup> messagesPopup;
    // The screens that the file flows open over the whole work screen: the CAD/CAM screen,
    // the tube CAD screen and the row-and-column panel; resized with it.
    QPointer<QWidget> cadcamScreen;
    QPointer<QWidget> cad3dScreen;
    QPointer<QWidget> rowColumnPanel;

public slots:
    // The machine position of the position decoder, to the 2D view, else the tube 3D view,
    // else the preview; to none while the profile disables the cursor.
    void positionChanged(ZelXPoint p, uint32_t driveCode, int work);
    // Marker 0 of the 2D view and the preview's program point to the program stop point (X
    // halved on a lathe programmed in diameter).
    void slotProgramStopped();
    // The work screen's window as "wj-controls-screenshot-NNN.png" in the working folder.
    void savePicture();
    void moveMessagesView();
    void slotDriveCmd(int) {}

protected:
    // The preview widget of appendGLView; the OpenGL program preview.
    virtual QWidget *newModelWidget(QWidget *parent);

    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    // workview_views.cpp.
    QWidget *appendPanel(QXmlStreamAttributes &attributes);
    QWidget *appendTabWidget(QXmlStreamAttributes &attributes);
    void appendTabItems(QXmlStreamAttributes &attributes);
    void appendLayoutItems(QXmlStreamAttributes &attributes);
    QWidget *appendTitle(QXmlStreamAttributes &attributes);
    QWidget *appendPendant(QXmlStreamAttributes &attributes);
    // The first container named `name`, when it is of `kind` and alive; null otherwise (a
    // debug line tells a container of the other kind).
    QWidget *findContainer(const QString &name, ZelTab_h::Kind kind) const;
    // `SHWOP` (-1: shown only while a job runs, and hidden now; 1: hidden while a job runs)
    // and `children` ("yes": a container under its `name`).
    void applyRunState(ZelItemsWidget *panel, const QXmlStreamAttributes &attributes);
    void applyChildren(ZelItemsWidget *panel, const QXmlStreamAttributes &attributes);
    void setCentralShown(bool shown);

    QList<ZelTab_h> m_containers;
    QTimer *m_screenshotTimer = nullptr;
};
