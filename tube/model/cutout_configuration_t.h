#pragma once

#include <tube/model/cutout2cfg_t.h>

#include <QVector>

class KImportPart;
class Kontour3d;

// cutout_configuration_t: the configuration of one cutout or of one end cut of the tube
// model. Lengths in tube units, angles in degrees. A copy copies every value and shares both
// lists (implicitly shared): it sees the same drawn parts and the same matched contours. The
// drawn parts are copies that the record's custom-cutout fill makes and frees when it replaces
// them, and the property-tree parse frees those of the records it drops; neither a copy nor
// the destructor frees them. GUI thread.
struct cutout_configuration_t {
    // 0 round hole, 1 rectangle, 2 rounded rectangle, 3 line, 4 drawn (custom) cutout.
    int type = 0;
    double diameter = 1.0;
    // Along X and across of a rectangular cutout.
    double width = 1.0;
    double height = 0.0;
    double cornerRadius = 0.1;
    double rotationAngle = 0.0;
    // 0 top wall only, 1 through both walls, 2 to depthValue.
    int depth = 0;
    double depthValue = 0.0;
    double positionX = 0.0;
    // Lateral offset from the tube's centre line.
    double distanceFromCenter = 0.0;
    // About the tube axis, right-handed about +X: 90 puts the cutout on the -Y side.
    double positionAngle = 0.0;
    // Length along X of a line cutout.
    double lengthX = 0.0;
    // The integer value of the node's "Custom cutout" item.
    int custom = 0;
    // Non-zero: the cutout repeats arrayNumber times, each step moved by offsetX along X,
    // offsetY across and arrayAngle about the axis.
    int array = 0;
    int arrayNumber = 0;
    double offsetX = 0.0;
    double offsetY = 0.0;
    double arrayAngle = 0.0;
    // 0: cut while the tube turns under the torch; non-zero: cut with the tube held still.
    int motionStrategy = 0;
    // The wall edge the cut follows: 0 external, 1 internal, 2 both.
    int contourBase = 0;
    // Non-zero: a weld-preparation bevel of bevelAngle on this edge.
    int weldPreparation = 0;
    double bevelAngle = 37.5;
    double connectionAngle = 90.0;
    // The drawn parts of a custom cutout, centred on the origin.
    QVector<KImportPart *> customParts;
    // One entry per wall opening: per repetition the opening at the position angle, then, when
    // depth is 1, the one on the opposite wall.
    QVector<cutout2cfg_t> cutouts;

    // Hands each matched contour a copy of this configuration: for every entry in order,
    // Kontour3d::setConfig on the first slot's contour, then on the second's, where set.
    void fillItself();

    // Offer `contour` to entry `index`: (x, y, z) is the opening's expected centre before it
    // turns by `angle` (radians) about X (an angle within 0.01 of 0 does not turn it). The
    // contour's surface picks the slot (1 the first, 0 the second, any other none); the slot
    // takes the contour when both its total and its partial distance are strictly smaller than
    // the slot's. An index outside the list records nothing: checkCutout4Round logs it (round
    // tubes), checkCutout4Rect (rectangular tubes) says nothing. A null contour records nothing.
    void checkCutout4Round(Kontour3d *contour, double x, double y, double z, double angle,
                           int index);
    void checkCutout4Rect(Kontour3d *contour, double x, double y, double z, double angle,
                          int index);

private:
    void checkCutout(Kontour3d *contour, double x, double y, double z, double angle, int index);
};
