/*
 * Defines the loaded tube model's record, which starts as not loaded.
 */
#include <machine/cad3d_settings_t.h>

step_cfg_t StepCfg;
