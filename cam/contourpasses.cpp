/*
 * Edits the caller's part list in place, one pass per function, with no state between passes but
 * the list and its parts. The geometry tests are KImportPart's; the code here decides which parts
 * meet, in what order, and how an index moves when a part is removed. Joining grows one part and
 * destroys the other, while nesting takes a part out of the list and hands it to its container.
 * Only closed parts can take in others, so joining belongs before nesting, and the cutting order
 * comes after nesting because it also descends into the children.
 */
#include <cam/contourpasses.h>

#include <cam/kimportpart.h>
#include <nc/kimport2d.h>

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

bool noSegments(const KImportPart *p)
{
    return p->import_2d->isEmpty();
}

// A part of at most one segment cannot be closed.
void openIfSingle(KImportPart *p)
{
    if (p->import_2d->size() <= 1)
        p->closed = false;
}

void removeEmptyParts(QVector<KImportPart *> *list)
{
    // Runs from the back, so that a removal shifts only parts that have been looked at already.
    for (int i = list->size() - 1; i >= 0; --i) {
        if (noSegments(list->at(i)))
            delete list->takeAt(i);
    }
}

// The scan that joins open parts pairwise: each open part b is tried against every other open
// part d in list order; after `join(b, d)` took d's segments, `closeUp(b)` runs, d is
// destroyed and the scan resumes at the smaller of the two indices, so that the grown b is
// tried again against all others.
template <typename Join, typename CloseUp>
void joinOpenParts(QVector<KImportPart *> *list, Join join, CloseUp closeUp)
{
    int j = 0;
    // Ends although the index can go back: each join shortens the list by one, and without a join
    // the index moves on.
    while (j < list->size()) {
        KImportPart *b = list->at(j);
        // The closed flag is put right before it is read; a single segment still marked closed
        // would otherwise be passed over and never joined.
        openIfSingle(b);
        if (b->closed || noSegments(b)) {
            ++j;
            continue;
        }
        bool joined = false;
        for (int k = 0; k < list->size(); ++k) {
            if (k == j)
                continue;
            KImportPart *d = list->at(k);
            openIfSingle(d);
            if (d->closed || noSegments(d))
                continue;
            if (join(b, d)) {
                closeUp(b);
                delete list->takeAt(k);
                // With b at 4 and d at 1, the removal moves b to 3 and the scan goes on from 1, so
                // b comes up again on the way. With b at 1 and d at 4, b stays at 1 and is tried
                // again at once.
                j = std::min(j, k);
                joined = true;
                break;
            }
        }
        if (!joined)
            ++j;
    }
}

// The point of a segment pair where the first ends and the second starts do not meet.
bool gapBetween(const KImport2D *a, const KImport2D *b)
{
    // One axis is enough for a gap: an end at (10, 5) and a start at (10.0002, 5) do not meet,
    // while a start at (10.00005, 5) does.
    return std::fabs(a->end.x - b->start.x) >= 1e-4 || std::fabs(a->end.y - b->start.y) >= 1e-4;
}

// Logs every pair of consecutive segments of the part that do not meet.
void logGaps(KImportPart *part, const char *title, bool withKinds)
{
    part->isContourEmpty();
    const QVector<KImport2D *> &chain = *part->import_2d;
    // Compares neighbours only. A chain of none or one segment logs nothing, and the way from the
    // last end back to the first start is not compared, so an open part is no error here.
    for (int i = 0; i + 1 < chain.size(); ++i) {
        const KImport2D *a = chain[i];
        const KImport2D *b = chain[i + 1];
        if (!gapBetween(a, b))
            continue;
        QDebug line = qDebug();
        line << part->path_id << chain.size() << title << i << a->start.x << a->start.y << a->end.x
             << a->end.y << ">>>" << b->start.x << b->start.y << b->end.x << b->end.y;
        if (withKinds)
            line << "ACTION=" << a->action << b->action;
    }
}

} // namespace

void checkContoursConnection2(QVector<KImportPart *> *list)
{
    if (!list)
        return;
    removeEmptyParts(list);
    joinOpenParts(
        list, [](KImportPart *b, KImportPart *d) { return b->checkConnected(d); },
        [](KImportPart *b) { b->checkClosedPart(); });
}

void mergeToClose(QVector<KImportPart *> *list)
{
    if (!list)
        return;
    // Parts without segments are not destroyed in this pass; the scan steps over them and they
    // stay in the list.
    joinOpenParts(
        list, [](KImportPart *b, KImportPart *d) { return b->checkMerge(d); },
        [](KImportPart *b) { b->checkClosedMerge(); });
}

void checkContoursConnection(QVector<KImportPart *> *list, double tol)
{
    if (!list)
        return;
    removeEmptyParts(list);
    int j = 0;
    while (j < list->size()) {
        KImportPart *b = list->at(j);
        // Also a ceiling: a gap of 1000000 or more is never chosen, however large the tolerance.
        double best = 1000000.0;
        int bestMode = 0;
        int found = -1;
        bool leave = false;
        for (int k = 0; k < list->size(); ++k) {
            if (k == j)
                continue;
            // Starts at infinity, so that a part for which no distance is stored can never become
            // the nearest.
            double dist = std::numeric_limits<double>::infinity();
            int mode = 0;
            b->checkLength(list->at(k), dist, mode);
            if (dist < 1e-12) {
                // Ends that coincide: taken at once, unless the tolerance admits nothing.
                if (tol > dist) {
                    best = dist;
                    bestMode = mode;
                    found = k;
                } else {
                    leave = true;
                }
                break;
            }
            if (dist < best) {
                best = dist;
                bestMode = mode;
                found = k;
            }
        }
        // The nearest part is settled before the tolerance is asked. With gaps of 0.05 and 0.02
        // and a tolerance of 0.1, the part at 0.02 is appended first, and the other gets its
        // chance when b is tried again from its new end.
        if (leave || found < 0 || !(best < tol)) {
            ++j;
            continue;
        }
        KImportPart *other = list->at(found);
        QVector<KImport2D *> &theirs = *other->import_2d;
        if (bestMode == 1) {
            *b->import_2d += theirs;
        } else {
            // The other part is reached at its end, so it is walked from last to first with each
            // segment turned round; doing only one of the two would break the chain.
            for (int i = theirs.size() - 1; i >= 0; --i) {
                theirs[i]->swap();
                b->import_2d->append(theirs[i]);
            }
        }
        // The segments now belong to b. The list is emptied before its part is destroyed, so that
        // the destruction cannot reach them.
        theirs.clear();
        delete list->takeAt(found);
        // b is tried again, wherever the removal left it.
        if (found < j)
            --j;
    }
}

void checkContoursDuplicated2(QVector<KImportPart *> *list)
{
    Q_UNUSED(list);
    qDebug() << "checkContoursDuplicated2() DISABLED==FOR==NOW";
}

void checkContoursDuplicated3(QVector<KImportPart *> *list)
{
    if (!list)
        return;
    // The size is read anew on each round, because remainders appended below must take their turn
    // as the earlier part too.
    for (int p = 0; p < list->size(); ++p) {
        KImportPart *part = list->at(p);
        for (int si = 0; si < part->import_2d->size(); ++si) {
            KImport2D *s = part->import_2d->at(si);
            bool again = true;
            // Repeats for the same segment until a full scan leaves the list as it was. A split or
            // a removal changes the list under the inner loop, and a new remainder may hold the
            // same edge once more.
            while (again) {
                again = false;
                // Starts behind p: the earlier part keeps the shared edge, p stays valid when a
                // later part is removed, and repeats within one part are left to
                // checkContoursConnection3.
                for (int q = p + 1; q < list->size(); ++q) {
                    KImportPart *later = list->at(q);
                    bool found = false;
                    KImportPart *rest = later->checkDuplicateSegments(s, found);
                    if (!found)
                        continue;
                    if (rest)
                        list->append(rest);
                    const bool emptied = noSegments(later);
                    if (emptied)
                        delete list->takeAt(q);
                    if (rest || emptied) {
                        again = true;
                        break;
                    }
                }
            }
        }
    }
    qDebug() << "-----checkContoursDuplicated3()";
}

void filterContours(QVector<KImportPart *> *list)
{
    if (!list)
        return;
    const double tol = mergeTolerance();
    int i = 0;
    while (i < list->size()) {
        KImportPart *part = list->at(i);
        // The size is measured before the lines are filtered, so a part is judged by its
        // unfiltered shape. After a removal the index stays, since the next part has moved into
        // its place.
        const double size = part->refreshSize();
        if (size < tol) {
            qDebug() << "DELETE CONTOUR #" << i << "of" << list->size() << "SIZE=" << size
                     << "tolerance=" << tol;
            delete list->takeAt(i);
            continue;
        }
        part->filterContours();
        ++i;
    }
}

void sortContours(QVector<KImportPart *> *list)
{
    if (!list)
        return;
    int i = 0;
    while (i < list->size()) {
        KImportPart *part = list->at(i);
        // The contour is rebuilt before it is measured, and the closed state is settled here
        // because the nesting below reads it. Parts that are too small go before nesting, so that
        // they become nobody's hole.
        part->updateContours();
        const double size = part->refreshSize();
        part->checkClosedPart();
        part->printInnerList();
        if (size < 1e-5) {
            qDebug() << "sortContours()====TOO-SMALL" << size << "<" << 1e-5;
            delete list->takeAt(i);
            continue;
        }
        ++i;
    }
    // Nesting compares parts pairwise, so its time grows with the square of their number. Above
    // the limit the list stays flat, and the hole check and second measuring are left out with it.
    if (list->size() > 50000) {
        qDebug() << "NO-SORTING" << list->size();
        return;
    }
    doSortPass(list, 1e-5);
    for (KImportPart *part : qAsConst(*list))
        part->checkHoles();
    for (KImportPart *part : qAsConst(*list))
        part->refreshSize();
}

void doSortPass(QVector<KImportPart *> *list, double tol)
{
    Q_UNUSED(tol);
    if (!list)
        return;
    int i = 0;
    int before = list->size();
    // After a nesting the index stays and its scan starts over. For A inside B in the list A, B,
    // C, A leaves, B moves to index 0 and is then compared with C. The index moves on only when
    // nothing behind it nests with its part.
    while (i < list->size()) {
        bool restart = false;
        for (int j = i + 1; j < list->size(); ++j) {
            KImportPart *a = list->at(i);
            KImportPart *c = list->at(j);
            if (a->import_2d->size() < 2)
                a->closed = false;
            if (c->import_2d->size() < 2)
                c->closed = false;
            if (noSegments(a) || noSegments(c))
                continue;
            if (a->closed && a->isPartInside(c)) {
                // Taken out but not destroyed: the part lives on inside the one that contains it.
                list->removeAt(j);
                a->appendPart(c);
                restart = true;
                break;
            }
            if (c->closed && c->isPartInside(a)) {
                list->removeAt(i);
                c->appendPart(a);
                restart = true;
                break;
            }
        }
        if (restart)
            continue;
        if (list->size() != before)
            qDebug() << "SortContour: current count" << list->size();
        before = list->size();
        ++i;
    }
}

void fixContoursDirection(QVector<KImportPart *> *list)
{
    if (!list)
        return;
    for (KImportPart *part : qAsConst(*list))
        part->checkClockwise();
}

void sortCuttingSequence(QVector<KImportPart *> *list)
{
    if (!list)
        return;
    int i = 0;
    while (i < list->size()) {
        KImportPart *part = list->at(i);
        if (part->isContourEmpty()) {
            delete list->takeAt(i);
            continue;
        }
        // The holes are ordered among themselves, starting from their own first part; the position
        // of the outer path plays no role in it.
        if (part->children)
            sortCuttingSequence(part->children);
        ++i;
        if (noSegments(part) || i >= list->size())
            continue;
        // The index has already moved on, so it marks the place to fill: the parts before it are
        // settled, and the nearest of those from it onward is moved there.
        const X3Point from = part->import_2d->last()->end;
        double best = std::numeric_limits<double>::infinity();
        int found = -1;
        bool fromEnd = false;
        for (int f = i; f < list->size(); ++f) {
            KImportPart *next = list->at(f);
            // A part without segments has no start to go to (its distances read 0).
            if (noSegments(next))
                continue;
            // Strict comparisons let the earlier part win a tie, and a part's start win over its
            // own end, which avoids a needless reversal.
            const double toStart = next->getStart2Point(from);
            if (toStart < best) {
                best = toStart;
                found = f;
                fromEnd = false;
            }
            openIfSingle(next);
            // Only an open part may be entered from its end. Coming from (0, 0), an open part that
            // ends at (2, 0) beats one that starts at (5, 0), and is reversed below so that
            // cutting begins at (2, 0).
            if (!next->closed) {
                const double toEnd = next->getEnd2Point(from);
                if (toEnd < best) {
                    best = toEnd;
                    found = f;
                    fromEnd = true;
                }
            }
        }
        if (found < 0)
            continue;
        KImportPart *next = list->takeAt(found);
        if (fromEnd)
            next->reverseList();
        list->insert(i, next);
    }
}

void checkContourList(QVector<KImportPart *> *list)
{
    if (!list)
        return;
    for (KImportPart *part : qAsConst(*list))
        logGaps(part, "checkContourList::ERROR FOUND", false);
}

void checkContour(KImportPart *part)
{
    if (part)
        logGaps(part, "checkContour::ERROR FOUND", true);
}

void checkContoursConnection3(QVector<KImportPart *> *list)
{
    if (!list)
        return;
    for (KImportPart *part : qAsConst(*list)) {
        // Repeated segments go first, because their removal can leave a single segment, which must
        // then count as open.
        part->validateList();
        openIfSingle(part);
    }
}

void checkContourArcs(QVector<KImportPart *> *list)
{
    Q_UNUSED(list);
}
