/*
 * Builds the contour lists of a part from its face outlines and face cutouts. processPart picks a
 * builder by tubeType; the builder resets the end contours and fills rawContours, which is then
 * sorted by centroid and emptied into cutoutContours. Direction checks and extrema come last
 * because they need the finished list.
 */
#include <tube/model/kpart3d.h>

#include <tube/model/tubelogging.h>

void KPart3d::processPart()
{
    switch (tubeType) {
    case 0:
    case 1:
        processRoundContours();
        break;
    case 3:
    case 6:
        processHBeamContours();
        break;
    case 4:
        processABeamContours();
        break;
    default:
        qCDebug(lcTube) << "KPART3D::PROCESS_PART::Unknown_Profile::" << tubeType;
        break;
    }
    for (Kontour3d &contour : rawContours)
        contour.updateCentroid();
    bubbleMinC();
    // Taken from the end: the cutouts are cut from the right end toward the left.
    while (!rawContours.isEmpty())
        cutoutContours.append(rawContours.takeLast());
    checkCutoutsCCW();
    updateXtrema();
}

void KPart3d::processRoundContours()
{
    // Round and rectangular tubes use only slot 2 of the face arrays, and their ends are built
    // with 0 instead of the beams' 2 + k.
    leftFaceEnds[2] = Kontour3d(0);
    rightFaceEnds[2] = Kontour3d(0);
    rawContours.clear();
    // rawContours holds contours by value, so sorting and emptying it leaves the order of the
    // faceCutouts lists alone.
    for (Kontour3d *contour : qAsConst(faceCutouts[2]))
        rawContours.append(Kontour3d(contour, false));
}

void KPart3d::processRectContours()
{
    processRoundContours();
}

void KPart3d::processHBeamContours()
{
    // Every end is reset before any split, so a face without an outline keeps a fresh contour
    // instead of the previous run's.
    for (int k = 0; k < 3; ++k) {
        leftFaceEnds[k] = Kontour3d(2 + k);
        rightFaceEnds[k] = Kontour3d(2 + k);
    }
    for (int k = 0; k < 3; ++k) {
        if (faceOutlines[k])
            splitHEndContours(leftFaceEnds[k], rightFaceEnds[k], faceOutlines[k]);
    }
    rawContours.clear();
    for (const QList<Kontour3d *> &list : faceCutouts) {
        for (Kontour3d *contour : list)
            rawContours.append(Kontour3d(contour, false));
    }
}

void KPart3d::processCBeamContours()
{
    processHBeamContours();
}

void KPart3d::processABeamContours()
{
    for (int k = 0; k < 3; ++k) {
        leftFaceEnds[k] = Kontour3d(2 + k);
        rightFaceEnds[k] = Kontour3d(2 + k);
    }
    // Only faces 0 and 2 are read; face 1 keeps the fresh ends set above.
    for (int k : {0, 2}) {
        if (faceOutlines[k])
            splitHEndContours(leftFaceEnds[k], rightFaceEnds[k], faceOutlines[k]);
    }
    rawContours.clear();
    for (int k : {0, 2}) {
        for (Kontour3d *contour : qAsConst(faceCutouts[k]))
            rawContours.append(Kontour3d(contour, false));
    }
}

void KPart3d::checkCutoutsCCW()
{
    switch (tubeType) {
    case 0:
        for (Kontour3d &contour : cutoutContours)
            contour.checkRoundCCW();
        leftEnd()->checkRoundCCW();
        rightEnd()->checkRoundCCW();
        break;
    // The ends are left out here; rect4leads orients them itself with checkRoundEndCCW.
    case 1:
        for (Kontour3d &contour : cutoutContours)
            contour.checkRectCCW();
        break;
    case 3:
    case 4:
    case 6:
        for (Kontour3d &contour : cutoutContours)
            contour.checkRoundCCW();
        break;
    default:
        qCDebug(lcTube) << "KPart3d::checkCutoutCCW()::UNKNOWN_TUBE::" << tubeType;
        break;
    }
}
