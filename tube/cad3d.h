#pragma once

#include <core/tubesettings.h>
#include <screen/zelitemswidget.h>
#include <tube/model/cad3d_properties_t.h>
#include <tube/model/cad3dparameter.h>

#include <QButtonGroup>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class CAD3DSchedule;
class CAD3DSettings;
class Cad3DProperties;
class KCutchartView;
class KNestingView;
class KPart3d;
class KScreenMessages;
class KSvgButton;
class KXButton;
class KXmlItem;
class QFileDialog;
class QTreeWidget;
class QTreeWidgetItem;
class UCAD;
class Widget3D;

// CAD3D: the tube and profile CAD screen "CAD-3D" (design size 1366 x 768), made once over the
// work screen or from a screen item and shown and hidden afterwards. Its top bar holds the file,
// panel and view buttons, the left bar the cutout buttons, the right bar the turns and shape of
// an imported STEP model; the left column shows the project tree with the property editor, or
// the cut-chart view, the nesting view or the settings panel over it; the profile picker floats
// over the 3D view. Every change restarts the 100 ms update timer, whose run rebuilds the solid
// and the tube part's contours (updateTube). Showing it loads the settings and the backup
// project and takes the place of the work screen's job 3D view; hiding it saves both, deletes
// the 3D view and hands the job 3D view back. The 3D view exists only while the screen is shown;
// the operations on it do nothing while it is hidden. GUI thread.
class CAD3D : public ZelItemsWidget
{
    Q_OBJECT

public:
    // The parameter codes of the project's nodes (CAD3D::tube_name and so on).
    using Code = Cad3dParameter::Code;
    static constexpr int tube_type = Cad3dParameter::tube_type;
    static constexpr int tube_diameter = Cad3dParameter::tube_diameter;
    static constexpr int tube_thickness = Cad3dParameter::tube_thickness;
    static constexpr int tube_width = Cad3dParameter::tube_width;
    static constexpr int tube_height = Cad3dParameter::tube_height;
    static constexpr int tube_corner_radius = Cad3dParameter::tube_corner_radius;
    static constexpr int tube_name = Cad3dParameter::tube_name;

    CAD3D(QWidget *parent, KXmlItem *item);
    ~CAD3D() override;

    KSvgButton *view_iso_button = nullptr;
    KSvgButton *view_xy_button = nullptr;
    KSvgButton *view_xz_button = nullptr;
    KSvgButton *view_yz_button = nullptr;
    // The open custom-cutout editor; null when closed.
    UCAD *cutout_editor = nullptr;
    // The round-pipe picker's last schedule and nominal size.
    int round_schedule = 7;
    int round_nps = 8;
    // The 3D view; only while the screen is shown.
    Widget3D *widget3d = nullptr;
    // The error box: the operator's errors shown on this screen while it covers the work
    // screen (whose log and popup the user cannot see here).
    KScreenMessages *messages = nullptr;
    // Design rectangles (x, y, width, height): the 3D view, and the job 3D view in its panel.
    int view_rect[4] = {340, 40, 986, 688};
    int job_view_rect[4] = {0, 0, 0, 0};
    // The panel the job 3D view was taken from on show, and its item; null when none was.
    QWidget *job_view_parent = nullptr;
    KXmlItem *job_view_item = nullptr;
    // The lines of the tube job being written.
    QStringList job_lines;
    ZelItemsWidget *top_bar = nullptr;
    ZelItemsWidget *command_bar = nullptr;
    ZelItemsWidget *left_bar = nullptr;
    ZelItemsWidget *right_bar = nullptr;
    ZelItemsWidget *tree_bar = nullptr;
    CAD3DSchedule *schedule_panel = nullptr;
    CAD3DSettings *settings_panel = nullptr;
    KCutchartView *cutchart_view = nullptr;
    KNestingView *nesting_view = nullptr;
    bool nesting = false;
    // The items made here for buttons; owned.
    QList<KXmlItem *> button_items;
    KXButton *rotate_x_button = nullptr;
    KXButton *rotate_y_button = nullptr;
    KXButton *rotate_z_button = nullptr;
    // Auto, round, rectangular, angle, channel and I-beam.
    KXButton *shape_buttons[6] = {};
    // Ids: auto 100, round 0, rectangular 1, angle 4, channel 3, I-beam 6.
    QButtonGroup shape_group;
    KSvgButton *load_button = nullptr;
    KSvgButton *close_button = nullptr;
    KSvgButton *step_button = nullptr;
    KSvgButton *new_button = nullptr;
    KSvgButton *open_button = nullptr;
    KSvgButton *save_button = nullptr;
    KXButton *properties_button = nullptr;
    KXButton *schedule_button = nullptr;
    KXButton *settings_button = nullptr;
    KXButton *cutchart_button = nullptr;
    KXButton *nesting_button = nullptr;
    KSvgButton *add_cutout_button = nullptr;
    KSvgButton *remove_cutout_button = nullptr;
    // 1 while the cutouts are shown.
    KXButton *show_cutouts_button = nullptr;
    QTreeWidget *tree = nullptr;
    Cad3DProperties *properties = nullptr;
    // The project's root node.
    cad3d_properties_t project;
    // Its timeout runs updateTube; every start is of 100 ms.
    QTimer update_timer;
    // The open file dialog; null when none is open (a closed one stays a child).
    QFileDialog *file_dialog = nullptr;
    // The values the tube job hands its parts (copyPrintData), in the print record's order.
    // generateConfig fills those marked C, the job writer those marked G; the others keep the
    // last values written (all 0 on construction).
    struct PrintValues {
        int profile_type = 0;    // C G
        int process = 0;         // C G: always 0
        double cut_speed = 0;    // C G
        double corner_speed = 0; // C G
        double lift_height = 0;  // C G
        double size_a = 0;       // C G: the imported model's or the part's width
        double size_b = 0;       // C G: ... height
        // G: a round tube's diameter, every other profile's section diagonal.
        double outer_size = 0;
        double pierce_height = 0;  // G
        double pierce_time = 0;    // G
        double corner_speed_2 = 0; // C G
        double extra_cut = 0;      // C
        double probing_offset = 0; // C
        double creep_ratio = 0;    // C G: the creep speed percentage / 100
        double web_angle = 0;      // C
        double web_ramp_up = 0;    // C
        double half_web = 0;       // G
        double flange = 0;         // G
        double k1_distance = 0;    // G
        double diameter = 0;       // C G
        double cut_height = 0;     // C G
        double corner_radius = 0;  // C G
        double cut_height_2 = 0;   // C G
        double lead_size = 0;      // C G
        double half_lead_size = 0; // C G
        double thickness = 0;      // C G
    };
    PrintValues print;
    // The local time that names the job; the system clock when empty.
    std::function<QDateTime()> clock;
    // Files of this size or more (bytes) are read off the GUI thread: about a second's read.
    static qint64 StepWorkerSize;
    // Whether a STEP model is being read on its worker.
    bool stepReadRunning() const { return step_read != nullptr; }
    // A rebuild that cuts this many cutout instances (an array's repetitions each) or more,
    // or that aligns a STEP model of StepWorkerSize bytes or more, builds the solid off the GUI
    // thread: the alignment, recognition and Booleans take seconds to minutes.
    static int BooleanWorkerCount;
    // Whether the tube solid is being built on its worker.
    bool tubeBuildRunning() const { return tube_build != nullptr; }
    int side_width = 300;
    int side_top = 40;
    // Rebuilds run by updateTube while the 3D view exists.
    int tube_updates = 0;

    // The tree (cad3d_tree.cpp). A child of `parent` with its row, made the current row.
    cad3d_properties_t *addProperties(cad3d_properties_t *parent, const QString &name);
    // The node under `record` (itself included) whose row is `row`; null when none.
    cad3d_properties_t *findProperties(cad3d_properties_t *record, QTreeWidgetItem *row);
    // The root or one of its sections by exact name; null when none.
    cad3d_properties_t *findProperties(const QString &name);
    // The root's first parameter of that code; null when none.
    cad3d_propertes_item_t *findRootItem(int type);
    // `record` in the property editor.
    void updateProperties(cad3d_properties_t *record);
    // The current row's node in the property editor (the top row made current when none is).
    void updateProperties();
    // The cutout of the current row removed with its row; rows of other nodes stay.
    void removeCurrentCutout();
    // The first cutout of that name removed; true when one was.
    bool removeCutout(const QString &name);

    // The tube job (cad3d_job.cpp). Each model update: the tube values into the profile item
    // "cnc-cad3d-cad-settings2" (the tube type of the update before), the core object and the
    // G-variables 7449, 7450, 7453, 8080 and 8086; the print values marked C; the part's
    // offset along the tube from the chuck's side, its bevels; the job 3D view's tube offset.
    // Nothing but the profile item without a tube part.
    void generateConfig();
    // The print values into the part's print record; its offsets and ramp stay.
    void copyPrintData(KPart3d *part);
    static void copyPrintData(KPart3d *part, const PrintValues &values);
    // The print values marked C and those marked G of `part` with the settings `s`.
    static void configPrintValues(PrintValues &values, const KPart3d &part,
                                  const cad3d_settings_t &s);
    static void jobPrintValues(PrintValues &values, const KPart3d &part,
                               const cad3d_settings_t &s);
    // Both sets, then copied into the part: the record a job of the settings `s` gives it.
    static void copyPrintData(KPart3d *part, const cad3d_settings_t &s);
    // The job's fifteen header lines for the file `path` (orientation from the settings) and
    // the footer, each line ending with CR LF; `user` the profile's ';'-separated code.
    static QStringList jobHeader(const PrintValues &values, const QString &path, bool inch,
                                 const QString &user);
    static QStringList jobFooter(const QString &user);

    // The size tables read from their built-in sources (or from `path`) (cad3d_sizes.cpp).
    void aiscGenerator(const QString &path = QStringLiteral(":/firmware/aisc_v15.csv"));
    void tubeGenerator(const QString &path = QStringLiteral(":/firmware/tube_sizes.csv"));
    // The settings file "cad3d-settings.dat" (cad3d_files.cpp).
    void jsonLoadSettings();
    void jsonSaveSettings();
    // The project's backup file "cad3d-backup.dat" in the active profile's folder.
    static QString backupPath();
    // A backup that is no project (cut short, another encoding, nested past what the reader
    // takes) renamed aside (keepFileAside) and the operator told at level 1.
    static void keepDamagedBackup(const QString &path);
    // The dialogs' start folder: the first job folder, "~" made the home folder; empty
    // without one.
    static QString dialogFolder();

    // The nesting view hidden; nesting mode left (with an update at once) when its button is on.
    void hideNestingView();
    // Nesting mode in the screen, the 3D view, the nesting view and the job 3D view.
    void setNesting(bool flag);
    void setSTEP(bool flag);
    bool isSTEP() const;
    void addToNesting();

public slots:
    void newProject();
    void addCutout();
    // Asks before removing the current cutout.
    void removeCutout();
    void removeCutoutConfirmed();
    void treeClicked(QTreeWidgetItem *row, int column);
    void showCutouts();
    // The custom-cutout editor over the whole screen; a second call brings the open one
    // forward.
    void openCAD();
    void closeCAD();
    // The editor's drawing into the current custom cutout.
    void addCustomCutout();

    void openProject();
    void saveProject();
    void openStep();
    void fileDialogRejected();
    // The project to and from `name` (".pipe3d" appended when missing), or the backup file
    // when `name` is empty.
    void jsonLoad(QString name);
    void jsonSave(QString name);
    // The STEP model of `name` as the tube (STEP mode, nesting left, the tube rebuilt). A file
    // of StepWorkerSize bytes or more is read on a worker behind the progress box, whose Cancel
    // key leaves the tube as it was; the screen stays live meanwhile and takes the model once
    // read. One read at a time: another meanwhile is refused with a message.
    void loadStep(QString name);

    void openSchedule();
    void openSettings();
    void openCutchart();
    void openNesting();
    void showPipeProperties();

    void toggleXPlus();
    void toggleYPlus();
    void toggleZPlus();
    void shapeSelected(int id);

    // One rebuild: the timer stopped; nothing without the 3D view. The imported sizes cleared,
    // the solid from the project, generateConfig, the cut edges, the lead pass of the profile
    // kind (an unknown kind logged) and the contours shown. A long build (BooleanWorkerCount)
    // runs on a worker behind the progress box, the screen staying live, and the rest follows
    // at its end; a rebuild asked meanwhile follows it. Cancel keeps the tube as it was.
    void updateTube();
    // The update timer (re)started with 100 ms.
    void updateTubeDelayed();
    // The job 3D view rebuilt after the screen was hidden.
    void showNCView();

    // The cut chart and the size pickers.
    void cutchartChanged();
    void slotLoadCutchart();
    void updateSizeRound(double diameter, double thickness);
    void updateSizeRect();
    void updateSizeACH(int type, double size1, double size2, double thick);

    // Writes the tube job "Tube-yyyy-MMdd-hhmm.nc" (the clock's local time) in the core
    // object's library folder (Latin-1, CR LF, whole or not at all): the header with its
    // G-variables, the single part or, after a nesting run, every nested copy (in list order
    // with the chuck on side 1, from the last to the first on side 2), the footer; then hides
    // the screen, sends G-variables 10070 to 10072 through the board's mailbox 212 to 214 and
    // loads the job. Returns its path, empty when nothing was written. Refused, with a log
    // line and an operator message and before anything is set or written: a tube orientation
    // other than 1 or 2, and a profile other than a round tube on orientation 2 (its writers
    // turn the tube on A). A round or rectangular tube with an empty end contour, or a nesting
    // run that placed no copy, writes nothing ("Part==Left or Part==Right is Empty, no job
    // generated"); a file that cannot be written is logged ("Error open for write file:") and
    // told to the operator, the screen stays and nothing is sent or loaded. Nothing while
    // hidden or without a core object.
    QString generateTubePlasma();
    // The settings saved, then the job written.
    void loadCAD3DProject();

    // Nothing.
    void loadJProject(QString) {}
    void saveJProject(QString) {}
    void importDxf(QString) {}
    void openDxf() {}

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildBars();
    void buildTopBar();
    void buildSideBars();
    KXButton *twoStateButton(QWidget *parent, const QString &off, const QString &on,
                             int width, int height);
    KSvgButton *pushButton(QWidget *parent, const QString &normal, const QString &pressed);
    // The settings panel or the picker taken out of the layout and deleted.
    void closeSettings();
    void closeSchedule();
    // The size slots' common parts (cad3d_sizes.cpp): the STEP and nesting modes left; a root
    // parameter set (a missing code skipped); the cut-chart thickness given to the machine and
    // the cut chart view; the picker closed once control returns to the event loop; the open
    // settings page refreshed.
    void leaveModelModes();
    void setRootValue(int code, double value);
    void takeCutchartThickness(const QString &thickness);
    void closeScheduleLater();
    void refreshSettingsPage();
    // The job 3D view taken from its panel on show and made again there on hide.
    void takeJobView();
    void restoreJobView();
    // The tree's rows made anew from the project (after a load).
    void rebuildTree();
    void addRows(cad3d_properties_t &record, QTreeWidgetItem *parentRow);
    // The shape buttons from StepCfg's shape.
    void showShape();
    // The rows of the editor's node and of the custom cutout's node, taken before the tree's
    // vectors change; after the change both pointers found again by row (null when gone).
    struct EditorRows {
        QTreeWidgetItem *edited = nullptr;
        QTreeWidgetItem *custom = nullptr;
    };
    EditorRows editorRows() const;
    void refreshEditorPointers(const EditorRows &rows);
    // A non-modal file dialog in the dialogs' start folder handing the chosen name to
    // `receiver`; nothing while one is open.
    void openFileDialog(const QString &filter, bool save, void (CAD3D::*receiver)(QString),
                        bool styled);
    // A STEP model's quarter turn: the counter on, its button, a debug line, a rebuild at once.
    void quarterTurn(int &counter, KXButton *button, const char *line);
    struct StepRead;
    // The model read (now or by the worker) made the tube.
    void takeStep(const StepRead &read);
    // The worker's end on this thread: the model taken unless cancelled.
    void stepReadEnded();
    // The operator's Cancel key of the read's box.
    void cancelStepRead();
    std::shared_ptr<StepRead> step_read;
    // A rebuild on the worker: what the tube was before it (put back when it is cancelled),
    // its thread and its box.
    struct TubeBuild;
    std::shared_ptr<TubeBuild> snapshotTube() const;
    void restoreTube(TubeBuild &build);
    bool buildsOnAWorker() const;
    void startTubeBuild(const std::shared_ptr<TubeBuild> &build);
    // The worker's end on this thread: the solid shown and its contours made, or, cancelled,
    // the tube as it was.
    void tubeBuildEnded();
    // The operator's Cancel key of the build's box.
    void cancelTubeBuild();
    // After the solid: the configuration, the cut edges, the leads and the contour display.
    void finishTubeUpdate();
    std::shared_ptr<TubeBuild> tube_build;
    // Taken by takeStep before the new model replaces the old, for the rebuild that follows.
    std::shared_ptr<TubeBuild> prepared_build;
};
