#pragma once

#include <cam/clipperadapter.h>
#include <cam/nest/nest_bounds_t.h>
#include <cam/nest/npart.h>

#include <QString>
#include <QVector>

// The polygon helpers of nesting, on nesting paths (1,000,000 units to a drawing unit, y up).
// They keep no state: the nesting workers call them at once on their own copies.

// The nesting area: 1/2 sum (x[i] + x[i-1]) (y[i-1] - y[i]), the previous index wrapping to
// the last point; each sum and difference in 64 bits, the products in double. It is the
// negative of the usual signed area: a clockwise loop is positive, a counter-clockwise one
// negative, an empty path 0.
double polygonArea(const Path64 &path);
// The bounding box: (0, 0, 0, 0) for an empty path, the first point with no extent for one or
// two points, else the smallest x and y with the extents.
nest_bounds_t getBounds(const Path64 &path);
// The convex hull, counter-clockwise (y up) from the point of smallest x (then y), without
// collinear points; computed in 64 bits (128-bit products), so every coordinate the nesting
// holds is valid. A path of fewer than three distinct points gives those points.
Path64 getHull(const Path64 &path);
// A no-fit polygon holding the path unchanged; `scale` is not used. No children, every other
// field 0.
NPart toNestCoordinates(const Path64 &path, double scale);
// The loops of the part for clipping: each child, turned clockwise where it runs
// counter-clockwise, in child order, then the outer loop turned counter-clockwise. The part is
// not changed; an empty loop stays an empty path.
Paths64 nfpToClipperCoordinates(const NPart &part);
// nfpToClipperCoordinates of each element, in list order.
Paths64 innerNfpToClipperCoordinates(const QVector<NPart> &parts);
// The key of a part's source in the nesting's records: one character, the source's low byte.
QString sourceKey(qint32 source);
