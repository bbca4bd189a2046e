#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QResizeEvent>
#include <QString>
#include <QWidget>

#include <functional>

// What the widget draws, rendered onto a magenta ground: whatever it leaves unpainted stays
// magenta.
inline QImage renderOnMagenta(QWidget &widget)
{
    QImage shot(widget.size(), QImage::Format_ARGB32);
    shot.fill(Qt::magenta);
    widget.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    return shot;
}

// Resizes the widget (within its size limits) and hands it the resize event at once, as a
// shown widget gets it.
inline void resizeNow(QWidget &widget, const QSize &size)
{
    widget.resize(size);
    QResizeEvent resize(widget.size(), QSize());
    QCoreApplication::sendEvent(&widget, &resize);
}

// Writes a PNG strip of `count` square frames of `side` pixels side by side, frame i filled
// with colourOf(i), and `extra` columns of the last colour after them (a remainder narrower
// than a frame). False when the file cannot be written.
inline bool writeFrameStrip(const QString &path, int count, int side,
                            const std::function<QColor(int)> &colourOf, int extra = 0)
{
    QImage strip(count * side + extra, side, QImage::Format_ARGB32);
    for (int x = 0; x < strip.width(); ++x) {
        const QColor colour = colourOf(qMin(x / side, count - 1));
        for (int y = 0; y < side; ++y)
            strip.setPixelColor(x, y, colour);
    }
    return strip.save(path, "PNG");
}

// A colour of its own for each frame index up to 60: red rises, blue falls, green is fixed so
// that no frame is the red of the meter's tick.
inline QColor stripFrameColour(int i)
{
    return QColor(4 * i, 90, 250 - 4 * i);
}
