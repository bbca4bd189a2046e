/*
 * Keeps a table of height and sensor value pairs and converts in both directions by linear
 * interpolation between neighbours. Nothing here sorts the points, so the look-ups depend on the
 * order in which they were supplied. Table access takes m_lock, which is not recursive: a method
 * holding it must not call another that locks.
 */
#include <core/kcalibrationhc.h>

#include <core/kglobal.h>
#include <core/numeric.h>

#include <QDebug>
#include <QFile>
#include <QMutexLocker>

#include <cmath>
#include <limits>

namespace {
// One line of the calibration file is read in at most this many characters.
constexpr int LineCharacters = 511;
} // namespace

KCalibrationHC::KCalibrationHC(bool load)
{
    if (load)
        loadCalibration();
}

QString KCalibrationHC::calibrationFile()
{
    return kglobal.profileFolder(kglobal.currentProfile) +
           QStringLiteral("/cnc-hc-calibration.dat");
}

void KCalibrationHC::loadCalibration(const QString &name)
{
    QFile file(name.isEmpty() ? calibrationFile() : name);
    if (!file.exists() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // Points gather in a local list that replaces the table in one step under the lock, so a
    // reader never sees a half-read table. A file that opens but holds no valid line empties the
    // table.
    QVector<calibration_hc_data_t> read;
    char line[LineCharacters + 1];
    for (;;) {
        // A longer line arrives in pieces, each judged as a line of its own.
        const qint64 got = file.readLine(line, sizeof line);
        if (got <= 0)
            break;
        const QStringList parts =
            QString::fromLocal8Bit(line, int(got)).simplified().split(QLatin1Char(' '),
                                                                      Qt::SkipEmptyParts);
        if (parts.size() != 2)
            continue;
        bool heightOk = false;
        bool valueOk = false;
        const double height = parts[0].toDouble(&heightOk);
        const int value = parts[1].toInt(&valueOk, 10);
        // "inf" and "nan" read as numbers but are no height.
        if (!heightOk || !valueOk || !std::isfinite(height))
            continue;
        read.append({height, 0.0, value});
    }
    QMutexLocker lock(&m_lock);
    m_points = read;
    lock.unlock();
    qDebug() << "Calibration LOADED:" << read.size();
}

bool KCalibrationHC::saveCalibration(const QString &name) const
{
    // The copy lets the disk write run without the lock. Heights are written with four decimals,
    // so 1.23456 is read back as 1.2346.
    const QVector<calibration_hc_data_t> table = points();
    QFile file(name.isEmpty() ? calibrationFile() : name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray text;
    for (const calibration_hc_data_t &p : table)
        text += QString::asprintf("%1.4f  %d \r\n", p.z1, p.hc).toLocal8Bit();
    return file.write(text) == text.size();
}

int KCalibrationHC::getHCRef(double h) const
{
    QMutexLocker lock(&m_lock);
    const int n = m_points.size();
    if (n == 0 || h < 0.0)
        return 0;
    if (h < m_points[0].z1)
        return m_points[0].hc;
    for (int i = 1; i < n; ++i) {
        const calibration_hc_data_t &a = m_points[i - 1];
        const calibration_hc_data_t &b = m_points[i];
        // h is at or above a.z1 here, so the span is not zero.
        if (h < b.z1) {
            // With points (1.0, 100) and (2.0, 200), height 1.25 gives 100 + 25 = 125. Subtracting
            // in double and adding in 64 bits keeps both steps from overflowing int before the
            // clamp.
            const qint64 sum =
                qint64(a.hc) + iround((double(b.hc) - a.hc) * (h - a.z1) / (b.z1 - a.z1));
            return int(qBound<qint64>(std::numeric_limits<int>::min(), sum,
                                      std::numeric_limits<int>::max()));
        }
    }
    return m_points[n - 1].hc;
}

double KCalibrationHC::getHCLength(int v)
{
    QMutexLocker lock(&m_lock);
    const int n = m_points.size();
    if (n < 2 || v < 0)
        return 0.0;
    // Used on neighbours with from.hc <= v < to.hc, which keeps the divisor above zero.
    const auto between = [v](const calibration_hc_data_t &from, const calibration_hc_data_t &to) {
        return from.z1 + (double(v) - from.hc) / (double(to.hc) - from.hc) * (to.z1 - from.z1);
    };
    // Only the end points decide the direction; equal end values count as falling.
    if (m_points[0].hc < m_points[n - 1].hc) {
        m_direction = 1;
        if (v < m_points[0].hc)
            return m_points[0].z1;
        for (int i = 1; i < n; ++i) {
            if (v < m_points[i].hc)
                return between(m_points[i - 1], m_points[i]);
        }
        return m_points[n - 1].z1;
    }
    m_direction = -1;
    if (v < m_points[n - 1].hc)
        return m_points[n - 1].z1;
    // Walks back from the last point, where the values are lowest. With (1.0, 300), (2.0, 200),
    // (3.0, 100), value 250 gives 2.0 + 0.5 * (1.0 - 2.0) = 1.5.
    for (int i = n - 2; i >= 0; --i) {
        if (v < m_points[i].hc)
            return between(m_points[i + 1], m_points[i]);
    }
    return m_points[0].z1;
}

// Reflects the last getHCLength call that got past its early return; 1 until then.
int KCalibrationHC::direction() const
{
    QMutexLocker lock(&m_lock);
    return m_direction;
}

void KCalibrationHC::append(const calibration_hc_data_t &point)
{
    QMutexLocker lock(&m_lock);
    m_staging = point;
    m_points.append(m_staging);
    m_changed = 1;
}

void KCalibrationHC::clear()
{
    QMutexLocker lock(&m_lock);
    m_points.clear();
}

void KCalibrationHC::setPoints(const QVector<calibration_hc_data_t> &points)
{
    QMutexLocker lock(&m_lock);
    m_points = points;
}

QVector<calibration_hc_data_t> KCalibrationHC::points() const
{
    QMutexLocker lock(&m_lock);
    return m_points;
}

int KCalibrationHC::size() const
{
    QMutexLocker lock(&m_lock);
    return m_points.size();
}

bool KCalibrationHC::changed() const
{
    QMutexLocker lock(&m_lock);
    return m_changed != 0;
}

// append sets the flag, while loading, saving, clear and setPoints leave it alone.
void KCalibrationHC::setChanged(bool changed)
{
    QMutexLocker lock(&m_lock);
    m_changed = changed ? 1 : 0;
}
