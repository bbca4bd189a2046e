// KImportPart: the primitives the list passes join, order and compare chains with.
#include <cam/camshared.h>
#include <cam/kimportpart.h>

#include <core/planegeometry.h>
#include <nc/kimport2d.h>

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace
{

double chebyshev(const X3Point &a, const X3Point &b)
{
    return std::max(std::fabs(a.x - b.x), std::fabs(a.y - b.y));
}

double planarDistance(const X3Point &a, const X3Point &b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

bool coincide(const X3Point &a, const X3Point &b)
{
    return std::fabs(a.x - b.x) < 1e-4 && std::fabs(a.y - b.y) < 1e-4;
}

// The four ways two chains meet, in the order they are tried.
enum Meeting { StartEnd = 1, EndEnd = 2, StartStart = 3, EndStart = 4 };

} // namespace

template <typename Meets> bool KImportPart::join(KImportPart *other, Meets meets)
{
    if (!other || import_2d->isEmpty() || other->import_2d->isEmpty())
        return false;
    QVector<KImport2D *> &mine = *import_2d;
    QVector<KImport2D *> &theirs = *other->import_2d;
    const X3Point otherStart = theirs.first()->start;
    const X3Point otherEnd = theirs.last()->end;
    const auto reversed = [&theirs]() {
        QVector<KImport2D *> r(theirs.rbegin(), theirs.rend());
        for (KImport2D *s : r)
            s->swap();
        return r;
    };
    if (meets(StartEnd, mine.first()->start, otherEnd)) {
        mine.first()->start = otherEnd;
        mine = theirs + mine;
    } else if (meets(EndEnd, mine.last()->end, otherEnd)) {
        mine.last()->end = otherEnd;
        mine += reversed();
    } else if (meets(StartStart, mine.first()->start, otherStart)) {
        mine.first()->start = otherStart;
        mine = reversed() + mine;
    } else if (meets(EndStart, mine.last()->end, otherStart)) {
        mine.last()->end = otherStart;
        mine += theirs;
    } else {
        return false;
    }
    theirs.clear();
    return true;
}

bool KImportPart::checkConnected(KImportPart *other)
{
    return join(other, [](int, const X3Point &mine, const X3Point &theirs) {
        return coincide(mine, theirs);
    });
}

bool KImportPart::checkMerge(KImportPart *other)
{
    const double tol = mergeTolerance();
    return join(other, [this, tol](int meeting, const X3Point &mine, const X3Point &theirs) {
        const bool atStart = meeting == StartEnd || meeting == StartStart;
        const KImport2D *segment = atStart ? import_2d->first() : import_2d->last();
        const double d = segment->distance2point(theirs.x, theirs.y);
        if (!(d < tol))
            return false;
        // The end segment holds both ends of a short chain: a point by this chain's other end
        // does not meet this one, or the snap would drag this end across the part.
        const X3Point &opposite = atStart ? import_2d->last()->end : import_2d->first()->start;
        if (planarDistance(theirs, opposite) < planarDistance(theirs, mine))
            return false;
        static const char *const found[] = {nullptr, "(0start)checkMerge(KImportPart* p)::FOUND::",
                                            "(0end)checkMerge(KImportPart* p)::FOUND::",
                                            "(1start)checkMerge(KImportPart* p)::FOUND::",
                                            "(1end)checkMerge(KImportPart* p)::FOUND::"};
        qDebug() << found[meeting] << d;
        return true;
    });
}

void KImportPart::checkLength(KImportPart *other, double &dist, int &mode)
{
    if (import_2d->isEmpty() || !other || other->import_2d->isEmpty())
        return;
    const X3Point end = import_2d->last()->end;
    const double toStart = manhattan(end, other->import_2d->first()->start);
    const double toEnd = manhattan(end, other->import_2d->last()->end);
    if (toStart < toEnd) {
        dist = toStart;
        mode = 1;
    } else {
        dist = toEnd;
        mode = 2;
    }
}

bool KImportPart::attachedTo(KImportPart *other, double tol)
{
    if (import_2d->isEmpty() || !other || other->import_2d->isEmpty())
        return false;
    return manhattan(import_2d->first()->start, other->import_2d->last()->end) <= tol;
}

double KImportPart::isEndConnected(KImportPart *other)
{
    if (import_2d->isEmpty() || !other || other->import_2d->isEmpty())
        return 1e10;
    return chebyshev(import_2d->last()->end, other->import_2d->last()->end);
}

double KImportPart::isStaConnected(KImportPart *other)
{
    if (import_2d->isEmpty() || !other || other->import_2d->isEmpty())
        return 1e10;
    return chebyshev(import_2d->first()->start, other->import_2d->first()->start);
}

double KImportPart::getStart2Point(X3Point p)
{
    return import_2d->isEmpty() ? 0.0 : manhattan(p, import_2d->first()->start);
}

double KImportPart::getEnd2Point(X3Point p)
{
    return import_2d->isEmpty() ? 0.0 : manhattan(p, import_2d->last()->end);
}

bool KImportPart::isEqual(KImportPart *other)
{
    if (import_2d->isEmpty() || !other || other->import_2d->isEmpty())
        return false;
    return import_2d->first()->isEqual(other->import_2d->first());
}

bool KImportPart::isDuplicate(KImportPart *other)
{
    if (import_2d->isEmpty() || !other || other->import_2d->isEmpty())
        return false;
    return import_2d->first()->isDuplicate(other->import_2d->first(), 1e-4);
}

namespace
{

// The difference of two directions (radians), in degrees within -180 to 180, made absolute.
double turnDegrees(double from, double to)
{
    double d = (to - from) * 180.0 / M_PI;
    while (d > 180.0)
        d -= 360.0;
    while (d < -180.0)
        d += 360.0;
    return std::fabs(d);
}

double direction(const X3Point &from, const X3Point &to)
{
    return CalcAngle(to.x - from.x, to.y - from.y);
}

} // namespace

void KImportPart::filterContours()
{
    const double tol = mergeTolerance();
    QVector<KImport2D *> &chain = *import_2d;
    int i = 0;
    while (i + 1 < chain.size()) {
        KImport2D *r = chain[i];
        KImport2D *s = chain[i + 1];
        if (r->action != KImport2D::Line || s->action != KImport2D::Line) {
            ++i;
            continue;
        }
        const double along = direction(r->start, r->end);
        const double turn = turnDegrees(along, direction(s->start, s->end));
        const double lr = manhattan(r->start, r->end);
        const double ls = manhattan(s->start, s->end);
        if (turn <= 175.0) {
            if (lr < tol && ls < tol) {
                r->end = s->end;
                delete chain.takeAt(i + 1);
                continue;
            }
            ++i;
            continue;
        }
        // A spike: s runs back along r. One whose end leaves r's line is no spike to cut.
        const double back = turnDegrees(along, direction(r->start, s->end));
        if (back >= 5.0 && back <= 175.0) {
            ++i;
            continue;
        }
        if (lr >= tol && ls >= tol && std::fabs(lr - ls) >= tol) {
            qDebug() << "NO-FILTER;" << i << lr << ls << turn;
            ++i;
            continue;
        }
        if (ls <= lr) {
            r->end = s->end;
            delete chain.takeAt(i + 1);
        } else {
            // Before the first line of a closed chain comes its last; an open chain, or one of
            // the two lines alone, has none, and s starts where r did.
            const bool wraps = i == 0;
            KImport2D *before = nullptr;
            if (!wraps)
                before = chain[i - 1];
            else if (closed && chain.size() > 2)
                before = chain.last();
            if (before && !coincide(before->end, r->start))
                qDebug() << (wraps ? "SHOW-GOES-WRONG(101)" : "SHOW-GOES-WRONG(100)") << i;
            s->start = before ? before->end : r->start;
            delete chain.takeAt(i);
        }
        i = std::max(0, i - 1);
    }
}
