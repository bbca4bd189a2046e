#pragma once

#include <core/crotation.h>
#include <core/qcmdrec.h>
#include <core/zelxpoint.h>
#include <machine/interface_3d_data_t.h>
#include <machine/stopwatch.h>
#include <nc/x3point.h>
#include <screen/modelwidgetbase.h>
#include <views/glmesh.h>
#include <views/previewdrawcall.h>

#include <QGLWidget>
#include <QList>
#include <QMatrix4x4>
#include <QMutex>
#include <QString>
#include <QTimer>
#include <QVector>
#include <atomic>
#include <functional>
#include <vector>

class CShader;
class KAlarmWidget;
class KXmlItem;
class LatheRing;
class QCmdRec;
class QGLShader;
class ZelJob;

// ModelWidget: the OpenGL program preview of the work screen: the job's tool path in 3D in
// machine coordinates with the cursors, zero markers, axes triad, extent box and dimensions.
// This file holds the widget, its GL set-up with the shaders, the camera (preset views, zoom,
// edge pan, drag rotation) and the scale that fits the extent. Lengths are machine units,
// camera angles degrees, `pan` a fraction of the view (-1 to 1), `zoom` a factor (0.3 to 20).
// Without a GL context (the offscreen platform) it logs one line and draws nothing; the
// camera arithmetic works all the same. Owns its meshes, shaders, timers and the alarm
// overlay. The screens reach it as a ModelWidgetBase. GUI thread.
//
// modelwidget_placement.cpp places the job in machine coordinates (the coordinate-system
// table, tool and work offsets, the tube diameter) and moves the two cursors;
// modelwidget_render.cpp turns the current job's records into vertex data, in blocks of at
// most 20,000 records chained by timers. The render makes no GL call: its arrays (`vertices`,
// `stripLengths`, `stripColors`) are filled without a context and drawn by the frame.
// modelwidget_lathe.cpp builds the turned stock of lathe jobs from the render's moves;
// modelwidget_frame.cpp draws a frame in slices of at most 10 ms of path strips, continued by
// a 1 ms timer and swapped once complete. Every drawing step of a frame goes through
// `drawCall`, the one place that calls GL to draw; the slices read the widget's `clock`.
class ModelWidget : public QGLWidget, public ModelWidgetBase
{
    Q_OBJECT

public:
    ModelWidget(QWidget *parent, int pointersEnabled);
    ~ModelWidget() override;

    // The screen item: the preview reads no attribute of it.
    void parseXmlItem(KXmlItem *item);
    void setModeLathe(bool on) override;

    // Preset views: each sets zoom 1 and pan (0, 0), stores the angles in `rotation` and
    // `viewRotation` and repaints once initialised.
    void SetViewXY(bool = false);
    void SetViewXZ(bool = false);
    void SetViewYZ(bool = false);
    void SetViewISO();
    void SetViewISOLathe();
    void SetViewISO(double x, double y, double z) override;
    void SetViewDefault() override;
    void UpdateView();

    // Zoom by 0.1 with a repaint; at a limit the value is clamped and nothing is repainted.
    void zoomIn() override;
    void zoomOut() override;
    // The steps without repaint: ZoomOut adds 0.1 (limit 20), ZoomIn subtracts 0.1 (limit 0.3);
    // true while the step stayed inside the range.
    bool ZoomOut();
    bool ZoomIn();
    void toggleShowExtent_Table() override;
    bool SetShowExtent(bool on);
    bool SetShowDimension(bool on);
    bool SetShowExtent_Table(bool on);
    bool SetShModel(unsigned model);
    void SetDimSizes(double percent, double size);
    void setMaxRenderTime(int value) { m_maxRenderTime = value; }
    int getMaxRenderTime() const { return m_maxRenderTime; }
    // Queues "3dview-custom:x:y:z" for the operator, so that a view can go into the profile.
    void printRotXYZ() override;

    // The box of the extent and the scale that fits a box of `size` into a w x h view.
    void SetExtentFromPoint(ZelXPoint &p);
    void SetInitialExtent();
    void SetExtentAndDimention();
    double CalcScale(X3Point &size, int w, int h);
    // Edge-zone and drag pan (pixels), drag rotation (pixels, integer halves as degrees).
    void SetShift(int dx, int dy);
    void SetRotationXZ(int dx, int dy);
    static void normalizeAngle(double *angle);
    static void SwapRotation(double *angle);
    void glLoadIdentity();
    // Compiles object vertex shader `index` of VertexShaderNames into the object shader.
    void ChangeObjShader(int index);

    // The program input of the render pass.
    void changeProgram(QVector<QCmdRec *> *records);
    void changeProgram(const QString &file);
    void changeProgramL();
    // A complete render from record 0.
    void RenderPrg();
    bool isRendering() const override { return rendering.load(); }

    // Placement of the program and the cursors (machine units; rotary values of points in
    // radians, of the program point handed to setCurrentProgramPoint in degrees).
    void setCurrentPoint(const ZelXPoint &p);
    void setCurrentProgramPoint(const ZelXPoint &p) override;
    void WorkOffsetChanged();
    void SetPaintOffsets(bool reload);
    void SetRenderStartOffset();
    void SetRenderCoordSystem(unsigned char index);
    void LoadMyXPointFromFVariables(ZelXPoint &p, unsigned short first);
    // The cursor transform of `point` applied to `matrix` by the axes configuration.
    void SetCursorScaleRotation(const ZelXPoint &point);
    void SetCursorScaleRotation_ABC(const ZelXPoint &point);
    void SetCursorScaleRotation_0(const ZelXPoint &point);

    // Pieces of a render pass, open to the tests.
    // Points of an arc (90 a turn, one per 0.1 mm or 0.004 in of arc, at least 2) and of a
    // rotary move (90 a turn of its largest rotary change, at least 2).
    int GetNVertexArc(const QCmdRec &rec) const;
    int GetNVertexRotation(const QCmdRec &rec) const;
    // Whether the record begins a new strip; sets the colour of the tool.
    bool CheckAndSetColor(const QCmdRec &rec);
    bool CheckRotation(const QCmdRec &rec) const;
    void CmdG10(const QCmdRec &rec);

    // The lathe stock (machine units: Z along the axis, X as the radius). A ring from a line
    // move, a bore for a move along the axis, or a cut-off position for a move below it; 1 when
    // a ring or bore was added. The chords of an arc; their number.
    int AddRing(const QCmdRec *rec);
    int AddRingS(const QCmdRec *rec);
    // The turned profile from the rings and its meshes, after each render pass in lathe mode.
    void MakeLathe();
    void EnvelopeSortPosition();
    void EnvelopeCutNew();
    void EnvelopeAddV();
    void EnvelopeClear();
    void LathePrgClear();

    // The steps of a frame (modelwidget_frame.cpp). `draw` draws the next slice and the rest of
    // the frame once every strip is drawn; true when the frame is complete.
    void DrawPart0();
    bool draw();
    void DrawZeros();
    void drawAxis();
    void DrawDimensions();
    void DrawProgramPointer();
    void DrawCurrentPointer();
    // The tail of a frame without drawing: swap when complete, else continue later.
    void CheckDrawResult();

    // The widget's clock in milliseconds (the steady clock); the render's time limit, the frame
    // slices and the time since the last swap read it. A test may replace it.
    std::function<qint64()> clock;

    // The object vertex shader resources (tests point an entry elsewhere).
    static const char *VertexShaderNames[2];

    // Extent (machine units).
    double extentMin[3] = {0, 0, 0};
    double extentMax[3] = {1, 1, 1};
    double extentSize[3] = {1, 1, 1};
    double workAreaMin[3] = {0, 0, 0};
    double workAreaSize[3] = {1, 1, 1};

    // Camera.
    double rotation[3] = {0, 0, 0};
    double savedView[3] = {0, 0, 0};
    double zoom = 1.0;
    double pan[2] = {0, 0};
    double baseScale = 1.0;
    double totalScale = 1.0;
    double cursorScale = 1.0;
    double aspect = 1.0;
    int minSide = 1;
    double axesOrigin[2] = {-0.85, -0.8};
    double maxProjectedExtent = 1.0;
    double dimTextSize = 80;
    double dimOffsetPercent = 15;
    double dimOffset = 0;
    double dimTextScale = 0;
    CRotation viewRotation;

    // Flags and small state.
    bool initialized = false;
    bool showCurrentPointer = true;
    bool showProgramPointer = true;
    int pointersEnabled = 0;
    bool showDimension = true;
    bool showExtent = false;
    int workAreaMode = 0;
    bool showExtentTable = false;
    bool latheMode = false;
    bool previewMode = false;
    int objectShaderIndex = 1;
    int lastMouse[2] = {0, 0};
    int panStep[2] = {0, 0};
    unsigned shModel = 0;

    // Placement of the program (machine units).
    ZelXPoint workOffsets[10];
    unsigned char renderSystem = 1;
    ZelXPoint renderOffset;
    // The table entry of `renderSystem` as it was when that system came into force.
    ZelXPoint renderSystemEntry;
    unsigned char pendingSystem = 1;
    bool restorePending = false;
    ZelXPoint lastPoint;
    ZelXPoint toolOffset;
    ZelXPoint paintWorkOffset;
    ZelXPoint paintOffset;
    bool zerosCoincide = true;
    double tubeDiameter = 0;
    // The cursors: the tool at the machine position less the tool offset, the program cursor
    // at the program's point plus the work offset.
    ZelXPoint currentPoint;
    ZelXPoint programPoint;

    // Render buffers, guarded by `renderMutex`: three floats per vertex in drawing order, the
    // vertex count and the RGBA colour (null: not drawn) of each line strip.
    QMutex renderMutex;
    // The records of one render pass, copied out of the job.
    std::vector<QCmdRec> renderBatch;
    std::vector<float> vertices;
    QVector<int> stripLengths;
    QVector<float *> stripColors;
    int stripVertexCount = 0;
    float *currentColor = nullptr;
    unsigned short currentColorCode = 0xFFFF;
    // 1 cutting, 0 rapid, -1 after a reset, -2 after a pass.
    int moveKind = -1;
    int cutMoveCount = 0;

    // Render cursor and control.
    int renderFirst = 0;
    int renderLast = 0;
    int jobCount = 0;
    int renderCursor = 0;
    int renderPasses = 0;
    // Since the render began; its clock is the seam of the render time limit.
    Stopwatch renderStart;
    // Written on the GUI thread; the soft-limit checker reads it from its own.
    std::atomic<bool> rendering{false};
    bool renderUntilDone = false;
    bool firstPointDone = false;
    bool arcMode = false;
    bool rotationChanged = false;
    double lastRotary[3] = {0, 0, 0};
    CRotation pointRotation;
    // Whether the operator was told that the current render stopped at its time limit.
    bool renderCutReported = false;

    // Drawing state of a frame.
    bool drawComplete = true;
    int pendingPaints = 0;
    int drawnStrips = 0;
    // The first vertex of the strip `drawnStrips` and how many of its vertices are drawn.
    int drawnVertices = 0;
    int drawnInStrip = 0;
    // Since the current slice began (the paint or the continuation).
    Stopwatch sliceStart;
    // A slice's own limit; the turn's budget (GuiTurnBudget) may cut it: sliceLimitMs.
    static constexpr int SliceMs = 10;
    qint64 sliceLimitMs = SliceMs;
    // A pass of the render stops after this long (cut by the turn's budget) once the budget
    // is installed, and goes on in the next turn.
    static constexpr int RenderPassMs = 10;
    // Under the budget, the records a pass copies out of the job: the count the last cut pass
    // rendered (at least 1,024), doubled after each pass that rendered all it copied, up to a
    // block.
    int renderPassRecords = 20000;
    static constexpr int StripCallVertices = 16384;

    // The lathe stock: during a render pass the rings of the path, after MakeLathe the pieces
    // of the turned profile; the bores; the Z positions where the tool went below the axis;
    // one mesh per ring of both lists. All owned.
    QList<LatheRing *> stockRings;
    QList<LatheRing *> drillRings;
    QList<double> cutOffZ;
    QList<GLMesh *> ringMeshes;
    int maxRings = 500;
    float ringStep = 0.5f;

    // The colours of the axes triad, the extent box, the dimension texts and the zero markers.
    static float ared[4], agreen[4], ablue[4], ayellow[4], aDimText[4];
    static float MachineNull[4], ProgramNull[4], MPNull[4];

    // Owned objects.
    KAlarmWidget *alarmWidget = nullptr;
    QTimer panTimer;
    QTimer renderStartTimer;
    QTimer drawMoreTimer;
    QTimer renderBlockTimer;
    int drawMoreInterval = 1;
    Stopwatch lastSwap;
    GLMesh dimTextX, dimTextY, dimTextZ;
    GLMesh cutMaskMesh, zeroMesh, axesMesh, currentPointerMesh, programPointerMesh;
    GLMesh extentMesh, dimLineMesh;
    QVector<QMatrix4x4> matrixStack;
    QMatrix4x4 matrix;
    CShader *objectShader = nullptr;
    CShader *traceShader = nullptr;
    QGLShader *objectVertexShader = nullptr;
    QGLShader *traceVertexShader = nullptr;
    QGLShader *fragmentShader = nullptr;
    QVector<QCmdRec *> *program = nullptr;
    QString programFile;

    // Frames painted (paintGL calls), for the callers that wait for one.
    int paintCount() const { return m_paintCount; }
    // Repaints asked for (drawn at once once initialised).
    int repaintRequests() const { return m_repaintRequests; }

signals:
    void visibilityChanged(bool visible);

public slots:
    void reRender();
    void renderPrgStart();
    void panEvent();
    void renderBlock();
    void drawMore();
    void setPreview();
    void setCursorType(int index);
    void setPrCursorType(int index);

protected:
    // The one seam of a frame's drawing: issues `call` to GL (nothing without a context).
    virtual void drawCall(const PreviewDrawCall &call);

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;

private:
    void CreateShaders();
    void reportNoContext();
    // Render pass pieces (modelwidget_render.cpp).
    ZelJob *job() const;
    // A ready job with neither lines nor records (false while its mutex is busy).
    static bool readyAndEmpty(ZelJob *j);
    // Whether the job holds lines or records, asked as a reader with a 10 ms try of its mutex.
    enum JobContent { JobBusy, JobEmpty, JobHolds };
    static JobContent jobContent(ZelJob *j);
    int readJobCount();
    void setBackground();
    void renderPrg0();
    void renderPrg2();
    void renderRecord(const QCmdRec &rec);
    void drawMove(const QCmdRec &rec);
    void closeStrip();
    void AddPoint(double x, double y, double z, bool extend);
    void AddEndPoint(const QCmdRec &rec);
    void DrawSpline(const QCmdRec &rec);
    void DrawRotation(const QCmdRec &rec);
    int renderTimeLimitMs() const;
    // The profile's appearance record of the preview (a default one without a core object).
    static interface_3d_data_t &appearance();
    // Frame pieces: whether GL can be called; the matrix stack; one mesh step; the end of a
    // complete frame.
    bool glReady() const;
    bool bindShader(CShader *shader);
    void releaseShader(CShader *shader);
    void pushMatrix();
    void popMatrix();
    void drawMesh(GLMesh *mesh, const float *rgba,
                  PreviewDrawCall::Kind kind = PreviewDrawCall::Mesh);
    void finishFrame();
    void setView(double x, double y, double z);
    // One zoom step of `delta`; false (and zoom clamped) when it leaves 0.3 to 20.
    bool stepZoom(double delta);
    void repaintIfReady();
    // A repaint through the event loop (a paint event), once initialised.
    void repaintLater();
    int touchSensitivity() const;

    int m_maxRenderTime = 0;
    int m_paintCount = 0;
    int m_repaintRequests = 0;
    bool m_contextReported = false;
};
