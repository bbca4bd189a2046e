#pragma once

#include <cavc/ccontours.h>

#include <QMutex>
#include <QSizeF>
#include <QVector>

#include <memory>

// KContour: a polyline of the CAM geometry, open or closed: vertices (x, y, bulge) in drawing
// units, the bulge tan(sweep / 4) of the piece from a vertex to the next (positive counter-
// clockwise, 0 straight). The vertex after the last is the first for every operation that looks
// at the next vertex, open contour or not.
//
// Area, length, the point-inside test and the closest point go through an engine polyline built
// from the vertices (always closed, so open contours measure as their closed loop) and kept as a
// cache with its exact bounding box. The part that holds a contour owns it.
//
// Threads: a contour is built and edited by the thread that owns its part (the GUI thread or the
// project worker). `lock` (not recursive) guards the cache, the closest-point results and the
// vertex changes of translate, rotate, reverse and testReverse, so other threads may call
// isInside and distance2point meanwhile. The operations that take no lock (appendVertex,
// appendContour, splitSegment, getTangent, the area and length of the cache) belong to the
// owning thread alone. Nothing here may be called from inside remake_pline_locked.
class KContour
{
public:
    explicit KContour(bool closed);
    // A copy of `other`'s closed flag, closest-point results and vertices, read under `other`'s
    // lock; the copy has a lock of its own and no engine polyline until rebuilt. Null: an open
    // empty contour.
    explicit KContour(KContour *other);
    ~KContour();
    KContour(const KContour &) = delete;
    KContour &operator=(const KContour &) = delete;

    // Appends `v` unless it lies within 1e-6 (|dx| + |dy|) of the last vertex; then the last
    // vertex takes v's bulge when that is larger in size. No lock, no rebuild.
    void appendVertex(cavc_vertex v);
    // Vertex i, or null outside the list; at1: vertex (i + 1) modulo the count.
    cavc_vertex *at(int i);
    cavc_vertex *at1(int i);
    cavc_vertex *first();
    cavc_vertex *last();

    // Sets xmin .. ymax to the vertices' box and returns its size (width, height). Without
    // vertices the box is (1e12, 1e12) to (-1e12, -1e12), the size (-2e12, -2e12).
    QSizeF extent();

    // Rebuilds the engine polyline: neighbouring vertices within 0.001 (|dx| + |dy|; 1e-5 when
    // lengths are shown in inches) merge, the last and the first included, keeping the larger
    // bulge; the rest becomes a closed engine polyline, none when no vertex is left.
    // remake_pline takes the lock; remake_pline_locked is for a caller that holds it.
    void remake_pline();
    void remake_pline_locked();

    // Signed area (positive counter-clockwise) and length of the cached engine polyline; 0
    // without one. No lock, no rebuild.
    double getContourArea() const;
    double getContourLength() const;

    // True when the winding number of (x, y) about the closed loop is not 0; false without
    // vertices. Rebuilds a missing engine polyline; locks.
    bool isInside(double x, double y);
    // True when the engine polyline is built and (x, y) lies outside its kept box, so outside
    // the loop; false without one. No lock: for the owning thread, as the cache's area.
    bool outsideBox(double x, double y) const;
    // Distance from (x, y) to the contour; closestIndex (the vertex starting the nearest piece),
    // closestPoint and closestDistance take the result. 1e20 without vertices, closestIndex and
    // closestPoint then unchanged. Rebuilds a missing engine polyline; locks.
    double distance2point(double x, double y);

    // Moves every vertex, then rebuilds (each step under the lock).
    void translate(double dx, double dy);
    // Turns every vertex about (cx, cy) by the angle of cosine c and sine s (bulges stay), then
    // rebuilds (each step under the lock).
    void rotate(double cx, double cy, double c, double s);
    // The same path backwards: vertices last to first, each piece's bulge negated; the first
    // vertex becomes the old last one. Then rebuilds (each step under the lock).
    void reverse();
    // Appends other's vertices, or those of a reversed copy of it (other is not changed),
    // skipping each that lies within 1e-6 in X and in Y of the current last vertex. No lock, no
    // rebuild.
    void appendContour(KContour *other, bool reversed);

    // The point at fraction f (0 to 1) along piece i and the direction of travel there
    // (radians); nothing when i is not below the vertex count. No lock.
    void getTangent(unsigned i, double f, double *angle, cavc_point *point);
    // Inserts after vertex i a vertex at fraction f along piece i; arcs split into two arcs of
    // the same circle. Nothing when i is outside the list. No lock, no rebuild.
    void splitSegment(int i, double f);
    // Removes the vertices where a straight path doubles back on itself, and zero-length
    // straight pieces; bulges below 0.005 become 0. Contours of more than two vertices; under
    // the lock, no rebuild.
    void testReverse();
    // A centre of the contour: the mean of its arcs' centres when every piece but the closing
    // one is an arc and some arc has a radius below 100, else the mean of its vertices; the
    // vertex for one vertex, (0, 0) for none.
    cavc_point getContourCenter();
    // True when c lies left of the line from a to b.
    static bool isLeft(const cavc_vertex *a, const cavc_vertex *b, const cavc_vertex *c);
    // Does nothing.
    void checkLength();

    // Bounding box of the vertices as extent() last set it.
    double xmin = 1e12;
    double ymin = 1e12;
    double xmax = -1e12;
    double ymax = -1e12;
    // Results of the last distance2point: -1, (0, 0) and -1.0 before any.
    int closestIndex = -1;
    cavc_point closestPoint = {0.0, 0.0};
    double closestDistance = -1.0;
    QVector<cavc_vertex> vertices;
    bool closed = false;

    struct PlineDeleter {
        void operator()(cavc_pline *pline) const { cavc_pline_delete(pline); }
    };
    // The cached engine polyline; null until built or when no vertex was left.
    std::unique_ptr<cavc_pline, PlineDeleter> pline;
    QMutex lock;

private:
    // The exact box of the cached engine polyline, arcs included and slightly widened: a point
    // outside it is outside the loop.
    double m_boxMinX = 0.0;
    double m_boxMinY = 0.0;
    double m_boxMaxX = 0.0;
    double m_boxMaxY = 0.0;
};

// Centre and radius of the arc from v to w with v's bulge. Two points closer than 0.001
// (|dx| + |dy|) are logged, v's bulge becomes 0, the radius 100 and the centre their midpoint.
cavc_point bulgeCenter(cavc_vertex *v, cavc_vertex *w, double &radius);
