#include <core/laser_cutting_mode_t.h>
#include <machine/zelcnc.h>

#include <QtTest>
#include <support/zeltestregistry.h>

// The core object's laser modes: one store behind the parser's lookup and the interpreter's
// accessor.
class TstZelCNCLaserModes : public QObject
{
    Q_OBJECT

private slots:
    void lookupFindsWhatTheAccessorMade();
};

void TstZelCNCLaserModes::lookupFindsWhatTheAccessorMade()
{
    ZelCNC cnc;
    QVERIFY(!cnc.getLaserMode(4));
    laser_cutting_mode_t *made = cnc.getOrCreateLaserMode(4);
    QVERIFY(made);
    QCOMPARE(made->pierce_type, 0);
    QCOMPARE(made->speed, 0.0);
    made->speed = 1200;
    QCOMPARE(cnc.getLaserMode(4), static_cast<const laser_cutting_mode_t *>(made));
    // Modes made later leave the earlier ones where they are.
    for (int n = 10; n < 200; ++n)
        cnc.getOrCreateLaserMode(n);
    QCOMPARE(cnc.getOrCreateLaserMode(4), made);
    QCOMPARE(cnc.getLaserMode(4)->speed, 1200.0);
    QVERIFY(!cnc.getLaserMode(5));
}

ZEL_TEST(TstZelCNCLaserModes)
#include "tst_zelcnc_lasermodes.moc"
