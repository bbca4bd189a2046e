#pragma once

#include <measure/engine/point_xyz_t.h>

#include <QString>
#include <QVector>

#include <cstdint>

class QIODevice;

// CAligner: turns a measured contour, a text file of "x y z" lines, into a five-axis cutting
// job on X, Y, Z, A and B. The A axis keeps one tilt; B follows the smoothed direction of the
// closed contour, and every point is turned by the head rotation (`KAlignerRotation`) before
// it is written. The caller fills the settings and both file names; `generateCut` does one
// run. Angles in degrees, lengths in the job's units (millimetres, G21). A value of one run;
// any thread.
class CAligner
{
public:
    enum class Result {
        Written,  // the cut file holds the job
        NoInput,  // the input could not be opened; nothing written
        NoOutput, // the cut file could not be written
    };

    // Reads the input, smooths the contour, gives every point its B angle and writes the cut
    // file (lines end CR LF), replacing an existing one only once the whole job is written.
    Result generateCut();

    // The points of the last run, in file order, z with the Z offset and their B angles.
    const QVector<point_xyz_t> &contour() const { return points; }

    double aAngle = 0;             // fixed A position, degrees
    double zOffset = 0;            // added to every point's z
    double yOffset = 0;            // added to every point's y; the Y of the start and park moves
    double safeZ = 0;              // Z of the first and the closing rapid
    std::int32_t spindleSpeed = 0; // S word of M3; none when 0 or less
    QString outputFileName;
    QString inputFileName;

private:
    // The three-field lines of `in` as points.
    void readPoints(QIODevice &in);
    // The B angles of a contour of more than 8 points: the direction of the smoothed contour
    // turned by a quarter turn, followed without jumps of more than 180 degrees.
    void computeBAngles();
    bool writeJob(QIODevice &out) const;

    QVector<point_xyz_t> points;
};
