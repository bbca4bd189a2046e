/*
 * Implements the straight path item: emission of its moves, transformations of its two ends, and
 * plane geometry on the line through them. Crossing and GetDistance read the coefficients A, B and
 * C, so Prepare has to run after the ends change and before either is called. Emission,
 * GetAddPoint and fillCrossPoints work from the ends directly.
 */
#include <unreferenced/cprgline.h>

#include <core/planegeometry.h>
#include <nc/kimport2d.h>

#include <QDebug>

#include <algorithm>
#include <cmath>

CPrgItem *CPrgLine::clone()
{
    return new CPrgLine(*this);
}

void CPrgLine::PrintGCode(QVector<KImport2D *> &list)
{
    CheckStart(list);
    emitTo(list, KImport2D::Line, end);
}

void CPrgLine::PrintGCodeHalf(QVector<KImport2D *> &list, bool first)
{
    const X3Point middle((start.x + end.x) / 2.0, (start.y + end.y) / 2.0, (start.z + end.z) / 2.0);
    // The end to be replaced is swapped for the midpoint, PrintGCode writes the shortened line,
    // and the end is put back. For x from 0 to 10 the halves are 0 to 5 and 5 to 10; written in
    // turn, the second needs no rapid move, since Current already stands at 5.
    X3Point &replaced = first ? end : start;
    const X3Point kept = replaced;
    replaced = middle;
    PrintGCode(list);
    replaced = kept;
}

void CPrgLine::Move(X3Point p)
{
    for (X3Point *q : {&start, &end}) {
        q->x += p.x;
        q->y += p.y;
        q->z += p.z;
    }
}

void CPrgLine::Rotate(double angle)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (X3Point *q : {&start, &end}) {
        // The old x is kept because the y formula needs it after q->x has been overwritten; z is
        // not turned.
        const double x = q->x;
        q->x = c * x - s * q->y;
        q->y = s * x + c * q->y;
    }
}

void CPrgLine::Scale(double k)
{
    for (X3Point *q : {&start, &end}) {
        q->x *= k;
        q->y *= k;
        q->z *= k;
    }
}

void CPrgLine::ChangeDirection()
{
    std::swap(start, end);
    Prepare();
}

void CPrgLine::Debug()
{
    qWarning() << "CPrgLine" << start << end;
}

void CPrgLine::Prepare()
{
    A = start.y - end.y;
    B = end.x - start.x;
    C = -A * start.x - B * start.y;
}

bool CPrgLine::Crossing(CPrgLine *other)
{
    const double det = A * other->B - B * other->A;
    if (std::fabs(det) < 1e-9)
        return false;
    // Cramer's rule on the two line equations. For (0,0)-(2,2) and (0,2)-(2,0), det is -8 and both
    // x and y come to 1, inside both boxes.
    const double x = (B * other->C - other->B * C) / det;
    const double y = (other->A * C - A * other->C) / det;
    return ContainPointXY(x, y) && other->ContainPointXY(x, y);
}

void CPrgLine::GetAddPoint(X3Point &out, double *angle, bool atStart, bool &middle)
{
    *angle = CalcAngle(end.x - start.x, end.y - start.y);
    if (middle)
        out = X3Point((start.x + end.x) / 2.0, (start.y + end.y) / 2.0, (start.z + end.z) / 2.0);
    else
        out = atStart ? start : end;
}

double CPrgLine::GetDistance(X3Point *p)
{
    // Needs a prepared line whose ends differ in XY, otherwise the root is 0. For (0,0)-(10,0) and
    // p = (5,3) it gives 30 / 10 = 3.
    return (A * p->x + B * p->y + C) / std::sqrt(A * A + B * B);
}

bool CPrgLine::ContainPoint(X3Point &p) const
{
    return ContainPointXY(p.x, p.y);
}

bool CPrgLine::ContainPointXY(double x, double y) const
{
    return x >= std::min(start.x, end.x) && x <= std::max(start.x, end.x) &&
           y >= std::min(start.y, end.y) && y <= std::max(start.y, end.y);
}

int CPrgLine::fillCrossPoints(double r, X3Point &c, X3Point &p1, X3Point &p2)
{
    // The line moved so that the circle's centre is the origin.
    const double sx = start.x - c.x;
    const double sy = start.y - c.y;
    const double a = sy - (end.y - c.y);
    const double b = (end.x - c.x) - sx;
    const double cc = -a * sx - b * sy;
    const double n = a * a + b * b;
    // Ends on one spot in XY give no line: the foot below would be 0 / 0, and the touching
    // test (0 against 0) would report one point that is not a number.
    if (n == 0.0)
        return 0;
    // Compares the squared distance from centre to line with the squared radius, both multiplied
    // by n to avoid a division.
    if (cc * cc > r * r * n)
        return 0;
    const double footX = -a * cc / n;
    const double footY = -b * cc / n;
    if (std::fabs(cc * cc - r * r * n) < 1e-6) {
        p1 = X3Point(footX + c.x, footY + c.y, c.z);
        return 1;
    }
    // Half the chord divided by the line's length, since (b, -a) is the unnormalised direction.
    // With r = 5, the centre at the origin and ends (0,3) and (1,3), h is 4 and the points are
    // (4,3) and (-4,3); p1 lies further along the direction from start to end.
    const double h = std::sqrt((r * r - cc * cc / n) / n);
    p1 = X3Point(footX + b * h + c.x, footY - a * h + c.y, c.z);
    p2 = X3Point(footX - b * h + c.x, footY + a * h + c.y, c.z);
    return 2;
}
