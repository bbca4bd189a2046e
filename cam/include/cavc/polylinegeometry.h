#pragma once

#include <cavc/boundingbox.h>
#include <cavc/plinevertex.h>
#include <cavc/polyline.h>
#include <cavc/vector.h>

// Measures and edits of whole polylines. Every walk over a closed polyline's segments begins
// with the closing segment (last vertex → vertex 0).
namespace cavc
{

// The signed area: positive counter-clockwise; 0 for an open polyline or fewer than two
// vertexes.
double getArea(const Polyline &pline);

// The sum of the segments' lengths.
double getPathLength(const Polyline &pline);

// The exact box of the polyline, arcs included; (+∞, +∞, −∞, −∞) without vertexes.
BoundingBox getExtents(const Polyline &pline);

// How many times the closed polyline winds counter-clockwise around q (clockwise counts
// negative); 0 for an open polyline or fewer than two vertexes.
int getWindingNumber(const Polyline &pline, Vector2 q);

// The steps of getWindingNumber: the change one line or arc segment makes to count.
void lineVisitor(const PlineVertex &v1, const PlineVertex &v2, Vector2 q, int &count);
void arcVisitor(const PlineVertex &v1, const PlineVertex &v2, Vector2 q, int &count);
bool distToArcCenterLessThanRadius(const PlineVertex &v1, const PlineVertex &v2, Vector2 q);
void visitor_windingnumber(const PlineVertex &v1, const PlineVertex &v2, Vector2 q, int &count);

// Reverses the polyline in place: the same shape traced backwards.
void invertDirection(Polyline &pline);

// Multiplies every vertex position by factor in place (bulges unchanged).
void scalePolyline(Polyline &pline, double factor);

// Moves every vertex by offset in place.
void translatePolyline(Polyline &pline, Vector2 offset);

// A copy without consecutive vertexes that coincide within eps per coordinate (and, closed,
// without a last vertex repeating vertex 0).
Polyline pruneSingularities(const Polyline &pline, double eps);

namespace internal
{
// Appends vertex, or, when it coincides with the last vertex within eps per coordinate, only
// gives the last vertex its bulge.
void addOrReplaceIfSamePos(Polyline &pline, const PlineVertex &vertex, double eps);
} // namespace internal

} // namespace cavc
