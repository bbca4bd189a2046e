#pragma once

#include <functional>

// The buffer plot of the network settings page: each position or acknowledge packet's free
// space of the board's buffer window (the window less the packet's fill) is handed to it. The page installs its sink while it exists; without one the values
// are dropped. GUI thread.
using PlotFreeSizeSink = std::function<void(int value)>;

// Installs the sink (an empty function removes it) and returns the one it replaces.
PlotFreeSizeSink setPlotFreeSizeSink(PlotFreeSizeSink sink);

// Hands `value` to the sink, when one is installed.
void plotFreeSize(int value);
