#pragma once

// KDxfLineWeight: the line weight classes of layers and entities. A DXF line weight in
// hundredths of a millimetre falls in one of 24 width classes by upper bounds; the negative
// values stand for by layer, by block and the default.
class KDxfLineWeight
{
public:
    enum Class {
        Width00 = 0,
        Width23 = 23,
        ByLayer = 29,
        ByBlock = 30,
        Default = 31,
    };

    // The class of a DXF value: up to 2 is class 0, 3 to 6 class 1, ..., 180 to 204 class 22,
    // 205 and above class 23; -1 by layer, -2 by block, every other negative value the default.
    static int fromDxf(int value);
};
