#pragma once

// Segments and parts the CAM part tests build their cases from, and their look into the
// debug log.
#include <cam/kimportpart.h>
#include <nc/kimport2d.h>
#include <support/debugcollector.h>

#include <QPointF>
#include <QString>
#include <QVector>

#include <cmath>

constexpr double Pi = 3.14159265358979323846;

inline KImport2D *lineOf(double x1, double y1, double x2, double y2)
{
    auto *s = new KImport2D(KImport2D::Line);
    s->initLine(x1, y1, x2, y2);
    return s;
}

// An arc of radius r about the origin from a0 to a1 degrees.
inline KImport2D *arcOf(int kind, double r, double a0, double a1)
{
    auto *s = new KImport2D(kind);
    s->start = X3Point(r * std::cos(a0 * Pi / 180), r * std::sin(a0 * Pi / 180), 0);
    s->end = X3Point(r * std::cos(a1 * Pi / 180), r * std::sin(a1 * Pi / 180), 0);
    s->rx = s->ry = r;
    return s;
}

// A closed circle of radius r about (cx, cy), of two half arcs (each split in two on append).
inline KImportPart *circleOf(double cx, double cy, double r)
{
    auto *p = new KImportPart(1, QStringLiteral("0"));
    for (double a0 : {0.0, 180.0}) {
        KImport2D *arc = arcOf(KImport2D::ArcCounterClockwise, r, a0, a0 + 180);
        arc->start.x += cx;
        arc->start.y += cy;
        arc->end.x += cx;
        arc->end.y += cy;
        arc->center = X3Point(cx, cy, 0);
        p->appendCmd(arc);
    }
    p->closed = true;
    return p;
}

// A closed part of lines through the points in order, back to the first.
inline KImportPart *polygonOf(const QVector<QPointF> &points)
{
    auto *p = new KImportPart(1, QStringLiteral("0"));
    for (int i = 0; i < points.size(); ++i) {
        const QPointF &f = points[i];
        const QPointF &t = points[(i + 1) % points.size()];
        p->appendCmd(lineOf(f.x(), f.y(), t.x(), t.y()));
    }
    p->closed = true;
    return p;
}

// A closed square part from (x, y) with side a, drawn counter-clockwise or clockwise.
inline KImportPart *squareOf(double x, double y, double a, bool counterClockwise)
{
    const QVector<QPointF> ccw{{x, y}, {x + a, y}, {x + a, y + a}, {x, y + a}};
    return polygonOf(counterClockwise ? ccw : QVector<QPointF>{ccw[0], ccw[3], ccw[2], ccw[1]});
}

// A line written to the debug log while the current DebugCollector lives holds the text.
inline bool logged(const char *text)
{
    return DebugCollector::lines().join('\n').contains(QLatin1String(text));
}
