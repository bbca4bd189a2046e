#pragma once

// A nesting run as the CAM page makes one, for the engine tests: the run started from a copy of
// the settings with a fixed seed, its finished() awaited, the project finished as the page
// finishes it (finishNesting: paths, leads, order, sequence) and the run released.
#include <cam/camsequence.h>
#include <cam/nest/knest.h>

#include <QSignalSpy>
#include <QVector>

#include <memory>

// False when the run did not finish in time. `unplaced` takes the parts the run left below
// the sheet.
inline bool nestAndFinish(const knest_config_t &config, QVector<KImportPart *> *parts,
                          unsigned seed, int *unplaced = nullptr)
{
    std::unique_ptr<KNest> run(new KNest(config, parts, seed));
    QSignalSpy done(run.get(), &KNest::finished);
    if (!done.wait(120000))
        return false;
    if (unplaced)
        *unplaced = run->unplacedParts();
    finishNesting(parts);
    return true;
}
