#pragma once

#include <QString>

// dxf_tech_data_t: the drawing-import technology record. The technology values and the
// generator integers belong to the CAM technology tabs, which write and read them; the profile
// fills the lift flags and the knife M codes. Held by value in ZelCNC; GUI thread.
struct dxf_tech_data_t {
    static constexpr int TechValues = 37;
    static constexpr int LayerNames = 18;
    double tech[TechValues] = {};
    int knife_no_tool_lift = 0;
    int router_no_tool_lift = 0;
    int pen_no_tool_lift = 0;
    int m_knife_up = 0;
    int m_knife_down = 0;
    QString layer_names[LayerNames];
};
