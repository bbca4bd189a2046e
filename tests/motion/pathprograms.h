#pragma once

// Programs for the limits check of the motion path: the cases that once broke the machine's
// limits, and random programs of the kinds machinists write, from a seed.
#include <QString>
#include <QStringList>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <random>

struct PathProgram {
    QStringList text;
    double end[3] = {0, 0, 0};
    double acceleration[3] = {500, 500, 500}; // units/s^2
    double maxSpeed[3] = {6000, 6000, 6000};  // units/min
    double exactStopDegrees = 10.0;
    // The arc acceleration factor the core object gives ("arc-override" of the profile): an
    // arc's centripetal acceleration counts this many times against its plane axes' own.
    double arcOverride = 1.0;
    // The board's motor smoothing level (it averages the steps over 2^level of them); -1 keeps
    // the rig's own.
    int smoothLevel = -1;
    // Above 0, every axis is also checked with acceleration windows of just this many seconds,
    // whatever its acceleration.
    double extraAccelWindow = 0.0;
};

// Writes moves and keeps the point they reach.
class PathWriter
{
public:
    explicit PathWriter(PathProgram &program) : m_p(program) { m_p.text << "G21 G90 G17"; }

    double x() const { return m_x; }
    double y() const { return m_y; }
    double z() const { return m_z; }
    void line(double x, double y, double z, double feed = 0)
    {
        m_p.text << QStringLiteral("G1 X%1 Y%2 Z%3%4")
                        .arg(n(x), n(y), n(z), feed > 0 ? QStringLiteral(" F%1").arg(n(feed)) : QString());
        at(x, y, z);
    }
    void rapid(double x, double y, double z)
    {
        m_p.text << QStringLiteral("G0 X%1 Y%2 Z%3").arg(n(x), n(y), n(z));
        at(x, y, z);
    }
    // An arc about the centre (cx, cy) from the current point, sweeping `sweep` radians
    // (positive counter-clockwise) and moving Z by dz.
    void arc(double cx, double cy, double sweep, double dz = 0, double feed = 0)
    {
        const double r = std::hypot(m_x - cx, m_y - cy);
        const double a = std::atan2(m_y - cy, m_x - cx) + sweep;
        // The end as written, so that the record's end is the point the program names.
        const double ex = std::round((cx + r * std::cos(a)) * 1e4) / 1e4;
        const double ey = std::round((cy + r * std::sin(a)) * 1e4) / 1e4;
        m_p.text << QStringLiteral("%1 X%2 Y%3 Z%4 I%5 J%6%7")
                        .arg(sweep > 0 ? "G3" : "G2", n(ex), n(ey), n(m_z + dz), n(cx - m_x),
                             n(cy - m_y),
                             feed > 0 ? QStringLiteral(" F%1").arg(n(feed)) : QString());
        at(ex, ey, m_z + dz);
    }
    // A line of `length` along `heading` (radians), then a tangent arc of radius `radius`
    // turning the heading by `turn` (positive counter-clockwise), then a line of `length`
    // along the new heading: the tip of a star or a letter when the turn is large.
    void tip(double heading, double turn, double radius, double length, double feed = 0)
    {
        line(m_x + length * std::cos(heading), m_y + length * std::sin(heading), m_z, feed);
        const double side = turn > 0 ? 1 : -1;
        const double normal = heading + side * M_PI / 2;
        arc(m_x + radius * std::cos(normal), m_y + radius * std::sin(normal), turn);
        heading += turn;
        line(m_x + length * std::cos(heading), m_y + length * std::sin(heading), m_z);
    }
    // A chain of tangent arcs along the heading, a line of `gap` before each: arc i has
    // radius |radii[i]| (a positive radius turns left, G3), the length lengths[i] (at most a
    // turn of 150 degrees), and rises Z by rises[i]. The heading follows the arcs.
    void helicalChain(double &heading, const QVector<double> &radii, const QVector<double> &lengths,
                      const QVector<double> &rises, double gap, double feed = 0)
    {
        for (int i = 0; i < radii.size(); ++i) {
            line(m_x + gap * std::cos(heading), m_y + gap * std::sin(heading), m_z,
                 i == 0 ? feed : 0);
            const double side = radii[i] > 0 ? 1 : -1;
            const double r = std::fabs(radii[i]);
            const double normal = heading + side * M_PI / 2;
            const double sweep = side * std::min(lengths[i] / r, 150 * M_PI / 180);
            arc(m_x + r * std::cos(normal), m_y + r * std::sin(normal), sweep, rises[i]);
            heading += sweep;
        }
    }
    void code(const QString &text) { m_p.text << text; }
    void end()
    {
        m_p.text << "M30";
        m_p.end[0] = m_x;
        m_p.end[1] = m_y;
        m_p.end[2] = m_z;
    }

private:
    static QString n(double v) { return QString::number(std::round(v * 1e4) / 1e4, 'f', 4); }
    void at(double x, double y, double z)
    {
        m_x = std::round(x * 1e4) / 1e4;
        m_y = std::round(y * 1e4) / 1e4;
        m_z = std::round(z * 1e4) / 1e4;
    }
    PathProgram &m_p;
    double m_x = 0, m_y = 0, m_z = 0;
};

// A random program of chains of 0.01 to 0.05 mm lines with small kinks, kinks of 1 to 30
// degrees, arcs of radius 0.2 to 50 (tangent or not), one-turn helices, stops and rapids, feeds
// to 10 m/min, and accelerations of 50 to 1000 units/s^2 and maximum speeds of 3 to 10 m/min
// drawn per axis. Between these, drawn from a second generator so that the elements above stay
// what they were for a seed: tips (a line, a small tangent arc, a line, each end tangent or
// kinked by 1 to 30 degrees) and chains of tangent arcs of R0.5 to 5 with short lines between
// them, some rising or falling on a small helix, at 2000 to 5000 mm/min. From a third
// generator, now and then: chains of tangent arcs (R0.5 to 5, 0.5 to 5 mm long, either turning
// direction) with lines of 0.2 to 1 mm between them, each arc stepping Z by 0.1 to 0.5 mm up
// off a floor and the next one back down, so that Z turns round at both ends of every arc.
inline PathProgram randomPathProgram(unsigned seed)
{
    std::mt19937 rng(seed);
    std::mt19937 shapes(seed ^ 0x9e3779b9u);
    std::mt19937 helices(seed ^ 0x85ebca6bu);
    auto helixUniform = [&helices](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(helices);
    };
    auto helixPick = [&helices](int n) {
        return std::uniform_int_distribution<int>(0, n - 1)(helices);
    };
    auto shapeUniform = [&shapes](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(shapes);
    };
    auto shapePick = [&shapes](int n) {
        return std::uniform_int_distribution<int>(0, n - 1)(shapes);
    };
    auto shapeSign = [&shapePick] { return shapePick(2) ? 1.0 : -1.0; };
    auto uniform = [&rng](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    PathProgram p;
    for (int axis = 0; axis < 3; ++axis) {
        p.acceleration[axis] = std::round(uniform(50, 1000));
        p.maxSpeed[axis] = std::round(uniform(3000, 10000));
    }
    PathWriter w(p);
    double heading = 0.0;
    w.line(0, 0, 0, std::round(uniform(300, 10000)));
    for (int element = 0; element < 24; ++element) {
        switch (shapePick(4)) {
        case 0: { // a tip
            const double feed = std::round(shapeUniform(2000, 5000));
            auto kink = [&] {
                return shapePick(2) ? 0.0 : shapeSign() * shapeUniform(1, 30) * M_PI / 180;
            };
            heading += kink();
            double length = shapeUniform(2, 15);
            w.line(w.x() + length * std::cos(heading), w.y() + length * std::sin(heading), w.z(),
                   feed);
            const double side = shapeSign();
            const double r = std::exp(shapeUniform(std::log(0.2), std::log(5.0)));
            const double normal = heading + side * M_PI / 2;
            const double sweep = side * shapeUniform(30, 150) * M_PI / 180;
            w.arc(w.x() + r * std::cos(normal), w.y() + r * std::sin(normal), sweep);
            heading += sweep + kink();
            length = shapeUniform(2, 15);
            w.line(w.x() + length * std::cos(heading), w.y() + length * std::sin(heading), w.z());
            break;
        }
        case 1: { // a chain of tangent arcs with short lines between them
            const double feed = std::round(shapeUniform(2000, 5000));
            const bool helical = shapePick(3) == 0;
            const int arcs = 2 + shapePick(7);
            for (int i = 0; i < arcs; ++i) {
                const double length = shapeUniform(0.2, 2);
                w.line(w.x() + length * std::cos(heading), w.y() + length * std::sin(heading),
                       w.z(), i == 0 ? feed : 0);
                const double side = shapeSign();
                const double r = shapeUniform(0.5, 5);
                const double normal = heading + side * M_PI / 2;
                const double sweep = side * shapeUniform(10, 120) * M_PI / 180;
                const double dz = helical ? shapeSign() * shapeUniform(0.05, 0.5) : 0.0;
                w.arc(w.x() + r * std::cos(normal), w.y() + r * std::sin(normal), sweep, dz);
                heading += sweep;
            }
            break;
        }
        default:
            break;
        }
        if (helixPick(4) == 0) { // a chain of helical steps turning Z round at every arc
            const double feed = std::round(helixUniform(2000, 5000));
            const int arcs = 2 + helixPick(7);
            QVector<double> radii, lengths, rises;
            for (int i = 0; i < arcs; ++i) {
                radii << (helixPick(2) ? 1 : -1) * helixUniform(0.5, 5);
                lengths << helixUniform(0.5, 5);
                const double step = helixUniform(0.1, 0.5);
                rises << (i % 2 ? -rises.last() : step);
            }
            w.helicalChain(heading, radii, lengths, rises, helixUniform(0.2, 1), feed);
        }
        switch (pick(6)) {
        case 0: { // a dense chain
            const int pieces = 20 + pick(180);
            for (int i = 0; i < pieces; ++i) {
                heading += uniform(-2, 2) * M_PI / 180;
                const double step = uniform(0.01, 0.05);
                w.line(w.x() + step * std::cos(heading), w.y() + step * std::sin(heading), w.z());
            }
            break;
        }
        case 1: { // a kink
            heading += (pick(2) ? 1 : -1) * uniform(1, 30) * M_PI / 180;
            const double step = uniform(0.5, 10);
            w.line(w.x() + step * std::cos(heading), w.y() + step * std::sin(heading), w.z(),
                   std::round(uniform(300, 10000)));
            break;
        }
        case 2:
        case 3: { // an arc, tangent to the heading or off it by up to 20 degrees
            const double r = std::exp(uniform(std::log(0.2), std::log(50.0)));
            const int side = pick(2) ? 1 : -1;
            const double off = pick(2) ? 0.0 : uniform(-20, 20) * M_PI / 180;
            const double normal = heading + off + side * M_PI / 2;
            const double cx = w.x() + r * std::cos(normal), cy = w.y() + r * std::sin(normal);
            const double sweep = side * uniform(10, 180) * M_PI / 180;
            w.arc(cx, cy, sweep, 0, pick(3) ? 0 : std::round(uniform(300, 10000)));
            heading += off + sweep;
            break;
        }
        case 4: { // a one-turn helix about a centre beside the point
            const double r = uniform(1, 10);
            const double cx = w.x() - r, cy = w.y();
            w.arc(cx, cy, 2 * M_PI * (pick(2) ? 1 : -1), -uniform(0.5, 3));
            heading = M_PI / 2;
            break;
        }
        default: // a stop, now and then a rapid
            if (pick(2))
                w.code("M9");
            else
                w.rapid(w.x() + uniform(-20, 20), w.y() + uniform(-20, 20), w.z());
            break;
        }
    }
    w.end();
    return p;
}
