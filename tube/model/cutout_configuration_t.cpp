/*
 * Matches contours to the wall openings of a cutout by nearness. Contours are offered one at a
 * time through the two public checks, and each slot keeps the best one so far. fillItself belongs
 * after the last offer, because a contour displaced later would keep the configuration it was
 * given.
 */
#include <tube/model/cutout_configuration_t.h>

#include <tube/model/kontour3d.h>
#include <tube/model/tubelogging.h>

#include <algorithm>
#include <cmath>

void cutout_configuration_t::fillItself()
{
    for (const cutout2cfg_t &entry : qAsConst(cutouts)) {
        // setConfig copies this record, so later changes to it don't reach the contour unless this
        // runs again.
        if (entry.firstKontour)
            entry.firstKontour->setConfig(this);
        if (entry.secondKontour)
            entry.secondKontour->setConfig(this);
    }
}

void cutout_configuration_t::checkCutout4Round(Kontour3d *contour, double x, double y,
                                               double z, double angle, int index)
{
    if (index < 0 || index >= cutouts.size()) {
        qCDebug(lcTube) << "ERROR::checkCutout4Round()::WORNG_IDX" << index << "of"
                        << cutouts.size();
        return;
    }
    checkCutout(contour, x, y, z, angle, index);
}

void cutout_configuration_t::checkCutout4Rect(Kontour3d *contour, double x, double y, double z,
                                              double angle, int index)
{
    if (index < 0 || index >= cutouts.size())
        return;
    checkCutout(contour, x, y, z, angle, index);
}

void cutout_configuration_t::checkCutout(Kontour3d *contour, double x, double y, double z,
                                         double angle, int index)
{
    if (!contour)
        return;
    if (std::fabs(angle) > 0.01) {
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        // The old y is still needed for z, hence the temporary. A quarter turn takes (y, z) = (0,
        // 2) to (-2, 0), the -Y side.
        const double turnedY = c * y - s * z;
        z = s * y + c * z;
        y = turnedY;
    }
    const double dx = std::fabs(contour->centroid.x - x);
    const double dy = std::fabs(contour->centroid.y - y);
    const double dz = std::fabs(contour->centroid.z - z);
    const double total = dx + dy + dz;
    // Drops the larger of dy and dz: offsets 0.1, 0.2 and 3 give a total of 3.3 and a partial of
    // 0.3.
    const double partial = std::min(dx + dy, dx + dz);

    cutout2cfg_t &entry = cutouts[index];
    if (contour->surface == 1) {
        // Both distances must improve, so a tie keeps the earlier contour, and one that is better
        // in only one measure is refused. The order of the offers can therefore decide the match.
        if (total < entry.firstDistance && partial < entry.firstPartialDistance) {
            entry.firstKontour = contour;
            entry.firstDistance = total;
            entry.firstPartialDistance = partial;
        }
    } else if (contour->surface == 0) {
        if (total < entry.secondDistance && partial < entry.secondPartialDistance) {
            entry.secondKontour = contour;
            entry.secondDistance = total;
            entry.secondPartialDistance = partial;
        }
    }
}
