#pragma once

#include <cam/nest/npart.h>
#include <cam/nest/sheet_placements_t.h>

#include <QVector>

#include <atomic>

// One candidate of the genetic nesting search: the parts in placement order, each with its own
// rotation, and what placing them gave. The worker that evaluates it writes `sheets` and
// `fitness` and then clears `busy` with a release; the driver reads `busy` with an acquire and
// reads the results only once it is clear. A copy copies `fitness`, `unplacedArea`, `busy` and
// `index` and shares both lists.
struct nest_individual_t
{
    // The placement score; lower is better.
    double fitness = 0;
    // The summed nesting area of the parts the placement left off every sheet (square nesting
    // units); candidates rank by it before their fitness. Infinite while not evaluated.
    double unplacedArea = 0;
    // Set from when a worker takes the individual until its placement is stored.
    std::atomic<bool> busy{false};
    // The position in the population when the individuals were handed to the workers.
    qint32 index = 0;
    QVector<sheet_placements_t> sheets;
    QVector<NPart> placement;

    nest_individual_t() = default;
    nest_individual_t(const nest_individual_t &other)
        : fitness(other.fitness), unplacedArea(other.unplacedArea), busy(other.busy.load(std::memory_order_acquire)),
          index(other.index), sheets(other.sheets), placement(other.placement)
    {
    }
    nest_individual_t &operator=(const nest_individual_t &other)
    {
        if (this != &other) {
            fitness = other.fitness;
            unplacedArea = other.unplacedArea;
            busy.store(other.busy.load(std::memory_order_acquire), std::memory_order_release);
            index = other.index;
            sheets = other.sheets;
            placement = other.placement;
        }
        return *this;
    }
};
