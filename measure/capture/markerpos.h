#pragma once

#include <QTime>
#include <cstdint>

// MarkerPos: one result of a marker matcher (CProcessing). Positions in pixels of the matcher's
// region of interest. A reader that got no result keeps these defaults.
struct MarkerPos {
    // Matches the matcher has made since it was created: a new value is a new result.
    uint32_t count = 0;
    // Centre of the found marker: the pattern's half size added to the best top-left corner.
    int32_t x = 0;
    int32_t y = 0;
    // 20 in every published result.
    int32_t size = 0;
    // Best (lowest) and worst normalised squared difference over the region; 0 is a perfect match.
    double minScore = 1.0;
    double maxScore = 0.0;
    // Time of day at which the match finished; invalid when none.
    QTime time;
};
