#pragma once

#include <cad/cad_guideline_t.h>
#include <cad/draw_arc_t.h>
#include <cad/draw_circle_t.h>
#include <cad/draw_polyline_t.h>
#include <cad/draw_rectangle_t.h>
#include <cad/kentityowner.h>
#include <cad/kfont.h>
#include <nc/kpoint.h>

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QTimer>
#include <QVector>
#include <QWidget>
#include <vector>

#include <functional>
#include <memory>

struct BSpline;
namespace cv {
template <typename T> class Point_;
typedef Point_<int> Point2i;
typedef Point2i Point;
template <typename T> class Rect_;
typedef Rect_<int> Rect2i;
typedef Rect2i Rect;
} // namespace cv
struct point_angle_t;
class CADSpline;
class KEntityPolyline;
class KEntitySegment;
class KCadUndoRecord;
class KImportPart;
class KLabel;
class KRuler;
class KXmlItem;
class QColor;
class QJsonArray;
class QJsonObject;
class QPainter;
class QPainterPath;
class ZelItemsWidget;

// CADArea: the canvas of the 2D CAD editor. It holds the drawing (one-segment polylines named
// `entityName` wherever possible), every piece of editor state, the view between drawing units
// (Y up) and widget pixels (Y down), the two floating property panels in its lower right
// corner and the two auto-backup timers. A drawing point (x, y) is shown at
// ((x + viewOffset.x) * scale, H - (y + viewOffset.y) * scale), H the widget height;
// scale = fitScale * zoom, fitScale fitting `cadRect` into the widget. The drawing, the
// selection lists and the undo records share polylines and segments by plain pointer; the
// member `entities` owns them. GUI thread only.
class CADArea : public QWidget
{
    Q_OBJECT
    // The CAD page passes its keys on to the area's own key handler.
    friend class UCAD;

public:
    explicit CADArea(QWidget *parent);
    ~CADArea() override;

    // The view (cadarea_view.cpp).
    // fitScale, scale and viewOffset from cadRect, zoom and viewCenter; viewportChanged. No
    // repaint; nothing on a widget without area.
    void applyScale();
    // zoom = value (times zoom when relative), kept within [1e-6, 1e6]; applyScale and a
    // repaint unless the zoom stays within 1e-6.
    void setScale(double value, bool relative);
    // zoom 0.95 on the centre of cadRect, applyScale; no repaint, cadRect as it is.
    void fitToView();
    // cadRect from the drawing's extents, with the unit's margin added to the width.
    void fillCADRect();
    void moveScene(double dx, double dy);
    // The rectangle tool at rest: its start corner at its moving corner, no size, no fixed
    // value.
    void resetCurrentRect();
    // Widget pixels of a drawing point, and the drawing point of a widget pixel.
    double pixelX(double x) const { return (x + viewOffset.x) * scale; }
    double pixelY(double y) const { return height() - (y + viewOffset.y) * scale; }

    // Selection (cadarea.cpp): the lists emptied, the transform states cleared, a repaint and
    // signalEndSelection. The highlighted segment stays.
    void clearSelection();
    // A new configuration item of a value field ("kdisplay", "%1.3f", "_center"), kept in
    // propertyItems.
    KXmlItem *makeBItem();

    // The drawing's polylines and segments, and those listed in the area's undo records, are
    // handed to `entities`; freed at a new project, a load and with the area.
    void adoptDrawing();
    void freeDrawing();

    // Undo and redo (cadarea_undo.cpp). addUndo opens a step: the idle backup timer restarted
    // at 15000 ms, the max timer started at 60000 ms when idle, a record of this area on
    // CadUndoList (the redo list emptied), returned for the caller to fill.
    KCadUndoRecord *addUndo(int action);
    void appendUndoADD(KEntityPolyline *polyline, int action);
    // Act only on a last record of this area.
    void doUndo();
    void doRedo();
    // This area's records taken off both lists and destroyed.
    void dropUndoRecords();
    // The file "ucad-backup.dat" in the active profile's folder.
    QString backupFileName() const;

    // The hand-over of segments between the drawing and an undo record (cadarea_handover.cpp);
    // `record` may be null.
    void removeSegment(KCadUndoRecord *record, int polylineIndex, int segmentIndex);
    void removeSegment(KEntitySegment *segment, KCadUndoRecord *record);
    void deleteSegment(KEntitySegment *segment, KCadUndoRecord *record);
    void splitRestSegments(KEntityPolyline *polyline, int index, KCadUndoRecord *record);
    void splitAllSegments(KEntityPolyline *polyline, KCadUndoRecord *record,
                          KEntitySegment *except);
    void addSegment(KEntitySegment *segment, KCadUndoRecord *record);
    // A new polyline named entityName holding `segment`, at the end of the drawing and in the
    // record's addList.
    void addSegmentPolyline(KEntitySegment *segment, KCadUndoRecord *record);

    // The project file and the imports (cadarea_project.cpp).
    void newProject();
    // The polylines taken out of the drawing (freed with the area's geometry), the selection
    // lists and the pointers into the drawing reset.
    void clearList();
    // Polylines without segments taken out of the drawing.
    void cleanEntities();
    void importList(QList<KEntityPolyline *> *list);
    void addSegments(QList<KEntityPolyline *> list);
    void printEntityList();
    // Each object of `records` within the coordinate limit a "cad" polyline at the end of the
    // drawing; the number added. The progress box stepped when asked.
    int appendSegmentRecords(const QJsonArray &records, bool stepProgress);
    // The largest project file loadJsonProject reads.
    static constexpr qint64 MaxProjectFileBytes = qint64(512) * 1024 * 1024;
    // fillCADRect, fitToView and a repaint.
    void fitDrawing();
    // Set by the screen that opened the progress box: loadJsonProject, saveJsonProject,
    // importParts and importList step it every 1,000 records; their end closes it and clears
    // the state.
    bool progressBoxSet = false;
    void progressStep(int done);
    void progressEnd();

    // Painting (cadarea_paint.cpp). Points in drawing units unless said otherwise.
    void drawEntities(QPainter &painter);
    void polyline2path(KEntityPolyline *polyline, QPainterPath &path);
    void arc2path(KPoint *start, KPoint *end, KPoint *centre, int direction, QPainterPath &path);
    void circle2path(KEntitySegment *segment, QPainterPath &path);
    void bspline2path(KPoint *start, KPoint *control1, KPoint *control2, KPoint *end,
                      QPainterPath &path);
    void bsplineq2path(KPoint *start, KPoint *end, KPoint *control, QPainterPath &path);
    // Points of the record in widget pixels.
    void renderBSpline(QPainterPath &path, BSpline *spline);
    // Points in upward pixels: widget pixels on X, pixels up from the bottom edge on Y.
    void drawArcX(QPainter &painter, KPoint *start, KPoint *end, KPoint *centre, int direction);
    void drawCircleX(QPainter &painter, KPoint centre, double radius);
    void drawBezier(QPainter &painter, KEntitySegment *segment);
    void drawBezier2(QPainter &painter, KEntitySegment *segment);
    // Points in widget pixels: the curve only.
    void drawBezier(QPainter &painter, KPoint *start, KPoint *control1, KPoint *control2,
                    KPoint *end);
    void drawBezier2(QPainter &painter, KPoint *start, KPoint *control, KPoint *end);
    void drawVertex(QPainter &painter, double x, double y);
    void drawVertexRaw(QPainter &painter, double px, double py);
    void drawVertexes(QPainter &painter, KEntityPolyline *polyline);
    void drawAllVertexes(QPainter &painter);

    // The grid, the guide lines and the measuring ruler (cadarea_grid.cpp). The grid is left
    // out while its spacing is below 2 pixels.
    void setGrid(double step);
    void drawGrid(QPainter &painter);
    // One stored guide line across the whole area, dash-dot.
    void paintXLine(QPainter &painter, cad_guideline_t line);
    // The guide line being placed (mode 16).
    void paintXLine(QPainter &painter);
    void paintRuler(QPainter &painter);

    // Snapping (cadarea_snap.cpp). In: widget pixels; out: drawing units, attracted by the
    // tangent, a segment end, a guide-line crossing, a guide line or the grid (each with its
    // switch on, in this order, within gridStep); `cursor` takes the result unless the mode
    // does not snap.
    void snapPosition(double &x, double &y);
    // The nearest crossing of two guide lines, 1e20 when none crosses.
    double distance2xlineIntersection(double x, double y, Vec2 &out);
    // Distance to the infinite line.
    double distance2line(cad_guideline_t &line, double x, double y);

    // Modes and input (cadarea_input.cpp).
    void changeModePreview();
    // Set by changeModePreview: the area records no undo step (addUndo returns null and arms
    // no backup timer) and neither loads nor saves the backup file.
    bool previewMode = false;
    // The traced pixel contours as the drawing (cadarea_trace.cpp): the old drawing destroyed,
    // cadRect = rect times 0.05, each contour of two or more points closed and exploded into
    // one-segment polylines at 0.05 unit a pixel with Y up about rect's height, zoom 0.95.
    void importCVContours(std::vector<std::vector<cv::Point>> *contours, cv::Rect rect);
    void importContours(QVector<QVector<KPoint>> *contours, cv::Rect rect);
    void escapeEvent();

    // Selection (cadarea_select.cpp), with the handlers, selections and drawings declared
    // with the other members below. selectSegment(segment) appends one segment not yet selected;
    // the extent follows each addition (updateSelectedListRect) or is made anew.
    void selectSegment(KEntitySegment *segment);
    void updateSelectedListRect(KEntitySegment *segment);
    void refreshSelectedListRect();
    // Has no effect.
    void setSelectionMode(int mode);
    // A drawing point in upward pixels (widget pixels on X, up from the bottom edge on Y).
    KPoint upwardPixels(const KPoint &p) const;
    // The segment's own geometry in the current pen; false, nothing drawn, for an unknown
    // type. A quadratic Bezier as its curve alone when asked, else with its control legs.
    bool drawSegmentShape(QPainter &painter, KEntitySegment *segment, bool quadraticInPixels);

    // Vertex and segment editing of the one selected segment (cadarea_properties.cpp), with
    // the panel refresh, the label slots and highlightVertex declared elsewhere here. Nothing
    // is recorded for undo.
    void highlightEditVertex(double x, double y, KEntitySegment *segment);
    // The kind (1 start, 4 end, 2 first and 3 second control point) of the vertex strictly
    // nearer to (x, y) than best, best and point updated; 0 for none.
    int getHVertexFound(KEntitySegment *segment, double x, double y, double &best,
                        KPoint &point);
    void takeHighlightedVertex(double best, const KPoint &point, int kind);
    void startMoveVertex(double x, double y);
    void moveVertex(double x, double y);
    void moveVertexConnection(double oldX, double oldY, double newX, double newY);
    void move2Vertex(KEntitySegment *segment, double x, double y);
    void moveSegmentVertex(KEntitySegment *segment, bool atEnd, double x, double y);
    bool findTypedVertex();
    void typeVertex(const QString &data, bool alongY, bool offset);
    void translateSegment(KEntitySegment *segment, double dx, double dy);
    void typeSegmentPosition(const QString &data, bool alongY, bool offset);

    // Lengthen and offset of the highlighted line or arc (cadarea_lengthen.cpp), with the two
    // previews declared with the other members below; the previews lengthenSegment and offsetSegments
    // are the area's own.
    void updateLengthenSegment(double x, double y, bool changed);
    void updateOffsetSegments(double x, double y, bool changed);
    // Applies the lengthen preview as one step; one that would take an end onto or past the
    // other end changes nothing and records nothing.
    void doLengthen();
    void doOffset();
    void freeLengthenPreview();
    void freeOffsetPreview();
    void drawPreviewSegment(QPainter &painter, KEntitySegment *segment, Qt::PenStyle style);

    // The face tool (cadarea_face.cpp), with doFace declared elsewhere here: the two lines `a`
    // and `b` meeting at vertexPoint, taken out of the drawing, joined into one new polyline
    // with a chamfer, a rounded fillet or an arc about the corner; too short a corner, or a
    // fillet that cannot touch both lines, only joins them at the corner.
    void doLinesChamfer(KEntitySegment *a, KEntitySegment *b, KCadUndoRecord *record);
    void doLinesFillet1(KEntitySegment *a, KEntitySegment *b, KCadUndoRecord *record);
    void doLinesFillet2(KEntitySegment *a, KEntitySegment *b, KCadUndoRecord *record);
    // One polyline [a, between..., b] at the end of the drawing and in the record's addList.
    void joinCornerLines(KEntitySegment *a, KEntitySegment *b, KCadUndoRecord *record,
                         const QList<KEntitySegment *> &between);
    // The tangent tool's pointer move (cadarea_tangent.cpp), with its other steps and the
    // tangent snap declared elsewhere here.
    void mouseMoveTangentHandler(double x, double y, int buttons);

    // Move, copy, mirror, rotation, scaling and deletion of the selection
    // (cadarea_transform.cpp), with the slots and the deletions declared elsewhere here. Each
    // transform replaces every polyline holding a selected segment, whole, by a transformed
    // copy (a copy keeps it) in one step of code 1 and selects all the new segments; copyList
    // then lists them too.
    void transformSelection(bool copy, const std::function<void(KEntitySegment *)> &step);
    // Copies of every segment of the polylines holding a segment of `list`, and of those of
    // `list` in no polyline, appended to copyList, owned by ownedCopies.
    void isolateAndCopy(QList<KEntitySegment *> &list);
    // copyList emptied, the copies it owned freed.
    void clearCopySelection();
    void moveFinished(double x, double y);
    void moveCopySelection(bool copy);
    void reflectSelection(bool acrossX);
    void reflectSelectionX();
    void reflectSelectionY();
    void rotateSelection(double x, double y);
    void scaleSelection();
    void translateList(QList<KEntityPolyline *> *list, double dx, double dy);
    void highlightSelectedVertex(double x, double y);
    // The base-point hint, and the circles at moveStart and moveCurrent.
    void drawSelectedVertex(QPainter &painter, QColor colour);
    void drawMoveRotationVertexes(QPainter &painter, QColor colour);
    QList<KEntitySegment *> ownedCopies;

    // Cutting segments (cadarea_split.cpp), with doIntersectionSegment and doSplit declared
    // elsewhere here. splitSegment takes `segment` (not in the drawing) and puts every piece
    // into a polyline of its own; points off the segment or on its ends cut nothing.
    void splitHSegment(QVector<KPoint> points, KCadUndoRecord *record);
    void splitSegment(KEntitySegment *segment, QVector<KPoint> points, KCadUndoRecord *record);
    void splitLineSegment(KEntitySegment *segment, QVector<point_angle_t *> &points,
                          KCadUndoRecord *record);
    void splitArcSegment(KEntitySegment *segment, QVector<point_angle_t *> &points,
                         KCadUndoRecord *record);
    void splitCircleSegment(KEntitySegment *segment, QVector<point_angle_t *> &points,
                            KCadUndoRecord *record);

    // The shape drawing tools (cadarea_shapes.cpp): the pointer steps the mode handlers call
    // with the snapped position, the values typed into the command bar (each for the shape
    // being drawn, without a click; a value that is not finite changes nothing), and the
    // rubber bands. A finished shape goes into the drawing as one-segment polylines in one
    // undo step.
    void initCurrentRect(double x, double y);
    void updateCurrentRect(double x, double y);
    void saveCurrentRect(double x, double y);
    void clearCurrentRect();
    void updateCurrentPolyline(double x, double y);
    void appendCurrentPolyline();
    void saveCurrentPolyline();
    void initCurrentPolyline();
    void updateCurrentSpline(double x, double y);
    void appendCurrentSpline();
    void saveCurrentSpline();
    void clearCurrentSpline();
    void initCurrentSpline();
    void updateCurrentCircle(double x, double y);
    void saveCurrentCircle(double x, double y);
    void initCurrentCircle(double x, double y);
    void updateCurrentArc(double x, double y);
    void doCurrentArc(double x, double y);
    void clearCurrentArc();
    void changeRectWidth(double value);
    void changeRectHeight(double value);
    void changeRectStartX(double value);
    void changeRectStartY(double value);
    void changePolylineAngle(double degrees);
    void changePolylineLength(double value);
    void changePolylineDx(double value);
    void changePolylineDy(double value);
    void changePolylineStartX(double value);
    void changePolylineStartY(double value);
    void changeCircleRadius(double value);
    void changeCircleCenterX(double value);
    void changeCircleCenterY(double value);
    void changeArcRadius(double value);
    // The typed values' hold on the snapped pointer: the polyline's start, length and angle,
    // the circle's fixed centre coordinates before its centre is placed.
    void adjustSnap(double &x, double &y);
    void clearCurrentPolyline();
    void clearCurrentCircle();
    void drawRect(QPainter &painter);
    void drawPolyline(QPainter &painter);
    void drawCircle(QPainter &painter);
    void drawArc(QPainter &painter);
    void drawSpline(QPainter &painter);

    // Contour smoothing (cadarea_smooth.cpp). updateSmoothBackup builds smoothBackup from the
    // selection when it is empty: the chain connected to the first selected segment, in chain
    // order, the segments it runs against in smoothReversed (the drawing's segments are never
    // turned). smoothSelectedContour resamples the chain at CADdata.smooth_segment, smooths
    // the points with test12 and shows the result (smoothPreview, not in the drawing) as the
    // selection; past smoothMaxPoints resampled points it shows nothing and says so.
    // buttonSmooth: 0 the chain selected again, 100 the chain built and smoothed, 1 the
    // length doubled (0.01 below 0.008), -1 halved (above 0.015, else nothing). applySmooth
    // puts a shown preview into the drawing in place of the chain as one step (code 11).
    void updateSmoothBackup();
    void buttonSmooth(int s);
    void smoothSelectedContour();
    void applySmooth();
    // The preview's segments dropped (those the drawing adopted meanwhile stay).
    void freeSmoothPreview();
    static constexpr int smoothMaxPoints = 500;
    QList<const KEntitySegment *> smoothReversed;
    std::unique_ptr<KEntityPolyline> smoothPreview;
    // Owns the preview's segments until they are applied or replaced.
    std::vector<std::unique_ptr<KEntitySegment>> smoothPreviewSegments;

    // The snap, selection, highlight, editing, face, tangent, text and drawing members, built in
    // cadarea_snap.cpp, cadarea_select.cpp, cadarea_properties.cpp, cadarea_transform.cpp,
    // cadarea_split.cpp, cadarea_face.cpp, cadarea_tangent.cpp and cadarea_text.cpp.
    bool snapTangent(double &x, double &y);
    void mousePressSelectHandler(double x, double y, int shift);
    void mouseMoveSelectHandler(double x, double y, int buttons);
    void appendSelection();
    void selectSegment();
    void selectRectSegments(bool shift);
    void selectContourSegments(bool shift);
    void changeSelection();
    void enterSelectEvent();
    void selectPrevSegment();
    void selectNextSegment();
    void highlightSegment(double x, double y);
    void highlightVertex(double x, double y);
    void endMoveVertex(double x, double y);
    void deleteHighlightedEntity();
    void deleteSelectedEntities();
    void doIntersectionSegment();
    void doFace(double x, double y);
    void mousePressTangentHandler(double x, double y, int shift);
    void highlightTangentSegment(double x, double y);
    void buildTangentLine(double x, double y);
    void addCenterlines();
    void addTextLine();
    void drawHighlightedVertex(QPainter &painter);
    void drawHighlightedSegment(QPainter &painter);
    void drawSelectedList(QPainter &painter);
    void drawSelectedExtent(QPainter &painter);
    void fillSelectedExtent(QPainter &painter);
    void updateSegmentProperties();
    void updateVertexProperties(bool clear);
    void drawCopySegments(QPainter &painter);
    void drawLengthenSegment(QPainter &painter);
    void drawOffsetSegments(QPainter &painter);
    void drawTextObject(QPainter &painter);

    // Drawing content.
    QList<KEntityPolyline *> polylines;
    QList<KEntityPolyline *> textPolylines;
    QVector<cad_guideline_t> xlineList;
    QString entityName;
    QRectF cadRect;

    // View.
    double zoom = 0.9;
    double fitScale = 1.0;
    double scale = 0.9;
    KPoint viewCenter;
    KPoint viewOffset;
    KRuler *horizontalRuler = nullptr;

    // Pointer and keys.
    KPoint mousePos;
    KPoint pressPos;
    KPoint snapInput;
    KPoint cursor;
    bool ctrlPressed = false;
    bool altPressed = false;

    // Mode and shape tools.
    int mode = 0;
    int drawStep = 0;
    draw_rectangle_t currentRect;
    draw_polyline_t currentPolyline;
    draw_polyline_t currentSpline;
    draw_arc_t currentArc;
    draw_circle_t currentCircle;
    CADSpline *splineHelper = nullptr;
    KFont font;
    KPoint textPos;
    QString text;
    // The text mode (cadarea_text.cpp): the text emptied; the insertion point set and a repaint;
    // the preview's outlines freed.
    void clearCurrentText();
    void mousePressTextHandler(double x, double y);
    void freeTextPreview();

    // Grid, guide lines and measuring ruler.
    double gridStep = 0.125;
    int rulerPrevMode = -1;
    int rulerAnchored = 0;
    KPoint rulerStart;
    KPoint rulerEnd;
    int xlinePrevMode = -1;
    int xlineStep = 0;
    KPoint xlineStart;
    KPoint xlineEnd;

    // Selection and transforms.
    QList<KEntitySegment *> selectedList;
    QRectF selectedRect;
    KEntitySegment *highlightedSegment = nullptr;
    KPoint selectStart;
    KPoint selectEnd;
    int selectStarted = 0;
    KPoint selectedVertex;
    bool selectedVertexFound = false;
    int moveStarted = 0;
    int rotateStarted = 0;
    KPoint moveStart;
    KPoint moveCurrent;
    int translateXSet = 0;
    int translateYSet = 0;
    double translateX = 0.0;
    double translateY = 0.0;
    double rotationAngle = 0.0;
    int rotationByValue = 0;
    double scaleFactor = 0.0;
    QList<KEntitySegment *> copyList;
    QList<KEntitySegment *> smoothBackup;

    // Vertex editing and the property panels.
    KPoint vertexPoint;
    int vertexState = 0;
    int movingVertex = 0;
    ZelItemsWidget *propertiesPanel = nullptr;
    ZelItemsWidget *vertexPanel = nullptr;
    KLabel *vertexXLabel = nullptr;
    KLabel *vertexYLabel = nullptr;
    KLabel *vertexDXLabel = nullptr;
    KLabel *vertexDYLabel = nullptr;
    KLabel *segmentXLabel = nullptr;
    KLabel *segmentYLabel = nullptr;
    KLabel *segmentDXLabel = nullptr;
    KLabel *segmentDYLabel = nullptr;
    KLabel *segmentLengthLabel = nullptr;
    KLabel *segmentBulgeLabel = nullptr;
    KLabel *segmentAngleLabel = nullptr;
    QList<KXmlItem *> propertyItems;

    // Other tools.
    KEntitySegment *tangentSegment1 = nullptr;
    KEntitySegment *tangentSegment2 = nullptr;
    int tangentFirstChosen = 0;
    KPoint tangentPoint1;
    KPoint tangentPoint2;
    int tangentLineReady = 0;
    KEntitySegment *lengthenSegment = nullptr;
    KPoint lengthenPoint;
    int lengthenAtEnd = 0;
    QList<KEntitySegment *> offsetSegments;
    QTimer backupIdleTimer;
    QTimer backupMaxTimer;

    // Owner of the drawing's and the undo records' polylines and segments.
    KEntityOwner entities;

signals:
    // Declared for the frame, which connects it; never emitted (the rulers follow
    // viewportChanged).
    void scaleChanged(double scale);
    void viewportChanged(double x, double y, double scale);
    void mouseChanged(double x, double y);
    void signalRectChange(draw_rectangle_t *rect);
    void signalPolylineChange(draw_polyline_t *poly);
    void signalSplineChange(draw_polyline_t *spline);
    void signalCircleChange(draw_circle_t *circle);
    void signalArcChange(draw_arc_t *circle);
    void signalEndSelection();
    void selectionRotationAngleChanged(double angle);
    void selectionTranslateChanged();

public slots:
    void toggleRuler(int x);
    void toggleXLine(int x);
    void updateVertexX(QString data);
    void updateVertexY(QString data);
    void updateVertexDX(QString data);
    void updateVertexDY(QString data);
    void updateSegmentX(QString data);
    void updateSegmentY(QString data);
    void updateSegmentDX(QString data);
    void updateSegmentDY(QString data);
    void updateSegmentAngle(QString data);
    void updateSegmentLength(QString data);
    void updateSegmentBulge(QString data);
    void loadJBackup();
    void saveJBackup();
    // Whether the file was committed; a failure leaves what was there.
    bool saveJsonProject(QString name);
    // False, the drawing and the undo lists unchanged, for a file that cannot be opened, and
    // with the level-1 message "The file %1 is not a CAD project." for one that is not a
    // regular file, is above MaxProjectFileBytes, or is not a JSON object with the array
    // "parts_list".
    bool loadJsonProject(QString name);
    void loadJsonObject(QJsonObject &JParts, QString name);
    void importParts(QVector<KImportPart *> parts);
    void checkSelectionMode();
    void updateTextLine();
    void doSplit();
    void changeModeSelect();
    void changeModeRectangle();
    void changeModePolyline();
    void changeModeSpline();
    void changeModeCircle();
    void changeModeArc();
    void changeModeDot();
    void changeModeXline();
    void changeModeFace();
    void changeModeTangent();
    void changeModeIntersection();
    void changeModeSplit();
    void changeModeCut();
    void changeModeText();
    void updateSelectionScale();
    void updateSelectionRotation();
    void updateSelectTranslateX();
    void updateSelectTranslateY();

protected:
    void timerEvent(QTimerEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // The shape tools' shared steps (cadarea_shapes.cpp).
    void handOverShape(KEntityPolyline *polyline);
    void drawMarker(QPainter &painter, double x, double y);
    void recomputeRect();
    void changeRectValue(double &field, bool &fixed, double value);
    void updateRecord(draw_polyline_t &record, double x, double y);
    void appendRecord(draw_polyline_t &record);
    void drawRecordSegment(QPainter &painter, const draw_polyline_t &record);
    void resnapPolyline();
    void changeSegmentValue(double &field, bool &fixed, double value);
    void placePolylineVertex(double &x, double &y);
    void constrainPolyline(double &x, double &y);
    void changeCircleCenter(double &field, bool &fixed, bool otherFixed, double value);
    // Whether the arc through three points (or of the typed radius) has a centre.
    bool arcCentreFound = false;
    // The stroked drawing kept between repaints (cadarea_paint.cpp) and what it was drawn from.
    QImage drawingImage;
    std::vector<quint64> drawingImageKey;
    // Where each polyline's part of the key starts, and the pixels its stroke may cover.
    std::vector<size_t> drawingImageStarts;
    std::vector<QRectF> drawingImageBounds;
    // The polyline's typed X and Y extents (the record shows the pointer's own).
    double typedDx = 0.0;
    double typedDy = 0.0;
};

// The crossing `out` of the infinite lines through a1, a2 and through b1, b2; false, `out`
// untouched, for parallel lines, the same line or a line without a direction.
bool intersectSegments(const Vec2 &a1, const Vec2 &a2, const Vec2 &b1, const Vec2 &b2, Vec2 &out);

// Grows rect to take in point.
void expandQRectF(QRectF &rect, KPoint point);
