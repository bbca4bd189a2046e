#pragma once

#include <motion/cimagetolaserbase.h>

#include <QImage>

// CImageToLaser: the picture sampler of raster laser jobs. It holds the engraving settings and
// the picture scaled to one pixel per raster step; while the motion compiler compiles a raster
// line it asks CreatePWMData for the power along the line, as runs of equal power of at most
// 255 steps. White gives pwmMax percent, black pwmMin, scaled to 0..255. Samples whose column
// lies outside the picture (the run-up and run-out) have power 0. Written by the image to
// laser dialog on the GUI thread and read on the compiler's thread without a lock: the dialog
// changes it only while no job runs. One object lives in `ImageToLaser` from start to exit.
class CImageToLaser : public CImageToLaserBase
{
public:
    CImageToLaser() = default;

    // CImageToLaserBase.
    int scanAxisMask() const override { return rasterAxis; }
    double runUpDistance() const override { return border; }
    // Samples picture row `row` for a line from startX to endX (units of sizeX) of `count`
    // steps into `runs`; the counts add up to `count`. Without a picture or with sizeX 0 or
    // less every step has power 0.
    void CreatePWMData(double startX, double endX, int count, int row) override;
    QList<CDataLine> &dataLines() override { return runs; }

    // The power byte of the pixel at column x + startColumn, row y: grey = (11 red + 16 green
    // + 5 blue) >> 5, power = round((grey / 255 x (pwmMax - pwmMin) + pwmMin) x 2.55). 0 for a
    // pixel outside the picture.
    int GetPWMFromImage(int x, int y) const;
    // The picture the rows are sampled from, one pixel per step.
    void setPicture(const QImage &image);
    // The picture file `file` scaled to width x height pixels with the aspect ratio mode
    // (0 exactly, 1 as large as fits inside, 2 as small as covers it), smooth; a null image
    // when it is no regular file, does not decode, or it or its scaled copy would hold more
    // than MaxPicturePixels (then `tooLarge`, when given, is set; it is cleared otherwise).
    // The size is checked on the header before the picture decodes.
    static QImage readScaledPicture(const QString &file, int width, int height, int aspectMode,
                                    bool *tooLarge = nullptr);
    // The size of a picture of `picture` pixels scaled to width x height in the aspect ratio
    // mode, as the image library makes it (at least 1 x 1); invalid when the sizes are not
    // above 0 or the result would hold more than MaxPicturePixels.
    static QSize scaledPictureSize(const QSize &picture, int width, int height, int aspectMode);

    double sizeX = 0.0;
    double sizeY = 0.0;
    double step = 1.0;
    double border = 1.0;
    double speed = 100.0;
    int pwmMin = 10;
    int pwmMax = 90;
    int unitIndex = 0;
    int aspectMode = 1;
    QImage picture;
    QList<CDataLine> runs;
    int rasterAxis = 1;
    int startColumn = 0;

    // Pictures (read or made) above this many pixels are refused.
    static constexpr double MaxPicturePixels = 1e8;
    // The longest run one power pair can carry.
    static constexpr int MaxRunSteps = 255;

private:
    // Appends (power, steps) to `runs`, cut into runs of at most MaxRunSteps.
    void appendRun(quint8 power, int steps);
};
