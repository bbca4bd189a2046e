/*
 * Checks the record that holds the camera's correction markers together with the state and timer
 * of a shot. A marker pairs a program position (x, y) with an offset (dx, dy), and their sum is
 * the measured position (xr, yr). One call merges markers at nearly the same place, another
 * appends without looking. Clearing the record also empties the global TriList, whose triangles
 * point at the markers.
 */
#include <measure/engine/zelcameradata.h>
#include <measure/engine/zelcorrection.h>

#include <support/zeltestregistry.h>

#include <QtTest>

// The camera data record: its markers and its match timer.
class TstZelCameraData : public QObject
{
    Q_OBJECT

private slots:
    void startsIdle();
    void updateReplacesNearMarker_data();
    void updateReplacesNearMarker();
    void clearDeletesMarkers();
    void adjustTakesPixelPositions();
};

void TstZelCameraData::startsIdle()
{
    ZelCameraData data;
    QVERIFY(!data.shotPending);
    QVERIFY(!data.shotStarted.isValid());
    QCOMPARE(data.shotTimeout, 2500);
    QCOMPARE(data.matchTimer(), &data.shotTimer);
    QCOMPARE(data.shotTimer.interval(), 2500);
    QVERIFY(!data.shotTimer.isActive());
    QVERIFY(data.points.isEmpty());
}

void TstZelCameraData::updateReplacesNearMarker_data()
{
    QTest::addColumn<double>("x2");
    QTest::addColumn<double>("y2");
    QTest::addColumn<int>("count");
    // Merging needs both axes to be close: 0.00005 off in one axis still counts as the same
    // marker, 0.0002 off in either makes a second.
    QTest::newRow("within 1e-4 in x") << 10.00005 << 20.0 << 1;
    QTest::newRow("within 1e-4 in y") << 10.0 << 19.99995 << 1;
    QTest::newRow("the same position") << 10.0 << 20.0 << 1;
    QTest::newRow("1e-4 apart in x") << 10.0002 << 20.0 << 2;
    QTest::newRow("1e-4 apart in y") << 10.0 << 20.0002 << 2;
}

void TstZelCameraData::updateReplacesNearMarker()
{
    QFETCH(double, x2);
    QFETCH(double, y2);
    QFETCH(int, count);
    ZelCameraData data;
    data.updateData(10, 20, 1, 2);
    data.updateData(x2, y2, -3, 0.5);
    QCOMPARE(data.points.size(), count);
    const ZelCorrectionData *first = data.points.first();
    QCOMPARE(first->x, 10.0);
    QCOMPARE(first->y, 20.0);
    QCOMPARE(first->z, 0.0);
    if (count == 1) {
        // The marker keeps its position and takes the second offset.
        QCOMPARE(first->dx, -3.0);
        QCOMPARE(first->dy, 0.5);
        // Derived from the kept x, not from the second call's: 10 - 3 = 7, where 10.00005 would
        // give 7.00005.
        QCOMPARE(first->xr, 7.0);
        QCOMPARE(first->yr, 20.5);
    } else {
        QCOMPARE(first->dx, 1.0);
        QCOMPARE(first->xr, 11.0);
        QCOMPARE(first->yr, 22.0);
        const ZelCorrectionData *second = data.points.last();
        QCOMPARE(second->x, x2);
        QCOMPARE(second->xr, x2 - 3);
        QCOMPARE(second->yr, y2 + 0.5);
    }
}

void TstZelCameraData::clearDeletesMarkers()
{
    ZelCameraData data;
    data.appendData(1, 2, 3, 4);
    data.appendData(1, 2, 5, 6); // appending does not merge
    QCOMPARE(data.points.size(), 2);
    QCOMPARE(data.points.last()->xr, 6.0);
    QCOMPARE(data.points.last()->yr, 8.0);
    // The triangle borrows the marker by raw pointer, so it has to go when the marker is deleted
    // or vertexA would dangle.
    TriList.push_back(std::make_unique<ZelTriangleData>());
    TriList.back()->vertexA = data.points.first();
    data.clearData();
    QVERIFY(data.points.isEmpty());
    QVERIFY(TriList.empty());
    data.updateData(1, 2, 0, 0);
    QCOMPARE(data.points.size(), 1);
}

void TstZelCameraData::adjustTakesPixelPositions()
{
    ZelCameraData data;
    // The offsets given here are pixel positions until the adjustment scales them: (330 - 320) *
    // 0.1 = 1 right and (250 - 240) * 0.2 = 2 down, as picture y runs downwards, so (10, 20) is
    // measured at (11, 18).
    data.appendData(10, 20, 330, 250);
    data.appendData(0, 0, 320, 240);
    // Halves are truncated: 641 x 481 has its centre at (320, 240).
    data.adjustData_(641, 481, 0.1, 0.2);
    QCOMPARE(data.frameWidth, 641);
    QCOMPARE(data.frameHeight, 481);
    QCOMPARE(data.scaleX, 0.1);
    QCOMPARE(data.scaleY, 0.2);
    QVERIFY(qAbs(data.points[0]->xr - 11.0) < 1e-12);
    QVERIFY(qAbs(data.points[0]->yr - 18.0) < 1e-12);
    QCOMPARE(data.points[1]->xr, 0.0);
    QCOMPARE(data.points[1]->yr, 0.0);
}

ZEL_TEST(TstZelCameraData)
#include "tst_zelcameradata.moc"
