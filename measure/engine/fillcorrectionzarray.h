#pragma once

#include <QList>

struct X3Point;
class KTriangle;
class ZelCNCBase;

// The flatbed Z correction table the controller adds to Z while it moves: 64 x 64 heights on a
// grid whose node spacing is 2^power motor steps on both axes. GUI thread.

// Fills `table` (element [j][i] the height at X index j, Y index i) from the heights measured
// at `points`: the plane of the Delaunay triangle holding each node, 0 where none holds it.
// The spacing is the smallest power of two of steps that covers extentX and extentY with 64
// nodes at the core's steps per unit of X and Y; when neither needs more than one step, the
// power is 0 and the table is left as it is. Points that are not numbers or lie too far out
// are skipped with a debug line.
void fillCorrectionZArray(ZelCNCBase &core, const QList<X3Point> *points, double extentX,
                          double extentY, int &power, double (*table)[64]);

// Sets vertex `vertex` (1, 2 or 3) of `triangle` to (x, y) with the height of the measured
// point at that XY (within 0.001), else of the nearest one. Nothing without points.
void fillTriPoint(int vertex, double x, double y, const QList<X3Point> *points,
                  KTriangle *triangle);

// Height at p's x, y of the plane through v0, v1, v2 into z; false, z untouched, when the
// vertices lie on one line in XY.
bool getCorrectionZ(const X3Point &v0, const X3Point &v1, const X3Point &v2, const X3Point &p,
                    double &z);

// result = a x b.
void VectorProduct(X3Point &result, const X3Point &a, const X3Point &b);
// a . b
double DotProduct(const X3Point &a, const X3Point &b);
// Scales v to length 1 (a zero vector gives not-a-number).
void Normalize(X3Point &v);
