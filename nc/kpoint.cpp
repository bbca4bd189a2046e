/*
 * Rounds both coordinates to three decimals for the text; the point itself keeps its full
 * precision.
 */
#include <nc/kpoint.h>

#include <QString>

QString KPoint::out() const
{
    return QString::asprintf("(%1.3f,%1.3f)", x, y);
}
