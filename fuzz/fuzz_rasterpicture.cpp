// Fuzz target: a picture file of a raster laser job. The first byte chooses the target size
// (1 to 16 pixels each way) and the aspect ratio mode, the rest is the file "picture", read by
// CImageToLaser::readScaledPicture the way the image to laser dialog reads it. A picture that
// decodes must come out no larger than the target in the ignore and keep modes, and covering
// the target (the dialog's "Keep Aspect Ratio by Expanding") with no more pixels than the
// sampler's bound however few bytes claim how many; every row is
// then sampled over more, as many and fewer steps than it has columns, with run-up and
// run-out: the runs must count at most 255 steps each and add up to the steps.
#include "fuzzsupport.h"

#include <cam/gui/cimagetolaser.h>

#include <QFile>
#include <QGuiApplication>

// The image readers and the smooth scaling need a GUI application.
ZEL_FUZZ_APPLICATION(rasterpicture)(int &argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QGuiApplication(argc, argv);
}

ZEL_FUZZ_TARGET(rasterpicture)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 65536;
    if (size < 1 || size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    const int width = (data[0] & 0x0f) + 1;
    const int height = ((data[0] >> 4) & 0x03) * 5 + 1;
    const int mode = (data[0] >> 6) % 3;
    const QString name = zelFuzzFolder() + "/picture";
    {
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(reinterpret_cast<const char *>(data + 1), qint64(size - 1)) !=
                qint64(size - 1))
            zelFuzzFail("the input file could not be written", name);
    }
    const QImage picture = CImageToLaser::readScaledPicture(name, width, height, mode);
    if (picture.isNull())
        return 0;
    if (mode != 2 && (picture.width() > width || picture.height() > height))
        zelFuzzFail("the picture is larger than its target");
    if (double(picture.width()) * picture.height() > CImageToLaser::MaxPicturePixels)
        zelFuzzFail("the covering picture is larger than the bound");
    CImageToLaser sampler;
    sampler.setPicture(picture);
    sampler.sizeX = picture.width();
    const int steps[] = {1, picture.width(), 3 * picture.width() + 7, 700};
    for (int row = -1; row <= picture.height(); ++row) {
        for (int count : steps) {
            sampler.CreatePWMData(-1.5, picture.width() + 1.5, count, row);
            int sum = 0;
            for (const CDataLine &run : qAsConst(sampler.runs)) {
                if (run.steps < 0 || run.steps > CImageToLaser::MaxRunSteps)
                    zelFuzzFail("a run out of range");
                sum += run.steps;
            }
            if (sum != count)
                zelFuzzFail("the runs do not add up to the steps");
        }
    }
    return 0;
}
