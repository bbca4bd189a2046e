/*
 * Lays out a view with its two rulers and passes scale, offset and pointer changes to both.
 */
#include <screen/rulerframe.h>

#include <screen/kruler.h>

#include <QSize>
#include <QWidget>

void placeRulerFrame(QWidget *view, KRuler *horizontal, KRuler *vertical, const QSize &size,
                     int thickness)
{
    const int w = size.width();
    const int h = size.height();
    const int t = thickness;
    // With size 400 x 300 and thickness 20, the view gets 380 x 280 at (20, 0) and the horizontal
    // ruler starts at (20, 280).
    if (view)
        view->setGeometry(t, 0, w - t, h - t);
    horizontal->setGeometry(t, h - t, w - t, t);
    vertical->setGeometry(0, 0, t, h - t);
}

void followRulerScale(KRuler *horizontal, KRuler *vertical, double scale)
{
    // The vertical ruler must go first, since its `stepIndex` is read next.
    vertical->setScaleRuler(scale);
    horizontal->setScaleRulerSlave(scale, vertical->stepIndex);
}

void followRulerView(KRuler *horizontal, KRuler *vertical, double scale, double x, double y)
{
    vertical->setScaleOffset(scale, y);
    horizontal->setScaleOffsetSlave(scale, x, vertical->stepIndex);
}

void moveRulerMarks(KRuler *horizontal, KRuler *vertical, double x, double y)
{
    vertical->moveRef(y);
    horizontal->moveRef(x);
}
