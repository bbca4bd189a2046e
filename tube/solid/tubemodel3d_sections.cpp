/*
 * Builds the outlines of the tube and beam sections, each a closed wire in the plane X = 0 with
 * its sizes laid out along Y and Z. A make function turns the sizes into corner points and hands
 * them, in walking order, to a SectionWire, which adds an edge from the last end point to the next
 * and finally closes the loop. Sections with straight sides only go through polygonWire. The order
 * of the calls is the outline itself, so moving a step changes the shape. All sections but the
 * channel's are centred on the origin by their overall sizes.
 */
#include <tube/solid/tubemodel3d.h>

#include <tube/model/aiscangle_t.h>
#include <tube/model/aiscchannel_t.h>
#include <tube/model/aiscw_t.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Pnt.hxx>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

// Shorter straight edges (and arcs whose ends lie this close) are left out of a section.
constexpr double minEdgeLength = 1e-7;

// Chains the edges of one section in the plane X = 0: lines from the last end point, arcs
// through a middle point, the wire closed by a line back to the start.
class SectionWire
{
public:
    SectionWire(double y, double z) : first(0.0, y, z), last(first) {}

    void line(double y, double z) { lineTo(gp_Pnt(0.0, y, z)); }

    void arc(double viaY, double viaZ, double y, double z)
    {
        const gp_Pnt end(0.0, y, z);
        // A zero radius brings both ends together, as r = 0 does in makeRoundedRectWire; no circle
        // can be laid through such points, so the corner stays sharp.
        if (last.Distance(end) < minEdgeLength)
            return;
        const Handle(Geom_TrimmedCurve) curve =
            GC_MakeArcOfCircle(last, gp_Pnt(0.0, viaY, viaZ), end).Value();
        wire.Add(BRepBuilderAPI_MakeEdge(curve).Edge());
        last = end;
    }

    TopoDS_Wire close()
    {
        lineTo(first);
        return wire.Wire();
    }

private:
    void lineTo(const gp_Pnt &end)
    {
        // A skipped edge leaves `last` where it was, so the next edge starts from the last point
        // really used and the chain has no gap.
        if (last.Distance(end) < minEdgeLength)
            return;
        wire.Add(BRepBuilderAPI_MakeEdge(last, end).Edge());
        last = end;
    }

    BRepBuilderAPI_MakeWire wire;
    // Must stay declared before `last`: members are initialised in declaration order, and the
    // constructor copies `last` from this one.
    const gp_Pnt first;
    gp_Pnt last;
};

// Closes the chain of straight edges through the points (y, z) in order.
TopoDS_Wire polygonWire(std::initializer_list<std::pair<double, double>> points)
{
    // The first point is only the start, so the list must hold at least one; it need not be
    // repeated at the end.
    const auto *point = points.begin();
    SectionWire section(point->first, point->second);
    for (++point; point != points.end(); ++point)
        section.line(point->first, point->second);
    return section.close();
}

} // namespace

TopoDS_Wire TubeModel3D::makeRoundedRectWire(double w, double h, double r)
{
    // Limited to half the shorter side, where the arcs meet and the straight pieces between them
    // shrink to nothing and are skipped.
    const double rr = std::max(0.0, std::min(r, std::min(w, h) / 2.0));
    // The middle of a quarter circle lies (1 - 1/sqrt(2)) * rr in from both sides: with w = 4, h =
    // 2, r = 0.5 the first arc passes (1.854, 0.854) on its way from (1.5, 1) to (2, 0.5).
    const double b = 0.292893 * rr;
    const double y = w / 2.0;
    const double z = h / 2.0;
    SectionWire section(-y + rr, z);
    section.line(y - rr, z);
    section.arc(y - b, z - b, y, z - rr);
    section.line(y, -z + rr);
    section.arc(y - b, -z + b, y - rr, -z);
    section.line(-y + rr, -z);
    section.arc(-y + b, -z + b, -y, -z + rr);
    section.line(-y, z - rr);
    section.arc(-y + b, z - b, -y + rr, z);
    return section.close();
}

TopoDS_Wire TubeModel3D::makeHWire(AiscW_t shape)
{
    const double y = shape.d / 2.0;
    const double z = shape.bf / 2.0;
    const double tf = shape.tf;
    const double k = shape.k1;
    const double u = shape.tw / 2.0;
    // Radius of the flange tips. f + g = tf holds in both cases, so each tip arc ends exactly on
    // the flange's inner face: tf = 0.5 gives g = 0.1 and f = 0.4, tf = 0.06 gives 0.03 for both.
    const double g = tf >= 0.1 ? 0.1 : tf / 2.0;
    const double f = tf >= 0.1 ? tf - 0.1 : tf / 2.0;
    // The middles of the last three arcs use 0.297 where the others use 0.293; each arc is
    // still the circle through its three points.
    SectionWire section(-y, -z);
    section.line(-y, z);
    section.line(-y + f, z);
    section.arc(-y + f + 0.707 * g, z - 0.293 * g, -y + tf, z - g);
    section.line(-y + tf, u + k);
    section.arc(-y + tf + 0.293 * k, u + 0.293 * k, -y + tf + k, u);
    section.line(y - tf - k, u);
    section.arc(y - tf - 0.293 * k, u + 0.293 * k, y - tf, u + k);
    section.line(y - tf, z - g);
    section.arc(y - tf + 0.293 * g, z - 0.293 * g, y - tf + g, z);
    section.line(y, z);
    section.line(y, -z);
    section.line(y - f, -z);
    section.arc(y - f - 0.707 * g, -z + 0.293 * g, y - tf, -z + g);
    section.line(y - tf, -u - k);
    section.arc(y - tf - 0.293 * k, -u - 0.297 * k, y - tf - k, -u);
    section.line(-y + tf + k, -u);
    section.arc(-y + tf + 0.293 * k, -u - 0.297 * k, -y + tf, -u - k);
    section.line(-y + tf, -z + g);
    section.arc(-y + tf - 0.297 * g, -z + 0.293 * g, -y + f, -z);
    return section.close();
}

TopoDS_Wire TubeModel3D::makeAngleWire(AiscAngle_t shape)
{
    const double y = shape.leg_long / 2.0;
    const double z = shape.leg_short / 2.0;
    const double t = shape.thickness;
    const double r = shape.thickness_decimal;
    // Half the thickness rounds the inner edge of each leg's end: the arc starts f below the outer
    // face and ends at t = 2f, on the inner face.
    const double f = t / 2.0;
    SectionWire section(-y, -z);
    section.line(-y, z);
    section.line(y, z);
    section.line(y, z - f);
    section.arc(y - 0.297 * f, z - f - 0.707 * f, y - f, z - t);
    section.line(-y + t + r, z - t);
    section.arc(-y + t + r - 0.707 * r, z - t - 0.297 * r, -y + t, z - t - r);
    section.line(-y + t, -z + f);
    section.arc(-y + t - 0.297 * f, -z + f - 0.707 * f, -y + f, -z);
    return section.close();
}

TopoDS_Wire TubeModel3D::makeChannelWire(AiscChannel_t shape)
{
    const double D = shape.d;
    const double B = shape.bf;
    const double tw = shape.tw;
    const double tf = shape.tf;
    const double r = shape.x;
    // Keeping g below tf makes the flanges thicken towards the web: g at the tip and 2 * tf - g at
    // the fillet, tf on average. With tf = 0.5 and g = 0.2 that is 0.2 and 0.8.
    const double g = std::min({0.9 * (B - tw) / 2.0, 0.9 * tf, r});
    const double s = g / std::sqrt(2.0);
    const double q = r / std::sqrt(2.0);
    // The section starts at the origin and fills 0..B in Y and 0..D in Z, with the web along Y =
    // 0; addCBeam moves it to the centre.
    SectionWire section(0.0, 0.0);
    section.line(0.0, D);
    section.line(B, D);
    section.arc(B - g + s, D - s, B - g, D - g);
    section.line(tw + r, D - 2.0 * tf + g);
    section.arc(tw + r - q, D - 2.0 * tf + g - r + q, tw, D - 2.0 * tf + g - r);
    section.line(tw, 2.0 * tf - g + r);
    section.arc(tw + r - q, 2.0 * tf - g + r - q, tw + r, 2.0 * tf - g);
    section.line(B - g, g);
    section.arc(B - g + s, s, B, 0.0);
    return section.close();
}

TopoDS_Wire TubeModel3D::makeTWire(double w, double h, double t)
{
    return polygonWire({{-w / 2.0, h / 2.0},
                        {w / 2.0, h / 2.0},
                        {w / 2.0, h / 2.0 - t},
                        {t / 2.0, h / 2.0 - t},
                        {t / 2.0, -h / 2.0},
                        {-t / 2.0, -h / 2.0},
                        {-t / 2.0, h / 2.0 - t},
                        {-w / 2.0, h / 2.0 - t}});
}

// The web lies along the bottom and both flanges rise from it, open towards +Z; t must stay below
// w / 2 to leave a gap.
TopoDS_Wire TubeModel3D::makeCWire(double w, double h, double t)
{
    return polygonWire({{-w / 2.0, -h / 2.0},
                        {-w / 2.0, h / 2.0},
                        {-w / 2.0 + t, h / 2.0},
                        {-w / 2.0 + t, -h / 2.0 + t},
                        {w / 2.0 - t, -h / 2.0 + t},
                        {w / 2.0 - t, h / 2.0},
                        {w / 2.0, h / 2.0},
                        {w / 2.0, -h / 2.0}});
}

TopoDS_Wire TubeModel3D::makeLWire(double w, double h, double t)
{
    return polygonWire({{-w / 2.0, -h / 2.0},
                        {-w / 2.0, h / 2.0},
                        {-w / 2.0 + t, h / 2.0},
                        {-w / 2.0 + t, -h / 2.0 + t},
                        {w / 2.0, -h / 2.0 + t},
                        {w / 2.0, -h / 2.0}});
}
