#include "programrig.h"
#include <core/qcmdrec.h>
#include <nc/cprogram.h>
#include <nc/kprgstate.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>

namespace
{

// Feed of a lathe piece in surface-speed mode: surface speed 200 m/min at radius x (mm), the
// spindle turning twice as fast as the radius gives (no diameter programming), 0.1 mm per turn.
double surfaceFeed(double x)
{
    return 200.0 * 1000.0 / (2.0 * M_PI * x) * 2.0 * 0.1;
}

} // namespace

// The block interpretation beyond the golden cases: the lathe surface-speed split, the
// on-the-fly code, the state a refused arc leaves, the bounds of arc chords and lathe pieces,
// the tool word and the camera preprocessor.
class TstCProgramBlocks : public QObject
{
    Q_OBJECT

private slots:
    void latheSurfaceSpeedSplit();
    void latheSplitAcrossTheSpindleAxis();
    void latheRapidTowardsTheAxisInSurfaceSpeedMode();
    void flyCodeGoesWithTheNextFeedMove();
    void refusedArcLeavesTheCurrentPoint();
    void arcEndOnItsCircle_data();
    void arcEndOnItsCircle();
    void wideArcOfHugeRadiusHasBoundedChords();
    void toolWord();
    void cameraPreprocessorHoldsTheCameraHeight();
    void spindleWordOnALatheInSurfaceSpeedMode();
    void valueBeyondItsRecordField_data();
    void valueBeyondItsRecordField();
};

void TstCProgramBlocks::latheSurfaceSpeedSplit()
{
    ProgramRig rig;
    rig.core.machine = 1;
    QCOMPARE(rig.run({"G0X20Z0", "G96S200D5000G95", "G1X100F0.1"}), 0);
    // Rapid, the G96 record, then 80 pieces: |100 - 20| / 100 = 0.8, 0.8 / 0.01 = 80.
    QCOMPARE(rig.records.size(), 2 + 80);
    QCOMPARE(rig.records[1]->code, qint32(QCmdRec::CodeGCode));
    QCOMPARE(rig.records[1]->techValue, 5000.0);
    ZelXPoint previous(20, 0, 0);
    for (int k = 1; k <= 80; ++k) {
        const QCmdRec *piece = rig.records[1 + k];
        QCOMPARE(piece->code, qint32(QCmdRec::CodeLine));
        QCOMPARE(piece->start, previous);
        QVERIFY(std::fabs(piece->end.x - (20.0 + k)) < 1e-9);
        previous = piece->end;
    }
    QCOMPARE(rig.records.last()->end, ZelXPoint(100, 0, 0));
    // Each piece runs at the feed of its end radius; the last one keeps that of X99.
    QVERIFY(std::fabs(rig.records[2]->state.feed - 303.152273) < 1e-5);
    QVERIFY(std::fabs(surfaceFeed(21) - 303.152273) < 1e-5);
    QVERIFY(std::fabs(rig.records.last()->state.feed - 64.305028) < 1e-5);
    QCOMPARE(rig.parser.currentPoint, ZelXPoint(100, 0, 0));
}

void TstCProgramBlocks::latheSplitAcrossTheSpindleAxis()
{
    // A move that ends on the axis has no largest radius to split by: one line, no hang.
    ProgramRig rig;
    rig.core.machine = 1;
    QCOMPARE(rig.run({"G96S200D5000G95", "G1X-10F0.1"}), 0);
    QCOMPARE(rig.codes(), QStringLiteral("201 90"));
    QCOMPARE(rig.records.last()->end.x, -10.0);
}

void TstCProgramBlocks::latheRapidTowardsTheAxisInSurfaceSpeedMode()
{
    ProgramRig rig;
    rig.core.machine = 1;
    QCOMPARE(rig.run({"G0X100", "G96S200D5000", "G0X10", "G0X50"}), 0);
    // Only the rapid towards the axis is followed by the cutting-on record at the new point.
    QCOMPARE(rig.codes(), QStringLiteral("89 201 89 200 89"));
    const QCmdRec *tech = rig.records[3];
    QCOMPARE(tech->techCode, 0.0); // no cutting-on code selected
    QCOMPARE(tech->techValue, 200.0);
    QCOMPARE(tech->start, ZelXPoint(10, 0, 0));
}

void TstCProgramBlocks::flyCodeGoesWithTheNextFeedMove()
{
    ProgramRig rig;
    rig.parser.initParser(false);
    // As M65 P300 leaves it.
    rig.parser.cmdState.flyCode = 65;
    rig.parser.flyValue = 300;
    QStringList lines = {"G0X5", "G1X10F100", "X20"};
    rig.list.load(&lines);
    rig.parser.loadSubList(&rig.list);
    QCOMPARE(rig.parser.MakeProgram(&rig.list, false), 0);
    QCOMPARE(rig.codes(), QStringLiteral("89 90 90"));
    QCOMPARE(rig.records[0]->techValue, 0.0);
    QCOMPARE(rig.records[1]->techValue, 300.0);
    QCOMPARE(rig.records[2]->techValue, 0.0);
    QCOMPARE(int(rig.parser.cmdState.flyCode), 0);
}

void TstCProgramBlocks::arcEndOnItsCircle_data()
{
    QTest::addColumn<int>("inch");
    QTest::addColumn<QString>("arc");
    QTest::addColumn<bool>("accepted");
    // From the origin; radii of start and end in brackets.
    QTest::newRow("end on the circle (5, 5)") << 0 << "G2 X10 Y0 I5 J0" << true;
    QTest::newRow("end off the circle (4, 6)") << 0 << "G2 X10 Y0 I4 J0" << false;
    QTest::newRow("rounding of the post-processor (5.02, 4.98)") << 0 << "G2 X10 Y0 I5.02" << true;
    QTest::newRow("0.06 over 5, beyond both bounds") << 0 << "G2 X10 Y0 I5.03" << false;
    // 0.06 differ on a radius of 1000: within 0.1 % of the radius.
    QTest::newRow("0.06 over 1000") << 0 << "G2 X2000 Y0 I1000.03" << true;
    QTest::newRow("no centre at all (0, 10)") << 0 << "G2 X10 Y0" << false;
    QTest::newRow("helix") << 0 << "G2 X10 Y0 Z-5 I5 J0" << true;
    QTest::newRow("full circle") << 0 << "G2 I5 J0" << true;
    // On an inch machine the bound is 0.002 in: (1.0015, 0.9985) and (1.0015, 0.9955).
    QTest::newRow("inch, 0.003 over 1") << 1 << "G2 X2 Y0 I1.0015" << false;
    QTest::newRow("inch, 0.0015 over 1") << 1 << "G2 X2 Y0 I1.00075" << true;
}

void TstCProgramBlocks::arcEndOnItsCircle()
{
    QFETCH(int, inch);
    QFETCH(QString, arc);
    QFETCH(bool, accepted);
    ProgramRig rig;
    rig.core.inch = inch;
    MessageCollector messages;
    const QString first = inch ? QStringLiteral("G20 G90 G17 G1 X0 Y0 F100")
                               : QStringLiteral("G21 G90 G17 G1 X0 Y0 F100");
    const int result = rig.run({first, arc, "G1 X0 Y0"});
    QCOMPARE(result, accepted ? 0 : int(CProgram::ArcNotBuilt));
    const QStringList refused = messages.texts().filter(
        QStringLiteral("Error in I/J-based Arc(1): End point not on the circle"));
    QCOMPARE(refused.size(), accepted ? 0 : 1);
    if (!accepted)
        QVERIFY2(refused.first().endsWith(arc), qPrintable(refused.first()));
}

void TstCProgramBlocks::refusedArcLeavesTheCurrentPoint()
{
    // With the Z of the moves fixed by G-variables 7450 and 7453 the move changes the current
    // Z first; a refused arc must not leave that change behind.
    ProgramRig rig;
    rig.core.variables[7453] = 1;
    rig.core.variables[7450] = 40;
    MessageCollector messages;
    rig.parser.initParser(false);
    rig.parser.cprog = &rig.records;
    rig.parser.currentPoint = ZelXPoint(0, 0, 3);
    int index = 0;
    QCOMPARE(rig.parser.MakeLine(QStringLiteral("G2X10Y0R4"), index), int(CProgram::ArcNotBuilt));
    QCOMPARE(rig.parser.currentPoint, ZelXPoint(0, 0, 3));
    QVERIFY(rig.records.isEmpty());
    QCOMPARE(messages.texts().size(), 2);

    QCOMPARE(rig.parser.MakeLine(QStringLiteral("G1X1"), index), -1);
    QCOMPARE(rig.records.size(), 1);
    QCOMPARE(rig.records[0]->start, ZelXPoint(0, 0, 20));
}

void TstCProgramBlocks::wideArcOfHugeRadiusHasBoundedChords()
{
    // A half circle of R10000 would ask for ten million chords.
    ProgramRig rig;
    QCOMPARE(rig.run({"G90G17G1X0Y0F100", "G2X20000Y0R10000"}), 0);
    QCOMPARE(rig.records.size(), 2 + 5000);
    ZelXPoint previous(0, 0, 0);
    for (int i = 2; i < rig.records.size(); ++i) {
        const QCmdRec *chord = rig.records[i];
        QCOMPARE(chord->code, qint32(QCmdRec::CodeLine));
        QCOMPARE(chord->start, previous);
        previous = chord->end;
    }
    QCOMPARE(previous, ZelXPoint(20000, 0, 0));
    // The middle chord point lies on the circle about (10000, 0).
    const ZelXPoint mid = rig.records[2 + 2500]->start;
    QVERIFY(std::fabs(std::hypot(mid.x - 10000.0, mid.y) - 10000.0) < 1e-6);
}

void TstCProgramBlocks::toolWord()
{
    ProgramRig rig;
    QCOMPARE(rig.run({"T5"}), 0);
    QCOMPARE(int(rig.parser.cmdState.tool), 5);

    // With the "m6" option the T words are not read at all.
    rig.core.m6 = 1;
    rig.parser.cmdState.tool = 2;
    int index = 0;
    QCOMPARE(rig.parser.MakeLine(QStringLiteral("T7X1"), index), -1);
    QCOMPARE(int(rig.parser.cmdState.tool), 2);
    QCOMPARE(int(rig.parser.cmd.isMask('T')), 0);
    QCOMPARE(rig.records.last()->end.x, 1.0);
}

void TstCProgramBlocks::cameraPreprocessorHoldsTheCameraHeight()
{
    ProgramRig rig;
    rig.core.camera = true;
    QCOMPARE(rig.run({"G1X1Z19.95F100", "G1Z19.9504", "G1Z5"}), 0);
    // The state record once, then the camera record for each camera-height word; the Z words
    // go, X stays; Z5 is a plain move.
    QCOMPARE(rig.codes(), QStringLiteral("200 200 90 200 90"));
    QCOMPARE(rig.records[0]->techCode, 2397.0);
    QCOMPARE(rig.records[1]->techCode, 2399.0);
    QCOMPARE(rig.records[2]->end, ZelXPoint(1, 0, 0));
    QCOMPARE(rig.records[3]->techCode, 2399.0);
    QCOMPARE(rig.records[4]->end, ZelXPoint(1, 0, 5));
    QVERIFY(rig.parser.cameraStateSent);
}

void TstCProgramBlocks::spindleWordOnALatheInSurfaceSpeedMode()
{
    ProgramRig rig;
    rig.core.machine = 1;
    QCOMPARE(rig.run({"G96S200D3000", "S180", "G97S900"}), 0);
    // S alone in G96 repeats the spindle limit record; G97 gives its two records.
    QCOMPARE(rig.codes(), QStringLiteral("201 201 201 200"));
    QCOMPARE(rig.records[1]->techCode, 96.0);
    QCOMPARE(rig.records[1]->techValue, 3000.0);
    QCOMPARE(rig.records[2]->techCode, 97.0);
    QCOMPARE(rig.records[2]->techValue, 900.0);
    QCOMPARE(rig.parser.spindleS, 900.0);
}

void TstCProgramBlocks::valueBeyondItsRecordField_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("range");
    const QString field = QStringLiteral("-32768 to 32767");
    // P70936 in 16 bits is 5400: the record would change the tool the parse never changed.
    QTest::newRow("G10 P above 16 bits") << "G10 L80 P70936 Q3"
                                         << "P70936" << field;
    QTest::newRow("G10 P below 16 bits") << "G10 L2 P-32769 X1"
                                         << "P-32769" << field;
    QTest::newRow("G10 L above 16 bits") << "G10 L65616 P5400 Q3"
                                         << "L65616" << field;
    QTest::newRow("G10 L below 16 bits") << "G10 L-40000 P1"
                                         << "L-40000" << field;
    QTest::newRow("G10 L80 P past the variables") << "G10 L80 P16000 Q3"
                                                  << "P16000"
                                                  << "0 to 15999";
    QTest::newRow("G10 L80 P rounding past the variables") << "G10 L80 P15999.5 Q3"
                                                           << "P15999.5"
                                                           << "0 to 15999";
    QTest::newRow("G10 L81 P before the variables") << "G10 L81 P-1 Q3"
                                                    << "P-1"
                                                    << "0 to 15999";
    // 2000 + M is the code of the record and of the cutting lists.
    const QString mRange = QStringLiteral("-2147483648 to 2147481647");
    QTest::newRow("M code past an int") << "M2147481648"
                                        << "M2147481648" << mRange;
    QTest::newRow("largest M") << "M2147483647"
                               << "M2147483647" << mRange;
    QTest::newRow("M below an int") << "M-2147483649"
                                    << "M-2147483649" << mRange;
}

void TstCProgramBlocks::valueBeyondItsRecordField()
{
    // The line stops with a message naming the line and the value, and makes no record: the
    // parse and its records never disagree.
    QFETCH(QString, line);
    QFETCH(QString, word);
    QFETCH(QString, range);
    ProgramRig rig;
    MessageCollector messages;
    QCOMPARE(rig.run({"G1 X1 F100", line, "G1 X2"}), int(CProgram::ValueOutOfRange));
    QCOMPARE(messages.texts(),
             QStringList{"Error in EIA codes: line (1) " + word +
                         " outside the range of its record field (" + range + "): " + line});
    QCOMPARE(rig.codes(), QStringLiteral("90"));
    QCOMPARE(rig.parser.lineIndex, 1);
    QCOMPARE(rig.var(5400), 0.0);
    QCOMPARE(rig.var(15999), 0.0);
    QCOMPARE(int(rig.parser.cmdState.prgState->toolNumber), 0);
}

ZEL_TEST(TstCProgramBlocks)
#include "tst_cprogramblocks.moc"
