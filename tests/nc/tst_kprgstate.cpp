/*
 * Checks how KPrgState takes its start values from the core object's G-variables, how it shifts
 * between coordinate systems and what it does with invalid numbers. Except in the last test, a
 * FakeCoreBase is put in place through ScopedCoreObject and filled before the state is
 * constructed, because the constructor does the reading. For systems 1 to 10 the offset of system
 * n, axis k is variable 5221 + 20 * (n - 1) + k; workOffset counts the same systems from 0.
 * setGVariableCalls tells writes through the core's setter from plain stores.
 */
#include <nc/kprgstate.h>
#include <support/fakecorebase.h>
#include <support/zeltestregistry.h>

#include <QtTest>

class TstKPrgState : public QObject
{
    Q_OBJECT

private slots:
    void initReadsTheCoreObject();
    void invalidActiveSystemIsRepaired_data();
    void invalidActiveSystemIsRepaired();
    void copyKeepsEveryField();
    void setCoordSystemReturnsTheShift();
    void setCoordSystemClearsUnconfiguredAxes();
    void invalidSystemsAndOffsets();
    void withoutCoreObject();
};

void TstKPrgState::initReadsTheCoreObject()
{
    FakeCoreBase core;
    ScopedCoreObject scoped(&core);
    core.axesMask = 0x0b; // x, y, a
    core.variables[5220] = 3;
    core.variables[5221] = 1.0; // G54 x
    core.variables[5223] = 2.0; // G54 z, not configured
    // 5262 is 5221 + 2 * 20 + 1, so system 3, axis 1, and it ends up in workOffset[2].y.
    core.variables[5262] = 5.0; // G56 y
    core.variables[5264] = 0.5; // G56 a
    core.variables[5401] = 9.0; // system 10 x
    core.variables[5400] = 7;
    core.variables[5701] = 6;
    core.variables[4001] = 1;
    core.variables[4002] = 18;
    core.variables[4003] = 91;
    core.variables[4004] = 99; // not mirrored
    core.variables[4006] = 21;
    core.variables[4008] = 43;
    core.variables[4012] = 56;

    KPrgState s;
    QCOMPARE(s.coordSystem, 3);
    QCOMPARE(s.prevCoordSystem, 3);
    QCOMPARE(s.workOffset[0].x, 1.0);
    // Bit 2 of the mask 0x0b is clear, so the 2.0 in 5223 is not taken over.
    QCOMPARE(s.workOffset[0].z, 0.0);
    QCOMPARE(s.workOffset[2].y, 5.0);
    QCOMPARE(s.workOffset[2].a, 0.5);
    QCOMPARE(s.workOffset[9].x, 9.0);
    // Systems 11 and 12 have no offset variables to read and start at zero.
    QCOMPARE(s.workOffset[10], ZelXPoint());
    QCOMPARE(s.workOffset[11], ZelXPoint());
    // The one variable 5400 seeds the current, the previous and the next tool.
    QCOMPARE(s.toolNumber, 7);
    QCOMPARE(s.prevToolNumber, 7);
    QCOMPARE(s.nextTool, 7);
    QCOMPARE(int(s.technology), 6);
    // Entry g of modal comes from variable 4000 + g. Entry 4 is left out and stays 0 although 4004
    // holds 99.
    QCOMPARE(s.modal[1], 1.0);
    QCOMPARE(s.modal[2], 18.0);
    QCOMPARE(s.modal[3], 91.0);
    QCOMPARE(s.modal[4], 0.0);
    QCOMPARE(s.modal[12], 56.0);
    QCOMPARE(int(s.lengthCompCode), 43);
    QCOMPARE(int(s.radiusCompCode), 0);
    QCOMPARE(s.getCurrentOffset().y, 5.0);
    // A valid active system is only read, never written back.
    QVERIFY(core.setGVariableCalls.isEmpty());
}

void TstKPrgState::invalidActiveSystemIsRepaired_data()
{
    QTest::addColumn<double>("system");
    // 0 and 13 lie just outside the valid range of 1 to 12.
    QTest::newRow("0") << 0.0;
    QTest::newRow("13") << 13.0;
    QTest::newRow("negative") << -2.0;
}

void TstKPrgState::invalidActiveSystemIsRepaired()
{
    QFETCH(double, system);
    FakeCoreBase core;
    ScopedCoreObject scoped(&core);
    core.variables[5220] = system;
    core.variables[5221] = 4.0;
    KPrgState s;
    QCOMPARE(s.coordSystem, 1);
    QCOMPARE(s.prevCoordSystem, 1);
    QCOMPARE(core.variables[5220], 1.0);
    // The repair goes through the setter, once, so the core and the state agree on system 1
    // afterwards.
    QCOMPARE(core.setGVariableCalls.size(), 1);
    QCOMPARE(core.setGVariableCalls.first().first, 5220);
    QCOMPARE(s.getCurrentOffset().x, 4.0);
}

void TstKPrgState::copyKeepsEveryField()
{
    FakeCoreBase core;
    ScopedCoreObject scoped(&core);
    core.variables[5220] = 2;
    KPrgState original;
    // The first argument is the index from 0, the second the axis number: index 4, axis 1 is the y
    // of system 5.
    original.updateOffset(4, 1, 3.25);
    original.setToolCorrectionR(5, 41);
    original.setToolCorrectionZ(6, 44);
    original.setModal(7, 42);
    original.absoluteMask = 0x5;
    original.spindleChanges = 3;
    core.variables[5220] = 5; // a copy reads nothing
    KPrgState copy(&original);
    QCOMPARE(copy.coordSystem, 2);
    QCOMPARE(copy.workOffset[4].y, 3.25);
    QCOMPARE(copy.radiusCompNumber, 5);
    QCOMPARE(int(copy.radiusCompCode), 41);
    QCOMPARE(copy.lengthCompNumber, 6);
    QCOMPARE(int(copy.lengthCompCode), 44);
    QCOMPARE(copy.modal[7], 42.0);
    QCOMPARE(copy.absoluteMask, 0x5);
    QCOMPARE(copy.spindleChanges, 3);

    // A null source makes the constructor read the core, so the 5 stored above shows up only now.
    KPrgState fresh(nullptr);
    QCOMPARE(fresh.coordSystem, 5);
}

void TstKPrgState::setCoordSystemReturnsTheShift()
{
    FakeCoreBase core;
    ScopedCoreObject scoped(&core);
    core.variables[5220] = 1;
    core.variables[5221] = 10.0;
    core.variables[5222] = 20.0;
    core.variables[5241] = 15.0;
    core.variables[5242] = 18.0;
    core.variables[5243] = -1.0;
    KPrgState s;
    // The shift is the new offset minus the old one: (15 - 10, 18 - 20, -1 - 0) = (5, -2, -1).
    const ZelXPoint shift = s.setCoordSystem(2);
    QCOMPARE(shift, ZelXPoint(5.0, -2.0, -1.0));
    QCOMPARE(s.coordSystem, 2);
    QCOMPARE(s.prevCoordSystem, 1);
    // getSystemOffset works out the same difference from prevCoordSystem and coordSystem, so it
    // repeats the last shift.
    QCOMPARE(s.getSystemOffset(), shift);
    QCOMPARE(s.getCurrentOffset(), ZelXPoint(15.0, 18.0, -1.0));

    // An invalid number selects system 1 and says so in G-variable 5220.
    const ZelXPoint back = s.setCoordSystem(0);
    QCOMPARE(back, ZelXPoint(-5.0, 2.0, 1.0));
    QCOMPARE(s.coordSystem, 1);
    QCOMPARE(core.variables[5220], 1.0);
}

void TstKPrgState::setCoordSystemClearsUnconfiguredAxes()
{
    FakeCoreBase core;
    ScopedCoreObject scoped(&core);
    core.axesMask = 0x3; // x, y
    core.variables[5220] = 1;
    core.variables[5263] = 4.0;   // G56 z, not configured
    core.variables[5261] = 2.0;   // G56 x
    core.variables[5423] = -50.0; // soft limit min z: system 11 would lie here
    KPrgState s;
    s.setCoordSystem(3);
    // Selecting a system zeroes its variables for axes outside the mask: z is bit 2, not in 0x3,
    // while x in 5261 is kept.
    QCOMPARE(core.variables[5263], 0.0);
    QCOMPARE(core.variables[5261], 2.0);
    // Those are plain stores: no side effects.
    QVERIFY(core.setGVariableCalls.isEmpty());

    // The offset formula would put z of system 11 at 5221 + 200 + 2 = 5423, which belongs to a
    // soft limit. Clearing must therefore skip systems above 10.
    s.setCoordSystem(11);
    QCOMPARE(s.coordSystem, 11);
    QCOMPARE(core.variables[5423], -50.0);

    // While configPush is set nothing is cleared, so z of system 4 (5283) survives although z is
    // not configured.
    core.configPush = true;
    core.variables[5283] = 4.0;
    s.setCoordSystem(4);
    QCOMPARE(core.variables[5283], 4.0);
}

void TstKPrgState::invalidSystemsAndOffsets()
{
    FakeCoreBase core;
    ScopedCoreObject scoped(&core);
    core.variables[5220] = 1;
    KPrgState s;

    // The expected message has to be announced before the call that prints it; QTest fails the
    // test if it never comes.
    QTest::ignoreMessage(QtDebugMsg,
                         QRegularExpression("^ERROR:::KPrgState::updateOffset\\(uint32_t"));
    // Index 12 is one past the last system, and no entry may change.
    s.updateOffset(12, 0, 1.0);
    for (const ZelXPoint &offset : s.workOffset)
        QCOMPARE(offset, ZelXPoint());

    ZelXPoint p(1.0, 2.0, 3.0);
    p.w = 9.0;
    // 0x105 sets bits 0, 2 and 8. Bit 8 would stand for w, and y stays 0 because bit 1 is clear.
    s.updateOffset(11, 0x105, &p); // x and z; w is never taken from a mask
    QCOMPARE(s.workOffset[11], ZelXPoint(1.0, 0.0, 3.0));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^ERROR:::KPrgState::update_Offset\\(\\)"));
    s.updateOffset(12, 0x1, &p);

    s.updateOffset(8, 2.5); // w of the active system
    QCOMPARE(s.workOffset[0].w, 2.5);

    // The overload without a system number uses coordSystem, so an invalid one makes it report and
    // store nothing.
    s.coordSystem = 0;
    QTest::ignoreMessage(QtDebugMsg,
                         QRegularExpression("^ERROR:::KPrgState::updateOffset\\(uint16_t"));
    s.updateOffset(0, 1.0);
    QCOMPARE(s.workOffset[0].x, 0.0);

    // getSystemOffset repairs without writing, getCurrentOffset writes 5220.
    s.prevCoordSystem = 40;
    s.workOffset[0].x = 3.0;
    // Both numbers, 0 and 40, fall back to 1. The shift is then system 1 minus itself, which is
    // zero although its x is 3.
    QCOMPARE(s.getSystemOffset(), ZelXPoint());
    QCOMPARE(s.coordSystem, 1);
    QCOMPARE(s.prevCoordSystem, 1);
    QVERIFY(core.setGVariableCalls.isEmpty());
    s.coordSystem = 13;
    QCOMPARE(s.getCurrentOffset().x, 3.0);
    QCOMPARE(core.setGVariableCalls.size(), 1);
}

void TstKPrgState::withoutCoreObject()
{
    ScopedCoreObject none(nullptr);
    // With no core to read, the state falls back to system 1, tool 0 and zero offsets, so changing
    // systems shifts nothing.
    KPrgState s;
    QCOMPARE(s.coordSystem, 1);
    QCOMPARE(s.toolNumber, 0);
    QCOMPARE(s.setCoordSystem(2), ZelXPoint());
}

ZEL_TEST(TstKPrgState)
#include "tst_kprgstate.moc"
