#pragma once

#include <core/cavc_point.h>

#include <QLineF>
#include <QPointF>
#include <QVector>

class KImportPart;

// KBridgeCut: the geometry of a bridge, a strip of uncut material drawn across CAM parts as a
// line. The contours the strip crosses are cut along its two edge lines (each the drawn line
// shifted by half the width to one side), the pieces that run from one edge line to the other
// (the stretches inside the strip) are thrown away, a simple crossing is closed with the
// strip's edges, and the pieces are joined into parts again.
//
// Plain functions on the lists the caller gives: `project` is the project's list of top-level
// parts, `pieces` the working list of one bridge, which owns the parts while they are in it
// (a cut part leaves the project for it). Nothing touches a widget or the undo lists; one
// thread works on the lists at a time. Debug lines go to the developer log.
class KBridgeCut
{
public:
    // The widths of the bridge and tab entries: a width below SmallestWidth (or no number)
    // is taken as FallbackWidth.
    static constexpr double SmallestWidth = 0.001;
    static constexpr double FallbackWidth = 0.1;
    static double usableWidth(double width);

    // The shift of the left edge line from the drawn line (x1, y1) to (x2, y2): the line's
    // left-hand normal (the direction CalcAngle gives it plus a quarter turn) scaled to half
    // the width. The right edge line is shifted by its negative.
    static QPointF edgeShift(double x1, double y1, double x2, double y2, double width);

    // Cuts along one edge line from (x1, y1) to (x2, y2), appending each crossing point to
    // `points`.
    // Pass A over `project`: the first segment of a part that crosses the line ends the part
    // at the crossing, a new part (path 0, layer 0, the part's layer name) takes a copy of
    // that segment from the crossing on and the segments behind it; both are open. The holes
    // of the part, then the part and then the new part go from the project to `pieces`.
    // Pass B over `pieces`, those it appends included: every crossing is recorded; one not
    // within 1e-4 (|dx| + |dy|) of its segment's ends cuts the piece there the same way, the
    // new piece appended. A new piece whose first segment would have no size (start and end
    // within 0.001 in X, Y and Z) loses only that segment: the segments behind it, the first
    // of them starting at the crossing, become the new piece (none when there are none).
    static void splitAlong(QVector<KImportPart *> *project, QVector<KImportPart *> &pieces,
                           double x1, double y1, double x2, double y2, QVector<cavc_point> &points);

    // The steps after the two cuts of the strip of `width` along `line`, in order: the pieces
    // without segments destroyed; the points of each list closer than 1e-6 (|dx| + |dy|) to
    // an earlier one dropped; the stretches inside the strip destroyed
    // (removeInnerStretches); then, unless no piece is left, the strip's two edges added as
    // open one-line parts (path 0, layer 0, the first piece's layer name) when each list
    // holds exactly two points, and every piece put at depth 0.
    static void closeStrip(QVector<KImportPart *> &pieces, QVector<cavc_point> &left,
                           QVector<cavc_point> &right, const QLineF &line, double width);
    static void removeDuplicatePoints(QVector<cavc_point> &points);
    // Destroys the pieces whose point halfway along lies within the strip and that either
    // run from a point of `left` to a point of `right`, or back (ends within 1e-4 in X and in
    // Y), or have one end on a point of either list and the other on none (the stretch of a
    // contour that started inside the strip, cut in two at its start). A piece from one edge
    // line to the other that lies outside the strip stays: it is the rest of such a contour.
    static void removeInnerStretches(QVector<KImportPart *> &pieces,
                                     const QVector<cavc_point> &left,
                                     const QVector<cavc_point> &right, const QLineF &line,
                                     double width);
    // The point halfway along the piece's segments (lines and arcs); its start when it has no
    // length, (0, 0) without segments.
    static QPointF pointHalfway(const KImportPart *piece);
    // Whether the point lies within the strip of `width` along `line` (1e-9 beyond its edges
    // and ends counting as within).
    static bool withinStrip(const QPointF &point, const QLineF &line, double width);

    // The pieces joined into parts again: the open parts whose ends meet joined, closed parts
    // marked, the contours sorted (tiny parts dropped, holes nested into the parts that hold
    // them), oriented and ordered for cutting.
    static void rebuild(QVector<KImportPart *> &pieces);

    // Every part of the lists' hole trees, the listed parts first.
    static QVector<const KImportPart *> partsOfTrees(const QVector<KImportPart *> &parts);
};
