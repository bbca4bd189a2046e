#pragma once

#include <motion/cdataline.h>

#include <QList>

// What the motion path reads of the image-to-laser job: the splitter its scan axis and run-up
// distance, the compiler the power pairs of each raster line. The job preparation tools
// install their object in `ImageToLaser` at start; no image type reaches the motion path.
class CImageToLaserBase
{
public:
    virtual ~CImageToLaserBase() = default;

    // 1 X, 2 Y: the axis a raster line runs along.
    virtual int scanAxisMask() const = 0;
    // Length of the run-up before and the run-out after the fired part, machine units.
    virtual double runUpDistance() const = 0;
    // Replaces the power pairs by those of image row `row` for a raster line from startX to
    // endX lasting nstep steps; the durations add up to nstep.
    virtual void CreatePWMData(double startX, double endX, int nstep, int row) = 0;
    virtual QList<CDataLine> &dataLines() = 0;
};

// Null while no image-to-laser object is installed: then no line is a raster line.
extern CImageToLaserBase *ImageToLaser;
