/*
 * Fills sheets one after another with parts in the given order and scores the outcome. For each
 * part, placeParts asks getInnerNfp for the places inside the sheet, subtracts the union of the
 * outer no-fit polygons of the parts already placed, and tries every vertex of what remains as the
 * place for the part's first point. Candidates are scored by the bounds or the hull of everything
 * placed, less a bonus from mergedLength for shared edges. Parts that find no place stay in the
 * working list for the next sheet, and those left at the end are charged to the fitness.
 */
#include <cam/nest/nestgeometry.h>
#include <cam/nest/nestnfp.h>
#include <cam/nest/nestplacement.h>

#include <QDebug>

#include <cmath>
#include <limits>

namespace
{

// The shoelace area of the placement, |1/2 sum (x[i] + x[i-1]) (y[i-1] - y[i])|.
double shoelaceArea(const Path64 &path)
{
    return std::fabs(polygonArea(path));
}

// Twice the area, exactly: the same parts left over give the same sum in any order.
__int128 doubledArea(const Path64 &path)
{
    // With 1,000,000 units to a drawing unit, a span of 10,000 drawing units is 1e10 and a product
    // of two such spans 1e20, past the 64-bit limit of about 9.2e18.
    __int128 sum = 0;
    const size_t n = path.size();
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        sum += static_cast<__int128>(path[i].X + path[j].X)
            * static_cast<__int128>(path[j].Y - path[i].Y);
    }
    return sum < 0 ? -sum : sum;
}

bool stopRequested(const nest_placement_control_t *control)
{
    return control && control->stop && control->stop->load(std::memory_order_acquire);
}

// Stands for a smallest shift that is not set yet.
constexpr qint64 NotSet = 1000000000;

} // namespace

QVector<sheet_placements_t> placeParts(QVector<NPart> &sheets, QVector<NPart> &parts,
                                       const knest_config_t &config, int &count, double &fitness,
                                       nest_placement_control_t *control)
{
    Q_UNUSED(count);
    QVector<sheet_placements_t> result;
    // This return comes before any output is written, so the fields of `control` also keep what
    // they held before the call.
    if (sheets.isEmpty())
        return result;

    QVector<NPart> working;
    working.reserve(parts.size());
    for (const NPart &part : parts) {
        // rotate() leaves out the children, even for an angle of 0, so the working parts have no
        // holes. getOuterNfp therefore takes its single-loop route for each placed part below.
        NPart turned = part.rotate(part.rotation);
        turned.rotation = part.rotation;
        working.append(turned);
    }
    fitness = 0;
    double totalSheetArea = 0;
    QVector<place_result_t> records;
    bool stopped = false;

    while (!working.isEmpty() && !stopped) {
        // Takes the sheet out of the caller's list, so that list is shorter after the call.
        const NPart sheet = sheets.takeFirst();
        const double sheetArea = shoelaceArea(sheet.points);
        // `placed` and `positions` run in parallel: positions[j] is the shift of placed[j], whose
        // points stay unshifted. Append to both or to neither.
        QVector<NPart> placed;
        QVector<nest_position_t> positions;
        // The cached unions are in the coordinates of this sheet and its placed parts, so the
        // cache must start empty for each sheet.
        QVector<nest_clipcache_t> clipCache;
        double bestArea = 0;
        double bestWidth = 0;

        for (int i = 0; i < working.size(); ++i) {
            if (stopRequested(control)) {
                stopped = true;
                break;
            }
            NPart part = working[i];
            // A part without points fits nowhere; it stays in the working list.
            if (part.points.empty())
                continue;

            // The inner fit polygons, turning the part by the step after each miss. A part that
            // fits nowhere inside gets the frame's polygons back: a miss as well, or the part
            // would be put across the sheet's edge.
            QVector<NPart> nfp;
            bool fits = false;
            // Whole degrees: a count of 4 gives steps of 90, a count of 7 gives 51. With a count
            // of 0 or less the loop does not run, `fits` stays false and the part is passed over.
            const int step = config.rotationCount > 0 ? 360 / config.rotationCount : 0;
            for (int attempt = 0; attempt < config.rotationCount; ++attempt) {
                nfp = getInnerNfp(sheet, part, records, &fits);
                if (fits && !nfp.isEmpty())
                    break;
                fits = false;
                NPart turned = part.rotate(step);
                // rotate() sets the rotation to the angle of this turn alone, so the running total
                // is put back by hand.
                turned.rotation = part.rotation + step;
                part = turned;
                // The working list keeps the turned copy, so when the part finds no place here,
                // the next sheet starts from the angle reached.
                working[i] = part;
                // Only the local copy is brought down: 450 becomes 90, while 360 itself stays.
                while (part.rotation > 360)
                    part.rotation -= 360;
            }
            if (!fits)
                continue;

            if (placed.isEmpty()) {
                // The first part goes to the vertex of smallest x, then smallest y.
                nest_position_t position;
                // The vertices are places for the part's first point, so the shift is the vertex
                // less that point. No score is worked out here: a sheet that takes just this part,
                // with no later one scored, adds 0 to the fitness.
                for (const NPart &polygon : nfp) {
                    for (const Point64 &v : polygon.points) {
                        const qint64 dx = v.X - part.points.front().X;
                        const qint64 dy = v.Y - part.points.front().Y;
                        if (!position.defined || dx < position.x
                            || (dx == position.x && dy < position.y)) {
                            position.defined = true;
                            position.x = dx;
                            position.y = dy;
                        }
                    }
                }
                if (!position.defined) {
                    // Not placed on this sheet: it stays in the working list and is charged.
                    qDebug() << "if(!position.defined) sheetNfp??? not defined??";
                    continue;
                }
                position.id = part.id;
                position.rotation = part.rotation;
                position.source = sourceKey(part.source);
                placed.append(part);
                positions.append(position);
                // The stop was not set when this part was begun, so this counts a part finished
                // after the request came in. The loop notices the request before the next part.
                if (stopRequested(control) && control->placedAfterStop)
                    ++*control->placedAfterStop;
                continue;
            }

            // The forbidden region: the union of the outer no-fit polygons of the placed parts.
            const Paths64 sheetPaths = innerNfpToClipperCoordinates(nfp);
            Paths64 subjects;
            int start = 0;
            // An entry holds the union for the placed parts up to last_index, for one source at
            // one rotation. The search stops at the first match; the parts placed since then are
            // added below.
            for (const nest_clipcache_t &entry : clipCache) {
                if (entry.source == part.source && entry.rotation == part.rotation) {
                    subjects = entry.nfp;
                    start = entry.last_index;
                    break;
                }
            }
            bool error = false;
            // Starting at last_index takes the last covered part a second time, which the union
            // absorbs. An entry made with 3 parts placed has last_index 2; with 4 placed, the loop
            // runs for j = 2 and j = 3.
            for (int j = start; j < placed.size(); ++j) {
                QVector<NPart> outer = getOuterNfp(placed[j], part, false, records);
                if (outer.isEmpty()) {
                    // Without this polygon the region would leave placed[j] out and the part could
                    // land on top of it, so the part is given up for this sheet.
                    error = true;
                    break;
                }
                // The polygon was computed around placed[j] where its own points lie; the shift
                // takes it to where that part sits on the sheet.
                for (NPart &polygon : outer)
                    polygon.translate(positions[j].x, positions[j].y);
                if (outer.size() > 1)
                    qDebug() << "SUPPOSED nfp.size()==1 /////" << outer.size();
                const Paths64 loops = nfpToClipperCoordinates(outer.front());
                subjects.insert(subjects.end(), loops.begin(), loops.end());
            }
            Paths64 combined;
            const bool united = !error && clipperUnion(subjects, combined);
            if (error || !united) {
                qDebug() << "(11)clipper error::" << (error ? "true" : "false");
                continue;
            }
            // Stored before the free region is known, because the union holds for later equal
            // parts even when this one finds no room.
            clipCache.append({part.source, part.rotation, combined, int(placed.size()) - 1});

            Paths64 freeRegion;
            // What remains are the places inside the sheet that overlap no placed part. Its edges
            // are places where the part touches the sheet's edge or a placed part, which is why
            // its vertices are the candidates.
            if (!clipperDifference(sheetPaths, combined, freeRegion)) {
                qDebug() << "(22)ClipperExecute::Error::";
                continue;
            }
            if (freeRegion.empty()) {
                qDebug() << "(33)FinalNfp::ZeroSize::";
                continue;
            }

            // What every candidate is scored against, once per part.
            Path64 allPoints;
            for (int j = 0; j < placed.size(); ++j) {
                for (const Point64 &p : placed[j].points)
                    allPoints.push_back({p.X + positions[j].x, p.Y + positions[j].y});
            }
            nest_bounds_t allBounds;
            nest_bounds_t partBounds;
            Path64 sheetHull;
            if (config.placementType < 2) {
                allBounds = getBounds(allPoints);
                partBounds = part.getBounds();
            } else {
                // The hull of the placed points stands in for all of them: points inside it cannot
                // change the hull once a candidate is added, and each candidate has fewer points
                // to go through.
                allPoints = getHull(allPoints);
                sheetHull = getHull(sheet.points);
            }
            QVector<NPart> placedCopies;
            if (config.mergeLines) {
                for (int j = 0; j < placed.size(); ++j) {
                    NPart copy = placed[j];
                    copy.translate(positions[j].x, positions[j].y);
                    placedCopies.append(copy);
                }
            }
            // Both are reset for each part that gets this far, so the sheet's share of the fitness
            // comes from the last part scored. That is enough, because its score already spans all
            // the parts placed before it.
            bestArea = 0;
            bestWidth = 0;
            qint64 minX = NotSet;
            qint64 minY = NotSet;
            nest_position_t position;

            for (const Path64 &path : freeRegion) {
                for (const Point64 &v : path) {
                    nest_position_t candidate;
                    candidate.defined = true;
                    candidate.x = v.X - part.points.front().X;
                    candidate.y = v.Y - part.points.front().Y;
                    candidate.id = part.id;
                    candidate.rotation = part.rotation;
                    candidate.source = sourceKey(part.source);
                    double score = 0;
                    double width = 0;
                    if (config.placementType < 2) {
                        const qint64 px = partBounds.x + candidate.x;
                        const qint64 py = partBounds.y + candidate.y;
                        const Path64 corners{
                            {allBounds.x, allBounds.y},
                            {allBounds.x + allBounds.width, allBounds.y},
                            {allBounds.x + allBounds.width, allBounds.y + allBounds.height},
                            {allBounds.x, allBounds.y + allBounds.height},
                            {px, py},
                            {px + partBounds.width, py},
                            {px + partBounds.width, py + partBounds.height},
                            {px, py + partBounds.height}};
                        const nest_bounds_t r = getBounds(corners);
                        // Let the placed parts fill 100 x 50 and the part's box be 30 x 50. Beside
                        // them the joint box is 130 x 50, on top of them 100 x 100. Type 0 scores
                        // 310 against 300 and puts the part on top; type 1 scores 6500 against
                        // 10000 and puts it beside.
                        score = config.placementType == 0
                            ? 2.0 * double(r.width) + double(r.height)
                            : double(r.width) * double(r.height);
                        width = double(r.width);
                    } else {
                        Path64 local = allPoints;
                        for (const Point64 &p : part.points)
                            local.push_back({p.X + candidate.x, p.Y + candidate.y});
                        candidate.hull = getHull(local);
                        candidate.sheet_hull = sheetHull;
                        score = std::fabs(polygonArea(candidate.hull));
                    }
                    merged_length_t merged;
                    if (config.mergeLines) {
                        // The candidate shift is applied to a copy, because `part` must keep its
                        // own coordinates for the next vertex.
                        NPart moved = part;
                        moved.translate(candidate.x, candidate.y);
                        merged = mergedLength(placedCopies, moved, 0.5 * config.lengthScale,
                                              0.1 * config.curveTolerance);
                        // A longer shared edge lowers the score, which can even fall below zero.
                        score -= config.timeRatio * merged.length;
                    }
                    // Scores count as equal when their whole parts agree: with a best of 310.2, a
                    // candidate of 310.9 is a tie and wins if its x is smaller.
                    const bool tie = qint64(std::trunc(score)) == qint64(std::trunc(bestArea));
                    // A best of 0 means that none is set yet, so the first candidate is taken
                    // whatever its score.
                    const bool take = bestArea == 0 || score < bestArea
                        || (tie && (minX == NotSet || candidate.x < minX))
                        || (tie && minX != NotSet && candidate.x == minX && candidate.y < minY);
                    if (!take)
                        continue;
                    if (config.mergeLines) {
                        candidate.merged_length = merged.length;
                        candidate.merged_segments = merged.segments;
                    }
                    position = candidate;
                    bestArea = score;
                    bestWidth = width;
                    // minX and minY are the smallest shifts among all candidates taken so far for
                    // this part, which need not be those of the current best.
                    if (minX == NotSet || candidate.x < minX)
                        minX = candidate.x;
                    if (minY == NotSet || candidate.y < minY)
                        minY = candidate.y;
                }
            }
            if (position.defined) {
                placed.append(part);
                positions.append(position);
                if (stopRequested(control) && control->placedAfterStop)
                    ++*control->placedAfterStop;
            }
        }

        // A sheet without area would divide by zero: its term is its best score alone.
        fitness += (sheetArea > 0 ? bestWidth / sheetArea : 0.0) + bestArea;
        for (const NPart &part : placed) {
            // Runs backwards so that a removal does not move entries still to be visited. Every
            // working part with the id goes, so ids must be unique among the parts. Removal waits
            // until the sheet is done because the loop above walks the same list by index.
            for (int k = working.size() - 1; k >= 0; --k) {
                if (working[k].id == part.id)
                    working.remove(k);
            }
        }
        totalSheetArea += sheetArea;
        // A sheet that took nothing ends the whole run, even if more sheets are waiting; its area
        // still counts in the total used below.
        if (positions.isEmpty()) {
            if (!stopped)
                qDebug() << "something went wrong";
            break;
        }
        result.append({sheet.source, sheet.id, positions});
        // takeFirst() needs a list that is not empty, and the loop condition looks only at the
        // parts and the stop.
        if (sheets.isEmpty())
            break;
    }

    __int128 leftOver = 0;
    // A part of area 100 left over from sheets of total area 10,000 adds 1,000,000.
    for (const NPart &part : working) {
        // Sheets without area charge each part as if the sheets held one square unit.
        fitness += 100000000.0 * shoelaceArea(part.points) / std::max(totalSheetArea, 1.0);
        leftOver += doubledArea(part.points);
    }
    if (control) {
        // These are the working copies, turned as the last attempts left them and without holes.
        control->unplaced = working;
        control->evaluated = !stopped;
        control->unplacedArea = static_cast<double>(leftOver) / 2;
    }
    // Has to come after the sums and the block above, since it replaces the fitness and the
    // left-over area they wrote.
    if (stopped) {
        // Not evaluated: behind every evaluated candidate.
        fitness = std::numeric_limits<double>::infinity();
        if (control)
            control->unplacedArea = std::numeric_limits<double>::infinity();
    }
    return result;
}

// Looks at each outline edge of `part` in a frame with its origin at the edge's start and its x
// axis along the edge. An edge of a placed part counts when both its ends lie close to that axis
// and its x range overlaps the edge's. The loops are closed through the modulo, so the edge from
// the last point back to the first is included.
merged_length_t mergedLength(const QVector<NPart> &placed, const NPart &part, double minLength,
                             double tolerance)
{
    merged_length_t result;
    const Path64 &a = part.points;
    const size_t n = a.size();
    // Lengths are compared as squares, which spares a square root for each pair of edges.
    const double min2 = minLength * minLength;
    for (size_t i = 0; i < n; ++i) {
        const Point64 &a1 = a[i];
        const Point64 &a2 = a[(i + 1) % n];
        const double adx = double(a2.X - a1.X);
        const double ady = double(a2.Y - a1.Y);
        if (adx * adx + ady * ady < min2)
            continue;
        const double theta = std::atan2(ady, adx);
        const double c = std::cos(theta);
        const double s = std::sin(theta);
        auto frameX = [&](const Point64 &q) {
            return double(q.X - a1.X) * c + double(q.Y - a1.Y) * s;
        };
        auto frameY = [&](const Point64 &q) {
            return -double(q.X - a1.X) * s + double(q.Y - a1.Y) * c;
        };
        const double length = frameX(a2);
        const double aMin = std::min(0.0, length);
        const double aMax = std::max(0.0, length);

        for (const NPart &other : placed) {
            const Path64 &b = other.points;
            const size_t m = b.size();
            if (m < 2)
                continue;
            for (size_t j = 1; j <= m; ++j) {
                const Point64 &b1 = b[j - 1];
                const Point64 &b2 = b[j % m];
                const double bdx = double(b2.X - b1.X);
                const double bdy = double(b2.Y - b1.Y);
                if (bdx * bdx + bdy * bdy < min2)
                    continue;
                // Both ends have to be within the tolerance, which rules out edges that merely
                // cross this one. The limit itself is excluded, so a tolerance of 0 accepts
                // nothing.
                if (std::fabs(frameY(b1)) >= tolerance || std::fabs(frameY(b2)) >= tolerance)
                    continue;
                const double x1 = frameX(b1);
                const double x2 = frameX(b2);
                // Sorting the ends makes the direction of the other edge irrelevant; neighbouring
                // parts with the same winding run along a shared edge in opposite directions.
                const double bMin = std::min(x1, x2);
                const double bMax = std::max(x1, x2);
                if (bMin >= aMax || bMax <= aMin)
                    continue;
                double t1;
                double t2;
                double overlap;
                // Comparing whole units lets edges with the same ends match despite the rounding
                // of the turned coordinates.
                if (qint64(std::trunc(aMin)) == qint64(std::trunc(bMin))
                    && qint64(std::trunc(aMax)) == qint64(std::trunc(bMax))) {
                    t1 = aMin;
                    t2 = aMax;
                    overlap = aMax - aMin;
                } else if (aMin > bMin && aMax < bMax) {
                    t1 = aMin;
                    t2 = aMax;
                    overlap = aMax - aMin;
                } else if (bMin > aMin && bMax < aMax) {
                    t1 = bMin;
                    t2 = bMax;
                    overlap = bMax - bMin;
                } else {
                    // For an edge from 0 to 100 and another from 40 to 150, t1 is 100, t2 is 40
                    // and the overlap 60. The segment then runs from the far end to the near one.
                    t1 = std::min(aMax, bMax);
                    t2 = std::max(aMin, bMin);
                    overlap = std::max(0.0, std::min(aMax, bMax) - std::max(aMin, bMin));
                }
                if (overlap * overlap > min2) {
                    result.length += overlap;
                    // Turns the two positions along the edge back into sheet coordinates. The
                    // segment lies on the edge of `part`, not on the placed one, and its ends are
                    // rounded.
                    result.segments.append({a1.X + std::llround(t1 * c), a1.Y + std::llround(t1 * s),
                                            a1.X + std::llround(t2 * c), a1.Y + std::llround(t2 * s)});
                }
            }
        }
    }
    // Passing the holes as if they were placed parts reuses the edge test, and the call repeats
    // this step for their own children, so every depth is covered.
    for (const NPart &other : placed) {
        if (other.children.isEmpty())
            continue;
        const merged_length_t holes = mergedLength(other.children, part, minLength, tolerance);
        result.length += holes.length;
        result.segments += holes.segments;
    }
    return result;
}

void initNestPosition(nest_position_t &position)
{
    position.defined = false;
    position.x = 0;
    position.y = 0;
    position.id = 0;
    position.rotation = 0;
    position.merged_length = 0;
}

double min(double a, double b)
{
    // When either value is NaN the comparison is false and b is returned, so the order of the
    // arguments matters then.
    return a < b ? a : b;
}

double max(double a, double b)
{
    return a > b ? a : b;
}
