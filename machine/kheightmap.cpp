#include <machine/kheightmap.h>

KHeightMap::~KHeightMap()
{
    clearPoints();
}

void KHeightMap::clearPoints()
{
    qDeleteAll(points);
    points.clear();
}
