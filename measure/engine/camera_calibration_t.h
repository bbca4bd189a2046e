#pragma once

// camera_calibration_t: one calibration shot that found the marker: where the marker's centre
// lay in the picture (pixels) and how far the head stood from the calibration start point (mm)
// when the picture was taken. Seven doubles; the unnamed ones stay 0.
struct camera_calibration_t {
    double reserved0 = 0.0;
    double reserved1 = 0.0;
    double pixelX = 0.0;
    double pixelY = 0.0;
    double reserved2 = 0.0;
    double machineX = 0.0;
    double machineY = 0.0;
};
