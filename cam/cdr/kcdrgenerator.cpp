/*
 * Turns the callbacks of a drawing parser into CAM geometry. Layer callbacks decide which import
 * layer is current, and drawPath builds contours of lines and arcs, in millimetres with y turned
 * upwards, and hands them to that layer. Bezier curves become an arc when they look like one and
 * short lines otherwise. Groups, text and ready-made shapes are only logged.
 */
#include <cam/cdr/kcdrgenerator.h>

#include <cam/camcore.h>
#include <cam/importlayers.h>
#include <cam/kimportlayer.h>
#include <cam/kimportpart.h>
#include <core/geometry.h>
#include <core/planegeometry.h>
#include <nc/kimport2d.h>

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace librevenge
{

namespace
{

// The resolution of a flattened curve: one line per this much of its control polygon.
constexpr double CurveResolution = 0.02;

QString described(const RVNGPropertyList &list)
{
    return QString::fromUtf8(list.getPropString().cstr());
}

void note(const char *callback, const RVNGPropertyList &list)
{
    qDebug() << "KCdrGenerator::" << callback << described(list);
}

void note(const char *callback)
{
    qDebug() << "KCdrGenerator::" << callback;
}

// A point in the drawing plane, in millimetres, with the y sign already turned.
struct Point {
    double x = 0;
    double y = 0;
};

// The new segment belongs to whoever receives it; the callers here append it to a part at once.
KImport2D *lineSegment(const Point &a, const Point &b)
{
    auto *s = new KImport2D(KImport2D::Line);
    s->start = X3Point(a.x, a.y, 0);
    s->end = X3Point(b.x, b.y, 0);
    return s;
}

// The lengths of an element, in millimetres, are all usable: finite and within the CAM's
// coordinate limit.
bool usableLengths(const RVNGPropertyList &e)
{
    static const char *const keys[] = {"svg:x",  "svg:y",  "svg:x1", "svg:y1",
                                       "svg:x2", "svg:y2", "svg:rx", "svg:ry"};
    for (const char *key : keys) {
        if (const RVNGProperty *p = e[key]) {
            const double v = KCdrGenerator::getMmValue(*p);
            // Written as a negated "within" test so that NaN, for which every comparison is false,
            // is refused along with values that are too large.
            if (!(std::fabs(v) <= CamCoordinateLimit))
                return false;
        }
    }
    // The rotation is an angle, not a length, so it is only tested for being finite; an element
    // without one passes.
    if (const RVNGProperty *p = e["librevenge:rotate"])
        return std::isfinite(p->getDouble());
    return true;
}

} // namespace

// Converts by unit: 72 points or 1440 twips are one inch, 25.4 mm, and a value of generic unit
// counts as inches. Other units pass through unchanged.
double KCdrGenerator::getMmValue(const RVNGProperty &p)
{
    const double v = p.getDouble();
    switch (p.getUnit()) {
    case RVNG_INCH:
    case RVNG_GENERIC:
        return v * 25.4;
    case RVNG_POINT:
        return v * 25.4 / 72;
    case RVNG_TWIP:
        return v * 25.4 / 1440;
    default:
        return v;
    }
}

// The point at share t of the way from a to b: 10 and 20 with t 0.25 give 12.5. addSpline builds
// its whole curve evaluation from this step.
double KCdrGenerator::getPt(double a, double b, double t)
{
    return a + (b - a) * t;
}

// Takes over s in every case: it ends up in the part's list or is deleted here, so the caller must
// not delete it afterwards.
void KCdrGenerator::appendImport2D(KImport2D *s, KImportPart *part)
{
    if (!s)
        return;
    if (!part) {
        qDebug() << "CDR-ERROR:: contour is nullptr on" << s->action;
        delete s;
        return;
    }
    part->import_2d->append(s);
}

// Appends the curve to the part as short lines, except for the last one, which it leaves in s. The
// caller must append s afterwards, or the contour ends short of the curve's end.
void KCdrGenerator::addSpline(KImport2D *s, KImportPart *part)
{
    if (!s || !part)
        return;
    // Copied first, because s itself is overwritten at the end.
    const Point p0{s->start.x, s->start.y};
    const Point p1{s->p1.x, s->p1.y};
    const Point p2{s->p2.x, s->p2.y};
    const Point p3{s->end.x, s->end.y};
    const double lx = std::fabs(p1.x - p0.x) + std::fabs(p2.x - p1.x) + std::fabs(p3.x - p2.x);
    const double ly = std::fabs(p1.y - p0.y) + std::fabs(p2.y - p1.y) + std::fabs(p3.y - p2.y);
    // The longer of the summed x and y travel sets the count: a control polygon that covers 1 mm
    // in x and less in y gives 1 / 0.02 + 1 = 51 steps.
    const double wanted = std::floor(std::max(lx, ly) / CurveResolution + 1);
    // Beyond 2 m of control polygon the step grows instead of the line count.
    const int n = wanted >= MaxCurveLines ? MaxCurveLines : std::max(1, int(wanted));
    const double step = 1.0 / n;
    float t = 0;
    Point previous = p0;
    int made = 0;
    do {
        // De Casteljau's scheme: the three sides of the control polygon are divided at t, then the
        // two lines between those points, then the last one, which gives the point on the curve.
        const double ax = getPt(p0.x, p1.x, t), ay = getPt(p0.y, p1.y, t);
        const double bx = getPt(p1.x, p2.x, t), by = getPt(p1.y, p2.y, t);
        const double cx = getPt(p2.x, p3.x, t), cy = getPt(p2.y, p3.y, t);
        const double dx = getPt(ax, bx, t), dy = getPt(ay, by, t);
        const double ex = getPt(bx, cx, t), ey = getPt(by, cy, t);
        const Point b{getPt(dx, ex, t), getPt(dy, ey, t)};
        part->import_2d->append(lineSegment(previous, b));
        previous = b;
        ++made;
        t = float(t + step);
    } while (t < 1 && made < MaxCurveLines - 1);
    // Ends exactly on p3 whatever t has added up to, so the next element joins without a gap.
    s->action = KImport2D::Line;
    s->start = X3Point(previous.x, previous.y, 0);
    s->end = X3Point(p3.x, p3.y, 0);
}

void KCdrGenerator::startDocument(const RVNGPropertyList &)
{
    clearImportLayers();
    // The layer it pointed to went with the clearing; a path that comes before any layer then gets
    // a new one in drawPath.
    currentLayer = nullptr;
}

void KCdrGenerator::setDocumentMetaData(const RVNGPropertyList &propList)
{
    note("setDocumentMetaData", propList);
}

void KCdrGenerator::defineEmbeddedFont(const RVNGPropertyList &propList)
{
    note("defineEmbeddedFont", propList);
}

void KCdrGenerator::startPage(const RVNGPropertyList &)
{
    // Starts the nesting count afresh, so layer calls left unbalanced on one page don't carry
    // over. Layers of earlier pages stay.
    layerDepth = 0;
}

void KCdrGenerator::startMasterPage(const RVNGPropertyList &propList)
{
    note("startMasterPage", propList);
}

void KCdrGenerator::endMasterPage()
{
    note("endMasterPage");
}

void KCdrGenerator::startLayer(const RVNGPropertyList &)
{
    // Only an outermost layer makes an import layer; one opened inside it goes from depth 1 to 2
    // and its paths join the outer one.
    if (++layerDepth == 1)
        currentLayer = addImportLayer();
}

void KCdrGenerator::endLayer()
{
    // currentLayer is left as it is, so paths that follow the end of a layer still go to that
    // layer.
    --layerDepth;
}

void KCdrGenerator::startEmbeddedGraphics(const RVNGPropertyList &propList)
{
    note("startEmbeddedGraphics", propList);
}

void KCdrGenerator::endEmbeddedGraphics()
{
    note("endEmbeddedGraphics");
}

// A group makes no layer or part of its own: paths within it go to the current layer like any
// others.
void KCdrGenerator::openGroup(const RVNGPropertyList &propList)
{
    note("openGroup", propList);
}

void KCdrGenerator::closeGroup()
{
    note("closeGroup");
}

// Logged only, as are the other shape callbacks below: geometry enters the layers through drawPath
// alone.
void KCdrGenerator::drawRectangle(const RVNGPropertyList &propList)
{
    note("drawRectangle", propList);
}

void KCdrGenerator::drawEllipse(const RVNGPropertyList &propList)
{
    note("drawEllipse", propList);
}

void KCdrGenerator::drawPolygon(const RVNGPropertyList &propList)
{
    note("drawPolygon", propList);
}

void KCdrGenerator::drawPolyline(const RVNGPropertyList &propList)
{
    note("drawPolyline", propList);
}

void KCdrGenerator::drawGraphicObject(const RVNGPropertyList &propList)
{
    note("drawGraphicObject", propList);
}

void KCdrGenerator::drawConnector(const RVNGPropertyList &propList)
{
    note("drawConnector", propList);
}

void KCdrGenerator::startTextObject(const RVNGPropertyList &propList)
{
    note("startTextObject", propList);
}

void KCdrGenerator::endTextObject()
{
    note("endTextObject");
}

void KCdrGenerator::openOrderedListLevel(const RVNGPropertyList &propList)
{
    note("openOrderedListLevel", propList);
}

void KCdrGenerator::openUnorderedListLevel(const RVNGPropertyList &propList)
{
    note("openUnorderedListLevel", propList);
}

void KCdrGenerator::closeOrderedListLevel()
{
    note("closeOrderedListLevel");
}

void KCdrGenerator::openListElement(const RVNGPropertyList &propList)
{
    note("openListElement", propList);
}

void KCdrGenerator::closeListElement()
{
    note("closeListElement");
}

void KCdrGenerator::drawPath(const RVNGPropertyList &propList)
{
    if (!currentLayer) {
        qDebug() << "CDR::No-Layer???";
        currentLayer = addImportLayer();
    }
    // Counted before the outline is looked for, so a path without one still uses up a number. All
    // subpaths of one path share its number: two closed loops in the third path are two parts,
    // both numbered 3.
    ++pathCount;
    const RVNGPropertyListVector *path = propList.child("svg:d");
    if (!path)
        return;
    Point current;
    Point subPathStart;
    KImportPart *part = nullptr;
    // Gives the part to the layer and forgets it, so nothing is handed over twice; without a part
    // it does nothing.
    const auto handOver = [&]() {
        if (part)
            currentLayer->appendContour(part, pathCount);
        part = nullptr;
    };
    // Needs a part: each caller tests for one first. It moves current along, so segments join end
    // to start.
    const auto lineTo = [&](const Point &to) {
        part->import_2d->append(lineSegment(current, to));
        current = to;
    };

    for (unsigned long i = 0; i < path->count(); ++i) {
        const RVNGPropertyList &e = (*path)[i];
        const RVNGProperty *actionProperty = e["librevenge:path-action"];
        if (!actionProperty)
            continue;
        const RVNGString action = actionProperty->getStr();
        if (action.size() != 1)
            continue;
        const char a = action.cstr()[0];
        // A skipped element leaves current where it was, so the next one starts from the last
        // usable point.
        if (!usableLengths(e)) {
            qDebug() << "CDR-ERROR:: a value that is not finite or beyond" << CamCoordinateLimit
                     << "mm on ==" << a << "== is skipped:" << described(e);
            continue;
        }
        // Dereferences the property without a test, so the key's presence must be checked before
        // each use; the flags below do that, each including the one before it.
        const auto mm = [&e](const char *key) { return getMmValue(*e[key]); };
        const bool coord = e["svg:x"] && e["svg:y"];
        const bool coord1 = coord && e["svg:x1"] && e["svg:y1"];
        const bool coord2 = coord1 && e["svg:x2"] && e["svg:y2"];

        // Handled ahead of the test for both coordinates, since these carry one and take the other
        // from current. The minus sign on y turns the drawing's downward axis upwards, as for the
        // points below.
        if ((a == 'H' && e["svg:x"]) || (a == 'V' && e["svg:y"])) {
            if (!part) {
                qDebug() << "CDR-ERROR:: contour is nullptr on  ==" << a << "==";
                continue;
            }
            lineTo(a == 'H' ? Point{mm("svg:x"), current.y} : Point{current.x, -mm("svg:y")});
            continue;
        }
        if (a == 'Z') {
            if (part) {
                // The closing line is drawn only across a real gap: an end off by 0.00003 in x and
                // 0.00002 in y sums to 0.00005 and gets none, which avoids a tiny segment.
                if (std::fabs(current.x - subPathStart.x) + std::fabs(current.y - subPathStart.y) >=
                    1e-4)
                    lineTo(subPathStart);
                current = subPathStart;
                // A lone move followed by a close has no segments and isn't marked closed.
                if (!part->import_2d->isEmpty())
                    part->closed = true;
                handOver();
            }
            continue;
        }
        if (!coord)
            continue;
        const Point to{mm("svg:x"), -mm("svg:y")};
        switch (a) {
        case 'M':
            // A subpath that was never closed is kept as it stands when the next one begins.
            handOver();
            part = new KImportPart(pathCount, currentLayer->name);
            current = subPathStart = to;
            break;
        case 'L':
            if (!part) {
                qDebug() << "CDR-ERROR:: contour is nullptr on  ==L==";
                break;
            }
            lineTo(to);
            break;
        case 'T':
            qDebug() << "CDR:: T (smooth quadratic curve) is not imported:" << described(e);
            break;
        case 'Q':
        case 'S':
            if (coord1)
                qDebug() << "CDR::" << a << "is not imported:" << described(e);
            break;
        case 'C': {
            if (!coord2)
                break;
            const Point p0 = current;
            const Point p1{mm("svg:x1"), -mm("svg:y1")};
            const Point p2{mm("svg:x2"), -mm("svg:y2")};
            const Point p3 = to;
            auto *s = new KImport2D(KImport2D::Spline);
            s->start = X3Point(p0.x, p0.y, 0);
            s->end = X3Point(p3.x, p3.y, 0);
            s->p1 = X3Point(p1.x, p1.y, 0);
            s->p2 = X3Point(p2.x, p2.y, 0);
            current = p3;
            // Without a part, appendImport2D logs the curve and frees it.
            if (!part) {
                appendImport2D(s, nullptr);
                break;
            }
            // A circular arc: the normals at both ends meet at its centre, and both handles
            // are about 0.55 of the half of the chord's |dx| + |dy|.
            double cx = 0, cy = 0;
            bool arc = false;
            if (line2LineIntersection(p0.x, p0.y, p0.x - (p1.y - p0.y), p0.y + (p1.x - p0.x), p3.x,
                                      p3.y, p3.x + (p3.y - p2.y), p3.y - (p3.x - p2.x), cx, cy)) {
                // A quarter circle of radius 10 has a chord of 10 by 10, so h is 10; handles of
                // 5.52 give 0.552 twice, a deviation of 0.004, and it is taken as an arc. If the
                // curve ends where it began, h is 0 and the quotients are infinite or NaN, so the
                // test fails and the curve becomes lines.
                const double h = (std::fabs(p3.x - p0.x) + std::fabs(p3.y - p0.y)) / 2;
                const double first = std::hypot(p1.x - p0.x, p1.y - p0.y) / h;
                const double last = std::hypot(p3.x - p2.x, p3.y - p2.y) / h;
                arc = std::fabs(first - 0.55) + std::fabs(last - 0.55) < 0.2;
            }
            if (arc) {
                s->center = X3Point(cx, cy, 0);
                const double a0 = CalcAngle(p0.x - cx, p0.y - cy);
                const double a1 = CalcAngle(p1.x - p0.x, p1.y - p0.y);
                // Compares the direction of the radius at the start with that of travel. With the
                // centre at 0,0, a start at 10,0 and a first handle pointing up, the turn is +90
                // degrees: counterclockwise. Bringing d within half a turn keeps the sign right
                // where the angles wrap, as -270 degrees becomes +90.
                double d = a1 - a0;
                if (d > M_PI)
                    d -= 2 * M_PI;
                else if (d < -M_PI)
                    d += 2 * M_PI;
                s->action = d >= 0 ? KImport2D::ArcCounterClockwise : KImport2D::ArcClockwise;
            } else {
                // Must come before the append below, which then adds the last line after the
                // others.
                addSpline(s, part);
            }
            appendImport2D(s, part);
            break;
        }
        case 'A': {
            if (!e["svg:rx"] || !e["svg:ry"])
                break;
            auto *s = new KImport2D(KImport2D::ArcClockwise);
            s->start = X3Point(current.x, current.y, 0);
            s->end = X3Point(to.x, to.y, 0);
            s->rx = mm("svg:rx");
            s->ry = mm("svg:ry");
            const RVNGProperty *rotate = e["librevenge:rotate"];
            const RVNGProperty *sweep = e["librevenge:sweep"];
            const RVNGProperty *large = e["librevenge:large-arc"];
            s->angle_rotate = rotate ? rotate->getDouble() : 0.0;
            s->sweep = sweep ? sweep->getInt() : 1;
            s->large_arc = large ? large->getInt() : 1;
            const double q = (s->rx - s->ry) / (s->rx + s->ry);
            // Only near-circles pass: radii 10 and 9.5 give 0.026 and are accepted, 10 and 9 give
            // 0.053 and are dropped. Two zero radii give NaN, which the negated test drops as
            // well.
            if (!(std::fabs(q) <= 0.05)) {
                qDebug() << "ERROR: SQUESED ARCS are no supported yet!" << s->rx << s->ry << q;
                delete s;
                break;
            }
            // The two radii may differ slightly, so their mean stands for the circle's radius:
            // 9.75 for 10 and 9.5.
            s->fillArcCenter((s->rx + s->ry) / 2);
            appendImport2D(s, part);
            current = to;
            break;
        }
        default:
            break;
        }
    }
    // Hands over a last subpath that had no closing element; after a close there is no part left
    // and this does nothing.
    handOver();
}

} // namespace librevenge
