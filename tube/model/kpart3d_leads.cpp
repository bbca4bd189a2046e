/*
 * Prepares the leads of a tube part and turns them into straight 3D edges. round4leads, rect4leads
 * and h4leads settle the cutting direction first, then call makeLContour on the cutouts; the round
 * and rectangular variants go on to the two end contours. makeLeadEdges changes no contour: it
 * draws what the leads hold at that moment, so it belongs after them. Flat lead points are mapped
 * onto the section raised by the cut height, by a helper that depends on the profile.
 */
#include <tube/model/kpart3d.h>

#include <core/tubesettings.h>
#include <tube/model/rectsection.h>
#include <tube/model/tubelogging.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <TopoDS_Edge.hxx>
#include <gp_Pnt.hxx>

#include <cmath>

bool isValidDistance(const gp_Pnt &a, const gp_Pnt &b)
{
    // The lower bound keeps coincident points away from MakeEdge, whose Edge() throws when no line
    // could be built. A NaN distance fails both comparisons and is rejected too.
    const double d = a.Distance(b);
    return d > 0.001 && d < 10000.0;
}

namespace
{

void appendLeadEdge(QVector<TopoDS_Edge> &edges, const gp_Pnt &p, const gp_Pnt &q)
{
    if (isValidDistance(p, q))
        edges.append(BRepBuilderAPI_MakeEdge(p, q).Edge());
}

// A flat point of a round-tube contour unrolled on radius rho, on the torch circle R.
gp_Pnt roundLeadPoint(double x, double y, double rho, double R)
{
    // The angle comes from the unroll radius and the position from R, so a point keeps its place
    // around the tube when raised. With rho 50, y = -78.54 gives pi/2, the point (x, 0, R).
    const double angle = rho != 0.0 ? -y / rho : 0.0;
    return gp_Pnt(x, R * std::cos(angle), R * std::sin(angle));
}

void appendRoundLead(QVector<TopoDS_Edge> &edges, const Kontour3d &contour, double R)
{
    const KLead &lead = contour.lead;
    // The edge is the straight chord between the lead's points 0 and 2; it does not follow the
    // curve of the tube.
    appendLeadEdge(edges, roundLeadPoint(lead.x0, lead.y0, contour.unrollRadius, R),
                   roundLeadPoint(lead.x2, lead.y2, contour.unrollRadius, R));
}

gp_Pnt rectLeadPoint(const Kontour3d &contour, double x, double Y)
{
    double y = 0.0, z = 0.0;
    // Half width, half height and corner radius grow together, so the straight sides keep their
    // length and only the corner arcs get longer. Half width 50, radius 5 and cut height 2 give 52
    // and 7, still 45 straight. Y is therefore measured along the raised outline.
    foldRect(Y, contour.tubeWidth / 2 + contour.cutHeight, contour.tubeHeight / 2 + contour.cutHeight,
             contour.cornerRadius + contour.cutHeight, y, z);
    return gp_Pnt(x, y, z);
}

void appendRectEndLead(QVector<TopoDS_Edge> &edges, const Kontour3d &contour)
{
    if (contour.outline.isEmpty())
        return;
    // Y and Z come from the first outline point, so the lead runs parallel to the tube axis and
    // its place depends on how the outline was sorted.
    const ZelXPoint &s = contour.outline.first().start;
    appendLeadEdge(edges, gp_Pnt(contour.lead.x0, s.y, s.z), gp_Pnt(contour.lead.x2, s.y, s.z));
}

} // namespace

void KPart3d::round4leads()
{
    checkCutoutsCCW();
    for (Kontour3d &contour : cutoutContours)
        contour.makeLContour();
    Kontour3d *left = leftEnd();
    left->checkRoundEndCCW(1);
    left->makeRoundEndLead(0);
    Kontour3d *right = rightEnd();
    right->checkRoundEndCCW(0);
    right->makeRoundEndLead(1);
}

void KPart3d::rect4leads()
{
    checkCutoutsCCW();
    for (Kontour3d &contour : cutoutContours)
        contour.makeLContour();
    Kontour3d *left = leftEnd();
    left->checkRoundEndCCW(1);
    // The sort has to precede makeRectEndLead, because appendRectEndLead later takes the first
    // outline segment as the lead's position.
    left->sortRectRightFirst();
    Kontour3d *right = rightEnd();
    right->checkRoundEndCCW(0);
    right->sortRectLeftFirst();
    left->makeRectEndLead(0);
    right->makeRectEndLead(1);
}

void KPart3d::h4leads()
{
    checkCutoutsCCW();
    for (Kontour3d &contour : cutoutContours)
        contour.makeLContour();
}

void KPart3d::makeLeadEdges(QVector<TopoDS_Edge> &edges)
{
    const double h = cad3d_settings.cutheight;
    const double R = effectiveDiameter() / 2 + h;
    const double g = effectiveWidth() / 2 + h;
    for (const Kontour3d &contour : qAsConst(cutoutContours)) {
        const KLead &lead = contour.lead;
        switch (tubeType) {
        case 0:
            if (contour.surface == contour.config.contourBase)
                appendRoundLead(edges, contour, R);
            break;
        case 1:
            if (contour.surface == contour.config.contourBase)
                appendLeadEdge(edges, rectLeadPoint(contour, lead.x0, lead.y0),
                               rectLeadPoint(contour, lead.x2, lead.y2));
            break;
        case 3:
        case 4:
        case 6:
        case 7: {
            const double top = (tubeType == 6 || tubeType == 7)
                                   ? effectiveHalfWebThickness() + h
                                   : effectiveHeight() / 2 + h;
            const auto map = [&](double x, double y) {
                return contour.surface == 2   ? gp_Pnt(x, -g, y)
                       : contour.surface == 3 ? gp_Pnt(x, g, -y)
                                              : gp_Pnt(x, y, top);
            };
            // Without this check map would put any other surface on the top face. The break leaves
            // only the switch, and the loop goes on with the next contour.
            if (contour.surface < 2 || contour.surface > 4) {
                qCDebug(lcTube) << "UNKNOWN_HBEAM_SURFACE==" << contour.surface;
                break;
            }
            appendLeadEdge(edges, map(lead.x0, lead.y0), map(lead.x2, lead.y2));
            break;
        }
        default:
            break;
        }
    }
    if (tubeType == 0) {
        appendRoundLead(edges, *leftEnd(), R);
        appendRoundLead(edges, *rightEnd(), R);
    } else if (tubeType == 1) {
        const KLead &lead = leftEnd()->lead;
        qCDebug(lcTube) << "SHOW==LEAD==" << lead.x0 << lead.y0 << lead.x2 << lead.y2;
        appendRectEndLead(edges, *leftEnd());
        appendRectEndLead(edges, *rightEnd());
    }
}
