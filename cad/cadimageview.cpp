/*
 * Paints the middle part of an image enlarged or reduced to fill the view. It holds only the
 * address given to setImage(), so the owner keeps the image alive and calls setImage() again after
 * changing it.
 */
#include <cad/cadimageview.h>

#include <core/numeric.h>

#include <QImage>
#include <QPainter>

#include <algorithm>

CADImageView::CADImageView(QWidget *parent)
    : ZelItemsWidget(parent, QStringLiteral("CAD-Image-View"))
{
}

void CADImageView::setImage(QImage *image_)
{
    image = image_;
    update();
}

void CADImageView::paintEvent(QPaintEvent *)
{
    if (!isVisible() || !image || image->width() == 0 || image->height() == 0)
        return;
    // The larger ratio covers the view. An image of 100 by 50 in a view of 200 by 200 gives max(4,
    // 2) = 4, so it is scaled to 400 by 200 and drawn from sx = 100, sy = 0.
    const double c = std::max(double(height()) / image->height(), double(width()) / image->width());
    const double scaledWidth = image->width() * c;
    const double scaledHeight = image->height() * c;
    const QImage scaled = image->scaled(iround(scaledWidth), iround(scaledHeight),
                                        Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const int sx = iround((scaledWidth - width()) / 2);
    const int sy = iround((scaledHeight - height()) / 2);
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), scaled, QRect(sx, sy, width(), height()));
}
