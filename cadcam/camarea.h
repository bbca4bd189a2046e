#pragma once

#include <cam/kselectedpart.h>
#include <core/cavc_vertex.h>

#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QVector>
#include <QWidget>

#include <cstdint>

class KContour;
class KImport2D;
class KImportPart;
class KLead;
class KRuler;
class QPainter;
class QPainterPath;
class QPen;
class UCAM;

// CAMArea: the drawing canvas of the CAM project. It draws the parts it is handed (their
// contours, cut paths, island paths and leads), the selection, the cutting sequence, a dot and
// line grid with the origin axes, the nesting sheet and the measuring ruler. It does not own
// the parts: it draws what `parts` points to, and only while the project worker's run counter
// kprojectprocess_id still has the value it had at the last hand-over (a preview canvas draws
// its parts regardless).
//
// A drawing point (X, Y), Y up, is drawn at the pixel ((X + offsetX) s, (offsetY - Y) s) with
// s = fitScale x zoom; the view changes only through updateDxfView, setScale, fitToView,
// applyScale and the wheel. The zoom has no limit; the grid, the axes and the sheet are left
// out beyond a scale of [1e-9, 1e9], and an end mark, a sequence number or a rapid line whose
// pixel lies beyond +-1e9 is skipped. GUI thread only.
class CAMArea : public QWidget
{
    Q_OBJECT

public:
    // Selection modes.
    enum {
        CAM_SELECT_NONE = 0,
        CAM_SELECT_PART = 2,
        CAM_SELECT_LEAD = 3,
        CAM_SELECT_SEQUENCE = 4,
        CAM_SELECT_BRIDGE = 5,
        CAM_SELECT_MOVE = 6,
        CAM_SELECT_LAYER = 7,
        CAM_SELECT_RULER = 8,
        CAM_SELECT_TABS = 9
    };

    explicit CAMArea(QWidget *parent = nullptr);
    ~CAMArea() override;

    // The view.
    // Takes the parts and their bounds, binds the canvas to the current run counter, empties
    // the selection and the highlight and fits the view (zoom 0.9 about the bounds' middle).
    void updateDxfView(QVector<KImportPart *> *parts, QPointF min, QPointF max);
    // Relative: the zoom times `factor`; absolute: the zoom `factor`, or back to the fitted view
    // (without repaint) when that is the zoom already. The factor is at least 1e-10.
    void setScale(double factor, bool relative);
    // The fit scale from the bounds and the widget size, the scene start from the zoom and the
    // view centre; emits viewportChanged. Nothing while hidden. No repaint.
    void applyScale();
    // Zoom 0.9 about the middle of the bounds; no repaint.
    void fitToView();
    // The scene start from the view size, the current scale and the view centre; no signal.
    void adjustSceneStart();
    // Switches the measuring ruler mode on (keeping the mode to return to) or off.
    void toggleRuler(int on);
    // Does nothing: the callers clear the view when the chosen path is no file.
    void clearView();

    // The selection.
    // Sets the mode; modes 0 and 4 empty the selection and the highlight.
    void setSelectionMode(int mode);
    // Empties the highlight and the selection; repaints.
    void clearHighlight();
    // Refills every entry's contours (and lead in modes 2 and 3), the selection box; repaints.
    void updateHighlight();
    // The selection's bounding box, kept in selectionRect and its centre in selectionCentre.
    QRectF getSelectedRect();
    // An entry for the part and, with `holes`, one per direct hole; no contours, lead or index.
    void appendSelectedParts(KImportPart *part, bool holes);
    // The top-level part that is `part` or has it as a direct hole; null without one.
    KImportPart *isExternalPart(KImportPart *part);

    // Picking (camarea_mouse.cpp). Pixels are widget pixels, points drawing points.
    // The part under a pixel: a closed hole holding it; else the top-level part holding it, or
    // the nearest open hole when that lies nearer than the part's outline and within half the
    // larger side of its own bounds; null when no top-level part holds the point.
    KImportPart *findPart(double px, double py);
    // The hover highlight at a drawing point: the part findPart would give, or, outside every
    // part, the nearest top-level part at any distance.
    void highlight2Part(double x, double y);
    // Selection by a pixel; unless `add`, the selection and the highlight are emptied first.
    // The hole, else the top-level part, holding the point.
    void selectContour(int px, int py, bool add);
    // The top-level part holding the point.
    void selectExtContour(int px, int py, bool add);
    // A hole holding the point.
    void selectIntContour(int px, int py, bool add);
    // The highlighted parts: with `ctrl` themselves, else their top-level parts.
    void selectH2(bool ctrl, bool add);
    // The top-level parts lying wholly inside the rubber band from bandStart to bandEnd.
    void selectContours();
    // sequenceHover: the innermost sequence entry holding the pixel's point, or -1.
    void findCurrentPath(int px, int py);
    // Moves the hovered sequence entry to sequenceNext and advances that by one, unless the
    // entry lies before it; emits sequenceChanged with the new sequenceNext.
    void setSequence();
    // Moves the selected parts by a drawing offset: one undo record, partsChanged once.
    void translateSelected(double dx, double dy);

    // Lead editing in mode 3 (camarea_leads.cpp). Every operation works only while the parts
    // may be picked (the project not busy) and, but moveLead, in mode 3; otherwise it changes
    // nothing and gives null or an empty list. An entry's cut path is the first contour of its
    // SelectedContours.
    // The lead of every selection entry in order, null for an entry without one.
    QVector<KLead *> getCurrentLead();
    // Every picked lead's radius0 times 1.1 (step > 0) or 0.9 (step < 0) and recomputed; a
    // lead from the centre (style 3) keeps it ("Cannot adjust radius for Lead-From-Center").
    KLead *changeCurrentLead(int step);
    // Every picked lead's type, recomputed.
    KLead *changeCurrentLeadType(int type);
    // Every picked lead's style (from the centre only on a hole: an outer contour takes 1),
    // re-anchored on its cut path, recomputed; one repaint.
    KLead *changeCurrentLeadStyle(int style);
    // The picked leads' overcut flag, each re-anchored on its cut path and recomputed; one
    // repaint. Stops at the first entry without a lead, giving null without a repaint.
    KLead *changeCurrentLeadOvercut(int on);
    // The four above give the last entry's lead (null when it has none).
    // The lead aimed along its cut path at its contact point: the tangent of piece `segment`
    // at the contact point's place between the piece's ends; a segment outside the path first
    // puts the contact point on the path's first vertex. The lead is unlocked, placed and
    // locked again.
    static void reanchorLead(KContour *path, KLead *lead, int segment);
    // The length the lead toolbar shows: radiusc for style 3, else radius0.
    static double shownLeadLength(const KLead *lead);
    // The lead of the first entry to the point of its cut path nearest the pixel, on that
    // piece, aimed along it and locked; the other entries' leads stay. Where no piece is found
    // the lead stays.
    void moveLead(double px, double py);

    // Painting, each on the last paint's transform.
    void drawGrid(QPainter &painter);
    void drawSheet(QPainter &painter);
    void paintRuler(QPainter *painter);
    void paintParts(QPainter *painter);
    void paintPart0(QPainter *painter, KImportPart *part);
    void paintPart1(QPainter *painter, KImportPart *part);
    void paintHPart(QPainter *painter);
    void paintCContour(QPainterPath *path, KContour *contour);
    void paintCContourMove(QPainterPath *path, KContour *contour, double dx, double dy);
    void arcTo(QPainterPath *path, double cx, double cy, double sx, double sy, double sweep);
    void arcTo2(QPainterPath *path, double cx, double cy, double sx, double sy, double sweep,
                double dx, double dy);
    void arcToPath(KImport2D *segment, QPainterPath *path);
    void paintLead(QPainterPath *path, KLead *lead);
    void drawVertex(QPainter *painter, double x, double y);
    void drawVertexRaw(QPainter *painter, double px, double py);
    void setLayerPen(KImportPart *part, QPen *pen);
    void paintSequence(QPainter *painter);
    void fillSequenceLast(QPainter *painter);

    // The pixel of a drawing point and the drawing point of a pixel, on the last paint's
    // transform.
    QPointF toPixel(double x, double y) const;
    QPointF toDrawing(double px, double py) const;

    uint32_t processId = 0;
    bool showSheet = false;
    bool previewMode = false;
    double gridFine = 0.25;
    KRuler *hRuler = nullptr;
    KRuler *vRuler = nullptr;
    int sequenceNext = 0;
    int sequenceHover = -1;
    QRectF selectionRect;
    QPointF selectionCentre;
    QPointF mousePos;
    int deletePending = 0;
    QVector<KSelectedPart> selection;
    int foundLeadIndex = -1;
    int selectionMode = CAM_SELECT_NONE;
    int savedMode = -1;
    int rulerVisible = 0;
    QPointF rulerStart;
    QPointF rulerEnd;
    int dragState = 0;
    QPointF grabPos;
    QPointF moveOffset;
    bool ctrlHeld = false;
    bool altHeld = false;
    bool leadDrag = false;
    double offsetX = 0.0;
    double offsetY = 0.0;
    double scale = 1.0;
    bool hidePaths = false;
    double zoom = 0.9;
    double fitScale = 1.0;
    UCAM *owner = nullptr;
    QPointF pressPos;
    QPointF boundsMin = QPointF(1e20, 1e20);
    QPointF boundsMax = QPointF(-1e20, -1e20);
    QPointF viewCentre;
    QPointF sceneStart;
    // Pixels taken from the widget size for the view; always 0.
    int sizeMargin = 0;
    QSizeF viewSize;
    QVector<KImportPart *> *parts = nullptr;
    QVector<KImportPart *> highlighted;
    QPoint bandStart;
    QPoint bandEnd;

signals:
    void partsChanged(QVector<KSelectedPart> *parts);
    void sequenceChanged(int last);
    void signalLeadSelected();
    void signalLeadUpdated();
    void mouseChanged(double x, double y);
    void scaleChanged(double scale);
    void viewportChanged(double x, double y, double scale);
    void deleteSelectedParts();

protected:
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
    // Whether the parts may be read: a preview, or the run counter unchanged since hand-over.
    bool partsCurrent() const;
    // Whether the mouse may pick and edit parts: the project's busy gate is clear and the
    // parts are current. The view (zoom, pan, the cursor position, the ruler) works either way.
    bool partsPickable() const;
    // The event's position as a whole widget pixel, halves rounding up.
    static QPoint eventPixel(const QMouseEvent *event);
    // The part under a drawing point, as findPart (hover false) or as the hover (true: closed
    // parts only, and `nearest` takes the nearest top-level part at any distance).
    KImportPart *partAt(const QPointF &point, bool hover, KImportPart **nearest);
    // The start of a pick by pixel: unless `add`, the selection and the highlight emptied;
    // false without a part list, else the pixel's drawing point in `point`.
    bool startPick(int px, int py, bool add, QPointF *point);
    // Whether the canvas draws the leads of a part: layer 0 or a layer of process kind 0.
    static bool leadsDrawn(const KImportPart *part);
    // Whether a part passes the enabled, layer and segment checks.
    static bool partDrawn(const KImportPart *part);
    // Mode 3 and the parts pickable.
    bool editingLeads() const;
    // Every picked lead lengthened (step > 0) or shortened (step < 0) and recomputed; whether
    // some entry has a lead.
    bool stepLeadLengths(int step);
    // The wheel in mode 3 with a selection: the lead lengths stepped by the notch's sign, one
    // repaint and signalLeadUpdated when some entry has a lead; false (zoom instead) without
    // a selection or outside mode 3.
    bool wheelLeads(int notch);
    void drawMoveHandle(QPainter *painter);
    void drawBridgePreview(QPainter *painter);
    void drawSelection(QPainter *painter);
    // The piece from vertex a to b: a line when a's bulge is below `straight` in size, else
    // its arc; shifted by (dx, dy) pixels.
    void addPiece(QPainterPath *path, cavc_vertex a, cavc_vertex b, double straight, double dx,
                  double dy);
};
