#include <views/zelpainterpath.h>

ZelPainterPath::ZelPainterPath(const QPointF &p, int code) : QPainterPath(p), colorCode(code) {}

ZelPainterPath::ZelPainterPath(const QPointF &p, int code, int line)
    : QPainterPath(p), colorCode(code)
{
    elementLines << line;
}

void ZelPainterPath::line2(double x, double y, int line)
{
    const int last = elementLines.isEmpty() ? 0 : elementLines.last();
    while (elementLines.size() < elementCount())
        elementLines << last;
    lineTo(x, y);
    elementLines << line;
}
