#pragma once

#include <cavc/arccircle.h>
#include <cavc/plinevertex.h>
#include <cavc/segsplit.h>
#include <cavc/vector.h>

// The geometry of one polyline segment from v1 to v2, shaped by v1's bulge.
namespace cavc
{

// The circle of an arc segment. The segment must be an arc with distinct ends; an arc of
// coincident ends writes "NORMALIZE==ERROR" and gives radius 0 about the shared point.
ArcCircle arcRadiusAndCenter(const PlineVertex &v1, const PlineVertex &v2);

// The point halfway along the segment.
Vector2 segMidpoint(const PlineVertex &v1, const PlineVertex &v2);

// The segment's length; 0 when its ends coincide within 1e-8, whatever the bulge.
double segLength(const PlineVertex &v1, const PlineVertex &v2);

// The point of the segment closest to q; the start point for the centre of an arc.
Vector2 closestPointOnSeg(const PlineVertex &v1, const PlineVertex &v2, Vector2 q);

// The segment split at q, a point on it.
SegSplit splitAtPoint(const PlineVertex &v1, const PlineVertex &v2, Vector2 q);

// The direction of travel at q on the segment (not of unit length).
Vector2 segTangentVector(const PlineVertex &v1, const PlineVertex &v2, Vector2 q);

} // namespace cavc
