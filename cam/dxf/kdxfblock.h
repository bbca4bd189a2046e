#pragma once

#include <cam/dxf/kdxfpoint.h>

// KDxfBlock: the BLOCK record that begins a block definition: its name (2), flags (70) and
// base point.
class KDxfBlock : public KDxfPoint
{
public:
    KDxfBlock() : KDxfPoint(Block) {}

    bool parseCode(int code, dxfReader *reader);

    QString name{QStringLiteral("*U0")};
    int flags = 0;
};
