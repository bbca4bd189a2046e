#include <nc/kheightmap.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>

class TstKHeightMap : public QObject
{
    Q_OBJECT

private slots:
    void getPoint_data();
    void getPoint();
};

using PointList = QList<X3Point>;
Q_DECLARE_METATYPE(PointList)

void TstKHeightMap::getPoint_data()
{
    QTest::addColumn<PointList>("points");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("height");
    const PointList row{{0, 0, 1}, {10, 0, 3}, {100, 100, 50}};
    QTest::newRow("between the two nearest") << row << 2.5 << 1.0 << 1.5;
    QTest::newRow("beyond the nearest: limited") << row << -4.0 << 0.0 << 1.0;
    const PointList column{{0, 0, 1}, {0, 10, 3}, {100, 100, 50}};
    QTest::newRow("along y") << column << 1.0 << 7.5 << 2.5;
    // Two points at one XY: the interpolation has no line, the larger height.
    QTest::newRow("one XY twice") << PointList{{1, 1, 2}, {1, 1, 5}, {90, 90, 7}} << 3.0 << 3.0
                                  << 5.0;
    // One point: the second is the origin at height 0.
    QTest::newRow("one point, halfway") << PointList{{10, 0, 4}} << 5.0 << 0.0 << 2.0;
    QTest::newRow("one point, beyond it") << PointList{{10, 0, 4}} << 20.0 << 0.0 << 4.0;
    QTest::newRow("one point, beyond the origin") << PointList{{10, 0, 4}} << -5.0 << 3.0 << 0.0;
}

void TstKHeightMap::getPoint()
{
    QFETCH(PointList, points);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, height);
    KHeightMap map;
    for (const X3Point &p : points)
        map.points.append(new X3Point(p));
    const double h = map.getPoint(x, y);
    QVERIFY2(std::fabs(h - height) < 1e-9, qPrintable(QString::number(h)));
}

ZEL_TEST(TstKHeightMap)
#include "tst_kheightmap.moc"
