#pragma once

#include <cam/kcamproject.h>
#include <cam/plasmajob.h>
#include <core/cavc_point.h>
#include <screen/zelitemswidget.h>

#include <QList>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class CAMArea;
class KCamProjectFile;
class KCdr;
class KDxf;
class KHpgl;
class KImportPart;
class KLabel;
class KLead;
class KLayerSettings;
class KNest;
class KLibWidget;
class KProjectSettings;
class KProgressBar;
class KProjectAddContour;
class KProjectProcess;
class KProjectRun;
class KRuler;
class KSelectedPart;
class KSequencePart;
class KSvgDisplay;
class KSvgButton;
class KXButton;
class KXmlItem;
class QButtonGroup;
class QFileDialog;
class QHideEvent;
class QKeyEvent;
class QThread;
class QTimerEvent;

// Set when the CAM project changed since its cutting sequence was last rebuilt; the project's
// own flag, under the name the CAM page uses.
inline std::atomic<bool> &ProjectChanged = KCamProject::Changed;

// UCAM: the CAM page of the CAD/CAM screen, the screen panel "UCAM-KProject". It holds the one
// CAM project: the parts on the sheet (UCAM::Parts), their bounds, the cutting sequence
// (SequenceList) and the undo lists, and brings parts into it through runs of the project
// processing worker (KProjectRun) shown behind the wait box "UCAM-WaitBox".
//
// While the project's busy gate is set (KCamProject::projectBusy: a run from its thread's start
// to its thread's end, and the other long project operations) the page neither reads nor
// changes the parts: a press that would start a run, and every operation on the parts, only
// writes a debug line naming what holds the gate; the settings apply and New project retry
// every 250 ms until it is clear. A run's reports reach the view refresh slots after its thread
// has ended. GUI thread.
class UCAM : public ZelItemsWidget
{
    Q_OBJECT

public:
    UCAM(QWidget *parent, KXmlItem *item);
    ~UCAM() override;

    // The project's parts: the project's own list (KCamProject::Parts), null until the first
    // add. The page owns the parts it holds.
    static QVector<KImportPart *> *&Parts;

    // The kinds of worker run.
    enum RunKind { ImportRun, ShapeRun, GivenPartsRun, ReprocessRun };
    // Starts a run of the kind (the list is read by the worker until the run's thread ends;
    // with `ownsList` the run frees it and its parts then). The gate must be clear. Shows no
    // wait box: the callers show it before or after, as their kind wants.
    void startRun(RunKind kind, double scale, QVector<KImportPart *> *addList,
                  bool ownsList = false);

    // Splits the parts of several segments into one part a segment, numbered on from the last
    // part's path number, then takes the later of two duplicates off the list (not deleted).
    void validateParts(QVector<KImportPart *> *parts);
    // The cut paths (camKerf) and outer leads (half camLeadSize) of every part; the OR of the
    // parts' path results, 0 without a project.
    int updateParts();

    // The cutting sequence made anew from the project's parts (deleting the list's entries);
    // the first also clears ProjectChanged when there is a project.
    void generateSequenceList(QList<KSequencePart *> *list);
    void refreshSequenceList();
    // The canvas's next sequence place back to the first; a repaint; the number field shows
    // "1".
    void resetSequenceNumber();

    // The page's widgets.
    // The top bar with its buttons, the layers bar, the six tool strips (hidden), the cursor
    // fields with their captions. The page lays them out for its orientation (ucam_shell.cpp):
    // landscape when wider than high, on a base of 1366 x 768, else portrait on 768 x 1366.
    ZelItemsWidget *topBar = nullptr;
    ZelItemsWidget *layersBar = nullptr;
    ZelItemsWidget *selectToolbar = nullptr;
    ZelItemsWidget *nestingToolbar = nullptr;
    ZelItemsWidget *leadToolbar = nullptr;
    ZelItemsWidget *sequenceToolbar = nullptr;
    ZelItemsWidget *bridgeToolbar = nullptr;
    ZelItemsWidget *tabsToolbar = nullptr;
    ZelItemsWidget *currentToolbar = nullptr;
    KXButton *camTabButton = nullptr;
    KSvgButton *openProjectButton = nullptr;
    KXButton *addContourButton = nullptr;
    KXButton *libButton = nullptr;
    KXButton *selectButton = nullptr;
    KXButton *nestingButton = nullptr;
    KXButton *leadButton = nullptr;
    KXButton *sequenceButton = nullptr;
    KXButton *bridgeToolbarButton = nullptr;
    KXButton *tabsToolbarButton = nullptr;
    KXButton *settingsButton = nullptr;
    KSvgButton *newProjectButton = nullptr;
    KSvgButton *saveProjectButton = nullptr;
    KXButton *rulerButton = nullptr;
    KSvgButton *acceptButton = nullptr;
    KSvgButton *cancelButton = nullptr;
    KLabel *xCaption = nullptr;
    KLabel *xDisplay = nullptr;
    KLabel *yCaption = nullptr;
    KLabel *yDisplay = nullptr;
    // The configuration items made for the page's buttons; the page owns them.
    QList<KXmlItem *> ownedItems;
    // The last view the canvas reported.
    double viewScale = 0.0;
    double viewX = 0.0;
    double viewY = 0.0;
    // The select toolbar's steps and the working copies of the core object's bridge and tab
    // widths, kept in the profile ("cnc-ucad-settings", "cnc-cfg-cam").
    double moveLength = 0.0;
    double rotateAngle = 0.0;
    double scaleFactor = 0.0;
    double bridgeWidth = 0.0;
    double tabWidth = 0.0;
    KRuler *horizontalRuler = nullptr;
    KRuler *verticalRuler = nullptr;
    CAMArea *camArea = nullptr;
    int rulerSize = 22;
    KLayerSettings *layerSettings = nullptr;
    ZelItemsWidget *waitBox = nullptr;
    KLabel *waitLabel = nullptr;
    KSvgDisplay *waitClock = nullptr;
    KProgressBar *waitBar = nullptr;
    KXmlItem *pageItem = nullptr;

    // The project.
    QPointF projectMin;
    QPointF projectMax;
    // The run going on and its worker; null between runs.
    KProjectRun *projectRun = nullptr;
    KProjectProcess *projectProcess = nullptr;
    // The parts the latest given-parts run added; emptied when the canvas selection takes
    // them.
    QVector<KImportPart *> *copyParts = nullptr;
    // The drawings added through the import panel since the last New project.
    QStringList addedFiles;
    int currentLayer = 0;
    bool projectLoading = false;

    // The wait box's clock timer (0 when none) and the retry timers of the settings apply
    // and of New project.
    int waitTimerId = 0;
    int waitClockValue = 0;
    QTimer ApplySettingsTimer;
    QTimer NewProjectTimer;

    // cutting sequence and plasma job (ucam_sequence.cpp)
    // Relinks SequenceList to the parts' current cut paths and leads; made anew in project
    // order at the first entry that does not relink (relinkSequence).
    void updateSequence();
    // sequenceMin and sequenceMax from SequenceList (sequenceExtents).
    void getSequenceRect();
    // The settings of the plasma job of the project as the core object and the page hold
    // them: the job folder and the job-folder list, the header and footer, the added
    // drawings and the current local time.
    PlasmaJob plasmaJob() const;
    // Writes the plasma job of SequenceList into the job folder at once (PlasmaJob::write)
    // and gives its path; jobName, sequenceMin and sequenceMax are the job's. Empty, writing
    // nothing, with no part list, after a failed write (the operator is told why) and while
    // the project is busy. The sequence is not rebuilt here.
    QString generatePlasmaProject();
    // Opens a drawing file as the whole project, its reader chosen by the file name
    // (drawingKindOf) and kept in drawingKind, the file in jobName. A path that is no plain
    // file only clears the canvas's view. A drawing the reader refuses leaves the project as
    // it was and tells the operator "Cannot import the drawing %1: %2." (level 1, the reader's
    // lastError()). Otherwise the parts and the undo and redo steps naming them go, the
    // drawing's layers (layerNames) become the project's parts, their bounds the project's,
    // the sequence is made anew and the canvas shows it. Nothing while the project is busy.
    void showProgram(QString fileName);

    // Deletes a drawing reader of the page (defined beside the readers' use, so that this
    // header needs not know them).
    struct ReaderDeleter {
        void operator()(KDxf *reader) const;
        void operator()(KHpgl *reader) const;
    };

    // The name of the last written job (without folder and extension), or the file given to
    // showProgram.
    QString jobName;
    // The lines of the job being written; empty between writes.
    QStringList programLines;
    // The extents of all cut paths and leads of the sequence; sequenceMin is the origin of the
    // written job.
    QPointF sequenceMin;
    QPointF sequenceMax;
    // The drawing readers, made on first use and kept.
    std::unique_ptr<KHpgl, ReaderDeleter> hpglReader;
    KCdr *cdrReader = nullptr; // a child of the page
    std::unique_ptr<KDxf, ReaderDeleter> dxfReader;
    // The reader of the last drawing showProgram opened: 1 DXF, 2 HPGL, 3 CorelDRAW; 0 none.
    int drawingKind = 0;
    // The layer names of the drawing showProgram opened.
    QStringList layerNames;

    // The page's shell (ucam_shell.cpp).
    // The tool values (shown in the select toolbar's fields) and CAM settings from the
    // profile: the items "cnc-ucad-settings" and "cnc-cfg-cam" when they exist, attributes that
    // do not read leaving the value and its field (the CAM widths: 0.2 and 0.1).
    void init();
    // The tool values as the select toolbar's fields read (a text that is no number stored,
    // kept and shown as 0) and the CAM settings into the profile, the items made when missing.
    void saveSettings();
    // Whether the page is laid out in landscape (wider than high).
    bool landscape() const { return width() > height(); }

    // Editing the selection, undo and redo, the page's keys, the select toolbar
    // (ucam_edit.cpp, ucam_undo.cpp, ucam_select.cpp).
    // Each edit works on the canvas's selection, remakes what depends on the geometry
    // (KPartTransform) and leaves one undo record; nothing while the project is busy.
    // Moves the selection by (dx, dy); records the move even for an empty selection.
    void translateSelectedParts(double dx, double dy);
    // Turns a selection that is not empty by `degrees` about the canvas's selection centre.
    void rotatePart(double degrees);
    // The scale field's number becomes scaleFactor (0 when it is none); unless it is none,
    // the selection is empty or `factor` is below 1e-6 in size, scales the selection by
    // `factor` keeping the left end of its box's top edge.
    void scalePart(double factor);
    // The canvas's selection box (refreshing its box and centre), and the box of any
    // selection vector (null: the empty box).
    QRectF getSelectedRect();
    QRectF getPartsRect(QVector<KSelectedPart> *parts);
    // Takes back the newest undo step and puts it on RedoList; takes it back and discards it.
    void doUndo();
    void doRedo();
    // The select toolbar's contents, and their places for the page's orientation.
    void fillToolbarSelect();
    void resizeToolbarSelect();
    KLabel *moveLengthDisplay = nullptr;
    KLabel *rotateAngleDisplay = nullptr;
    KLabel *scaleDisplay = nullptr;
    KSvgButton *moveUpButton = nullptr;
    KSvgButton *moveDownButton = nullptr;
    KSvgButton *moveLeftButton = nullptr;
    KSvgButton *moveRightButton = nullptr;
    KSvgButton *rotateLeftButton = nullptr;
    KSvgButton *rotateRightButton = nullptr;
    KSvgButton *scaleButton = nullptr;
    KSvgButton *mirrorVerticalButton = nullptr;
    KSvgButton *mirrorHorizontalButton = nullptr;
    KSvgButton *copyButton = nullptr;
    KSvgButton *deleteButton = nullptr;
    KSvgButton *undoButton = nullptr;
    KSvgButton *redoButton = nullptr;

public slots:
    void slotUndo();
    void slotRedo();
    void slotMoveUp();
    void slotMoveDown();
    void slotMoveLeft();
    void slotMoveRight();
    void slotRotateLeft();
    void slotRotateRight();
    void slotMirrorX();
    void slotMirrorY();
    void slotScale();
    // Copies the selection through a given-parts run, the selection emptied first.
    void slotCopyPart();
    // Records the selection, takes its parts out of the project (not destroyed), empties it.
    void deleteSelectedParts();
    // Takes one part out of the project's list or hole trees; repaints and remakes the
    // sequence when it was there.
    void slotPartDelete(KImportPart *part);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The text of a tool field, white space simplified, as a number; false (and 0) when it
    // is none or there is no field.
    static bool readField(const KLabel *field, double &value);

public slots:
    // Finishes the page: the settings stored, the sequence rebuilt when the project changed,
    // the plasma job written on a worker thread behind the wait box while the busy gate is
    // held, then loaded as the machine's current job (program state reset, the view fitted),
    // and the page and the CAD/CAM screen hidden. A project that would cut nothing (no part,
    // or no part on the sheet) posts why (level 1) and writes nothing; then, and when the write
    // fails, nothing is loaded, the current job stays and so does the page. Nothing while the
    // project is busy.
    void accept() override;
    // Saves the settings, hides the page and the CAD/CAM screen.
    void eventCancel();
    // The canvas and the rulers in the room the top bar, the side panel and the layers bar
    // leave.
    void checkResize();
    void scaleChanged(double scale);
    void viewportChanged(double x, double y, double scale);
    void mouseChanged(double x, double y);
    // The canvas's measuring ruler on, or off again.
    void slotRuler();
    void updateMoveLength(QString text);
    void updateRotateAngle(QString text);

    // Adding parts.
    void addToProject(QVector<KImportPart *> *parts);
    void addCADToProject();
    void addPartToProject(KImportPart *part);

    // View refresh.
    void updateView();
    void updateViewParts();
    void updateCopyView();
    void applyDone();
    void slotPartChanged(KImportPart *part);
    void updatePart(KImportPart *part);
    void updatePartLeads(KImportPart *part);
    void updateAddParts(QVector<KImportPart *> *parts);
    void visibilityChanged(bool visible);

    // Project settings, wait box, New project.
    void applyProjectSettings();
    void doProjectSettings();
    void showWaitBox();
    void hideWaitBox();
    void slotNewProject();

protected:
    void timerEvent(QTimerEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The shell's widgets, made by the constructor (ucam_shell.cpp).
    void buildShell();
    KXButton *makeSwitch(const QString &images, const QString &address, const QString &name);
    ZelItemsWidget *makeToolbar(const QString &name, int width, KXButton *button);
    // The top bar's buttons with their landscape and portrait places.
    struct TopBarPlace {
        QWidget *widget;
        QRect landscape;
        QRect portrait;
    };
    QVector<TopBarPlace> topBarPlaces;
    // Posts (level 1) how many leads of the project came out shorter than half the lead
    // length asks for, when any did: after each processing and nesting run.
    void reportShortLeads();
    // The end of accept: the job at `path` loaded and the page and its screen hidden; for an
    // empty path (the write refused or failed and said so) nothing, the page stays.
    void writtenJob(const QString &path);
    // The thread writing the accepted job; null when none.
    QThread *acceptThread = nullptr;
    // True, with a debug line naming the operation and what holds the gate, while the
    // project is busy.
    bool refusedWhileBusy(const char *operation) const;
    // The canvas takes the parts and bounds (clearing its selection).
    void handPartsToCanvas();
    // Whether the part operations take the outside of outer contours (G-variable 8751 is 0).
    static bool sideExternal();
    void runEnded();
    // Deletes the undo and redo records, the parts, the sequence entries; forgets the files.
    void clearProject();

    // The drawing import panel (ucam_import.cpp).
public:
    // The side panel "CAM-Dxf-Import", built hidden; the import button is its bound button.
    KProjectAddContour *addContour = nullptr;

public slots:
    // Adds the import panel's drawing: its file name into addedFiles (not an empty one), its
    // parts and scale to an import run, then the wait box. Nothing while the project is busy
    // or the panel reads a drawing.
    void addToProject();
    // The import panel shown (the import button at 1, the library button at 0) or hidden
    // again (the import button at 0); then the canvas laid out anew.
    void showAddDxfContour();

private:
    void buildImportPanel();
    // The import panel's place for the orientation.
    void placeImportPanel(bool landscape);

    // The shape library panel (ucam_library.cpp).
public:
    // The side panel "CAM-Shape-Import", built hidden; the library button shows whether it is
    // open.
    KLibWidget *libWidget = nullptr;

public slots:
    // The library panel's shape added as a shape run (scale 1, no wait box); the run frees the
    // panel's parts when it has ended. Nothing while the project is busy or without the panel.
    void addShapeToProject();
    // The library panel shown (the library button at 1, the import panel hidden, the import
    // button at 0) or hidden again (the library button at 0); then the canvas laid out anew.
    void showAddLibContour();

private:
    void buildLibraryPanel();
    // The library panel's place for the orientation.
    void placeLibraryPanel(bool landscape);

    // CAM project files (ucam_file.cpp).
public:
    // The open or save dialog shown; null when none is.
    QFileDialog *fileDialog = nullptr;
    // Kept empty.
    void saveProject();
    void loadProject(QString fileName);

public slots:
    // The open and save buttons: a dialog for ".ucam" files in the first job folder, unless one
    // is shown.
    void slotLoadJProject();
    void slotSaveJProject();
    // Reads the project file on a worker while the busy gate is held, behind the wait box;
    // the project is replaced only by a valid file (its parts, sequence, kerf and lead size,
    // the undo lists emptied), then re-processed. A file that cannot be opened or is no
    // project file leaves the project and tells the operator. Refused while a load runs or
    // the project is busy.
    void loadJProject(QString name);
    // Writes the project to `name` (".ucam" appended unless it ends so) on a worker while
    // the busy gate is held, the sequence rebuilt after the parts when the project changed;
    // the file is replaced only once whole, a failure told to the operator.
    void saveJProject(QString name);
    // Forgets the dialog, so that the next press opens a new one.
    void fileDialogRejected();

private:
    void openFileDialog(bool save);
    void loadedProject(KCamProjectFile &file, const QString &path, bool valid,
                       const QString &error);
    // The thread reading or writing a project file (a child of the page); null when none.
    QThread *fileThread = nullptr;
    // Waits for the project file thread and handles its end at once, on the whole page.
    void finishFileThread();
    // Set while the page is being deleted.
    bool closing = false;

    // ==== The layers bar and the layer settings (ucam_layers.cpp) ====
public:
    // The bar's buttons: the setup button, the seven layer buttons (ids 0 to 6 in layerGroup,
    // all dark) and the refresh button, placed for the orientation; made with the bar.
    void fillLayersBar();
    // Places the bar's nine buttons: a column in landscape, a row in portrait (the bar then
    // laid out at once).
    void arrangeLayersBar();
    // Layers 0 to 6 of the per-layer tables of KImportPart from the profile items
    // "cnc-cam-layer%d-cfg": a missing item leaves its layer, an attribute that does not read
    // gives 0 (the numbers), on (the flags) or 1 (the process); then the fields refreshed.
    // Nothing while the project is busy (its runs read the tables).
    void loadLayerSettings();
    // Layers 0 to 7 of the tables into "cnc-cam-layer%d-cfg", the items made when missing.
    void saveLayerSettings();
    // The fields show the entries of currentLayer (1 to 7) or are hidden (0); another value
    // changes nothing.
    void updateCurrentLayer();
    QButtonGroup *layerGroup = nullptr;
    QVector<KXButton *> layerButtons;
    KXButton *layerSetupButton = nullptr;
    KSvgButton *layerRefreshButton = nullptr;

public slots:
    // Layer button `l` pressed (below 0 counts as 0): a dark button lights and its layer
    // becomes currentLayer, a lit one darkens and currentLayer becomes 0, the others darken;
    // the fields follow and the canvas gives that layer to the parts clicked (mode 7). Layer
    // 0's button lit selects no layer either.
    void layerClicked(int l);
    // The setup button: opens the panel with the tables loaded from the profile, the current
    // layer's button lit, or closes it as its close button does.
    void layerSettingsPressed();
    // The panel's close button: the tables stored, then the panel hidden.
    void closeLayerSettings();
    // A field's text or a box's state into the current layer's entry: a text that is no
    // number stores nothing, and the field shows the entry kept. Nothing with no layer chosen
    // or while the project is busy.
    void updateLayerFeed(QString f);
    void updateLayerSlowFeed(QString f);
    void updateLayerSlowDistance(QString f);
    void updateLayerOffset(QString f);
    void updateLayerTHC(int state);
    void updateLayerEnabled(int state);
    // An index of the process box's entries (0 to 3) only.
    void updateLayerProcess(int process);

protected:
    // Stores the layer settings and gives up the keyboard focus.
    void hideEvent(QHideEvent *event) override;

private:
    void buildLayerSettings();
    QList<QWidget *> layerFields() const;
    // The debug line of a field's slot; true, storing nothing, with no layer chosen or while
    // the project is busy (the fields then show the entries kept).
    bool layerEditRefused(const QString &line);
    void storeLayerNumber(const char *slot, const QString &text, double *table, KLabel *field);
    void storeLayerFlag(const char *slot, int state, bool *table);

    // ==== The tool strips and the cut-order number (ucam_toolbars.cpp) ====
public:
    // The sequence toolbar's contents: the number field (the canvas's next sequence place
    // plus 1) with its previous and next buttons, the same places in both orientations.
    void fillToolbarSequence();
    KLabel *sequenceNumberDisplay = nullptr;
    KSvgButton *sequencePreviousButton = nullptr;
    KSvgButton *sequenceNextButton = nullptr;

public slots:
    // The switches of the tool strips. Each opens its strip when hidden (hiding the others;
    // a strip hidden that way leaves the canvas mode and currentToolbar as they are) and sets
    // the canvas mode of its tool: select 2, nesting 0 with the sheet drawn, lead 3, sequence
    // 4, bridge and tabs as they were; or closes it (canvas mode 0, currentToolbar none).
    // Every switch but the nesting one stops drawing the sheet; every switch clears the
    // highlight. The lead and sequence switches make the cutting sequence anew when the
    // project changed before the mode is set, and become currentToolbar; while the project is
    // busy they open nothing.
    void toggleToolbarSelect();
    void toggleToolbarNesting();
    void toggleToolbarLead();
    void toggleToolbarSequence();
    void toggleToolbarBridge();
    void toggleToolbarTab();
    // The canvas's next sequence place one on or one back within SequenceList: a repaint and
    // the field showing it plus 1; at either end nothing.
    void incSequenceNumber();
    void decSequenceNumber();
    // The number field read as a decimal integer: a place from 1 to the length of
    // SequenceList becomes the canvas's next place minus 1 (a repaint); another number is
    // ignored and keeps its typed text; a text that is no number is replaced by the next
    // place plus 1.
    void updateSequenceNumber();
    // The canvas ordered an entry: the field shows `last` plus 1; a negative value is
    // ignored.
    void slotSequenceChanged(int last);

private:
    // The opening steps shared by the lead and sequence switches: the sheet and the
    // highlight gone, the sequence made anew when the project changed, the canvas mode;
    // false, doing nothing but a debug line naming `operation`, while the project is busy.
    bool openSequenceStrip(int mode, const char *operation);
    // The bridge and tabs switches: the strip opened leaving the canvas mode, or closed.
    void toggleStripKeepingMode(ZelItemsWidget *strip);
    // Shows the canvas's next sequence place plus 1.
    void showSequenceNumber();
    // A value field of a tool strip: a "bdisplay" item of `format` (owned by the page), cyan
    // bold text centred on no background.
    KLabel *makeToolbarField(ZelItemsWidget *strip, const QString &format);

    // ==== The lead toolbar (ucam_leads.cpp) ====
    // The toolbar changes the leads the canvas picked in mode 3 (CAMArea's lead operations)
    // and shows one of them: its length (radiusc for style 3, else radius0), type, style,
    // overcut and overcut size. The edits leave no undo record; while the project is busy they
    // change nothing and write a debug line.
public:
    // The toolbar's contents (the background "##b-main"); the constructor makes them once.
    void fillToolbarLead();
    // The project's defaults for new leads on the toolbar: the style buttons at camLeadStyle,
    // the overcut button lit when camOvercut is above 0, the overcut size field at
    // overcut_size, the type buttons at G-variable 8750.
    void initLeadToolbar();
    // The style buttons for a style: 1 on the button of style 1, 2 or 3, 0 on the others.
    void updateLeadButtons(int style);
    KLabel *leadLengthDisplay = nullptr;
    KLabel *overcutSizeDisplay = nullptr;
    KSvgButton *leadMinusButton = nullptr;
    KSvgButton *leadPlusButton = nullptr;
    // The type buttons, refs 2, 0 and 1: all three get the type, the one whose ref it is
    // lights.
    KXButton *leadsOffButton = nullptr;
    KXButton *leadsInOutButton = nullptr;
    KXButton *leadsInButton = nullptr;
    KXButton *leadLineArcButton = nullptr;
    KXButton *leadLineButton = nullptr;
    KXButton *leadCenterButton = nullptr;
    KXButton *overcutButton = nullptr;

public slots:
    // The toolbar following the first picked lead, re-aimed along the first entry's cut path
    // at its contact point (moved to the path's first vertex when the path gives no piece) and
    // locked; for an entry without a lead the project's defaults and "---". Nothing without a
    // pick.
    void refreshLead();
    // The length of the picked leads times 1.1 or 0.9; the type buttons and the length field
    // show the last entry's lead.
    void slotLeadPlus();
    void slotLeadMinus();
    // The picked leads' type: none, lead-in only, lead-in and lead-out.
    void slotLeadsOff();
    void slotLeadsIn();
    void slotLeadsInOut();
    // The picked leads' style: line and arc, line, from the centre (holes only).
    void slotLead1();
    void slotLead2();
    void slotLeadCenter();
    // The overcut button switched and its state given to the picked leads.
    void slotLeadOvercut();
    // A typed length for the picked leads of style 1 and 2; a text that is no number changes
    // nothing; a length below 0 is refused and the field shows the first lead's length again.
    void updateLead(QString text);
    // A typed overcut size (an integer) for the picked leads; another text changes nothing.
    void updateLeadOvercut(QString text);

private:
    void setLeadTypeButtons(int type);
    // The length field showing a lead's length, "---" for none.
    void showLeadLength(const KLead *lead);
    void changeLeadType(int type, const char *operation);
    void changeLeadStyle(int style, const char *operation);
    void stepLead(int step, const char *operation);
    // The change made to every lead of the list (nulls skipped), each recomputed; a repaint
    // unless the list is empty.
    void changePickedLeads(const QVector<KLead *> &leads,
                           const std::function<void(KLead *)> &change);

    // ==== Project settings popup (ucam_settings.cpp) ====
public:
    // The popup, hidden, its switch the top bar's settings button; made with the page.
    KProjectSettings *projectSettings = nullptr;
public slots:
    // The settings switch: opens the popup (canvas mode 0) or closes it.
    void slotToggleSettings();
    // The popup's close button: the popup hidden and the page laid out again.
    void projectSettingsUpdated();

private:
    void buildProjectSettings();
    void placeProjectSettings(bool landscape);

    // ==== Bridges and tabs (ucam_bridge.cpp) ====
public:
    // A bridge of bridgeWidth along the line from (x1, y1) to (x2, y2), drawing points, as
    // the canvas's mode-5 drag gives it (KBridgeCut): the parts it crosses are cut along its
    // edge lines, the stretches inside the strip thrown away, a simple crossing closed with
    // the strip's edges, and the pieces go back into the project as parts with cut paths,
    // leads and a new cutting sequence. The undo records first forget the parts the bridge
    // takes; one empty copy record is pushed (so that undo keeps the geometry) and the redo
    // steps go. A width below 0.001 is taken as 0.1 (and shown). Nothing without a project
    // or while the project is busy.
    void testBridge(double x1, double y1, double x2, double y2);
    // Cuts along one edge line (KBridgeCut::splitAlong on Parts and bridgePieces).
    void splitForBridge(double x1, double y1, double x2, double y2, QVector<cavc_point> &points);
    // The two strips' contents: the mode button and the width field.
    void fillToolbarBridge();
    void fillToolbarTabs();
    // The working list of one bridge; empty between bridges, owns its parts while they are in
    // it.
    QVector<KImportPart *> bridgePieces;
    // The strips' mode buttons (value 1 while the mode is on) and width fields.
    KXButton *bridgeButton = nullptr;
    KXButton *tabsButton = nullptr;
    KLabel *bridgeWidthDisplay = nullptr;
    KLabel *tabWidthDisplay = nullptr;

public slots:
    // The bridge button: canvas mode 5 and the button at 1, or mode 0 and 0 when it was on;
    // the tabs button the same with mode 9. Both clear the sheet and the highlight.
    void toggleBridgeMode();
    void toggleTabsMode();
    // The width fields' entries: a text that is no number, or a width below 0.001, shows
    // "0.1" and gives 0.1; the width goes to the page, the core object and "bridge_width" (or
    // "tab_width") of "cnc-cfg-cam", made when missing.
    void updateBridgeWidth(QString line);
    void updateTabWidth(QString line);

private:
    // The core object's widths into bridgeWidth and tabWidth and their fields (init).
    void showBridgeWidths();
    KXButton *fillWidthToolbar(ZelItemsWidget *strip, const QString &skin, const QString &images,
                               KLabel *&field);
    void toggleCanvasMode(KXButton *button, int mode);
    // ==== The nesting toolbar and the nesting run (ucam_nesting.cpp) ====
public:
    // The toolbar's fields and buttons (made once, with the page) showing the core values
    // raised to the minimums (the core left as it is), hidden spinner and bar, the rotation
    // buttons set from NestConfig (a count other than 8, 12 and 16 becomes 4).
    void fillToolbarNesting();
    // The toolbar's skin, base size and place for the page's orientation.
    void resizeToolbarNesting();
    // The sheet fields and the distance field ("%1.1f").
    KLabel *sheetXDisplay = nullptr;
    KLabel *sheetYDisplay = nullptr;
    KLabel *nestDistanceDisplay = nullptr;
    // 4, 8, 12 and 16 rotations; the button of NestConfig's count at 1, the others at 0.
    KXButton *rotationButtons[4] = {};
    KSvgButton *nestButton = nullptr;
    // Shown only while a nesting run works.
    KSvgDisplay *nestSpinner = nullptr;
    KProgressBar *nestProgress = nullptr;
    // The nesting run going on; null when none. The project is busy (KCamProject) from its
    // start to the end of finishNest; deleting the page stops it.
    KNest *nestRun = nullptr;
    // The spinner's timer, -1 when none.
    int nestTimer() const { return nestTimerId; }
    // The seed of the next runs' draws; unset: the calendar time at the start.
    std::optional<unsigned> nestSeed;

public slots:
    // The core object's sheet sides raised to 1 and the distance to 0.01, then shown.
    void refreshNesting();
    void setNestingRotations4();
    void setNestingRotations8();
    void setNestingRotations12();
    void setNestingRotations16();
    // The typed text as the sheet side (40 when no number, at least 1) or the distance
    // (0.25, at least 0.01), the field showing a value that is not the typed one; stored in
    // the core object and "cnc-cfg-nesting". The sheet sides repaint the canvas.
    void updateSheetSizeX(QString s);
    void updateSheetSizeY(QString s);
    void updateNestingDistance(QString s);
    void slotNesting();
    // Starts a nesting run of the project's parts with NestConfig: "Nesting is running, exit"
    // while one runs, the gate's line while the project is otherwise busy, nothing without
    // parts; the spinner and the bar at 0 shown.
    void startNest();
    void updateNestProgress(int p);
    // The run's end: the project finished for the moved parts (finishNesting), the canvas
    // given them, the run released, the spinner and the bar hidden, the gate cleared.
    void finishNest();
    // The parts' paths and leads made again and the canvas given them.
    void upadteNestView();

private:
    void setNestingRotations(int count);
    // The three values shown with the minimums; stored back into the core object too when
    // `store` is set.
    void showNestingValues(bool store);
    // The run held deleted (stopped first when it has not finished), its timer killed, the
    // gate cleared; nothing when no run is held.
    void releaseNestRun();
    void advanceNestSpinner();
    int nestTimerId = -1;
    int nestSpinnerValue = 0;
};
