#pragma once

#include <cam/kentity.h>
#include <nc/kpoint.h>

#include <QList>
#include <QString>
#include <QVector>

class KEntitySegment;
class KImport2D;
struct draw_arc_t;
struct draw_circle_t;

// KEntityPolyline: the CAD editor's unit of drawing, a named list of segments in path order
// ("cad" for what the editor draws, a CAM part's name for what comes from one), in drawing
// units. It never owns its segments: the builders make them with new, and whoever clears the
// drawing deletes them; destroying a polyline deletes none. Used on the GUI thread.
class KEntityPolyline : public KEntity
{
public:
    // An empty polyline of that name.
    explicit KEntityPolyline(const QString &name);
    // A deep copy: the name, and a new copy of every segment of `other` in order.
    explicit KEntityPolyline(const KEntityPolyline *other);
    // From one CAM segment: a line or an arc becomes one segment. A spline with weights
    // becomes the cubic Beziers of the interpolating spline through its first control point,
    // n points of the curve evenly between (n the control point count) and its last control
    // point; a chain of Bezier pieces (no weights) of degree 2 or 3 becomes its quadratic or
    // cubic pieces. Any other spline (a count that does not fit the degree, another degree, no
    // control points) leaves the polyline empty with a "SPLINE-ERROR" line.
    KEntityPolyline(const KImport2D *segment, const QString &name);

    // Extends the polyline by a line to (x, y); the first point seeds an empty line, which
    // the next point farther than 1e-4 (|dx| + |dy|) makes real.
    void addPoint(double x, double y);
    // Appends the arc of the arc tool, its bulge from its sweep in its direction.
    void addArc(const draw_arc_t *arc);
    // Appends the circle of the circle tool.
    void addCircle(const draw_circle_t *circle);
    // Moves every segment's four points.
    void translate(double dx, double dy);
    // Turns every segment about (cx, cy) by `angle` radians counter-clockwise; lines get their
    // equation anew.
    void rotate(double cx, double cy, double angle);

    // Splits of a listed segment at given points; the editor splits with its own commands.
    // splitSegment0: a line or arc ends at `point`, a new piece of its type runs on to its old
    // end.
    void splitSegment0(KEntitySegment *segment, const KPoint *point);
    // A circle by splitSegmentCircle; a line or an arc, the points on its ends left out, by
    // splitSegmentLine or splitSegmentArc; Beziers stay.
    void splitSegment(KEntitySegment *segment, const QVector<KPoint> *points);
    // The segment at `index` cut at every point, the pieces in path order (the farthest point
    // from the start, by distance or by sweep, cut first).
    void splitSegmentLine(int index, KEntitySegment *segment, const QVector<KPoint> *points);
    void splitSegmentArc(int index, KEntitySegment *segment, const QVector<KPoint> *points);
    // The circle at `index` into counter-clockwise arcs between the points sorted by angle:
    // the circle itself runs from the largest angle to the smallest. Fewer than two points
    // change nothing (a debug line).
    void splitSegmentCircle(int index, KEntitySegment *circle, const QVector<KPoint> *points);

    QList<KEntitySegment *> segments;
    QString name;
};

// translate and rotate on every polyline of `list`.
void translatePolylineList(QVector<KEntityPolyline *> *list, double dx, double dy);
void rotatePolylineList(QVector<KEntityPolyline *> *list, double cx, double cy, double angle);
