#pragma once

#include <QString>

// cutcharts_cfg_t: the cut chart store's selection settings, from the attributes of the
// profile item "cnc-cutcharts-cfg": the keys the short process lookups take and which
// selectors the cut chart list screens filter by. GUI thread.
struct cutcharts_cfg_t {
    QString vendor;
    QString torch;
    QString revision;
    QString technology;
    QString process;
    bool filter_process = false;
    bool filter_material = false;
    bool filter_thickness = false;
    bool filter_current = false;
    bool filter_gases = false;
    bool filter_nozzle = false;
};
