/*
 * Picks a new move's tool and derives angles and radius from its points, which must be set first.
 */
#include <views/show2dcmd.h>

#include <core/planegeometry.h>
#include <core/zelcncbase.h>

#include <QVector>
#include <cmath>

Show2DCmd::Show2DCmd()
{
    if (!zelcnc)
        return;
    const QVector<int> tools = zelcnc->toolList();
    tool = qint16(tools.isEmpty() ? zelcnc->getIVariable(5400) : tools.first());
}

Show2DCmd::Show2DCmd(const Show2DCmd *other)
{
    // The default constructor does not run here, so a null `other` leaves tool at 0.
    if (other)
        *this = *other;
}

double Show2DCmd::getStartAn() const
{
    return CalcAngle(x0 - cx, y0 - cy);
}

double Show2DCmd::getEndAn() const
{
    return CalcAngle(x1 - cx, y1 - cy);
}

double Show2DCmd::getSRadius1() const
{
    return std::hypot(x0 - cx, y0 - cy);
}
