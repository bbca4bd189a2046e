// Work offsets written by G10 L2: the coordinate-state snapshots and the variables of the
// axes a block does not name.
#include "programrig.h"

#include <nc/kprgstate.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>

class TstCProgramOffsets : public QObject
{
    Q_OBJECT

private slots:
    void namedAxesOnly();
    void latheDiameter();
    void refusedSystemChangesNothing();
};

void TstCProgramOffsets::namedAxesOnly()
{
    ProgramRig rig;
    // System 2 holds (1, 2, 3) in the core object and in the parser.
    for (int n = 0; n < 3; ++n) {
        rig.core.variables[5241 + n] = n + 1;
        rig.parser.setVariable(5241 + n, n + 1);
    }
    QCOMPARE(rig.run({"G1 X7 Y8 Z9 F100", "G10 L2 P2 X5"}), 0);
    const KPrgState *now = rig.parser.cmdState.prgState;
    QVERIFY(now);
    QCOMPARE(now->workOffset[1].x, 5.0);
    QCOMPARE(now->workOffset[1].y, 2.0);
    QCOMPARE(now->workOffset[1].z, 3.0);
    QCOMPARE(rig.var(5241), 5.0);
    QCOMPARE(rig.var(5242), 2.0);
    QCOMPARE(rig.var(5243), 3.0);
    // The G10 record keeps the snapshot from before the change.
    QCOMPARE(rig.codes(), QStringLiteral("90 201"));
    QCOMPARE(rig.records[1]->state.prgState->workOffset[1].x, 1.0);
}

void TstCProgramOffsets::latheDiameter()
{
    ProgramRig rig;
    rig.core.machine = 1;
    rig.core.xDiameter = true;
    QCOMPARE(rig.run({"G10 L2 P1 X10 Z4"}), 0);
    QCOMPARE(rig.var(5221), 5.0);
    QCOMPARE(rig.var(5223), 4.0);
    QCOMPARE(rig.parser.cmdState.prgState->workOffset[0].x, 5.0);
}

void TstCProgramOffsets::refusedSystemChangesNothing()
{
    MessageCollector messages;
    ProgramRig rig;
    const KPrgState *before = nullptr;
    QCOMPARE(rig.run({"G10 L2 X5", "G10 L2 P0 X5"}), 0);
    before = rig.parser.cmdState.prgState;
    QCOMPARE(rig.codes(), QString());
    QCOMPARE(messages.texts(), (QStringList{"G10-L2: Error: Wrong P-range (1...9): 0",
                                            "G10-L2: Error: Wrong P-range (1...9): 0"}));
    for (int s = 0; s < KPrgState::SystemCount; ++s)
        QCOMPARE(before->workOffset[s].x, 0.0);
}

ZEL_TEST(TstCProgramOffsets)
#include "tst_cprogramoffsets.moc"
