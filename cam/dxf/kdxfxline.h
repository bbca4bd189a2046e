#pragma once

#include <cam/dxf/kdxfray.h>

// KDxfXline: an XLINE entity, a line through its base point without end either way, in the
// direction of secondPoint.
class KDxfXline : public KDxfRay
{
public:
    KDxfXline() : KDxfRay(Xline) {}
};
