#pragma once

#include <screen/zelitemswidget.h>

class QImage;

// CADImageView: the panel "CAD-Image-View" of the image tracing panel that paints one image it
// does not own, scaled to cover the whole view and cropped equally on both sides of the
// overflowing direction. GUI thread.
class CADImageView : public ZelItemsWidget
{
    Q_OBJECT

public:
    explicit CADImageView(QWidget *parent);

    // Stores the pointer (null shows nothing) and repaints.
    void setImage(QImage *image);

    QImage *image = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;
};
