#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>

// PainterPath: a painter path that starts with a move to a point, with a colour that is
// invalid until set. GUI thread.
class PainterPath : public QPainterPath
{
public:
    explicit PainterPath(const QPointF &p) : QPainterPath(p) {}

    QColor color;
};
