#pragma once

#include <cam/kentity.h>
#include <nc/kpoint.h>

// KEntityPoint: a point entity of the CAD editor, one point in drawing units (the origin when
// made).
class KEntityPoint : public KEntity
{
public:
    KPoint point;
};
