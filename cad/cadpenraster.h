#pragma once

#include <QImage>
#include <QRect>
#include <vector>

class QPainterPath;
class QPointF;

// Strokes paths of moves and lines with a wide pen of square caps and bevel joins into a
// premultiplied ARGB image, without antialiasing, as the raster painter does: a pixel is
// covered where its centre lies in one of the pen's pieces (a rectangle along each line, a
// triangle closing the outer side of each join; left and top edges excluded) and is set to
// the pen's colour once, however many pieces cover it. A subpath ending where it starts is
// closed (joined, no caps); one of no length draws nothing. Pieces are filled independently, so a stroke clipped to a
// rectangle gives the same pixels there as the whole stroke.
class CADPenRaster
{
public:
    // The colour is premultiplied; the image must stay alive and unresized while in use.
    CADPenRaster(QImage *image, double width, QRgb colour);

    // Limits the pixels written to a rectangle of the image (the whole image at start).
    void setClip(const QRect &clip);
    void stroke(const QPainterPath &path);

private:
    void strokeSubpath(const QPointF *points, size_t count);
    void fillConvex(const QPointF *points, int count);

    uchar *bits = nullptr;
    qsizetype stride = 0;
    QRect bounds;
    QRect clip;
    double half = 0;
    QRgb colour = 0;
    std::vector<QPointF> points;
};
