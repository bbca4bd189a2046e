#pragma once

#include <cam/clipperadapter.h>
#include <core/cavc_point.h>
#include <core/cavc_vertex.h>
#include <nc/x3point.h>

#include <QList>
#include <QPointF>
#include <QString>
#include <QVector>

struct cavc_pline_list;
class KContour;
class KImport2D;
class KLead;
class KSequencePart;
class QJsonArray;
class QJsonObject;
class QRectF;
struct lead_points_t;

// KImportPart: one part of the CAM, a chain of segments in cutting order (typically one closed
// outline or one open stroke) with what is derived from it: the geometric contour built from
// the segments (ExtContours), the cut paths offset by the kerf (OutContours), the islands the
// offset split off (OutIslands) and one lead per cut path. The parts form a tree: one inside a
// closed part is its hole, one nesting level deeper. The depth decides the direction every
// contour runs in (checkClockwise) and so on which side the kerf offset falls: with the kerf
// side 0 (G-variable 8751) even depths are external and run clockwise, odd depths run
// counter-clockwise; the kerf side 1 swaps them.
//
// A plain class without virtual operations. A part owns its segments, its segment vector, its
// holes (recursively), the contours of the three lists and its leads; a pass that removes one
// of them destroys it. The segment vector exists from construction on; the hole list is made
// by the first hole attached and stays, possibly empty. Degenerate input gives neutral
// results; diagnostics go to the debug log only. One thread works on a part tree at a time.
class KImportPart
{
public:
    // An empty part: no layer (layer_id 0), part_id -1, depth 0, bounds (1e20, 1e20) to
    // (-1e20, -1e20), enabled, open, an empty segment vector and no hole list.
    KImportPart(int path_id, QString layer);
    // A deep copy of the chain, the holes (a hole list whenever the source has one) and the
    // leads, with the source's layer, ids, depth, orientation, bounds, enabled and closed flags;
    // part_id -1, kerf 0, centre (0, 0) and no contours. Segments without a move are left out
    // and arcs over 120 degrees are split as appendCmd splits them. Null: as KImportPart(0, "").
    explicit KImportPart(KImportPart *source);
    ~KImportPart();
    KImportPart(const KImportPart &) = delete;
    KImportPart &operator=(const KImportPart &) = delete;

    // The segment chain.
    // Grows the bounds by the segment and appends it, an arc over 120 degrees cut into
    // n = floor(3 |sweep| / 2 pi) + 1 arcs of equal sweep; the part takes ownership.
    void appendCmd(KImport2D *segment);
    // Destroys the segments without a move; true when no segment vector, or no segment and no
    // hole list, is left.
    bool isContourEmpty();
    // Destroys every segment equal to an earlier one; each removal opens the part.
    void validateList();
    // Splits the chain at the first segment other than `segment` itself that equals it: that
    // one is destroyed, the part opened and `found` set, and the segments after it go, in
    // order, to a new part (path 0, this layer) that is returned; null when it would be empty
    // or nothing equal was found (`found` then untouched).
    KImportPart *checkDuplicateSegments(KImport2D *segment, bool &found);
    // Replaces each spline by the lines between the vertices of its contour approximation (64
    // per span); a spline without data is dropped.
    void interpolateSplines();
    // The chain backwards (each segment swapped), and every contour reversed.
    void reverseList();
    // Moves the holes' segments and then this part's into `out`, each part's behind a rapid
    // from (0, 0, 0) to its start; splines become lines (32 per span). The chain is left empty.
    void copyPath(QVector<KImport2D *> *out);
    // The first segment's start; a spline's first control point (z 0); (0, 0, 0) for none.
    X3Point getStartPoint() const;
    // Segments plus one; 0 without segments.
    int getCVertexCount() const;
    // Fewer than 2 segments: open; otherwise the part closes when its ends lie within 1e-5.
    void checkClosedPart();
    // Closes an open part whose end lies within the merge tolerance of its first segment (or
    // whose start lies so of its last segment) by moving that segment's end point there.
    void checkClosedMerge();
    void simplifyContours(QList<KContour *> *contours);
    // Cleans pairs of consecutive lines: two shorter than the merge tolerance that turn by at
    // most 175 degrees become one; a spike (a line running straight back along the one before)
    // is cut, unless both are at least the tolerance long and differ in length by as much.
    void filterContours();
    static void adjustClock();

    // The hole tree.
    // Makes `hole` a hole of this part one level deeper (its own holes renumbered with it) and
    // orients its subtree for the new depths. The part takes ownership.
    void appendPart(KImportPart *hole);
    // This part at `depth`, its holes at depth + 1, and so on.
    void setExternalCount(int depth);
    // Takes `p` out of whatever hole list below this part holds it, without destroying it.
    bool deletePart(KImportPart *p);
    // Nests the holes among themselves: a hole inside another becomes its hole.
    void checkHoles();
    // A closed part whose geometric contour holds the start of `other`.
    bool isPartInside(KImportPart *other);
    // Destroys the holes whose width plus height is below the merge tolerance.
    void printInnerList();

    // Orientation: makes the chain run clockwise when the part is external, counter-clockwise
    // otherwise (a chain of no area stays), recursively; `clockwise` keeps the direction found
    // before the correction (+1, -1, 0). Closes an open part whose ends meet within the merge
    // tolerance first.
    void checkClockwise();
    // External: depth even with the kerf side 0, odd with the kerf side 1.
    bool external_() const;

    // Bounds.
    // The bounds anew from the segments; their width plus height (-4e10 without segments).
    double refreshSize();
    // Grows the box by the segments but rapids, arcs by their extremes, splines by their curve.
    void fillBound(QPointF *min, QPointF *max) const;
    // Grows the box by the segments' end points only (and the first start, splines' points).
    void fillBound_old(QPointF *min, QPointF *max) const;
    void updateSizeRect(QRectF *rect) const;
    // Whether everything the plasma program would cut of the part and its holes, its cut
    // paths, islands and leads (arcs by their extremes), lies within the rectangle (within
    // 1e-6). A part without cut paths lies within it.
    bool liesWithin(const QRectF &sheet) const;

    // Transforms; all but translateLead reach the holes.
    void translatePart(double dx, double dy);
    // Moves the leads and re-attaches each to the vertex of the first cut path nearest its
    // contact point.
    void translateLead(double dx, double dy);
    void rotatePart(double angle, double cx, double cy);
    // Segments only (rotation about the origin, the scale, the shift); leads unlocked.
    void rotate_scale_shift(double dx, double dy, double sx, double sy, double angle);
    void scale(double sx, double sy, bool rebuild);
    void mirrorX();
    void mirrorY();
    // Rebuilds the cut paths and then the leads.
    void remake();

    // Point and rectangle tests.
    // Inside the geometric contour, built first when there is none; false when it cannot be
    // built.
    bool isInside(double x, double y);
    bool isInsideO(double x, double y);
    // To the cut paths, or the geometric contours without any; 1e20 without either.
    double distance2point(cavc_point p);
    // Every cut-path vertex in the rectangle; false without cut paths.
    bool insideOfRect(double x1, double y1, double x2, double y2);
    bool partlyInsideOfRect(double x1, double y1, double x2, double y2);

    // Joining two chains (both with segments). checkConnected joins `other` when two chain
    // ends meet within 1e-4 in X and in Y, checkMerge when an end of `other` lies within the
    // merge tolerance of this chain's end segment; this part's meeting point snaps to other's,
    // other is left without segments.
    bool checkConnected(KImportPart *other);
    bool checkMerge(KImportPart *other);
    // |dx| + |dy| from this end to other's start (mode 1) or to other's end (mode 2), the
    // smaller one; nothing without segments.
    void checkLength(KImportPart *other, double &dist, int &mode);
    bool attachedTo(KImportPart *other, double tol);
    double isEndConnected(KImportPart *other);
    double isStaConnected(KImportPart *other);
    double getStart2Point(X3Point p);
    double getEnd2Point(X3Point p);
    bool isEqual(KImportPart *other);
    bool isDuplicate(KImportPart *other);

    // Contours.
    void clearContours();
    // Appends the geometric contour of the chain to ExtContours.
    void updateExtContours();
    // Contours cleared, the tree oriented, the geometric contour of this part built;
    // updateContoursShort builds the holes' too.
    void updateContours();
    void updateContoursShort();
    // Clears the contours, makes every short arc a line, orients, builds the geometric contour
    // and takes a copy of it as cut path, without kerf; recursively.
    void updatePathsPreview();
    // Rebuilds the contours and cut paths of the part and its holes with the kerf (a part on a
    // layer takes its layer's: none for process 1); a disabled part or layer keeps its paths and
    // gives 0. External parts keep one cut path, the other loops become islands. Gives how many
    // cut-path and island counts changed in the subtree.
    int updatePaths(double kerf, bool external);
    // The same for tube parts, with kerfA and kerfB alternating by depth (kerfA here when useA)
    // and no enabled or layer checks.
    int updatePathsK2(double kerfA, double kerfB, bool useA);
    // Offsets the closed contour by the kerf to the left of its travel (scaled by 10,000 for the
    // engine) and appends the loops to OutContours, each but those shorter than four kerfs and
    // repeats of the first; a kerf of 1e-4 or less appends a copy. A contour with a coordinate
    // that is not finite or lies beyond CamCoordinateLimit gets nothing.
    void inflateOutContours(KContour *contour, double kerf);
    // Destroys the cut paths and islands shorter than the minimum contour length, or shorter
    // than five times it and of less than the minimum area; the first island stands in for a
    // lost cut path. 1 when the part is left with neither, else 0 (the holes then done too).
    int removeSmallHoles();
    // Removes the vertices of the cut paths (recursively) that lie within 0.0015 of their
    // successor, straightening those within 0.01; the first and the last vertex always stay,
    // and neither the first with the second nor the last with the first is compared.
    void validateOverlapPoints();
    void validateOverlapPoints(KContour *contour);

    // Leads, one per cut path and island; `size` is the lead radius (half the lead size).
    // Rebuilds the leads of the part and its holes (each hole with the other `external` and
    // this part as parent): unless forced, a part whose leads are all locked keeps them and its
    // holes are not visited. A closed part gets a lead on each cut path, placed outside
    // (`external`) or inside, and, when external, an internal lead on each island; at depth 2
    // or more the leads are zero-size (radius 0, pointer 0). An open part gets none.
    void updatePartLead(double size, bool external, bool force, KImportPart *parent);
    void updateExtLead(double size, bool external, bool force);
    // Places one lead on one path: outside or inside (with this part's holes as neighbours in
    // internal mode). A path of one vertex, or a lead of type 2, gets a zero-size lead.
    void updateLead4Contour(KContour *contour, KLead *lead, double size, bool external,
                            KImportPart *parent);
    // Places an external lead; where no place is found the lead is zero-size and
    // "#####ERROR:::findInPath" is logged.
    void updateExtLead4Contour(KContour *contour, KLead *lead, double size, KImportPart *parent);
    // Searches the place of an external lead: one search, then (at depth 0 or 1) retries while
    // a counter from the lead's radius, times 0.75 before each, stays above 0.03. Fails for a
    // path of one vertex or less, at once when the worker is asked to stop.
    bool findPlaceOutContour(KContour *contour, KLead *lead, double &x, double &y, double &angle,
                             KImportPart *parent);
    // True when the outline touches the inside of a cut path of this part: p0, p1, p2 (not for
    // type 1) and 14 points on the arc from p1 to p2. Each path's box is asked first.
    bool leadInOPath(const lead_points_t *points);
    // The lead nearest to (x, y) by the squared distance to P0, P1, C and P3, searched in the
    // holes first: `best` (squared) and `index` take it when it is nearer than `best`; the part
    // that holds it, or null when none was nearer.
    KImportPart *distance2lead(double x, double y, double &best, int &index);
    // The smallest distance from p0, p1 (and p2 for type 0) to the contour; 1e21 for type 2.
    double leadToContour(const lead_points_t *points, KContour *contour);
    double pointToContour(cavc_point point, KContour *contour);
    // The whole outline inside (p0, p1, p2 unless type 1, and 7 points on the arc) or outside
    // (the points and 9 on the arc) the contour; true for type 2.
    bool leadInContour(const lead_points_t *points, KContour *contour);
    bool leadOutOfContour(const lead_points_t *points, KContour *contour);
    // Logs "FOUND INTERSECT" with the count when the segment from start to end crosses more than
    // one segment of the cut paths.
    void testBridge(const cavc_vertex *start, const cavc_vertex *end);
    // Do nothing.
    void validateLeads();
    void addTubeLead();

    // The cutting sequence.
    // Appends the entries of the holes (recursively), then, unless the part or its layer is
    // disabled, one entry per island path (type 3, lead i + 1) and one per cut path (type 2,
    // the first lead), or without islands one per cut path (type 1, lead i). A layer whose
    // process is not 0 gives entries without leads.
    void addToSequenceList(QList<KSequencePart *> *list);
    // Attaches the entry to the current path of its type and index and its lead: 0 done, -1
    // the path is gone, -2 no index.
    int updateSequencePart(KSequencePart *entry);
    // Attaches an entry read from a project file to the path (of this part or a hole) whose
    // first vertex is (pathX, pathY), and to its lead when the lead's contact point is
    // (leadX, leadY); false when no path starts there.
    bool checkSequenceFit(double leadX, double leadY, double pathX, double pathY,
                          KSequencePart *entry);

    // The project file record.
    // Appends this part's object and then, in pre-order, those of its holes: each takes
    // nextId as "part_id" and advances it, the part's holes name it as "parent_id". Writes
    // nothing without a core object.
    void jsonSave(QJsonArray &out, int &nextId, int parentId);
    // Fills this part from one object (each key only with its JSON type; the rest keeps its
    // value), its contours, leads and segments replaced, and returns the "parent_id" (0 when
    // missing). The holes are not touched.
    int readFromJson(QJsonObject &obj);
    // Log how far each spline's ends lie from its first and last control point.
    void validateSplines();
    void validateSpline();
    // The middle segment's start, or a spline's first control point (z 0); (0, 0, 0) for none.
    X3Point getMidPoint() const;

    // Diagnostics.
    void printDebug() const;
    void print();

    int layer_id = 0;
    int path_id = 0;
    int part_id = -1;
    int external_count = 0; // depth in the hole tree
    int clockwise = 0;      // the last orientation found: +1 clockwise, -1 counter-clockwise
    double kerf = 0.0;
    QList<KContour *> OutContours; // the cut paths
    QList<KContour *> OutIslands;
    QList<KContour *> ExtContours; // the geometric contour(s)
    QPointF x3pmin = QPointF(1e20, 1e20);
    QPointF x3pmax = QPointF(-1e20, -1e20);
    QPointF center = QPointF(0, 0);
    QString layer;
    QVector<KImport2D *> *import_2d = nullptr;  // owned, with its segments
    QVector<KImportPart *> *children = nullptr; // the holes, owned; null until the first
    QList<KLead *> leads;                       // owned, one per cut path
    bool enabled = true;
    bool closed = false;
    cavc_pline_list *offset_list = nullptr; // scratch of one kerf offset
    unsigned offset_count = 0;

    // Per-layer settings, indexed by layer_id.
    static bool LayerEnabled[8];
    static bool LayerTHC[8];
    static double LayerSlowDistance[8];
    static double LayerSlowFeed[8];
    static int LayerProcess[8]; // 1: no kerf compensation
    static double LayerKerf[8];
    static double LayerFeed[8];

private:
    // Appends the segment, an arc over 120 degrees as its pieces.
    void appendSplit(KImport2D *segment);
    // Unlocks the leads, mirrors the segments and the holes, then remakes.
    void mirror(void (KImport2D::*segmentMirror)(), void (KImportPart::*holeMirror)());
    // Joins other in by the first of the four meetings `meets(case)` accepts.
    template <typename Meets> bool join(KImportPart *other, Meets meets);
    // The cut paths of this part alone with the given kerf: the contours rebuilt, the offset,
    // the islands, the repeated start vertices and the engine polylines.
    void rebuildPaths(double kerf);
};

// The distance within which segment ends meet: the core object's merge tolerance (0.005
// without one).
double mergeTolerance();

// Crossing-number test of `p` against the polygon in integer coordinates; false for an empty
// polygon. The edge crossings are formed in 128 bits, so coordinates of any size are safe.
bool pointInPolygon(const Point64 &p, const Path64 &polygon);

// Logs each part's index and its printDebug.
void debugPartsList(QVector<KImportPart *> *parts);
