#pragma once

#include <tube/solid/step_section_t.h>

#include <TopoDS_Shape.hxx>

// The imported tube model, one for the program, beside its record StepCfg (core/tubesettings.h).
// Globals, GUI thread only.

// The imported solid, centred on the origin; null until a model is imported.
extern TopoDS_Shape STEPShape;
// The section the profile recognition found on it.
extern step_section_t StepSection;
