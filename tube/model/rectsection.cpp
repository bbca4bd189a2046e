/*
 * Converts between points of a rounded rectangular section and the length along its outline.
 * unfoldRect and foldRect are the two directions and share the side lengths computed by Section; a
 * change to the order or length of the pieces must be made in both and in getRectSection2.
 * intoPerimeter and wrapNear deal with whole turns: the first reduces a length to one turn, the
 * second keeps successive points of a contour continuous.
 */
#include <tube/model/rectsection.h>

#include <core/planegeometry.h>
#include <tube/model/kontour3d.h>
#include <tube/model/tubelogging.h>

#include <cmath>

namespace {

// The half lengths of the straight sides, the length of a corner arc and the perimeter.
struct Section {
    // Half sizes 50 and 30 with radius 10 give bs 40, cs 20, q 15.71 and a perimeter of 302.83.
    Section(double b, double c, double r)
        : bs(b - r), cs(c - r), q(M_PI * r / 2.0), perimeter(4.0 * (q + bs + cs))
    {
    }
    double bs;
    double cs;
    double q;
    // Must stay declared after the other three: members are initialised in declaration order and
    // this one is computed from them.
    double perimeter;
};

bool usablePeriod(double period)
{
    return period > 0.0 && std::isfinite(period);
}

// s = -Y brought into [0, P]: whole perimeters are added to a negative s and taken from one
// beyond P (P itself stays).
double intoPerimeter(double Y, double perimeter)
{
    double s = -Y;
    if (!usablePeriod(perimeter) || !std::isfinite(s))
        return s;
    if (s < 0.0 || s > perimeter) {
        // The sign is kept because fmod turns every whole multiple into 0. With a perimeter of
        // 300, s = 650 gives 50, -20 gives 280, and 600 gives 300, the end of the turn rather than
        // its start.
        const bool positive = s > 0.0;
        s = std::fmod(s, perimeter);
        if (s < 0.0)
            s += perimeter;
        if (s == 0.0 && positive)
            s = perimeter;
    }
    return s;
}

} // namespace

double rectPerimeter(double b, double c, double r)
{
    return Section(b, c, r).perimeter;
}

double wrapNear(double value, double reference, double period)
{
    if (!usablePeriod(period) || !std::isfinite(value) || !std::isfinite(reference))
        return value;
    const double half = period / 2.0;
    double difference = value - reference;
    if (difference > half || difference < -half) {
        // Value 290 near reference 10 with period 300 differs by 280, which rounds to one period
        // and gives -10.
        value -= period * std::round(difference / period);
        difference = value - reference;
    }
    // The rounding above can land on the far side of a boundary by a hair.
    if (difference > half)
        value -= period;
    else if (difference < -half)
        value += period;
    return value;
}

int getRectSection(double y, double z, double b, double c)
{
    const double tolerance = 1e-5;
    // The Y faces are tested first, so the sharp corner (b, c) of a section without radius counts
    // as section 0, not 2.
    if (std::fabs(y - b) < tolerance)
        return 0;
    if (std::fabs(y + b) < tolerance)
        return 4;
    if (std::fabs(z - c) < tolerance)
        return 2;
    if (std::fabs(z + c) < tolerance)
        return 6;
    if (y > 0.0)
        return z > 0.0 ? 1 : 7;
    return z > 0.0 ? 3 : 5;
}

double unfoldRect(double y, double z, double b, double c, double r, int &section, double &last)
{
    const Section k(b, c, r);
    // section is both input and output, so the caller's value has to be saved before it is
    // overwritten.
    const int previous = section;
    section = getRectSection(y, z, b, c);
    double s = 0.0;
    switch (section) {
    case 0:
        // Below the seam z is negative, and so is s, until wrapNear shifts it. With half sizes 50
        // and 30 and radius 10, z = -5 after a last of 290 becomes 297.83.
        s = z;
        break;
    case 1:
        s = k.cs + r * CalcAnglePlus(y - k.bs, z - k.cs);
        break;
    case 2:
        s = k.cs + k.q + (k.bs - y);
        break;
    case 3:
        // The angle is measured from +Y, so r times it already contains the quarter arcs passed
        // and the constant has no q. At pi/2 the sum is 2 bs + cs + q, exactly where section 2
        // ends.
        s = 2.0 * k.bs + k.cs + r * CalcAnglePlus(y + k.bs, z - k.cs);
        break;
    case 4:
        s = 2.0 * k.bs + 2.0 * k.cs + 2.0 * k.q - z;
        break;
    case 5:
        s = 2.0 * k.bs + 3.0 * k.cs + r * CalcAnglePlus(y + k.bs, z + k.cs);
        break;
    case 6:
        s = 3.0 * k.cs + 3.0 * k.bs + 3.0 * k.q + y;
        break;
    default:
        s = 4.0 * k.bs + 3.0 * k.cs + r * CalcAnglePlus(y - k.bs, z + k.cs);
        break;
    }
    if (previous < 1000)
        s = wrapNear(s, last, k.perimeter);
    // The unreduced s is stored, so a contour that winds round several times keeps counting on.
    last = s;
    return -s;
}

double foldRect(double Y, double b, double c, double r, double &y, double &z)
{
    const Section k(b, c, r);
    const double s = intoPerimeter(Y, k.perimeter);
    if (s <= k.cs) {
        y = b;
        z = s;
        return M_PI / 2.0;
    }
    // From here t is what remains of s after each piece passed. For half sizes 50 and 30, radius
    // 10 and Y = -50, it is 30 after the side and 14.29 after the corner, which gives (25.71, 30)
    // on the top face.
    double t = s - k.cs;
    // Strict, so a joint belongs to the face and, with a radius of 0, no corner branch is entered
    // and nothing is divided by r.
    if (t < k.q) {
        const double phi = t / r;
        y = k.bs + r * std::cos(phi);
        z = k.cs + r * std::sin(phi);
        return M_PI / 2.0 - phi;
    }
    t -= k.q;
    if (t <= 2.0 * k.bs) {
        y = k.bs - t;
        z = c;
        return 0.0;
    }
    t -= 2.0 * k.bs;
    if (t < k.q) {
        const double phi = t / r;
        y = -k.bs - r * std::sin(phi);
        z = c - r + r * std::cos(phi);
        return -phi;
    }
    t -= k.q;
    if (t <= 2.0 * k.cs) {
        y = -b;
        z = k.cs - t;
        return -M_PI / 2.0;
    }
    t -= 2.0 * k.cs;
    if (t < k.q) {
        const double phi = t / r;
        y = r - r * std::cos(phi) - b;
        z = -k.cs - r * std::sin(phi);
        return -M_PI / 2.0 - phi;
    }
    t -= k.q;
    if (t <= 2.0 * k.bs) {
        y = t - k.bs;
        z = -c;
        return -M_PI;
    }
    t -= 2.0 * k.bs;
    if (t < k.q) {
        const double phi = t / r;
        y = k.bs + r * std::sin(phi);
        z = r - r * std::cos(phi) - c;
        return -M_PI - phi;
    }
    t -= k.q;
    // The small allowance absorbs rounding left by the repeated subtractions. The rotation returns
    // to pi/2 here, a full turn from the -3 pi/2 the last corner approaches.
    if (t <= k.cs + 1e-6) {
        y = b;
        z = t - k.cs;
        return M_PI / 2.0;
    }
    // A NaN coordinate also arrives here, as it fails every comparison; the result is then the
    // seam point.
    qCDebug(lcTube).noquote() << "ERROR###fold_Rect_TOO_LONG::" << t << k.cs << t - k.cs;
    y = b;
    z = 0.0;
    return M_PI / 2.0;
}

int getRectSection2(double Y, double b, double c, double r, double &from, double &to)
{
    const Section k(b, c, r);
    const double s = intoPerimeter(Y, k.perimeter);
    // Nine pieces for eight sections, because the seam splits the +Y face; i % 8 maps the last
    // piece back to 0. With half sizes 50 and 30 and radius 10, s = 300 gives section 0 with the
    // extent 282.83 to 302.83.
    const double lengths[9] = {k.cs,        k.q, 2.0 * k.bs, k.q, 2.0 * k.cs,
                               k.q,         2.0 * k.bs, k.q, k.cs};
    double bound = 0.0;
    for (int i = 0; i < 9; ++i) {
        from = bound;
        bound += lengths[i];
        to = bound;
        if (s <= bound)
            return i % 8;
    }
    qCDebug(lcTube).noquote() << "ERROR::getRectSection2()::TOO_LONG::" << Y << "of"
                              << k.perimeter;
    from = 0.0;
    to = k.cs;
    return 0;
}

void convert4rect(double y, double z, double b, double c, double r, double offset, double &y2,
                  double &z2)
{
    const double tolerance = 0.001;
    y2 = y;
    z2 = z;
    if (std::fabs(y - b) < tolerance) {
        y2 = y + offset;
    } else if (std::fabs(y + b) < tolerance) {
        y2 = y - offset;
    } else if (std::fabs(z - c) < tolerance) {
        z2 = z + offset;
    } else if (std::fabs(z + c) < tolerance) {
        z2 = z - offset;
    } else {
        // The centre of the corner arc in the point's quadrant. With half sizes 50 and 30, radius
        // 10 and offset 2, the point (47.07, 27.07) lies at 45 degrees from (40, 20) and moves to
        // (48.49, 28.49).
        const double cy = y > 0.0 ? b - r : r - b;
        const double cz = z > 0.0 ? c - r : r - c;
        const double alpha = CalcAngle(y - cy, z - cz);
        y2 = cy + (r + offset) * std::cos(alpha);
        z2 = cz + (r + offset) * std::sin(alpha);
    }
}
