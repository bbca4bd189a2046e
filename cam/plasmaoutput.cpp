// The plasma program text of one cut path: the pierce, the lead-in, the cut with its slow-down
// before the end, the overcut or lead-out, and the torch codes.
#include <cam/camshared.h>
#include <cam/ksequencepart.h>

#include <cam/camcore.h>
#include <cam/kcontour.h>
#include <cam/klead.h>
#include <core/planegeometry.h>
#include <core/textformat.h>
#include <core/zelcncbase.h>

#include <QDebug>

#include <cmath>

namespace
{

// The smallest lead arc radius written as an arc: the coordinates' last written digit.
constexpr double MinArcRadius = 0.0001;

QString xy(double x, double y, QPointF origin)
{
    return printCoordinateS(QStringLiteral(" X"), x - origin.x()) +
           printCoordinateS(QStringLiteral(" Y"), y - origin.y());
}

QString ij(double i, double j)
{
    return printCoordinateS(QStringLiteral(" I"), i) + printCoordinateS(QStringLiteral(" J"), j);
}

// Appends the address and its number, as printCoordinateS writes it, to a line being built.
void appendWord(QString &line, QLatin1String address, double value)
{
    line += address;
    line += printCoordinate(value);
}

double chord(const cavc_vertex &a, const cavc_vertex &b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

double chord(const cavc_vertex &a, cavc_point b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

double directionTo(cavc_point from, double x, double y)
{
    return CalcAngle(x - from.x, y - from.y);
}

// Where the slow-down starts, found by walking back from the cut's start at most once round the
// path; the point is inserted into the path as a vertex.
struct SlowDown {
    int vertex = -1;      // the slow-down vertex; -1 for none
    bool wholeCut = false; // the path is shorter than the distance: all of it is slow
    bool inserted = false; // the path gained the vertex
};

// Puts the slow-down point at fraction f of piece i: a point on one of the piece's ends is that
// vertex, so that writing the program again inserts nothing new; otherwise a new vertex after
// vertex i. Gives the slow-down vertex's index and whether one was inserted.
int splitAt(KContour *path, int i, double f, bool &inserted)
{
    QVector<cavc_vertex> &v = path->vertices;
    const int count = v.size();
    const double length = chord(v[i], v[(i + 1) % count]);
    inserted = false;
    if (length * f < 1e-6)
        return i;
    if (length * (1 - f) < 1e-6)
        return (i + 1) % count;
    path->splitSegment(i, f);
    inserted = true;
    return i + 1;
}

SlowDown insertSlowDown(KContour *path, int &n, bool off, cavc_point c, double distance)
{
    SlowDown slow;
    QVector<cavc_vertex> &v = path->vertices;
    const int count = v.size();
    bool &inserted = slow.inserted;
    double sum = 0.0;
    if (off) {
        const double l = chord(v[n], v[(n + 1) % count]);
        const double m = chord(v[(n + 1) % count], c);
        sum = chord(v[n], c);
        if (sum >= distance && l > 0.0) {
            // Between vertex n and C: C then lies on the piece after the new vertex.
            slow.vertex = splitAt(path, n, (l - m - distance) / l, inserted);
            if (inserted)
                ++n;
            return slow;
        }
    }
    // Back over n - 1, n - 2, ... (after 0 the last vertex) until the sum reaches the distance,
    // at most once round; with C off its vertex the lap ends at C, coming from vertex n + 1.
    int cur = n;
    for (int step = 0; step < count; ++step) {
        const int m = (cur - 1 + count) % count;
        if (off && m == n) {
            const double l = chord(v[n], v[(n + 1) % count]);
            const double tail = chord(v[(n + 1) % count], c);
            if (sum + tail >= distance && l > 0.0)
                slow.vertex =
                    splitAt(path, n, (chord(v[n], c) + sum + tail - distance) / l, inserted);
            break;
        }
        const double len = chord(v[m], v[cur]);
        sum += len;
        if (sum >= distance && len > 0.0) {
            slow.vertex = splitAt(path, m, (sum - distance) / len, inserted);
            if (inserted && n > m)
                ++n;
            return slow;
        }
        cur = m;
    }
    if (slow.vertex < 0) {
        // The path is shorter than the distance: the whole cut is slow.
        slow.wholeCut = true;
        slow.vertex = n;
    }
    return slow;
}

} // namespace

QString printFeed(double feed)
{
    if (feed > 0.001)
        return printCoordinateS(QStringLiteral(" F"), feed);
    return QStringLiteral(" F[#7605]");
}

void printCuttingOn(QStringList *list, bool secondTool)
{
    if (secondTool)
        list->append(QStringLiteral("M72\r\n"));
    else if (camCore().machineType() == 4)
        list->append(QStringLiteral("G131 P1\r\n"));
    else
        list->append(QStringLiteral("M71\r\n"));
}

void printCuttingOff(QStringList *list, bool secondTool)
{
    if (secondTool)
        list->append(QStringLiteral("M73\r\n"));
    else if (camCore().machineType() == 4)
        list->append(QStringLiteral("G131P0\r\n"));
    else
        list->append(QStringLiteral("M74\r\n"));
}

void printCuttingOnProcess1(QStringList *list)
{
    list->append(QStringLiteral("M72\r\n"));
}

void printLeadIn(QStringList *list, KLead *lead, QPointF origin, double feed, bool secondTool)
{
    list->append(QStringLiteral("G90 G0") + xy(lead->x0, lead->y0, origin) + LineEnd);
    printCuttingOn(list, secondTool);
    const QString f = printFeed(feed);
    switch (lead->style) {
    case 2:
        list->append(QStringLiteral("(in) G1") + xy(lead->x2, lead->y2, origin) + f + LineEnd);
        break;
    case 3:
        // An arc of no radius (a lead of size 0 on a small hole) is no arc a parser takes: a
        // line to the path, or nothing where the pierce lies on it already.
        if (std::hypot(lead->xc - lead->x0, lead->yc - lead->y0) >= MinArcRadius)
            list->append(QStringLiteral("(in1) G3") + xy(lead->x2, lead->y2, origin) +
                         ij(lead->xc - lead->x0, lead->yc - lead->y0) + f + LineEnd);
        else if (std::hypot(lead->x2 - lead->x0, lead->y2 - lead->y0) >= MinArcRadius)
            list->append(QStringLiteral("(in1) G1") + xy(lead->x2, lead->y2, origin) + f +
                         LineEnd);
        break;
    case 1:
        list->append(QStringLiteral("(in1) G1") + xy(lead->x1, lead->y1, origin) + f + LineEnd);
        list->append(QStringLiteral("(in2) G3") + xy(lead->x2, lead->y2, origin) +
                     ij(lead->xc - lead->x1, lead->yc - lead->y1) + f + LineEnd);
        break;
    default:
        qDebug() << "PRINT==LEAD==IN::Unknown Style::" << lead->style;
        break;
    }
}

void printLeadOut(QStringList *list, KLead *lead, QPointF origin, double feed, bool secondTool)
{
    qDebug() << "printLeadOut()";
    const QString f = printFeed(feed);
    if (lead->overcut != 0) {
        qDebug() << "==OVERCUT==";
        const cavc_point e = lead->overcut_end;
        if (std::fabs(lead->seg_start.bulge) < 0.001) {
            const double xm = (lead->x2 + e.x) / 2;
            const double ym = (lead->y2 + e.y) / 2;
            list->append(QStringLiteral("(Overcut)G90 G1") + xy(xm, ym, origin));
            list->append(LineEnd);
            list->append(QStringLiteral("(PLASMA OFF)M65 P11\r\n"));
            list->append(QStringLiteral("(Overcut*)G90 G1") + xy(e.x, e.y, origin));
            list->append(LineEnd);
        } else {
            cavc_vertex start = lead->seg_start;
            cavc_vertex end = lead->seg_end;
            double r = 0.0;
            const cavc_point s = bulgeCenter(&start, &end, r);
            const double ac = directionTo(s, lead->x2, lead->y2);
            double d = directionTo(s, e.x, e.y) - ac;
            while (d > M_PI)
                d -= 2 * M_PI;
            while (d < -M_PI)
                d += 2 * M_PI;
            const double xm = s.x + r * std::cos(ac + d / 2);
            const double ym = s.y + r * std::sin(ac + d / 2);
            const QString arc = lead->seg_start.bulge > 0 ? QStringLiteral("(Overcut)G90 G3")
                                                          : QStringLiteral("(Overcut)G90 G2");
            list->append(arc + xy(xm, ym, origin) + ij(s.x - lead->x2, s.y - lead->y2) + f +
                         LineEnd);
            list->append(QStringLiteral("(PLASMA OFF)M65 P11\r\n"));
            list->append(arc + xy(e.x, e.y, origin) + ij(s.x - xm, s.y - ym) + f + LineEnd);
        }
    } else if (lead->style == 3 && lead->radiusc > 0.0001) {
        // The half circle to P3; a lead-out of no length is left out.
        if (std::hypot(lead->x3 - lead->x2, lead->y3 - lead->y2) / 2 >= MinArcRadius)
            list->append(QStringLiteral("G90 G3") + xy(lead->x3, lead->y3, origin) +
                         ij((lead->x3 - lead->x2) / 2, (lead->y3 - lead->y2) / 2) + f + LineEnd);
    } else if (lead->style != 3 && lead->radius0 > 0.0001) {
        if (lead->style == 2)
            list->append(QStringLiteral("G90 G1") + xy(lead->x3, lead->y3, origin) + f + LineEnd);
        else
            list->append(QStringLiteral("G90 G3") + xy(lead->x3, lead->y3, origin) +
                         ij(lead->xc - lead->x2, lead->yc - lead->y2) + f + LineEnd);
    }
    printCuttingOff(list, secondTool);
}

void printContourForPlasma(KContour *path, KLead *lead, QStringList *list, QPointF origin,
                           const part_process_t &process)
{
    if (!path || !list || path->vertices.isEmpty())
        return;
    double r = 0.0;
    if (lead && lead->type != 2)
        r = lead->style == 3 ? lead->radiusc : lead->radius0;
    const bool secondTool = process.process != 0;
    const bool withLead = r >= 0.0001 && process.process == 0;
    int n = 0;
    bool off = false;
    cavc_point c{0.0, 0.0};
    if (withLead) {
        printLeadIn(list, lead, origin, process.feed, false);
        c = cavc_point{lead->x2, lead->y2};
        const double d = path->distance2point(c.x, c.y);
        n = qBound(0, path->closestIndex, path->vertices.size() - 1);
        if (d > 0.0001)
            qDebug() << "ERROR:::LEAD2CONTOUR:::" << d << c.x << c.y << path->closestPoint.x
                     << path->closestPoint.y;
        off = chord(path->vertices[n], c) > 0.001;
    } else {
        cavc_point p{path->vertices[0].x, path->vertices[0].y};
        if (process.process == 3)
            p = path->getContourCenter();
        list->append(QStringLiteral("G90G0") + xy(p.x, p.y, origin) + LineEnd);
        if (process.process == 3) {
            list->append(QStringLiteral("M7 (Drill)\r\n"));
            return;
        }
        printCuttingOn(list, secondTool);
    }

    SlowDown slow;
    if (process.slowDistance > 0.001)
        slow = insertSlowDown(path, n, off, c, process.slowDistance);

    const bool inch = camCore().inchDisplay() != 0;
    const double flatBend = inch ? 0.0001 : 0.025;
    const double maxRadius = inch ? 6000 : 150000;
    const QVector<cavc_vertex> &v = path->vertices;
    const int count = v.size();
    const int steps = !path->closed ? count - 1 : count + (off ? 1 : 0);
    const QString feedWord = printFeed(process.feed) + LineEnd;
    const QString slowFeedWord = printFeed(process.slowFeed) + LineEnd;
    cavc_point prev = off ? c : cavc_point{v[n].x, v[n].y};
    bool slowed = slow.wholeCut;
    for (int j = 0; j < steps; ++j) {
        const int k = (n + j) % count;
        const cavc_vertex &from = v[k];
        const cavc_vertex &next = v[(k + 1) % count];
        const cavc_point target = j == count && withLead ? c : cavc_point{next.x, next.y};
        // From the step that leaves the slow-down vertex on; when the cut starts there, from its
        // second visit.
        if (k == slow.vertex && j > 0)
            slowed = true;
        const double u = std::fabs(target.x - prev.x) + std::fabs(target.y - prev.y);
        if (u <= 0.001)
            continue;
        const double b = from.bulge;
        bool straight = std::fabs(b) < 0.0005 || u < 0.01 || std::fabs(u * b) < flatBend;
        cavc_point s{0.0, 0.0};
        if (!straight) {
            cavc_vertex a = from;
            cavc_vertex z = next;
            double radius = 0.0;
            s = bulgeCenter(&a, &z, radius);
            straight = radius > maxRadius || a.bulge == 0.0;
        }
        QString line;
        line.reserve(64);
        if (straight) {
            line += QLatin1String("G1");
        } else {
            const double a0 = directionTo(s, prev.x, prev.y);
            const double a1 = directionTo(s, target.x, target.y);
            double delta = CalcDelta(a0, a1, 1, false);
            if (std::fabs(delta - M_PI) < 1e-9)
                delta = b > 0 ? M_PI : -M_PI; // a half circle: the bulge says which way
            else if (delta >= M_PI)
                delta = CalcDelta(a0, a1, -1, false);
            line += QLatin1String(delta < 0 ? "G2" : "G3");
        }
        appendWord(line, QLatin1String(" X"), target.x - origin.x());
        appendWord(line, QLatin1String(" Y"), target.y - origin.y());
        if (!straight) {
            appendWord(line, QLatin1String(" I"), s.x - prev.x);
            appendWord(line, QLatin1String(" J"), s.y - prev.y);
        }
        line += slowed ? slowFeedWord : feedWord;
        list->append(line);
        prev = target;
    }

    // The engine polyline follows the new vertex once the steps are written (its rebuild may
    // merge vertices, which would move the indices above).
    if (slow.inserted)
        path->remake_pline();

    if (r >= 0.001 && process.process == 0 && (lead->type == 0 || lead->overcut != 0))
        printLeadOut(list, lead, origin, slowed ? process.slowFeed : process.feed, false);
    else
        printCuttingOff(list, secondTool);
}
