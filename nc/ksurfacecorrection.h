#pragma once

#include <QString>
#include <QVector>

class QCmdRec;
class ZelJob;
struct KSurfaceCorrectionInput;

// The surface correction of jobs: the probing jobs that measure the height of the material
// under a job (a grid over its area, or probes along its path), the copies of the job that
// follow the measured surface, and the copy of a job moved in XY onto the markers the camera
// measured. The operations take the job's parsed records and write a G-code
// file; each returns whether it wrote its file. The application installs the measuring
// engine's correction (ZelSurfaceCorrection, measure/engine) at start
// (setSurfaceCorrection); until then none stands and the job operations write nothing. GUI
// thread; the two corrections also on a worker thread, over the records of a job of its own and
// an input taken before (they read nothing else of the core object than its G-code writer).
class KSurfaceCorrection
{
public:
    virtual ~KSurfaceCorrection();

    // The grid probing job over the area of `records`; false when nothing was written (no
    // records, or the write failed).
    virtual bool generateZMap(QVector<QCmdRec *> *records, const QString &name) const = 0;
    // A copy of `records` raised by the heights of the probed grid of `input`, lines cut to its
    // segment length; false, nothing written, when no point is probed or the input is cancelled,
    // and false when the write failed. `job` holds the records: the copy keeps the source text
    // of its comments and macros.
    virtual bool applyZMap(QVector<QCmdRec *> *records, const QString &name,
                           const KSurfaceCorrectionInput &input, ZelJob *job) const = 0;
    // The probing job along the path of `records`; false when it holds no line or arc (no
    // file) or the write failed.
    virtual bool generateZPath(QVector<QCmdRec *> *records, const QString &name) const = 0;
    // Cuts `records` in place into pieces of at most 1 and writes a copy raised by the heights
    // of `input` probed along the path and its Z offset; false as applyZMap.
    virtual bool applyZPath(QVector<QCmdRec *> *records, const QString &name,
                            const KSurfaceCorrectionInput &input, ZelJob *job) const = 0;
    // Appends to `destination` the records of `source` moved in XY by the camera's measured
    // markers; `jobName` names the job in the operator's messages. Appends nothing when it
    // cannot correct (the operator is told).
    virtual void doCorrectionXY(QVector<QCmdRec *> *source, QVector<QCmdRec *> *destination,
                                const QString &jobName) const = 0;
};

// The installed correction, null when none is installed.
const KSurfaceCorrection *surfaceCorrection();
// Installs `correction` (not owned; it must outlive its use); null removes it.
void setSurfaceCorrection(const KSurfaceCorrection *correction);
