#include <core/crotation.h>
#include <support/fakecorebase.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>

// The head rotation by axes configuration: the matrices of the setters checked against values
// worked out by hand, the dispatch of Set, and what Rotate and rotateXYZBC do with a point.
class TstCRotation : public QObject
{
    Q_OBJECT

private slots:
    void matrices_data();
    void matrices();
    void adjugateIsTheInverse();
    void rotateTurnsAndCopies();
    void setIgnoresUnusedAngles();
    void unknownConfigurationWritesNothing();
    void tubeOrientation();
};

namespace
{

using Rows = QVector<double>; // nine values, row by row

void compareMatrix(const CRotation &r, const Rows &expected, double tolerance)
{
    for (int i = 0; i < 9; ++i)
        QVERIFY2(std::fabs(r.m(i / 3, i % 3) - expected[i]) <= tolerance,
                 qPrintable(QStringLiteral("M%1%2 = %3, expected %4")
                                .arg(i / 3 + 1)
                                .arg(i % 3 + 1)
                                .arg(r.m(i / 3, i % 3), 0, 'g', 12)
                                .arg(expected[i])));
}

} // namespace

void TstCRotation::matrices_data()
{
    QTest::addColumn<int>("config");
    QTest::addColumn<int>("firstFlag");
    QTest::addColumn<Rows>("expected");

    QTest::newRow("7 Ry(b) Rx(a)") << 7 << 0
                                   << Rows{0.877583, 0.141680,  0.458013,  0,       0.955336,
                                           -0.295520, -0.479426, 0.259343, 0.838387};
    QTest::newRow("2 as 7") << 2 << 0
                            << Rows{0.877583, 0.141680,  0.458013,  0,       0.955336,
                                    -0.295520, -0.479426, 0.259343, 0.838387};
    QTest::newRow("6 flags clear") << 6 << 0
                                   << Rows{0.838387,  0.479426, -0.259343, -0.458013, 0.877583,
                                           0.141680, 0.295520,  0,        0.955336};
    // The first flag keeps a as it is: M13, M23 and M31 change sign.
    QTest::newRow("6 first flag") << 6 << 1
                                  << Rows{0.838387,  0.479426, 0.259343,  -0.458013, 0.877583,
                                          -0.141680, -0.295520, 0,        0.955336};
    // Rz(b) Rx(a): cos 0.5, -sin 0.5 cos 0.3, sin 0.5 sin 0.3 / ...
    QTest::newRow("5 Rz(b) Rx(a)") << 5 << 0
                                   << Rows{0.877583, -0.458013, 0.141680, 0.479426, 0.838387,
                                           -0.259343, 0,        0.295520, 0.955336};
}

void TstCRotation::matrices()
{
    QFETCH(int, config);
    QFETCH(int, firstFlag);
    QFETCH(Rows, expected);
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    core.axesConfig = config;
    core.variables[6072] = firstFlag;
    CRotation r;
    r.abc();
    r.Set(0.3, 0.5, 0.9);
    compareMatrix(r, expected, 1e-6);

    CRotation full;
    full.SetXYZABC(0.3, 0.5, 0.7);
    compareMatrix(full,
                  {0.671212, -0.507082, 0.540687, 0.565354, 0.821954, 0.069034, -0.479426,
                   0.259343, 0.838387},
                  1e-6);
}

void TstCRotation::adjugateIsTheInverse()
{
    CRotation r;
    r.SetXYZABC(0.3, -1.1, 2.4);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k)
                sum += r.m(i, k) * r.n(k, j);
            QVERIFY(std::fabs(sum - (i == j ? 1.0 : 0.0)) < 1e-12);
            // A rotation's inverse is its transpose.
            QVERIFY(std::fabs(r.n(i, j) - r.m(j, i)) < 1e-12);
        }
}

void TstCRotation::rotateTurnsAndCopies()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    core.axesConfig = 7;
    CRotation r;
    r.SetXYZAB(0, M_PI / 2);
    double x = 9, y = 9, z = 9;
    // Ry(90 degrees) turns +X into -Z.
    r.Rotate(1, 0, 0, x, y, z);
    QVERIFY(std::fabs(x) < 1e-12 && std::fabs(y) < 1e-12 && std::fabs(z + 1) < 1e-12);

    // The same matrix copies the point on configurations that turn nothing.
    for (int config : {0, 1, 4}) {
        core.axesConfig = config;
        r.Rotate(1, 2, 3, x, y, z);
        QCOMPARE(x, 1.0);
        QCOMPARE(y, 2.0);
        QCOMPARE(z, 3.0);
        rotateXYZBC(4, 5, 6, 0.3, 0.5, 0.7, x, y, z);
        QCOMPARE(x, 4.0);
        QCOMPARE(y, 5.0);
        QCOMPARE(z, 6.0);
        // Set leaves the matrices as they were.
        r.Set(0.3, 0.5, 0.7);
        r.Rotate5(1, 0, 0, x, y, z);
        QVERIFY(std::fabs(x) < 1e-12 && std::fabs(z + 1) < 1e-12);
    }

    // rotateXYZBC turns by the configuration's angles alone: on 7 c does not count.
    core.axesConfig = 7;
    rotateXYZBC(1, 0, 0, 0, M_PI / 2, 1.0, x, y, z);
    QVERIFY(std::fabs(x) < 1e-12 && std::fabs(y) < 1e-12 && std::fabs(z + 1) < 1e-12);
    // On 9 only b turns (about Y); a is dropped.
    core.axesConfig = 9;
    rotateXYZBC(0, 1, 0, 1.0, M_PI / 2, 0, x, y, z);
    QVERIFY(std::fabs(x) < 1e-12 && std::fabs(y - 1) < 1e-12 && std::fabs(z) < 1e-12);
}

void TstCRotation::setIgnoresUnusedAngles()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    CRotation expected;
    CRotation r;

    // 3: Rx(a), whatever b is.
    core.axesConfig = 3;
    r.Set(0.4, 1.3, 0.2);
    expected.SetXYZA_B(0.4, 0);
    compareMatrix(r, Rows{expected.m(0, 0), expected.m(0, 1), expected.m(0, 2), expected.m(1, 0),
                          expected.m(1, 1), expected.m(1, 2), expected.m(2, 0), expected.m(2, 1),
                          expected.m(2, 2)},
                  0);
    QCOMPARE(r.m(1, 1), std::cos(0.4));
    QCOMPARE(r.m(0, 0), 1.0);

    // 9: Ry(b), whatever a is.
    core.axesConfig = 9;
    r.Set(0.4, 1.3, 0.2);
    QCOMPARE(r.m(0, 0), std::cos(1.3));
    QCOMPARE(r.m(0, 2), std::sin(1.3));
    QCOMPARE(r.m(1, 1), 1.0);
    QCOMPARE(r.m(1, 2), 0.0);

    // 8: Ry(a') with a' = -a while the first flag is clear.
    core.axesConfig = 8;
    r.Set(0.4, 1.3, 0.2);
    QCOMPARE(r.m(0, 2), std::sin(-0.4));
    QCOMPARE(r.m(0, 1), 0.0);
    QCOMPARE(r.m(2, 2), std::cos(0.4));
}

void TstCRotation::unknownConfigurationWritesNothing()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    for (int config : {12, -1, 10}) {
        core.axesConfig = config;
        CRotation r(0.3, 0.5, 0.7);
        // The identity stands: the setter was not called.
        QCOMPARE(r.m(0, 0), 1.0);
        QCOMPARE(r.m(0, 1), 0.0);
        double x = -7, y = -7, z = -7;
        r.Rotate(1, 2, 3, x, y, z);
        QCOMPARE(x, -7.0);
        QCOMPARE(y, -7.0);
        QCOMPARE(z, -7.0);
        rotateXYZBC(1, 2, 3, 0.3, 0.5, 0.7, x, y, z);
        QCOMPARE(x, -7.0);
        QCOMPARE(y, -7.0);
        QCOMPARE(z, -7.0);
    }
    // No core object: configuration 0, the point copied; abc reads nothing.
    ScopedCoreObject none(nullptr);
    CRotation r;
    r.abc();
    double x = 0, y = 0, z = 0;
    rotateXYZBC(1, 2, 3, 0.3, 0.5, 0.7, x, y, z);
    QCOMPARE(x, 1.0);
    QCOMPARE(z, 3.0);
}

void TstCRotation::tubeOrientation()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    CRotation r;
    core.tubeRotation = 1; // the tube turns about X: b is dropped
    r.SetXYZAB_Tube(0.3, 0.5);
    QCOMPARE(r.m(0, 0), 1.0);
    QCOMPARE(r.m(1, 1), std::cos(0.3));
    core.tubeRotation = 2; // about Y: a is dropped
    r.SetXYZAB_Tube(0.3, 0.5);
    QCOMPARE(r.m(1, 1), 1.0);
    QCOMPARE(r.m(0, 0), std::cos(0.5));
    core.tubeRotation = 0; // both, as SetXYZAB
    r.SetXYZAB_Tube(0.3, 0.5);
    QVERIFY(std::fabs(r.m(0, 1) - 0.141680) < 1e-6);
}

ZEL_TEST(TstCRotation)
#include "tst_crotation.moc"
