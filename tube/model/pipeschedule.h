#pragma once

// PipeScheduleRow: one size and schedule pair of the steel pipe table (ASME B36.10M, with the
// stainless schedules 5S and 10S of B36.19M where B36.10M has no schedule 5 or 10). Lengths in
// millimetres. A plain value.
struct PipeScheduleRow {
    // The nominal pipe size as a code: 1, 114 (1 1/4), 112 (1 1/2), 2, 212 (2 1/2), 3,
    // 312 (3 1/2), 4, 5, 6, 8, 10, 12 ... 48 (whole inches).
    int nps;
    int schedule;
    double outside_diameter;
    double wall;
};

// The pipe table, by ascending size and, within a size, ascending schedule; PipeScheduleRows
// rows. Fixed data.
extern const PipeScheduleRow PipeSchedule[];
extern const int PipeScheduleRows;
