#pragma once

#include <QString>
#include <QtGlobal>

// interface_3d_data_t: the appearance record of a toolpath view, 31 four-byte places in a
// fixed order: four RGBA colours (0 to 1 each) with a reserved place of four between the
// first two, three line widths (pixels), the dimension font size, the extent and dimension
// switches (integers in a float's place) and the path tuning (the alpha of the path colour,
// 0.05 to 1). The core object holds three (3D view, 2D view, 2D preview); the profile's
// "cnc-interface-3d-", "-2d-" and "-2dpreview-" items fill them by sub-field. The defaults
// are those of the 3D view. Plain data, GUI thread.
struct interface_3d_data_t {
    float background_color[4] = {0.0f, 0.5f, 0.5f, 0.0f};      // 0-3 "color-background"
    float reserved[4] = {0.0f, 0.0f, 0.0f, 0.0f};              // 4-7, no item fills them
    float path_color[4] = {0.1f, 0.9f, 0.1f, 1.0f};            // 8-11 "color-g123"
    float dimension_color[4] = {0.8f, 0.8f, 0.0f, 1.0f};       // 12-15 "color-dimension"
    float current_pointer_color[4] = {0.8f, 0.1f, 0.1f, 1.0f}; // 16-19 "color-current-pointer"
    float program_pointer_color[4] = {0.8f, 0.1f, 0.1f, 1.0f}; // 20-23 "color-program-pointer"
    float width_dimension_line = 1.0f;                         // 24 "width-dimension-line"
    float width_line_g0 = 1.0f;                                // 25 "width-line-g0"
    float width_line_g123 = 1.0f;                              // 26 "width-line-g123"
    float dimension_font_size = 0.0f;                          // 27 "dimension-font-size"
    qint32 show_extent = 0;                                    // 28 "show-extent" (numeric item)
    qint32 show_dimension = 0;                                 // 29 "show-dimension" (numeric item)
    float path_tuning = 1.0f;                                  // 30 "path-tuning" (numeric item)

    // Fills the places of a text sub-field from `value`, split at ";": the five colours take
    // exactly four numbers (another count changes nothing), the widths and the font size the
    // first; a number that does not read or is not finite gives 0. False for a sub-field that
    // is none of these.
    bool setField(const QString &subField, const QString &value);
};

static_assert(sizeof(interface_3d_data_t) == 31 * sizeof(float),
              "the appearance record is 31 four-byte places");
