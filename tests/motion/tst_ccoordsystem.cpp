// A work-offset set of the model.
#include <motion/ccoordsystem.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>

#include <QtTest>

// Writes offsets into a fresh set, by single axis and by bit mask, and reads the axes back, so a
// value on the wrong axis shows.
class TstCCoordSystem : public QObject
{
    Q_OBJECT

private slots:
    void getAndSet();
    void indexAbove7();
    void setByMask();
};

void TstCCoordSystem::getAndSet()
{
    CCoordSystem s;
    for (int i = 0; i < CCoordSystem::Axes; ++i)
        QCOMPARE(s.Get(quint8(i)), 0);
    s.Set(quint8(7), -12345);
    QCOMPARE(s.Get(7), -12345);
}

void TstCCoordSystem::indexAbove7()
{
    CCoordSystem s;
    s.Set(quint8(0), 5);
    LogCapture log;
    QCOMPARE(s.Get(8), 0);
    QVERIFY(log.contains("invalid get index 8"));
    s.Set(quint8(8), 99);
    QVERIFY(log.contains("invalid set index 8"));
    // Index 8 must not wrap round to axis 0, whose 5 has to survive.
    QCOMPARE(s.Get(0), 5);
    for (int i = 1; i < CCoordSystem::Axes; ++i)
        QCOMPARE(s.Get(quint8(i)), 0);
}

void TstCCoordSystem::setByMask()
{
    CCoordSystem s;
    const int values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // 0xa5 has bits 0, 2, 5 and 7 set, so those axes take 1, 3, 6 and 8.
    s.Set(0xa5, values);
    const int expected[8] = {1, 0, 3, 0, 0, 6, 0, 8};
    for (int i = 0; i < CCoordSystem::Axes; ++i)
        QCOMPARE(s.Get(quint8(i)), expected[i]);
}

ZEL_TEST(TstCCoordSystem)
#include "tst_ccoordsystem.moc"
