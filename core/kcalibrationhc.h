#pragma once

#include <QVector>

// KCalibrationHC: the height controller's calibration table, pairs of head height (machine
// units) and the controller's reference value at that height. The core object owns one; it is
// filled on the GUI thread while the profile loads and read by the interpreter afterwards.
class KCalibrationHC
{
public:
    struct Point {
        double height;
        double reference;
    };

    // The table; kept in increasing height.
    void setTable(const QVector<Point> &points);
    const QVector<Point> &table() const { return m_points; }

    // The reference value for `height` by linear interpolation, rounded to the nearest
    // integer: the first value below the table, the last above it, 0 for an empty table or a
    // negative height.
    int getHCRef(double height) const;

private:
    QVector<Point> m_points;
};
