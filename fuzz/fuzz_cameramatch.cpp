// Fuzz target: camera pictures and the stored marker pattern through the capture controller
// and its marker matcher, on the calling thread. The input is a set-up of six bytes (picture
// width and height, 1 to 256; the wanted region's width and height, signed, -1 the whole
// picture; the pattern's half width; flags: bit 0 the rest is a pattern picture file, bit 1 the
// region is wished before the stream opens), then the picture bytes (repeated to fill the
// picture) or the pattern file. The controller's copy must have the picture's size, the region
// lie inside the picture, and a result lie inside the region with finite scores within 0..1.
#include "fuzzsupport.h"

#include <measure/capture/cprocessing.h>
#include <measure/capture/cvcapture.h>

#include <QBuffer>
#include <QImageReader>
#include <cmath>

static constexpr int MaxPatternSide = 1024;

static QByteArray cameraMatchPicture(const QByteArray &bytes, int dx, int dy, int shift)
{
    QByteArray picture(dx * dy * 3, char(255));
    if (!bytes.isEmpty())
        for (int i = 0; i < picture.size(); ++i)
            picture[i] = bytes.at((i + shift) % bytes.size());
    return picture;
}

ZEL_FUZZ_TARGET(cameramatch)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 65536;
    if (size < 6 || size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    const int dx = data[0] + 1;
    const int dy = data[1] + 1;
    const int roiW = int8_t(data[2]);
    const int roiH = int8_t(data[3]);
    const int dot = data[4] % 64;
    const bool patternFile = data[5] & 1;
    const bool wishFirst = data[5] & 2;
    const QByteArray rest = zelFuzzBytes(data + 6, size - 6);

    CVCapture cap;
    cap.matcher = new CProcessing;
    if (wishFirst)
        cap.setROI(roiW, roiH);
    cap.Connected(dx, dy);
    if (!wishFirst)
        cap.setROI(roiW, roiH);
    cap.dotSize = dot;

    QByteArray picture = cameraMatchPicture(patternFile ? QByteArray() : rest, dx, dy, 0);
    cap.CadrRead(reinterpret_cast<uchar *>(picture.data()), dx, dy);
    if (cap.frame.size() != QSize(dx, dy))
        zelFuzzFail("the controller's picture has another size",
                    QStringLiteral("%1 x %2").arg(cap.frame.width()).arg(cap.frame.height()));
    if (!QRect(0, 0, dx, dy).contains(cap.matcher->region()))
        zelFuzzFail("the region lies outside the picture", QString());

    if (patternFile) {
        QBuffer file;
        file.setData(rest);
        QImageReader reader(&file);
        const QSize declared = reader.size();
        if (declared.width() <= MaxPatternSide && declared.height() <= MaxPatternSide)
            cap.matcher->savePattern(reader.read());
    } else {
        cap.savePattern();
    }
    // The next picture, shifted by a pixel.
    picture = cameraMatchPicture(patternFile ? QByteArray() : rest, dx, dy, 3);
    cap.CadrRead(reinterpret_cast<uchar *>(picture.data()), dx, dy);
    const QRect region = cap.matcher->region();
    const QSize pattern = cap.matcher->templateSize();
    const bool found = cap.matcher->matchNow();
    MarkerPos pos;
    cap.matcher->GetMarkerPosition(&pos);
    if (found != (pos.count == 1))
        zelFuzzFail("a match published no result, or a result came without one",
                    QString::number(pos.count));
    if (found) {
        if (pattern.width() > region.width() || pattern.height() > region.height())
            zelFuzzFail("a pattern larger than the region was matched", QString());
        if (!std::isfinite(pos.minScore) || !std::isfinite(pos.maxScore) || pos.minScore < -1e-3 ||
            pos.maxScore > 1 + 1e-3 || pos.minScore > pos.maxScore)
            zelFuzzFail("scores out of range",
                        QStringLiteral("%1 %2").arg(pos.minScore).arg(pos.maxScore));
        if (pos.x < 0 || pos.y < 0 || pos.x > region.width() || pos.y > region.height())
            zelFuzzFail("a result outside the region",
                        QStringLiteral("%1 %2").arg(pos.x).arg(pos.y));
        if (cap.matcher->isArmed())
            zelFuzzFail("the matcher stays armed after its match", QString());
    }
    return 0;
}
