#pragma once

// One tube update as the tube CAD screen runs it 100 ms after a property change, on a tube
// model object: the imported model's measured sizes cleared, the property tree parsed and the
// solid built, the print record's offset along the stock and the end bevels set from the end
// contours of the update before, then the cut-edge extraction with the per-profile processing
// and the classification. The lead pass and the drawing of the contours come after it in the
// program and are not part of this.

#include <core/tubesettings.h>
#include <tube/model/cad3d_properties_t.h>
#include <tube/model/cad3dproject.h>
#include <tube/model/kpart3d.h>
#include <tube/solid/tubemodel3d.h>

#include <QString>

#include <algorithm>

// The screen's configuration step: xOffset from the cut ends by the chuck's side, then the end
// bevels.
inline void tubeUpdateConfig(KPart3d &part)
{
    Kontour3d *left = part.leftEnd();
    Kontour3d *right = part.rightEnd();
    left->updateXtrema();
    right->updateXtrema();
    if (cad3d_settings.tube_chuck_position == 1)
        part.printData.xOffset = std::min(left->minX, right->minX);
    else if (cad3d_settings.tube_chuck_position == 2)
        part.printData.xOffset = std::max(left->maxX, right->maxX);
    part.setBevel();
}

inline void tubeUpdate(TubeModel3D &model, cad3d_properties_t &root)
{
    StepCfg.clearSizes();
    model.parseTube(&root);
    model.createTubeShape();
    tubeUpdateConfig(*model.getTubePart());
    model.getWires();
}

// The project tree of the file `path` (tests/tube/data) through one update; false when the
// file cannot be read.
inline bool tubeUpdateFromFile(TubeModel3D &model, const QString &path)
{
    cad3d_properties_t root;
    if (!cad3dProjectLoad(path, root, StepCfg))
        return false;
    tubeUpdate(model, root);
    return true;
}
