#include <core/zelcncbase.h>

ZelCNCBase *zelcnc = nullptr;

ZelCNCBase::~ZelCNCBase() = default;

bool isRotaryAxis(int axis)
{
    return zelcnc && ZelCNCBase::isRotaryAxisType(zelcnc->axisType(axis));
}

int ZelCNCBase::decimalAttributeNumber(const QString &text, bool *ok)
{
    bool converted = false;
    int number = 0;
    if (!text.startsWith(QLatin1Char('#')))
        number = text.toInt(&converted, 10);
    if (ok)
        *ok = converted;
    return converted ? number : 0;
}
