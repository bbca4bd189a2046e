#pragma once

#include <nc/kimport2d.h>
#include <nc/x3point.h>

#include <QMetaType>
#include <QString>
#include <QVector>
#include <QtTest>

#include <cmath>

// What the trace item and mesh slicer tests share: points and emitted segments in data tables,
// compared within a tolerance and written in failure messages.

// An import segment as the tests expect it: kind, start, end.
struct TraceMove {
    int type;
    X3Point from;
    X3Point to;
};
using TraceMoves = QVector<TraceMove>;

Q_DECLARE_METATYPE(X3Point)
Q_DECLARE_METATYPE(TraceMoves)

inline bool traceNear(const X3Point &a, const X3Point &b, double tolerance = 1e-9)
{
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance;
}

inline QString tracePointText(const X3Point &p)
{
    return QStringLiteral("(%1, %2, %3)")
        .arg(p.x, 0, 'g', 12)
        .arg(p.y, 0, 'g', 12)
        .arg(p.z, 0, 'g', 12);
}

// Compares the emitted segments with the expected ones.
inline void compareTraceMoves(const QVector<KImport2D *> &list, const TraceMoves &expected)
{
    if (list.size() != expected.size()) {
        for (const KImport2D *segment : list)
            qDebug() << segment->action << segment->start << segment->end;
    }
    QCOMPARE(list.size(), expected.size());
    for (int i = 0; i < list.size(); ++i) {
        QCOMPARE(list[i]->action, expected[i].type);
        QVERIFY2(traceNear(list[i]->start, expected[i].from),
                 qPrintable(QStringLiteral("segment %1 starts at %2")
                                .arg(i)
                                .arg(tracePointText(list[i]->start))));
        QVERIFY2(
            traceNear(list[i]->end, expected[i].to),
            qPrintable(
                QStringLiteral("segment %1 ends at %2").arg(i).arg(tracePointText(list[i]->end))));
    }
}
