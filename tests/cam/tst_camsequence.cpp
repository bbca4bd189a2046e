// The cutting sequence as a whole: relinking its entries after the parts changed, the
// nearest-neighbour order of parts, and the extents of what the plasma job cuts, leads and
// arcs included.
#include "partbuilders.h"

#include <cam/camsequence.h>
#include <cam/kcontour.h>
#include <cam/kimportpart.h>
#include <cam/klead.h>
#include <cam/ksequencepart.h>
#include <cam/plasmajob.h>
#include <support/fakecorebase.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QRegularExpression>
#include <QtTest>

#include <cmath>
#include <memory>

// The vertices of a path as values of the data tables.
Q_DECLARE_METATYPE(QVector<cavc_vertex>)

namespace
{

KContour *cutPath(const QVector<cavc_vertex> &vertices, bool closed)
{
    auto *c = new KContour(closed);
    c->vertices = vertices;
    return c;
}

// A part holding the cut paths, no lead.
KImportPart *partHolding(const QList<KContour *> &paths)
{
    auto *part = new KImportPart(1, QStringLiteral("0"));
    for (KContour *path : paths)
        part->OutContours.append(path);
    return part;
}

// An entry of the path and, when given, the lead; no part (the extents look at neither).
KSequencePart *bareEntry(KContour *path, KLead *lead = nullptr)
{
    auto *entry = new KSequencePart;
    entry->path = path;
    entry->lead = lead;
    return entry;
}

// A line-and-arc lead of radius 2 at C with the path's direction there.
KLead lineArcLead(double x, double y, double degrees)
{
    KLead lead;
    lead.type = 0;
    lead.style = 1;
    lead.overcut = 0;
    lead.radius0 = 2;
    lead.x2 = x;
    lead.y2 = y;
    lead.angle = degrees * Pi / 180;
    lead.updateLead();
    return lead;
}

// Owns a sequence of entries and what they point at.
struct OwnedSequence {
    ~OwnedSequence()
    {
        qDeleteAll(entries);
        qDeleteAll(paths);
    }
    QList<KSequencePart *> entries;
    QList<KContour *> paths;
    KSequencePart *add(KContour *path, KLead *lead = nullptr)
    {
        paths << path;
        entries << bareEntry(path, lead);
        return entries.last();
    }
};

// The project of the relinking tests: part a with one cut path, part b with two, and the
// sequence made from them (a's entry, then b's two), owned.
struct TwoParts {
    TwoParts()
    {
        for (KImportPart *part : parts)
            part->addToSequenceList(&sequence);
    }
    ~TwoParts() { qDeleteAll(sequence); }
    TwoParts(const TwoParts &) = delete;
    TwoParts &operator=(const TwoParts &) = delete;

    FakeCoreBase core;
    ScopedCoreObject scope{&core};
    std::unique_ptr<KImportPart> a{
        partHolding({cutPath({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, true)})};
    std::unique_ptr<KImportPart> b{
        partHolding({cutPath({{20, 0, 0}, {30, 0, 0}, {30, 10, 0}}, true),
                     cutPath({{40, 0, 0}, {50, 0, 0}, {50, 10, 0}}, true)})};
    QVector<KImportPart *> parts{a.get(), b.get()};
    QList<KSequencePart *> sequence;
};

bool samePoint(QPointF a, QPointF b)
{
    return std::fabs(a.x() - b.x()) < 1e-9 && std::fabs(a.y() - b.y()) < 1e-9;
}

QString pointText(QPointF p)
{
    return QStringLiteral("(%1, %2)").arg(p.x(), 0, 'g', 12).arg(p.y(), 0, 'g', 12);
}

} // namespace

class TstCamSequence : public QObject
{
    Q_OBJECT

private slots:
    void relinkKeepsOrder();
    void relinkRebuilds_data();
    void relinkRebuilds();
    void sortParts_data();
    void sortParts();
    void sortNothing();
    void pathExtents_data();
    void pathExtents();
    void leadStyleFromCentre();
    void leadArcs_data();
    void leadArcs();
    void overcutArc();
    void emptyExtents();
    void brokenExtents();
    void openPartJobAboveZero();
    void partsDump();
};

void TstCamSequence::relinkKeepsOrder()
{
    // Entries in another order than the project's, each relinking: the order stays, the paths
    // become the parts' current ones.
    TwoParts project;
    QList<KSequencePart *> &sequence = project.sequence;
    QCOMPARE(sequence.size(), 3);
    std::reverse(sequence.begin(), sequence.end());
    const QList<KSequencePart *> before = sequence;
    // b's paths made anew, as a rebuild of its paths would.
    KImportPart *b = project.b.get();
    qDeleteAll(b->OutContours);
    b->OutContours = {cutPath({{20, 0, 0}, {30, 0, 0}, {30, 10, 0}}, true),
                      cutPath({{40, 0, 0}, {50, 0, 0}, {50, 10, 0}}, true)};
    QVERIFY(!relinkSequence(&sequence, &project.parts));
    QCOMPARE(sequence, before);
    QCOMPARE(sequence[0]->path, b->OutContours[1]);
    QCOMPARE(sequence[1]->path, b->OutContours[0]);
    QCOMPARE(sequence[2]->path, project.a->OutContours[0]);
}

void TstCamSequence::relinkRebuilds_data()
{
    QTest::addColumn<int>("broken");
    QTest::addColumn<bool>("noPart");
    QTest::newRow("the first entry's path gone") << 0 << false;
    QTest::newRow("a later entry's path gone") << 2 << false;
    QTest::newRow("an entry without part") << 1 << true;
}

void TstCamSequence::relinkRebuilds()
{
    // The sequence runs b's second path, a's path, b's first path. When one entry fails, the
    // whole list is made anew in project order: a, then b's two paths.
    QFETCH(int, broken);
    QFETCH(bool, noPart);
    TwoParts project;
    QList<KSequencePart *> &sequence = project.sequence;
    sequence = {sequence[2], sequence[0], sequence[1]};
    if (noPart) {
        sequence[broken]->part = nullptr;
    } else {
        // The path the entry names is gone from its part.
        sequence[broken]->path_id = 5;
    }
    QVERIFY(relinkSequence(&sequence, &project.parts));
    QCOMPARE(sequence.size(), 3);
    QCOMPARE(sequence[0]->part, project.a.get());
    QCOMPARE(sequence[0]->path, project.a->OutContours[0]);
    QCOMPARE(sequence[1]->path, project.b->OutContours[0]);
    QCOMPARE(sequence[2]->path, project.b->OutContours[1]);
    QCOMPARE(sequence[2]->path_id, 1);

    // With no part list the sequence stays empty.
    sequence[0]->part = nullptr;
    QVERIFY(relinkSequence(&sequence, nullptr));
    QVERIFY(sequence.isEmpty());
}

void TstCamSequence::sortParts_data()
{
    QTest::addColumn<QVector<QPointF>>("centres");
    QTest::addColumn<QVector<int>>("order");
    // From the origin (0, 10) costs 10, (3, 3) 15, (10, 0) 40; from (0, 10), (3, 3) costs 19
    // and (10, 0) 50.
    QTest::newRow("three") << QVector<QPointF>{{10, 0}, {0, 10}, {3, 3}} << QVector<int>{1, 2, 0};
    // x weighs four times y: (1, 0) costs 4 as (0, 4) does; the first in list order wins.
    QTest::newRow("a tie") << QVector<QPointF>{{0, 4}, {1, 0}, {50, 50}} << QVector<int>{0, 1, 2};
    QTest::newRow("a tie, other order")
        << QVector<QPointF>{{1, 0}, {0, 4}, {50, 50}} << QVector<int>{0, 1, 2};
    // From (0, 4): (1, 0) costs 8, (0, 20) 16.
    QTest::newRow("a tie, then the nearer")
        << QVector<QPointF>{{0, 20}, {0, 4}, {1, 0}} << QVector<int>{1, 2, 0};
}

void TstCamSequence::sortParts()
{
    QFETCH(QVector<QPointF>, centres);
    QFETCH(QVector<int>, order);
    std::vector<std::unique_ptr<KImportPart>> owned;
    QVector<KImportPart *> parts;
    for (const QPointF &c : centres) {
        // A rectangle of 4 x 2 about the centre.
        owned.emplace_back(polygonOf({{c.x() - 2, c.y() - 1},
                                      {c.x() + 2, c.y() - 1},
                                      {c.x() + 2, c.y() + 1},
                                      {c.x() - 2, c.y() + 1}}));
        parts << owned.back().get();
    }
    sortPartsSequence(&parts);
    QCOMPARE(parts.size(), centres.size());
    for (int i = 0; i < order.size(); ++i) {
        QCOMPARE(parts[i], owned[order[i]].get());
        QVERIFY2(samePoint(parts[i]->center, centres[order[i]]),
                 qPrintable(pointText(parts[i]->center)));
    }
}

void TstCamSequence::sortNothing()
{
    sortPartsSequence(nullptr);
    QVector<KImportPart *> empty;
    sortPartsSequence(&empty);
    QVERIFY(empty.isEmpty());
}

void TstCamSequence::pathExtents_data()
{
    QTest::addColumn<QVector<cavc_vertex>>("vertices");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QPointF>("min");
    QTest::addColumn<QPointF>("max");
    // An open line part: its end point counts.
    QTest::newRow("open line") << QVector<cavc_vertex>{{0, 0, 0}, {-10, -5, 0}} << false
                               << QPointF(-10, -5) << QPointF(0, 0);
    // The triangle closed by repeating its first vertex.
    QTest::newRow("closed, first vertex repeated")
        << QVector<cavc_vertex>{{0, 0, 0}, {10, 0, 0}, {5, -5, 0}, {0, 0, 0}} << true
        << QPointF(0, -5) << QPointF(10, 0);
    // The same triangle closed by its flag alone: its last vertex counts too.
    QTest::newRow("closed by the flag") << QVector<cavc_vertex>{{0, 0, 0}, {10, 0, 0}, {5, -5, 0}}
                                        << true << QPointF(0, -5) << QPointF(10, 0);
    // Bulge 0.5 from (0, 0) to (10, 0), counter-clockwise: the arc sags below the chord by
    // 0.5 x 10 / 2 = 2.5.
    QTest::newRow("bulge 0.5") << QVector<cavc_vertex>{{0, 0, 0.5}, {10, 0, 0}} << false
                               << QPointF(0, -2.5) << QPointF(10, 0);
    // Bulge -1 from (0, 0) to (10, 0): the upper half circle about (5, 0), radius 5.
    QTest::newRow("half circle") << QVector<cavc_vertex>{{0, 0, -1}, {10, 0, 0}} << false
                                 << QPointF(0, 0) << QPointF(10, 5);
    // A circle of two half arcs closed by the flag, about (0, 0) with radius 10: the closing
    // arc from (-10, 0) back to (10, 0) is the lower half.
    QTest::newRow("circle closed by the flag") << QVector<cavc_vertex>{{10, 0, 1}, {-10, 0, 1}}
                                               << true << QPointF(-10, -10) << QPointF(10, 10);
    // A bulge of 0.001 counts as straight.
    QTest::newRow("flat bulge") << QVector<cavc_vertex>{{0, 0, 0.001}, {10, 0, 0}} << false
                                << QPointF(0, 0) << QPointF(10, 0);
    // One vertex is no path.
    QTest::newRow("one vertex") << QVector<cavc_vertex>{{3, 3, 0}} << false
                                << QPointF(1.234e20, 1.234e20) << QPointF(-1.234e20, -1.234e20);
}

void TstCamSequence::pathExtents()
{
    QFETCH(QVector<cavc_vertex>, vertices);
    QFETCH(bool, closed);
    QFETCH(QPointF, min);
    QFETCH(QPointF, max);
    OwnedSequence sequence;
    sequence.add(cutPath(vertices, closed));
    QPointF lo, hi;
    sequenceExtents(sequence.entries, &lo, &hi);
    QVERIFY2(samePoint(lo, min), qPrintable(pointText(lo)));
    QVERIFY2(samePoint(hi, max), qPrintable(pointText(hi)));
}

void TstCamSequence::leadStyleFromCentre()
{
    // An arc from the centre of a circle of radius 5 about (50, 50): the pierce at the centre,
    // the contact at (55, 50), the exit (55, 60) a half circle on. The bend point (set far off
    // here) is not part of such a lead.
    OwnedSequence sequence;
    KLead lead;
    lead.style = 3;
    lead.x0 = lead.xc = 50;
    lead.y0 = lead.yc = 50;
    lead.x1 = -100;
    lead.y1 = -100;
    lead.x2 = 55;
    lead.y2 = 50;
    lead.x3 = 55;
    lead.y3 = 54;
    sequence.add(cutPath({{55, 50, 1}, {45, 50, 1}}, true), &lead);
    QPointF lo, hi;
    sequenceExtents(sequence.entries, &lo, &hi);
    QVERIFY2(samePoint(lo, QPointF(45, 45)), qPrintable(pointText(lo)));
    // The lead-out's half circle from (55, 50) to (55, 54) about (55, 52), counter-clockwise,
    // reaches x 57.
    QVERIFY2(samePoint(hi, QPointF(57, 55)), qPrintable(pointText(hi)));
}

void TstCamSequence::leadArcs_data()
{
    QTest::addColumn<QVector<cavc_vertex>>("path");
    QTest::addColumn<double>("degrees");
    // The lead at the path's lowest vertex (0, 0) on an edge rising at 30 degrees: the arc from
    // the bend point into the path passes below it.
    QTest::newRow("lead-in arc, 30 degree edge")
        << QVector<cavc_vertex>{{0, 0, 0}, {86.6025403784, 50, 0}, {0, 50, 0}} << 30.0;
    // The lead where an edge falling at -30 degrees meets the lowest vertex: the arc out to
    // the exit passes below it.
    QTest::newRow("lead-out arc, -30 degree edge")
        << QVector<cavc_vertex>{{-86.6025403784, 50, 0}, {0, 0, 0}, {0, 50, 0}} << -30.0;
}

void TstCamSequence::leadArcs()
{
    QFETCH(QVector<cavc_vertex>, path);
    QFETCH(double, degrees);
    OwnedSequence sequence;
    KLead lead = lineArcLead(0, 0, degrees);
    const double r = std::hypot(lead.x2 - lead.xc, lead.y2 - lead.yc);
    QVERIFY(std::fabs(r - 2) < 1e-9);
    // Every point of the lead and the path lies higher than the arc's lowest point.
    for (double y : {lead.y0, lead.y1, lead.y2, lead.y3})
        QVERIFY(y > lead.yc - r + 0.1);
    sequence.add(cutPath(path, true), &lead);
    QPointF lo, hi;
    sequenceExtents(sequence.entries, &lo, &hi);
    QVERIFY2(std::fabs(lo.y() - (lead.yc - r)) < 1e-9, qPrintable(pointText(lo)));
}

void TstCamSequence::overcutArc()
{
    // The lower half of a circle of radius 10 about (0, 0), cut from (-10, 0) to (10, 0); the
    // lead at (10, 0) on the upper half's segment overcuts by 135 degrees along it, through
    // the top of the circle (0, 10), to (-7.07.., 7.07..).
    OwnedSequence sequence;
    KLead lead;
    lead.style = 2;
    lead.overcut = 1;
    lead.x0 = lead.x1 = lead.x3 = 10;
    lead.y0 = lead.y1 = lead.y3 = 0;
    lead.x2 = 10;
    lead.y2 = 0;
    lead.seg_start = cavc_vertex{10, 0, 1};
    lead.seg_end = cavc_vertex{-10, 0, 0};
    lead.overcut_end = cavc_point{-10 * std::sqrt(0.5), 10 * std::sqrt(0.5)};
    // The path: the lower half of the circle, from (-10, 0) to (10, 0).
    sequence.add(cutPath({{-10, 0, 1}, {10, 0, 0}}, false), &lead);
    QPointF lo, hi;
    sequenceExtents(sequence.entries, &lo, &hi);
    QVERIFY2(samePoint(lo, QPointF(-10, -10)), qPrintable(pointText(lo)));
    // Over the top, through (0, 10), to the overcut's end.
    QVERIFY2(samePoint(hi, QPointF(10, 10)), qPrintable(pointText(hi)));
}

void TstCamSequence::emptyExtents()
{
    QPointF lo(1, 1), hi(2, 2);
    sequenceExtents({}, &lo, &hi);
    QCOMPARE(lo, QPointF(1.234e20, 1.234e20));
    QCOMPARE(hi, QPointF(-1.234e20, -1.234e20));
    // Entries without path or lead add nothing.
    OwnedSequence sequence;
    sequence.entries << new KSequencePart;
    sequenceExtents(sequence.entries, &lo, &hi);
    QCOMPARE(lo, QPointF(1.234e20, 1.234e20));
    QCOMPARE(hi, QPointF(-1.234e20, -1.234e20));
}

void TstCamSequence::brokenExtents()
{
    // A vertex beyond 1e30 in x: the line after that vertex and after each one that follows;
    // a lead beyond it: the line after the lead. The walk goes on to the end.
    DebugCollector log;
    OwnedSequence sequence;
    sequence.add(cutPath({{0, 0, 0}, {2e30, 0, 0}, {5, -7, 0}}, false));
    QPointF lo, hi;
    sequenceExtents(sequence.entries, &lo, &hi);
    QCOMPARE(DebugCollector::lines().count(QStringLiteral("(1)DXF-ERROR!!!")), 2);
    QVERIFY(!logged("(0)DXF-ERROR!!!"));
    QCOMPARE(lo, QPointF(0, -7));
    QCOMPARE(hi.x(), 2e30);

    DebugCollector::lines().clear();
    OwnedSequence led;
    KLead lead;
    lead.style = 2;
    lead.x0 = 3e30;
    led.add(cutPath({{0, 0, 0}, {1, 1, 0}}, false), &lead);
    sequenceExtents(led.entries, &lo, &hi);
    QCOMPARE(DebugCollector::lines().count(QStringLiteral("(0)DXF-ERROR!!!")), 1);
    QCOMPARE(DebugCollector::lines().count(QStringLiteral("(1)DXF-ERROR!!!")), 2);
}

void TstCamSequence::openPartJobAboveZero()
{
    // The open line from (0, 0) to (-10, -5) as the job writes it from its extents: no X or Y
    // word below 0.
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    std::unique_ptr<KImportPart> part(partHolding({cutPath({{0, 0, 0}, {-10, -5, 0}}, false)}));
    QList<KSequencePart *> sequence;
    part->addToSequenceList(&sequence);
    QPointF lo, hi;
    sequenceExtents(sequence, &lo, &hi);
    QCOMPARE(lo, QPointF(-10, -5));
    const QString program =
        QString::fromLatin1(PlasmaJob::programText(sequence, lo, {}, {}, nullptr));
    QVERIFY2(program.contains(QStringLiteral("G90G0 X10 Y5\r\nM71\r\nG1 X0 Y0 F[#7605]\r\n")),
             qPrintable(program));
    const QRegularExpression word(QStringLiteral("[XY](-?[0-9.]+)"));
    auto it = word.globalMatch(program);
    int words = 0;
    while (it.hasNext()) {
        const double v = it.next().captured(1).toDouble();
        QVERIFY2(v >= 0, qPrintable(program));
        ++words;
    }
    QCOMPARE(words, 4);
    qDeleteAll(sequence);
}

void TstCamSequence::partsDump()
{
    // A closed triangle with its contour, and a part of one segment marked closed: its flag is
    // cleared before it is written.
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    std::unique_ptr<KImportPart> triangle(polygonOf({{0, 0}, {10, 0}, {5, 5}}));
    triangle->updateContoursShort();
    std::unique_ptr<KImportPart> line(new KImportPart(2, QStringLiteral("0")));
    line->appendCmd(lineOf(1, 2, 3, 4));
    line->closed = true;
    QVector<KImportPart *> parts{triangle.get(), line.get()};
    LogCapture log;
    printParts(&parts);
    printParts(nullptr);
    QStringList lines = log.lines();
    QVERIFY(triangle->ExtContours.size() == 1);
    QCOMPARE(lines.value(0), QStringLiteral("PRINT==PARTS== 2"));
    QCOMPARE(lines.value(1), QStringLiteral("0 PART 3 0 0 0 0 true"));
    QVERIFY2(lines.value(2).startsWith(QStringLiteral("VERTEX::")), qPrintable(lines.value(2)));
    // Each of the contour's vertices with its bulge 0.
    const QStringList words = lines.value(2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QCOMPARE(words.size(), 1 + 3 * triangle->ExtContours.first()->vertices.size());
    QCOMPARE(lines.value(3), QStringLiteral("1 PART 1 1 2 3 4 false"));
    QVERIFY(!line->closed);
    QCOMPARE(lines.value(4), QStringLiteral("PRINT==PARTS== 0"));
    QCOMPARE(lines.size(), 5);
}

ZEL_TEST(TstCamSequence)

#include "tst_camsequence.moc"
