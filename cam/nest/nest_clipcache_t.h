#pragma once

#include <cam/clipperadapter.h>

#include <QtGlobal>

// One entry of a sheet's cache of united outer no-fit polygons: the union for a part of this
// source and rotation over the placed parts up to `last_index`.
struct nest_clipcache_t
{
    qint32 source = 0;
    qint32 rotation = 0;
    Paths64 nfp;
    // The number of placed parts the union covers, less one.
    qint32 last_index = 0;
};
