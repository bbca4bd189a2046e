/*
 * Maps a parameter code to its caption through a single switch. Several codes share one caption,
 * so a caption cannot be turned back into a code; callers have to keep the code itself.
 */
#include <tube/model/cad3dparameter.h>

QString Cad3dParameter::caption(int code)
{
    // The code is a plain int, so the compiler does not warn when an enumerator lacks a case; a
    // new parameter needs its line here or its caption comes out empty. The texts do not pass
    // through tr(), so a loaded translation leaves them unchanged.
    switch (code) {
    case tube_type: return QStringLiteral("Profile");
    case tube_diameter: return QStringLiteral("Diameter");
    case tube_thickness: return QStringLiteral("Thickness");
    case tube_length: return QStringLiteral("Length");
    case tube_width: return QStringLiteral("Width");
    case tube_height: return QStringLiteral("Height");
    case tube_corner_radius: return QStringLiteral("Corner Radius");
    case tube_cutout: return QStringLiteral("Cutout");
    case tube_cutout_weld: return QStringLiteral("Weld Preparation");
    case tube_cutout_bevel_angle: return QStringLiteral("Bevel Angle");
    case tube_cutout_connection_angle: return QStringLiteral("Connection Angle");
    // Repeats the caption of tube_diameter: the cutout codes carry no "Cutout" prefix, so only the
    // surrounding node tells the two apart.
    case tube_cutout_diameter: return QStringLiteral("Diameter");
    case tube_cutout_width: return QStringLiteral("Width");
    case tube_cutout_height: return QStringLiteral("Height");
    case tube_cutout_corner_radius: return QStringLiteral("Corner Radius");
    case tube_cutout_rotation_angle: return QStringLiteral("Rotation Angle");
    case tube_cutout_position_angle: return QStringLiteral("Position Angle");
    case tube_cutout_depth: return QStringLiteral("Depth");
    case tube_cutout_depth_value: return QStringLiteral("Depth Value");
    case tube_cutout_position_x: return QStringLiteral("Position X");
    case tube_cutout_distance_from_center: return QStringLiteral("Distance From Center");
    case tube_cutout_array: return QStringLiteral("Array");
    case tube_cutout_array_number: return QStringLiteral("Array Number");
    case tube_cutout_offset_x: return QStringLiteral("Offset X");
    case tube_cutout_offset_y: return QStringLiteral("Offset Y");
    case tube_cutout_array_angle: return QStringLiteral("Array Angle");
    case tube_end_type: return QStringLiteral("Cut Type");
    case tube_end_connection_diameter: return QStringLiteral("Connection Diameter");
    case tube_end_connection_angle: return QStringLiteral("Connection Angle");
    case tube_end_rotation_angle: return QStringLiteral("Rotation Angle");
    case tube_end_weld: return QStringLiteral("Weld Preparation");
    case tube_end_bevel_angle: return QStringLiteral("Bevel Angle");
    case tube_cutout_custom: return QStringLiteral("Custom cutout");
    case tube_cutout_length_x: return QStringLiteral("Length X");
    case tube_cutout_base: return QStringLiteral("Contour Base");
    case tube_cutout_strategy: return QStringLiteral("Motion Strategy");
    // Same text as tube_cutout_base, though the codes are separate parameters.
    case tube_end_contour_base: return QStringLiteral("Contour Base");
    case tube_name: return QStringLiteral("Name");
    // A code without a case gives a null QString, for which isEmpty() is true.
    default: return QString();
    }
}
