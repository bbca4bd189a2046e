/*
 * Turns points on a rounded rectangle section into a running distance around it. The constructor
 * lays out eight sections, straight and arc in turn, as lengths and start distances; mapPoint
 * finds the section a point lies on and adds the way travelled inside it. Each result is then
 * shifted next to the previous one, so points must be mapped in contour order, with a fresh object
 * for each separate contour.
 */
#include <tube/model/tuberect.h>

#include <tube/model/rectsection.h>
#include <tube/model/tubelogging.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

TubeRect::TubeRect(double width, double height, double radius)
    : width(width), height(height), radius(radius)
{
    const double smaller = std::min(width, height);
    // The negated test also catches a NaN radius. Dividing by slightly more than 2 keeps the
    // straight parts above zero: a smaller side of 2 gives a radius of 0.999995 and a straight
    // part of 0.00001.
    if (!(this->radius > 0.0) || 2.0 * this->radius > smaller) {
        this->radius = smaller / 2.00001;
        qCDebug(lcTube).noquote() << "Tube Corner Radius Reduced to " << this->radius;
    }
    const double straightY = height - 2.0 * this->radius;
    const double straightZ = width - 2.0 * this->radius;
    const double arc = M_PI * this->radius / 2.0;
    for (int k = 0; k < 8; ++k)
        lengths[k] = k % 2 ? arc : (k % 4 == 0 ? straightY : straightZ);
    for (int k = 1; k < 8; ++k)
        starts[k] = starts[k - 1] + lengths[k - 1];
    perimeter = starts[7] + lengths[7];
    halfWidth = width / 2.0;
    halfHeight = height / 2.0;
}

Vec2uv TubeRect::mapPoint(const Vec3 &p, double tolerance)
{
    const double g = halfWidth - radius;
    const double h = halfHeight - radius;
    // The tolerance admits points a little past a face's end, and the clamp holds them inside the
    // section. The inner max keeps the upper bound from falling below 0, which std::clamp does not
    // allow.
    const auto along = [this](int k, double distance) {
        return starts[k] + std::clamp(distance, 0.0, std::max(0.0, lengths[k]));
    };
    double u = 0.0;
    int section = -1;
    // Faces are tried before corners, so a point in the tolerance overlap of both counts as a face
    // point.
    if (p.y >= g - tolerance && p.y <= halfWidth + tolerance && std::fabs(p.z) <= h + tolerance) {
        u = along(0, p.z + h);
        section = 0;
    } else if (p.z >= h - tolerance && p.z <= halfHeight + tolerance
               && std::fabs(p.y) <= g + tolerance) {
        u = along(2, g - p.y);
        section = 2;
    } else if (p.y <= -(g - tolerance) && p.y >= -halfWidth - tolerance
               && std::fabs(p.z) <= h + tolerance) {
        u = along(4, h - p.z);
        section = 4;
    } else if (p.z <= -(h - tolerance) && p.z >= -halfHeight - tolerance
               && std::fabs(p.y) <= g + tolerance) {
        u = along(6, g + p.y);
        section = 6;
    } else {
        int corner = -1;
        double cy = 0.0;
        double cz = 0.0;
        double sweepStart = 0.0;
        if (p.y > g - tolerance && p.z > h - tolerance) {
            corner = 1, cy = g, cz = h, sweepStart = 0.0;
        } else if (p.y > g - tolerance && p.z < tolerance - h) {
            corner = 7, cy = g, cz = -h, sweepStart = -M_PI / 2.0;
        } else if (p.y < tolerance - g && p.z > h - tolerance) {
            corner = 3, cy = -g, cz = h, sweepStart = M_PI / 2.0;
        } else if (p.y < tolerance - g && p.z < tolerance - h) {
            corner = 5, cy = -g, cz = -h, sweepStart = -M_PI;
        } else {
            throw std::runtime_error("Point not on tube surface within tolerance");
        }
        double dy = p.y - cy;
        double dz = p.z - cz;
        const double distance = std::hypot(dy, dz);
        if (distance > 1e-12) {
            dy *= radius / distance;
            dz *= radius / distance;
        }
        double f = std::atan2(dz, dy) - sweepStart;
        // Brings the angle into (-pi, pi], then into [0, 2 pi).
        f -= 2.0 * M_PI * std::ceil((f - M_PI) / (2.0 * M_PI));
        if (f < 0.0)
            f += 2.0 * M_PI;
        u = starts[corner] + std::min(M_PI / 2.0, f) * radius;
        section = 9;
    }
    if (lastSection >= 0)
        u = wrapNear(u, lastU, perimeter);
    // Keeps the shifted u, so whole turns add up over a contour.
    lastU = u;
    lastSection = section;
    return Vec2uv{u, p.x};
}
