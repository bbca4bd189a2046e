// The DXF converter's splines: SPLINE records built here handed to the converter, the spline
// segments and Bezier spans read back from ImportLayers and checked against a B-spline
// evaluation of this file's own (de Boor's point recursion); the record's evaluator, the knot
// insertions, and two drawings read through the file walker.
#include <cam/dxf/kdxf.h>
#include <cam/dxf/kdxfgenerator.h>
#include <cam/dxf/kdxfline.h>
#include <cam/dxf/kdxfspline.h>
#include <cam/importlayers.h>
#include <cam/kcontour.h>
#include <cam/kimportlayer.h>
#include <cam/kimportpart.h>
#include <nc/k3spline.h>
#include <nc/kimport2d.h>
#include <nc/kpoint.h>
#include <support/debugcollector.h>
#include <support/fakecorebase.h>
#include <support/zeltestregistry.h>

#include "ownedlist.h"

#include <QtTest>

#include <cmath>
#include <memory>

// Named, not anonymous: the test files of one executable may be compiled as one unit.
namespace splinetest
{

using Points = QVector<QPointF>;
using Knots = QVector<double>;

// The point at u of the B-spline of degree p (rational with one weight a point), by de Boor's
// recursion on the span that holds u; at and beyond k(n) the last span that is not empty.
QPointF deBoor(const Points &points, const Knots &k, int p, double u, const Knots &w = {})
{
    const int n = points.size();
    int r = p;
    if (u >= k[n]) {
        r = n - 1;
        while (!(k[r] < k[r + 1]))
            --r;
    } else {
        while (!(u < k[r + 1]))
            ++r;
    }
    const bool rational = w.size() == n;
    QVector<double> x(p + 1), y(p + 1), h(p + 1);
    for (int j = 0; j <= p; ++j) {
        const int i = r - p + j;
        h[j] = rational ? w[i] : 1.0;
        x[j] = points[i].x() * h[j];
        y[j] = points[i].y() * h[j];
    }
    for (int q = 1; q <= p; ++q)
        for (int j = p; j >= q; --j) {
            const int i = r - p + j;
            const double a = (u - k[i]) / (k[i + p + 1 - q] - k[i]);
            x[j] = (1 - a) * x[j - 1] + a * x[j];
            y[j] = (1 - a) * y[j - 1] + a * y[j];
            h[j] = (1 - a) * h[j - 1] + a * h[j];
        }
    return QPointF(x[p] / h[p], y[p] / h[p]);
}

QPointF bezier(const QVector<cavc_point> &c, double t)
{
    const double s = 1 - t;
    const double b0 = s * s * s, b1 = 3 * s * s * t, b2 = 3 * s * t * t, b3 = t * t * t;
    return QPointF(b0 * c[0].x + b1 * c[1].x + b2 * c[2].x + b3 * c[3].x,
                   b0 * c[0].y + b1 * c[1].y + b2 * c[2].y + b3 * c[3].y);
}

bool near(double a, double b, double tolerance)
{
    return std::fabs(a - b) <= tolerance;
}

bool near(const QPointF &a, const QPointF &b, double tolerance)
{
    return near(a.x(), b.x(), tolerance) && near(a.y(), b.y(), tolerance);
}

bool near(const X3Point &a, const QPointF &b, double tolerance = 1e-12)
{
    return near(a.x, b.x(), tolerance) && near(a.y, b.y(), tolerance);
}

QString text(const QPointF &p)
{
    return QString::asprintf("(%.12g, %.12g)", p.x(), p.y());
}

// The clamped uniform knots of a spline of degree p with n control points: p + 1 zeros,
// 1 .. n - p - 1, then n - p taken p + 1 times.
Knots clampedUniform(int n, int p)
{
    Knots k;
    for (int i = 0; i <= p; ++i)
        k << 0;
    for (int i = 1; i < n - p; ++i)
        k << i;
    for (int i = 0; i <= p; ++i)
        k << n - p;
    return k;
}

// n control points along a wave: x = 10 i, y = 20 sin(i / 3).
Points wave(int n)
{
    Points p;
    for (int i = 0; i < n; ++i)
        p << QPointF(10.0 * i, 20 * std::sin(i / 3.0));
    return p;
}

std::unique_ptr<KDxfSpline> record(int degree, const Points &points, const Knots &knots,
                                   int controlCount = -1, const Knots &weights = {})
{
    auto spline = std::make_unique<KDxfSpline>();
    spline->layer = QStringLiteral("S");
    spline->degree = degree;
    spline->knotCount = knots.size();
    spline->controlCount = controlCount < 0 ? points.size() : controlCount;
    spline->knots.assign(knots.begin(), knots.end());
    spline->weights.assign(weights.begin(), weights.end());
    for (const QPointF &p : points) {
        KDxfCoord c;
        c.x = p.x();
        c.y = p.y();
        spline->controlPoints.push_back(c);
    }
    return spline;
}

QVector<KPoint> kpoints(const Points &points)
{
    QVector<KPoint> out;
    for (const QPointF &p : points)
        out << KPoint(p.x(), p.y());
    return out;
}

Points qpoints(const QVector<KPoint> &points)
{
    Points out;
    for (const KPoint &p : points)
        out << QPointF(p.x, p.y);
    return out;
}

KImportLayer *layerNamed(const QString &name)
{
    for (KImportLayer *layer : ImportLayers)
        if (layer->name == name)
            return layer;
    return nullptr;
}

// The parts of the layer that hold segments, in order.
QVector<KImportPart *> drawnParts(const QString &name = QStringLiteral("S"))
{
    QVector<KImportPart *> parts;
    if (KImportLayer *layer = layerNamed(name))
        for (KImportPart *part : layer->parts)
            if (part->import_2d && !part->import_2d->isEmpty())
                parts << part;
    return parts;
}

bool logged(const QString &part)
{
    for (const QString &line : DebugCollector::lines())
        if (line.contains(part))
            return true;
    return false;
}

// A Bezier span as initBezier3 makes it: kind 4, four control points, no knots.
bool isBezierSpan(const KImport2D *s)
{
    return s->action == KImport2D::Spline && s->spline && s->spline->control_list.size() == 4 &&
           s->spline->knots.isEmpty() && s->spline->degree == 3;
}

// The signed area enclosed by a closed chain of cubic Bezier spans sharing their ends, by
// Green's theorem on each span: the sum over pairs i < j of its control points of
// c(i, j) (x_i y_j - x_j y_i), c(0, 1) = c(2, 3) = 3/10, c(0, 2) = c(1, 2) = c(1, 3) = 3/20
// and c(0, 3) = 1/20.
double closedBezierArea(const Points &p)
{
    static const double c[4][4] = {
        {0, 0.3, 0.15, 0.05}, {0, 0, 0.15, 0.15}, {0, 0, 0, 0.3}, {0, 0, 0, 0}};
    double area = 0;
    for (int s = 0; s + 3 < p.size(); s += 3)
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j)
                area += c[i][j] * (p[s + i].x() * p[s + j].y() - p[s + j].x() * p[s + i].y());
    return area;
}

class TstKDxfGeneratorSplines : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void wholeSplineSegment_data();
    void wholeSplineSegment();
    void bezierFormSpans();
    void knotsNormalised_data();
    void knotsNormalised();
    void largeSplineSpans_data();
    void largeSplineSpans();
    void sampleCounts_data();
    void sampleCounts();
    void quadraticConvertedOnlyWhenLarge_data();
    void quadraticConvertedOnlyWhenLarge();
    void unclampedStartClamped_data();
    void unclampedStartClamped();
    void fitPointsOnlyAndContinuity();
    void weightsKeptBySingleSegment();
    void shortKnotsGiveControlPolygon_data();
    void shortKnotsGiveControlPolygon();
    void notFiniteDropped_data();
    void notFiniteDropped();
    void bezierFormTest_data();
    void bezierFormTest();
    void evaluator_data();
    void evaluator();
    void insertKnotKeepsCurve_data();
    void insertKnotKeepsCurve();
    void insertKnotRefused();
    void simpleSplineKeepsCurve();
    void simpleSplineToBezier_data();
    void simpleSplineToBezier();
    void walkerSplineForms();
    void walkerClosedBezierOutline();

private:
    // Empties the layers and forgets the converter's last layer with them.
    void restart()
    {
        if (m_generator)
            m_generator->resetDXF();
        clearImportLayers();
    }

    KDxfGenerator &generator()
    {
        if (!m_generator) {
            m_generator.reset(new KDxfGenerator);
            m_generator->resetDXF();
        }
        return *m_generator;
    }

    FakeCoreBase m_core;
    std::unique_ptr<ScopedCoreObject> m_scope;
    std::unique_ptr<KDxfGenerator> m_generator;
    KDxf m_walker;
};

void TstKDxfGeneratorSplines::init()
{
    m_core.camMergeTolerance = 0.005;
    m_core.camDxfTools = 0;
    m_core.inch = 0;
    m_scope.reset(new ScopedCoreObject(&m_core));
    clearImportLayers();
}

void TstKDxfGeneratorSplines::cleanup()
{
    if (m_generator)
        m_generator->resetDXF();
    m_generator.reset();
    if (m_walker.generator())
        m_walker.generator()->resetDXF();
    clearImportLayers();
    m_scope.reset();
}

void TstKDxfGeneratorSplines::wholeSplineSegment_data()
{
    QTest::addColumn<int>("degree");
    QTest::addColumn<Points>("points");
    QTest::addColumn<Knots>("knots");
    QTest::addColumn<int>("controlCount");
    QTest::addColumn<int>("knotCount"); // nknots of the copy
    QTest::addColumn<int>("nb");
    // No more control points than the order: the record copied as it was read.
    QTest::newRow("cubic Bezier knots, 4 points")
        << 3 << Points{{0, 0}, {10, 20}, {20, 20}, {30, 0}} << Knots{0, 0, 0, 0, 1, 1, 1, 1} << 4
        << 8 << 7;
    QTest::newRow("quadratic, 3 points")
        << 2 << Points{{0, 0}, {5, 5}, {10, 0}} << Knots{0, 0, 0, 1, 1, 1} << 3 << 6 << 5;
    // More points than the order, interior knots not of Bezier form, controlCount 10: the
    // copy with all the control points, its counts the sizes.
    QTest::newRow("cubic, 10 points")
        << 3 << wave(10) << Knots{0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 7, 7, 7} << 10 << 14 << 13;
}

// One spline segment from the first to the last control point carrying the whole spline.
void TstKDxfGeneratorSplines::wholeSplineSegment()
{
    QFETCH(int, degree);
    QFETCH(Points, points);
    QFETCH(Knots, knots);
    QFETCH(int, controlCount);
    QFETCH(int, knotCount);
    QFETCH(int, nb);
    auto spline = record(degree, points, knots, controlCount);
    generator().drawSpline(spline.get());
    const QVector<KImportPart *> parts = drawnParts();
    QCOMPARE(parts.size(), 1);
    QCOMPARE(parts[0]->import_2d->size(), 1);
    const KImport2D *s = parts[0]->import_2d->first();
    QCOMPARE(s->action, int(KImport2D::Spline));
    QVERIFY(s->spline);
    QVERIFY(near(s->start, points.first()) && near(s->end, points.last()));
    QVERIFY(near(m_generator->lastPoint, points.last()));
    const K3Spline &c = *s->spline;
    QCOMPARE(c.degree, degree);
    QCOMPARE(c.knots, knots);
    QCOMPARE(c.nknots, knotCount);
    QCOMPARE(c.ncontrol, points.size());
    QCOMPARE(c.nb, nb);
    QCOMPARE(c.knotmax, knots.last());
    QCOMPARE(c.control_list.size(), points.size());
    for (int i = 0; i < points.size(); ++i)
        QVERIFY(near(QPointF(c.control_list[i].x, c.control_list[i].y), points[i], 0));
}

// 7 control points, knots 0 0 0 0 .5 .5 .5 1 1 1 1: normalised to whole numbers, two spans
// P0..P3 and P3..P6. An eighth control point past the last whole span is left out.
void TstKDxfGeneratorSplines::bezierFormSpans()
{
    for (bool extra : {false, true}) {
        restart();
        Points points = wave(7);
        Knots knots{0, 0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1, 1};
        if (extra) {
            points << QPointF(70, -5);
            knots << 1;
        }
        auto spline = record(3, points, knots);
        generator().drawSpline(spline.get());
        Knots normalised{0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2};
        if (extra)
            normalised << 2;
        QCOMPARE(Knots(spline->knots.begin(), spline->knots.end()), normalised);
        const QVector<KImportPart *> parts = drawnParts();
        QCOMPARE(parts.size(), 1);
        const QVector<KImport2D *> &s = *parts[0]->import_2d;
        QCOMPARE(s.size(), 2);
        for (int j = 0; j < 2; ++j) {
            QVERIFY(isBezierSpan(s[j]));
            for (int i = 0; i < 4; ++i)
                QVERIFY(
                    near(QPointF(s[j]->spline->control_list[i].x, s[j]->spline->control_list[i].y),
                         points[3 * j + i], 0));
            QVERIFY(near(s[j]->start, points[3 * j]) && near(s[j]->end, points[3 * j + 3]));
        }
        QVERIFY(near(m_generator->lastPoint, points[6]));
    }
}

void TstKDxfGeneratorSplines::knotsNormalised_data()
{
    QTest::addColumn<int>("degree");
    QTest::addColumn<Knots>("knots");
    QTest::addColumn<Knots>("normalised");
    QTest::newRow("shifted and divided")
        << 3 << Knots{2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4} << Knots{0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2};
    QTest::newRow("divided only") << 3 << Knots{0, 0, 0, 0, 0.5, 0.5, 0.5, 1, 1, 1, 1}
                                  << Knots{0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2};
    QTest::newRow("quadratic: by knot 3")
        << 2 << Knots{1, 1, 1, 3, 5, 7, 9, 9, 9, 9} << Knots{0, 0, 0, 1, 2, 3, 4, 4, 4, 4};
    QTest::newRow("no knot p + 1: shifted only") << 3 << Knots{5, 5, 6} << Knots{0, 0, 1};
    QTest::newRow("knot p + 1 at 0: not divided")
        << 1 << Knots{0, 0, 0, 4, 4, 4, 4, 4} << Knots{0, 0, 0, 4, 4, 4, 4, 4};
    QTest::newRow("first knot within 1e-9: not shifted")
        << 3 << Knots{1e-10, 0, 0, 0, 2, 2, 2, 2, 2, 2, 2}
        << Knots{0.5e-10, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1};
}

void TstKDxfGeneratorSplines::knotsNormalised()
{
    QFETCH(int, degree);
    QFETCH(Knots, knots);
    QFETCH(Knots, normalised);
    auto spline = record(degree, wave(7), knots);
    generator().drawSpline(spline.get());
    const Knots got(spline->knots.begin(), spline->knots.end());
    QCOMPARE(got.size(), normalised.size());
    for (int i = 0; i < got.size(); ++i)
        QVERIFY2(near(got[i], normalised[i], 1e-15), qPrintable(QString::number(got[i])));
}

void TstKDxfGeneratorSplines::largeSplineSpans_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("controlCount");
    QTest::addColumn<int>("spans");
    QTest::newRow("100 points: S = n") << 100 << 100 << 100;
    QTest::newRow("40 points, controlCount 120: S = 2n") << 40 << 120 << 80;
}

// A cubic with clamped uniform knots and a controlCount above 99: S Bezier spans from P(0) to
// P(n - 1) through the curve's points at u = (i / S) K, each span starting where the last one
// ended; the fitted spans follow the curve between those points too.
void TstKDxfGeneratorSplines::largeSplineSpans()
{
    QFETCH(int, points);
    QFETCH(int, controlCount);
    QFETCH(int, spans);
    const Points p = wave(points);
    const Knots k = clampedUniform(points, 3);
    auto spline = record(3, p, k, controlCount);
    generator().drawSpline(spline.get());
    const QVector<KImportPart *> parts = drawnParts();
    QCOMPARE(parts.size(), 1);
    const QVector<KImport2D *> &s = *parts[0]->import_2d;
    QCOMPARE(s.size(), spans);
    const double K = k.last();
    for (int i = 0; i < spans; ++i) {
        QVERIFY(isBezierSpan(s[i]));
        const QPointF a = deBoor(p, k, 3, K * i / spans);
        const QPointF b = i + 1 == spans ? p.last() : deBoor(p, k, 3, K * (i + 1) / spans);
        QVERIFY2(near(s[i]->start, a, 1e-9) && near(s[i]->end, b, 1e-9),
                 qPrintable(QString("span %1 from (%2, %3) to (%4, %5), curve %6 %7")
                                .arg(i)
                                .arg(s[i]->start.x)
                                .arg(s[i]->start.y)
                                .arg(s[i]->end.x)
                                .arg(s[i]->end.y)
                                .arg(text(a), text(b))));
        const QVector<cavc_point> &c = s[i]->spline->control_list;
        QVERIFY(near(QPointF(c[0].x, c[0].y), a, 1e-9) && near(QPointF(c[3].x, c[3].y), b, 1e-9));
        // The fitted spline is smooth: each span leaves a shared end in the direction, and at
        // the speed, the span before it arrived.
        if (i > 0) {
            const QVector<cavc_point> &b = s[i - 1]->spline->control_list;
            QVERIFY2(near(c[1].x - c[0].x, b[3].x - b[2].x, 1e-9) &&
                         near(c[1].y - c[0].y, b[3].y - b[2].y, 1e-9),
                     qPrintable(QString("span %1").arg(i)));
        }
        // Away from the ends, where the curve's speed along its parameter changes little, the
        // span stays on the curve a quarter into it too, where the inner control points weigh
        // unequally (exchanged, they would put it about 1 off).
        if (i >= 4 && i + 4 < spans) {
            const QPointF quarter = bezier(c, 0.25);
            const QPointF onCurve = deBoor(p, k, 3, K * (i + 0.25) / spans);
            QVERIFY2(
                near(quarter, onCurve, 0.05),
                qPrintable(
                    QString("span %1: %2 against %3").arg(i).arg(text(quarter), text(onCurve))));
        }
    }
    QVERIFY(near(s.first()->start, p.first()) && near(s.last()->end, p.last()));
    QVERIFY(near(m_generator->lastPoint, p.last()));
}

void TstKDxfGeneratorSplines::sampleCounts_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("spans");
    QTest::newRow("63") << 63 << 126;
    QTest::newRow("64") << 64 << 64;
    QTest::newRow("511") << 511 << 511;
    QTest::newRow("512") << 512 << 256;
    QTest::newRow("2047") << 2047 << 1023;
    QTest::newRow("2048") << 2048 << 512;
    QTest::newRow("8191") << 8191 << 2047;
    QTest::newRow("8192") << 8192 << 1024;
}

// splineToBezier's span count falls at each threshold of the control point count.
void TstKDxfGeneratorSplines::sampleCounts()
{
    QFETCH(int, points);
    QFETCH(int, spans);
    const Points p = wave(points);
    auto spline = record(3, p, clampedUniform(points, 3));
    KImportPart part(1, QStringLiteral("S"));
    generator().splineToBezier(spline.get(), &part);
    QCOMPARE(part.import_2d->size(), spans);
    QVERIFY(near(part.import_2d->first()->start, p.first()));
    QVERIFY(near(part.import_2d->last()->end, p.last()));
}

void TstKDxfGeneratorSplines::quadraticConvertedOnlyWhenLarge_data()
{
    QTest::addColumn<int>("controlCount");
    QTest::addColumn<int>("spans"); // 0: one segment with the whole spline
    QTest::newRow("controlCount 7") << 7 << 0;
    QTest::newRow("controlCount 99") << 99 << 0;
    QTest::newRow("controlCount 100: 2n spans") << 100 << 14;
}

// A quadratic whose knots would pass the Bezier-form test is still one spline segment until
// its controlCount exceeds 99.
void TstKDxfGeneratorSplines::quadraticConvertedOnlyWhenLarge()
{
    QFETCH(int, controlCount);
    QFETCH(int, spans);
    const Knots knots{0, 0, 0, 0, 1, 1, 1, 2, 2, 2};
    QVERIFY(is_bezier_spline(const_cast<Knots *>(&knots)));
    auto spline = record(2, wave(7), knots, controlCount);
    generator().drawSpline(spline.get());
    const QVector<KImportPart *> parts = drawnParts();
    QCOMPARE(parts.size(), 1);
    const QVector<KImport2D *> &s = *parts[0]->import_2d;
    if (spans == 0) {
        QCOMPARE(s.size(), 1);
        QVERIFY(!isBezierSpan(s[0]));
        QCOMPARE(s[0]->spline->degree, 2);
        QCOMPARE(s[0]->spline->control_list.size(), 7);
    } else {
        QCOMPARE(s.size(), spans);
        for (const KImport2D *span : s)
            QVERIFY(isBezierSpan(span));
    }
}

void TstKDxfGeneratorSplines::unclampedStartClamped_data()
{
    QTest::addColumn<int>("degree");
    QTest::addColumn<Points>("points");
    QTest::addColumn<Knots>("knots");
    QTest::addColumn<Knots>("copied");
    QTest::addColumn<bool>("diagnostic");
    QTest::newRow("single copy, cubic: four knots")
        << 3 << wave(4) << Knots{0, 0.5, 0.5, 0.5, 1, 1, 1, 1} << Knots{0, 0, 0, 0, 1, 1, 1, 1}
        << true;
    QTest::newRow("copy of the points, quadratic: three knots")
        << 2 << wave(5) << Knots{0, 0.5, 0.5, 1, 2, 3, 3, 3} << Knots{0, 0, 0, 1, 2, 3, 3, 3}
        << true;
    QTest::newRow("copy of the points, cubic: four knots")
        << 3 << wave(6) << Knots{0, 0.5, 0.5, 0.5, 1, 2, 3, 3, 3, 3}
        << Knots{0, 0, 0, 0, 1, 2, 3, 3, 3, 3} << true;
    QTest::newRow("clamped already")
        << 2 << wave(5) << Knots{0, 0, 0, 1, 2, 3, 3, 3} << Knots{0, 0, 0, 1, 2, 3, 3, 3} << false;
}

// A knot vector that does not start with repeated zeros after the normalisation is clamped
// at its start in the copy, with a debug line; the record keeps its knots.
void TstKDxfGeneratorSplines::unclampedStartClamped()
{
    QFETCH(int, degree);
    QFETCH(Points, points);
    QFETCH(Knots, knots);
    QFETCH(Knots, copied);
    QFETCH(bool, diagnostic);
    auto spline = record(degree, points, knots);
    DebugCollector log;
    generator().drawSpline(spline.get());
    const QVector<KImportPart *> parts = drawnParts();
    QCOMPARE(parts.size(), 1);
    QCOMPARE(parts[0]->import_2d->size(), 1);
    const K3Spline *c = parts[0]->import_2d->first()->spline;
    QVERIFY(c);
    QCOMPARE(c->knots, copied);
    QCOMPARE(c->knotmax, knots.last());
    QCOMPARE(Knots(spline->knots.begin(), spline->knots.end()), knots);
    QCOMPARE(logged(QStringLiteral("do not start clamped")), diagnostic);
}

// A SPLINE of fit points only adds nothing and keeps lastPoint. A LINE from a spline's end
// continues its part; one from elsewhere begins a new part.
void TstKDxfGeneratorSplines::fitPointsOnlyAndContinuity()
{
    KDxfGenerator &g = generator();
    g.lastPoint = X3Point(7, 8, 0);
    auto fitOnly = record(3, {}, {});
    fitOnly->fitCount = 3;
    for (double x : {0.0, 5.0, 10.0}) {
        KDxfCoord c;
        c.x = x;
        c.y = x;
        fitOnly->fitPoints.push_back(c);
    }
    g.drawSpline(fitOnly.get());
    QVERIFY(ImportLayers.isEmpty());
    QVERIFY(near(g.lastPoint, QPointF(7, 8), 0));

    auto spline = record(3, {{0, 0}, {10, 20}, {20, 20}, {30, 0}}, {0, 0, 0, 0, 1, 1, 1, 1});
    g.drawSpline(spline.get());
    KDxfLine line;
    line.layer = QStringLiteral("S");
    line.basePoint.x = 30;
    line.basePoint.y = 0;
    line.secondPoint.x = 40;
    line.secondPoint.y = 0;
    g.drawLine(line);
    line.basePoint.x = 100;
    line.secondPoint.x = 110;
    g.drawLine(line);
    const QVector<KImportPart *> parts = drawnParts();
    QCOMPARE(parts.size(), 2);
    QCOMPARE(parts[0]->import_2d->size(), 2);
    QCOMPARE(parts[0]->import_2d->at(0)->action, int(KImport2D::Spline));
    QCOMPARE(parts[0]->import_2d->at(1)->action, int(KImport2D::Line));
    QCOMPARE(parts[1]->import_2d->size(), 1);
}

// A single-segment spline with a weight for every control point is rational in its copy; with
// fewer weights they are copied as read and the curve is taken without them.
void TstKDxfGeneratorSplines::weightsKeptBySingleSegment()
{
    const Points p = wave(6);
    const Knots k{0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
    const Knots all{1, 2, 0.5, 3, 1, 1};
    const Knots fewer{1, 2, 0.5};
    for (const Knots &w : {all, fewer}) {
        restart();
        auto spline = record(3, p, k, -1, w);
        generator().drawSpline(spline.get());
        const QVector<KImportPart *> parts = drawnParts();
        QCOMPARE(parts.size(), 1);
        const K3Spline *c = parts[0]->import_2d->first()->spline;
        QVERIFY(c);
        QCOMPARE(c->weights, w);
        for (double s : {0.2, 0.5, 0.8}) {
            const cavc_point got = c->evaluateNURBS(s);
            const QPointF expected = deBoor(p, k, 3, 3 * s, w.size() == p.size() ? w : Knots{});
            QVERIFY2(near(QPointF(got.x, got.y), expected, 1e-9),
                     qPrintable(QString("%1 weights, s %2: (%3, %4) against %5")
                                    .arg(w.size())
                                    .arg(s)
                                    .arg(got.x)
                                    .arg(got.y)
                                    .arg(text(expected))));
        }
    }
    // The weights change the curve: the two copies differ in between.
    QVERIFY(!near(deBoor(p, k, 3, 1.5, all), deBoor(p, k, 3, 1.5), 0.1));
}

void TstKDxfGeneratorSplines::shortKnotsGiveControlPolygon_data()
{
    QTest::addColumn<int>("degree");
    QTest::addColumn<Knots>("knots");
    QTest::addColumn<int>("controlCount");
    const Knots enough = clampedUniform(5, 3);
    QTest::newRow("no knots") << 3 << Knots{} << 5;
    QTest::newRow("one knot short") << 3 << enough.mid(0, 8) << 5;
    QTest::newRow("short, large controlCount") << 3 << Knots{0, 0, 0, 0, 1} << 150;
    QTest::newRow("degree 0") << 0 << enough << 5;
    QTest::newRow("negative degree") << -2 << enough << 5;
    QTest::newRow("degree in the hundreds") << 300 << enough << 5;
    QTest::newRow("degree near the int limit") << 2147483647 << enough << 5;
}

// A spline without knots 0 .. n + p, or of a degree below 1, is drawn as the lines of its
// control polygon, with a debug line naming its layer.
void TstKDxfGeneratorSplines::shortKnotsGiveControlPolygon()
{
    QFETCH(int, degree);
    QFETCH(Knots, knots);
    QFETCH(int, controlCount);
    const Points p{{0, 0}, {10, 0}, {10, 10}, {20, 10}, {20, 20}};
    auto spline = record(degree, p, knots, controlCount);
    spline->layer = QStringLiteral("SHORT");
    DebugCollector log;
    generator().drawSpline(spline.get());
    const QVector<KImportPart *> parts = drawnParts(QStringLiteral("SHORT"));
    QCOMPARE(parts.size(), 1);
    const QVector<KImport2D *> &s = *parts[0]->import_2d;
    QCOMPARE(s.size(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(s[i]->action, int(KImport2D::Line));
        QVERIFY(near(s[i]->start, p[i]) && near(s[i]->end, p[i + 1]));
    }
    QVERIFY(near(m_generator->lastPoint, p.last()));
    QVERIFY(logged(QStringLiteral("control polygon")) && logged(QStringLiteral("SHORT")));
}

void TstKDxfGeneratorSplines::notFiniteDropped_data()
{
    QTest::addColumn<int>("which"); // 0 control point, 1 knot, 2 weight, 3 fit point
    QTest::addColumn<double>("value");
    QTest::newRow("NaN control point") << 0 << std::nan("");
    QTest::newRow("control point beyond 1e100") << 0 << 1e200;
    QTest::newRow("infinite knot") << 1 << HUGE_VAL;
    QTest::newRow("NaN weight") << 2 << std::nan("");
    QTest::newRow("fit point beyond 1e100") << 3 << -1e150;
}

void TstKDxfGeneratorSplines::notFiniteDropped()
{
    QFETCH(int, which);
    QFETCH(double, value);
    auto spline = record(3, wave(6), clampedUniform(6, 3), -1, Knots(6, 1.0));
    spline->fitPoints.resize(2);
    if (which == 0)
        spline->controlPoints[2].y = value;
    else if (which == 1)
        spline->knots[5] = value;
    else if (which == 2)
        spline->weights[1] = value;
    else
        spline->fitPoints[1].x = value;
    DebugCollector log;
    generator().drawSpline(spline.get());
    QVERIFY(drawnParts().isEmpty());
    QVERIFY(logged(QStringLiteral("SPLINE with a number that is not finite")));
}

void TstKDxfGeneratorSplines::bezierFormTest_data()
{
    QTest::addColumn<Knots>("knots");
    QTest::addColumn<bool>("bezier");
    QTest::newRow("two spans") << Knots{0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2} << true;
    QTest::newRow("fails at its second triple") << Knots{0, 0, 0, 0, 1, 2, 3, 3, 3, 3} << false;
    QTest::newRow("last knot never read") << Knots{0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 99} << true;
    QTest::newRow("within 1e-6") << Knots{5e-7, 0, -5e-7, 0, 1 + 5e-7, 1, 1, 1} << true;
    QTest::newRow("first knot off") << Knots{2e-6, 0, 0, 0, 1, 1, 1, 1} << false;
    QTest::newRow("three knots") << Knots{0, 0, 0} << false;
    QTest::newRow("none") << Knots{} << false;
}

void TstKDxfGeneratorSplines::bezierFormTest()
{
    QFETCH(Knots, knots);
    QFETCH(bool, bezier);
    QCOMPARE(is_bezier_spline(&knots), bezier);
    QVERIFY(!is_bezier_spline(nullptr));
}

void TstKDxfGeneratorSplines::evaluator_data()
{
    QTest::addColumn<int>("degree");
    QTest::addColumn<Points>("points");
    QTest::addColumn<Knots>("knots");
    QTest::addColumn<Knots>("weights");
    QTest::addColumn<double>("t");
    QTest::addColumn<QPointF>("expected");
    const Points arch{{0, 0}, {1, 2}, {2, 0}};
    const Knots quadratic{0, 0, 0, 1, 1, 1};
    // (1 - t)^2 P0 + 2 t (1 - t) P1 + t^2 P2.
    QTest::newRow("quadratic, start") << 2 << arch << quadratic << Knots{} << 0.0 << QPointF(0, 0);
    QTest::newRow("quadratic, middle") << 2 << arch << quadratic << Knots{} << 0.5 << QPointF(1, 1);
    QTest::newRow("quadratic, end") << 2 << arch << quadratic << Knots{} << 1.0 << QPointF(2, 0);
    // Weights 1, 2, 1 at t = 0.5: (0.25 P0 + P1 + 0.25 P2) / 1.5.
    QTest::newRow("rational middle")
        << 2 << arch << quadratic << Knots{1, 2, 1} << 0.5 << QPointF(1, 4.0 / 3);
    QTest::newRow("fewer weights: none")
        << 2 << arch << quadratic << Knots{1, 2} << 0.5 << QPointF(1, 1);
    // Knots 0 0 0 0 1 1 1 2 2 2 2, t = 0.25: u = 0.5 in the first span, the Bezier of
    // P0 .. P3 at 0.5, (P0 + 3 P1 + 3 P2 + P3) / 8.
    QTest::newRow("two cubic spans")
        << 3 << Points{{0, 0}, {8, 8}, {16, 0}, {24, 8}, {32, 0}, {40, 8}, {48, 0}}
        << Knots{0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2} << Knots{} << 0.25 << QPointF(12, 4);
}

void TstKDxfGeneratorSplines::evaluator()
{
    QFETCH(int, degree);
    QFETCH(Points, points);
    QFETCH(Knots, knots);
    QFETCH(Knots, weights);
    QFETCH(double, t);
    QFETCH(QPointF, expected);
    auto spline = record(degree, points, knots, -1, weights);
    spline->beginSplinePoint();
    QCOMPARE(spline->spanCount, degree + points.size());
    QCOMPARE(spline->parameterScale, knots.last());
    X3Point out(9, 9, 9);
    spline->fillSplinePoint(t, out);
    QVERIFY2(near(out, expected, 1e-12) && out.z == 0,
             qPrintable(QString("(%1, %2, %3)").arg(out.x).arg(out.y).arg(out.z)));
}

void TstKDxfGeneratorSplines::insertKnotKeepsCurve_data()
{
    QTest::addColumn<double>("u");
    QTest::addColumn<Points>("expected");
    QTest::addColumn<Knots>("knots");
    const Points p{{0, 0}, {3, 9}, {6, -3}, {9, 6}};
    // u = 0.5: a = 0.5 for the three blended points.
    QTest::newRow("middle") << 0.5
                            << Points{p[0], (p[0] + p[1]) / 2, (p[1] + p[2]) / 2, (p[2] + p[3]) / 2,
                                      p[3]}
                            << Knots{0, 0, 0, 0, 0.5, 1, 1, 1, 1};
    // At the ends a = 0 (start) or 1 (end): an end point doubled.
    QTest::newRow("start") << 0.0 << Points{p[0], p[0], p[1], p[2], p[3]}
                           << Knots{0, 0, 0, 0, 0, 1, 1, 1, 1};
    QTest::newRow("end") << 1.0 << Points{p[0], p[1], p[2], p[3], p[3]}
                         << Knots{0, 0, 0, 0, 1, 1, 1, 1, 1};
}

// Boehm's insertion into the cubic Bezier 0 0 0 0 1 1 1 1: one point and one knot more, the
// curve the same at nine parameters.
void TstKDxfGeneratorSplines::insertKnotKeepsCurve()
{
    QFETCH(double, u);
    QFETCH(Points, expected);
    QFETCH(Knots, knots);
    const Points p{{0, 0}, {3, 9}, {6, -3}, {9, 6}};
    const Knots k{0, 0, 0, 0, 1, 1, 1, 1};
    QVector<KPoint> points = kpoints(p);
    Knots inserted = k;
    insertKnot(points, inserted, u, 3);
    QCOMPARE(inserted, knots);
    QCOMPARE(points.size(), 5);
    const Points got = qpoints(points);
    for (int i = 0; i < 5; ++i)
        QVERIFY2(near(got[i], expected[i], 1e-12), qPrintable(text(got[i])));
    for (int i = 0; i <= 8; ++i) {
        const double v = i / 8.0;
        QVERIFY2(near(deBoor(got, inserted, 3, v), deBoor(p, k, 3, v), 1e-12),
                 qPrintable(QString::number(v)));
    }
}

// Outside the curve's range, with a degree below 1 or too few knots nothing changes.
void TstKDxfGeneratorSplines::insertKnotRefused()
{
    const QVector<KPoint> p = kpoints({{0, 0}, {3, 9}, {6, -3}, {9, 6}});
    const Knots k{0, 0, 0, 0, 1, 1, 1, 1};
    struct Case {
        double u;
        int degree;
        Knots knots;
    };
    for (const Case &c : {Case{1.5, 3, k}, Case{-0.5, 3, k}, Case{0.5, 0, k},
                          Case{0.5, 3, Knots{0, 0, 0, 1, 1, 1}}, Case{0.5, 3, Knots{}}}) {
        QVector<KPoint> points = p;
        Knots knots = c.knots;
        insertKnot(points, knots, c.u, c.degree);
        QCOMPARE(knots, c.knots);
        QCOMPARE(qpoints(points), qpoints(p));
    }
}

// The Bezier 0 0 0 0 1 1 1 1: no group to raise; scaled by (8 / 4) / 1 = 2; the second group
// at 2 is not index / 4 = 1, so 1 goes in four times; then 8 points (7 not a multiple of 3)
// take (0 + 1) / 2 four times, 12 points take (0 + 0.5) / 2 four times: 16 points. The curve
// at 2u is the Bezier's at u.
void TstKDxfGeneratorSplines::simpleSplineKeepsCurve()
{
    const Points p{{0, 0}, {3, 9}, {6, -3}, {9, 6}};
    const Knots k{0, 0, 0, 0, 1, 1, 1, 1};
    auto spline = record(3, p, k);
    QVector<KPoint> points = kpoints(p);
    QVERIFY(generator().isSimpleSpline(spline.get(), points));
    const Knots knots(spline->knots.begin(), spline->knots.end());
    QCOMPARE(knots, (Knots{0,   0,   0, 0, 0.25, 0.25, 0.25, 0.25, 0.5, 0.5,
                           0.5, 0.5, 1, 1, 1,    1,    2,    2,    2,   2}));
    QCOMPARE(points.size(), 16);
    const Points got = qpoints(points);
    for (int i = 0; i <= 8; ++i) {
        const double u = i / 8.0;
        QVERIFY2(near(deBoor(got, knots, 3, 2 * u), deBoor(p, k, 3, u), 1e-9),
                 qPrintable(QString::number(u)));
    }
}

void TstKDxfGeneratorSplines::simpleSplineToBezier_data()
{
    QTest::addColumn<int>("degree");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("spans");
    QTest::newRow("cubic, 7 points") << 3 << 7 << 2;
    QTest::newRow("cubic, 9 points: the last two left") << 3 << 9 << 2;
    // floor(6 / 2) = 3 spans asked for, but read three apart the points hold two.
    QTest::newRow("quadratic, 7 points") << 2 << 7 << 2;
    QTest::newRow("degree 0") << 0 << 7 << 0;
}

// Cubic Bezier spans of the points read three apart; lastPoint the end of the last one, kept
// when there is none.
void TstKDxfGeneratorSplines::simpleSplineToBezier()
{
    QFETCH(int, degree);
    QFETCH(int, points);
    QFETCH(int, spans);
    const Points p = wave(points);
    auto spline = record(degree, p, clampedUniform(points, 3));
    QVector<KPoint> kp = kpoints(p);
    KImportPart part(1, QStringLiteral("S"));
    KDxfGenerator &g = generator();
    g.lastPoint = X3Point(-1, -1, 0);
    g.convertSimpleSplineToBezier(spline.get(), &part, kp);
    QCOMPARE(part.import_2d->size(), spans);
    for (int j = 0; j < spans; ++j) {
        const KImport2D *s = part.import_2d->at(j);
        QVERIFY(isBezierSpan(s));
        for (int i = 0; i < 4; ++i)
            QVERIFY(near(QPointF(s->spline->control_list[i].x, s->spline->control_list[i].y),
                         p[3 * j + i], 0));
    }
    QVERIFY(near(g.lastPoint, spans ? p[3 * spans] : QPointF(-1, -1), 0));
}

// splines.dxf holds forms a to d on the layer SPL: 4 control points (one segment), 7 of
// Bezier form (two spans), 5 with a controlCount of 120 (2n = 10 spans) and 10 (one segment).
void TstKDxfGeneratorSplines::walkerSplineForms()
{
    const QString path = QStringLiteral(ZEL_TEST_DATA "/dxf/splines.dxf");
    QVERIFY2(m_walker.openDxf(path), qPrintable(m_walker.lastError()));
    const QVector<KImportPart *> parts = drawnParts(QStringLiteral("SPL"));
    QCOMPARE(parts.size(), 4);
    const int sizes[4] = {1, 2, 10, 1};
    const int knots[4] = {8, 0, 0, 14};
    const QPointF ends[4][2] = {
        {{0, 0}, {30, 0}}, {{0, 100}, {60, 100}}, {{0, 200}, {40, 200}}, {{0, 300}, {90, 320}}};
    for (int i = 0; i < 4; ++i) {
        const QVector<KImport2D *> &s = *parts[i]->import_2d;
        QCOMPARE(s.size(), sizes[i]);
        for (const KImport2D *segment : s) {
            QCOMPARE(segment->action, int(KImport2D::Spline));
            QVERIFY(segment->spline);
            QCOMPARE(segment->spline->knots.size(), knots[i]);
        }
        QVERIFY2(near(s.first()->start, ends[i][0], 1e-9) && near(s.last()->end, ends[i][1], 1e-9),
                 qPrintable(QString::number(i)));
    }
}

// bezier.dxf: a circle of radius 50 about (100, 100) as one cubic SPLINE of four Bezier spans
// (knots in quarters) closes into one part whose contour encloses the area of the spans.
void TstKDxfGeneratorSplines::walkerClosedBezierOutline()
{
    const double k = 27.614;
    const Points p{{150, 100},    {150, 100 + k}, {100 + k, 150}, {100, 150},    {100 - k, 150},
                   {50, 100 + k}, {50, 100},      {50, 100 - k},  {100 - k, 50}, {100, 50},
                   {100 + k, 50}, {150, 100 - k}, {150, 100}};
    const double expected = closedBezierArea(p);
    // Near the circle's 7853.98: the formula itself is sound.
    QVERIFY2(near(expected, M_PI * 2500, 10), qPrintable(QString::number(expected)));

    const QString path = QStringLiteral(ZEL_TEST_DATA "/dxf/bezier.dxf");
    QVERIFY2(m_walker.openDxf(path), qPrintable(m_walker.lastError()));
    QCOMPARE(drawnParts(QStringLiteral("OUTLINE")).size(), 1);
    QCOMPARE(drawnParts(QStringLiteral("OUTLINE")).first()->import_2d->size(), 4);
    QStringList names{QStringLiteral("OUTLINE")};
    OwnedList list(createPartList(&names, 0.001, false));
    QVERIFY(list.list);
    QCOMPARE(list.list->size(), 1);
    KImportPart *part = list.list->first();
    QVERIFY(part->closed);
    if (part->ExtContours.isEmpty())
        part->updateExtContours();
    QVERIFY(!part->ExtContours.isEmpty());
    KContour *contour = part->ExtContours.first();
    contour->remake_pline();
    const double area = std::fabs(contour->getContourArea());
    QVERIFY2(std::fabs(area - expected) <= 0.005 * expected,
             qPrintable(QString("%1 against %2").arg(area).arg(expected)));
}

} // namespace splinetest

using splinetest::TstKDxfGeneratorSplines;
ZEL_TEST(TstKDxfGeneratorSplines)
#include "tst_kdxfgeneratorsplines.moc"
