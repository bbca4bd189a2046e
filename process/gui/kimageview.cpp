/*
 * Decodes picture bytes within a pixel limit and paints the result. Both loads go through decode,
 * but they treat failure differently: raw bytes replace the old content even when they give no
 * picture, while a file must pass every check before either member changes. The bytes and the
 * decoded picture are set together, and each change asks for a repaint, where a null picture
 * selects the text.
 */
#include <process/gui/kimageview.h>

#include <QBuffer>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>

KImageView::KImageView(QWidget *parent) : QWidget(parent) {}

QImage KImageView::decode(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Asks for the size before decoding, so an oversized picture costs no pixel memory. Some
    // formats cannot tell it in advance, which is why the decoded picture is checked again below.
    const QSize size = reader.size();
    // The cast widens the product: 100000 x 100000 would overflow an int. 8192 x 8192 is exactly
    // MaxPixels and still passes.
    if (size.isValid() && qint64(size.width()) * size.height() > MaxPixels) {
        qDebug().noquote() << "KImageView: a picture of" << size.width() << "x" << size.height()
                           << "pixels refused, more than" << MaxPixels;
        return QImage();
    }
    QImage image = reader.read();
    if (!image.isNull() && qint64(image.width()) * image.height() > MaxPixels)
        return QImage();
    return image;
}

void KImageView::loadImage(const QByteArray &bytes)
{
    m_bytes = bytes;
    m_image = decode(m_bytes);
    update();
}

bool KImageView::loadImage(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        qDebug().noquote() << "KImageView::loadImage: no file" << path;
        return false;
    }
    if (info.size() > MaxFileSize) {
        qDebug().noquote() << "KImageView::loadImage: refused" << path << "of" << info.size()
                           << "bytes, more than" << MaxFileSize;
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << "KImageView::loadImage: cannot read" << path << file.errorString();
        return false;
    }
    // Asks for one byte beyond the limit, so a file that grew after the size check is noticed
    // without being read to its end.
    const QByteArray bytes = file.read(MaxFileSize + 1);
    file.close();
    if (bytes.size() > MaxFileSize) {
        qDebug().noquote() << "KImageView::loadImage: refused" << path << "grew past" << MaxFileSize
                           << "bytes";
        return false;
    }
    const QImage image = decode(bytes);
    if (image.isNull()) {
        qDebug().noquote() << "KImageView::loadImage: refused" << path << "is no picture";
        return false;
    }
    m_bytes = bytes;
    m_image = image;
    update();
    return true;
}

void KImageView::clearImage()
{
    m_bytes.clear();
    m_image = QImage();
    update();
}

void KImageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int W = width();
    const int H = height();
    if (!m_image.isNull()) {
        // Offsets are in picture pixels, hence the division by k. A 400 x 600 picture in a 400 x
        // 300 widget gives k = 0.5, x = (800 - 400) / 2 = 200 and y = 0; a 1200 wide one gives x =
        // -200, cutting both sides.
        const double k = double(H) / m_image.height();
        painter.scale(k, k);
        const int x = int((W / k - m_image.width()) / 2);
        const int y = int((H / k - m_image.height()) / 2);
        painter.drawImage(QPoint(x, y), m_image);
        return;
    }
    painter.fillRect(rect(), QColor(Qt::transparent));
    QFont font(QStringLiteral("Arial"), 10);
    font.setBold(true);
    painter.setFont(font);
    const QString text = tr("No image");
    const QRect bounds = QFontMetrics(font).boundingRect(text);
    // drawText takes the baseline, not the top edge, so half the text height is added.
    painter.drawText((W - bounds.width()) / 2, (H + bounds.height()) / 2, text);
}
