#pragma once

#include <nc/x3point.h>

#include <QList>
#include <QString>

class QByteArray;
class QIODevice;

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

    // The text of the store: one line per point, "%1.3f \t%1.3f \t%1.3f" of x, y and z,
    // each ended by a line feed, Latin-1.
    QByteArray storeText() const;
    // Appends the points of store text read from `device`, line by line (at most 2000 bytes a
    // read): a line simplified to exactly three finite numbers is a point, lines of another
    // number of fields are skipped, lines of three fields that are not all finite numbers are
    // skipped with the debug line "Error: Height Data Load:". Sets refreshView for each point.
    void readStore(QIODevice &device);
    // The dated export's text: per point the values of the letters x, y, z, a, b, c (in this
    // order) that occur in `axes`, as many as `axes` has characters (at most six, 0 for the
    // others; no characters give an empty line), passed to `numberFormat`, trimmed, each line
    // ended by a line feed. The format's
    // conversions must be floating-point ones ("%8.3f", "%e", "%g", "%%" for a percent sign);
    // a format with any other conversion gives false and no text.
    bool exportText(QByteArray &text) const;

    QString axes;
    QString fileName;
    QString numberFormat;
    QString header;
    QList<X3Point *> points;
    // Set when the data changed; the height-map view clears it when it refreshes.
    bool refreshView = false;
};
