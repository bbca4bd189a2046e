#include <core/zelcncbase.h>

ZelCNCBase *zelcnc = nullptr;

ZelCNCBase::~ZelCNCBase() = default;

bool isRotaryAxis(int axis)
{
    return zelcnc && ZelCNCBase::isRotaryAxisType(zelcnc->axisType(axis));
}
