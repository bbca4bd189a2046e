#pragma once

#include <core/sharedvalue.h>

#include <QImage>
#include <QString>
#include <QList>

// camera_settings_t: the camera's settings and its match state. Held by value in ZelCNC; the
// GUI thread and the capture code write it; the NC parser reads the camera tool on its thread.
// Lengths in machine units, sizes in pixels.
struct camera_settings_t {
    int usb_channel = 0;
    // 0 no camera, 2 a camera is configured.
    int camera_kind = 0;
    int frame_width = 0;
    int frame_height = 0;
    int dot_size = 64;
    int gauss = 5;
    double pixel2len_x = 0.1;
    double pixel2len_y = 0.1;
    double camera_offset_x = 0;
    double camera_offset_y = 0;
    double camera_length_z = 0;
    // The tool number that stands for the camera.
    SharedValue<int> camera_tool = 99;
    bool stream_flag = true;
    QString init_line;
    QImage pattern_image;
    QImage pattern_image2;
    int match_state = 0;
    double sensor_correction = 1.0;
    double match_result[5] = {};
    // The match-score history, score x 1000 per pattern match: the lowest and the highest
    // score. A list, so that the camera settings page's plot reads it in place.
    QList<double> plot_min;
    QList<double> plot_max;
};
