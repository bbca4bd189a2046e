/*
 * Lays contours out flat and has the CAM model place a lead on them, which stays in flat
 * coordinates for the G-code writers. Each run refills flatContour from the segment starts,
 * rebuilds its polyline and only then asks for the lead. Round tubes are unrolled, rectangular
 * ones unfolded and single faces taken as they are. Rectangular ends do without the CAM model,
 * since their sort methods set the lead themselves.
 */
#include <tube/model/kontour3d.h>

#include <cam/kcontour.h>
#include <core/planegeometry.h>
#include <tube/model/rectsection.h>
#include <tube/model/tubelogging.h>

#include <cmath>

namespace
{

// The length of the lead handed to the CAM model; it shortens it where it does not fit.
constexpr double TubeLeadLength = 0.2;

} // namespace

void Kontour3d::checkRoundEndCCW(int side)
{
    turnEndLoop(tubeShape == 1 ? outline : segments, side);
}

void Kontour3d::fillRoundFlat()
{
    double previous = 0.0;
    bool first = true;
    for (const KSegment3d &segment : qAsConst(segments)) {
        const ZelXPoint &p = segment.start;
        double theta = -CalcAngle(p.y, p.z);
        if (!first) {
            // Keeps the unrolled line in one piece where the angle jumps: after a theta of -6.2, a
            // raw -0.1 becomes about -6.38. At most one turn is added or taken.
            if (theta - previous > M_PI)
                theta -= 2.0 * M_PI;
            else if (previous - theta > M_PI)
                theta += 2.0 * M_PI;
        }
        first = false;
        previous = theta;
        const double rho = std::sqrt(p.y * p.y + p.z * p.z);
        flatContour->appendVertex(cavc_vertex{p.x, theta * rho, 0.0});
        // Ends as the radius of the last start. printRoundLeadIn() rolls the lead up with it,
        // which fits as long as the starts share one radius.
        unrollRadius = rho;
    }
}

void Kontour3d::fillFlatContour()
{
    if (!flatContour)
        flatContour = std::make_unique<KContour>(true);
    flatContour->vertices.clear();
    if (surface == 0 || surface == 1) {
        if (tubeShape == 1) {
            const double b = tubeWidth / 2 + cutHeight;
            const double c = tubeHeight / 2 + cutHeight;
            const double r = cornerRadius + cutHeight;
            int section = 1000;
            double last = 0.0;
            for (const KSegment3d &segment : qAsConst(outline)) {
                const ZelXPoint &p = segment.start;
                const double y = unfoldRect(p.y, p.z, b, c, r, section, last);
                flatContour->appendVertex(cavc_vertex{p.x, y, 0.0});
            }
        } else {
            fillRoundFlat();
        }
    } else if (surface >= 2 && surface <= 4) {
        for (const KSegment3d &segment : qAsConst(segments)) {
            const ZelXPoint &p = segment.start;
            // printHBeamLeadIn() undoes this mapping for surfaces 2 and 3, so the signs have to
            // agree in both places.
            const double y = surface == 2 ? p.z : surface == 3 ? -p.z : p.y;
            flatContour->appendVertex(cavc_vertex{p.x, y, 0.0});
        }
    }
    flatContour->remake_pline();
}

void Kontour3d::makeLContour()
{
    fillFlatContour();
    // Fewer than two vertices give the CAM model nothing to place a lead on; the lead stays.
    if (flatContour->vertices.size() >= 2) {
        flatContour->updateTubeIntLead(&lead, TubeLeadLength);
        lead.updateLead();
    }
    if (flatContour->vertices.isEmpty())
        qCDebug(lcTube) << ">>>INT==LEAD==ERROR::LContour EMPTY==" << surface;
}

void Kontour3d::makeRoundEndLead(int side)
{
    // Sorting comes before unrolling, because the first segment gives the first flat vertex.
    if (closed) {
        if (side == 1)
            sortLeftFirst();
        else
            sortRightFirst();
    }
    if (!flatContour)
        flatContour = std::make_unique<KContour>(true);
    flatContour->vertices.clear();
    if (surface == 0 || surface == 1)
        fillRoundFlat();
    flatContour->remake_pline();
    if (flatContour->vertices.size() >= 2) {
        flatContour->updateTubeEndLead(&lead, TubeLeadLength, side != 0);
        lead.updateLead();
    }
}

void Kontour3d::makeRectEndLead(int side)
{
    if (side == 1) {
        if (closed)
            sortRectLeftFirst();
    } else {
        sortRectRightFirst();
    }
}
