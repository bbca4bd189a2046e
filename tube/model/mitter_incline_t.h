#pragma once

// mitter_incline_t: one entry of a round-tube end contour's mitre list, where the cut meets
// the outer and the inner skin at one position angle (radians about the tube axis from +Z
// toward +Y, in [0, 2 pi)). X in tube units. A plain value.
struct mitter_incline_t {
    double angle = 0.0;
    // X of the inner end contour at that angle.
    double innerX = 0.0;
    // X of the outer end contour there.
    double outerX = 0.0;
    // outerX - innerX: the axial offset between the skins.
    double deltaX = 0.0;
};
