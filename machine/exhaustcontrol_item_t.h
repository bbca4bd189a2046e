#pragma once

// exhaustcontrol_item_t: one exhaust section, switched by the exhaust handler while the tool
// stands inside its axis range. Held by pointer in the core object's section list, which owns
// it. GUI thread.
struct exhaustcontrol_item_t {
    // Axis number of the section's range.
    int section_axis = 0;
    // Lower and upper end of the range, machine units.
    double section_min = 0;
    double section_max = 0;
    // Output number of the section's valve and 1 when the output is inverted.
    int section_output = 0;
    int section_inversion = 0;
};
