// Fuzz target: an image strip file of the image-strip displays. The bytes, written as a file,
// are loaded by an SImageTablo into its base and its overlay layer and read by a PMeter, both
// are given values and drawn into an offscreen image. Every frame must be a square of the
// strip's height, as many as the height goes into the width; the meter takes a strip of exactly
// 61 frames and fixes its size to one frame, or keeps a frame size of 0.
#include "fuzzwidgets.h"

#include <unreferenced/gui/pmeter.h>
#include <unreferenced/gui/simagetablo.h>

#include <QFile>
#include <QImage>

ZEL_FUZZ_WIDGETS_TARGET(imagestrip)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 1 << 20;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    const QByteArray bytes = zelFuzzBytes(data, size);
    if (zelFuzzPictureTooLarge(bytes))
        return 0;
    // The strip as a reader of the bytes decodes it: what the widgets must have sliced.
    const QImage whole = QImage::fromData(bytes);
    const QSize strip = whole.isNull() ? QSize() : whole.size();
    const QString path = zelFuzzFolder() + QStringLiteral("/strip.png");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        zelFuzzFail("the strip file cannot be written", path);
    file.close();

    SImageTablo tablo;
    tablo.load(path, 0);
    tablo.load(path, 1);
    const int frames = strip.isValid() ? strip.width() / strip.height() : 0;
    if (tablo.baseFrames().size() != frames || tablo.overlayFrames().size() != frames)
        zelFuzzFail("the display holds another number of frames than the strip has");
    for (const QImage &frame : tablo.baseFrames())
        if (frame.size() != QSize(strip.height(), strip.height()))
            zelFuzzFail("a frame is not a square of the strip's height");
    tablo.resize(101, 60);
    QImage shot(101, 60, QImage::Format_ARGB32);
    for (double value : {0.5, 1.7, -1.0, 0.999}) {
        tablo.setValue(value, 0);
        tablo.setValue(1.0 - value, 1);
        tablo.render(&shot);
    }

    PMeter meter(nullptr, path);
    const bool sixtyOne = frames == 61;
    if (meter.frameSize() != (sixtyOne ? strip.height() : 0))
        zelFuzzFail("the meter took a strip of another frame count, or refused one of 61");
    if (sixtyOne && meter.size() != QSize(strip.height(), strip.height()))
        zelFuzzFail("the meter is not the size of one frame");
    meter.resize(40, 40);
    QImage dial(meter.size(), QImage::Format_ARGB32);
    for (float value : {0.0f, 0.5f, 3.0f}) {
        meter.SetValues(value, 1.0f - value);
        meter.SetValue2(value);
        meter.render(&dial);
    }
    return 0;
}
