#pragma once

#include <core/cavc_point.h>
#include <core/cavc_vertex.h>

class KContour;

// KLead: the lead-in and lead-out of one cut path. The torch pierces at P0 (x0, y0), runs
// straight to P1 (x1, y1), turns into the path at the contact point C (x2, y2) about the arc
// centre Xc (xc, yc), cuts the path and leaves it along the lead-out to P3 (x3, y3). The lead
// remembers the path piece it sits on (seg_start to seg_end, the vertex `pointer` of its path)
// and, for a circle, the corners of the circle's bounding square. A plain record, copied field
// by field; the part that holds it owns it.
class KLead
{
public:
    // A lead attached to nothing, with the settings of new leads: the type from G-variable 8750
    // (0 lead-in and lead-out, 1 lead-in only, 2 none), the style, overcut and overcut size of
    // the drawing import; every point, radius and angle 0.
    KLead();
    KLead(const KLead &other) = default;
    KLead &operator=(const KLead &other) = default;

    // Stores `index` as the vertex the lead is attached to; with a contour the piece from that
    // vertex to the next (the last vertex's next is the first) becomes the lead's piece. An
    // index outside the contour only stores the index.
    void setPointer(int index, KContour *contour);
    // Lets automatic placement move the lead again.
    void unlock() { locked = false; }
    // Moves every point and vertex of the lead; nothing is recomputed.
    void translate(double dx, double dy);
    // Turns every point and vertex by `a` (radians) about (cx, cy) and the lead's directions
    // with them; nothing is recomputed.
    void rotate(double a, double cx, double cy);

    bool external = false;                   // the lead lies outside its path
    cavc_vertex seg_start = {0.0, 0.0, 0.0}; // the path piece the lead sits on
    cavc_vertex seg_end = {0.0, 0.0, 0.0};
    cavc_vertex corner_lo = {0.0, 0.0, 0.0}; // a circle's bounding square, else zero
    cavc_vertex corner_hi = {0.0, 0.0, 0.0};
    int overcut = 0;                     // non-zero: cut past C before leaving
    int overcut_size = 100;              // percent of the lead diameter
    double x0 = 0.0, y0 = 0.0;           // pierce point P0
    double x1 = 0.0, y1 = 0.0;           // bend point P1
    double x2 = 0.0, y2 = 0.0;           // contact point C
    double overcut_start_angle = 0.0;    // of C about the centre of an arc piece
    double overcut_end_angle = 0.0;      // of the overcut's end about that centre
    cavc_point overcut_end = {0.0, 0.0}; // where the overcut stops
    cavc_point segment_center = {0.0, 0.0};
    cavc_point exit_center = {0.0, 0.0}; // of the quarter arc leaving after an overcut
    double segment_radius = 0.0;         // of an arc piece; 0 for a line
    double x3 = 0.0, y3 = 0.0;           // exit point P3
    double xc = 0.0, yc = 0.0;           // lead arc centre Xc
    double radiusc = 0.0;                // arc-from-centre radius, or a circle's radius
    double radius0 = 0.0;                // lead radius r
    double radius2 = 0.0;                // half radiusc for an arc-from-centre lead-out
    double angle = 0.0;                  // direction of the path at C
    int spin = 1;                        // turn of the lead arcs: always left
    int pointer = 0;                     // the path vertex the lead is attached to
    bool is_middle = false;              // C lies in the middle of its piece
    int type = 0;                        // 0 in and out, 1 in only, 2 none
    int style = 1;                       // 1 line and arc, 2 line, 3 arc from the centre
    int idx = -1;                        // kept for the part file
    bool locked = false;                 // placed by the operator: automatic placement keeps it
};
