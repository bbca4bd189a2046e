#pragma once

#include <QString>

// Cad3dParameter: the parameter codes of the tube project's nodes (the `type` of
// cad3d_propertes_item_t) and the caption each shows in the property editor. Codes 0 and 8
// are not used. Choice parameters hold the chosen option's index in `value`; lengths are in
// the screen's length unit, angles in degrees. The tube CAD screen takes the codes over as its
// own enumeration (CAD3D::tube_name and so on).
struct Cad3dParameter {
    enum Code : int {
        tube_type = 1, // 0 round, 1 rectangular, 2 oval, 3 channel, 4 angle, 5 T, 6 I/H beam
        tube_diameter = 2,
        tube_thickness = 3,
        tube_length = 4,
        tube_width = 5,
        tube_height = 6,
        tube_corner_radius = 7,
        tube_cutout = 9, // 0 round, 1 rectangular, 2 rounded rectangle, 3 line, 4 custom
        tube_cutout_weld = 10, // 0 no, 1 yes
        tube_cutout_bevel_angle = 11,
        tube_cutout_connection_angle = 12,
        tube_cutout_diameter = 13,
        tube_cutout_width = 14,
        tube_cutout_height = 15,
        tube_cutout_corner_radius = 16,
        tube_cutout_rotation_angle = 17,
        tube_cutout_position_angle = 18,
        tube_cutout_depth = 19, // 0 top, 1 through, 2 custom depth
        tube_cutout_depth_value = 20,
        tube_cutout_position_x = 21,
        tube_cutout_distance_from_center = 22,
        tube_cutout_array = 23, // 0 no, 1 yes
        tube_cutout_array_number = 24,
        tube_cutout_offset_x = 25,
        tube_cutout_offset_y = 26,
        tube_cutout_array_angle = 27,
        tube_end_type = 28, // 0 flat, 1 saddle, 2 V
        tube_end_connection_diameter = 29,
        tube_end_connection_angle = 30,
        tube_end_rotation_angle = 31,
        tube_end_weld = 32, // 0 no, 1 yes
        tube_end_bevel_angle = 33,
        tube_cutout_custom = 34, // no value: the editor's button for the drawn contours
        tube_cutout_length_x = 35,
        tube_cutout_base = 36, // 0 external, 1 internal, 2 union
        tube_cutout_strategy = 37, // 0 rotating, 1 non-rotating
        tube_end_contour_base = 38, // 0 external, 1 internal, 2 union
        tube_name = 39, // no value: the tube's name is the item's text_value
    };

    // The caption of a code ("Profile", "Diameter", ...); empty for a code not listed above.
    static QString caption(int code);
};
