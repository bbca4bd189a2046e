#pragma once

// part3d_print_data_t: the settings every program writer of a tube part reads. The tube part
// holds one, the tube CAD screen fills it before each program, the program writer sets its
// offset along the stock and each contour writer keeps a pointer to it while it writes.
// Lengths in tube units, feeds in the program's feed unit, angles in degrees. A plain value;
// a new record is all zeros (leadSize 0: no writer writes its own lead-in or lead-out). GUI
// thread.
struct part3d_print_data_t {
    // Added to every position along the tube.
    double xOffset = 0.0;
    // Added to Y and Z by the rectangular bevel writer.
    double yOffset = 0.0;
    double zOffset = 0.0;
    // 0 round, 1 rectangular, 3 channel, 4 angle, 6 H beam.
    int tubeType = 0;
    // 0 the cutting process; non-zero the second process ("M72" on, "M73" off, no leads).
    int process = 0;
    double diameter = 0.0;
    // Torch distance above the surface while cutting.
    double cutHeight = 0.0;
    double cutSpeed = 0.0;
    // Feed of the segments flagged as corners.
    double cornerSpeed = 0.0;
    // Height above the section's outline for moves between contours.
    double liftHeight = 0.0;
    // Section width (Y) and height (Z); diagonal: a round tube's diameter, else
    // sqrt(sizeA^2 + sizeB^2).
    double sizeA = 0.0;
    double sizeB = 0.0;
    double diagonal = 0.0;
    double halfLeadSize = 0.0;
    // Length of the writers' own straight leads; below 1e-4 none is written.
    double leadSize = 0.0;
    double cornerRadius = 0.0;
    // The cut height again, added by the H-beam writers to halfWebThickness.
    double cutHeight2 = 0.0;
    double thickness = 0.0;
    // Half an H beam's web thickness: the height of the web's top face.
    double halfWebThickness = 0.0;
    double flangeThickness = 0.0;
    // Between web and flange.
    double filletRadius = 0.0;
    double rampLength = 0.0;
    double rampAngle = 0.0;
    double pierceHeight = 0.0;
    // Pierce delay.
    double pierceTime = 0.0;
    // Length of the extra cut that starts a beam end cut beyond the edge.
    double extraCut = 0.0;
    // Distance by which the edge probe starts inside the edge.
    double probingOffset = 0.0;
    // Factor on cutSpeed for the extra cut and a beam writer's first short moves.
    double creepFactor = 0.0;
    double webAngle = 0.0;
    // Z lift per degree of webAngle.
    double webRampUp = 0.0;
};
