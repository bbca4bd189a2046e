#pragma once

// iomapping_entry: one entry of the board's input/output mapping table (the core object holds
// 32 as `iomapping`). The first four fields travel to the board; `io_value` is the byte the
// I/O expansion check last moved through the entry (types 6 and 7). GUI thread.
struct iomapping_entry {
    // The source number; for types 6 and 7 its low byte is the external unit's index.
    int io_device = 0;
    // The mapping type: 1..5 and 8..11 board mappings, 6 and 7 external-unit bytes.
    int io_type = 0;
    // Parameters 1 and 2; for types 6 and 7 the unit's I/O group and the main board's group.
    int io_source = 0;
    int io_dest = 0;
    int io_value = 0;
};
