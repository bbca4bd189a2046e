/*
 * Builds short motion records by hand, runs them through a CPrgConvert and compares the resulting
 * records with numbers worked out from the geometry. Splitting and wrapping are tested apart:
 * SplitCmd, ArcToLines and Split add new records to an output vector, while Convert2DToCurved
 * changes the records of its list in place. The slots with a _data partner run once per row.
 * Records are plain heap objects, so each test frees its source and output records itself, through
 * a scoped pointer or qDeleteAll.
 */
#include "arcrecord.h"

#include <core/qcmdrec.h>
#include <nc/cprgconvert.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>

// The wrap of a flat job onto a cylinder: rapids and lines cut into equal pieces, arcs into
// chords on their plane, and the points of every piece mapped to X, Z and B.
class TstCPrgConvert : public QObject
{
    Q_OBJECT

private slots:
    void linePieces_data();
    void linePieces();
    void arcChords_data();
    void arcChords();
    void arcChordsLieOnTheCircle();
    void arcOfStepZeroTakesTheSmallestStep();
    void wrapPoint_data();
    void wrapPoint();
    void wrapLeavesArcsAndRadiusZero();
    void splitWholeList();
};

namespace
{

// The caller owns the returned record. Only the end points, the code and the absolute flag are set
// here; a test that needs another axis writes it afterwards.
QCmdRec *straightRecord(int code, ZelXPoint from, ZelXPoint to)
{
    QCmdRec *r = new QCmdRec(code);
    r->start = from;
    r->end = to;
    r->state.absolute = 1;
    return r;
}

} // namespace

void TstCPrgConvert::linePieces_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("pieces");
    // A rapid is cut at 50 whatever the step: round(120 / 50) + 1.
    QTest::newRow("rapid 120") << int(QCmdRec::CodeRapid) << 120.0 << 0.1 << 3;
    // round(1 / 0.1) + 1 = 11. The added one keeps a piece shorter than the step: 1 / 11 is about
    // 0.091.
    QTest::newRow("line 1 at 0.1") << int(QCmdRec::CodeLine) << 1.0 << 0.1 << 11;
    // round(0) + 1 = 1, so a move without length still comes out as one record instead of
    // vanishing.
    QTest::newRow("line of length 0") << int(QCmdRec::CodeLine) << 0.0 << 0.1 << 1;
    // A step of 0 is taken as 0.001.
    QTest::newRow("line at step 0") << int(QCmdRec::CodeLine) << 0.01 << 0.0 << 11;
}

void TstCPrgConvert::linePieces()
{
    QFETCH(int, code);
    QFETCH(double, length);
    QFETCH(double, step);
    QFETCH(int, pieces);
    CPrgConvert converter;
    QScopedPointer<QCmdRec> rec(
        straightRecord(code, ZelXPoint(5, 1, 2), ZelXPoint(5 + length, 1, 2)));
    // A turns by 1 in every row, also in the one of length 0, which still expects a single piece.
    // The count therefore comes from the linear distance and leaves A out.
    rec->start.a = 0.5;
    rec->end.a = 1.5;
    QVector<QCmdRec *> out;
    converter.SplitCmd(rec.data(), &out, step, 0.003);
    QCOMPARE(out.size(), pieces);
    // The converter keeps the address of the caller's vector, not a copy, so the vector has to
    // outlive any later call that appends through it.
    QCOMPARE(converter.outputList, &out);
    // Holds the end expected of the previous piece, which must be the start of the next. For the
    // rapid of 120 in 3 pieces the ends are 45, 85 and 125.
    double x = 5.0;
    for (int i = 0; i < pieces; ++i) {
        QCOMPARE(out[i]->code, code);
        QVERIFY(std::fabs(out[i]->start.x - x) < 1e-9);
        x = 5.0 + length * (i + 1) / pieces;
        QVERIFY(std::fabs(out[i]->end.x - x) < 1e-9);
        // Every axis runs linearly, A too.
        QVERIFY(std::fabs(out[i]->end.a - (0.5 + double(i + 1) / pieces)) < 1e-9);
        QCOMPARE(out[i]->end.y, 1.0);
    }
    QCOMPARE(out.last()->end, rec->end);
    if (length == 0.0)
        QCOMPARE(out[0]->start, rec->start);
    qDeleteAll(out);
}

void TstCPrgConvert::arcChords_data()
{
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("chords");
    // A quarter of radius 10 is 15.708 long: round(157.08).
    QTest::newRow("quarter r10 at 0.1") << 10.0 << 0.1 << 157;
    // The quarter is 0.0157 long, and 0.0157 / 0.1 rounds to 0, so the minimum of 2 chords
    // applies. Arcs get no added one as lines do.
    QTest::newRow("tiny quarter") << 0.01 << 0.1 << 2;
}

void TstCPrgConvert::arcChords()
{
    QFETCH(double, radius);
    QFETCH(double, step);
    QFETCH(int, chords);
    CPrgConvert converter;
    QScopedPointer<QCmdRec> arc(
        arcRecord(ZelXPoint(radius, 0, 0), ZelXPoint(0, radius, 0), ZelXPoint(0, 0, 0), 1));
    QVector<QCmdRec *> out;
    converter.SplitCmd(arc.data(), &out, step, 0.003);
    QCOMPARE(out.size(), chords);
    // The count asked for on its own must agree with the number of chords the split really made at
    // the same step.
    QCOMPARE(converter.GetNVertexArc2(arc.data(), step), chords);
    for (const QCmdRec *chord : qAsConst(out))
        QCOMPARE(chord->code, int(QCmdRec::CodeLine));
    QVERIFY(std::fabs(out.last()->end.x) < 1e-9);
    QVERIFY(std::fabs(out.last()->end.y - radius) < 1e-9);
    qDeleteAll(out);
}

void TstCPrgConvert::arcChordsLieOnTheCircle()
{
    CPrgConvert converter;
    QVector<QCmdRec *> out;
    // ArcToLines has no output parameter and appends to outputList, so this must be set before the
    // call. SplitCmd sets it by itself.
    converter.outputList = &out;
    // A half turn clockwise in XZ from (10, 0) to (-10, 0) about (0, 0), Y rising 0 to 4:
    // round(pi x 10 / 1) = 31 chords.
    QScopedPointer<QCmdRec> arc(
        arcRecord(ZelXPoint(10, 0, 0), ZelXPoint(-10, 4, 0), ZelXPoint(0, 0, 0), -1, 1));
    converter.ArcToLines(arc.data(), 1.0);
    QCOMPARE(out.size(), 31);
    // With 31 chords none ends at the middle of the half turn. The end of out[15] lies at 16/31 of
    // pi, which is pi/62 past the middle, hence the cosine in the check of z after the loop.
    for (int i = 0; i < out.size(); ++i) {
        const ZelXPoint &p = out[i]->end;
        QVERIFY2(std::fabs(std::hypot(p.x, p.z) - 10.0) < 1e-9, qPrintable(p.out(3)));
        // Y is outside the arc's plane and rises by the same share per chord, 4 / 31 or about
        // 0.129.
        QVERIFY(std::fabs(p.y - 4.0 * (i + 1) / 31) < 1e-9);
        if (i > 0)
            QCOMPARE(out[i]->start, out[i - 1]->end);
    }
    // Clockwise in XZ from +X to -X passes z = -10 at the middle (angle -pi/2).
    QVERIFY(std::fabs(out[15]->end.z + 10.0 * std::cos(M_PI / 62)) < 1e-9);
    // Frees the records but leaves their pointers in the vector, so it has to be cleared before
    // the spiral is appended to it.
    qDeleteAll(out);
    // A spiral: the radius runs from 10 to 20 along the chords.
    out.clear();
    QScopedPointer<QCmdRec> spiral(
        arcRecord(ZelXPoint(10, 0, 0), ZelXPoint(0, 20, 0), ZelXPoint(0, 0, 0), 1));
    converter.ArcToLines(spiral.data(), 0.5);
    const int n = out.size();
    // Also keeps the index n / 2 - 1 below from going negative.
    QVERIFY(n >= 2);
    // This chord ends after n / 2 of the n chords. With n = 10 it would be out[4], halfway round,
    // at radius 15; for an odd n the integer division gives slightly less than half.
    const ZelXPoint &middle = out[n / 2 - 1]->end;
    QVERIFY(std::fabs(std::hypot(middle.x, middle.y) - (10.0 + 10.0 * (n / 2) / n)) < 1e-6);
    qDeleteAll(out);
}

void TstCPrgConvert::arcOfStepZeroTakesTheSmallestStep()
{
    CPrgConvert converter;
    QVector<QCmdRec *> out;
    QScopedPointer<QCmdRec> arc(
        arcRecord(ZelXPoint(1, 0, 0), ZelXPoint(0, 1, 0), ZelXPoint(0, 0, 0), 1));
    converter.SplitCmd(arc.data(), &out, 0.0, 0.003);
    // As with 0.001: round(1.5708 / 0.001).
    QCOMPARE(out.size(), 1571);
    // The converter stores the step it worked with, not the 0 that was passed.
    QCOMPARE(converter.segmentLength, CPrgConvert::MinStep);
    qDeleteAll(out);
}

// The sign of R picks the side and its size is the radius. With b = x / |R|, the outside rows fit
// X = (R + z) sin b and Z = (R + z) cos b - R. The inside rows fit X = (|R| - z) sin b and Z = |R|
// - (|R| - z) cos b.
void TstCPrgConvert::wrapPoint_data()
{
    QTest::addColumn<double>("R");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("z");
    QTest::addColumn<double>("wrappedX");
    QTest::addColumn<double>("wrappedZ");
    QTest::addColumn<double>("b");
    // 50 pi (157.08) is a quarter turn of R 100.
    QTest::newRow("origin") << 100.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("quarter turn outside") << 100.0 << 50 * M_PI << 0.0 << 100.0 << -100.0
                                          << M_PI / 2;
    QTest::newRow("quarter turn inside") << -100.0 << 50 * M_PI << 0.0 << 100.0 << 100.0
                                         << M_PI / 2;
    // 10 above the surface: 110 from the axis outside, 90 inside.
    QTest::newRow("above outside") << 100.0 << 50 * M_PI << 10.0 << 110.0 << -100.0 << M_PI / 2;
    QTest::newRow("above inside") << -100.0 << 50 * M_PI << 10.0 << 90.0 << 100.0 << M_PI / 2;
}

void TstCPrgConvert::wrapPoint()
{
    QFETCH(double, R);
    QFETCH(double, x);
    QFETCH(double, z);
    QFETCH(double, wrappedX);
    QFETCH(double, wrappedZ);
    QFETCH(double, b);
    CPrgConvert converter;
    QVector<QCmdRec *> list{straightRecord(QCmdRec::CodeLine, ZelXPoint(0, 3, 0),
                                           ZelXPoint(x, 3, z))};
    list[0]->end.b = 9.0; // overwritten
    converter.Convert2DToCurved(&list, R);
    QCOMPARE(converter.wrapRadius, 100.0);
    QCOMPARE(converter.wrapOutside, R >= 0);
    const ZelXPoint &p = list[0]->end;
    QVERIFY2(std::fabs(p.x - wrappedX) < 1e-4, qPrintable(p.out(5)));
    QVERIFY2(std::fabs(p.z - wrappedZ) < 1e-4, qPrintable(p.out(5)));
    QVERIFY(std::fabs(p.b - b) < 1e-4);
    // Y runs along the cylinder's axis, so the wrap leaves it alone.
    QCOMPARE(p.y, 3.0);
    QCOMPARE(list[0]->start, ZelXPoint(0, 3, 0));
    qDeleteAll(list);
}

void TstCPrgConvert::wrapLeavesArcsAndRadiusZero()
{
    CPrgConvert converter;
    QVector<QCmdRec *> list{
        arcRecord(ZelXPoint(10, 0, 0), ZelXPoint(0, 10, 0), ZelXPoint(0, 0, 0), 1),
        straightRecord(QCmdRec::CodeRapid, ZelXPoint(0, 0, 0), ZelXPoint(50, 0, 0))};
    converter.Convert2DToCurved(&list, 100.0);
    // A wrapped point at x = 10 would have got b = 0.1. Arcs are passed over, so they must be
    // split into lines first if they are to follow the cylinder.
    QCOMPARE(list[0]->start, ZelXPoint(10, 0, 0));
    // 50 / 100 = 0.5 radians: the rapid is wrapped although an arc stands before it in the list.
    QVERIFY(std::fabs(list[1]->end.b - 0.5) < 1e-12);
    // No cylinder: the points stay, no NaN.
    QVector<QCmdRec *> flat{
        straightRecord(QCmdRec::CodeLine, ZelXPoint(1, 2, 3), ZelXPoint(4, 5, 6))};
    converter.Convert2DToCurved(&flat, 0.0);
    QCOMPARE(flat[0]->end, ZelXPoint(4, 5, 6));
    qDeleteAll(list);
    qDeleteAll(flat);
}

void TstCPrgConvert::splitWholeList()
{
    CPrgConvert converter;
    QVector<QCmdRec *> source{
        straightRecord(QCmdRec::CodeLine, ZelXPoint(0, 0, 0), ZelXPoint(1, 0, 0)),
        new QCmdRec(QCmdRec::CodeTechnology),
        straightRecord(QCmdRec::CodeRapid, ZelXPoint(0, 0, 0), ZelXPoint(0, 0, 10))};
    QVector<QCmdRec *> out;
    converter.Split(&source, &out, 0.25, 0.003);
    QCOMPARE(converter.sourceList, &source);
    // The line gives round(1 / 0.25) + 1 = 5 pieces, the technology record passes through as one,
    // and the rapid of 10 gives round(10 / 50) + 1 = 1.
    QCOMPARE(out.size(), 5 + 1 + 1);
    QCOMPARE(out[5]->code, int(QCmdRec::CodeTechnology));
    // The output holds its own copy of a record that isn't cut. If both lists shared the pointer,
    // the two qDeleteAll calls at the end would free it twice.
    QVERIFY(out[5] != source[1]);
    QScopedPointer<QCmdRec> quarter(
        arcRecord(ZelXPoint(10, 0, 0), ZelXPoint(0, 10, 0), ZelXPoint(0, 0, 0), 1));
    // min(round(90 / 4), round(157.08)) = 23; a tiny arc still 2.
    QCOMPARE(converter.GetNVertexArc(quarter.data()), 23);
    QScopedPointer<QCmdRec> tiny(
        arcRecord(ZelXPoint(0.01, 0, 0), ZelXPoint(0, 0.01, 0), ZelXPoint(0, 0, 0), 1));
    // This arc also spans 90 degrees, so the angle alone would give 23; its tiny length brings the
    // count down to the minimum.
    QCOMPARE(converter.GetNVertexArc(tiny.data()), 2);
    qDeleteAll(source);
    qDeleteAll(out);
}

ZEL_TEST(TstCPrgConvert)
#include "tst_cprgconvert.moc"
