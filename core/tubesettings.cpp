#include <core/tubesettings.h>

cad3d_settings_t cad3d_settings;
step_cfg_t StepCfg;
