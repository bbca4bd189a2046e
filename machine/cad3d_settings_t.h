#pragma once

// The tube CAD screen's settings record lives in the core library, where the tube model reads
// it too.
#include <core/tubesettings.h>

#include <QString>

// step_cfg_t: the loaded 3D tube model, written by the tube CAD screen when it loads or closes
// a model. Kinds numbered as in cad3d_settings_t; the wall thickness in the machine's length
// unit. GUI thread.
struct step_cfg_t {
    // Non-zero while a model is loaded.
    int loaded = 0;
    int profile_kind = 0;
    double size1 = 0.0;
    double size2 = 0.0;
    double thickness = 0.0;
    QString fileName;
};

// The loaded model's record.
extern step_cfg_t StepCfg;
