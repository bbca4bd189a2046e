#include <core/kfliptransformation.h>
#include <core/planegeometry.h>
#include <core/zelcncbase.h>
#include <core/zelxpoint.h>

#include <QDebug>
#include <cmath>

void ZelXPoint::setOutOfRange(int i, double value)
{
    qDebug() << "ERROR::ZelXPoint::set(uint32_t i, double x ):" << i << value;
}

void ZelXPoint::clear()
{
    *this = ZelXPoint();
}

QString ZelXPoint::out(int n) const
{
    if (n > NUM_AXES_XPOINT)
        return QString::asprintf("XPoint:Out:Error:n>NUM_AXES_XPOINT:%d>%d", n, NUM_AXES_XPOINT);
    QString text;
    for (int i = 0; i < n; ++i) {
        const double value = get(i);
        text += (i == 0) ? QStringLiteral("(") : QStringLiteral(", ");
        if (i < 3)
            text += QString::number(value, 'f', 6);
        else
            text += QString::number(isRotaryAxis(i) ? value * 57.29577951308232 : value, 'g', 3);
    }
    text += QLatin1Char(')');
    return text;
}

void ZelXPoint::flip(const KFlipTransformation *t)
{
    if (!t)
        return;
    if (t->mirrorX)
        x = -x;
    if (t->mirrorY)
        y = -y;
    if (t->swapXY)
        std::swap(x, y);
    const double r = std::hypot(x, y);
    const double theta = CalcAngle(x, y);
    const double rho = t->totalRotation();
    x = r * std::cos(theta + rho);
    y = r * std::sin(theta + rho);
    if (t->scale != 1.0) {
        x *= t->scale;
        y *= t->scale;
    }
    c += rho;
}

bool ZelXPoint::operator==(const ZelXPoint &o) const
{
    for (int i = 0; i < NUM_AXES_XPOINT; ++i)
        if (this->*s_axes[i] != o.*s_axes[i])
            return false;
    return true;
}
