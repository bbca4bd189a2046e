/*
 * Finds a point of the common line as a combination of the two unit normals that satisfies both
 * plane equations.
 */
#include <tube/model/intersectplanes.h>

#include <gp_Dir.hxx>
#include <gp_Lin.hxx>
#include <gp_Pln.hxx>
#include <gp_Pnt.hxx>
#include <gp_XYZ.hxx>

#include <cmath>

bool intersectPlanes(const gp_Pln &p1, const gp_Pln &p2, gp_Lin &line, double tolerance)
{
    const gp_XYZ n = p1.Axis().Direction().XYZ();
    const gp_XYZ m = p2.Axis().Direction().XYZ();
    const gp_XYZ c = n.Crossed(m);
    const double length = c.Modulus();
    if (length <= tolerance)
        return false;
    const double k = n.Dot(m);
    // This is the squared sine of the angle between the normals and the divisor below.
    const double q = 1.0 - k * k;
    if (tolerance * tolerance >= std::fabs(q))
        return false;
    const double s = n.Dot(p1.Location().XYZ());
    const double w = m.Dot(p2.Location().XYZ());
    // For x = 2 and y = 3, a is 2 and b is 3: the point (2, 3, 0), direction +Z.
    const double a = (s - k * w) / q;
    const double b = (w - k * s) / q;
    line = gp_Lin(gp_Pnt(a * n + b * m), gp_Dir(c / length));
    return true;
}
