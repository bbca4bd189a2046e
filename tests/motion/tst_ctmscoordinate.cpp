// The axis accumulator: closed-form steps, the record and scale loaders, the jog ramp.
#include <motion/ctmscoordinate.h>
#include <motion/linear_t.h>
#include <support/zeltestregistry.h>

#include <QRandomGenerator>
#include <QtTest>
#include <cstring>

class TstCTMSCoordinate : public QObject
{
    Q_OBJECT

private slots:
    void nstepEqualsSingleSteps();
    void nstepZeroAndOne();
    void recordVelocityAndIncrement();
    void updateBdeltaKeepsTheIncrement();
    void loaderScales_data();
    void loaderScales();
    void jogUpToTarget();
    void jogDownToNegativeTarget();
    void jogToRest();
    void jogWithoutSteps();
};

// n single steps as the board makes them: the acceleration into the velocity, then the
// velocity into the position, wrapping at 64 bits.
static void singleSteps(quint64 &position, quint64 &velocity, quint64 acceleration, int n)
{
    for (int k = 0; k < n; ++k) {
        velocity += acceleration;
        position += velocity;
    }
}

void TstCTMSCoordinate::nstepEqualsSingleSteps()
{
    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("seed %u", seed);
    QRandomGenerator random(seed);
    for (int trial = 0; trial < 500; ++trial) {
        CTMSCoordinate a;
        // Small values as lines have them, and full 64-bit values that overflow.
        const bool wide = trial % 4 == 0;
        a.position = qint64(random.generate64());
        a.velocity = wide ? qint64(random.generate64())
                          : qint64(random.bounded(1 << 30)) * (random.bounded(2) ? 1 : -1) * 1000;
        a.acceleration = wide ? qint64(random.generate64())
                              : qint64(random.bounded(1 << 20)) * (random.bounded(2) ? 1 : -1);
        const int n = random.bounded(3000);
        quint64 position = quint64(a.position);
        quint64 velocity = quint64(a.velocity);
        const quint64 acceleration = quint64(a.acceleration);
        singleSteps(position, velocity, acceleration, n);
        a.NStep(n);
        QVERIFY2(quint64(a.position) == position && quint64(a.velocity) == velocity,
                 qPrintable(QStringLiteral("seed %1 trial %2 n %3").arg(seed).arg(trial).arg(n)));
        QCOMPARE(quint64(a.acceleration), acceleration);
    }
}

void TstCTMSCoordinate::nstepZeroAndOne()
{
    CTMSCoordinate a;
    a.position = 123456789;
    a.velocity = -987;
    a.acceleration = 55;
    a.NStep(0);
    QCOMPARE(a.position, qint64(123456789));
    QCOMPARE(a.velocity, qint64(-987));
    QCOMPARE(a.acceleration, qint64(55));

    CTMSCoordinate b;
    b.acceleration = 1000;
    b.NStep(1);
    QCOMPARE(b.position, qint64(1000));
    QCOMPARE(b.velocity, qint64(1000));
    // Three more: velocities 2000, 3000, 4000 are added.
    b.NStep(3);
    QCOMPARE(b.position, qint64(10000));
    QCOMPARE(b.velocity, qint64(4000));
    // Constant velocity for the bevel.
    b.NStepBevel(2);
    QCOMPARE(b.position, qint64(18000));
    QCOMPARE(b.velocity, qint64(4000));
}

void TstCTMSCoordinate::recordVelocityAndIncrement()
{
    linear_t record;
    const quint8 bytes[11] = {0x80, 0, 0, 0, 0, 0, 0x80, 0, 0, 0, 0};
    std::memcpy(&record, bytes, 11);
    CTMSCoordinate a;
    a.InitDeltas(&record);
    // 0x8000_0000_0000 read as signed 48 bits is -2^47; 0x80_0000_0000 as 40 bits -2^39.
    QCOMPARE(a.velocity, -(qint64(1) << 47));
    QCOMPARE(a.acceleration, -(qint64(1) << 39));

    // 00 00 00 01 80 00: 1.5 steps per step; 00 00 00 00 01: 2^-32.
    const quint8 positive[11] = {0, 0, 0, 1, 0x80, 0, 0, 0, 0, 0, 1};
    std::memcpy(&record, positive, 11);
    a.InitDeltas(&record);
    QCOMPARE(a.velocity, qint64(0x18000));
    QCOMPARE(a.acceleration, qint64(1));
}

void TstCTMSCoordinate::updateBdeltaKeepsTheIncrement()
{
    linear_t record;
    std::memset(&record, 0x11, sizeof record);
    CTMSCoordinate a;
    // -1.5 steps per step: low 48 bits FF FE 80 00 00 00.
    a.velocity = -qint64(0x180000000);
    a.UpdateBdelta(&record);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&record), 11),
             QByteArray("\xff\xfe\x80\x00\x00\x00\x11\x11\x11\x11\x11", 11));
}

void TstCTMSCoordinate::loaderScales_data()
{
    QTest::addColumn<int>("loader");
    QTest::addColumn<qint64>("velocity");
    QTest::addColumn<qint64>("acceleration");

    // SetSpeed(3) and SetAcceleration(-2): x 256.
    QTest::newRow("speed x 256") << 0 << qint64(768) << qint64(-512);
    // Init16p16AVRR3(-2, -3): x 2^16.
    QTest::newRow("16.16 and 16-bit") << 1 << qint64(-2) * 65536 << qint64(-3) * 65536;
    // InitFi(1, 0x80, 2): (1 x 256 + 128) x 2^16 = 384 x 65536.
    QTest::newRow("40-bit angle velocity") << 2 << qint64(384) * 65536 << qint64(2) * 65536;
    // InitFi(-1, 0xff, 0): (-256 + 255) x 2^16.
    QTest::newRow("negative angle velocity") << 3 << qint64(-65536) << qint64(0);
    // InitFiY(00 00 00 00 01 00, 00 00 00 00 00 02): 256 x 256 and 2 x 256.
    QTest::newRow("48-bit angle terms") << 4 << qint64(65536) << qint64(512);
}

void TstCTMSCoordinate::loaderScales()
{
    QFETCH(int, loader);
    QFETCH(qint64, velocity);
    QFETCH(qint64, acceleration);

    CTMSCoordinate a;
    const unsigned char v[6] = {0, 0, 0, 0, 1, 0};
    const unsigned char acc[6] = {0, 0, 0, 0, 0, 2};
    switch (loader) {
    case 0:
        a.SetSpeed(3);
        a.SetAcceleration(-2);
        break;
    case 1:
        a.Init16p16AVRR3(-2, -3);
        break;
    case 2:
        a.InitFi(1, 0x80, 2);
        break;
    case 3:
        a.InitFi(-1, 0xff, 0);
        break;
    default:
        a.InitFiY(v, acc);
        break;
    }
    QCOMPARE(a.velocity, velocity);
    QCOMPARE(a.acceleration, acceleration);
}

void TstCTMSCoordinate::jogUpToTarget()
{
    CTMSCoordinate a;
    a.acceleration = 77;
    qint64 expected = 0;
    // From rest by 100 per step: 100, 200, ... 1000 after 10 steps.
    for (int k = 1; k <= 10; ++k) {
        QCOMPARE(a.Manual(1, 100, 1000), 1);
        QCOMPARE(a.velocity, qint64(100 * k) * 256);
        expected += 100 * k * 256;
    }
    QCOMPARE(a.acceleration, qint64(0));
    QCOMPARE(a.position, expected);
    // At the target the ramp steps down and up again: 900, 1000, 900, 1000.
    for (int k = 0; k < 4; ++k) {
        QCOMPARE(a.Manual(1, 100, 1000), 1);
        QCOMPARE(a.velocity, qint64(k % 2 == 0 ? 900 : 1000) * 256);
    }
    // Ten steps in one call end where ten calls end.
    CTMSCoordinate b;
    QCOMPARE(b.Manual(10, 100, 1000), 1);
    QCOMPARE(b.velocity, qint64(1000) * 256);
    QCOMPARE(b.position, expected);
}

void TstCTMSCoordinate::jogDownToNegativeTarget()
{
    CTMSCoordinate a;
    QCOMPARE(a.Manual(10, 100, -1000), 1);
    QCOMPARE(a.velocity, qint64(-1000) * 256);
    // -100 - 200 ... - 1000 = -5500.
    QCOMPARE(a.position, qint64(-5500) * 256);
    QCOMPARE(a.Manual(5, 100, -1000), 1);
    QCOMPARE(a.velocity, qint64(-1000) * 256);
    QCOMPARE(a.position, qint64(-10500) * 256);
}

void TstCTMSCoordinate::jogToRest()
{
    CTMSCoordinate a;
    a.position = 4096;
    QCOMPARE(a.Manual(3, 100, 0), 0);
    QCOMPARE(a.velocity, qint64(0));
    QCOMPARE(a.position, qint64(4096));
}

void TstCTMSCoordinate::jogWithoutSteps()
{
    // A call without steps keeps the ramp's speed; the next call goes on from it.
    CTMSCoordinate a;
    a.Manual(10, 100, 1000);
    QCOMPARE(a.Manual(0, 100, 1000), 1);
    QCOMPARE(a.velocity, qint64(1000) * 256);
    QCOMPARE(a.Manual(1, 100, 1000), 1);
    QCOMPARE(a.velocity, qint64(900) * 256);
}

ZEL_TEST(TstCTMSCoordinate)
#include "tst_ctmscoordinate.moc"
