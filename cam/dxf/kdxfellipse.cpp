/*
 * Reads an ellipse's axis ratio and parameters, normalises them and turns the curve into a
 * polyline. pointAt is the one place that maps a parameter to a point. correctAxis,
 * closeNearlyFull and ellipseToPolyline can change the record itself, so later calls work on the
 * changed parameters.
 */
#include <cam/dxf/kdxfellipse.h>

#include <cam/dxf/dxfreader.h>
#include <cam/dxf/kdxfpolyline.h>
#include <cam/dxf/kdxfvertex.h>

#include <cmath>

namespace
{

constexpr double FullTurn = 2 * M_PI;

// The sign counts: 0 to 2π is a full turn, 2π to 0 is not.
bool spansFullTurn(double startParam, double endParam)
{
    return std::fabs(endParam - startParam - FullTurn) < 1e-10;
}

} // namespace

bool KDxfEllipse::parseCode(int code, dxfReader *reader)
{
    switch (code) {
    case 40:
        ratio = reader->doubleValue();
        break;
    case 41:
        startParam = reader->doubleValue();
        break;
    case 42:
        endParam = reader->doubleValue();
        break;
    default:
        return KDxfLine::parseCode(code, reader);
    }
    return true;
}

void KDxfEllipse::applyExtrusion()
{
    if (!hasExtrusion || !(extrusion.z < 0))
        return;
    // Mirroring reverses the direction, so the ends are exchanged as well: 0 to π/2 becomes 3π/2
    // to 2π.
    const double start = startParam;
    startParam = FullTurn - endParam;
    endParam = FullTurn - start;
}

bool KDxfEllipse::correctAxis()
{
    bool full = false;
    if (startParam == endParam) {
        startParam = 0;
        endParam = FullTurn;
        full = true;
    }
    // Axis (1, 0) with ratio 2 becomes axis (0, 2) with ratio 0.5, the same curve.
    if (ratio > 1) {
        const double x = secondPoint.x;
        secondPoint.x = -secondPoint.y * ratio;
        secondPoint.y = x * ratio;
        ratio = 1 / ratio;
        if (!full && !spansFullTurn(startParam, endParam)) {
            // Values below π/2 are raised first so that taking off π/2 does not make them
            // negative: 0 to π/2 becomes 3π/2 to 0, and ellipseToPolyline later lifts that end to
            // 2π.
            if (startParam < M_PI / 2)
                startParam += FullTurn;
            if (endParam < M_PI / 2)
                endParam += FullTurn;
            startParam -= M_PI / 2;
            endParam -= M_PI / 2;
        }
    }
    return full;
}

void KDxfEllipse::ellipseToPolyline(KDxfPolyline *out, int parts)
{
    if (parts < 1)
        return;
    if (startParam > endParam)
        endParam += FullTurn;
    const double step = FullTurn / parts;

    KDxfEntity::reserveFromFile(&out->vertices, parts);
    int i = 0;
    double t = startParam;
    do {
        // Past the end of an arc, t is pulled back to the end and i set beyond parts, which makes
        // this the last vertex. With 4 parts, 0 to 2 gives vertices at 0, π/2 and 2.
        if (t > endParam) {
            t = endParam;
            i = parts + 2;
        }
        auto *vertex = new KDxfVertex;
        double x = 0;
        double y = 0;
        pointAt(t, &x, &y);
        vertex->basePoint = KDxfCoord(x, y, 0);
        out->vertices.emplace_back(vertex);
        ++i;
        t += step;
    } while (i < parts);

    if (spansFullTurn(startParam, endParam))
        out->flags = 1;
    out->layer = layer;
    out->lineType = lineType;
    out->color = color;
    out->lineWeight = lineWeight;
    out->extrusion = extrusion;
}

void KDxfEllipse::pointAt(double t, double *x, double *y) const
{
    const double ux = secondPoint.x;
    const double uy = secondPoint.y;
    const double major = std::hypot(ux, uy);
    const double minor = major * ratio;
    const double rotation = std::atan2(uy, ux);
    const double cosR = std::cos(rotation);
    const double sinR = std::sin(rotation);
    const double c = std::cos(t);
    const double s = std::sin(t);
    *x = basePoint.x + c * cosR * major - s * sinR * minor;
    *y = basePoint.y + c * sinR * major + s * cosR * minor;
}

bool KDxfEllipse::closeNearlyFull(double tolerance)
{
    double end = endParam;
    if (startParam > end)
        end += FullTurn;
    // Arcs of up to half a turn are left alone, because the ends of a tiny arc also lie close
    // together.
    if (spansFullTurn(startParam, end) || end - startParam <= M_PI)
        return false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    pointAt(startParam, &x0, &y0);
    pointAt(end, &x1, &y1);
    if (!(std::fabs(x1 - x0) < tolerance && std::fabs(y1 - y0) < tolerance))
        return false;
    endParam = startParam + FullTurn;
    return true;
}
