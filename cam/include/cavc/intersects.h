#pragma once

#include <cavc/circlecircleintrresult.h>
#include <cavc/linecircleintrresult.h>
#include <cavc/linelineintrresult.h>
#include <cavc/plinevertex.h>
#include <cavc/segpairintrresult.h>
#include <cavc/vector.h>

// Intersections of the engine's primitives. A parameter t on a segment counts as on it for
// −1e-8 ≤ t ≤ 1 + 1e-8.
namespace cavc
{

LineLineIntrResult intrLineSeg2LineSeg2(Vector2 p0, Vector2 p1, Vector2 q0, Vector2 q1);

LineCircleIntrResult intrLineSeg2Circle2(Vector2 p0, Vector2 p1, double radius, Vector2 center);

CircleCircleIntrResult intrCircle2Circle2(double radius1, Vector2 center1, double radius2,
                                          Vector2 center2);

// Segment v1 → v2 (shaped by v1's bulge) against segment u1 → u2 (shaped by u1's bulge).
SegPairIntrResult intrPlineSegs(const PlineVertex &v1, const PlineVertex &v2, const PlineVertex &u1,
                                const PlineVertex &u2);

} // namespace cavc
