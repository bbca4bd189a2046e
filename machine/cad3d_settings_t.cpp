#include <machine/cad3d_settings_t.h>

cad3d_settings_t cad3d_settings;
step_cfg_t StepCfg;
