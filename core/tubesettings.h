#pragma once

#include <QString>

// cad3d_settings_t: the tube CAD screen's settings: its cutting parameters and the state of its
// profile pickers, kept in "cad3d-settings.dat" in the active profile's folder (the fields
// without a file key say so). The preferences reader of the core object writes the pipe
// orientation and the chuck position; the tube CAD screen, its settings page, its profile
// pickers and the cut-chart link write the rest; the tube information panel, the nesting view,
// the tube job writer and the tube model read them. Lengths in the machine's length unit.
// GUI thread.
struct cad3d_settings_t {
    // The cut-chart thickness texts: shown at the top of the settings page, and the ones chosen
    // for the rectangular tube, the round pipe, the angle, the channel and the H or I beam.
    QString chartthickness;
    QString tube_shape_cutchart_thickness;
    QString pipe_shape_cutchart_thickness;
    QString a_shape_cutchart_thickness;
    QString c_shape_cutchart_thickness;
    QString h_shape_cutchart_thickness;
    // Cut-chart current, amperes.
    int current = 0;
    double cutspeed = 0.0;
    // Torch distance above the material while cutting.
    double cutheight = 0.0;
    // Angle: long leg, short leg, thickness.
    double a_shape_leg_long = 0.0;
    double a_shape_leg_short = 0.0;
    double a_shape_thickness = 0.0;
    // The round pipe picker's current text; no file key.
    QString tube_cutchart_current;
    // Round pipe: the schedule number and the nominal size code of the pipe picker.
    int round_shape_sch = 0;
    int round_shape_size = 0;
    // Rectangular tube: width, height, wall.
    double rect_shape_sizea = 0.0;
    double rect_shape_sizeb = 0.0;
    double rect_shape_thickness = 0.0;
    // The selected profile's two outer sizes; no file key.
    double profile_size_a = 0.0;
    double profile_size_b = 0.0;
    // 1: the tube lies along machine X (Y across, A turns the tube, B tilts the torch); 2: it
    // lies along Y (X across, B turns the tube, A tilts the torch). File key "piperotation".
    int tube_pipe_orientation = 1;
    // 1 or 2: the side of the chuck (1 right, 2 left). File key "chuckposition".
    int tube_chuck_position = 1;
    // Gap between nested parts along the stock.
    double nesting_distance = 0.0;
    // The chosen row of the channel, angle, W-shape and rectangular tube tables; negative while
    // none is chosen. A reader takes a row outside its table as row 0 (tubeTableRow).
    int c_shape_size_idx = -1;
    int a_shape_size_idx = -1;
    int h_shape_size_idx = -1;
    int rect_shape_size_idx = -1;
    // Channel: web (depth) and flange; H beam: web (depth) and flange.
    double c_shape_size_web = 0.0;
    double c_shape_size_flange = 0.0;
    double h_shape_size_web = 0.0;
    double h_shape_size_flange = 0.0;
    // H beam: web and flange thickness; no file key.
    double h_shape_web_thickness = 0.0;
    double h_shape_flange_thickness = 0.0;
    double pierce_height = 0.0;
    // Seconds.
    double pierce_time = 0.0;
    // 0 round, 1 rectangular, 2 oval, 3 channel, 4 angle, 5 T, 6 and 7 I or H beam.
    int shape_type = 0;
    double lead_size = 0.0;
    // Lift between cuts.
    double lift_height = 0.0;
    double corner_speed = 0.0;
    // H beam web bevel angle, degrees (35 to 45), and the web ramp-up.
    double h_web_angle = 0.0;
    double h_web_ramp_up = 0.0;
    // Extra cut at the end of a contour and its creep speed, percent (10 to 100).
    double extra_cut = 0.0;
    double extra_cut_creep_speed = 0.0;
    double probing_offset = 0.0;
    // 1: a chosen cut chart no longer overwrites the cutting parameters.
    int custom_mode = 0;
    // Kerf of the end cuts (outside), kerf of the cutouts.
    double kerfoffset_out = 0.0;
    double kerfoffset = 0.0;
    // Non-zero when the machine has a tilting torch axis. File key "axis_b".
    int AxisB = 0;
};

// The row a table reader takes for a stored row index: the index when it is a row of a table
// of `rows` rows, else row 0; -1 for an empty table.
int tubeTableRow(int index, int rows);

// The one settings record of the tube CAD screen.
extern cad3d_settings_t cad3d_settings;

// step_cfg_t: the imported tube model (a STEP solid): the units and name the file declares,
// the alignment's quarter turns, what the profile recognition and the cut-edge extraction
// measured of its section, and whether the tube model is the imported solid at all. While
// IsStep is non-zero every reader of a profile size takes SizeA, SizeB, CornerRadius,
// Thickness, Diameter and WebThickness from here instead of the tube part's own. The solid
// and the section's geometry live with the tube solid engine (step_section_t). Lengths in
// the machine's unit. A plain value. GUI thread.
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
