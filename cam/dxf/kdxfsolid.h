#pragma once

#include <cam/dxf/kdxftrace.h>

// KDxfSolid: a SOLID entity, four corners as a trace has them.
class KDxfSolid : public KDxfTrace
{
public:
    KDxfSolid() : KDxfTrace(Solid) {}
};
