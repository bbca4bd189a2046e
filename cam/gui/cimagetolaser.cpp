#include <cam/gui/cimagetolaser.h>

#include <core/numeric.h>

#include <QDebug>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <climits>

namespace
{

constexpr double PercentToByte = 2.55;

} // namespace

void CImageToLaser::setPicture(const QImage &image)
{
    // One layout for every picture: the sampler reads scan lines directly.
    picture = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32);
}

QSize CImageToLaser::scaledPictureSize(const QSize &picture, int width, int height,
                                      int aspectMode)
{
    if (picture.width() < 1 || picture.height() < 1 || width < 1 || height < 1)
        return QSize();
    // As the image library sizes a scaled picture, in 64 bits: a covering size may pass the
    // int range, which the library's own sizing would wrap.
    qint64 w = width;
    qint64 h = height;
    if (aspectMode != 0) {
        const qint64 byHeight = qint64(height) * picture.width() / picture.height();
        const bool useHeight = aspectMode == 2 ? byHeight >= width : byHeight <= width;
        if (useHeight)
            w = byHeight;
        else
            h = qint64(width) * picture.height() / picture.width();
    }
    w = std::max<qint64>(w, 1);
    h = std::max<qint64>(h, 1);
    if (double(w) * double(h) > MaxPicturePixels)
        return QSize();
    return QSize(int(w), int(h));
}

QImage CImageToLaser::readScaledPicture(const QString &file, int width, int height,
                                        int aspectMode, bool *tooLarge)
{
    if (tooLarge)
        *tooLarge = false;
    if (!QFileInfo(file).isFile() || width < 1 || height < 1)
        return QImage();
    auto refuse = [&](const QSize &size) {
        qDebug() << "CImageToLaser: the picture" << file << "is too large:" << size
                 << "scaled to" << width << "x" << height << "in mode" << aspectMode;
        if (tooLarge)
            *tooLarge = true;
        return QImage();
    };
    QImageReader reader(file);
    // Refused on what the header claims, before the decoder allocates it, and on what it
    // decoded: a picture larger than the bound, or one whose scaled copy would be.
    const QSize size = reader.size();
    if (size.isValid() && (double(size.width()) * size.height() > MaxPicturePixels ||
                           !scaledPictureSize(size, width, height, aspectMode).isValid()))
        return refuse(size);
    const QImage image = reader.read();
    if (image.isNull()) {
        qDebug() << "CImageToLaser: cannot read the picture" << file << reader.errorString();
        return QImage();
    }
    const QSize scaled = scaledPictureSize(image.size(), width, height, aspectMode);
    if (double(image.width()) * image.height() > MaxPicturePixels || !scaled.isValid())
        return refuse(image.size());
    return image.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

int CImageToLaser::GetPWMFromImage(int x, int y) const
{
    const qint64 column = qint64(x) + startColumn;
    if (picture.isNull() || column < 0 || column >= picture.width() || y < 0 ||
        y >= picture.height())
        return 0;
    const QRgb rgb = picture.format() == QImage::Format_RGB32
                         ? reinterpret_cast<const QRgb *>(picture.constScanLine(y))[column]
                         : picture.pixel(int(column), y);
    const int grey = (11 * qRed(rgb) + 16 * qGreen(rgb) + 5 * qBlue(rgb)) >> 5;
    const int power =
        iround((grey / 255.0 * (pwmMax - pwmMin) + pwmMin) * PercentToByte);
    return std::clamp(power, 0, 255);
}

void CImageToLaser::appendRun(quint8 power, int steps)
{
    if (steps > MaxRunSteps) {
        // Equal runs in front, the remainder (below them, possibly 0) last.
        const int piece = steps / (steps / MaxRunSteps + 1);
        while (steps >= piece) {
            runs.append(CDataLine{power, piece});
            steps -= piece;
        }
    }
    runs.append(CDataLine{power, steps});
}

void CImageToLaser::CreatePWMData(double startX, double endX, int count, int row)
{
    runs.clear();
    if (count <= 0)
        return;
    const int width = picture.width();
    if (picture.isNull() || width <= 0 || !(sizeX > 0.0)) {
        // Nothing to sample: the laser stays off for the whole line.
        startColumn = 0;
        appendRun(0, count);
        return;
    }
    startColumn = iround(width * startX / sizeX);
    // At most one run a column, and one a 255 steps.
    runs.reserve(std::min(count, width + 2) + count / MaxRunSteps + 1);
    const int endColumn = iround(width * endX / sizeX);
    const qint64 span = qint64(endColumn) - startColumn;
    quint8 power = quint8(GetPWMFromImage(0, row));
    int steps = 1;
    qint64 lastOffset = 0;
    for (int i = 1; i < count; ++i) {
        const qint64 offset = qint64(i) * span / count;
        if (offset != lastOffset) {
            lastOffset = offset;
            const quint8 next = quint8(GetPWMFromImage(int(std::clamp<qint64>(offset, INT_MIN, INT_MAX)), row));
            if (next != power) {
                appendRun(power, steps);
                power = next;
                steps = 0;
            }
        }
        ++steps;
    }
    appendRun(power, steps);
}
