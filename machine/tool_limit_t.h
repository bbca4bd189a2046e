#pragma once

// tool_limit_t: one row of the tool limits table, filled from the profile's "cnc-tools-limits-"
// items: a limit of one axis for one tool.
struct tool_limit_t {
    int limit_tool = 0;
    int limit_axis = 0;
    // Non-zero for an upper limit.
    int limit_max = 0;
    double limit_value = 0.0;
};
