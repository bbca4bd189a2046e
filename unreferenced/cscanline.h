#pragma once

#include <unreferenced/tscandata.h>

#include <QList>

// One line of a surface scan: the profile of points (position along the line, height) taken at
// one position across the lines. The line owns its points; one thread at a time.
class CScanLine
{
public:
    CScanLine() = default;
    virtual ~CScanLine();
    CScanLine(const CScanLine &) = delete;
    CScanLine &operator=(const CScanLine &) = delete;

    // Adds the point {x, z} (station x, angle 0): after the others when x is greater than the x
    // of the point added last, otherwise before them, so that a line scanned in falling x ends
    // in rising x as well.
    void AddScanPoint(double x, double z);
    // Gives every point its station, measured along the profile from the reference point (the
    // lowest or the highest point, whichever lies nearer the middle of the line), and its slope.
    // A line of one point or none keeps its stations and angles, with the warning
    // "line too short".
    void CalculateLine();
    // The surface point at station `s`, interpolated between the first two neighbouring points
    // whose stations enclose it; false, with `out` untouched, when none do.
    bool CalcData(double s, TScanData *out) const;

    // Deletes every point; the last x stays.
    void clearPoints();
    const QList<TScanData *> &points() const { return m_points; }

private:
    QList<TScanData *> m_points;
    double m_lastX = 0.0;
};
