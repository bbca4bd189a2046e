/*
 * Fills the input from the core; clearing the points first makes a repeated take() replace them
 * rather than add to them.
 */
#include <nc/ksurfacecorrectioninput.h>

#include <core/zelcncbase.h>

void KSurfaceCorrectionInput::take(ZelCNCBase &core)
{
    heights.clearPoints();
    if (const KHeightMap *map = core.heightMap()) {
        heights.points.reserve(map->points.size());
        for (const X3Point *p : map->points)
            heights.points.append(new X3Point(*p));
    }
    segmentLength = core.getFVariable(8250);
    pathOffset = core.getFVariable(8259);
}
