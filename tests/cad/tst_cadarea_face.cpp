#include <cad/cadarea.h>
#include <cad/kcadundorecord.h>
#include <cad/kentitypolyline.h>
#include <cam/kentitysegment.h>
#include <core/kglobal.h>
#include <machine/cad_settings_t.h>
#include <support/cadsegments.h>
#include <support/cadview.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace cadsegments;
using namespace cadview;

// The face tool (chamfer, rounded fillet, arc about the corner) driven through mode 8 and the
// tangent tool through mode 7, with the tangent snap of the polyline tool.
class TstCADAreaFace : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void corner_data();
    void corner();
    void cornerOfOneClosedPolyline();
    void cornerLeftAlone_data();
    void cornerLeftAlone();
    void parallelLinesAreJoined_data();
    void parallelLinesAreJoined();
    void filletMissingTheLinesAddsNoCircle();
    void tangentLine_data();
    void tangentLine();
    void tangentSwitchesSidesAndCuts();
    void tangentSnapPlacesTheNextVertex();

private:
    QTemporaryDir m_profiles;
};

namespace
{

using Points = QVector<QPointF>;

bool closeTo(const KPoint &p, const QPointF &q, double tolerance = 1e-6)
{
    return std::fabs(p.x - q.x()) <= tolerance && std::fabs(p.y - q.y()) <= tolerance;
}

QString text(const KPoint &p)
{
    return QStringLiteral("(%1, %2)").arg(p.x, 0, 'f', 6).arg(p.y, 0, 'f', 6);
}

// The segment runs from `from` to `to` (within `tolerance`).
#define QCOMPARE_ENDS(S, FROM, TO, TOL)                                                            \
    QVERIFY2(closeTo((S)->start, (FROM), (TOL)) && closeTo((S)->end, (TO), (TOL)),                 \
             qPrintable(text((S)->start) + QStringLiteral(" -> ") + text((S)->end)))

// The sides of the square (0, 0) to (10, 10), each a one-segment polyline, bottom first, after
// an unrelated line when asked.
void addSquare(CADArea &area, bool unrelatedFirst, bool rightSideFirst)
{
    if (unrelatedFirst)
        addPolyline(area, {line(20, 0, 25, 0)});
    KEntitySegment *bottom = line(0, 0, 10, 0);
    KEntitySegment *right = line(10, 0, 10, 10);
    if (rightSideFirst)
        std::swap(bottom, right);
    addPolyline(area, {bottom});
    addPolyline(area, {right});
    addPolyline(area, {line(10, 10, 0, 10)});
    addPolyline(area, {line(0, 10, 0, 0)});
}

// The face tool's press at the drawing point after the pointer came to rest on it.
void faceAt(CADArea &area, double x, double y)
{
    area.changeModeFace();
    move(area, pixelOf(x, y));
    press(area, pixelOf(x, y));
}

} // namespace

void TstCADAreaFace::initTestCase()
{
    Q_INIT_RESOURCE(zelcnc);
    QVERIFY(m_profiles.isValid());
    kglobal.profilesRoot = m_profiles.path();
    kglobal.currentProfile = QStringLiteral("p");
}

void TstCADAreaFace::init()
{
    CADdata = cad_settings_t();
}

void TstCADAreaFace::corner_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("size");
    QTest::addColumn<bool>("unrelatedFirst");
    QTest::addColumn<bool>("rightSideFirst");
    // The corner polyline's vertices in order, and the centre and sense of its arc if any.
    QTest::addColumn<Points>("path");
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<double>("radius");
    QTest::addColumn<int>("direction");
    // At (10, 0) the bottom side, taken first, runs towards the corner and the right side away
    // from it: a left turn.
    const Points chamfer{{0, 0}, {9, 0}, {10, 1}, {10, 10}};
    QTest::newRow("chamfer 1") << 0 << 1.0 << true << false << chamfer << QPointF() << 0.0 << 0;
    // The square's sides as the first polylines: the scan stays on the position it emptied.
    QTest::newRow("chamfer 1, square first")
        << 0 << 1.0 << false << false << chamfer << QPointF() << 0.0 << 0;
    const Points joined{{0, 0}, {10, 0}, {10, 10}};
    // 1.2 x 9 = 10.8 exceeds the sides of 10.
    QTest::newRow("chamfer 9") << 0 << 9.0 << true << false << joined << QPointF() << 0.0 << 0;
    QTest::newRow("chamfer below 0.01")
        << 0 << 0.005 << true << false << joined << QPointF() << 0.0 << 0;
    // A size that is not a number makes no point that is not one.
    QTest::newRow("chamfer not a number")
        << 0 << qQNaN() << true << false << joined << QPointF() << 0.0 << 0;
    QTest::newRow("fillet not a number")
        << 1 << qQNaN() << true << false << joined << QPointF() << 0.0 << 0;
    // Radius 2: the sides moved inwards by 2 cross at (8, 2); the arc from (8, 0) to (10, 2),
    // counter-clockwise.
    QTest::newRow("fillet, left turn")
        << 1 << 2.0 << true << false << Points{{0, 0}, {8, 0}, {10, 2}, {10, 10}} << QPointF(8, 2)
        << 2 + 1e-8 << 1;
    // The right side taken first: from (10, 10) down to the corner, then left, a right turn;
    // the same centre, the arc from (10, 2) to (8, 0) clockwise.
    QTest::newRow("fillet, right turn")
        << 1 << 2.0 << true << true << Points{{10, 10}, {10, 2}, {8, 0}, {0, 0}} << QPointF(8, 2)
        << 2 + 1e-8 << -1;
    // 1.1 x 10 exceeds the sides.
    QTest::newRow("fillet 10") << 1 << 10.0 << true << false << joined << QPointF() << 0.0 << 0;
    // fillet2 2: radius 2.4 about the corner, from (7.6, 0) clockwise to (10, 2.4).
    QTest::newRow("arc about the corner")
        << 2 << 2.0 << true << false << Points{{0, 0}, {7.6, 0}, {10, 2.4}, {10, 10}}
        << QPointF(10, 0) << 2.4 << -1;
    QTest::newRow("arc about the corner, right turn")
        << 2 << 2.0 << true << true << Points{{10, 10}, {10, 2.4}, {7.6, 0}, {0, 0}}
        << QPointF(10, 0) << 2.4 << 1;
    // 1.2 x 9 exceeds the sides.
    QTest::newRow("arc about the corner 9")
        << 2 << 9.0 << true << false << joined << QPointF() << 0.0 << 0;
}

void TstCADAreaFace::corner()
{
    QFETCH(int, kind);
    QFETCH(double, size);
    QFETCH(bool, unrelatedFirst);
    QFETCH(bool, rightSideFirst);
    QFETCH(Points, path);
    QFETCH(QPointF, centre);
    QFETCH(double, radius);
    QFETCH(int, direction);
    CADArea area(nullptr);
    QVERIFY(showView(area));
    addSquare(area, unrelatedFirst, rightSideFirst);
    const QList<KEntityPolyline *> before = area.polylines;
    CADdata.chamfer_type = kind;
    CADdata.chamfer_size = CADdata.fillet1 = CADdata.fillet2 = size;
    faceAt(area, 10, 0);
    QCOMPARE(area.vertexState, 1);
    QCOMPARE(CadUndoList.last()->action, 12);
    // The two sides' polylines out, one corner polyline in.
    const KCadUndoRecord *record = CadUndoList.last();
    QCOMPARE(record->delList.size(), 2);
    QVERIFY(before.contains(record->delList.at(0)) && before.contains(record->delList.at(1)));
    QCOMPARE(record->addList.size(), 1);
    KEntityPolyline *result = record->addList.first();
    QCOMPARE(area.polylines.size(), before.size() - 1);
    QCOMPARE(area.polylines.last(), result);
    QCOMPARE(result->name, area.entityName);
    QCOMPARE(result->segments.size(), path.size() - 1);
    for (int i = 0; i + 1 < path.size(); ++i)
        QCOMPARE_ENDS(result->segments.at(i), path.at(i), path.at(i + 1), 1e-3);
    for (int i = 0; i < result->segments.size(); ++i) {
        const KEntitySegment *s = result->segments.at(i);
        const bool arc = direction != 0 && i == 1;
        QCOMPARE(s->type, int(arc ? KEntitySegment::Arc : KEntitySegment::Line));
        if (!arc)
            continue;
        QVERIFY(closeTo(s->center, centre, 1e-9));
        QCOMPARE(s->radius, radius);
        QCOMPARE(int(s->direction), direction);
        // A quarter turn: the bulge tan(pi / 8), its sign the sense.
        QVERIFY(std::fabs(s->bulge - direction * std::tan(M_PI / 8)) < 1e-3);
    }
    // Undo brings the two sides back.
    area.doUndo();
    QCOMPARE(area.polylines.size(), before.size());
    for (KEntityPolyline *p : before)
        QVERIFY(area.polylines.contains(p));
}

void TstCADAreaFace::cornerOfOneClosedPolyline()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    auto *square = new KEntityPolyline(area.entityName);
    square->segments = {line(0, 0, 10, 0), line(10, 0, 10, 10), line(10, 10, 0, 10),
                        line(0, 10, 0, 0)};
    area.polylines.append(square);
    CADdata.chamfer_type = 0;
    CADdata.chamfer_size = 1;
    // The corner where the square closes: its first segment starts there, its last ends there.
    faceAt(area, 0, 0);
    const KEntityPolyline *result = area.polylines.last();
    QCOMPARE(result->segments.size(), 3);
    QCOMPARE_ENDS(result->segments.at(0), QPointF(10, 0), QPointF(1, 0), 1e-9);
    QCOMPARE_ENDS(result->segments.at(1), QPointF(1, 0), QPointF(0, 1), 1e-9);
    QCOMPARE_ENDS(result->segments.at(2), QPointF(0, 1), QPointF(0, 10), 1e-9);
    // The two other sides each in a polyline of their own, the square itself in no list.
    QCOMPARE(area.polylines.size(), 3);
    QVERIFY(!area.polylines.contains(square));
    QCOMPARE_ENDS(area.polylines.at(0)->segments.first(), QPointF(10, 0), QPointF(10, 10), 0);
    QCOMPARE_ENDS(area.polylines.at(1)->segments.first(), QPointF(10, 10), QPointF(0, 10), 0);
    // Undo: the square alone again, whole.
    area.doUndo();
    QCOMPARE(area.polylines, QList<KEntityPolyline *>{square});
    QCOMPARE(square->segments.size(), 4);
}

void TstCADAreaFace::cornerLeftAlone_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<QString>("logged");
    // Three lines at (0, 0).
    QTest::newRow("three lines") << 0
                                 << QList<int>{KEntitySegment::Line, KEntitySegment::Line,
                                               KEntitySegment::Line}
                                 << "SEGMENTS NOT EUQAL 2 ::";
    // A line and an arc.
    QTest::newRow("line and arc") << 1 << QList<int>{KEntitySegment::Line, KEntitySegment::Arc}
                                  << "SEGMENTS:: 2";
    // A kind the command bar never sets.
    QTest::newRow("unknown kind") << 3 << QList<int>{KEntitySegment::Line, KEntitySegment::Line}
                                  << "seg12->getType(),CADdata.chamfer_type 3";
}

void TstCADAreaFace::cornerLeftAlone()
{
    QFETCH(int, kind);
    QFETCH(QList<int>, types);
    QFETCH(QString, logged);
    CADArea area(nullptr);
    QVERIFY(showView(area));
    // Segments from the origin to the right, up and left.
    const QList<KEntitySegment *> makers{line(0, 0, 5, 0),
                                         types.size() > 1 && types.at(1) == KEntitySegment::Arc
                                             ? arc({0, 0}, {4, 4}, {4, 0}, -1, -std::tan(M_PI / 8))
                                             : line(0, 0, 0, 5),
                                         line(-5, 0, 0, 0)};
    QList<KEntitySegment *> originals;
    for (int i = 0; i < types.size(); ++i) {
        addPolyline(area, {makers.at(i)});
        originals.append(makers.at(i));
    }
    for (int i = types.size(); i < makers.size(); ++i)
        delete makers.at(i);
    CADdata.chamfer_type = kind;
    CADdata.chamfer_size = CADdata.fillet1 = 1;
    LogCapture log;
    faceAt(area, 0, 0);
    QVERIFY2(log.contains(logged), qPrintable(logged));
    // Every segment back, unchanged, each in a polyline of its own; the record holds the swap.
    const QList<KEntitySegment *> drawn = drawnSegments(area);
    QCOMPARE(area.polylines.size(), types.size());
    QCOMPARE(drawn.size(), types.size());
    for (int i = 0; i < types.size(); ++i) {
        QVERIFY(!drawn.contains(originals.at(i)));
        QVERIFY(drawn.at(i)->isEqual(*originals.at(i)));
        QCOMPARE(drawn.at(i)->type, types.at(i));
    }
    QCOMPARE(CadUndoList.last()->action, 12);
    QCOMPARE(CadUndoList.last()->delList.size(), types.size());
    QCOMPARE(CadUndoList.last()->addList.size(), types.size());
}

void TstCADAreaFace::parallelLinesAreJoined_data()
{
    QTest::addColumn<Points>("path");
    QTest::newRow("horizontal, straight on") << Points{{0, 0}, {5, 0}, {10, 0}};
    QTest::newRow("vertical, straight on") << Points{{5, -5}, {5, 0}, {5, 5}};
    QTest::newRow("turning back") << Points{{0, 0}, {5, 0}, {2, 0}};
}

void TstCADAreaFace::parallelLinesAreJoined()
{
    QFETCH(Points, path);
    CADArea area(nullptr);
    QVERIFY(showView(area));
    addPolyline(area, {line(path.at(0).x(), path.at(0).y(), path.at(1).x(), path.at(1).y())});
    addPolyline(area, {line(path.at(1).x(), path.at(1).y(), path.at(2).x(), path.at(2).y())});
    CADdata.chamfer_type = 1;
    CADdata.fillet1 = 1;
    LogCapture log;
    faceAt(area, path.at(1).x(), path.at(1).y());
    QVERIFY(log.contains(QStringLiteral("Error: Lines are parallel, fillet can't be added")));
    QCOMPARE(area.polylines.size(), 1);
    const KEntityPolyline *joined = area.polylines.first();
    QCOMPARE(joined->segments.size(), 2);
    QCOMPARE_ENDS(joined->segments.at(0), path.at(0), path.at(1), 1e-9);
    QCOMPARE_ENDS(joined->segments.at(1), path.at(1), path.at(2), 1e-9);
}

void TstCADAreaFace::filletMissingTheLinesAddsNoCircle()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    // A 60 degree corner with sides of 3: a fillet of 2 would touch them 2 / tan(30) = 3.46
    // from the corner, beyond their ends.
    const QPointF v(0, 0), p1(3, 0), p2(1.5, 2.598);
    KEntityPolyline *first = addPolyline(area, {line(3, 0, 0, 0)});
    KEntityPolyline *second = addPolyline(area, {line(0, 0, 1.5, 2.598)});
    CADdata.chamfer_type = 1;
    CADdata.fillet1 = 2;
    LogCapture log;
    faceAt(area, 0, 0);
    QVERIFY(log.contains(QStringLiteral("Error: No Intersection Fillet-Line!")));
    const KCadUndoRecord *record = CadUndoList.last();
    QCOMPARE(record->delList, (QList<KEntityPolyline *>{first, second}));
    QCOMPARE(record->addList.size(), 1);
    KEntityPolyline *joined = record->addList.first();
    QCOMPARE(joined->segments.size(), 2);
    QCOMPARE_ENDS(joined->segments.at(0), p1, v, 1e-9);
    QCOMPARE_ENDS(joined->segments.at(1), v, p2, 1e-9);
    // The drawing holds that polyline alone: no circle for the cutting to follow.
    QCOMPARE(area.polylines, (QList<KEntityPolyline *>{joined}));
    for (const KEntitySegment *s : drawnSegments(area))
        QCOMPARE(s->type, int(KEntitySegment::Line));
}

void TstCADAreaFace::tangentLine_data()
{
    QTest::addColumn<double>("firstRadius");
    QTest::addColumn<QPointF>("secondCentre");
    QTest::addColumn<double>("secondRadius");
    QTest::addColumn<QPointF>("cursor");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<QPointF>("point1");
    QTest::addColumn<QPointF>("point2");
    QTest::addColumn<QString>("logged");
    // The first circle about (-5, 5). For radii 10 and 5 with centres 30 apart the radii to
    // the touch points leave the centre line at acos(5 / 30): cos 1/6, sin sqrt(35) / 6 =
    // 0.98601330. The cursor on the top of the second circle takes the upper tangent.
    QTest::newRow("larger first") << 10.0 << QPointF(25, 5) << 5.0 << QPointF(25, 10) << true
                                  << QPointF(-5 + 10.0 / 6, 5 + 9.8601330)
                                  << QPointF(25 + 5.0 / 6, 5 + 4.9300665) << QString();
    // The smaller circle first: its touch point is still the first one.
    QTest::newRow("smaller first") << 5.0 << QPointF(25, 5) << 10.0 << QPointF(25, 15) << true
                                   << QPointF(-5 - 5.0 / 6, 5 + 4.9300665)
                                   << QPointF(25 - 10.0 / 6, 5 + 9.8601330) << QString();
    QTest::newRow("equal radii") << 5.0 << QPointF(25, 5) << 5.0 << QPointF(25, 10) << false
                                 << QPointF() << QPointF() << "THE SAME DIAMETER CIRCLES:::";
    // A circle of 2 about (-3, 5) inside the first.
    QTest::newRow("nested") << 10.0 << QPointF(-3, 5) << 2.0 << QPointF(-1, 5) << false << QPointF()
                            << QPointF() << "ERROR::buildTangent()(points.count()!=2)";
}

void TstCADAreaFace::tangentLine()
{
    QFETCH(double, firstRadius);
    QFETCH(QPointF, secondCentre);
    QFETCH(double, secondRadius);
    QFETCH(QPointF, cursor);
    QFETCH(bool, ready);
    QFETCH(QPointF, point1);
    QFETCH(QPointF, point2);
    QFETCH(QString, logged);
    CADArea area(nullptr);
    QVERIFY(showView(area));
    KEntitySegment *first = circle(-5, 5, firstRadius);
    KEntitySegment *second = circle(secondCentre.x(), secondCentre.y(), secondRadius);
    addPolyline(area, {first});
    addPolyline(area, {second});
    area.changeModeTangent();
    // The first circle follows the pointer until clicked.
    move(area, pixelOf(-5 + firstRadius, 5));
    QCOMPARE(area.tangentSegment1, first);
    press(area, pixelOf(-5 + firstRadius, 5));
    QCOMPARE(area.tangentFirstChosen, 1);
    LogCapture log;
    move(area, pixelOf(cursor.x(), cursor.y()));
    QCOMPARE(area.tangentSegment2, second);
    QCOMPARE(area.tangentLineReady, ready ? 1 : 0);
    if (!logged.isEmpty())
        QVERIFY2(log.contains(logged), qPrintable(logged));
    const int records = CadUndoList.size();
    if (ready) {
        QVERIFY2(closeTo(area.tangentPoint1, point1), qPrintable(text(area.tangentPoint1)));
        QVERIFY2(closeTo(area.tangentPoint2, point2), qPrintable(text(area.tangentPoint2)));
        press(area, pixelOf(cursor.x(), cursor.y()));
        QCOMPARE(CadUndoList.size(), records + 1);
        QCOMPARE(CadUndoList.last()->action, 11);
        QCOMPARE(CadUndoList.last()->delList.size(), 2);
        QCOMPARE(CadUndoList.last()->addList.size(), 3);
        // The line first, then both circles, still whole, marked at their touch points.
        const QList<KEntitySegment *> drawn = drawnSegments(area);
        QCOMPARE(drawn.size(), 3);
        QCOMPARE(drawn.at(0)->type, int(KEntitySegment::Line));
        QCOMPARE_ENDS(drawn.at(0), point1, point2, 1e-6);
        QCOMPARE(drawn.at(1)->type, int(KEntitySegment::Circle));
        QCOMPARE(drawn.at(1)->lineB, 1.0);
        QCOMPARE_ENDS(drawn.at(1), point1, point1, 1e-6);
        QCOMPARE(drawn.at(2)->type, int(KEntitySegment::Circle));
        QCOMPARE_ENDS(drawn.at(2), point2, point2, 1e-6);
    } else {
        // The click only resets the tool.
        press(area, pixelOf(cursor.x(), cursor.y()));
        QCOMPARE(CadUndoList.size(), records);
        QCOMPARE(drawnSegments(area), (QList<KEntitySegment *>{first, second}));
    }
    QCOMPARE(area.tangentFirstChosen, 0);
    QCOMPARE(area.tangentLineReady, 0);
    QVERIFY(!area.tangentSegment1 && !area.tangentSegment2);
}

void TstCADAreaFace::tangentSwitchesSidesAndCuts()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    addPolyline(area, {circle(-5, 5, 10)});
    addPolyline(area, {circle(25, 5, 5)});
    const QPointF upperL(-5 + 10.0 / 6, 5 + 9.8601330), upperS(25 + 5.0 / 6, 5 + 4.9300665);
    const QPointF lowerL(-5 + 10.0 / 6, 5 - 9.8601330), lowerS(25 + 5.0 / 6, 5 - 4.9300665);
    area.changeModeTangent();
    auto pick = [&](const QPointF &cursor) {
        move(area, pixelOf(5, 5));
        press(area, pixelOf(5, 5));
        move(area, pixelOf(cursor.x(), cursor.y()));
    };
    pick(QPointF(25, 10));
    QVERIFY(closeTo(area.tangentPoint1, upperL) && closeTo(area.tangentPoint2, upperS));
    // Below the centre line: the other outer tangent.
    move(area, pixelOf(25, 0));
    QCOMPARE(area.tangentLineReady, 1);
    QVERIFY(closeTo(area.tangentPoint1, lowerL) && closeTo(area.tangentPoint2, lowerS));
    press(area, pixelOf(25, 0));
    // Both still whole after the first tangent.
    QList<KEntitySegment *> drawn = drawnSegments(area);
    QCOMPARE(drawn.size(), 3);
    QCOMPARE(drawn.at(1)->type, int(KEntitySegment::Circle));
    QCOMPARE(drawn.at(2)->type, int(KEntitySegment::Circle));
    // The second tangent, along the top: each circle into two arcs between its two touch points.
    pick(QPointF(25, 10));
    QVERIFY(closeTo(area.tangentPoint1, upperL) && closeTo(area.tangentPoint2, upperS));
    press(area, pixelOf(25, 10));
    drawn = drawnSegments(area);
    QCOMPARE(drawn.size(), 6);
    int lines = 0;
    QVector<KPoint> arcEndsL, arcEndsS;
    for (const KEntitySegment *s : drawn) {
        if (s->type == KEntitySegment::Line) {
            ++lines;
            continue;
        }
        QCOMPARE(s->type, int(KEntitySegment::Arc));
        const bool onL = closeTo(s->center, QPointF(-5, 5));
        QVERIFY(onL || closeTo(s->center, QPointF(25, 5)));
        (onL ? arcEndsL : arcEndsS) << s->start << s->end;
    }
    QCOMPARE(lines, 2);
    QCOMPARE(arcEndsL.size(), 4);
    QCOMPARE(arcEndsS.size(), 4);
    // Each arc runs from one touch point to the other: starts and ends alternate.
    for (int i = 0; i < 4; ++i) {
        const QPointF &expectL =
            (i == 0 || i == 3) == closeTo(arcEndsL.at(0), upperL) ? upperL : lowerL;
        QVERIFY2(closeTo(arcEndsL.at(i), expectL), qPrintable(text(arcEndsL.at(i))));
        const QPointF &expectS =
            (i == 0 || i == 3) == closeTo(arcEndsS.at(0), upperS) ? upperS : lowerS;
        QVERIFY2(closeTo(arcEndsS.at(i), expectS), qPrintable(text(arcEndsS.at(i))));
    }
}

void TstCADAreaFace::tangentSnapPlacesTheNextVertex()
{
    CADArea area(nullptr);
    QVERIFY(showView(area));
    // A circle of 2 about (12, 10): from the pen start (10, 5) the tangent touches it at
    // (10, 10), the vertical through the start.
    KEntitySegment *c = circle(12, 10, 2);
    c->start = c->end = KPoint(14, 10);
    addPolyline(area, {c});
    CADdata.snap_tangent = 1;
    area.changeModePolyline();
    press(area, pixelOf(10, 5));
    // The pointer at (10, 10.1), 0.0025 off the circle.
    move(area, pixelOf(10, 10.1));
    QVERIFY2(closeTo(area.cursor, QPointF(10, 10), 1e-9), qPrintable(text(area.cursor)));
    press(area, pixelOf(10, 10.1));
    QCOMPARE(area.currentPolyline.points.size(), 2);
    QVERIFY(closeTo(area.currentPolyline.points.at(0), QPointF(10, 5), 1e-9));
    QVERIFY2(closeTo(area.currentPolyline.points.at(1), QPointF(10, 10), 1e-9),
             qPrintable(text(area.currentPolyline.points.at(1))));
}

ZEL_TEST(TstCADAreaFace)

#undef QCOMPARE_ENDS

#include "tst_cadarea_face.moc"
