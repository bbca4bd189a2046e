#pragma once

#include <nc/number_position_t.h>
#include <nc/x3point.h>
#include <screen/nwidget.h>

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

class K45SideSelection;
class KDxfTech;
class KImport2D;
class KomboBox;
class KSvgButton;
class NCView;
class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QLayout;
class QLineEdit;
class QRadioButton;
class QScrollArea;
class QVBoxLayout;
class SLabel;
struct cut_k45_t;
struct dxf_tech_data_t;

// HPGLPensWidget: the pen/layer table of the drawing import. One row per layer of the drawing
// read (a DXF layer, an HPGL pen, a CorelDRAW layer): the Enable box, with the layer switch a
// priority, with the V-knife switch a cutting direction and a double pass, the layer's name,
// its technology (none in die-board mode, where every layer is Laser Cutting) and its tool (in
// die-board mode a rule). Above the rows the technology tabs and the drawing's scale and offset.
// The table keeps the preview of the enabled layers, lists the contours of the enabled V-Knife
// and Knife-L180 layers in the side selection and highlights the chosen ones, remembers the
// rows per layer name in the profile and answers the program generator's questions per layer.
//
// Technology items are told apart by their two-character prefix ("A)" .. "T)"), never by their
// translated words; the technology index is the prefix's number, 0 to 19. Lengths are drawing
// units, feeds units a minute. The dialog owns the view and the side selection; the widget owns
// the number labels and the contour records. GUI thread.
class HPGLPensWidget : public NWidget
{
    Q_OBJECT

public:
    // Builds the fixed part and loads the stored settings (init). `sideSelection` may be null.
    HPGLPensWidget(QWidget *parent, NCView *view, K45SideSelection *sideSelection);
    ~HPGLPensWidget() override;

    // The technology index of an item's prefix ("K) V-Knife" 10); -1 for none of the table.
    static int technologyIndex(const QString &item);

    // Rebuilds the rows for a drawing just read: its layer names, its path and its kind (1 DXF,
    // 2 HPGL, 3 CorelDRAW); the rows take the stored settings of their names.
    void updateCDR(const QStringList &names, const QString &path, int kind);
    // Runs the program generator on the drawing; the path of the program written, empty when
    // none was.
    QString generateImport();
    // Writes the job of the enabled layers, by priority, to drawingFile + ".nc" (Latin-1, CR LF,
    // replaced whole); programFile names it, or is empty when it could not be written. The
    // argument only goes to the debug log.
    void generateCDR(QString fname);
    // Loads the stored side states, scale and offsets and the stored layer settings into the
    // core object's layer table.
    void init();
    // With the origin taken from all layers: the lower-left corner of every layer's lines and
    // arcs into originX/originY (1e20 when there are none), true. False, the origin untouched,
    // when the origin comes from the selected layers.
    bool updateOrigin();
    // The technology index of the named layer: 19 in die-board mode, 0 for a name no row has.
    int getDxfTechnology(const QString &name);
    // The tool text of the named layer ("T0" .. "T31", or "T1" .. "T8" for the die-board rules)
    // with its Dir. and Double Pass states; empty, the flags untouched, for a name no row has.
    QString getTool(const QString &name, bool &direction, bool &doublePass);
    // Whether a row, enabled or not, is a Camera row; the name of the first such row.
    bool isCamera();
    QString getCameraMarkerLayerName();
    // techIndex and the feed, plunge feed and working height of technology `t`'s knife page.
    void setTechnologyFeed(int t);
    // The scale and offset fields into the core object and the technology pages into its
    // technology record, with the plasma page's lead settings.
    void fillVars();
    // setTechnologyFeed, fillVars, then the move list of the named layers; the flag is not used.
    QVector<KImport2D *> *createImportList(QStringList names, int technology, bool unused,
                                           bool keepOrder);

    // A layer's entry: technology line, header and lift, the start point into #8691/#8692,
    // the positioning with the blade angle and the tool on or down. `index` becomes 1 when
    // `first` is a rapid (the positioning took it), else 0.
    void makeFirstLine(KImport2D *first, int technology, int &index);
    // One segment of the layer by its technology: a rapid switches the tool off, moves and
    // switches it on; lines and arcs with the technology's feed; the tangential knives go to
    // makeLineKnife, the V-knife, Knife-L180, multi-pass and pocket contours are collected.
    void makeLine(KImport2D *segment, double scale, int technology);
    // A layer's exit: the tool up or off.
    void makeLastLine(int technology);

    // The tangential knife (technologies 6, 7, 8, 11, 12): one move-list segment, the one at
    // segmentIndex, into programLines with the blade angle on C; lifted turns above the lift
    // angle, turns in place above the turn-in-place angle; knifeAngle and currentPoint follow.
    void makeLineKnife(KImport2D *segment, double scale, int technology);
    // The start direction of the next cutting segment after `index` of moveList, within the
    // C limits, into `angle`; false, `angle` untouched, when there is none.
    bool getNextAngle(int index, double &angle);
    // With C soft-limited: an angle above the set maximum one turn down, then one below the
    // set minimum one turn up.
    void checkAngleRange(double &angle);
    // The knife's lift and lower lines: M codes for a pneumatic knife, else Z moves.
    void addLiftKnifeUp();
    void addLiftKnifeDown();

    // The V-knife and Knife-L180 contours collected: one pass each (the V-knife a second one
    // back with Double Pass), then the collection freed. The V-knife writes nothing and keeps
    // its collection while its switch is off.
    void makeFullPassK45(double scale);
    void makePassK45(QVector<KImport2D *> *segments, double scale, bool secondPass);
    void makeFullPassK180(double scale);
    void makePassK180(QVector<KImport2D *> *segments, double scale, bool secondPass, double feed,
                      double depth, double liftZ, int plungeFeed);

    // A collected pocket contour cut once at the pocket's depth, lifted to #8663 after; a
    // multi-pass contour cut one step deeper each pass down to the material thickness. Both
    // free the collection; an empty one writes nothing.
    void make2ndPassPocket_dxf(QVector<KImport2D *> *segments, double scale, double originX,
                               double originY, double offsetX, double offsetY);
    void make2ndPassM3C_dxf(QVector<KImport2D *> *segments, double scale, double originX,
                            double originY, double offsetX, double offsetY);

    KDxfTech *techTabs = nullptr;
    dxf_tech_data_t *techData = nullptr;
    NCView *view = nullptr;
    K45SideSelection *sideSelection = nullptr;
    QList<number_position_t> *numberLabels = nullptr;
    int fileKind = 0;
    QString drawingFile;
    QString programFile;
    QStringList layerNames;
    QStringList techNames;
    // The global move list of the last cdrMoveList; not owned.
    QVector<KImport2D *> *moveList = nullptr;

    // The generator's state.
    QStringList programLines;
    int segmentIndex = 0;
    X3Point currentPoint;
    double currentZ = 0;
    double originX = 1e20;
    double originY = 1e20;
    int techIndex = 0;
    double techFeed = 0;
    double techFeedZ = 0;
    double techHeight = 0;
    // Blade angles (radians).
    double knifeAngle = 0;
    double passAngle = 0;
    // Owned segment copies of the knife and pass contours.
    QVector<KImport2D *> k45Segments;
    QVector<KImport2D *> k180Segments;
    QVector<KImport2D *> contourSegments;
    bool k45Reverse = false;
    bool k45DoublePass = false;
    // Segments shorter than this (units) are skipped; 0 skips only coincident ends.
    double minSegmentSize = 0;

    // Plasma leads of internal and external contours: mode (0 None, 1 Line, 2 Arc, 3 Tangent),
    // line length, line angle (degrees), arc radius, lead from the middle of a segment.
    int inLeadMode = 0;
    int extLeadMode = 0;
    int inLeadLength = 0;
    int extLeadLength = 0;
    int inLeadAngle = 0;
    int extLeadAngle = 0;
    int inArcRadius = 0;
    int extArcRadius = 0;
    bool inFromMiddle = false;
    bool extFromMiddle = false;
    // The die-board rule 1 .. 8 the last getTool found.
    int dieBoardTool = 0;

    QStringList k45Layers;
    QStringList k180Layers;
    QList<cut_k45_t *> k45Cuts;
    QList<cut_k45_t *> k180Cuts;
    QStringList k45Sides;
    QStringList k180Sides;

    QLineEdit *scaleEdit = nullptr;
    QLineEdit *offsetXEdit = nullptr;
    QLineEdit *offsetYEdit = nullptr;
    KSvgButton *acceptButton = nullptr;
    QButtonGroup *enableGroup = nullptr;
    QScrollArea *scrollArea = nullptr;
    QVBoxLayout *rowsBox = nullptr;
    QList<QLayout *> rowLayouts;
    QList<QCheckBox *> enableBoxes;
    QList<SLabel *> layerLabels;
    // Null entries where a row has no such control.
    QList<KomboBox *> priorityBoxes;
    QList<QCheckBox *> dirBoxes;
    QList<QCheckBox *> doublePassBoxes;
    QList<KomboBox *> techBoxes;
    QList<KomboBox *> toolBoxes;
    // The header captions.
    QList<SLabel *> headerLabels;

public slots:
    // Redraws the preview of the enabled layers, measuring the origin first.
    void refreshPressed(int n = 0);
    // Stores the rows, the layer table, the scale, offsets and side states and the pages.
    void accept() override;
    // Rebuilds the contour records of the enabled V-Knife and Knife-L180 rows and the side
    // selection.
    void updateTools(int n = 0);
    // Redraws the highlighted contours with their numbers.
    void sideChanged(int n = 0);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The first row whose label is `name`; -1 for none.
    int rowOf(const QString &name) const;
    void clearRows();
    void clearCuts();
    // Appends the row of `name` with index `row`.
    void addRow(const QString &name, int row);
    // The stored settings of the name's layer table entries into row `row`.
    void applyStored(const QString &name, int row);
    // The rows' state into the layer table.
    void acceptRows();
    // The contours of row `row` appended to `cuts`.
    void appendCuts(int row, int technology, QList<cut_k45_t *> &cuts);
    // Each side box checked when the stored states have the boxes' count.
    static void applySides(const QList<QCheckBox *> &boxes, const QStringList &states);
    static QStringList sideStates(const QList<QCheckBox *> &boxes);
    static QString sideText(const QList<QCheckBox *> &boxes);
    // The highlighted contours of one list, reversed where their side box differs from their
    // direction, appended to `copies` with their numbers from `number` on.
    void addHighlights(const QList<cut_k45_t *> &cuts, const QList<QRadioButton *> &highlights,
                       const QList<QCheckBox *> &sides, QVector<KImport2D *> &copies, int &number);
    // Offsets and scale of the fields that read as numbers into the core object.
    void takeFields();
    // The camera block of the marker layer: "M397", a rapid and "M399" per marker, "M398".
    void writeCameraMarkers(const QString &camera);
    // One layer of the job: tool line, entry, moves or passes, exit.
    void writeLayer(const QString &layer, double tolerance);
    // The blade turned from knifeAngle to direction `a` (the shortest way unless C is
    // soft-limited); the turn made.
    double turnKnifeTo(double a);
    // The lifted turn to knifeAngle: up, "G90 G0 C", down.
    void addLiftedTurn();
    QGridLayout *fieldGrid = nullptr;
    // The view as long as it lives: it keeps a pointer to numberLabels.
    QPointer<NCView> m_view;
};
