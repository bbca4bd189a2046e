#include <core/debuglog.h>
#include <core/kfliptransformation.h>
#include <core/zelxpoint.h>
#include <support/fakecorebase.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>

class TstZelXPoint : public QObject
{
    Q_OBJECT

private slots:
    void setByIndex();
    void outText_data();
    void outText();
    void flip_data();
    void flip();
    void scaleOfExactlyOneIsNotApplied();
    void sheetAlignmentAngle();
    void clearResetsTransform();
};

void TstZelXPoint::setByIndex()
{
    ZelXPoint p;
    for (int i = 0; i < NUM_AXES_XPOINT; ++i)
        p.set(i, i + 1);
    QCOMPARE(p.x, 1.0);
    QCOMPARE(p.c, 6.0);
    QCOMPARE(p.w, 9.0);
    const ZelXPoint before = p;
    QTest::ignoreMessage(QtDebugMsg, "ERROR::ZelXPoint::set(uint32_t i, double x ): 9 5");
    p.set(9, 5);
    p.set(-1, 5); // silently ignored
    QCOMPARE(p, before);
    QCOMPARE(p.get(9), 0.0);
}

void TstZelXPoint::outText_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("aType");
    QTest::addColumn<QString>("text");
    QTest::newRow("three axes") << 3 << 0 << "(1.000000, 2.000000, -3.500000)";
    QTest::newRow("rotary A in degrees") << 4 << 3 << "(1.000000, 2.000000, -3.500000, 90)";
    QTest::newRow("linear A, three digits") << 4 << 0 << "(1.000000, 2.000000, -3.500000, 1.57)";
    QTest::newRow("type 10 is rotary") << 4 << 10 << "(1.000000, 2.000000, -3.500000, 90)";
    QTest::newRow("type 9 is linear") << 4 << 9 << "(1.000000, 2.000000, -3.500000, 1.57)";
    QTest::newRow("no axes") << 0 << 0 << ")";
    QTest::newRow("too many axes") << 10 << 0 << "XPoint:Out:Error:n>NUM_AXES_XPOINT:10>9";
}

void TstZelXPoint::outText()
{
    QFETCH(int, n);
    QFETCH(int, aType);
    QFETCH(QString, text);
    FakeCoreBase core;
    core.axisTypes[3] = aType;
    ScopedCoreObject scope(&core);
    ZelXPoint p(1, 2, -3.5);
    p.a = M_PI / 2;
    QCOMPARE(p.out(n), text);
}

void TstZelXPoint::flip_data()
{
    QTest::addColumn<bool>("mirrorX");
    QTest::addColumn<bool>("mirrorY");
    QTest::addColumn<bool>("swapXY");
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPointF>("in");
    QTest::addColumn<QPointF>("out");
    QTest::addColumn<double>("cTurn");
    QTest::newRow("cleared") << false << false << false << 0.0 << 1.0 << QPointF(3, 4)
                             << QPointF(3, 4) << 0.0;
    QTest::newRow("mirror X") << true << false << false << 0.0 << 1.0 << QPointF(3, 4)
                              << QPointF(-3, 4) << 0.0;
    QTest::newRow("mirror Y") << false << true << false << 0.0 << 1.0 << QPointF(3, 4)
                              << QPointF(3, -4) << 0.0;
    QTest::newRow("swap") << false << false << true << 0.0 << 1.0 << QPointF(3, 4)
                          << QPointF(4, 3) << 0.0;
    QTest::newRow("mirror before swap") << true << false << true << 0.0 << 1.0 << QPointF(3, 4)
                                        << QPointF(4, -3) << 0.0;
    QTest::newRow("turn 90") << false << false << false << 90.0 << 1.0 << QPointF(1, 0)
                             << QPointF(0, 1) << M_PI / 2;
    QTest::newRow("scale after turn") << false << false << false << 90.0 << 2.0 << QPointF(1, 0)
                                      << QPointF(0, 2) << M_PI / 2;
}

void TstZelXPoint::flip()
{
    QFETCH(bool, mirrorX);
    QFETCH(bool, mirrorY);
    QFETCH(bool, swapXY);
    QFETCH(double, angle);
    QFETCH(double, scale);
    QFETCH(QPointF, in);
    QFETCH(QPointF, out);
    QFETCH(double, cTurn);
    KFlipTransformation t;
    t.clear();
    t.mirrorX = mirrorX;
    t.mirrorY = mirrorY;
    t.swapXY = swapXY;
    t.setAngle(angle);
    t.scale = scale;
    ZelXPoint p(in.x(), in.y(), 7.0);
    p.c = 0.25;
    p.a = 1.5;
    p.flip(&t);
    QVERIFY2(std::fabs(p.x - out.x()) < 1e-12 && std::fabs(p.y - out.y()) < 1e-12,
             qPrintable(p.out(2)));
    QCOMPARE(p.z, 7.0);
    QCOMPARE(p.a, 1.5);
    if (cTurn == 0.0)
        QCOMPARE(p.c, 0.25); // exactly unchanged
    else
        QVERIFY(std::fabs(p.c - (0.25 + cTurn)) < 1e-12);
}

void TstZelXPoint::scaleOfExactlyOneIsNotApplied()
{
    KFlipTransformation t;
    t.scale = 0.999999;
    ZelXPoint p(1000, 0, 0);
    p.flip(&t);
    QVERIFY(std::fabs(p.x - 999.999) < 1e-9);

    t.scale = 1.0;
    ZelXPoint q(1000, 0, 0);
    q.flip(&t);
    QCOMPARE(q.x, 1000.0);
}

void TstZelXPoint::sheetAlignmentAngle()
{
    KFlipTransformation t;
    t.setSheetPoint1(10, 10);
    QVERIFY(t.sheetPoint1Set);
    QVERIFY(!t.sheetPoint2Set);
    t.setSheetPoint2(20, 20);
    QVERIFY(t.sheetPoint2Set);
    QVERIFY(std::fabs(t.angleSheet - 45.0) < 1e-12);

    // A second point without a first leaves the angle alone.
    KFlipTransformation u;
    u.setSheetPoint2(20, 20);
    QCOMPARE(u.angleSheet, 0.0);
}

void TstZelXPoint::clearResetsTransform()
{
    KFlipTransformation t;
    t.mirrorX = t.mirrorY = t.swapXY = true;
    t.scale = 3;
    t.setAngle(1);
    t.setAnglePrg(2);
    t.setAngleSheet(3);
    t.setSheetPoint1(1, 2);
    t.clear();
    QVERIFY(!t.mirrorX && !t.mirrorY && !t.swapXY && !t.sheetPoint1Set && !t.sheetPoint2Set);
    QCOMPARE(t.scale, 1.0);
    QCOMPARE(t.angle + t.anglePrg + t.angleSheet + t.sheetX1 + t.sheetY1, 0.0);
}

ZEL_TEST(TstZelXPoint)
#include "tst_zelxpoint.moc"
