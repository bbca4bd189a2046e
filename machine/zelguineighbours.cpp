#include <machine/zelguineighbours.h>

static ZelGuiNeighbours &installed()
{
    static ZelGuiNeighbours neighbours;
    return neighbours;
}

ZelGuiNeighbours setZelGuiNeighbours(const ZelGuiNeighbours &neighbours)
{
    const ZelGuiNeighbours previous = installed();
    installed() = neighbours;
    return previous;
}

const ZelGuiNeighbours &zelGuiNeighbours()
{
    return installed();
}
