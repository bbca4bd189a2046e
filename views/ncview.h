#pragma once

#include <core/zelxpoint.h>
#include <nc/number_position_t.h>
#include <screen/ncviewbase.h>
#include <screen/zelitemswidget.h>
#include <views/int_x2_t.h>
#include <views/ncviewlayer.h>
#include <views/ncviewstyle.h>

#include <QFont>
#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QTimer>
#include <QVector>

class CKerf;
class KAlarmWidget;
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

    // Program loading: each resets the shown program first.
    void changeProgram(QVector<QCmdRec *> *records);
    void changeProgramFile(const QString &name);
    void changeProgramL(ZelJob *job);
    void changeProgram(QVector<KImport2D *> *dxf, bool keep, bool fit, double dx, double dy);
    void changeProgramFromList(NCList *list);
    void setViewWorkOffset(double x, double y);
    void fixFirstG0();
    void setScale(double factor, bool relative);
    void moveScene(double dx, double dy);
    void moveMarker(int index, const ZelXPoint &p);
    void appendSmessage(int code);
    void appendSmessage(int code, const QString &text);
    void removeSmessage(int code);
    void updateCutLineNumber(int index, int line);
    void loadPhantome(QVector<QCmdRec *> *records);
    void clearPhantome();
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
    void updatePosition(ZelXPoint p, uint32_t driveCode, int work);
    void updatePositionX();
    void readingTimerHandler();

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

    void resetPrg();
    void resetScene();
    void renderScene();
    void invalidateLayers();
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
    // The ruler and grid step index source; attached by nobody, so no grid is drawn.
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
    QList<number_position_t> *highlightNumbers = nullptr;
    KAlarmWidget *alarmWidget = nullptr;

    QTimer mouseJogTimer;
    QTimer showListTimer;
    QTimer jobReadyTimer;
    QTimer positionTimer;
    QTimer *readingTimer = nullptr;

    KRuler *m_horizontalRuler = nullptr;
    KRuler *m_verticalRuler = nullptr;
};
