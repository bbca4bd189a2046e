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

QImage CImageToLaser::readScaledPicture(const QString &file, int width, int height,
                                        int aspectMode)
{
    if (!QFileInfo(file).isFile() || width < 1 || height < 1)
        return QImage();
    QImageReader reader(file);
    const QSize size = reader.size();
    if (size.isValid() && double(size.width()) * size.height() > MaxPicturePixels) {
        qDebug() << "CImageToLaser: the picture" << file << "is too large:" << size;
        return QImage();
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        qDebug() << "CImageToLaser: cannot read the picture" << file << reader.errorString();
        return QImage();
    }
    const Qt::AspectRatioMode mode =
        aspectMode == 0 ? Qt::IgnoreAspectRatio
                        : (aspectMode == 2 ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    return image.scaled(width, height, mode, Qt::SmoothTransformation);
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
