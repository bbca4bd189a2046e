/*
 * Keeps probed heights as a flat list of points and answers each height query by scanning the
 * whole list, with no grid or index behind it. readStore appends to the points already held, so a
 * caller that wants a fresh map runs clearPoints first. storeText writes the three-column lines
 * that readStore parses, rounded to three decimals, while exportText is one-way output shaped by
 * `axes` and `numberFormat`.
 */
#include <nc/kheightmap.h>

#include <core/numeric.h>
#include <core/planegeometry.h>

#include <QByteArray>
#include <QDebug>
#include <QIODevice>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

KHeightMap::~KHeightMap()
{
    clearPoints();
}

void KHeightMap::clearPoints()
{
    qDeleteAll(points);
    points.clear();
}

double KHeightMap::getPoint(double x, double y) const
{
    X3Point a, b;
    double da = 1e66, db = 1e66;
    // One pass keeps the nearest point in a and the second nearest in b: a new nearest pushes the
    // old one down to b. At equal distance the earlier point in the list stays.
    for (const X3Point *p : points) {
        const double d = (p->x - x) * (p->x - x) + (p->y - y) * (p->y - y);
        if (d < da) {
            b = a;
            db = da;
            a = *p;
            da = d;
        } else if (d < db) {
            b = *p;
            db = d;
        }
    }
    double fx = 0.0, fy = 0.0;
    perpendicular(fx, fy, x, y, a.x, a.y, b.x, b.y);
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double dz = b.z - a.z;
    // Dividing by the longer of dx and dy keeps the quotient steady for lines along an axis.
    // Points (0, 0) at height 1 and (10, 0) at height 3, asked at x = 4, give 1 + 4 * 2 / 10 =
    // 1.8.
    const double h = std::fabs(dx) <= std::fabs(dy) ? a.z + (fy - a.y) * dz / dy
                                                    : a.z + (fx - a.x) * dz / dx;
    const double low = std::min(a.z, b.z);
    const double high = std::max(a.z, b.z);
    // Two points at one XY can lead to 0 / 0. The test comes before the clamp because NaN fails
    // both of clamp's comparisons and would be returned unchanged.
    if (std::isnan(h))
        return high;
    return std::clamp(h, low, high);
}

QByteArray KHeightMap::storeText() const
{
    QByteArray text;
    text.reserve(points.size() * 32);
    for (const X3Point *p : points)
        text += QString::asprintf("%1.3f \t%1.3f \t%1.3f\n", p->x, p->y, p->z).toLatin1();
    return text;
}

void KHeightMap::readStore(QIODevice &device)
{
    while (!device.atEnd()) {
        const QByteArray line = device.readLine(2000);
        // A blank line still holds its line feed, so an empty result means nothing could be read;
        // stopping here avoids an endless loop.
        if (line.isEmpty())
            break;
        const QStringList fields =
            QString::fromLatin1(line).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() != 3)
            continue;
        double v[3];
        if (!readFiniteNumber(fields[0], v[0]) || !readFiniteNumber(fields[1], v[1]) ||
            !readFiniteNumber(fields[2], v[2])) {
            qDebug() << "Error: Height Data Load:" << fields;
            continue;
        }
        points.append(new X3Point(v[0], v[1], v[2]));
        refreshView = true;
    }
}

namespace
{

// One conversion of a number format: the flags, width and precision of a floating-point
// conversion.
const QRegularExpression &floatConversion()
{
    // Without a length modifier or `*` the matched conversion takes exactly one double, which is
    // what exportText passes to asprintf.
    static const QRegularExpression re(QStringLiteral("^%[-+ #0]*[0-9]{0,3}(\\.[0-9]{0,3})?[fFeEgGaA]"));
    return re;
}

} // namespace

bool KHeightMap::exportText(QByteArray &text) const
{
    text.clear();
    const int count = std::min(axes.size(), 6);
    for (const X3Point *p : points) {
        const double all[6] = {p->x, p->y, p->z, 0.0, 0.0, 0.0};
        double values[6] = {0, 0, 0, 0, 0, 0};
        int n = 0;
        // Values follow the order x, y, z, a, b, c, not the order in `axes`: "zx" on the point (1,
        // 2, 5) yields 1, then 5.
        for (int k = 0; k < 6 && n < count; ++k)
            if (axes.contains(QLatin1Char("xyzabc"[k])))
                values[n++] = all[k];
        QString line;
        int next = 0;
        for (int i = 0; count > 0 && i < numberFormat.size();) {
            const QChar c = numberFormat[i];
            if (c != QLatin1Char('%')) {
                line += c;
                ++i;
                continue;
            }
            if (numberFormat.midRef(i, 2) == QLatin1String("%%")) {
                line += QLatin1Char('%');
                i += 2;
                continue;
            }
            const QRegularExpressionMatch m = floatConversion().match(numberFormat.mid(i));
            if (!m.hasMatch()) {
                qDebug() << "height_map: the number format is not a number format:"
                         << numberFormat;
                // Lines already made for earlier points are dropped too, so a caller never gets
                // half an export.
                text.clear();
                return false;
            }
            // A format with more conversions than values prints 0 for the surplus ones.
            const double value = next < count ? values[next] : 0.0;
            ++next;
            line += QString::asprintf(m.captured(0).toLatin1().constData(), value);
            i += m.capturedLength(0);
        }
        text += line.trimmed().toLatin1() + '\n';
    }
    return true;
}
