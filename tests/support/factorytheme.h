#pragma once

// The factory profiles' theme in the colour table for one test, and how well a text reads on
// what a user sees behind it. GUI thread.
#include <core/gui/czelcolorcode.h>

#include <QColor>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <cmath>

// The style file the factory profiles share, from the source tree (`sourceRoot` is the
// folder above resources/), read into the colour table: on a fresh table, or over the codes a
// profile the test loaded defines, as the program reads it after the profile.
class FactoryTheme
{
public:
    enum Table { FreshTable, OverTheProfile };
    explicit FactoryTheme(const QString &sourceRoot, Table table = FreshTable)
        : m_saved(EnumeratedColors)
    {
        if (table == FreshTable)
            EnumeratedColors.clear();
        QFile file(sourceRoot + QStringLiteral("/resources/profiles/default/x.style"));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return;
        takeThemeColors(QString::fromLatin1(file.readAll()), &refused);
        loaded = true;
    }
    ~FactoryTheme() { EnumeratedColors = m_saved; }
    FactoryTheme(const FactoryTheme &) = delete;
    FactoryTheme &operator=(const FactoryTheme &) = delete;

    bool loaded = false;
    QStringList refused;

private:
    QList<CZelcolorCode> m_saved;
};

// The contrast ratio of two colours: 1 for equal ones, 21 for black on white. Text a user
// must read wants 4.5 at least.
inline double themeContrast(const QColor &a, const QColor &b)
{
    return colourContrast(a, b);
}

// How a label's text reads as `top` (a window holding it) paints it: the label's area is
// grabbed from the window, its most frequent colour taken as the background and the pixel
// furthest from it as the text. 1 when the area is one colour (text in its background's
// colour, or none). With `width` the area is the label's first `width` pixels, where a
// left-aligned text lies, so that what the label's rest overlaps does not count.
inline double labelTextContrast(QWidget *top, QLabel *label, int width = -1)
{
    const QSize size(width > 0 ? qMin(width, label->width()) : label->width(), label->height());
    const QRect area(label->mapTo(top, QPoint(0, 0)), size);
    const QImage shot = top->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            ++counts[shot.pixel(x, y)];
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, themeContrast(QColor(background), QColor(it.key())));
    return best;
}
