#pragma once

#include <cam/nest/npart.h>

#include <QVector>

#include <atomic>

// What a caller of placeParts may hand in and get back beside the placements: a stop request it
// sets from any thread, a count of the parts placed while the request stood (for tests), the
// area of the parts left over and those parts as they were last tried.
struct nest_placement_control_t
{
    // Read before each part; when set, placeParts returns what it has, not evaluated.
    const std::atomic<bool> *stop = nullptr;
    // Raised for each part placed while `stop` is set.
    std::atomic<int> *placedAfterStop = nullptr;
    // Out: the summed nesting area of the parts left over (square nesting units), infinite
    // when the placement was stopped.
    double unplacedArea = 0;
    // Out: false when the placement was stopped before it ended.
    bool evaluated = true;
    // Out: the parts left over, with the rotation each was last tried at.
    QVector<NPart> unplaced;
};
