/*
 * Keeps one process-wide set of screen-part pointers; installing replaces the whole set and
 * returns the old one for restoring.
 */
#include <machine/zelguineighbours.h>

static ZelGuiNeighbours &installedNeighbours()
{
    static ZelGuiNeighbours neighbours;
    return neighbours;
}

ZelGuiNeighbours setZelGuiNeighbours(const ZelGuiNeighbours &neighbours)
{
    const ZelGuiNeighbours previous = installedNeighbours();
    installedNeighbours() = neighbours;
    return previous;
}

const ZelGuiNeighbours &zelGuiNeighbours()
{
    return installedNeighbours();
}
