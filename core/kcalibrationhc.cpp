#include <core/kcalibrationhc.h>

#include <core/numeric.h>

#include <algorithm>

void KCalibrationHC::setTable(const QVector<Point> &points)
{
    m_points = points;
    std::stable_sort(m_points.begin(), m_points.end(),
                     [](const Point &a, const Point &b) { return a.height < b.height; });
}

int KCalibrationHC::getHCRef(double height) const
{
    if (m_points.isEmpty() || height < 0.0)
        return 0;
    if (height <= m_points.first().height)
        return iround(m_points.first().reference);
    if (height >= m_points.last().height)
        return iround(m_points.last().reference);
    for (int i = 1; i < m_points.size(); ++i) {
        const Point &a = m_points[i - 1];
        const Point &b = m_points[i];
        if (height > b.height)
            continue;
        // Equal heights in the table would divide by zero; the upper entry stands.
        const double span = b.height - a.height;
        if (span <= 0.0)
            return iround(b.reference);
        return iround(a.reference + (b.reference - a.reference) * (height - a.height) / span);
    }
    return iround(m_points.last().reference);
}
