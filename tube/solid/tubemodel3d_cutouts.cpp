/*
 * Turns one cutout record into tool solids and cuts them from the tube, or draws a line on its
 * surface. addCutout steps through the repetitions of an array and calls addCutout1 with the
 * position of each. addCutout1 derives the tool's reach from the section size, builds the tool
 * upright at (x, y), places it with one combined transformation and passes it to showTool and
 * cutTool. Lines and custom outlines branch off to drawLine and addCustomCutout1, which do their
 * own placing.
 */
#include <tube/solid/tubemodel3d.h>

#include <core/tubesettings.h>
#include <tube/model/cutout_configuration_t.h>
#include <tube/model/kpart3d.h>
#include <tube/model/tubelogging.h>
#include <tube/solid/tubedisplaysink.h>
#include <tube/solid/tubesizes.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>
#include <gp.hxx>
#include <gp_Ax1.hxx>
#include <gp_Ax2.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>

namespace {

constexpr double radian = M_PI / 180.0;

// A tool's sizes below this make no tool: the modelling library cannot build it.
constexpr double minToolSize = 1e-7;

// The most segments of a line cutout's helix.
constexpr double maxLineSegments = 36000.0;

// The outline has to be closed and planar; the solid starts at the height the outline was drawn at
// and grows along +Z.
TopoDS_Shape sweptUp(const TopoDS_Wire &outline, double length)
{
    const TopoDS_Face face = BRepBuilderAPI_MakeFace(outline, Standard_False).Face();
    return BRepPrimAPI_MakePrism(face, gp_Vec(0.0, 0.0, length), Standard_False, Standard_True)
        .Shape();
}

} // namespace

// The first instance stands at the record's own position and the offsets add up from there:
// positionX 100, offsetX 50 and arrayNumber 3 give x = 100, 150 and 200. Without an array, or with
// a count below 2, there is one instance.
void TubeModel3D::addCutout(TopoDS_Shape &shape, cutout_configuration_t *cfg)
{
    if (!cfg)
        return;
    double x = cfg->positionX;
    double y = cfg->distanceFromCenter;
    double p = cfg->positionAngle;
    const int instances = cfg->array != 0 && cfg->arrayNumber > 1 ? cfg->arrayNumber : 1;
    for (int i = 0; i < instances; ++i) {
        addCutout1(shape, cfg, x, y, p);
        x += cfg->offsetX;
        y += cfg->offsetY;
        p += cfg->arrayAngle;
    }
}

void TubeModel3D::addCutout1(TopoDS_Shape &shape, cutout_configuration_t *cfg, double x,
                             double y, double p)
{
    const KPart3d &part = *tubePart;
    const int kind = part.tubeType;
    double S = 0.0;
    if (kind == 0) {
        S = part.diameter;
    } else if (kind == 1 || kind == 3 || kind == 4 || kind == 6) {
        S = std::max(part.width, part.height);
    } else {
        qCWarning(lcTube) << "ADD_CUTOUT:: UNKNOWN TUBE TYPE::" << kind;
        return;
    }
    if (wildTubeSize({S, x, y, p, cfg->diameter, cfg->width, cfg->height, cfg->cornerRadius,
                      cfg->depthValue, cfg->rotationAngle, cfg->connectionAngle, cfg->lengthX})) {
        qCWarning(lcTube) << "ADD_CUTOUT::SIZE_OUT_OF_RANGE";
        return;
    }
    // A connection angle of 90 degrees is an upright tool; 120 gives a lean of 30, which tips its
    // top toward +X.
    const double lean = cfg->connectionAngle - 90.0;
    // 0.8 * S clears the section: its corner lies at most 0.707 * S from the axis, half the
    // diagonal of a square of side S. A leaning tool needs more length for the same height, so
    // with S = 100 and a connection angle of 45 the reach is 80 / 0.707 = 113. The cap of 2.4 * S
    // takes over beyond a lean of about 70.5 degrees, where the cosine falls below a third.
    double h = 0.8 * S;
    if (std::fabs(lean) > 5.0)
        h = std::min(2.4 * S, 0.8 * S / std::fabs(std::cos(lean * radian)));
    // A through cut runs from -h to h and opens both walls. Otherwise the tool starts at
    // depthValue above the axis and goes up by h: with S = 100 and depthValue 10 it spans 10 to
    // 90.
    const bool through = cfg->depth == 1;
    const double z0 = through ? -h : cfg->depthValue;
    const double length = through ? 2.0 * h : h;

    const double w = cfg->width;
    const double t = cfg->height;
    TopoDS_Shape tool;
    switch (cfg->type) {
    case 0:
        // Written as a negated >= so that NaN, for which each comparison is false, also ends here
        // without a tool.
        if (!(cfg->diameter / 2.0 >= minToolSize && length >= minToolSize))
            return;
        tool = BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(x, y, z0), gp::DZ()), cfg->diameter / 2.0,
                                        length)
                   .Shape();
        break;
    case 1: {
        if (!(w >= minToolSize && t >= minToolSize && length >= minToolSize))
            return;
        BRepBuilderAPI_MakePolygon outline(
            gp_Pnt(x - w / 2.0, y - t / 2.0, z0), gp_Pnt(x - w / 2.0, y + t / 2.0, z0),
            gp_Pnt(x + w / 2.0, y + t / 2.0, z0), gp_Pnt(x + w / 2.0, y - t / 2.0, z0),
            Standard_True);
        tool = sweptUp(outline.Wire(), length);
        break;
    }
    case 2: {
        if (!(w >= minToolSize && t >= minToolSize && length >= minToolSize))
            return;
        // The radius is held down so that a straight piece of at least 0.001 stays between two
        // arcs. With w = 10, t = 6 and a radius of 8 it becomes 4.9995 and then 2.9995. A side
        // under 0.001 makes it negative, and the outline is then drawn with sharp corners.
        double r = cfg->cornerRadius;
        if (2.0 * r > w - 0.001)
            r = (w - 0.001) / 2.0;
        if (2.0 * r > t - 0.001)
            r = (t - 0.001) / 2.0;
        const double x1 = x - w / 2.0;
        const double x2 = x + w / 2.0;
        const double y1 = y - t / 2.0;
        const double y2 = y + t / 2.0;
        // The middle of a quarter arc lies (1 - 1/sqrt(2)) * r in from both sides of the corner;
        // for r = 10 that is 2.92893. The arcs use it as their third point.
        const double b = 0.292893 * r;
        const bool arcs = r > 0.0;
        const double rr = arcs ? r : 0.0;
        BRepBuilderAPI_MakeWire outline;
        auto line = [&](double xa, double ya, double xb, double yb) {
            if (std::hypot(xb - xa, yb - ya) >= minToolSize)
                outline.Add(
                    BRepBuilderAPI_MakeEdge(gp_Pnt(xa, ya, z0), gp_Pnt(xb, yb, z0)).Edge());
        };
        auto arc = [&](double xa, double ya, double xv, double yv, double xb, double yb) {
            if (arcs)
                outline.Add(BRepBuilderAPI_MakeEdge(
                                GC_MakeArcOfCircle(gp_Pnt(xa, ya, z0), gp_Pnt(xv, yv, z0),
                                                   gp_Pnt(xb, yb, z0))
                                    .Value())
                                .Edge());
        };
        // The pieces run clockwise from the top left, and a piece begins where the one before it
        // ended, since the wire builder joins an edge to what is already there.
        line(x1 + rr, y2, x2 - rr, y2);
        arc(x2 - rr, y2, x2 - b, y2 - b, x2, y2 - rr);
        line(x2, y2 - rr, x2, y1 + rr);
        arc(x2, y1 + rr, x2 - b, y1 + b, x2 - rr, y1);
        line(x2 - rr, y1, x1 + rr, y1);
        arc(x1 + rr, y1, x1 + b, y1 + b, x1, y1 + rr);
        line(x1, y1 + rr, x1, y2 - rr);
        arc(x1, y2 - rr, x1 + b, y2 - b, x1 + rr, y2);
        tool = sweptUp(outline.Wire(), length);
        break;
    }
    // Both cases return early: a line removes nothing from the solid, and custom outlines must not
    // go through the transformation below a second time. The extra 0.001 keeps the line just clear
    // of the surface.
    case 3: drawLine(*cfg, x, y, p, S / 2.0 + 0.001); return;
    case 4: addCustomCutout1(shape, cfg, x, y, p, length); return;
    default: qCWarning(lcTube) << "ERROR:UNKNOWN_CUTOUT:" << cfg->type; return;
    }
    // Turned about its own vertical, leaned along the tube, turned about the tube axis.
    gp_Trsf place;
    // The outline already stands at (x, y), so the pivots carry x, and the turn also y. Leaning
    // about the point of the tube axis at x keeps the tool crossing the axis plane there.
    place.SetRotation(gp_Ax1(gp_Pnt(x, 0.0, 0.0), gp::DX()), p * radian);
    gp_Trsf lean_;
    lean_.SetRotation(gp_Ax1(gp_Pnt(x, 0.0, 0.0), gp::DY()), lean * radian);
    gp_Trsf turn;
    turn.SetRotation(gp_Ax1(gp_Pnt(x, y, 0.0), gp::DZ()), cfg->rotationAngle * radian);
    place.Multiply(lean_);
    place.Multiply(turn);
    tool = BRepBuilderAPI_Transform(tool, place, Standard_False).Shape();
    showTool(tool, 502, 0.9);
    cutTool(shape, tool, QStringLiteral("cutout"));
}

// Shows the line through the sink and leaves the solid untouched. It draws on round tubes alone;
// kind 1 returns without a message, other kinds with a warning.
void TubeModel3D::drawLine(const cutout_configuration_t &cfg, double x, double y, double p,
                           double r0)
{
    const int kind = tubePart->tubeType;
    if (kind != 0) {
        if (kind != 1)
            qCWarning(lcTube) << "ADD_CUTOUT:: UNKNOWN TUBE TYPE::" << kind;
        return;
    }
    const double turn = cfg.rotationAngle;
    BRepBuilderAPI_MakeWire wire;
    gp_Pnt last(x, y, r0);
    // Steps too short for an edge are skipped, and last then stays put, so the next edge still
    // joins on.
    auto lineTo = [&](const gp_Pnt &next) {
        if (last.Distance(next) < minToolSize)
            return;
        wire.Add(BRepBuilderAPI_MakeEdge(last, next).Edge());
        last = next;
    };
    if (std::fabs(turn) < 0.001) {
        lineTo(gp_Pnt(x + cfg.lengthX, y, r0));
    } else {
        // A helix of one straight segment per whole degree of the turn, up to a hundred turns.
        const int n = std::max(1, static_cast<int>(std::min(std::fabs(turn), maxLineSegments)));
        for (int i = 1; i <= n; ++i) {
            const double phi = turn * i / n * radian;
            lineTo(gp_Pnt(x + cfg.lengthX * i / n, r0 * std::sin(phi), r0 * std::cos(phi)));
        }
    }
    // A wire without edges is not done, so a line with neither length nor turn ends here.
    if (!wire.IsDone() || !sink)
        return;
    TubeDisplayStyle style;
    style.colour = Quantity_NOC_BLACK;
    style.displayMode = 1;
    style.lineWidth = 6.0;
    sink->displayShape(rotateShape(wire.Wire(), gp_Ax1(gp::Origin(), gp::DX()), p * radian),
                       style);
}
