/*
 * Searches for a good arrangement of parts on a sheet with a genetic scheme and moves the parts
 * there. The constructor turns the parts into grown integer polygons, varies their order and
 * rotation into a population and hands the individuals to worker threads by pointer. Signals from
 * the workers and threads, and a timer, all lead to checkEnd, which calls endProcess once nothing
 * is running. The population must not be sorted, resized or replaced between startProcess and that
 * point, because the workers write into it. Polygon ids tie each copy back to its real part
 * throughout.
 */
#include <cam/camcore.h>
#include <cam/clipperadapter.h>
#include <cam/kimportpart.h>
#include <cam/nest/knest.h>
#include <cam/nest/knestingprocess.h>
#include <cam/nest/nestgeometry.h>
#include <cam/nest/nesthelpers.h>
#include <core/kmessage.h>
#include <core/planegeometry.h>
#include <core/zelcncbase.h>
#include <nc/kimport2d.h>

#include <QDebug>
#include <QThread>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>

namespace
{

// Part 3 of the list gets id 1003; endProcess subtracts the base to find the part again.
constexpr int PartIdBase = 1000;
constexpr int WorkerCount = 10;
// Integer nesting units per drawing unit: 12.5 becomes 12500000.
constexpr double NestScale = 1000000.0;
// Arcs are flattened within this / 5 at the least, so that a chord never leaves the growth.
constexpr double FlattenDistance = 0.01;

// Checked before the scaled values are cast to qint64, as casting a NaN or a value out of range is
// undefined.
bool withinLimits(const X3Point &p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::abs(p.x) <= CamCoordinateLimit &&
           std::abs(p.y) <= CamCoordinateLimit;
}

Point64 nestPoint(double x, double y)
{
    // Truncated toward zero.
    return Point64(qint64(x * NestScale), qint64(y * NestScale));
}

} // namespace

KNest::KNest(knest_config_t config, QVector<KImportPart *> *parts, unsigned seed)
    : m_config(config), m_parts(parts), m_random(seed)
{
    ZelCNCBase &core = camCore();
    double width = core.nestingSheetWidth();
    double height = core.nestingSheetHeight();
    // A side below 1 is replaced by 40, the other side is kept, and the result is stored back in
    // the core object, so later readers see the size really used.
    if (width < 1 || height < 1) {
        width = width < 1 ? 40.0 : width;
        height = height < 1 ? 40.0 : height;
        core.setNestingSheetSize(width, height);
    }
    m_distance = core.nestingDistance();

    if (m_parts) {
        // Parts of widths 10 and 5 come to lie at x 0 to 10 and 10 to 15, each with its top edge
        // at y -0.5.
        double x = 0.0;
        for (KImportPart *part : qAsConst(*m_parts)) {
            QPointF min(1e20, 1e20), max(-1e20, -1e20);
            part->fillBound(&min, &max);
            // A part without an extent stays where it is.
            if (min.x() > max.x())
                continue;
            part->translatePart(x - min.x(), -0.5 - max.y());
            x += max.x() - min.x();
        }
        // Cloned only after the row is laid: the polygons record the current coordinates, and
        // endProcess turns and shifts the real parts from just these places.
        for (int i = 0; i < m_parts->size(); ++i)
            m_nestParts.append(clonePart(m_parts->at(i), i + PartIdBase));
    }
    for (NPart &part : m_nestParts)
        part.area = polygonArea(part.points);
    // Sorting changes the positions in m_nestParts but not the ids, so a copy still leads to its
    // part in m_parts.
    std::stable_sort(m_nestParts.begin(), m_nestParts.end(), compareByArea);

    m_config.populationSize = 10;
    m_config.mutationRate = 10;
    for (NPart &part : m_nestParts)
        part.rotation = rotationOf(draw(), m_config.rotationCount);

    nest_individual_t first;
    first.placement = m_nestParts;
    // The first individual keeps the sorted order unchanged; the other nine are mutations of it.
    m_population.append(first);
    while (m_population.size() < m_config.populationSize)
        m_population.append(mutate(first));
    startProcess();
}

KNest::~KNest()
{
    qDebug() << "KNest::~KNest";
    // Threads are ended and joined before their workers are deleted, and the population, a member,
    // goes only after this body, so no worker outlives what it writes to.
    stop();
    qDeleteAll(m_workers);
    qDeleteAll(m_threads);
}

void KNest::stop()
{
    // Set before anything else, so that a signal or timer event still to come finds the run ended
    // and checkEnd does nothing.
    m_ended = true;
    if (m_timerId != 0) {
        killTimer(m_timerId);
        m_timerId = 0;
    }
    for (KNestingProcess *worker : qAsConst(m_workers))
        worker->requestStop();
    // QThread::quit is thread-safe; a thread still placing ends after its worker's last
    // individual comes back.
    for (QThread *thread : qAsConst(m_threads))
        thread->quit();
    for (QThread *thread : qAsConst(m_threads))
        thread->wait();
}

int KNest::draw()
{
    // The generator gives 32 bits; dropping 17 leaves 0 to 32767, which is never negative and so
    // can be used with the remainder operator.
    return int(m_random() >> 17);
}

int KNest::rotationOf(int r, int rotationCount)
{
    const int count = std::max(1, rotationCount);
    // With a count of 4, a draw of 7 gives 3 * 360 / 4 = 270 degrees. The division is in integers:
    // a count of 7 and a draw of 1 give 51.
    return (r % count) * 360 / count;
}

Path64 KNest::outlineOf(const KImportPart *part, double distance)
{
    if (!part || !part->import_2d || part->import_2d->isEmpty())
        return Path64();
    const QVector<KImport2D *> &segments = *part->import_2d;
    // One bad coordinate voids the whole outline. Centre and radius are checked for arcs only, as
    // lines do not use them.
    for (const KImport2D *s : segments) {
        if (!withinLimits(s->start) || !withinLimits(s->end) ||
            ((s->action == 2 || s->action == 3) &&
             (!withinLimits(s->center) || !std::isfinite(s->rx) ||
              std::abs(s->rx) > CamCoordinateLimit)))
            return Path64();
    }
    // Only the first segment's start is read into the outline; after that each segment is taken to
    // begin where the one before it ended.
    const X3Point &s0 = segments.first()->start;
    Path64 outline{nestPoint(s0.x, s0.y)};
    const double flatten = std::max(distance, FlattenDistance);
    for (const KImport2D *s : segments) {
        if (s->action == 1) {
            outline.push_back(nestPoint(s->end.x, s->end.y));
        } else if (s->action == 2 || s->action == 3) {
            // The allowed sagitta as a share of the radius. A radius that is negative, or no
            // larger than flatten / 5, fails the test below, and the arc is then a single chord to
            // its end.
            const double l = flatten / s->rx / 5;
            if (l > 0 && l < 1) {
                const double a = std::acos(1 - l);
                const double delta = s->getArcDeltaAngle();
                // A chord spanning 2a has just the allowed sagitta, and k + 1 steps are always
                // narrower than that. For flatten 0.01, radius 10 and a quarter turn, l is 0.0002,
                // a about 0.02 and k 39, so 40 chords.
                const int k = int(std::trunc(std::abs(delta / (2 * a))));
                const double a0 = CalcAngle(s->start.x - s->center.x, s->start.y - s->center.y);
                for (int j = 1; j <= k; ++j) {
                    const double phi = a0 + j * delta / (k + 1);
                    outline.push_back(nestPoint(s->center.x + s->rx * std::cos(phi),
                                                s->center.y + s->rx * std::sin(phi)));
                }
            }
            outline.push_back(nestPoint(s->end.x, s->end.y));
        }
    }
    return outline;
}

NPart KNest::clonePart(KImportPart *part, int index) const
{
    NPart copy;
    copy.id = index;
    copy.source = index;
    copy.rotation = 0;
    copy.area = 0;
    const Path64 outline = outlineOf(part, m_distance);
    if (outline.empty())
        return copy;
    // The origin is the first outline point before growing, as the offset below replaces the
    // points.
    copy.originX = outline.front().X;
    copy.originY = outline.front().Y;
    copy.points = outline;
    const nest_bounds_t bounds = copy.getBounds();
    const double distance = std::max(m_distance, 0.0);
    const double growth = 0.01 + part->kerf + distance;
    const double shorter = std::min(double(bounds.width), double(bounds.height));
    // Measured in nesting units, unlike growth. For a box of 40 by 100 and a distance of 5 the
    // limits are 2 and 2.505, so 2000000 units are used; the side limit keeps small parts from
    // being simplified away.
    const double epsilon = std::min(shorter / 20.0, (0.01 + distance) / 2 * NestScale);
    copy.points = SimplifyPath(copy.offset(growth), epsilon);
    return copy;
}

nest_individual_t KNest::mutate(const nest_individual_t &individual)
{
    nest_individual_t clone = individual;
    const int n = clone.placement.size();
    // A rate of 10 gives 1, so only a draw ending in 0 passes, about one in ten. An exchanged part
    // moves to i + 1 and is looked at again in the next round, so it can travel several places.
    const double chance = m_config.mutationRate * 0.1;
    for (int i = 0; i < n; ++i) {
        if (draw() % 10 < chance && i + 1 < n)
            std::swap(clone.placement[i], clone.placement[i + 1]);
        if (draw() % 10 < chance)
            clone.placement[i].rotation = rotationOf(draw(), m_config.rotationCount);
    }
    return clone;
}

int KNest::weightedIndex(int n, double v, int excluded)
{
    // For n = 10 the intervals are 0 to 0.1, 0.1 to 0.3, 0.3 to 0.48 and so on. A draw of 0.25
    // gives index 1, or 2 when 1 is excluded; an excluded last index gives the one before it.
    const double w = 1.0 / n;
    double lower = 0.0;
    double upper = w;
    for (int i = 0; i < n; ++i) {
        if (v > lower && v < upper) {
            if (i == excluded)
                return i + 1 < n ? i + 1 : i - 1;
            return i;
        }
        lower = upper;
        upper = upper + 2 * w * (n - i) / n;
    }
    return 0;
}

nest_individual_t KNest::randomWeightedIndividual(int excluded, int &chosen)
{
    const double v = (draw() % 100) / 100.0;
    chosen = m_population.isEmpty() ? 0 : weightedIndex(m_population.size(), v, excluded);
    // A population of one with index 0 excluded can yield -1, which ends here as an empty
    // individual.
    if (chosen < 0 || chosen >= m_population.size())
        return nest_individual_t();
    return m_population.at(chosen);
}

QVector<nest_individual_t> KNest::crossover(const nest_individual_t &male,
                                            const nest_individual_t &female, double c)
{
    // With five parts and c = 0.5 the cut is 2: parents ABCDE and EDCBA give ABEDC and EDABC. The
    // id test keeps each part from appearing twice, and a part brings the rotation of the parent
    // it came from.
    const int n = male.placement.size();
    // std::lround rounds half away from zero.
    const int cut = std::max(0, int(std::lround((n - 1) * c)));
    auto child = [cut](const nest_individual_t &first, const nest_individual_t &second) {
        nest_individual_t made;
        for (int i = 0; i < cut && i < first.placement.size(); ++i)
            made.placement.append(first.placement.at(i));
        for (const NPart &part : second.placement) {
            const bool held = std::any_of(made.placement.cbegin(), made.placement.cend(),
                                          [&part](const NPart &p) { return p.id == part.id; });
            if (!held)
                made.placement.append(part);
        }
        return made;
    };
    return {child(male, female), child(female, male)};
}

QVector<nest_individual_t> KNest::mate(const nest_individual_t &male,
                                       const nest_individual_t &female)
{
    // The draw is scaled to 0 to 1 and then held within 0.1 to 0.9.
    const double c = std::min(std::max(draw() / 32767.0, 0.1), 0.9);
    return crossover(male, female, c);
}

void KNest::generation()
{
    // weightedIndex favours low indices, so the best must stand first. Parents are drawn from the
    // old population throughout; it is replaced only after the loop, and a second child beyond its
    // size is dropped.
    std::stable_sort(m_population.begin(), m_population.end(), comparePopulationByFitness);
    QVector<nest_individual_t> next;
    while (next.size() < m_population.size()) {
        int m = 0;
        int f = 0;
        const nest_individual_t male = randomWeightedIndividual(-1, m);
        const nest_individual_t female = randomWeightedIndividual(m, f);
        const QVector<nest_individual_t> children = mate(male, female);
        if (children.size() != 2)
            break;
        next.append(mutate(children.at(0)));
        if (next.size() < m_population.size())
            next.append(mutate(children.at(1)));
    }
    m_population = next;
}

void KNest::startProcess()
{
    // A negative fitness marks an individual as not yet rated. While one exists the population
    // goes out as it stands; a new generation is bred only when there is none.
    const bool anyUnset = std::any_of(m_population.cbegin(), m_population.cend(),
                                      [](const nest_individual_t &i) { return i.fitness < 0; });
    if (m_population.isEmpty() || !anyUnset)
        generation();
    for (int i = 0; i < WorkerCount; ++i) {
        auto *thread = new QThread;
        auto *worker = new KNestingProcess(m_config, i);
        m_threads.append(thread);
        m_workers.append(worker);
        worker->moveToThread(thread);
        connect(thread, &QThread::started, worker, &KNestingProcess::process);
        // Called on the worker's thread: its loop ends there, whatever this thread does.
        connect(worker, &KNestingProcess::finished, thread, &QThread::quit,
                Qt::DirectConnection);
        connect(worker, &KNestingProcess::finished, this, &KNest::nestingDone);
        connect(worker, &KNestingProcess::placementDone, this, &KNest::updateView);
        connect(thread, &QThread::finished, this, &KNest::threadEnded);
    }
    // The workers get addresses inside m_population, so it must stay in place until they end.
    // Flags are set and work is queued before any thread starts; ten individuals make one for each
    // worker.
    for (int i = 0; i < m_population.size(); ++i) {
        nest_individual_t &individual = m_population[i];
        individual.index = i;
        individual.busy.store(true, std::memory_order_release);
        m_workers.at(i % WorkerCount)->add(&individual);
    }
    for (QThread *thread : qAsConst(m_threads))
        thread->start(QThread::InheritPriority);
    // Polls checkEnd every half second, beside the signals.
    m_timerId = startTimer(500, Qt::CoarseTimer);
}

int KNest::progressOf(const QVector<nest_individual_t> &population)
{
    const int n = population.size();
    const int busy = int(std::count_if(population.cbegin(), population.cend(),
                                       [](const nest_individual_t &i) {
                                           return i.busy.load(std::memory_order_acquire);
                                       }));
    // Ten individuals with three busy give 70; the division drops fractions, so one busy of three
    // gives 66.
    return n > 0 ? (n - busy) * 100 / n : 100;
}

void KNest::updateView()
{
    emit updateNestProgress(progressOf(m_population));
}

void KNest::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_timerId)
        checkEnd();
}

void KNest::nestingDone()
{
    checkEnd();
}

void KNest::threadEnded()
{
    // The connection is queued to the run's own thread, so the counter needs no lock.
    ++m_threadsEnded;
    checkEnd();
}

void KNest::checkEnd()
{
    // The callers may come in any order and more than once; only a call that finds all threads
    // ended and no flag set gets through.
    if (m_ended || m_threadsEnded < m_threads.size())
        return;
    // The acquire load makes the results a worker wrote before clearing the flag visible here.
    const bool busy = std::any_of(m_population.cbegin(), m_population.cend(),
                                  [](const nest_individual_t &i) {
                                      return i.busy.load(std::memory_order_acquire);
                                  });
    if (!busy)
        endProcess();
}

void KNest::endProcess()
{
    m_ended = true;
    // Every thread has said it finished: the waits return at once and order all the workers
    // did before what follows.
    for (QThread *thread : qAsConst(m_threads))
        thread->wait();
    if (m_timerId != 0) {
        killTimer(m_timerId);
        m_timerId = 0;
    }
    // Sorting moves the individuals in memory, which is allowed only now that no worker points at
    // them.
    std::stable_sort(m_population.begin(), m_population.end(), comparePopulationByFitness);
    QVector<bool> placed(m_parts ? m_parts->size() : 0, false);
    if (!m_population.isEmpty() && !m_population.first().sheets.isEmpty() && m_parts) {
        for (const nest_position_t &position : m_population.first().sheets.first().positions) {
            const int k = position.id - PartIdBase;
            if (k < 0 || k >= m_parts->size())
                continue;
            placed[k] = true;
            KImportPart *part = m_parts->at(k);
            // The turn is about the origin and must come before the shift, or the shift would be
            // turned as well. Degrees become radians, and a position of 2500000 becomes 2.5.
            part->rotatePart(M_PI / 180 * position.rotation, 0, 0);
            part->translatePart(position.x / NestScale, position.y / NestScale);
        }
    }
    // Parts absent from the first sheet count as unplaced, so with no result at all that is every
    // part.
    m_unplaced = int(std::count(placed.begin(), placed.end(), false));
    if (m_unplaced > 0)
        kmessage(QStringLiteral("%1 parts did not fit on the sheet").arg(m_unplaced), 1);
    emit finished();
}
