// The 2D view's drawing data: program records and imported segments turned into display
// records and painter paths, arcs drawn as painter arcs or polylines, and the program extents.
#include <views/ncview.h>

#include <core/numeric.h>
#include <core/planegeometry.h>
#include <core/qcmdrec.h>
#include <machine/zelcnc.h>
#include <nc/kimport2d.h>
#include <nc/kprgstate.h>
#include <views/ncviewshared.h>
#include <views/show2dcmd.h>
#include <views/zelpainterpath.h>

#include <QDebug>
#include <QPainter>
#include <cmath>

namespace
{

// A cutting-on code starts a new path once the current one has more elements than this.
constexpr int PathElementLimit = 49999;
// The machineType() value for which techColorCode() takes the colour from the process code instead
// of the tool.
constexpr int LaserTable = 4;

bool unfoldOption()
{
    const ZelCNC *c = zelCore();
    return c && c->lib_glview;
}

bool rotateOption()
{
    const ZelCNC *c = zelCore();
    return c && c->rotate2d;
}

int toolOf(const QCmdRec *rec)
{
    // A record may carry no program state; it then counts as tool 0, which preview lines turn into
    // 1.
    const KPrgState *state = rec->state.prgState.get();
    return state ? state->toolNumber : 0;
}

bool isWorkOffsetSelection(int n)
{
    return (n >= 54 && n <= 59) || (n >= 591 && n <= 593);
}

bool isCuttingOn(int n)
{
    return zelcnc && zelcnc->cuttingOnMList().contains(n);
}

int roundedTechCode(const QCmdRec *rec)
{
    return iround(rec->techCode);
}

// The A coordinate turned into Y under the unfold option; false (Y kept) for an A beyond 1e12.
bool unfoldedY(double a, double &y)
{
    // The negated test also refuses NaN, for which both comparisons are false. An infinite angle
    // must not reach the loops below: taking off whole turns never makes it smaller.
    if (!(a <= 1e12 && a >= -1e12))
        return false;
    // Whole turns are taken off until the angle lies in -2 pi .. 2 pi, so the sign is kept: 3 pi
    // becomes pi, and with an unfold radius of 10 gives a Y of about 31.4.
    while (a > TwoPi)
        a -= TwoPi;
    while (a < -TwoPi)
        a += TwoPi;
    y = zelcnc->getFVariable(GVarUnfoldRadius) * a;
    return true;
}

// A quarter turn counterclockwise about the origin: (3, 1) becomes (-1, 3). The old x is kept
// aside because x is overwritten before y is set.
void rotateQuarter(double &x, double &y)
{
    const double t = x;
    x = -y;
    y = t;
}

// Quadrant 0 .. 3 of an angle from -2 pi upwards. -pi/4 becomes 7 pi/4, which gives 3.5 and so
// quadrant 3; a full 2 pi gives 4, which the mask brings back to 0.
int quadrant(double a)
{
    return int(std::floor((a < 0 ? a + TwoPi : a) * 2 / M_PI)) & 3;
}

QPointF startXY(const QCmdRec *rec)
{
    return QPointF(rec->start.x, rec->start.y);
}

QPointF endXY(const QCmdRec *rec)
{
    return QPointF(rec->end.x, rec->end.y);
}

} // namespace

double NCView::getStartAn(Show2DCmd *rec)
{
    return rec->getStartAn();
}

double NCView::getEndAn(Show2DCmd *rec)
{
    return rec->getEndAn();
}

double NCView::getDeltaAn(Show2DCmd *rec)
{
    return CalcDelta(rec->getStartAn(), rec->getEndAn(), rec->dir, false);
}

// Makes a new display record that nothing here keeps, so it is the caller's to delete. Records
// must come in program order, because some of them change the unfold radius or the view's work
// offset for those that follow. Of the extents, only the axis points of XY arcs are added here.
Show2DCmd *NCView::cmd2show(QCmdRec *rec)
{
    auto *show = new Show2DCmd;
    show->line = rec->srcLine;
    show->x0 = rec->start.x;
    show->y0 = rec->start.y;
    show->x1 = rec->end.x;
    show->y1 = rec->end.y;
    const int n = roundedTechCode(rec);
    if (unfoldOption()) {
        // The radius is set before the angles are unfolded, so this record already uses the new
        // one.
        if (rec->code == QCmdRec::CodeGCode && n == 10 && rec->param1 == 70 && rec->param2 == 1)
            zelcnc->setGVariable(GVarUnfoldRadius, rec->center.z);
        if (!unfoldedY(rec->start.a, show->y0))
            qDebug() << "Start Angle is INF!!" << show->x0 << show->y0 << show->x1 << show->y1;
        if (!unfoldedY(rec->end.a, show->y1))
            qDebug() << "End Angle is INF!!" << show->x0 << show->y0 << show->x1 << show->y1;
    }
    show->cx = rec->center.x;
    show->cy = rec->center.y;
    // Only an arc in the XY plane stays an arc in the display record. An arc of another plane
    // becomes a straight line from its start to its end.
    const bool xyArc = rec->code == QCmdRec::CodeArc && rec->state.plane == 0;
    if (xyArc) {
        show->code = qint16(QCmdRec::CodeArc);
        show->dir = qint16(rec->arcDir);
        // This works on the record's own coordinates: addArcExtremes() applies the quarter turn
        // itself, so the turned ones must not be handed to it.
        Check2D_Arc_Rect(rec);
    } else {
        show->code = qint16(rec->code == QCmdRec::CodeArc ? int(QCmdRec::CodeLine) : rec->code);
        // For anything but an XY arc, dir holds the rounded technology code, not a direction, so
        // code has to be looked at before dir is used.
        show->dir = qint16(n);
        if (n == 2195)
            show->value = qint16(int(rec->techValue));
        if (rec->code == QCmdRec::CodeGCode && isWorkOffsetSelection(n))
            viewWorkOffset = QPointF(rec->center.x, rec->center.y);
    }
    // The turn comes after unfolding, so that a Y made from the A angle is turned too. The centre
    // turns with the ends, otherwise the arc's angles and radii would no longer fit.
    if (rotateOption()) {
        rotateQuarter(show->x0, show->y0);
        rotateQuarter(show->x1, show->y1);
        rotateQuarter(show->cx, show->cy);
    }
    show->tool = qint16(toolOf(rec));
    return show;
}

Show2DCmd *NCView::dxf2show(KImport2D *segment)
{
    auto *show = new Show2DCmd;
    show->x0 = segment->start.x;
    show->y0 = segment->start.y;
    show->x1 = segment->end.x;
    show->y1 = segment->end.y;
    show->cx = segment->center.x;
    show->cy = segment->center.y;
    switch (segment->action) {
    case KImport2D::Rapid:
        // Rapids return before the extents are touched, so positioning moves do not widen the
        // drawing.
        show->code = qint16(QCmdRec::CodeRapid);
        return show;
    case KImport2D::Line:
        show->code = qint16(QCmdRec::CodeLine);
        break;
    case KImport2D::ArcClockwise:
    case KImport2D::ArcCounterClockwise:
        show->code = qint16(QCmdRec::CodeArc);
        // 1 means growing angles and -1 falling ones, the sign addArcExtremes() multiplies a full
        // turn by. Direction, ends and centre must all be set before the extents check reads them.
        show->dir = segment->action == KImport2D::ArcClockwise ? -1 : 1;
        Check2D_Arc_Rect(show);
        break;
    default:
        // A spline keeps a kind that is neither drawn nor counted into the extents.
        show->code = qint16(QCmdRec::CodeSpline);
        return show;
    }
    // The ends are added for arcs as well: the arc check adds only points on the axes, and nothing
    // for a short arc inside one quadrant.
    addExtent(show->x0, show->y0);
    addExtent(show->x1, show->y1);
    return show;
}

ZelPainterPath *NCView::startPath(QList<ZelPainterPath *> &list, const QPointF &p, int code,
                                  bool fillRule)
{
    auto *path = new ZelPainterPath(p, code);
    if (fillRule)
        path->setFillRule(Qt::OddEvenFill);
    list << path;
    return path;
}

// Gives the number a path is coloured by. False means that the record sets no colour; code is then
// left as it was.
bool NCView::techColorCode(const QCmdRec *rec, int tool, int &code) const
{
    if (zelcnc && zelcnc->machineType() == LaserTable) {
        const int laser = rec->state.processCode;
        if (laser == 0)
            return false;
        // Process codes 132 .. 162 are moved to 1 .. 31, so 132 gives 1 and 162 gives 31. Codes
        // outside that range, such as 5 or 163, stay as they are.
        code = laser >= 132 && laser <= 162 ? laser - 131 : laser;
        return true;
    }
    code = tool;
    return true;
}

void NCView::cmd2path(QCmdRec *rec)
{
    recordToPaths(rec, feedPaths, &rapidPaths);
}

// Phantom records leave out the rapids but share the rest with cmd2path(): they too widen the
// extents and change lastToolCode and viewWorkOffset.
void NCView::cmd2phantome_path(QCmdRec *rec)
{
    recordToPaths(rec, phantomPaths, nullptr);
}

// Adds one record to the last path of a list, or starts a new path where the colour changes or a
// cut begins in a path that is already long. Feeds go on from where the last path stands, so
// records must come in program order. A null rapids list means that rapids only move the feed path
// on.
void NCView::recordToPaths(QCmdRec *rec, QList<ZelPainterPath *> &paths,
                           QList<ZelPainterPath *> *rapids)
{
    if (!rec)
        return;
    const QPointF s = startXY(rec);
    const QPointF e = endXY(rec);
    const int t = toolOf(rec);
    // A path grown to PieceElements goes on in a new one from where it stands, so that no path
    // holds a render step of the view for long.
    const auto open = [](QList<ZelPainterPath *> &list) {
        // The list must not be empty here, which is why the calls below come after an isEmpty()
        // check.
        ZelPainterPath *last = list.last();
        if (last->elementCount() < ZelPainterPath::PieceElements)
            return last;
        auto *next = new ZelPainterPath(last->currentPosition(), last->colorCode);
        next->setFillRule(last->fillRule());
        // Both sides of the split are marked, so the two paths can be told from ones that were
        // started separately.
        last->piece = next->piece = true;
        list << next;
        return next;
    };
    switch (rec->code) {
    case QCmdRec::CodeArc:
        if (paths.isEmpty())
            startPath(paths, s, t, false);
        arcToPath(rec, open(paths));
        add2Area(rec);
        break;
    case QCmdRec::CodeRapid:
        // The next feed continues from the rapid's end.
        if (!paths.isEmpty())
            paths.last()->moveTo(e);
        if (!rapids)
            break;
        if (rapids->isEmpty())
            startPath(*rapids, s, t, false);
        else
            open(*rapids)->moveTo(s);
        // Plain previews do not draw rapids.
        if (!previewMode)
            rapids->last()->lineTo(e);
        break;
    case QCmdRec::CodeLine:
        if (previewMode) {
            // Previews leave the G-code case before its colour change, so their paths are split
            // here, by the tool of each line. Tool 0 and a missing program state count as 1.
            const int k = t <= 0 || !rec->state.prgState ? 1 : t;
            if (k != lastToolCode) {
                lastToolCode = k;
                startPath(paths, s, k, true);
            }
        }
        if (paths.isEmpty())
            startPath(paths, s, t, false);
        open(paths)->lineTo(e);
        add2Area(rec);
        break;
    case QCmdRec::CodeTechnology:
        if (rec->state.processCode != 0)
            add2Area(rec);
        break;
    case QCmdRec::CodeGCode: {
        const int n = roundedTechCode(rec);
        // Taken before the preview check, so previews follow the work offset too.
        if (isWorkOffsetSelection(n))
            viewWorkOffset = QPointF(rec->center.x, rec->center.y);
        if (previewMode)
            break;
        int k = 0;
        if (techColorCode(rec, t, k) && k != lastToolCode) {
            lastToolCode = k;
            startPath(paths, s, k, true);
            // The new path already starts at this record's position, so the cutting-on step below
            // has nothing left to do.
            break;
        }
        // Cutting on begins a separate contour: the move keeps it from being joined to the
        // previous one by a line.
        if (isCuttingOn(n)) {
            if (paths.isEmpty() || paths.last()->elementCount() > PathElementLimit)
                startPath(paths, s, lastToolCode, true);
            else
                paths.last()->moveTo(s);
        }
        break;
    }
    default:
        break;
    }
}

// Builds the trace of what was cut. It keeps its own colour code and work offset, so it can stand
// at another point of the program than the feed paths, and it leaves the extents alone. Previews
// have no trace.
void NCView::cmd2cutpath(QCmdRec *rec)
{
    if (previewMode || !rec)
        return;
    const QPointF s = startXY(rec);
    const QPointF e = endXY(rec);
    const int t = toolOf(rec);
    const int line = rec->srcLine;
    switch (rec->code) {
    case QCmdRec::CodeArc:
        if (tracePaths.isEmpty())
            tracePaths << new ZelPainterPath(s, t, line);
        arcToPath(rec, tracePaths.last());
        break;
    case QCmdRec::CodeLine:
        if (tracePaths.isEmpty())
            tracePaths << new ZelPainterPath(s, t, line);
        tracePaths.last()->line2(e.x(), e.y(), line);
        break;
    case QCmdRec::CodeRapid:
        // The new path starts at the rapid's end, so the rapid itself leaves no line. It also
        // closes the path before it: paintTrace() draws only the last path again.
        tracePaths << new ZelPainterPath(e, traceToolCode, line);
        break;
    case QCmdRec::CodeTechnology:
    case QCmdRec::CodeGCode: {
        const int n = roundedTechCode(rec);
        if (isWorkOffsetSelection(n))
            traceWorkOffset = QPointF(rec->center.x, rec->center.y);
        int k = 0;
        // A colour change already starts a path at this position, so cutting on is looked at only
        // when the colour stays the same.
        if (techColorCode(rec, t, k) && k != traceToolCode) {
            traceToolCode = k;
            tracePaths << new ZelPainterPath(s, k, line);
        } else if (isCuttingOn(n)) {
            if (tracePaths.isEmpty() || tracePaths.last()->elementCount() > PathElementLimit)
                tracePaths << new ZelPainterPath(s, traceToolCode, line);
            else
                tracePaths.last()->moveTo(s);
        }
        break;
    }
    default:
        break;
    }
}

// Start and end angle about the centre, measured in the arc's own plane from its first axis
// towards its second: X to Z for plane 1, Y to Z for plane 2. Any other value is taken as XY.
void NCView::planeAngles(const QCmdRec *rec, double &a0, double &a1) const
{
    const ZelXPoint &c = rec->center;
    switch (rec->state.plane) {
    case 1: // XZ
        a0 = CalcAngle(rec->start.x - c.x, rec->start.z - c.z);
        a1 = CalcAngle(rec->end.x - c.x, rec->end.z - c.z);
        break;
    case 2: // YZ
        a0 = CalcAngle(rec->start.y - c.y, rec->start.z - c.z);
        a1 = CalcAngle(rec->end.y - c.y, rec->end.z - c.z);
        break;
    default:
        a0 = CalcAngle(rec->start.x - c.x, rec->start.y - c.y);
        a1 = CalcAngle(rec->end.x - c.x, rec->end.y - c.y);
        break;
    }
}

// Adds the arc from where the path stands, either as one painter arc or as a polyline whose radius
// runs evenly from the start radius to the end radius.
void NCView::arcToPath(QCmdRec *rec, ZelPainterPath *path)
{
    double a0 = 0;
    double a1 = 0;
    planeAngles(rec, a0, a1);
    const double d = CalcDelta(a0, a1, rec->arcDir, false);
    const double r0 = rec->getSRadius1();
    const double r1 = rec->getERadius1();
    const double m = (r0 + r1) / 2;
    const double cx = rec->center.x;
    const double cy = rec->center.y;
    // A painter arc has a single radius, so it is used only where both radii differ by less than
    // 0.5 % of their mean, the sweep is over 30 degrees and the radius is under 100. Radii 10 and
    // 10.04 pass (0.4 %), 10 and 10.06 do not (0.6 %). The m > 0 test comes first to guard the
    // division.
    if (m > 0 && std::fabs(r0 - r1) / m < 0.005 && std::fabs(d) > M_PI / 6 && m < 100) {
        // Qt counts arc angles in degrees and against the direction of y, so start and sweep both
        // change sign: a start of pi/2 is passed as -90.
        path->arcTo(QRectF(cx - m, cy - m, 2 * m, 2 * m), -a0 * 180 / M_PI, -d * 180 / M_PI);
        return;
    }
    // Pieces for a full turn are three times the radius, at most 90, taken in proportion to the
    // sweep and never fewer than 8. Radius 10 gives 30 for a full circle and 15 for half; a
    // quarter would give 7.5 and is raised to 8.
    const int n = qMax(8, iround(std::fabs(qMin(3 * m, 90.0) * d / TwoPi)));
    // Counting starts at 1 because the path already stands at the arc's start; the last step lands
    // on the end angle with the end radius.
    for (int i = 1; i <= n; ++i) {
        const double a = a0 + i * d / n;
        const double r = r0 + i * (r1 - r0) / n;
        path->lineTo(cx + r * std::cos(a), cy + r * std::sin(a));
    }
}

void NCView::drawArcX(QPainter &painter, Show2DCmd *rec)
{
    drawArcLines(painter, rec, 1.0);
}

// Draws in coordinates multiplied by drawScale, where drawArcX() uses them as they are.
void NCView::drawArc(QPainter &painter, Show2DCmd *rec)
{
    drawArcLines(painter, rec, drawScale);
}

void NCView::drawArcLines(QPainter &painter, Show2DCmd *rec, double factor)
{
    if (!painter.isActive())
        return;
    const double a0 = rec->getStartAn();
    const double d = CalcDelta(a0, rec->getEndAn(), rec->dir, false);
    const double r0 = rec->getSRadius1() * factor;
    const double r1 = std::hypot(rec->x1 - rec->cx, rec->y1 - rec->cy) * factor;
    const double cx = rec->cx * factor;
    const double cy = rec->cy * factor;
    // The radii are already scaled here, so a larger scale gives more pieces, up to 90 a turn and
    // at least 16 in all. A scaled radius of 20 gives 60 for a full circle.
    const int n = qMax(16, iround(std::fabs(qMin(3 * (r0 + r1) / 2, 90.0) * d / TwoPi)));
    // The first piece starts at the record's own start point, not at one worked out from the
    // angle, so it meets the line before it without a gap.
    QPointF previous(rec->x0 * factor, rec->y0 * factor);
    for (int i = 1; i <= n; ++i) {
        const double a = a0 + i * d / n;
        const double r = r0 + i * (r1 - r0) / n;
        const QPointF p(cx + r * std::cos(a), cy + r * std::sin(a));
        painter.drawLine(previous, p);
        previous = p;
    }
}

// The extents are kept as least x, least y, greatest x, greatest y. They only widen here, so a new
// drawing needs them reset first.
void NCView::addExtent(double x, double y)
{
    extents[0] = qMin(extents[0], x);
    extents[1] = qMin(extents[1], y);
    extents[2] = qMax(extents[2], x);
    extents[3] = qMax(extents[3], y);
}

// Widens the extents by the record's end point, and for arcs by the axis points passed as well.
// Rapids and G codes add nothing; technology records count only while showTech is set.
void NCView::add2Area(QCmdRec *rec)
{
    switch (rec->code) {
    case QCmdRec::CodeLine:
        addExtent(rec->end.x, rec->end.y);
        break;
    case QCmdRec::CodeArc:
        addExtent(rec->end.x, rec->end.y);
        Check2D_Arc_Rect(rec);
        break;
    case QCmdRec::CodeTechnology:
        if (rec->state.processCode != 0 && showTech)
            addExtent(rec->end.x, rec->end.y);
        break;
    default:
        break;
    }
}

// An arc reaches furthest at its ends or where it crosses an axis direction from its centre. This
// adds the crossings only; the ends are the caller's task.
void NCView::addArcExtremes(double cx, double cy, double r, double a0, double a1, int dir,
                            bool closed)
{
    // A closed arc has equal start and end angles, which do not tell a full turn from none, so the
    // full turn is set directly.
    const double d = closed ? dir * TwoPi : CalcDelta(a0, a1, dir, false);
    const int qs = quadrant(a0);
    const int qe = quadrant(a1);
    // With both ends in one quadrant the sweep is either under a quarter turn (1.57) or over three
    // quarters (4.71). The limit of 2 tells them apart: the short arc crosses no axis, the long
    // one all four.
    if (qs == qe && std::fabs(d) < 2)
        return;
    const bool rotate = rotateOption();
    auto add = [&](int k) {
        // Entry k is the direction where quadrant k ends: 90 degrees for 0, 180 for 1, 270 for 2
        // and 0 for 3.
        static const double dx[4] = {0, -1, 0, 1};
        static const double dy[4] = {1, 0, -1, 0};
        double x = cx + dx[k] * r;
        double y = cy + dy[k] * r;
        if (rotate)
            rotateQuarter(x, y);
        addExtent(x, y);
    };
    int k = qs;
    if (d > 0) {
        // From 45 to 200 degrees, quadrant 0 to 2, this adds the points at 90 and 180. The test
        // comes last so that an arc ending in its starting quadrant still goes all the way round.
        do {
            add(k);
            k = (k + 1) & 3;
        } while (k != qe);
    } else {
        do {
            // Going backwards, the quadrant is left through the end of the one before it, so k is
            // lowered before the point is added. From 200 to 45 degrees this gives 180, then 90.
            k = (k - 1) & 3;
            add(k);
        } while (k != qe);
    }
}

void NCView::Check2D_Arc_Rect(QCmdRec *rec)
{
    double a0 = 0;
    double a1 = 0;
    planeAngles(rec, a0, a1);
    // Only X and Y are compared, so a helix that ends above its start counts as a full circle.
    const bool closed =
        std::fabs(rec->end.x - rec->start.x) + std::fabs(rec->end.y - rec->start.y) < 1e-9;
    addArcExtremes(rec->center.x, rec->center.y, rec->getSRadius1(), a0, a1, rec->arcDir,
                   closed);
}

// The same check for a display record. Its coordinates must not have had the quarter turn yet,
// because addArcExtremes() applies it to the points it adds.
void NCView::Check2D_Arc_Rect(Show2DCmd *rec)
{
    const bool closed = std::fabs(rec->x1 - rec->x0) + std::fabs(rec->y1 - rec->y0) < 1e-9;
    addArcExtremes(rec->cx, rec->cy, rec->getSRadius1(), rec->getStartAn(), rec->getEndAn(),
                   rec->dir, closed);
}
