#pragma once

#include <core/sharedvalue.h>
#include <machine/point_2d_t.h>

#include <QVector>

// _3dprinter_cfg_t: the 3D printer's settings from "cnc-3dprint-cfg". Held by value in ZelCNC;
// GUI thread; the NC parser reads the switch on its thread.
struct _3dprinter_cfg_t {
    SharedValue<bool> printer_enabled = false;
    // Thermistor tables of sensors 1 and 2.
    QVector<point_2d_t> ntc1_table;
    QVector<point_2d_t> ntc2_table;
    QVector<int> mlist1;
    QVector<int> mlist2;
};
