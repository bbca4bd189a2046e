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
#include <memory>

class CAD3D;
class CameraView;
class CentringWizard;
class DXFImportDialog;
class FileOpenDialog;
class FlipWidget;
class GMessageView;
class KCutchartView;
class KImage2Laser;
class KImport2D;
class KQwertyDialog;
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
class QCmdRec;
class QKeyEvent;
class QTimer;
class ReportWidget;
class RollbackList;
class Rotation3View;
class RotationView;
class SFlipDialog;
class SRowColumnNesting;
class THCScope;
class UCADCAM;
class ZelItemsWidget;
class ZelJob;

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
    // The embedded choosers and screens of items (workview_files.cpp): the job-file chooser
    // kept as the NC file dialog (an earlier one is not deleted), the drawing chooser that
    // replaces the DXF dialog, each run by its run button; the CAD/CAM screen and the tube CAD
    // screen, shown again when kept.
    QWidget *appendDncOpen(QWidget *parent, KXmlItem *item) override;
    QWidget *appendDxfOpen(QWidget *parent, KXmlItem *item) override;
    QWidget *appendDxf2Open(QWidget *parent, KXmlItem *item) override;
    QWidget *appendCad3dOpen(QWidget *parent, KXmlItem *item) override;

    // The file and tool flows (workview_files.cpp). Each flow that opens a dialog starts at the
    // core object's job file and does nothing while a job runs or a dialog is open. The file
    // dialog of `kind` (0 job, 1 drawing, 2 row and column, 3 convert; the themed job-file
    // chooser when the theme names "vestrum" in any case); the image import, the CAD/CAM and
    // tube CAD screens, the row-and-column panel (made once, from an item of its own) and the
    // flip dialog.
    void slotFileOpen(int kind) override;
    void slotImageOpen() override;
    void slotProjectOpen() override;
    void slotCad3d() override;
    void openRowColumn() override;
    void openFlipDialog() override;
    // The flip dialog closed (and the dialogs forgotten) when it is open.
    void closeRotate() override;
    // The centring, rotation (or three-point rotation) and saw views shown when hidden, or
    // toggled.
    void showCentringView() override;
    void showRotationView() override;
    void showSawCuttingView() override;
    void toggleCentringView() override;
    void toggleRotationView() override;
    void toggleSawCuttingView() override;
    // The one-line input box with `text`, made once; nothing while a modal popup is open.
    void showInputBox(const QString &text) override;
    QLineEdit *inputBoxLine() const override;
    void forgetInputBox() override;
    // Whether the image, NC file, DXF or flip dialog is open.
    bool isDialogOpened() const;

    // The job brought into the 2D view, the preview, the tube 3D view and the line list.
    void changeProgram(const QString &fileName, QVector<QCmdRec *> *records) override;
    void changeProgramL(ZelJob *job, bool keepPhantom) override;
    void changeProgram(QVector<KImport2D *> *parts);
    void clearPhantome() override;

    // The item's fontSize, fontFamily, fontStyle and height applied to the widget.
    static void parseWidgetAttributes(QWidget *widget, KXmlItem *item);
    // The item's `bgColor` (a colour code resolved) as the background of a panel or chooser:
    // the panel's colour, and the brush of its background role when it names a colour.
    static void applyBackground(QWidget *view, KXmlItem *item);

    // The messages popup on the work screen, placed again whenever it asks.
    void appendMessagesView();
    // The title label ("title"); null without one.
    SLabel *titleLabel() const { return title; }
    // The live panels named as the central panel hidden or shown; nothing without a name.
    void hideCentral() override;
    void showCentral() override;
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
    QPointer<UCADCAM> cadcamScreen;
    QPointer<CAD3D> cad3dScreen;
    QPointer<SRowColumnNesting> rowColumnPanel;
    // The dialogs of the file flows; each counts as open while it is set. Forgetting them
    // clears the pointers and deletes nothing: the dialogs end themselves.
    QPointer<FileOpenDialog> fileDialog;
    QPointer<DXFImportDialog> dxfDialog;
    QPointer<KImage2Laser> imageDialog;
    QPointer<SFlipDialog> flipDialog;
    QPointer<KQwertyDialog> inputBox;
    // The file last chosen in a file flow.
    QString currentFileName;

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
    // The file flows' ends: the dialogs forgotten; the NC file dialog's file loaded (as it is
    // or converted) or opened in the row-and-column panel; the drawing and image imports
    // loaded; the embedded choosers' files loaded from the chooser that sent the run, then
    // the page shown again; the CAD/CAM screen's project loaded; the row-and-column panel
    // hidden; the flip dialog's end; the input box forgotten.
    void removeFileOpenDialogs() override;
    void openNCFile();
    void openNCFileConvert();
    void openDXFFile();
    void openFileRowColumn();
    void openImageFile();
    void open2NCFile();
    void open2DXFFile();
    void openDXF2File();
    void loadRowColumn();
    void loadRotate();
    void qwertyRejected();
    // The phantom records (the caller's) shown in the 2D view.
    void loadPhantome(QVector<QCmdRec *> *records) override;

protected:
    // The preview widget of appendGLView; the OpenGL program preview.
    virtual QWidget *newModelWidget(QWidget *parent);

    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    // The keyboard of the work screen (workview_keys.cpp): the Shift and Control flags of the
    // core object, the key counters, the profile's hot keys, the screenshot series, the view,
    // job, profile and jog keys; a jog stops at its key's release.
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    // The profile's hot keys, then F10 alone and Ctrl+T (the "Move program point" mode on)
    // taken; true when the key is taken.
    bool hotKeys(QKeyEvent *event);

private:
    // Replaces the preview (deleting the old one) under the screen engine's work view lock:
    // the soft-limit checker reaches the preview from its own thread.
    void setPreview(QWidget *widget);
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
    // workview_files.cpp: refused while a job runs or a dialog is open; the chosen file
    // loaded as the job (nothing for an empty name), the state reset and the views fitted
    // `fitMs` later; the page the embedded chooser came from shown again.
    bool fileFlowRefused() const;
    void loadCurrentFile(bool convert, int fitMs);
    void returnFromChooser();
    // workview_keys.cpp: the key table of a press.
    void pressKey(QKeyEvent *event, Qt::KeyboardModifiers modifiers);
    void showOrToggle(QWidget *view, bool toggle);
    std::unique_ptr<KXmlItem> m_rowColumnItem;

    QList<ZelTab_h> m_containers;
    QTimer *m_screenshotTimer = nullptr;
};
