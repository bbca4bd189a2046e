// Fuzz target: the bytes of a stored torch picture. The input goes to KImageView::loadImage as
// bytes, as the torch picture browser loads the Image column, and the view is painted once at
// 120 x 40 on the offscreen platform; the view must keep the bytes as given and hold either no
// picture or one within its pixel bound.
#include "fuzzsupport.h"

#include <process/gui/kimageview.h>

#include <QApplication>
#include <QImage>

// The view needs a widget application, on the offscreen platform unless another is asked for.
ZEL_FUZZ_APPLICATION(torchimage)(int &argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
}

ZEL_FUZZ_TARGET(torchimage)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 65536;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    KImageView view;
    view.resize(120, 40);
    view.loadImage(bytes);
    if (view.bytes() != bytes)
        zelFuzzFail("the view changed the bytes it keeps");
    const QImage &image = view.image();
    if (!image.isNull() && (image.width() <= 0 || image.height() <= 0 ||
                            qint64(image.width()) * image.height() > KImageView::MaxPixels))
        zelFuzzFail("the view holds a picture outside its bounds");
    QImage shot(view.size(), QImage::Format_ARGB32);
    shot.fill(Qt::transparent);
    view.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    view.clearImage();
    if (!view.bytes().isEmpty() || !view.image().isNull())
        zelFuzzFail("a cleared view still holds a picture");
    return 0;
}
