/*
 * A single paint handler loads the picture, fills the widget with a plain colour when nothing
 * could be decoded, and otherwise draws it in the middle.
 */
#include <cam/gui/kimagepreview.h>

#include <core/numeric.h>

#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <algorithm>

KImagePreview::KImagePreview(QWidget *parent) : QWidget(parent) {}

void KImagePreview::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    QImage image;
    if (QFileInfo(imagePath).isFile())
        image.load(imagePath);
    if (image.isNull() || width() <= 0 || height() <= 0) {
        painter.fillRect(rect(), QColor(QStringLiteral("blue")));
        return;
    }
    // The larger ratio lets both sides fit: 400 by 100 in a 200 by 100 widget gives a factor of 2,
    // so 200 by 50, drawn 25 down.
    const double factor =
        std::max(double(image.width()) / width(), double(image.height()) / height());
    const QImage scaled =
        image.scaled(std::max(1, iround(image.width() / factor)),
                     std::max(1, iround(image.height() / factor)), Qt::KeepAspectRatio,
                     Qt::SmoothTransformation);
    painter.drawImage((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled);
}
