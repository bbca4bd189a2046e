#pragma once

#include <nc/ksurfacecorrection.h>

// The surface correction that the application installs (setSurfaceCorrection): the grid
// probing job and its triangulated height map (Delaunay of OpenCV), the path probing job and
// its correction by the two nearest probed heights. The probing jobs read the core object's
// G-variables 8250 (segment length and probe distance), 8251 and 8252 (grid spacing) and 8255
// (0: the whole bounding rectangle is probed) at the moment of the call; the corrections read
// the probed points, 8250 and 8259 (the Z offset of the path correction) from the input taken
// for them. All write through the core object's G-code writer; without a core object nothing
// is written. GUI thread; applyZMap and applyZPath also on the core object's correction worker,
// over records of that worker's own job.
class ZelSurfaceCorrection : public KSurfaceCorrection
{
public:
    bool generateZMap(QVector<QCmdRec *> *records, const QString &name) const override;
    bool applyZMap(QVector<QCmdRec *> *records, const QString &name,
                   const KSurfaceCorrectionInput &input, ZelJob *job) const override;
    bool generateZPath(QVector<QCmdRec *> *records, const QString &name) const override;
    bool applyZPath(QVector<QCmdRec *> *records, const QString &name,
                    const KSurfaceCorrectionInput &input, ZelJob *job) const override;
    // The XY correction over the markers of the core object's camera data (zelcorrection.cpp):
    // the four built-in test markers in their place while the vision test value is 99.
    // The measuring section of the job (M397 to M398, both included) is left out and records
    // of macros are copied unchanged. Each run writes the marker log "camera-dots_hh_mm_ss_zzz"
    // in the working folder and adds four frame markers, 20 beyond the corner markers, to the
    // camera data. Without markers, and when an M397 has no M398, nothing is appended and the
    // operator is told.
    void doCorrectionXY(QVector<QCmdRec *> *source, QVector<QCmdRec *> *destination,
                        const QString &jobName) const override;
};
