/*
 * Turns a text file of contour points into a G-code job with X, Y, Z, A and B. generateCut() runs
 * the steps in order: readPoints() fills the point list, computeBAngles() adds a B angle to each
 * point, and writeJob() converts the points and writes the moves. The steps share that list, which
 * is emptied at the start of a run.
 */
#include "caligner.h"

#include <measure/engine/kalignerrotation.h>

#include <QDebug>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace caligner_detail
{

// Smoothing window: the points i-7 ... i+8 around point i.
constexpr int SmoothBehind = 7;
// With the point itself the window holds 7 + 1 + 8 = 16 points, which is why the sums are
// multiplied by 0.0625.
constexpr int SmoothAhead = 8;
constexpr int SmoothedAbove = 8; // contours of this many points or fewer keep B 0

struct SmoothPoint {
    double x = 0;
    double y = 0;
};

// One line formatted with the C rules and written whole; false when the device refused it.
bool writeFormatted(QIODevice &out, const char *format, ...)
{
    char small[256];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (length < 0)
        return false;
    if (size_t(length) < sizeof small)
        return out.write(small, length) == length;
    // The line did not fit, so it is formatted again into a buffer of the exact length plus the
    // terminator. The arguments must be started anew because the first pass used them up.
    std::vector<char> big(size_t(length) + 1);
    va_start(args, format);
    std::vsnprintf(big.data(), big.size(), format, args);
    va_end(args);
    return out.write(big.data(), length) == length;
}

// A field as a decimal number; one that is no number ("nan", "inf" and overflows among them)
// reads as 0, so no such value reaches the job.
double fieldValue(const QStringRef &field)
{
    bool ok = false;
    const double v = field.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

} // namespace caligner_detail

void CAligner::readPoints(QIODevice &in)
{
    const QChar space(QLatin1Char(' '));
    while (!in.atEnd()) {
        // simplified() turns tabs and runs of blanks into single spaces, so the split gives no
        // empty fields. Lines without exactly three fields are skipped.
        const QString line = QString::fromLatin1(in.readLine()).simplified();
        const QVector<QStringRef> fields = line.splitRef(space);
        if (fields.size() != 3)
            continue;
        point_xyz_t p;
        p.x = caligner_detail::fieldValue(fields[0]);
        p.y = caligner_detail::fieldValue(fields[1]);
        p.z = caligner_detail::fieldValue(fields[2]) + zOffset;
        points.append(p);
    }
}

void CAligner::computeBAngles()
{
    using caligner_detail::SmoothPoint;
    const int n = points.size();
    if (n <= caligner_detail::SmoothedAbove)
        return;
    std::vector<SmoothPoint> smooth(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        SmoothPoint s;
        for (int k = i + caligner_detail::SmoothAhead; k >= i - caligner_detail::SmoothBehind;
             --k) {
            // The contour is treated as closed. One wrap is enough because n is at least 9 here
            // and an index lies at most 8 outside the range.
            const int at = k < 0 ? k + n : (k >= n ? k - n : k);
            s.x += points[at].x;
            s.y += points[at].y;
        }
        s.x *= 0.0625;
        s.y *= 0.0625;
        smooth[size_t(i)] = s;
    }
    double sum = 0;
    // Runs from the last point to the first, so the running angle starts at the end of the
    // contour. The last point looks ahead to point 0.
    for (int i = n - 1; i >= 0; --i) {
        const SmoothPoint &here = smooth[size_t(i)];
        const SmoothPoint &next = smooth[size_t(i == n - 1 ? 0 : i + 1)];
        const double dx = next.x - here.x, dy = next.y - here.y;
        // The direction to the next point plus a quarter turn: +X gives 90 degrees, +Y 180, -X 270
        // and -Y 0. A dx near zero is handled apart to keep it out of the division.
        double e;
        if (std::fabs(dx) < 1e-6)
            e = dy > 0 ? M_PI : 0;
        else if (dx > 0)
            e = M_PI / 2 + std::atan(dy / dx);
        else
            e = M_PI - std::atan(-dy / dx) + M_PI / 2;
        // The turn from the angle reached so far, brought within 180 degrees either way so that B
        // does not jump by a full turn. With sum at -350 and a target of -10 the step is 340,
        // which becomes -20, and B goes on to -370.
        double step = -e * 180 / M_PI - sum;
        if (step > 180) {
            while (step > 180)
                step -= 360;
        } else {
            while (step < -180)
                step += 360;
        }
        sum += step;
        points[i].b = sum;
    }
}

// Writes the header, the moves and the ending. Z goes to safeZ before Y, A and B move, both at the
// start and at the end. The first failed write stops the rest and gives false.
bool CAligner::writeJob(QIODevice &out) const
{
    using caligner_detail::writeFormatted;
    bool ok = writeFormatted(out, "G90G21 G90 G0 Z%1.1f\r\n", safeZ) &&
              writeFormatted(out, "G90G21 G90 G0 Y%1.1f A%1.1f B0\r\n", yOffset, aAngle) &&
              (spindleSpeed <= 0 ? writeFormatted(out, "M3\r\n")
                                 : writeFormatted(out, "M3 S%d\r\n", int(spindleSpeed)));
    KAlignerRotation head;
    for (int i = 0; ok && i < points.size(); ++i) {
        const point_xyz_t &p = points[i];
        // B differs from point to point, so the head is set again before each conversion; the
        // angles are kept in degrees and passed in radians.
        head.SetInv(aAngle * M_PI / 180, p.b * M_PI / 180, 0);
        double x, y, z;
        head.InvRotate5(p.x, p.y + yOffset, p.z, x, y, z);
        // The first point is approached in three moves: the angles, then X and Y, and Z last.
        if (i == 0) {
            ok = writeFormatted(out, "G0 A%1.3f B%1.3f \r\n", aAngle, p.b) &&
                 writeFormatted(out, "G0 X%1.3f Y%1.3f A%1.3f B%1.3f \r\n", x, y, aAngle, p.b) &&
                 writeFormatted(out, "G0 X%1.3f Y%1.3f Z%1.3f A%1.3f B%1.3f \r\n", x, y, z, aAngle,
                                p.b);
        }
        ok = ok && writeFormatted(out, "G1 X%1.3f Y%1.3f Z%1.3f A%1.3f B%1.3f \r\n", x, y, z,
                                  aAngle, p.b);
    }
    return ok && writeFormatted(out, "G90G21 G90 G0 Z%1.1f\r\n", safeZ) &&
           writeFormatted(out, "M5\r\n") &&
           writeFormatted(out, "G90G21 G90 G0 Y%1.1f A0 B0\r\n", yOffset) &&
           writeFormatted(out, "M30\r\n");
}

CAligner::Result CAligner::generateCut()
{
    qDebug() << "Aligner-Generate-Cut:" << inputFileName << ">>>>" << outputFileName;
    points.clear();
    QFile in(inputFileName);
    // Returns before the output is opened, so an existing job file stays as it was.
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "File Open failed!!!";
        return Result::NoInput;
    }
    readPoints(in);
    in.close();
    computeBAngles();

    QSaveFile out(outputFileName);
    if (!out.open(QIODevice::WriteOnly))
        return Result::NoOutput;
    if (!writeJob(out)) {
        // QSaveFile writes to a temporary file, so cancelling here leaves an earlier job
        // untouched.
        out.cancelWriting();
        return Result::NoOutput;
    }
    // The new job takes the place of the old one only at this point, and that can fail too, so the
    // result depends on it.
    return out.commit() ? Result::Written : Result::NoOutput;
}
