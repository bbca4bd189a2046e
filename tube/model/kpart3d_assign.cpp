/*
 * Offers one contour at a time to the openings of a cutout or tube end record, which hold the
 * matches. An end slot of a round tube keeps the nearest contour so far, so its match is final
 * only after the last contour has been offered.
 */
#include <tube/model/kpart3d.h>

#include <tube/model/cutout_configuration_t.h>
#include <tube/model/tubelogging.h>

#include <cmath>

void KPart3d::assignCfg(cutout_configuration_t *cfg, Kontour3d *contour)
{
    if (!cfg)
        return;
    double r = 0.0;
    if (tubeType == 0) {
        r = effectiveDiameter() * 0.5;
    } else if (tubeType == 1) {
        // The mean of half the width and half the height: a 4 x 2 tube gives 1.5.
        r = (effectiveWidth() + effectiveHeight()) * 0.25;
    } else {
        qCDebug(lcTube) << "checkBevel::UNKNOWN_TYPE::" << tubeType;
        return;
    }
    auto check = [&](double x, double y, double angle, int index) {
        if (tubeType == 0)
            cfg->checkCutout4Round(contour, x, y, r, angle, index);
        else
            cfg->checkCutout4Rect(contour, x, y, r, angle, index);
    };
    double x = cfg->positionX;
    double y = cfg->distanceFromCenter;
    double angle = cfg->positionAngle * M_PI / 180.0;
    if (cfg->array == 0) {
        check(x, y, angle, 0);
        if (cfg->depth == 1)
            check(x, y, angle + M_PI, 1);
        return;
    }
    // k numbers the openings across all repetitions. With depth 1 repetition i uses 2i and 2i + 1,
    // so three repetitions fill 0 to 5; otherwise k equals i.
    int k = 0;
    for (int i = 0; i < cfg->arrayNumber; ++i) {
        check(x, y, angle, k);
        if (cfg->depth == 1) {
            check(x, y, angle + M_PI, k + 1);
            k += 2;
        } else {
            k += 1;
        }
        x += cfg->offsetX;
        y += cfg->offsetY;
        angle += cfg->arrayAngle * M_PI / 180.0;
    }
}

void KPart3d::assignEndCfg(cutout_configuration_t *cfg, Kontour3d *contour)
{
    if (!cfg || !contour)
        return;
    if (cfg->cutouts.isEmpty()) {
        qCDebug(lcTube) << "ERROR:::cutout_configuration_t::assignEndCfg():::cutouts.isEmpty()";
        return;
    }
    // The distance below reads the centroid, so it has to be current first.
    contour->updateCentroid();
    if (tubeType == 0) {
        cutout2cfg_t &entry = cfg->cutouts[0];
        const double d = std::fabs(contour->centroid.x - cfg->positionX);
        // The strict comparison keeps the earlier contour on a tie: with positionX 20, a centroid
        // at 19.5 is replaced by one at 20.2. The slot stores the bare pointer, so the contour
        // must stay at its address while the record is used.
        if (contour->surface == 1 && d < entry.firstDistance) {
            entry.firstDistance = d;
            entry.firstKontour = contour;
        } else if (contour->surface == 0 && d < entry.secondDistance) {
            entry.secondDistance = d;
            entry.secondKontour = contour;
        }
    } else if (tubeType == 1) {
        // The opening's test: the wall centre at the end's position angle, both distances
        // strictly smaller.
        cfg->checkCutout4Rect(contour, cfg->positionX, cfg->distanceFromCenter,
                              (effectiveWidth() + effectiveHeight()) * 0.25,
                              cfg->positionAngle * M_PI / 180.0, 0);
    } else {
        qCDebug(lcTube) << "checkBevel::UNKNOWN_TYPE::" << tubeType;
    }
}
