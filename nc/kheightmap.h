#pragma once

#include <nc/x3point.h>

#include <QList>
#include <QString>

// KHeightMap: the probed height map of the surface correction, held by value in the core
// object (empty when it is made). Owns its points. GUI thread.
class KHeightMap
{
public:
    KHeightMap() = default;
    ~KHeightMap();
    KHeightMap(const KHeightMap &) = delete;
    KHeightMap &operator=(const KHeightMap &) = delete;

    // Deletes every point.
    void clearPoints();
    // Height at (x, y) from the two nearest probed points: interpolated along the line through
    // them at the foot of the perpendicular, limited to their two heights; the larger height
    // when both lie at one XY. Callers check the list is not empty: with one point the second
    // is the origin at height 0.
    double getPoint(double x, double y) const;

    QString axes;
    QString fileName;
    QString numberFormat;
    QString header;
    QList<X3Point *> points;
    // Set when the data changed; the height-map view clears it when it refreshes.
    bool refreshView = false;
};
