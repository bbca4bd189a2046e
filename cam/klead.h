#pragma once

#include <core/cavc_point.h>
#include <core/cavc_vertex.h>

class KContour;
class KImportPart;

// The outline of a trial lead: its pierce point p0, bend point p1 and exit point p2 (no arcs),
// the path's direction at the contact point and the lead type. Placement tests it against
// paths to find where a lead may go.
struct lead_points_t {
    cavc_point p0 = {0.0, 0.0};
    cavc_point p1 = {0.0, 0.0};
    cavc_point p2 = {0.0, 0.0};
    double angle = 0.0;
    int type = 0;
};

// KLead: the lead-in and lead-out of one cut path. The torch pierces at P0 (x0, y0), runs
// straight to P1 (x1, y1), turns into the path at the contact point C (x2, y2) about the arc
// centre Xc (xc, yc), cuts the path and leaves it along the lead-out to P3 (x3, y3). The lead
// remembers the path segment it sits on (seg_start to seg_end, the vertex `pointer` of its path)
// and, for a circle, the corners of the circle's bounding square. A plain record, copied field
// by field; the part that holds it owns it.
class KLead
{
public:
    // A lead attached to nothing, with the settings of new leads: the type from G-variable 8750
    // (0 lead-in and lead-out, 1 lead-in only, 2 none), the style, overcut and overcut size of
    // the drawing import; every point, radius and angle 0.
    KLead();
    // The same, external or not, then the circle recognition on `contour`.
    KLead(KContour *contour, bool external);
    KLead(const KLead &other) = default;
    KLead &operator=(const KLead &other) = default;

    // Stores `index` as the vertex the lead is attached to; with a contour the segment from that
    // vertex to the next (the last vertex's next is the first) becomes the lead's segment. An
    // index outside the contour only stores the index.
    void setPointer(int index, KContour *contour);
    // Circle recognition: a contour of at least two vertices whose segments are all arcs (|bulge|
    // 0.0001 or more) about one centre (within 0.0001, |dx| + |dy|) is a circle. Its radius R
    // (centre to the last vertex) goes to radiusc and its bounding square to corner_lo and
    // corner_hi; an internal lead on a circle of R below 1 becomes an arc from the centre
    // (style 3) with P0 and P1 at the centre and C at the last vertex.
    void checkParentContour(KContour *contour);
    // True when the lead is an arc from the centre: a style other than 1 and 2 on a recognised
    // circle. Elsewhere such a style takes the line and arc of style 1, so that the pierce
    // never falls at the drawing's origin.
    bool arcFromCentre() const;
    // Stores the segment from `start` to `end` as the lead's segment and gives in x, y, angle the
    // contact point on it and the direction there; returns the segment's length. A line longer
    // than a quarter of the lead radius (of radiusc for an arc from the centre) gets C at its
    // middle (is_middle set), a shorter one at its end vertex (is_middle cleared); an arc gets
    // C at half its sweep when is_middle is already set, else at its start.
    double fillLeadAngle(const cavc_vertex *start, const cavc_vertex *end, double &x, double &y,
                         double &angle);
    // Completes a placed lead at C = (x, y) with the path's direction `angle`: an arc from the
    // centre is recomputed at C; a lead radius of 0.001 or less collapses every point onto C
    // (radius 0, pointer 0); otherwise the lead is recomputed.
    void finishLead(double x, double y, double angle);
    // Recomputes P0, P1, P3, Xc and the overcut from C, angle, type, style, the lead radius and
    // the overcut settings.
    void updateLead();
    // Unless locked: C = (x, y), the direction `angle` (kept for an arc from the centre), then
    // recomputes. Locked: logs "KLead::locked" and changes nothing.
    void updateLead(double x, double y, double angle);
    // Unless locked: the direction from (x1, y1) to (x2, y2); C at that segment's middle when
    // `middle` is set, else at (x1, y1) (both kept for an arc from the centre); then
    // recomputes. Locked: logs "KLead::locked" and changes nothing.
    void updateLead(double x1, double y1, double x2, double y2, bool middle);
    // A lead of size 0 on `path`: pointer 0, lead radius and radiusc 0, and every point on C at
    // the path's first vertex, where the torch pierces without a lead, with the path's
    // direction there, so that a length or style given later grows the lead from the path.
    // Without a vertex only the sizes and the pointer change.
    void makeZeroSize(KContour *path);
    // Sets the style; a lead radius below 0.001 becomes the whole lead size first. Nothing is
    // recomputed.
    void setLeadStyle(int style);
    // Scales C by (sx, sy), then recomputes.
    void scale(double sx, double sy);
    // Reflect C about the Y axis (mirrorX, x to -x) or the X axis (mirrorY, y to -y) with the
    // direction, exchange the reflected coordinate of the segment's ends and of the circle's
    // corners (so corner_lo stays below corner_hi), then recompute.
    void mirrorX();
    void mirrorY();
    // Always false.
    bool testDistance(const KLead *other) const;
    // Lets automatic placement move the lead again.
    void unlock() { locked = false; }
    // Moves every point and vertex of the lead; nothing is recomputed.
    void translate(double dx, double dy);
    // Turns every point and vertex by `a` (radians) about (cx, cy) and the lead's directions
    // with them; nothing is recomputed.
    void rotate(double a, double cx, double cy);

    bool external = false;                   // the lead lies outside its path
    cavc_vertex seg_start = {0.0, 0.0, 0.0}; // the path segment the lead sits on
    cavc_vertex seg_end = {0.0, 0.0, 0.0};
    cavc_vertex corner_lo = {0.0, 0.0, 0.0}; // a circle's bounding square, else zero
    cavc_vertex corner_hi = {0.0, 0.0, 0.0};
    int overcut = 0;                     // non-zero: cut past C before leaving
    int overcut_size = 100;              // percent of the lead diameter
    double x0 = 0.0, y0 = 0.0;           // pierce point P0
    double x1 = 0.0, y1 = 0.0;           // bend point P1
    double x2 = 0.0, y2 = 0.0;           // contact point C
    double overcut_start_angle = 0.0;    // of C about the centre of an arc segment
    double overcut_end_angle = 0.0;      // of the overcut's end about that centre
    cavc_point overcut_end = {0.0, 0.0}; // where the overcut stops
    cavc_point segment_center = {0.0, 0.0};
    cavc_point exit_center = {0.0, 0.0}; // of the quarter arc leaving after an overcut
    double segment_radius = 0.0;         // of an arc segment; 0 for a line
    double x3 = 0.0, y3 = 0.0;           // exit point P3
    double xc = 0.0, yc = 0.0;           // lead arc centre Xc
    double radiusc = 0.0;                // arc-from-centre radius, or a circle's radius
    double radius0 = 0.0;                // lead radius r
    double radius2 = 0.0;                // half radiusc for an arc-from-centre lead-out
    double angle = 0.0;                  // direction of the path at C
    int spin = 1;                        // turn of the lead arcs: always left
    int pointer = 0;                     // the path vertex the lead is attached to
    bool is_middle = false;              // C lies in the middle of its segment
    int type = 0;                        // 0 in and out, 1 in only, 2 none
    int style = 1;                       // 1 line and arc, 2 line, 3 arc from the centre
    int idx = -1;                        // kept for the part file
    bool locked = false;                 // placed by the operator: automatic placement keeps it

private:
    // The reflected coordinate exchanged, negated, between the segment's ends and between the
    // circle's corners.
    void mirrorCoordinates(double cavc_vertex::*coordinate);
};

// The outline of a lead of radius r at (x, y) with the path's direction `angle`, the points of
// the line and arc style whatever the lead's style: p0 = C + 2r l - r f, p1 = C + r l - r f,
// p2 = C + r f + r l for type 0 and C for type 1 (f forward along the path, l its left); type
// 2 puts all three on C.
void fillLead(double x, double y, double angle, double r, lead_points_t *points, int type);

// The points the collision tests ask of an outline, into `out` (room for 3 + 2 count): p0, p1,
// p2 unless type 1, then points on the circle through p1 and p2 about their midpoint, at i
// times `step` (i = 1 to count) from p1's direction, turning towards the path and also away
// from it when `bothWays`. Returns how many.
int leadOutlinePoints(const lead_points_t *points, int count, double step, bool bothWays,
                      cavc_point *out);

// A box holding every point leadOutlinePoints gives of the outline: the box of p0 and of the
// circle through p1 and p2 about their midpoint. The outline of a smaller radius at the same
// contact point lies in the box of a larger one.
void leadOutlineBox(const lead_points_t *points, double &x0, double &y0, double &x1, double &y1);

// One trial of an external lead on the segment from `start` to `end`: C at its middle
// (`middle`) or its start, given in x, y. Outlines of twice, once and 0.7 times the lead's
// radius are tested: in internal mode against the parent part (the largest) and its holes (all
// three), success without a parent; in external mode against every part of the CAM project.
bool testExtLead(KLead *lead, const cavc_vertex *start, const cavc_vertex *end, bool middle,
                 double &x, double &y, KImportPart *parent);
// One search for an external lead along `contour`: every segment but the closing one is tried,
// first with the parent part, then, after the lead radius is halved (an arc from the centre
// keeps its radius), without it. On success the lead's pointer is the segment's end vertex and
// x, y, angle take the contact point and direction. Fails at once while the worker's abort
// flag is set. `size` plays no part.
bool find1OutContour(double size, KContour *contour, KLead *lead, double &x, double &y,
                     double &angle, KImportPart *parent);
// A seam for the tests: when set, find1OutContour calls it with the searched path on the
// searching thread before each trial, ahead of its look at the abort flag. Set it only while
// no search runs; null in the program.
extern void (*LeadSearchTrialHook)(const KContour *path);
// Places an external lead anew after its part moved: one search along `contour` without a
// parent part, finished where it succeeds; the lock is ignored.
void remakeExtLead(KContour *contour, KLead *lead);
// True when both |dx| and |dy| lie below the tolerance.
bool isSameVertex(const cavc_vertex *first, const cavc_vertex *second, double tolerance);
