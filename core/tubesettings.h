#pragma once

#include <QString>

// cad3d_settings_t: the tube CAD screen's settings. The preferences reader of the core object
// writes the pipe orientation and the chuck position; the tube CAD screen writes the
// parametric profile (kind, sizes, a wall-thickness text per kind) and the job values; the
// tube CAD screen, the tube information panel and the tube model read them. Lengths in the
// machine's length unit. GUI thread.
struct cad3d_settings_t {
    // 1: the tube lies along machine X (Y across, A turns the tube, B tilts the torch); 2: it
    // lies along Y (X across, B turns the tube, A tilts the torch).
    int tube_pipe_orientation = 1;
    // 1 or 2: the side of the chuck.
    int tube_chuck_position = 1;
    // 0 pipe, 1 rectangular tube, 2 oval, 3 channel, 4 angle, 5 T, 6 and 7 H-beam.
    int profile_kind = 0;
    double size1 = 0.0;
    double size2 = 0.0;
    QString tube_thickness;
    QString pipe_thickness;
    QString angle_thickness;
    QString channel_thickness;
    QString hbeam_thickness;
    // Non-zero when the machine has a tilting torch axis (key "axis_b").
    int AxisB = 0;
    // Torch distance above the material while cutting.
    double cutheight = 0.0;
    // Kerf of the end cuts, kerf of the cutouts.
    double kerfoffset_out = 0.0;
    double kerfoffset = 0.0;
    double lead_size = 0.0;
    // Gap between nested parts along the stock.
    double nesting_distance = 0.0;
    // The chosen row of the W-shape, angle and channel tables; negative while none is chosen.
    int h_shape_size_idx = -1;
    int a_shape_size_idx = -1;
    int c_shape_size_idx = -1;
};

// The one settings record of the tube CAD screen.
extern cad3d_settings_t cad3d_settings;

// step_cfg_t: the imported tube model (a STEP solid): the units and name the file declares,
// the alignment's quarter turns, what the profile recognition and the cut-edge extraction
// measured of its section, and whether the tube model is the imported solid at all. While
// IsStep is non-zero every reader of a profile size takes SizeA, SizeB, CornerRadius,
// Thickness, Diameter and WebThickness from here instead of the tube part's own. The solid
// and the section's geometry live with the tube solid engine (step_section_t). Lengths in
// inches. A plain value. GUI thread.
struct step_cfg_t {
    // The file's last length and angle unit names; "millimetre" when the model is taken to be
    // in millimetres.
    QString LengthUnit;
    QString AngleUnit;
    // The file's name without folder, up to its first dot.
    QString BaseName;
    // Extra quarter turns (0 to 3) of the alignment about X, Z and Y.
    int ToggleX = 0;
    int ToggleZ = 0;
    int ToggleY = 0;
    // H beam: the web; channel: the wall; angle: 0.
    double WebThickness = 0.0;
    // The recognised section's extent along Y and Z.
    double SectionWidth = 0.0;
    double SectionHeight = 0.0;
    // A circular arc of the section outline (a round tube's outer radius, an H beam's fillet)
    // and the Y of its centre, taken only when positive.
    double ArcRadius = 0.0;
    // H beam: the flange; angle or channel: the wall.
    double FlangeThickness = 0.0;
    double ArcCentreY = 0.0;
    // Width (Y) and height (Z) of the profile.
    double SizeA = 0.0;
    double SizeB = 0.0;
    // A rectangular tube's outer corner radius; an H beam's fillet.
    double CornerRadius = 0.0;
    // The first and a second, different cylinder radius the cut-edge extraction met.
    double Radius1 = 0.0;
    double Radius2 = 0.0;
    // The wall (an H beam's flange).
    double Thickness = 0.0;
    // A round tube's outer diameter.
    double Diameter = 0.0;
    // Non-zero while the tube model is an imported solid.
    int IsStep = 0;
    // The imported solid's profile kind (0 round, 1 rectangular, 3 channel, 4 angle, 6 H
    // beam), 100 while it is still to be recognised, -1 while nothing is imported.
    int Shape = -1;
    // The loaded file's full path.
    QString StepName;

    // Sets the seven sizes the import and the cut-edge extraction measure (SizeA, SizeB,
    // CornerRadius, Radius1, Radius2, Thickness, Diameter) to 0, to be measured again: on
    // every tube update and when STEP mode is switched on.
    void clearSizes();
};

// The one record of the imported tube model.
extern step_cfg_t StepCfg;
