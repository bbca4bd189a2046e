#include <core/tubesettings.h>

cad3d_settings_t cad3d_settings;
step_cfg_t StepCfg;

void step_cfg_t::clearSizes()
{
    SizeA = 0.0;
    SizeB = 0.0;
    CornerRadius = 0.0;
    Radius1 = 0.0;
    Radius2 = 0.0;
    Thickness = 0.0;
    Diameter = 0.0;
}

int tubeTableRow(int index, int rows)
{
    if (rows <= 0)
        return -1;
    return index >= 0 && index < rows ? index : 0;
}
