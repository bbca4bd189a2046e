#pragma once

#include <cam/nest/knest_config_t.h>
#include <cam/nest/nest_individual_t.h>
#include <cam/nest/npart.h>

#include <QObject>
#include <QVector>

#include <ctime>
#include <random>

class KImportPart;
class KNestingProcess;
class QThread;

// KNest: one nesting of the CAM project's parts onto one sheet of the core object's nesting
// size. The constructor lays the real parts out in a row below the sheet, makes integer polygon
// copies of them grown by the cutting gap, builds a population of ten orderings and rotations,
// breeds one generation and has each individual placed by one of ten workers on threads of
// their own. When every individual is placed and every worker thread has ended, the best
// placement of the first sheet is applied to the real parts and finished() is emitted, as the
// last action: the receiver may delete the run from its slot. Deleting a run earlier asks its
// workers to stop, ends their threads and waits for them before the population goes.
//
// The run, its population and its random draws belong to the thread that made it; the workers
// write only the individuals handed to them, and publish each by clearing its busy flag.
class KNest : public QObject
{
    Q_OBJECT

public:
    // Starts the run at once. The seed of the 15-bit draws is the calendar time in seconds
    // unless one is given. The parts are moved, never owned.
    KNest(knest_config_t config, QVector<KImportPart *> *parts,
          unsigned seed = unsigned(std::time(nullptr)));
    ~KNest() override;
    KNest(const KNest &) = delete;
    KNest &operator=(const KNest &) = delete;

    // The polygon copy of a part in its current place, `index` its id and source: lines by their
    // ends, arcs by chords within max(distance, 0.01) / 5, grown by 0.01 + kerf +
    // max(distance, 0) and simplified within min(shorter side / 20, (0.01 + max(distance, 0))
    // / 2). A part without segments, or with a coordinate that is not finite or lies beyond
    // CamCoordinateLimit, gives an empty outline.
    NPart clonePart(KImportPart *part, int index) const;
    // The outline clonePart grows, in nesting units: the first segment's start, each line's
    // end, each arc's inner points and end; empty for a part without segments or out of bounds.
    static Path64 outlineOf(const KImportPart *part, double distance);
    // A copy with each neighbour exchange and each new rotation drawn with the mutation chance.
    nest_individual_t mutate(const nest_individual_t &individual);
    // A parent drawn with weights falling with the rank; `chosen` takes its index.
    nest_individual_t randomWeightedIndividual(int excluded, int &chosen);
    // Two children, each the leading parts of one parent up to a drawn cut and the rest in the
    // other parent's order.
    QVector<nest_individual_t> mate(const nest_individual_t &male, const nest_individual_t &female);
    // Sorts the population best first and replaces it by mutated children of drawn parents.
    void generation();

    // The index randomWeightedIndividual takes for the draw v (0 to 0.99) among n individuals:
    // the rank intervals of widths 1/n, then 2/n (n - i) / n, the excluded index replaced by its
    // neighbour; 0 when no interval holds v.
    static int weightedIndex(int n, double v, int excluded);
    // The children of mate for the cut fraction c (0.1 to 0.9).
    static QVector<nest_individual_t> crossover(const nest_individual_t &male,
                                                const nest_individual_t &female, double c);
    // A rotation drawn from r: (r mod count) x 360 / count, count at least 1.
    static int rotationOf(int r, int rotationCount);
    // The share of the individuals that are not busy, in percent (100 without any).
    static int progressOf(const QVector<nest_individual_t> &population);

    // Asks every worker to stop before its next part, ends their threads and waits for them;
    // the destructor does so. The run then never finishes.
    void stop();

    // How many of the parts the finished run could not place on the sheet: they stay in the
    // row below it. 0 before the run finished.
    int unplacedParts() const { return m_unplaced; }

    const knest_config_t &settings() const { return m_config; }
    const QVector<nest_individual_t> &population() const { return m_population; }
    const QVector<NPart> &nestParts() const { return m_nestParts; }
    const QVector<QThread *> &threads() const { return m_threads; }
    const QVector<KNestingProcess *> &workers() const { return m_workers; }

signals:
    void finished();
    void updateNestProgress(int progress);

public slots:
    // Emits the share of individuals placed, in percent.
    void updateView();
    // A worker finished: the run ends when it may.
    void nestingDone();

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    // Hands the individuals to ten workers on ten threads and starts the poll timer.
    void startProcess();
    // Applies the best first-sheet placement to the real parts, counts and reports those left
    // in the row below the sheet, and emits finished().
    void endProcess();
    // Ends the run when no individual is busy and every worker thread has ended.
    void checkEnd();
    void threadEnded();
    int draw();

    QVector<KNestingProcess *> m_workers; // owned, released after their threads ended
    QVector<QThread *> m_threads;         // owned
    int m_timerId = 0;
    knest_config_t m_config;
    double m_distance = 0.0;
    QVector<KImportPart *> *m_parts = nullptr;
    QVector<nest_individual_t> m_population;
    QVector<NPart> m_nestParts;
    std::mt19937 m_random;
    int m_threadsEnded = 0;
    int m_unplaced = 0;
    bool m_ended = false;
};
