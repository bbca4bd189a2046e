/*
 * Builds, deep-copies and frees a tube part, and decides which skin's contour is cut at each end
 * and which profile sizes count. Both decisions are read from shared settings on each call and
 * never stored, so an answer can change while the part itself does not. The bevel, and the extent
 * of round and rectangular tubes, go through the same end selection, so setBevel and updateXtrema
 * reflect the settings at the time they ran.
 */
#include <tube/model/kpart3d.h>

#include <cam/kcontour.h>
#include <cam/kimportpart.h>
#include <core/tubesettings.h>
#include <tube/model/tubelogging.h>
#include <tube/model/tubemodel.h>

#include <algorithm>

KPart3d::KPart3d() = default;

KPart3d::KPart3d(KPart3d *other)
{
    if (!other)
        return;
    // Members are copied one by one, so a field added to the class has to be added here too, or
    // the copy silently keeps its default.
    minX = other->minX;
    maxX = other->maxX;
    printData = other->printData;
    solid = other->solid;
    name = other->name;
    tubeType = other->tubeType;
    diameter = other->diameter;
    thickness = other->thickness;
    length = other->length;
    width = other->width;
    height = other->height;
    halfWebThickness = other->halfWebThickness;
    flangeThickness = other->flangeThickness;
    filletRadius = other->filletRadius;
    cornerRadius = other->cornerRadius;
    leftCutType = other->leftCutType;
    rightCutType = other->rightCutType;
    leftConnectionDiameter = other->leftConnectionDiameter;
    leftConnectionAngle = other->leftConnectionAngle;
    leftRotationAngle = other->leftRotationAngle;
    leftWeldPreparation = other->leftWeldPreparation;
    leftBevelAngle = other->leftBevelAngle;
    rightWeldPreparation = other->rightWeldPreparation;
    rightBevelAngle = other->rightBevelAngle;
    rightConnectionDiameter = other->rightConnectionDiameter;
    rightConnectionAngle = other->rightConnectionAngle;
    rightRotationAngle = other->rightRotationAngle;
    leftContourBase = other->leftContourBase;
    rightContourBase = other->rightContourBase;

    // Each Kontour3d copy owns a copy of its source's flat contour; the vectors are detached
    // at once so that no element, and no flat contour, is shared with the source.
    leftEndInner = other->leftEndInner;
    leftEndOuter = other->leftEndOuter;
    rightEndInner = other->rightEndInner;
    rightEndOuter = other->rightEndOuter;
    for (int i = 0; i < 3; ++i) {
        leftFaceEnds[i] = other->leftFaceEnds[i];
        rightFaceEnds[i] = other->rightFaceEnds[i];
    }
    rawContours = other->rawContours;
    rawContours.detach();
    cutoutContours = other->cutoutContours;
    cutoutContours.detach();

    // These pointers need objects of their own because each part's destructor deletes what it
    // holds. Cutouts are appended in list order, so an index means the same cutout in both parts.
    for (int i = 0; i < 3; ++i) {
        faceOutlines[i] = new Kontour3d(other->faceOutlines[i], true);
        faceParts[i] = other->faceParts[i] ? new KImportPart(other->faceParts[i])
                                           : new KImportPart(0, QString());
        for (Kontour3d *contour : qAsConst(other->faceCutouts[i]))
            faceCutouts[i].append(new Kontour3d(contour, true));
    }
}

KPart3d::~KPart3d()
{
    clearParts();
    for (Kontour3d *&outline : faceOutlines) {
        delete outline;
        outline = nullptr;
    }
}

void KPart3d::clearParts()
{
    // Looping by reference nulls the member itself, so a second call, or the destructor after one,
    // deletes only null, which does nothing.
    for (KImportPart *&part : faceParts) {
        delete part;
        part = nullptr;
    }
    for (QList<Kontour3d *> &list : faceCutouts) {
        qDeleteAll(list);
        list.clear();
    }
}

bool KPart3d::useOuterLeft() const
{
    // A tilting axis overrides the contour base: AxisB 0 with base 1 gives the inner skin, AxisB 1
    // with base 1 the outer. The base comes from the shared end record, not from this part's
    // leftContourBase.
    return cad3d_settings.AxisB != 0 || LeftEndData.contourBase != 1;
}

bool KPart3d::useOuterRight() const
{
    return cad3d_settings.AxisB != 0 || RightEndData.contourBase != 1;
}

Kontour3d *KPart3d::leftEnd()
{
    return useOuterLeft() ? &leftEndOuter : &leftEndInner;
}

Kontour3d *KPart3d::leftEnd2()
{
    return useOuterLeft() ? &leftEndInner : &leftEndOuter;
}

Kontour3d *KPart3d::rightEnd()
{
    return useOuterRight() ? &rightEndOuter : &rightEndInner;
}

Kontour3d *KPart3d::rightEnd2()
{
    return useOuterRight() ? &rightEndInner : &rightEndOuter;
}

void KPart3d::setBevel()
{
    // Writing 0.0 replaces a bevel set earlier once weld preparation is off. Only the contour now
    // selected is touched; the other skin's keeps its value.
    leftEnd()->setBevel(leftWeldPreparation != 0 ? leftBevelAngle : 0.0);
    rightEnd()->setBevel(rightWeldPreparation != 0 ? rightBevelAngle : 0.0);
}

void KPart3d::updateXtrema()
{
    minX = 1e20;
    maxX = -1e20;
    auto takeEnds = [this](Kontour3d &left, Kontour3d &right) {
        left.updateXtrema();
        right.updateXtrema();
        // A left contour contributes only its minimum and a right one only its maximum: left
        // minima 0 and 0.5 with right maxima 20 and 19 give 0 to 20.
        minX = std::min(minX, left.minX);
        maxX = std::max(maxX, right.maxX);
    };
    switch (tubeType) {
    case 0:
    case 1:
        takeEnds(*leftEnd(), *rightEnd());
        break;
    case 4:
        takeEnds(leftFaceEnds[0], rightFaceEnds[0]);
        takeEnds(leftFaceEnds[2], rightFaceEnds[2]);
        break;
    case 3:
    case 6:
    case 7:
        for (int i = 0; i < 3; ++i)
            takeEnds(leftFaceEnds[i], rightFaceEnds[i]);
        break;
    default:
        qCDebug(lcTube) << "ERROR::KPart3d::updateXtrema()::Unknown_Tube_Type::" << tubeType;
        break;
    }
}

double KPart3d::effectiveWidth() const
{
    return StepCfg.IsStep != 0 ? StepCfg.SizeA : width;
}

double KPart3d::effectiveHeight() const
{
    return StepCfg.IsStep != 0 ? StepCfg.SizeB : height;
}

double KPart3d::effectiveCornerRadius() const
{
    return StepCfg.IsStep != 0 ? StepCfg.CornerRadius : cornerRadius;
}

double KPart3d::effectiveThickness() const
{
    return StepCfg.IsStep != 0 ? StepCfg.Thickness : thickness;
}

double KPart3d::effectiveDiameter() const
{
    return StepCfg.IsStep != 0 ? StepCfg.Diameter : diameter;
}

double KPart3d::effectiveHalfWebThickness() const
{
    // The imported record holds the full web, the part's own field already half of it: a
    // WebThickness of 0.3 gives 0.15.
    return StepCfg.IsStep != 0 ? StepCfg.WebThickness * 0.5 : halfWebThickness;
}
