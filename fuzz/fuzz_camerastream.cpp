// Fuzz target: a camera stream. The input is the stream's bytes, read from memory by the FFmpeg
// capture worker: opened, read picture by picture to its end and released. Every picture
// handed over has a size within the worker's limit and exactly width × height × 3 bytes, and an
// open that fails leaves nothing open.
#include "fuzzsupport.h"

#include <measure/capture/cffmpeg_cap.h>

static constexpr int MaxPictures = 64;

ZEL_FUZZ_TARGET(camerastream)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 262144;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    CFFMpeg_Cap cap;
    cap.initChannel(QStringLiteral("camera.ts"));
    cap.setMemoryInput(zelFuzzBytes(data, size));
    int shown = 0;
    QObject::connect(&cap, &CCommon_Cap::NewCadr, [&shown](uchar *picture, int dx, int dy) {
        if (!picture || dx < 1 || dy < 1 || dx > CFFMpeg_Cap::MaxSide || dy > CFFMpeg_Cap::MaxSide)
            zelFuzzFail("a picture handed over with a bad size",
                        QStringLiteral("%1 x %2").arg(dx).arg(dy));
        // The last line's last byte is the buffer's last: ASan sees a short buffer here.
        volatile uchar last = picture[size_t(dx) * size_t(dy) * 3 - 1];
        (void)last;
        ++shown;
    });
    if (cap.open()) {
        for (int i = 0; i < MaxPictures && cap.read(); ++i) {
            int dx = 0;
            int dy = 0;
            const QByteArray copy = cap.latestFrame(&dx, &dy);
            if (copy.size() != dx * dy * 3)
                zelFuzzFail("a picture copy of the wrong length", QString::number(copy.size()));
        }
        cap.release();
    }
    // A second open of the same bytes reads the same first picture count again: nothing of the
    // first connection is left over.
    const int first = shown;
    shown = 0;
    if (cap.open()) {
        for (int i = 0; i < MaxPictures && cap.read(); ++i) {
        }
        cap.release();
    }
    if (shown != first)
        zelFuzzFail("a second open of the same stream gave another picture count",
                    QStringLiteral("%1 then %2").arg(first).arg(shown));
    return 0;
}
