#pragma once

#include <QColor>

// KVisualisationColor: one colour of the toolpath views. GUI thread.
class KVisualisationColor
{
public:
    KVisualisationColor() = default;
    explicit KVisualisationColor(const QColor &c) : color(c) {}

    // The colour as four floats 0 to 1: red, green, blue, alpha.
    void tColor(float *rgba) const;

    QColor color;
};

// The background colour of the toolpath views.
extern QColor VisColorBg;
