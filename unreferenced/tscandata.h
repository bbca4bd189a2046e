#pragma once

// One point of a surface scan line. Position and height in the grid's scaled units (the raw
// scanner numbers times the grid's scales); station in the same unit as x, angle in degrees.
struct TScanData {
    double x = 0.0;       // position along the line
    double z = 0.0;       // height
    double station = 0.0; // distance along the profile; equals x until the line is calculated
    double angle = 0.0;   // slope; 0 until the line is calculated
};
