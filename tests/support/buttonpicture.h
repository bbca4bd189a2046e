#pragma once

// Whether a skinned button shows its picture over its skin, probed on what it draws: the file
// its normal state loaded exists, and its grab differs from the grab of an empty tile (a button
// of the same size and skin whose picture is missing) in enough pixels.
#include <screen/ksvgbutton.h>
#include <screen/ksvgpixmapcache.h>

#include <QFileInfo>
#include <QImage>
#include <QString>

// Empty when `button` draws a picture covering at least `share` of its pixels; otherwise what
// is wrong, with the picture's name.
inline QString buttonPictureFault(KSvgButton *button, double share = 0.03)
{
    const QString name = button->normalPicture()->imageName();
    if (!QFileInfo::exists(name))
        return QStringLiteral("no picture file \"%1\" (%2)").arg(name, button->getSkin());
    KSvgButton tile(nullptr, QStringLiteral("no-such/picture"),
                    qMax(button->width(), button->height()));
    tile.setFixedSize(button->size());
    const QImage shown = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage empty = tile.grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (shown.size() != empty.size() || shown.isNull())
        return QStringLiteral("cannot compare the grabs of \"%1\"").arg(name);
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QColor a = shown.pixelColor(x, y);
            const QColor b = empty.pixelColor(x, y);
            // Without a colour scheme the lines keep their placeholder "#abcdef", close to the
            // face's "#abcde0": a pixel counts when it differs at all beyond rounding.
            if (qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) >
                6)
                ++differing;
        }
    }
    const int needed = int(share * shown.width() * shown.height());
    if (differing < needed)
        return QStringLiteral("\"%1\" draws %2 pixels over its skin, fewer than %3")
            .arg(name)
            .arg(differing)
            .arg(needed);
    return QString();
}
