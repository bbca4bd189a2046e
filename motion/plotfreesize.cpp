#include <motion/plotfreesize.h>

#include <utility>

static PlotFreeSizeSink &plotSink()
{
    static PlotFreeSizeSink sink;
    return sink;
}

PlotFreeSizeSink setPlotFreeSizeSink(PlotFreeSizeSink sink)
{
    std::swap(plotSink(), sink);
    return sink;
}

void plotFreeSize(int value)
{
    if (plotSink())
        plotSink()(value);
}
