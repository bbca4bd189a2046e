#include "jobprograms.h"
#include "benchcore.h"

#include <core/zelcncbase.h>

#include <QFile>
#include <QTextStream>
#include <cmath>
#include <functional>
#include <vector>

bool writeSurfacingProgram(const QString &path, int lines, double step)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray out;
    out.reserve(1 << 20);
    out += "G90 G21 G17\nG0 Z5\nG0 X0 Y0\nG1 Z-1 F1500\n";
    int written = 4;
    int row = 0;
    int point = 0;
    const int points = qMax(2, qRound(25.0 / step));
    const double rowStep = 2.0;
    char buffer[96];
    while (written < lines) {
        if (written % 100 == 0) {
            out += "(row " + QByteArray::number(row) + ")\n";
        } else if (point == points) {
            // A half turn to the next row, its direction alternating, from the row's last point
            // so that the arc ends on its circle.
            const double x = (row % 2 == 0) ? (points - 1) * step : 1 * step;
            const double y = (row + 1) * rowStep;
            qsnprintf(buffer, sizeof buffer, "%s X%.3f Y%.3f I0 J%.3f\n",
                      row % 2 == 0 ? "G3" : "G2", x, y, rowStep / 2);
            out += buffer;
            point = 0;
            ++row;
        } else {
            const double x = (row % 2 == 0) ? point * step : (points - point) * step;
            // The depth of the 0.5 mm grid, followed in a straight line between its points,
            // so that a finer step cuts the same rows into shorter lines.
            auto depth = [row](int k) { return -1.0 - 0.001 * ((k * 7 + row * 3) % 97); };
            const double t = point * step / 0.5;
            const int k = int(t + 1e-9);
            const double f = t - k;
            const double z = f < 1e-9 ? depth(k) : depth(k) + f * (depth(k + 1) - depth(k));
            qsnprintf(buffer, sizeof buffer, "G1 X%.3f Y%.3f Z%.3f\n", x, row * rowStep, z);
            out += buffer;
            ++point;
        }
        ++written;
        if (out.size() > (1 << 20) - 128) {
            if (file.write(out) != out.size())
                return false;
            out.clear();
        }
    }
    out += "M30\n";
    return file.write(out) == out.size();
}

static bool writeLines(const QString &path, int lines,
                       const std::function<QByteArray(int, int)> &line)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray out = "G21 G90 G17 F1500\n";
    int written = 1;
    for (int n = 0; written < lines; ++n) {
        const QByteArray text = line(n, lines - written);
        out += text;
        written += text.count('\n');
        if (out.size() > (1 << 20) - 256) {
            if (file.write(out) != out.size())
                return false;
            out.clear();
        }
    }
    out += "M30\n";
    return file.write(out) == out.size();
}

bool writeBoltCircleProgram(const QString &path, int lines)
{
    char buffer[96];
    return writeLines(path, lines, [&buffer](int n, int) {
        const int pattern = n / 6;
        const double a = (n % 6) * 3.141592653589793 / 3;
        const double x = 50.0 * (pattern % 20) + 20 + 20 * std::cos(a) + 3;
        const double y = 50.0 * (pattern / 20 % 20) + 20 + 20 * std::sin(a);
        qsnprintf(buffer, sizeof buffer, "G0 X%.4f Y%.4f\nG3 X%.4f Y%.4f I-3 J0\n", x, y, x, y);
        return QByteArray(buffer);
    });
}

bool writeHelixProgram(const QString &path, int lines)
{
    char buffer[160];
    return writeLines(path, lines, [&buffer](int n, int) {
        const double x = 20.0 * (n % 40) + 5;
        const double y = 20.0 * (n / 40 % 40);
        QByteArray text;
        qsnprintf(buffer, sizeof buffer, "G0 X%.3f Y%.3f Z1\nG1 Z0\n", x, y);
        text += buffer;
        for (int turn = 1; turn <= 3; ++turn) {
            qsnprintf(buffer, sizeof buffer, "G3 X%.3f Y%.3f Z%d I-5 J0\n", x, y, -turn);
            text += buffer;
        }
        return text;
    });
}

bool writeArcChainProgram(const QString &path, int lines, bool helical)
{
    // The pen: its position and its heading along an axis, (hx, hy).
    double x = 0.0, y = 0.0, hx = 1.0, hy = 0.0;
    // With helical steps each bend's first arc lifts Z off the floor and its second takes it
    // back.
    const double floorZ = -1.0;
    double z = floorZ;
    int step = 0;
    double along = 0.0; // progress along the row
    int row = 0;
    int bend = 0;
    char buffer[96];
    QByteArray text;
    auto line = [&](double length) {
        x += hx * length;
        y += hy * length;
        along += length;
        const bool first = row == 0 && bend == 0 && text.isEmpty();
        if (helical)
            qsnprintf(buffer, sizeof buffer, "G1 X%.4f Y%.4f Z%.4f%s\n", x, y, z,
                      first ? " F3000" : "");
        else
            qsnprintf(buffer, sizeof buffer, "G1 X%.4f Y%.4f%s\n", x, y, first ? " F3000" : "");
        text += buffer;
    };
    // A quarter turn of radius r to the left (G3) or to the right (G2) of the heading.
    auto turn = [&](bool left, double r, bool rise = false) {
        const double nx = left ? -hy : hy, ny = left ? hx : -hx; // towards the centre
        const double cx = x + r * nx, cy = y + r * ny;
        const double ex = cx + r * hx, ey = cy + r * hy;
        if (helical && rise) {
            // Steps of 0.1 to 0.5 mm, up on one arc and down on the next.
            z = z > floorZ ? floorZ : floorZ + 0.1 * (1 + step++ % 5);
        }
        if (helical)
            qsnprintf(buffer, sizeof buffer, "%s X%.4f Y%.4f Z%.4f I%.4f J%.4f\n",
                      left ? "G3" : "G2", ex, ey, z, cx - x, cy - y);
        else
            qsnprintf(buffer, sizeof buffer, "%s X%.4f Y%.4f I%.4f J%.4f\n", left ? "G3" : "G2", ex,
                      ey, cx - x, cy - y);
        text += buffer;
        along += r;
        x = ex;
        y = ey;
        hx = nx;
        hy = ny;
    };
    return writeLines(path, lines, [&](int, int) {
        text.clear();
        if (along >= 100.0) {
            // Onto the next row, 6 mm on, heading back.
            const bool left = row % 2 == 0;
            turn(left, 3.0);
            turn(left, 3.0);
            ++row;
            along = 0.0;
            return text;
        }
        // An S bend out to one side and one back, the radii of each pair adding up to 2 mm so
        // that the row stays straight.
        const double r1 = 0.5 + 0.5 * (bend % 3);
        const double r2 = 2.0 - r1;
        line(0.2 + 0.25 * (bend % 5));
        turn(true, r1, true);
        turn(false, r2, true);
        line(0.2 + 0.25 * ((bend + 2) % 5));
        turn(false, r2, true);
        turn(true, r1, true);
        ++bend;
        return text;
    });
}

bool writePlasmaProgram(const QString &path, int lines)
{
    // A nest of small parts on a 60 mm grid, each cut from its first corner: rounded polygons
    // of 3 to 8 sides (sides 4 to 15 mm, each cut as two lines, corners of R0.5 to 3) and
    // five-pointed stars (tips of R0.5 to 1.5 turning 144 degrees, inner corners of R1
    // turning 72 degrees the other way), every move tangent to the one before.
    double x = 0.0, y = 0.0, heading = 0.0;
    char buffer[112];
    QByteArray text;
    auto line = [&](double length, bool feed) {
        x += length * std::cos(heading);
        y += length * std::sin(heading);
        qsnprintf(buffer, sizeof buffer, "G1 X%.4f Y%.4f%s\n", x, y, feed ? " F4000" : "");
        text += buffer;
    };
    // A tangent arc of radius r turning the heading by `angle` (positive to the left).
    auto arc = [&](double r, double angle) {
        const double side = angle > 0 ? 1.0 : -1.0;
        const double cx = x - side * r * std::sin(heading);
        const double cy = y + side * r * std::cos(heading);
        heading += angle;
        const double ex = cx + side * r * std::sin(heading);
        const double ey = cy - side * r * std::cos(heading);
        qsnprintf(buffer, sizeof buffer, "%s X%.4f Y%.4f I%.4f J%.4f\n", angle > 0 ? "G3" : "G2",
                  ex, ey, cx - x, cy - y);
        text += buffer;
        x = ex;
        y = ey;
    };
    return writeLines(path, lines, [&](int n, int) {
        text.clear();
        x = 60.0 * (n % 30) + 10;
        y = 60.0 * (n / 30 % 30) + 10;
        heading = 0.0;
        qsnprintf(buffer, sizeof buffer, "G0 X%.4f Y%.4f\n", x, y);
        text += buffer;
        if (n % 3 == 2) {
            const double tip = 0.5 + 0.5 * (n / 3 % 3);
            const double edge = 6.0 + 2.0 * (n % 4);
            for (int k = 0; k < 5; ++k) {
                line(edge, k == 0);
                arc(tip, 144.0 * M_PI / 180);
                line(edge, false);
                arc(-1.0, -72.0 * M_PI / 180);
            }
            return text;
        }
        const int sides = 3 + n % 6;
        const double side = 4.0 + (n * 7 % 12);
        const double corner = 0.5 + 0.5 * (n % 6);
        for (int k = 0; k < sides; ++k) {
            line(side / 2, k == 0);
            line(side / 2, false);
            arc(corner, 2 * M_PI / sides);
        }
        return text;
    });
}

bool writeMacroProgram(const QString &path, int lines, qint64 *executed)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A line without an N word is numbered one above the line before it, so line i carries
    // N i + 1 and a GOTO names a line by that number.
    QByteArray out;
    qint64 runs = 0;
    int i = 0;
    constexpr int Passes = 5;
    while (i + 7 <= lines) {
        const int loop = i + 1;                                   // line of the loop head
        out += "#1=0\n";                                          // i
        out += "N" + QByteArray::number(loop + 1) + " #1=#1+1\n"; // i + 1
        out += "#2=#1*2+[#1MOD3]\n";                              // i + 2
        out += "G1 X[#1] Y[#2] F1000\n";                          // i + 3
        out += "IF [#1 LT " + QByteArray::number(Passes) + "] GOTO " +
               QByteArray::number(loop + 1) + "\n";        // i + 4
        out += "GOTO " + QByteArray::number(i + 7) + "\n"; // i + 5
        out += "#9=1\n";                                   // i + 6, skipped
        runs += 1 + 4 * Passes + 1;
        i += 7;
    }
    out += "M30\n";
    ++runs;
    if (executed)
        *executed = runs;
    return file.write(out) == out.size();
}


ZelCNCBase *benchCore()
{
    static BenchCore core;
    return &core;
}

ZelCNCBase *benchMotionCore()
{
    static BenchMotionCore core;
    return &core;
}
