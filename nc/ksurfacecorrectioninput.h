#pragma once

#include <nc/kheightmap.h>

#include <atomic>

class ZelCNCBase;

// What a height correction of a job reads besides the job's records, taken on the GUI thread as
// it begins, so that a correction on a worker thread reads nothing the GUI thread goes on
// changing: copies of the probed points (owned here), the segment length G8250 and the path
// correction's Z offset G8259 (mm), and a flag that stops the correction between records (then
// nothing is written). Not copyable.
struct KSurfaceCorrectionInput {
    // Filled from `core` now: its height map's points copied, its G8250 and G8259.
    void take(ZelCNCBase &core);
    bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }

    KHeightMap heights;
    double segmentLength = 0.0;
    double pathOffset = 0.0;
    const std::atomic<bool> *cancel = nullptr;
};
