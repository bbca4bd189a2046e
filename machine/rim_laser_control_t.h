#pragma once

#include <QString>

// rim_laser_control_t: the laser marker's settings from "cnc-rimlaser-config". Held by value in
// ZelCNC; GUI thread.
struct rim_laser_control_t {
    int speed = 0;
    int power = 0;
    int frequency = 0;
    double scan = 0;
    int repeat = 0;
    QString font11;
    QString font12;
    QString font13;
    int font_size = 0;
    int direction = 0;
    int fill = 0;
    int outline = 0;
    QString test_text;
};
