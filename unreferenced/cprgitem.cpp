/*
 * Gives path items their shared behaviour: writing moves into a segment list, measuring distances
 * to the current point and tracking which ends touch other items. Emission runs through emitTo,
 * which starts at the static Current and advances it, so the order in which items are written
 * shapes the segments. The end flags work in sequence: SetUnic raises them, TestUnic lowers those
 * of meeting ends, GetUnic packs them into bits. Move, Rotate, Scale and ChangeDirection only log
 * here and leave the item as it was.
 */
#include <unreferenced/cprgitem.h>

#include <nc/kimport2d.h>
#include <unreferenced/x3rect.h>

#include <QDebug>

#include <cmath>

X3Point CPrgItem::Current;

// Copies the CPrgItem part alone, so a derived class must override this to be duplicated whole.
// The caller owns the copy.
CPrgItem *CPrgItem::clone()
{
    qWarning() << "CPrgItem::clone";
    return new CPrgItem(*this);
}

void CPrgItem::PrintGCode(QVector<KImport2D *> &)
{
    qDebug() << "CPrgItem::PrintGCode";
}

void CPrgItem::PrintGCodeHalf(QVector<KImport2D *> &, bool)
{
    qDebug() << "CPrgItem::PrintGCodeHalf";
}

void CPrgItem::CalculateCoordinates() {}

CPrgItem::~CPrgItem() = default;

bool CPrgItem::isMove()
{
    return manhattan(start, end) > 0.01;
}

void CPrgItem::Move(X3Point p)
{
    qWarning() << "CPrgItem::Move" << p.x << p.y;
}

void CPrgItem::Rotate(double angle)
{
    qWarning() << "CPrgItem::Rotate" << angle;
}

void CPrgItem::Scale(double k)
{
    qWarning() << "CPrgItem::Scale" << k;
}

double CPrgItem::GetMinDistance()
{
    const double toStart = GetStartDistance();
    const double toEnd = GetEndDistance();
    // With Current at x = 0, start at 3 and end at 8, forward becomes true and the result is 3.
    forward = toEnd > toStart;
    return forward ? toStart : toEnd;
}

void CPrgItem::ChangeDirection()
{
    qWarning() << "CPrgItem::ChangeDirection";
}

void CPrgItem::Debug()
{
    qWarning() << "CPrgItem::Debug";
}

double CPrgItem::CalcS()
{
    return start.x * end.y - start.y * end.x;
}

void CPrgItem::CalcExtent(X3Rect *rect)
{
    // Lower and upper bounds are tested independently, because the first point put into an
    // inverted (empty) rectangle has to set both.
    for (const X3Point *p : {&start, &end}) {
        if (p->x < rect->minX)
            rect->minX = p->x;
        if (p->x > rect->maxX)
            rect->maxX = p->x;
        if (p->y < rect->minY)
            rect->minY = p->y;
        if (p->y > rect->maxY)
            rect->maxY = p->y;
    }
}

void CPrgItem::Prepare() {}

bool CPrgItem::Crossing(CPrgLine *)
{
    qDebug() << "CPrgItem::Crossing";
    return false;
}

void CPrgItem::GetAddPoint(X3Point &, double *, bool, bool &)
{
    qWarning() << "CPrgItem::GetAddPoint";
}

double CPrgItem::GetStartDistance()
{
    return manhattan(Current, start);
}

double CPrgItem::GetEndDistance()
{
    return manhattan(Current, end);
}

void CPrgItem::SetUnic()
{
    startUnic = true;
    endUnic = true;
}

int CPrgItem::GetUnic() const
{
    return (startUnic ? 1 : 0) | (endUnic ? 2 : 0);
}

void CPrgItem::TestUnic(CPrgItem *other)
{
    // Each end of this item pairs with at most one end of the other, whose start is tried first.
    if (startUnic) {
        if (manhattan(start, other->start) < MinSolidContourError) {
            startUnic = false;
            other->startUnic = false;
        } else if (manhattan(start, other->end) < MinSolidContourError) {
            startUnic = false;
            other->endUnic = false;
        }
    }
    if (endUnic) {
        if (manhattan(end, other->start) < MinSolidContourError) {
            endUnic = false;
            other->startUnic = false;
        } else if (manhattan(end, other->end) < MinSolidContourError) {
            endUnic = false;
            other->endUnic = false;
        }
    }
}

void CPrgItem::SetLayer(QString name)
{
    layer = name;
}

bool CPrgItem::attachedTo(CPrgItem *other) const
{
    return manhattan(start, other->end) < 1e-6;
}

int CPrgItem::getType() const
{
    return type;
}

void CPrgItem::CheckStart(QVector<KImport2D *> &list)
{
    emitTo(list, KImport2D::Rapid, start);
}

void CPrgItem::emitTo(QVector<KImport2D *> &list, int kind, const X3Point &to)
{
    // Current stays put when a move is skipped, so short steps add up: from 0, a target at 0.03
    // adds nothing, and the next at 0.06 gives one segment from 0 to 0.06.
    if (manhattan(Current, to) <= MinSolidContourError)
        return;
    auto *segment = new KImport2D(kind);
    segment->start = Current;
    segment->end = to;
    list.append(segment);
    Current = to;
}

double CPrgItem::manhattan(const X3Point &a, const X3Point &b)
{
    return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z);
}
