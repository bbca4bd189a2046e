/*
 * Runs the queued candidates one after another through placeParts and hands the results back in
 * the candidates themselves. The atomic busy flag passes a candidate between the driver and this
 * worker, while an atomic stop flag, lent to the placement, lets another thread cut the run short.
 * Candidates must be queued before process() starts, since the queue has no lock.
 */
#include <cam/camcore.h>
#include <cam/nest/knestingprocess.h>
#include <cam/nest/nestplacement.h>
#include <core/zelcncbase.h>

#include <QDebug>

#include <cmath>

KNestingProcess::KNestingProcess(const knest_config_t &config, int number)
    : settings(config), number(number)
{
}

KNestingProcess::~KNestingProcess() = default;

void KNestingProcess::add(nest_individual_t *individual)
{
    queue.append(individual);
}

void KNestingProcess::addSheet(double width, double height)
{
    // std::llround rounds half away from zero.
    const qint64 w = std::llround(1000000.0 * width);
    const qint64 h = std::llround(1000000.0 * height);
    NPart sheet;
    // Clockwise with y up, so polygonArea gives the sheet a positive area.
    sheet.points = {{0, 0}, {0, h}, {w, h}, {w, 0}};
    sheet.id = 5000000;
    sheets.append(sheet);
}

void KNestingProcess::requestStop()
{
    m_stop.store(true, std::memory_order_release);
}

int KNestingProcess::placedAfterStop() const
{
    return m_placedAfterStop.load();
}

void KNestingProcess::process()
{
    // The whole queue turns busy before the first placement, so a candidate still waiting cannot
    // pass for a finished one.
    for (nest_individual_t *individual : queue) {
        individual->busy.store(true, std::memory_order_release);
        individual->fitness = 0;
    }
    while (!queue.isEmpty()) {
        nest_individual_t *individual = queue.takeFirst();
        addSheet(camCore().nestingSheetWidth(), camCore().nestingSheetHeight());
        double fitness = 0;
        int scratch = 0;
        nest_placement_control_t control;
        control.stop = &m_stop;
        control.placedAfterStop = &m_placedAfterStop;
        QVector<sheet_placements_t> placements =
            placeParts(sheets, individual->placement, settings, scratch, fitness, &control);
        individual->sheets = placements;
        individual->fitness = fitness;
        // Infinite after a stopped placement, which ranks the candidate behind those that were
        // evaluated.
        individual->unplacedArea = control.unplacedArea;
        // Read before the flag clears: from then on the individual is the driver's again.
        const int index = individual->index;
        // The results are stored before the flag clears: a reader that sees it clear sees them.
        individual->busy.store(false, std::memory_order_release);
        emit placementDone();
        qDebug() << "KNestingProcess::placement::" << index;
    }
    emit finished();
}
