#pragma once

// ZelCorrectionData: one marker the camera measured: its program position, the offset by which
// the head had to move to centre it, and the measured position (program position plus offset).
// A plain record; the camera data record keeps its markers by pointer.
struct ZelCorrectionData {
    double x = 0.0, y = 0.0; // program position
    double z = 0.0;          // always 0
    double dx = 0.0, dy = 0.0; // measured offset from the program position
    double xr = 0.0, yr = 0.0; // measured position: x + dx, y + dy

    ZelCorrectionData() = default;
    ZelCorrectionData(double px, double py, double ox, double oy)
        : x(px), y(py), dx(ox), dy(oy), xr(px + ox), yr(py + oy)
    {
    }
};
