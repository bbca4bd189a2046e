#pragma once

#include <QtGlobal>

// The nesting settings. Each nesting run works on its own copy of NestConfig.
struct knest_config_t
{
    // The scale from drawing to nesting units; the code scales by 1,000,000 itself.
    double polygonScale = 1000000;
    // The placement measures merged edges within 0.1 x this.
    double curveTolerance = 0.3;
    // Not read: the gap between parts is the nesting distance setting.
    double spacing = 0;
    // The allowed orientations: multiples of 360 / rotationCount degrees.
    qint32 rotationCount = 4;
    // Individuals per generation (a run takes 10).
    qint32 populationSize = 10;
    // The mutation chance in tenths (a run takes 10).
    qint32 mutationRate = 10;
    // Not read: a run starts ten workers.
    qint32 threadCount = 4;
    // The placement score: 0 gravity, 1 box, 2 and above the convex hull.
    qint32 placementType = 0;
    // The placement credits edges shared with placed parts.
    bool mergeLines = true;
    // The weight of a shared edge's length in the placement score.
    double timeRatio = 0.5;
    // 0.5 x this is the shortest edge that counts as shared.
    double lengthScale = 72;
    // Not read.
    qint64 unused = 0;
};

// The default nesting settings; the CAM screen changes only its rotation count. Used on the
// window thread: a run copies it there.
extern knest_config_t NestConfig;
