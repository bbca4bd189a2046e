#pragma once

// A technology code with a lead time: the cutting-off codes of the core object and the
// compiler's on-the-fly timing table. `time` is in seconds; 0 when the code has no lead.
struct TTimeCmd {
    int code = 0;
    double time = 0.0;
};
