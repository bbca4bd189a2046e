#include "renderrig.h"

#include <support/logcapture.h>
#include <support/zeltestregistry.h>
#include <views/lathering.h>

#include <QtTest>
#include <cmath>
#include <limits>
#include <vector>

Q_DECLARE_METATYPE(std::vector<QCmdRec>)

namespace
{

using Rings = QVector<QVector<double>>;

// Each ring as (z0, z1, r0, r1).
Rings ringsOf(const QList<LatheRing *> &list)
{
    Rings out;
    for (const LatheRing *r : list)
        out << QVector<double>{r->z0, r->z1, r->r0, r->r1};
    return out;
}

bool sameRings(const Rings &got, const Rings &expected)
{
    if (got.size() != expected.size())
        return false;
    for (int i = 0; i < got.size(); ++i)
        for (int k = 0; k < 4; ++k)
            if (std::fabs(got[i][k] - expected[i][k]) > 1e-9)
                return false;
    return true;
}

QString show(const Rings &rings)
{
    QStringList out;
    for (const QVector<double> &r : rings)
        out << QString("(%1 %2 %3 %4)").arg(r[0]).arg(r[1]).arg(r[2]).arg(r[3]);
    return out.join(' ');
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

} // namespace

// The turned stock of lathe jobs (no GL context): rings from the render's moves, the stock
// cut by them into the profile with its faces, the bores, parting off, the ring limit.
class TstModelWidgetLathe : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Q_INIT_RESOURCE(zelcnc); }

    void profile_data()
    {
        QTest::addColumn<std::vector<QCmdRec>>("moves");
        QTest::addColumn<double>("systemZ");
        QTest::addColumn<Rings>("pieces");
        QTest::addColumn<Rings>("bores");

        const Rings cylinder20{{-50, 0, 20, 20}, {0, 0, 20, 0}};
        QTest::newRow("the smaller of two cylinders, an end disc at Z 0")
            << std::vector<QCmdRec>{turn(25, 0, 25, -50), turn(20, 0, 20, -50)} << 0.0 << cylinder20
            << Rings{};
        // The tool goes past the axis at Z -30: no ring, the stock ends there.
        QTest::newRow("parted off inside the stock")
            << std::vector<QCmdRec>{turn(20, 0, 20, -50), turn(20, -30, -1, -30)} << 0.0
            << Rings{{-50, -30, 20, 20}, {-30, -30, 20, 0}} << Rings{};
        QTest::newRow("parted off beyond the stock")
            << std::vector<QCmdRec>{turn(20, 0, 20, -50), turn(20, -60, -1, -60)} << 0.0
            << cylinder20 << Rings{};
        QTest::newRow("a move along the axis is a bore of radius 1.5")
            << std::vector<QCmdRec>{turn(20, 0, 20, -50), turn(0, 5, 0.0005, -20)} << 0.0
            << cylinder20 << Rings{{-20, 5, 1.5, 1.5}};
        QTest::newRow("a facing move adds no ring")
            << std::vector<QCmdRec>{turn(20, 0, 20, -50), turn(20, -50, 0, -50.0005)} << 0.0
            << cylinder20 << Rings{};
        // Radius 30 from Z -50 to -20, 20 from -20 to 0: a radial face at -20.
        QTest::newRow("two pieces meeting at one Z")
            << std::vector<QCmdRec>{turn(20, 0, 20, -20), turn(30, -20, 30, -50)} << 0.0
            << Rings{{-50, -20, 30, 30}, {-20, -20, 30, 20}, {-20, 0, 20, 20}, {0, 0, 20, 0}}
            << Rings{};
        // The first ring narrows from 30 to 20: the stock is the cylinder of radius 30, which
        // stays between Z -25 and -10 where no move cuts it.
        QTest::newRow("a first ring narrowing still gives a cylindrical stock")
            << std::vector<QCmdRec>{turn(30, -50, 20, -25), turn(10, -10, 10, 0)} << 0.0
            << Rings{{-50, -25, 30, 20}, {-25, -25, 20, 30}, {-25, -10, 30, 30},
                     {-10, -10, 30, 10}, {-10, 0, 10, 10},   {0, 0, 10, 0}}
            << Rings{};
        // System 1 lies 10 along Z; the G53 move is in machine coordinates, and so is its ring.
        QTest::newRow("a G53 move's ring lies on its path")
            << std::vector<QCmdRec>{turn(20, 0, 20, -50), setting(53), turn(10, -20, 10, -30),
                                    turn(20, -50, 20, -50)}
            << 10.0 << Rings{{-40, -30, 20, 20}, {-30, -30, 20, 10}, {-30, -20, 10, 10},
                             {-20, -20, 10, 20}, {-20, 10, 20, 20},  {10, 10, 20, 0}}
            << Rings{};
        QTest::newRow("moves that are not finite add nothing")
            << std::vector<QCmdRec>{turn(20, 0, 20, -50), turn(20, -10, NaN, -20),
                                    turn(Inf, -10, 5, -20), turn(20, -10, -1, NaN),
                                    turn(0, NaN, 0, -20)}
            << 0.0 << cylinder20 << Rings{};
    }

    void profile()
    {
        QFETCH(std::vector<QCmdRec>, moves);
        QFETCH(double, systemZ);
        QFETCH(Rings, pieces);
        QFETCH(Rings, bores);
        RenderRig rig;
        rig.cnc().workOffsetsReceived = true;
        rig.cnc().setVariable(5220, 1);
        rig.cnc().setVariable(5223, systemZ);
        rig.preview.setModeLathe(true);
        rig.load(moves);
        rig.render();
        QVERIFY(rig.preview.latheMode);
        const Rings got = ringsOf(rig.preview.stockRings);
        QVERIFY2(sameRings(got, pieces), qPrintable(show(got)));
        QVERIFY2(sameRings(ringsOf(rig.preview.drillRings), bores),
                 qPrintable(show(ringsOf(rig.preview.drillRings))));
        // One mesh per piece and bore, the bores last.
        QCOMPARE(rig.preview.ringMeshes.size(), pieces.size() + bores.size());
        if (!bores.isEmpty()) {
            const GLMesh *bore = rig.preview.ringMeshes.last();
            QCOMPARE(bore->drawVertices[0], 1.5f);
            QCOMPARE(bore->drawVertices[2], float(bores.first()[0]));
        }
        // The path is drawn as always.
        QVERIFY(!rig.preview.vertices.empty());
    }

    void ringsFromMoves_data()
    {
        QTest::addColumn<QCmdRec>("move");
        QTest::addColumn<int>("added");
        QTest::addColumn<int>("stock");
        QTest::addColumn<int>("bores");
        QTest::addColumn<int>("cutOffs");
        QTest::newRow("a turned move") << turn(20, 0, 20, -10) << 1 << 1 << 0 << 0;
        QTest::newRow("a taper to the axis") << turn(0.0005, 0, 10, -10) << 1 << 1 << 0 << 0;
        QTest::newRow("past the axis") << turn(20, -10, -0.5, -10) << 0 << 0 << 0 << 1;
        QTest::newRow("along the axis") << turn(0, 0, 0, -10) << 1 << 0 << 1 << 0;
        QTest::newRow("facing, Z change 0.001") << turn(20, 0, 10, -0.001) << 0 << 0 << 0 << 0;
        QTest::newRow("Z change just above 0.001") << turn(20, 0, 10, -0.0011) << 1 << 1 << 0 << 0;
        QTest::newRow("end X not a number") << turn(20, 0, NaN, -10) << 0 << 0 << 0 << 0;
        QTest::newRow("end Z infinite below the axis") << turn(20, 0, -1, -Inf) << 0 << 0 << 0 << 0;
    }

    void ringsFromMoves()
    {
        QFETCH(QCmdRec, move);
        QFETCH(int, added);
        QFETCH(int, stock);
        QFETCH(int, bores);
        QFETCH(int, cutOffs);
        OpenModelWidget w;
        QCOMPARE(w.AddRing(&move), added);
        QCOMPARE(w.stockRings.size(), stock);
        QCOMPARE(w.drillRings.size(), bores);
        QCOMPARE(w.cutOffZ.size(), cutOffs);
        if (cutOffs)
            QCOMPARE(w.cutOffZ.first(), -10.0);
        if (stock)
            QCOMPARE(w.stockRings.first()->z1, 0.0);
    }

    void arcChords()
    {
        OpenModelWidget w;
        // A quarter turn in the XZ plane about (X 10, Z 0) of radius 10, from Z 0 up to Z 10.
        QCmdRec arc(QCmdRec::CodeArc);
        arc.state.plane = 1;
        arc.start = ZelXPoint(20, 0, 0);
        arc.end = ZelXPoint(10, 0, 10);
        arc.center = ZelXPoint(10, 0, 0);
        arc.arcDir = 1;
        w.renderOffset.z = 5;
        // round(90 / 360 x 90) = round(22.5) = 23 chords.
        QCOMPARE(w.AddRingS(&arc), 23);
        QCOMPARE(w.stockRings.size(), 23);
        const double step = M_PI / 2 / 23;
        const LatheRing *first = w.stockRings.first();
        QVERIFY(std::fabs(first->z0 - 5) < 1e-9);
        QVERIFY(std::fabs(first->r0 - 20) < 1e-9);
        QVERIFY(std::fabs(first->z1 - (5 + 10 * std::sin(step))) < 1e-9);
        QVERIFY(std::fabs(first->r1 - (10 + 10 * std::cos(step))) < 1e-9);
        const LatheRing *last = w.stockRings.last();
        QVERIFY(std::fabs(last->z1 - 15) < 1e-9);
        QVERIFY(std::fabs(last->r1 - 10) < 1e-9);
        // An arc whose ends lie at one Z adds nothing.
        QCmdRec flat = arc;
        flat.end = ZelXPoint(0, 0, 0);
        QCOMPARE(w.AddRingS(&flat), 0);
        QCOMPARE(w.stockRings.size(), 23);
    }

    void ringLimit_data()
    {
        QTest::addColumn<int>("rings");
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("lathe");
        QTest::newRow("500 rings") << 500 << 0 << true;
        QTest::newRow("501 rings, and more moves after") << 501 << 50 << false;
    }

    void ringLimit()
    {
        QFETCH(int, rings);
        QFETCH(int, after);
        QFETCH(bool, lathe);
        RenderRig rig;
        rig.preview.setModeLathe(true);
        std::vector<QCmdRec> moves;
        for (int i = 0; i < rings + after; ++i)
            moves.push_back(turn(20, -i, 20, -i - 1));
        rig.load(moves);
        LogCapture log;
        rig.render();
        QCOMPARE(rig.preview.latheMode, lathe);
        QCOMPARE(log.contains("Drop modeLathe"), !lathe);
        if (lathe) {
            QVERIFY(sameRings(ringsOf(rig.preview.stockRings),
                              Rings{{-double(rings), 0, 20, 20}, {0, 0, 20, 0}}));
            QCOMPARE(rig.preview.ringMeshes.size(), 2);
        } else {
            // Dropped for the rest of the render: the moves after the limit add no rings.
            QVERIFY(rig.preview.stockRings.isEmpty());
            QVERIFY(rig.preview.ringMeshes.isEmpty());
        }
        // The path is still drawn whole: the first start and every move's end.
        QCOMPARE(rig.vertexCount(), int(moves.size()) + 1);
    }

    void modeChangeClearsTheStock()
    {
        RenderRig rig;
        rig.preview.setModeLathe(true);
        rig.load({turn(20, 0, 20, -50), turn(10, 0, 10, -20)});
        rig.render();
        QVERIFY(!rig.preview.stockRings.isEmpty());
        QVERIFY(!rig.preview.ringMeshes.isEmpty());
        // The same mode again keeps it; another clears it.
        rig.preview.setModeLathe(true);
        QVERIFY(!rig.preview.ringMeshes.isEmpty());
        rig.preview.setModeLathe(false);
        QVERIFY(rig.preview.stockRings.isEmpty());
        QVERIFY(rig.preview.drillRings.isEmpty());
        QVERIFY(rig.preview.ringMeshes.isEmpty());
        // Without lathe mode a render builds no stock.
        rig.render();
        QVERIFY(rig.preview.stockRings.isEmpty());
        QVERIFY(rig.preview.ringMeshes.isEmpty());
    }

    void ringOperations()
    {
        // Ends out of order are swapped together.
        LatheRing r(0, -50, 30, 20);
        QCOMPARE(r.z0, -50.0);
        QCOMPARE(r.r0, 20.0);
        QCOMPARE(r.GetR(-25), 25.0);
        QVERIFY(r.contains(-49.9) && !r.contains(-50) && !r.contains(0));
        // The bounding cylinder of a cone with itself and a wider, longer ring.
        LatheRing stock(r);
        stock.Expand(&r);
        QCOMPARE(QVector<double>({stock.z0, stock.z1, stock.r0, stock.r1}),
                 QVector<double>({-50, 0, 30, 30}));
        LatheRing wide(-60, -40, 35, 10);
        stock.Expand(&wide);
        QCOMPARE(QVector<double>({stock.z0, stock.z1, stock.r0, stock.r1}),
                 QVector<double>({-60, 0, 35, 35}));
        stock.Cut(-10);
        QCOMPARE(stock.z1, -10.0);
        // Two crossing segments: (0, 0)-(10, 10) and (0, 10)-(10, 0) cross at (5, 5).
        LatheRing up(0, 10, 0, 10), down(0, 10, 10, 0);
        QVERIFY(up.intersection(&down));
        QCOMPARE(up.crossZ, 5.0);
        QCOMPARE(down.crossR, 5.0);
        LatheRing parallel(0, 10, 2, 12);
        QVERIFY(!up.intersection(&parallel));
    }

    void cutCases_data()
    {
        QTest::addColumn<Rings>("piece");
        QTest::addColumn<Rings>("cutter");
        QTest::addColumn<int>("code");
        QTest::addColumn<Rings>("pieces");
        // The piece is a cylinder of radius 20 from Z 0 to 10.
        const Rings p{{0, 10, 20, 20}};
        QTest::newRow("no common range") << p << Rings{{10, 20, 5, 5}} << 8 << p;
        QTest::newRow("covers all of it")
            << p << Rings{{-5, 15, 10, 10}} << 0 << Rings{{0, 10, 10, 10}};
        QTest::newRow("covers its start")
            << p << Rings{{-5, 4, 10, 10}} << 1 << Rings{{4, 10, 20, 20}, {0, 4, 10, 10}};
        QTest::newRow("covers its end")
            << p << Rings{{6, 15, 10, 10}} << 2 << Rings{{0, 6, 20, 20}, {6, 10, 10, 10}};
        QTest::newRow("inside it") << p << Rings{{4, 6, 10, 10}} << 3
                                   << Rings{{6, 10, 20, 20}, {4, 6, 10, 10}, {0, 4, 20, 20}};
        // A cone over the whole piece from 10 to 30 crosses it at Z 5.
        QTest::newRow("covers all and crosses")
            << p << Rings{{0, 10, 10, 30}} << 4 << Rings{{5, 10, 20, 20}, {0, 5, 10, 20}};
        // The cutter falls from radius 30 at Z -4 to 10 at Z 6 and meets radius 20 at Z 1.
        QTest::newRow("ends inside, crossing")
            << p << Rings{{-4, 6, 30, 10}} << 5
            << Rings{{6, 10, 20, 20}, {1, 6, 20, 10}, {0, 1, 20, 20}};
        QTest::newRow("starts inside, crossing")
            << p << Rings{{4, 14, 10, 30}} << 6
            << Rings{{0, 4, 20, 20}, {9, 10, 20, 20}, {4, 9, 10, 20}};
        QTest::newRow("inside, crossing downwards")
            << p << Rings{{2, 8, 30, 10}} << 7
            << Rings{{8, 10, 20, 20}, {5, 8, 20, 10}, {0, 5, 20, 20}};
        QTest::newRow("inside, crossing upwards")
            << p << Rings{{2, 8, 10, 30}} << 7
            << Rings{{5, 10, 20, 20}, {2, 5, 10, 20}, {0, 2, 20, 20}};
    }

    void cutCases()
    {
        QFETCH(Rings, piece);
        QFETCH(Rings, cutter);
        QFETCH(int, code);
        QFETCH(Rings, pieces);
        const QVector<double> &pr = piece.first(), &kr = cutter.first();
        LatheRing probe(pr[0], pr[1], pr[2], pr[3]);
        LatheRing K(kr[0], kr[1], kr[2], kr[3]);
        QCOMPARE(probe.CheckCommon(&K), code);
        QList<LatheRing *> list{new LatheRing(pr[0], pr[1], pr[2], pr[3])};
        K.CutList(&list);
        const Rings got = ringsOf(list);
        qDeleteAll(list);
        QVERIFY2(sameRings(got, pieces), qPrintable(show(got)));
    }
};

ZEL_TEST(TstModelWidgetLathe)
#include "tst_modelwidget_lathe.moc"
