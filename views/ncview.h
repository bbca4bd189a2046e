#pragma once

#include <core/qcmdrec.h>
#include <core/zelxpoint.h>
#include <nc/number_position_t.h>
#include <screen/ncviewbase.h>
#include <screen/zelitemswidget.h>
#include <views/int_x2_t.h>
#include <views/ncviewlayer.h>
#include <views/ncviewstyle.h>

#include <QFont>
#include <QLine>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <QTimer>
#include <QVector>
#include <functional>
#include <vector>

class CKerf;
class KAlarmWidget;
class NCViewJobAccess;
class KImport2D;
class KRuler;
class NCList;
class QCmdRec;
class QPainter;
class Show2DCmd;
class ZelJob;
class ZelPainterPath;

// NCView: the 2D toolpath view: a G-code program (or imported 2D contours) seen from above in
// the machine's XY plane, with the machine position cursor, the trace of what was cut, markers
// and a highlight. It serves the work screen (work view, inside the ruler frame), the NC editor
// (editor views) and the job preparation screens (plain previews, `previewMode`).
//
// Program coordinates are program units (mm or inches), Y up; pixels have Y down:
// scale = fitScale x zoom (pixels per unit), origin = (W / (2 scale) - centre.x,
// H / (2 scale) - centre.y), pixel x = (x + origin.x) x scale, pixel y = H - (y + origin.y) x
// scale. Machine coordinates (markers, cursor) are placed at machine minus `viewWorkOffset`.
//
// Owns its own job, the kerf processor, the display lists with their records, the path lists,
// the fonts and the layers. GUI thread; a foreign job is read under its mutex with a try-lock.
class NCView : public ZelItemsWidget, public NCViewBase
{
    Q_OBJECT

public:
    NCView(QWidget *parent, const QString &name);
    ~NCView() override;

    // Registers the view's maker as the toolpath view of the screens (the ruler frame).
    static void registerFactory();

    // Modes: each first drops the whole layer stack. Work view: style 1, layers 4, 4, 5, 6 with
    // one marker, 7 with the cursor image, 8. Editor views: layers 4, 4, 8 (the first with
    // style 2, the second keeping the style).
    void initWorkview() override;
    void initEditview();
    void initEdit2view();
    // Loads style n, sets its background and the widget's background to VisColorBg. The
    // colour argument is not used.
    void initStyle(int style, QColor *color = nullptr);
    // Appends a highlight layer (type 8); creates `highlightList` when missing.
    void addHighlight();
    // Appends a marker at (0, 0) to the first marker layer with the image of `kind`.
    void appendMarker(int kind);
    void setRulers(KRuler *horizontal, KRuler *vertical) override;
    // The ruler and grid step (program units) at the attached step index; -1 without one.
    double getRulerStep() const;

    // Program loading (ncview_loading.cpp): each resets the shown program first. A record
    // list (the caller keeps it) is drawn at once; a file is parsed by the view's own job and
    // a loading job is drawn as its records arrive, converted in steps between timer ticks;
    // imported contours are added to what is shown with `keep`; the editor's lines are parsed
    // by the own job and drawn kerf-compensated when the program asks for it. `fit` and the
    // offsets of the imports are not used.
    void changeProgram(QVector<QCmdRec *> *records) override;
    void changeProgramFile(const QString &name) override;
    void changeProgramL(ZelJob *job) override;
    void changeProgram(QVector<KImport2D *> *dxf, bool keep, bool fit, double dx, double dy);
    void changeProgramFromList(NCList *list);
    // The way the view reaches the mutex of a job another thread parses; null: the standard
    // one. Not owned.
    void setJobAccess(NCViewJobAccess *access);
    // The file, "imported-prglist" or "imported-nclist" of the program shown; empty for a
    // loading job.
    QString shownProgramName() const { return programName; }
    // The job the view loads files into (changeProgramFile); owned by the view.
    ZelJob *ownedJob() const { return ownJob; }
    // Preview mode: no machine frame, rulers, soft limits, kerf paths or rapid moves drawn.
    // initWorkview and the editor modes clear it.
    void setPreviewMode(bool on) { previewMode = on; }
    bool isPreviewMode() const { return previewMode; }
    // The shown program is drawn whole (its last render finished).
    bool programDrawn() const { return programComplete && slicedLayers.isEmpty(); }
    // The drawn records of the shown program (null before the first), not owned.
    const QList<Show2DCmd *> *shownRecords() const { return showList; }
    // The records of the highlight now drawn (null before a highlight layer exists), and the
    // number labels it draws (not owned).
    const QList<Show2DCmd *> *highlightRecords() const { return highlightList; }
    const QList<number_position_t> *highlightLabels() const { return highlightNumbers; }
    // Path elements from which the render of the program layers is drawn in steps of
    // `stepMs` (10 ms; a step draws one path at least) between turns of the event loop, the
    // layers' last pictures shown meanwhile.
    void setSlicedRender(int elements, qint64 stepMs = 10)
    {
        slicedRenderElements = elements;
        sliceStepMs = stepMs;
    }
    bool renderingInSlices() const { return !slicedLayers.isEmpty(); }
    // Records of the loading job converted into paths so far.
    int convertedRecords() const { return showListCount; }
    // A pixmap of the widget's size with the layers composed into it.
    QPixmap takeShot();
    void setViewWorkOffset(double x, double y);
    void fixFirstG0();
    // The zoom set (or, `relative`, multiplied); an absolute zoom equal to the present one fits
    // instead. The factor is at least 1e-10.
    void setScale(double factor, bool relative) override;
    // The scene moved by (dx, dy) program units and rendered.
    void moveScene(double dx, double dy);
    // Marker `index` of the marker layer to the work point `p`; nothing for an index out of
    // range.
    void moveMarker(int index, const ZelXPoint &p) override;
    // Gives the markers of `currentLayer` their pin images and offsets.
    void updateMarkersScene();
    // Overlay messages: the sensor text of `code`, a free text, removal by id. Nothing without
    // a message layer or for an id present already; removal is false without a layer.
    void appendSmessage(int code);
    void appendSmessage(int code, const QString &text) override;
    bool removeSmessage(int code) override;
    // Redraws the message layer and repaints, unless a render runs.
    void updateMessages();
    // The clock of the position redraw limit, ms since the epoch; the default reads the system
    // time.
    using PositionClock = std::function<qint64()>;
    void setPositionClock(PositionClock clock);
    void updateCutLineNumber(int index, int line);
    void loadPhantome(QVector<QCmdRec *> *records);
    void clearPhantome() override;
    void resetTrace();
    // The work screen's hooks: the phantom-shown flag, the zoom centre, the measuring ruler.
    void setPhantomShown(bool shown) override { phantomShown = shown; }
    void setZoomCentre(double x, double y) override { centre = QPointF(x, y); }
    void startRuler() override
    {
        measureMode = 1;
        measureState = 0;
        update();
    }

    // Display records and painter paths (ncview_records.cpp).
    Show2DCmd *cmd2show(QCmdRec *rec);
    Show2DCmd *dxf2show(KImport2D *segment);
    void cmd2path(QCmdRec *rec);
    void cmd2phantome_path(QCmdRec *rec);
    void cmd2cutpath(QCmdRec *rec);
    void arcToPath(QCmdRec *rec, ZelPainterPath *path);
    void drawArcX(QPainter &painter, Show2DCmd *rec);
    void drawArc(QPainter &painter, Show2DCmd *rec);
    void add2Area(QCmdRec *rec);
    void Check2D_Arc_Rect(QCmdRec *rec);
    void Check2D_Arc_Rect(Show2DCmd *rec);
    double getStartAn(Show2DCmd *rec);
    double getEndAn(Show2DCmd *rec);
    double getDeltaAn(Show2DCmd *rec);

    // Scene and interaction (ncview_scene.cpp, ncview_mouse.cpp, ncview_ruler.cpp).
    // The fitting rectangle: `areaRect` with the work area shown, else `programRect`.
    QRectF RectNC() const;
    // Refits when `fitOnShow`, recomputes the scale and repaints unless rendering.
    void showScene();
    // programRect = (x1, y1, x2 - x1, y2 - y1), then the scale.
    void setPrgRect(double x1, double y1, double x2, double y2);
    // Moves programRect by (dx, dy); its former corner.
    QPointF translatePrgRect(double dx, double dy);
    // Soft-limit alarms 48 to 51 from the machine position, at every position update; a new
    // flag set repaints.
    void checkLimitsDisplay();
    // The red bands along the edges at which the machine stands at or beyond a soft limit.
    void showLimits(QPainter &painter);
    // The measuring ruler from measureStart to measureEnd while measuring.
    void paintRuler(QPainter &painter);
    // The highlight of the layer's line numbers, or of imported contours, into highlightList;
    // the layer is bound to it as a highlight layer and marked invalid.
    void makeHighlightScene(NCViewLayer *layer);
    void makeHighlightScene(NCViewLayer *layer, QVector<KImport2D *> *contours);
    // Paints the records into the layer's image in program coordinates.
    void updateHighlightScene(QList<Show2DCmd *> *records, NCViewLayer *layer);
    // The overlay image of the layer's messages.
    void updateTextLayer(NCViewLayer *layer);
    // Grows the trace up to `traceLine` and logs what was cut into RecordLength.
    void updateCutPath();
    void updateCursorScene() {}
    void updateTraceScene() {}
    void updatePhantomeShowList() {}

signals:
    void signalMakeScene(bool fit);
    void sceneChanged();
    void parentResized();
    void visibilityChanged(bool h);
    void scaleChanged(double scale);
    void mouseChanged(double x, double y);
    void viewportChanged(double x, double y, double scale);

public slots:
    void mouseJogTimerEvent();
    void changeHighlight(QList<int> hl);
    void changeHighlight(QVector<KImport2D *> *dxf, QList<number_position_t> *numbers);
    void changeHighlight(int h);
    void checkJobReady();
    void makeShowListPlus();
    void makeShowListBPlus();
    void findPierce(double x, double y);
    void fillArea(QPainter &painter);
    void showDimension();
    void toggleWorkArea();
    void toggleDimension();
    void toggleRuler();
    void makeScene(bool fit);
    void fitToView();
    void fitToViewRefresh();
    void updatePosition(ZelXPoint p, uint32_t driveCode, int work) override;
    void updatePositionX();
    void readingTimerHandler();
    // The next step of a render drawn in slices.
    void renderSlice();

protected:
    bool event(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    friend class TstNCView;
    friend class TstNCViewRecords;
    friend class TstNCViewScene;
    friend class NCViewSceneBench;
    friend class TstNCViewFollow;
    friend class TstNCViewRun;
    friend class TstNCViewGui;
    friend class TstNCViewColorsGui;
    friend class NCViewFollowBench;
    friend class TstNCViewLoading;
    friend class TstNCViewPainting;

    void resetPrg();
    void resetScene();
    void invalidateLayers();

    // Loading helpers (ncview_loading.cpp).
    // A job read without its mutex: the view's own job while no thread of its own parses it.
    bool readsWithoutLock(ZelJob *job) const;
    // Makes the own job the GUI thread's before this thread writes it (imports, the editor's
    // lines): the job's thread, still loading a file shown before or about to empty the job
    // for one, ends first, and the view's poll and conversion of that load with it.
    void takeOwnJob();
    // The record count of the job's first list; -1 when its mutex stayed busy for `timeoutMs`.
    int jobRecordCount(ZelJob *job, int timeoutMs);
    // Record `index` of the job's first (or, with `processed`, its processed) list copied
    // into `rec`, fetched under a 10 ms try of the mutex; false when it is not there yet or the
    // mutex stayed busy.
    bool fetchRecord(ZelJob *job, int index, QCmdRec &rec, bool processed);
    // Records from `index` of the job's first list copied into `fetchBatch` under one hold of
    // the mutex (a 10 ms try): while the job's thread parses, a hold per record would wait a
    // slice of the parse each. The number copied, 0 when none is there yet or the mutex
    // stayed busy.
    int fetchRecords(ZelJob *job, int index);
    std::vector<QCmdRec> fetchBatch;
    // The records of `fetchBatch` fetched and the next one to convert: a step that runs out of
    // time keeps the rest for the next.
    int fetchedCount = 0;
    int fetchedNext = 0;
    // Layer `index` (of type 4) invalid and bound to `list`.
    void bindProgramLayer(int index, QList<Show2DCmd *> *list);
    static void deleteRecords(QList<Show2DCmd *> *list);
    // One record into the paths and the first layer's display records; both emptied.
    void convertRecord(QCmdRec *rec);
    void clearConversion();
    void showNoPreview();
    void makeShowList(ZelJob *job);
    void makeShowListB(ZelJob *job);
    void updateShowList(QVector<QCmdRec *> *list);
    void updateShowListB(QVector<QCmdRec *> *list);
    void setProgramRectFromExtents();

    // Painting (ncview_painting.cpp).
    void renderScene();
    void renderClearScene();
    // Layer `index` made current, its image of the widget's size, cleared when invalid.
    NCViewLayer &prepareLayer(int index);
    // The render of a layer that holds no program paths (markers, highlight, messages).
    void renderOverlayLayer(NCViewLayer &layer);
    void makeCanvas();
    void updateListScene(int layer);
    void updateListScene();
    // How far the paths of a program layer are drawn: the fill, the rapids, the feeds, the
    // overlays; the path reached in the pass; the drawing's milliseconds so far.
    struct PathDrawing {
        int phase = 0;
        int path = 0;
        qint64 elapsedMs = 0;
    };
    // Draws the paths of layer `index` on from `state`; with `budgetMs` >= 0 it stops after
    // the path that takes the step past it. True when the layer is drawn whole.
    bool drawProgramPaths(int index, PathDrawing &state, qint64 budgetMs);
    int pathElements() const;
    void cancelSlicedRender();
    void makeListScene(QList<Show2DCmd *> *list, int layer);
    void paintLayers(QPainter &painter);
    void finishLayer();
    void updateKerfScene(bool flag);
    // The world transform under which program coordinates are painted with `drawScale`.
    void setProgramTransform(QPainter &painter) const;
    void paintArea(QPainter &painter);
    void paintDimensions(QPainter &painter);
    // The grid at the ruler's step over the visible area (with showGrid and a step source).
    void paintGrid(QPainter &painter);
    // A faint white over any background; grid lines at least this far apart (pixels).
    static constexpr QRgb GridColor = 0x30ffffff;
    static constexpr double MinGridPixels = 4.0;
    // Whether the shown job holds records (a busy mutex counts as holding them).
    bool shownJobHoldsRecords();
    void applyScale();
    QPointF RectCenter() const;
    // The path rules of cmd2path over `paths`; without `rapids` (the phantom) a rapid only moves
    // the last path on.
    void recordToPaths(QCmdRec *rec, QList<ZelPainterPath *> &paths,
                       QList<ZelPainterPath *> *rapids);
    // drawArcX with every radius and point multiplied by `factor`.
    void drawArcLines(QPainter &painter, Show2DCmd *rec, double factor);
    // A rapid or feed path of `list` started at `p` with colour code `code`.
    ZelPainterPath *startPath(QList<ZelPainterPath *> &list, const QPointF &p, int code,
                              bool fillRule);
    // The arc angles (start, end) of a record in its plane.
    void planeAngles(const QCmdRec *rec, double &a0, double &a1) const;
    // Colour code of a technology record (step 4 of the path rules); false: laser code 0.
    bool techColorCode(const QCmdRec *rec, int tool, int &code) const;
    void addExtent(double x, double y);
    void addArcExtremes(double cx, double cy, double r, double a0, double a1, int dir, bool closed);
    // Pixels and program points (pixels rounded to whole ones first).
    QPointF programPoint(const QPointF &pixel) const;
    // The scale, every layer and the scene after a zoom or a move, rendered without a refit.
    void renderMoved();
    // A message with `id` into the message layer unless one is there; a sensor message without
    // a text only logs the unknown code.
    void addMessage(int id, const QString &text, bool sensor);
    // The first layer of `type`; null without one.
    NCViewLayer *firstLayer(int type);
    // The trace drawn on from the last path painted, along the current line.
    void paintTrace(int tool);
    // The trace's record list taken from the loading job that is shown, when it has records.
    void takeTraceProgram();
    QPointF pixelOf(const QPointF &p) const;
    // Whether the mouse jog to `mouseJogTarget` may run; a refusal queues its message.
    bool mouseJogAllowed() const;
    // The soft-limit sides (the `limitFlags` bits) enabled by the core object's mask at which
    // the machine point (x, y) lies beyond its limit, or with `atLimit` at or beyond it; none
    // while limit control is off or suspended (G-variable 5525).
    static int softLimitSides(double x, double y, bool atLimit);

    ZelJob *ownJob = nullptr;
    ZelJob *shownJob = nullptr;
    ZelJob *previousJob = nullptr;
    ZelJob *listJob = nullptr;
    int programSource = -1;
    QString programName;
    bool programComplete = false;
    bool fitPending = true;
    int jobAttached = 0;
    double lastParseProgress = 0;
    bool noSecondList = false;
    QVector<KImport2D *> *importList = nullptr;
    CKerf *kerf = nullptr;
    bool kerfApplied = false;
    double extents[4] = {0, 0, 0, 0};
    QList<Show2DCmd *> *showList = nullptr;
    QList<Show2DCmd *> *showListB = nullptr;
    QList<Show2DCmd *> *highlightList = nullptr;
    QList<ZelPainterPath *> rapidPaths;
    QList<ZelPainterPath *> feedPaths;
    QList<ZelPainterPath *> tracePaths;
    QList<ZelPainterPath *> phantomPaths;
    int showListCount = 0;
    int showListBCount = 0;
    bool phantomShown = false;
    QVector<QCmdRec *> *phantomProgram = nullptr;
    QVector<QCmdRec *> *traceProgram = nullptr;
    int traceLine = 0;
    int traceDrawn = 0;
    int traceIndex = 0;
    int traceIndexLine = 0;
    // The last record of `lengthLogProgram` whose length reached RecordLength: a trace drawn
    // again from the start (after a scroll, resize or fit) logs no record twice.
    const QVector<QCmdRec *> *lengthLogProgram = nullptr;
    int lengthLoggedIndex = -1;
    int traceToolCode = 0;
    QPointF traceWorkOffset;
    int lastLine = -1;
    QRectF programRect;
    QRectF areaRect{0, 0, 1000, 1000};
    QRectF visibleRect;
    QPointF centre;
    QPointF origin;
    double zoom = 0.95;
    double fitScale = 1.0;
    double scale = 0;
    double drawScale = 0;
    bool fitOnShow = true;
    QPointF viewWorkOffset;
    int showWorkArea = 0;
    int showDimensions = 0;
    int showRuler = 0;
    int dimensionArrow = 20;
    int dimensionGap = 12;
    QString widthLabel;
    QString heightLabel;
    QFont dimensionFont;
    int showGrid = 1;
    int showTech = 0;
    // The ruler and grid step index source: the vertical ruler's step index once setRulers
    // hands the rulers over; without it no grid is drawn.
    int *gridStep = nullptr;
    QList<NCViewLayer> layers;
    int currentLayer = 0;
    int messageLayer = -1;
    int renderCount = 0;
    bool rendering = false;
    QList<int_x2_t> repaintQueue;
    int listSceneStart = 0;
    int highlightDrawn = 0;
    bool fillDone = false;
    bool slowDrawing = false;
    int lastToolCode = 0;
    NCViewStyle style;
    int viewMode = 1;
    bool previewMode = false;
    QFont *messageFont = nullptr;
    QFont *underlineFont = nullptr;
    QPointF cursorPos{-99999, -99999};
    QPointF cursorHotSpot{6, 18};
    qint64 lastPositionTime = 0; // ms since the epoch
    PositionClock positionClock;
    ZelXPoint pendingPosition;
    QPixmap shot;
    QPointF mousePixel;
    int lastMouseX = 0;
    int lastMouseY = 0;
    QPointF teachPress;
    int measureMode = 0;
    int measureState = 0;
    QPointF measureStart;
    QPointF measureEnd;
    bool pickMode = false;
    int mouseJogLevel = 0;
    QPointF mouseJogTarget;
    QPointF mouseJogPixel;
    // Soft-limit flags of the last check: 1 X upper, 2 X lower, 4 Y upper, 8 Y lower.
    int limitFlags = 0;
    // What the last ruler drew: its ticks and its label lines.
    QVector<QLine> rulerTicks;
    QStringList rulerLabels;
    QList<number_position_t> *highlightNumbers = nullptr;
    KAlarmWidget *alarmWidget = nullptr;

    QTimer mouseJogTimer;
    QTimer showListTimer;
    // The render in slices: the program layers still to draw, how far the first is drawn.
    QTimer sliceTimer;
    QList<int> slicedLayers;
    PathDrawing sliceState;
    int slicedRenderElements = 100000;
    qint64 sliceStepMs = 10;
    QTimer jobReadyTimer;
    QTimer positionTimer;
    QTimer *readingTimer = nullptr;
    NCViewJobAccess *jobAccess = nullptr;

    KRuler *m_horizontalRuler = nullptr;
    KRuler *m_verticalRuler = nullptr;
};
