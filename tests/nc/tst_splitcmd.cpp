#include "arcrecord.h"

#include <core/qcmdrec.h>
#include <nc/splitcmd.h>
#include <support/fakecorebase.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>
#include <memory>

// The cutting of a job's lines and arcs into short pieces in place, with the core object's
// planning length: lines into equal lines, arcs into arcs of their own circle at least once per
// quarter turn, the on-the-fly code kept on the first piece.
class TstSplitCmd : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void lines_data();
    void lines();
    void arcsKeepTheirCircle_data();
    void arcsKeepTheirCircle();
    void closedCircleCutAlongItsTurn();
    void arcInXZMovesYLinearly();
    void flyCodeOnFirstPieceOnly();
    void invalidPlaneStaysWhole();

private:
    std::unique_ptr<FakeCoreBase> m_core;
    std::unique_ptr<ScopedCoreObject> m_scoped;
};

namespace
{

QCmdRec *lineRecord(ZelXPoint from, ZelXPoint to)
{
    QCmdRec *r = new QCmdRec(QCmdRec::CodeLine);
    r->start = from;
    r->end = to;
    r->state.absolute = 1;
    r->axisMask = 0x7;
    return r;
}

bool nearSplit(double a, double b)
{
    return std::fabs(a - b) < 1e-9;
}

QString splitPointText(const ZelXPoint &p)
{
    return QStringLiteral("(%1, %2, %3)")
        .arg(p.x, 0, 'f', 9)
        .arg(p.y, 0, 'f', 9)
        .arg(p.z, 0, 'f', 9);
}

#define VERIFY_POINT(p, ex, ey, ez)                                                                \
    QVERIFY2(nearSplit((p).x, ex) && nearSplit((p).y, ey) && nearSplit((p).z, ez),                                \
             qPrintable(splitPointText(p) + " != " + splitPointText(ZelXPoint(ex, ey, ez))))

// Every piece starts where the one before it ends, the first at the record's start.
void verifyChained(const QVector<QCmdRec *> &list, const ZelXPoint &start)
{
    ZelXPoint at = start;
    for (const QCmdRec *r : list) {
        VERIFY_POINT(r->start, at.x, at.y, at.z);
        at = r->end;
    }
}

} // namespace

void TstSplitCmd::init()
{
    m_core.reset(new FakeCoreBase);
    m_scoped.reset(new ScopedCoreObject(m_core.get()));
}

void TstSplitCmd::cleanup()
{
    m_scoped.reset();
    m_core.reset();
}

void TstSplitCmd::lines_data()
{
    QTest::addColumn<double>("length");
    QTest::addColumn<int>("pieces");
    // n = the integer part of length / 1, plus 1.
    QTest::newRow("2.5 in three of 5/6") << 2.5 << 3;
    QTest::newRow("0.9 whole") << 0.9 << 1;
    QTest::newRow("exactly 2 in three") << 2.0 << 3;
    QTest::newRow("exactly 1 in two") << 1.0 << 2;
}

void TstSplitCmd::lines()
{
    QFETCH(double, length);
    QFETCH(int, pieces);
    // Along the unit direction (0.48, 0.64, 0.6) from (1, 1, -1): x, y and z all linear.
    const ZelXPoint from(1, 1, -1);
    const ZelXPoint to(1 + 0.48 * length, 1 + 0.64 * length, -1 + 0.6 * length);
    QCmdRec *original = lineRecord(from, to);
    QCmdRec *tech = new QCmdRec(QCmdRec::CodeTechnology);
    QVector<QCmdRec *> list{original, tech};
    splitCmd(&list, 1.0);
    QCOMPARE(list.size(), pieces + 1);
    QCOMPARE(list.last(), tech);
    // The record itself is the last piece and keeps its end.
    QCOMPARE(list[pieces - 1], original);
    VERIFY_POINT(original->end, to.x, to.y, to.z);
    verifyChained(list.mid(0, pieces), from);
    for (int k = 0; k < pieces; ++k) {
        const double t = double(k + 1) / pieces;
        QCOMPARE(list[k]->code, int(QCmdRec::CodeLine));
        VERIFY_POINT(list[k]->end, from.x + t * (to.x - from.x), from.y + t * (to.y - from.y),
                     from.z + t * (to.z - from.z));
    }
    qDeleteAll(list);
}

void TstSplitCmd::arcsKeepTheirCircle_data()
{
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("sweep");
    QTest::addColumn<int>("dir");
    QTest::addColumn<int>("pieces");
    // 3/4 of a turn of radius 0.5 is 2.36 long (three by length) but three quarter turns
    // ask for four.
    QTest::newRow("3/4 turn r 0.5") << 0.5 << 1.5 * M_PI << 1 << 4;
    QTest::newRow("3/4 turn r 0.5 clockwise") << 0.5 << -1.5 * M_PI << -1 << 4;
    // Shorter than 1 (0.64 with the helix): whole, whatever its sweep.
    QTest::newRow("half turn r 0.2") << 0.2 << M_PI << 1 << 1;
    // A quarter of radius 4 is 6.28 long: seven by length.
    QTest::newRow("quarter r 4") << 4.0 << 0.5 * M_PI << 1 << 7;
}

void TstSplitCmd::arcsKeepTheirCircle()
{
    QFETCH(double, radius);
    QFETCH(double, sweep);
    QFETCH(int, dir);
    QFETCH(int, pieces);
    // About (2, 3) from the direction 0, Z sinking from 0 to -0.1 over the arc (the helix
    // counts in the length).
    const ZelXPoint centre(2, 3, 0);
    const ZelXPoint from(2 + radius, 3, 0);
    const ZelXPoint to(2 + radius * std::cos(sweep), 3 + radius * std::sin(sweep), -0.1);
    QVector<QCmdRec *> list{arcRecord(from, to, centre, dir)};
    splitCmd(&list, 1.0);
    QCOMPARE(list.size(), pieces);
    verifyChained(list, from);
    for (int k = 0; k < pieces; ++k) {
        const double t = double(k + 1) / pieces;
        const QCmdRec *r = list[k];
        QCOMPARE(r->code, int(QCmdRec::CodeArc));
        QCOMPARE(r->arcDir, dir);
        VERIFY_POINT(r->center, centre.x, centre.y, centre.z);
        VERIFY_POINT(r->end, 2 + radius * std::cos(t * sweep), 3 + radius * std::sin(t * sweep),
                     -0.1 * t);
    }
    qDeleteAll(list);
}

void TstSplitCmd::closedCircleCutAlongItsTurn()
{
    // A whole counter-clockwise turn of radius 1 (2 pi long: seven pieces). Each piece must be
    // a seventh of the turn: a piece that starts where it ends would run a whole circle.
    const ZelXPoint from(1, 0, 0);
    QVector<QCmdRec *> list{arcRecord(from, from, ZelXPoint(0, 0, 0), 1)};
    splitCmd(&list, 1.0);
    QCOMPARE(list.size(), 7);
    verifyChained(list, from);
    for (int k = 0; k < 7; ++k) {
        const double a = 2 * M_PI * (k + 1) / 7;
        VERIFY_POINT(list[k]->end, std::cos(a), std::sin(a), 0.0);
        QVERIFY(!list[k]->meetInPlane(list[k]->start, list[k]->end));
    }
    qDeleteAll(list);
}

void TstSplitCmd::arcInXZMovesYLinearly()
{
    // Half a turn of radius 1 in XZ about the origin, Y from 0 to 2 and W from 0 to 4: four
    // pieces by length (pi), Y and W linear, X and Z on the circle.
    ZelXPoint from(1, 0, 0);
    ZelXPoint to(-1, 2, 0);
    to.w = 4;
    QVector<QCmdRec *> list{arcRecord(from, to, ZelXPoint(0, 0, 0), 1, 1)};
    splitCmd(&list, 1.0);
    QCOMPARE(list.size(), 4);
    verifyChained(list, from);
    for (int k = 0; k < 4; ++k) {
        const double t = (k + 1) / 4.0;
        VERIFY_POINT(list[k]->end, std::cos(t * M_PI), 2 * t, std::sin(t * M_PI));
        QVERIFY(nearSplit(list[k]->end.w, 4 * t));
        QCOMPARE(int(list[k]->state.plane), 1);
    }
    qDeleteAll(list);
}

void TstSplitCmd::flyCodeOnFirstPieceOnly()
{
    QCmdRec *l = lineRecord(ZelXPoint(0, 0, 0), ZelXPoint(2.5, 0, 0));
    l->state.flyCode = 7;
    QCmdRec *a = arcRecord(ZelXPoint(1, 0, 0), ZelXPoint(0, 1, 0), ZelXPoint(0, 0, 0), 1);
    a->state.flyCode = 9;
    QCmdRec *whole = lineRecord(ZelXPoint(0, 1, 0), ZelXPoint(0, 1.5, 0));
    whole->state.flyCode = 11;
    QVector<QCmdRec *> list{l, a, whole};
    splitCmd(&list, 1.0);
    QCOMPARE(list.size(), 3 + 2 + 1);
    QList<int> codes;
    for (const QCmdRec *r : list)
        codes << r->state.flyCode;
    QCOMPARE(codes, QList<int>({7, 0, 0, 9, 0, 11}));
    qDeleteAll(list);
}

void TstSplitCmd::invalidPlaneStaysWhole()
{
    QCmdRec *a = arcRecord(ZelXPoint(0, 3, 0), ZelXPoint(0, 0, 3), ZelXPoint(0, 0, 0), 1, 3);
    const ZelXPoint start = a->start;
    QVector<QCmdRec *> list{a};
    QTest::ignoreMessage(QtWarningMsg, "Error(667): Unknown plane! 3");
    splitCmd(&list, 1.0);
    QCOMPARE(list.size(), 1);
    QCOMPARE(list[0], a);
    VERIFY_POINT(a->start, start.x, start.y, start.z);
    qDeleteAll(list);
}

ZEL_TEST(TstSplitCmd)
#include "tst_splitcmd.moc"

#undef VERIFY_POINT
