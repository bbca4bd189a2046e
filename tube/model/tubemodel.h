#pragma once

#include <tube/model/channel_plane_t.h>
#include <tube/model/cutout_configuration_t.h>

#include <QVector>

#include <TopoDS_Shape.hxx>

// The current tube model, one for the program, shared by the tube solid builder, the cut-edge
// extraction and the program writer. Globals, GUI thread only: nothing guards them.

// The current tube solid with its end cuts and cutouts, or the aligned imported model; null
// at start.
extern TopoDS_Shape TubeShape;
// The end cuts at X = 0 (left) and at X = the tube length (right).
extern cutout_configuration_t LeftEndData;
extern cutout_configuration_t RightEndData;
// The cutouts, in the order of the "Cutouts" node's children.
extern QVector<cutout_configuration_t> CutoutsData;
// The cut planes of the last channel or angle the cut-edge extraction classified; empty at
// start, left as they are by the other profiles.
extern QVector<channel_plane_t> ChannelPlanes;
