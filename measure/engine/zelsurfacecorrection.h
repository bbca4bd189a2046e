#pragma once

#include <nc/ksurfacecorrection.h>

// The surface correction that the application installs (setSurfaceCorrection): the grid
// probing job and its triangulated height map (Delaunay of OpenCV), the path probing job and
// its correction by the two nearest probed heights. It reads the probed points of the core
// object's height map, its G-variables 8250 (segment length and probe distance), 8251 and 8252
// (grid spacing), 8255 (0: the whole bounding rectangle is probed) and 8259 (the Z offset of the
// path correction) at the moment of the call, and writes through the core object's G-code
// writer. Without a core object nothing is written. GUI thread.
class ZelSurfaceCorrection : public KSurfaceCorrection
{
public:
    bool generateZMap(QVector<QCmdRec *> *records, const QString &name) const override;
    bool applyZMap(QVector<QCmdRec *> *records, const QString &name) const override;
    bool generateZPath(QVector<QCmdRec *> *records, const QString &name) const override;
    bool applyZPath(QVector<QCmdRec *> *records, const QString &name) const override;
};
