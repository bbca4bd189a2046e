#pragma once

#include <core/laser_cutting_mode_t.h>

#include <QString>

#include <map>

// laser_cutchart_t: the laser cut chart of the core object: the laser material name (string
// variable 7681 sets it), the number of laser cut chart and mode file loads, and the mode
// table. Modes are found by their number and stay where they are for the core object's life
// (a node map); the core object guards the record with its laser modes lock, as the parser and
// the interpreter read the table on their threads.
struct laser_cutchart_t {
    QString material;
    int LoadCounter = 0;
    std::map<int, laser_cutting_mode_t> modes;
};
