#pragma once

#include <cstddef>

// The built-in key maps of the wireless pendant models, which the pendant settings page loads
// in place of the operator's map: per binding the pendant key, the catalogue's action key and
// the parameter text ("" none; for "direct-run:" the G-code line to run). Constant data.
struct XhcDefaultBinding {
    int key;
    const char *slot;
    const char *parameter;
};

// One model's map: its bindings in key order and how many there are (0 for the WHB04S, whose
// map is empty).
struct XhcDefaultMap {
    const XhcDefaultBinding *bindings;
    std::size_t size;
};

namespace XhcDefaultMaps
{
XhcDefaultMap whb02();
XhcDefaultMap phb02b();
XhcDefaultMap phb03s();
XhcDefaultMap whb04l();
XhcDefaultMap phb04b();
XhcDefaultMap whb04s();
} // namespace XhcDefaultMaps
