// Programs machinists write most, run through the parser, the interpreter thread and the
// compiler thread, their blocks drained as the board takes them and replayed step by step on
// the interpolator model: where the machine goes, how far it cuts and how long it takes.
#include "pathprograms.h"
#include "pathrig.h"

#include <support/circlereach.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>

Q_DECLARE_METATYPE(QStringList)
Q_DECLARE_METATYPE(PathProgram)

namespace
{

// Two steps of 1000 steps per unit.
constexpr double EndTolerance = 0.002;

// The bolt circle: six holes of radius 3 on a circle of radius 20 about (50, 50), each cut as
// one counter-clockwise full circle from its rightmost point, rapids between them.
QVector<QPointF> boltHoles()
{
    QVector<QPointF> holes;
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3;
        holes << QPointF(50 + 20 * std::cos(a), 50 + 20 * std::sin(a));
    }
    return holes;
}

QStringList boltCircle()
{
    QStringList program{"G21 G90 G17 F1000"};
    for (const QPointF &c : boltHoles()) {
        const QString x = QString::number(c.x() + 3, 'f', 4);
        const QString y = QString::number(c.y(), 'f', 4);
        program << QStringLiteral("G0 X%1 Y%2").arg(x, y)
                << QStringLiteral("G3 X%1 Y%2 I-3 J0").arg(x, y);
    }
    program << "M2";
    return program;
}

double helixTurn(double radius, double rise, double turns = 1.0)
{
    return std::hypot(2 * M_PI * radius * turns, rise);
}

// The index of the last line of the program that moves the machine.
int lastMoveLine(const QStringList &program)
{
    for (int i = program.size() - 1; i >= 0; --i)
        if (program[i].contains(QRegularExpression(QStringLiteral("[XYZ]-?[0-9]"))))
            return i;
    return -1;
}

// The time the blocks of program line `line` take on the board, seconds.
double lineTime(const QVector<DrainedBlock> &blocks, int line)
{
    double steps = 0;
    for (const DrainedBlock &b : blocks) {
        if (b.srcLine != line || !b.feedMove())
            continue;
        steps += quint16(quint8(b.bytes[7]) | (quint8(b.bytes[8]) << 8));
    }
    return steps * PathRig::StepPeriod;
}

int blocksOfLine(const QVector<DrainedBlock> &blocks, int line, int type)
{
    int n = 0;
    for (const DrainedBlock &b : blocks)
        if (b.srcLine == line && b.type() == type)
            ++n;
    return n;
}

} // namespace

class TstMotionPath : public QObject
{
    Q_OBJECT

private slots:
    void runsAsProgrammed_data();
    void runsAsProgrammed();
    void boltCircleCutsEveryHole();
    void moveOfTooManyBlocksStopsTheRun();
    void keepsTheMachineLimits_data();
    void tipsKeepTheMachineLimits_data();
    void tipsKeepTheMachineLimits();
    void keepsTheMachineLimits();
    void newSeedsKeepTheMachineLimits();

private:
    void runChecked(PathRig &rig, const QStringList &program, const QVector<double> &end,
                    double feedLength);
};

void TstMotionPath::runChecked(PathRig &rig, const QStringList &program,
                               const QVector<double> &end, double feedLength)
{
    MessageCollector messages;
    QVERIFY(rig.run(program));
    QVERIFY(rig.compiler.programEnded());
    QCOMPARE(criticalCompilerStop(), 0);
    for (const MessageCollector::Message &m : messages.messages())
        QVERIFY2(m.level < 1, qPrintable(m.text));

    const QString where = QStringLiteral("at %1 %2 %3")
                              .arg(rig.replay.position(0))
                              .arg(rig.replay.position(1))
                              .arg(rig.replay.position(2));
    for (int axis = 0; axis < 3; ++axis)
        QVERIFY2(std::fabs(rig.replay.position(axis) - end[axis]) <= EndTolerance,
                 qPrintable(where));
    const double cut = rig.replay.feedLength();
    QVERIFY2(std::fabs(cut - feedLength) <= 0.005 * feedLength,
             qPrintable(QStringLiteral("cut %1 mm of %2").arg(cut).arg(feedLength)));

    const int last = lastMoveLine(program);
    for (const DrainedBlock &b : rig.blocks)
        if (b.feedMove() || b.type() == CadrRapid)
            QVERIFY2(b.srcLine <= last, qPrintable(QStringLiteral("a move of line %1 after line %2")
                                                       .arg(b.srcLine)
                                                       .arg(last)));
}

void TstMotionPath::runsAsProgrammed_data()
{
    QTest::addColumn<QStringList>("program");
    QTest::addColumn<QVector<double>>("end");
    QTest::addColumn<double>("feedLength");
    QTest::addColumn<double>("closingDistance");

    struct Program {
        QByteArray name;
        QStringList text;
        QVector<double> end;
        double feedLength;
    };
    const double circle = 2 * M_PI * 10;
    const double plunge = std::sqrt(10 * 10 + 6 * 6);
    const QPointF lastHole = boltHoles().last();
    const QVector<Program> programs = {
        {"full circle G3",
         {"G21 G90 G17 F1000", "G1 X10 Y0", "G3 X10 Y0 I-10 J0", "M2"},
         {10, 0, 0},
         10 + circle},
        {"full circle G2",
         {"G21 G90 G17 F1000", "G1 X10 Y0", "G2 X10 Y0 I-10 J0", "M2"},
         {10, 0, 0},
         10 + circle},
        {"full circle after a rapid, its feed on the arc",
         {"G21 G90 G17", "G0 X10 Y0", "G2 X10 Y0 I-10 J0 F3000", "M2"},
         {10, 0, 0},
         circle},
        {"full circle as two halves",
         {"G21 G90 G17 F1000", "G1 X10 Y0", "G3 X-10 Y0 I-10 J0", "G3 X10 Y0 I10 J0", "M2"},
         {10, 0, 0},
         10 + circle},
        {"bolt circle", boltCircle(), {lastHole.x() + 3, lastHole.y(), 0}, 6 * 2 * M_PI * 3},
        {"one-turn helix",
         {"G21 G90 G17 F100", "G1 X10 Y0 Z-6", "G3 X10 Y0 Z-3.5 I-10 J0", "M30"},
         {10, 0, -3.5},
         plunge + helixTurn(10, 2.5)},
        {"one-turn helix rising 1 mm",
         {"G21 G90 G17 F100", "G1 X10 Y0 Z-6", "G3 X10 Y0 Z-5 I-10 J0", "M30"},
         {10, 0, -5},
         plunge + helixTurn(10, 1)},
        {"two turns as two helix blocks",
         {"G21 G90 G17 F1000", "G1 X10 Y0 Z-6", "G3 X10 Y0 Z-3.5 I-10 J0",
          "G3 X10 Y0 Z-1 I-10 J0", "M30"},
         {10, 0, -1},
         plunge + 2 * helixTurn(10, 2.5)},
        {"three-quarter helix",
         {"G21 G90 G17 F1000", "G1 X10 Y0 Z-6", "G3 X0 Y-10 Z-4.125 I-10 J0", "M30"},
         {0, -10, -4.125},
         plunge + helixTurn(10, 1.875, 0.75)},
        {"F on a rapid block", {"G21 G90", "G0 X1 F600", "G1 X11", "M2"}, {11, 0, 0}, 10.0},
    };
    // Each program twice: with the G-code settings' closing distance, by which the parser cuts
    // a closed circle into thirds, and with a closing distance of 0, as the core object holds
    // it until its settings are read, which leaves every circle one record.
    for (const Program &p : programs) {
        QTest::newRow(p.name + " (cut by the parser)")
            << p.text << p.end << p.feedLength << 0.00001;
        QTest::newRow(p.name + " (one record)") << p.text << p.end << p.feedLength << 0.0;
    }
}

void TstMotionPath::runsAsProgrammed()
{
    QFETCH(QStringList, program);
    QFETCH(QVector<double>, end);
    QFETCH(double, feedLength);
    QFETCH(double, closingDistance);
    PathRig rig(1000.0);
    rig.core.circleTolerance = closingDistance;
    runChecked(rig, program, end, feedLength);
    if (QTest::currentTestFailed())
        return;

    if (QByteArray(QTest::currentDataTag()).startsWith("one-turn helix")) {
        // Cut by its sweep into pieces of about a quarter turn, and by its 37.7 s at 100
        // mm/min into pieces of at most 60,000 cycles (4.86 s): a handful, not millions.
        const int arcs = blocksOfLine(rig.blocks, 2, CadrArc) +
                         blocksOfLine(rig.blocks, 2, CadrWideArc);
        QVERIFY2(arcs >= 5 && arcs <= 16, qPrintable(QString::number(arcs)));
    }
    if (QByteArray(QTest::currentDataTag()).startsWith("F on a rapid block")) {
        // 10 mm at the 600 mm/min of the rapid's F word: 1.0 s, and 0.015 s more for the
        // ramps (up over the minimum acceleration time of 0.0207 s, down at 1000 mm/s^2); at
        // the 1000 mm/min default it would take 0.6 s.
        const double t = lineTime(rig.blocks, 2);
        QVERIFY2(std::fabs(t - 1.0) <= 0.02, qPrintable(QString::number(t)));
    }
}

void TstMotionPath::boltCircleCutsEveryHole()
{
    PathRig rig(1000.0);
    // Every hole one record of a whole turn.
    rig.core.circleTolerance = 0.0;
    const QPointF lastHole = boltHoles().last();
    runChecked(rig, boltCircle(), {lastHole.x() + 3, lastHole.y(), 0}, 6 * 2 * M_PI * 3);
    if (QTest::currentTestFailed())
        return;
    // Every hole is cut round: the feed moves reach its centre +- 3 on X and on Y.
    QVector<QPointF> path;
    for (const BlockReplay::Sample &s : rig.replay.samples())
        if (!s.jump)
            path << QPointF(s.axis[0], s.axis[1]);
    for (const QPointF &c : boltHoles()) {
        const QString missed = circleNotReached(path, c, 3, 0.01);
        QVERIFY2(missed.isEmpty(), qPrintable(missed));
    }
}

void TstMotionPath::moveOfTooManyBlocksStopsTheRun()
{
    // 10 m at 1 mm/min lasts 600,000 s: some 123,000 blocks of 60,000 cycles, more than a
    // pass of the work list holds. The run stops at that line and sends nothing of it.
    InterpreterRig rig;
    rig.core.setAcceleration(0, 1000.0);
    MessageCollector messages;
    QStringList program{"G21 G90 G17", "G1 X10 F1000", "G1 X10010 F1", "G1 X0 F1000", "M2"};
    rig.job.loadStringList(program);
    rig.interpreter->start();
    QTRY_VERIFY(rig.interpreter->isFinished());
    const QVector<QueuedRecord> queued = takeQueued();
    for (const QueuedRecord &q : queued) {
        QVERIFY2(q.srcLine < 2, qPrintable(QString::number(q.srcLine)));
        QVERIFY(q.num != C_program_end);
    }
    QTRY_VERIFY(rig.core.stopProgramCalls.size() == 1);
    QCOMPARE(rig.interpreter->workList.size(), 0);
    QStringList refusals;
    for (const MessageCollector::Message &m : messages.messages())
        if (m.level == 1)
            refusals << m.text;
    QCOMPARE(refusals,
             QStringList{"Line 3: the move would be cut into more than 1024 blocks. "
                         "Program Aborted"});
}

namespace
{

// The programs that once asked more of the machine than its limits allow.
QVector<std::pair<QByteArray, PathProgram>> limitCases()
{
    QVector<std::pair<QByteArray, PathProgram>> cases;
    auto add = [&cases](const char *name, double a) {
        PathProgram p;
        for (double &axis : p.acceleration)
            axis = a;
        cases.append({name, p});
        return &cases.last().second;
    };
    {
        // Braking from a dense chain into small arcs needs more distance than the last
        // records before the arcs hold.
        PathProgram *p = add("0.05 mm chain into tangent R2 arcs, a 50", 50);
        PathWriter w(*p);
        w.line(0.05, 0, 0, 3000);
        for (int i = 2; i <= 1000; ++i)
            w.line(0.05 * i, 0, 0);
        for (int i = 0; i < 20; ++i)
            w.arc(w.x(), w.y() + 2, i % 2 ? -M_PI : M_PI);
        w.end();
    }
    {
        PathProgram *p = add("2000 collinear 0.05 mm lines to the end, a 50", 50);
        PathWriter w(*p);
        w.line(0.05, 0, 0, 3000);
        for (int i = 2; i <= 2000; ++i)
            w.line(0.05 * i, 0, 0);
        w.end();
    }
    {
        PathProgram *p = add("1500 lines of 0.01 mm, a 300", 300);
        PathWriter w(*p);
        w.line(0.01, 0, 0, 3000);
        for (int i = 2; i <= 1500; ++i)
            w.line(0.01 * i, 0, 0);
        w.end();
    }
    {
        PathProgram *p = add("R1 arc between lines at F3000, a 500", 500);
        PathWriter w(*p);
        w.line(10, 0, 0, 3000);
        w.arc(10, 1, M_PI / 2);
        w.line(11, 10, 0);
        w.end();
    }
    for (double feed : {300.0, 3000.0}) {
        PathProgram *p = add(feed < 1000 ? "R0.5 arcs at F300, a 50" : "R0.5 arcs at F3000, a 50",
                             50);
        PathWriter w(*p);
        w.line(5, 0, 0, feed);
        for (int i = 0; i < 4; ++i)
            w.arc(w.x(), w.y() + 0.5, i % 2 ? -M_PI : M_PI);
        w.line(w.x() + 5, w.y(), 0);
        w.end();
    }
    {
        PathProgram *p = add("half circle R30 at F5840, X and Y at 5000 mm/min", 500);
        p->maxSpeed[0] = p->maxSpeed[1] = 5000;
        PathWriter w(*p);
        w.line(30, 0, 0, 5840);
        w.arc(0, 0, M_PI);
        w.end();
    }
    {
        PathProgram *p = add("R2 circle of 0.05 mm lines, a 50", 50);
        PathWriter w(*p);
        w.line(0, 0, 0, 3000);
        const int n = int(2 * M_PI * 2 / 0.05);
        for (int i = 1; i <= n; ++i)
            w.line(2 * std::sin(2 * M_PI * i / n), 2 - 2 * std::cos(2 * M_PI * i / n), 0);
        w.end();
    }
    {
        PathProgram *p = add("line into an arc 9 degrees off its tangent, a 50", 50);
        PathWriter w(*p);
        w.line(10, 0, 0, 3000);
        const double off = 9 * M_PI / 180;
        w.arc(10 - 10 * std::sin(off), 10 * std::cos(off), M_PI / 2);
        w.end();
    }
    {
        PathProgram *p = add("two lines 9 degrees apart, a 50", 50);
        PathWriter w(*p);
        w.line(10, 0, 0, 3000);
        const double off = 9 * M_PI / 180;
        w.line(10 + 10 * std::cos(off), 10 * std::sin(off), 0);
        w.end();
    }
    {
        PathProgram *p = add("helix into a line, a 50", 50);
        PathWriter w(*p);
        w.line(10, 0, 0, 3000);
        w.arc(0, 0, 2 * M_PI, -2);
        w.line(20, 0, -2);
        w.end();
    }
    {
        PathProgram *p = add("rapid over X and Z, X at 500 and Z at 250", 500);
        p->acceleration[2] = 250;
        PathWriter w(*p);
        w.rapid(25.4, 0, 25.4);
        w.line(30, 0, 25.4, 1000);
        w.end();
    }
    // The arc factors "arc-override" gives: the item absent, 0 or 1 (1), not a number (1/3),
    // 4 and 25 (above 20).
    for (double factor : {1.0, 1.0 / 3.0, 0.25, 0.05}) {
        PathProgram *p = add(
            qPrintable(
                QStringLiteral("star tip R0.75 at F5840, arc factor %1").arg(factor, 0, 'f', 4)),
            500);
        p->maxSpeed[0] = p->maxSpeed[1] = 5000;
        p->maxSpeed[2] = 2000;
        p->acceleration[2] = 250;
        p->arcOverride = factor;
        p->text = QStringList{"G21 G90 G17",
                              "G0 X0 Y0",
                              "G1 X16.9922 Y24.7238 F5840",
                              "G2 X18.2284 Y24.7238 I0.6181 J-0.4248",
                              "G1 X35.2206 Y0.0000",
                              "M2"};
        p->end[0] = 35.2206;
    }
    for (const char *feed : {"3000", "5840"}) {
        // The tip of a star: a line, a tangent R0.75 arc turning 111 degrees through the tip,
        // a line; its centripetal limit sqrt(500 * 0.75) is 19.4 mm/s.
        PathProgram *p = add(
            qPrintable(QStringLiteral("star tip R0.75 turning 111 degrees at F%1").arg(feed)), 500);
        p->maxSpeed[0] = p->maxSpeed[1] = 5000;
        p->maxSpeed[2] = 2000;
        p->acceleration[2] = 250;
        p->text = QStringList{"G21 G90 G17",
                              "G0 X0 Y0",
                              QStringLiteral("G1 X16.9922 Y24.7238 F%1").arg(feed),
                              "G2 X18.2284 Y24.7238 I0.6181 J-0.4248",
                              "G1 X35.2206 Y0.0000",
                              "M2"};
        p->end[0] = 35.2206;
    }
    {
        // Two helical arcs whose Z turns round across a 0.23 mm line between them: the jumps
        // at both ends of the line fall within one smoothing time (seed 1157940107).
        PathProgram *p = add("helical arcs turning Z round across a 0.23 mm line", 466);
        p->acceleration[1] = 547;
        p->acceleration[2] = 111;
        p->maxSpeed[0] = 3784;
        p->maxSpeed[1] = 7589;
        p->maxSpeed[2] = 8982;
        p->text = QStringList{"G21 G90 G17",
                              "G0 X-14.6834 Y57.8289 Z-1.7226",
                              "G1 X-15.2381 Y58.0163 Z-1.7226 F2583",
                              "G3 X-17.0833 Y57.3769 Z-1.9723 I-0.5102 J-1.5098",
                              "G1 X-17.2077 Y57.1862 Z-1.9723",
                              "G2 X-20.5936 Y55.7971 Z-1.5548 I-2.7001 J1.7603",
                              "G1 X-22.2464 Y56.1570 Z-1.5548",
                              "M30"};
        p->end[0] = -22.2464;
        p->end[1] = 56.1570;
        p->end[2] = -1.5548;
    }
    for (int variant = 0; variant < 4; ++variant) {
        // Tangent arcs in X/Y whose helical steps lift Z by 0.2 mm and take it back: at each
        // of their junctions Z's velocity turns round (about +3 to -3.3 mm/s at F2000) while
        // the path turns in the plane by little, so the junction keeps its speed only as far
        // as Z can change its own within its acceleration. The mirror runs every G2 as a G3
        // and back. Each is checked over windows of just 10 ms as well, and also on a board
        // without motor smoothing, whose steps the machine feels as they come: there the
        // junction jumps must be planned for no smoothing at all.
        const bool mirrored = variant % 2;
        const bool unsmoothed = variant >= 2;
        const QByteArray name = QByteArray("helical reversals between tangent arcs") +
                                (mirrored ? ", mirrored" : "") +
                                (unsmoothed ? ", no motor smoothing" : "");
        PathProgram *p = add(name.constData(), 500);
        p->extraAccelWindow = 0.010;
        if (unsmoothed)
            p->smoothLevel = 0;
        p->maxSpeed[0] = p->maxSpeed[1] = 5000;
        p->maxSpeed[2] = 2000;
        p->acceleration[2] = 250;
        const QStringList text{"G21 G90 G17",
                               "G0 Z1",
                               "G0 X38.8219 Y-7.0426",
                               "G1 Z-1.0000 F1000",
                               "F2000",
                               "G3 X38.2388 Y-6.2503 I-0.5892 J0.1771",
                               "G2 X37.1217 Y-5.6747 Z-0.8000 I0.0139 J1.3987",
                               "G3 X29.3828 Y-6.4264 Z-1.0000 I-3.6480 J-2.6553",
                               "G2 X28.3988 Y-7.4770 I-2.0923 J0.9736",
                               "G1 X26.7245 Y-8.3938",
                               "G3 X26.3998 Y-13.7219 I1.5147 J-2.7663",
                               "G3 X28.5370 Y-14.3218 Z-0.8000 I1.8929 J2.6364",
                               "G2 X30.5150 Y-14.8304 Z-1.0000 I0.2393 J-3.1701",
                               "G3 X31.9476 Y-15.0873 I1.0190 J1.5599",
                               "G1 X32.9078 Y-14.1577",
                               "G0 Z5",
                               "M2"};
        // The same path mirrored in X: every X and I negated, every G2 a G3 and back.
        const QStringList mirror{"G21 G90 G17",
                                 "G0 Z1",
                                 "G0 X-38.8219 Y-7.0426",
                                 "G1 Z-1.0000 F1000",
                                 "F2000",
                                 "G2 X-38.2388 Y-6.2503 I0.5892 J0.1771",
                                 "G3 X-37.1217 Y-5.6747 Z-0.8000 I-0.0139 J1.3987",
                                 "G2 X-29.3828 Y-6.4264 Z-1.0000 I3.6480 J-2.6553",
                                 "G3 X-28.3988 Y-7.4770 I2.0923 J0.9736",
                                 "G1 X-26.7245 Y-8.3938",
                                 "G2 X-26.3998 Y-13.7219 I-1.5147 J-2.7663",
                                 "G2 X-28.5370 Y-14.3218 Z-0.8000 I-1.8929 J2.6364",
                                 "G3 X-30.5150 Y-14.8304 Z-1.0000 I-0.2393 J-3.1701",
                                 "G2 X-31.9476 Y-15.0873 I-1.0190 J1.5599",
                                 "G1 X-32.9078 Y-14.1577",
                                 "G0 Z5",
                                 "M2"};
        p->text = mirrored ? mirror : text;
        p->end[0] = mirrored ? -32.9078 : 32.9078;
        p->end[1] = -14.1577;
        p->end[2] = 5;
    }
    {
        // Helical arcs of R4 flat enough to run as their chords, the last dropping Z by 0.4 over
        // 0.55 in the plane, between short level lines, Y at 118 mm/s^2 and Z at 204 (seed
        // 3287594216): such an arc becomes a line before it is split and ramps with the
        // acceleration of the axis leading its travel (Z), not with its plane axes', so its
        // junctions must count that ramp beside Z's jump.
        PathProgram *p = add("steep helical arcs run as their chords between short lines", 734);
        p->acceleration[1] = 118;
        p->acceleration[2] = 204;
        p->maxSpeed[0] = 6672;
        p->maxSpeed[1] = 8490;
        p->maxSpeed[2] = 4354;
        p->text = QStringList{"G21 G90 G17",
                              "G0 X-20.4518 Y7.8476 Z-3.7718",
                              "G1 X-20.4636 Y6.5283 Z-3.5914 F2249",
                              "G1 X-20.7591 Y6.0866 Z-3.5914",
                              "G2 X-21.5910 Y5.7315 Z-3.7718 I-0.6883 J0.4605",
                              "G1 X-22.1144 Y5.8236 Z-3.7718",
                              "G3 X-24.1539 Y5.6065 Z-3.3744 I-0.6425 J-3.6514",
                              "G1 X-24.6462 Y5.4063 Z-3.3744",
                              "G2 X-25.1666 Y5.2338 Z-3.7718 I-1.5601 J3.8354",
                              "G1 X-25.6810 Y5.1004 Z-3.7718",
                              "G1 X-27.6810 Y4.6004 Z-3.7718",
                              "M30"};
        p->end[0] = -27.681;
        p->end[1] = 4.6004;
        p->end[2] = -3.7718;
    }
    {
        // A 3 mm line at 150 degrees out of a tangent R1.65 arc into an R100 G2 starting 7
        // degrees clockwise off it (under the exact-stop angle), X at 963 mm/s^2 and Y at 360:
        // Y's speed jumps there by 0.10 of the path speed. Run in under 0.1 s, the line is one
        // even ramp from its start to the junction; planned to reach the junction's 51.8 mm/s
        // early and brake into it, it sped up all the way instead, Y at 198 mm/s^2 beside a jump
        // of 5.3 mm/s, which alone takes some 255 over the smoothing time: Y at 442.
        PathProgram *p = add("short line speeding up as one ramp into a G2 7 degrees off it", 963);
        p->acceleration[1] = 360;
        p->acceleration[2] = 99;
        p->maxSpeed[0] = 5725;
        p->maxSpeed[1] = 8080;
        p->maxSpeed[2] = 4640;
        p->text = QStringList{"G21 G90 G17",
                              "G1 X1.8794 Y0.6840 Z0.0000 F3891",
                              "G3 X2.1401 Y3.6634 Z0.0000 I-0.5643 J1.5505",
                              "G1 X-0.4580 Y5.1634 Z0.0000",
                              "G2 X-21.3714 Y26.5152 Z0.0000 I60.1815 J79.8636 F8730",
                              "G1 X-24.2970 Y30.5699 Z0.0000 F3459",
                              "M30"};
        p->end[0] = -24.297;
        p->end[1] = 30.5699;
    }
    for (double a : {500.0, 50.0}) {
        // Surfacing rows of 0.5 mm lines following a floor that falls by 0.007 mm a point and
        // rises by 0.09 mm about every 14th: at each end of a rise Z turns round while X runs
        // on, the path turning by 11 degrees in space (over the exact-stop angle) and not at all
        // in the plane. The rows are joined by half circles of R1.
        PathProgram *p =
            add(qPrintable(QStringLiteral("surfacing rows whose Z turns round, X and Y at %1, Z "
                                          "at %2")
                               .arg(a)
                               .arg(a / 2)),
                a);
        p->acceleration[2] = a / 2;
        PathWriter w(*p);
        w.line(0, 0, -1.0, 1500);
        for (int row = 0; row < 3; ++row) {
            const int dir = row % 2 == 0 ? 1 : -1;
            const double x0 = w.x();
            for (int k = 1; k <= 50; ++k)
                w.line(x0 + dir * 0.5 * k, w.y(), -1.0 - 0.001 * ((k * 7 + row * 3) % 97));
            if (row < 2)
                w.arc(w.x(), w.y() + 1, dir * M_PI);
        }
        w.end();
    }
    {
        // A plasma part of small arcs and short lines on the factory profile's mill: X and Y
        // at 15000 mm/min and 1000 mm/s^2, Z at 3000 and 500, arcs at the axes' acceleration.
        PathProgram *p = add("small arcs on the factory mill", 1000);
        p->maxSpeed[0] = p->maxSpeed[1] = 15000;
        p->maxSpeed[2] = 3000;
        p->acceleration[2] = 500;
        p->text = QStringList{"G21 G90 G17",      "G0 X10 Y10",
                              "G1 X14 Y10 F4000", "G3 X15 Y11 I0 J1",
                              "G1 X15 Y12.5",     "G2 X16 Y13.5 I1 J0",
                              "G1 X18 Y13.5",     "G3 X18.8 Y14.3 I0 J0.8",
                              "G1 X18.8 Y16",     "G3 X17.3 Y17.5 I-1.5 J0",
                              "G1 X12 Y17.5",     "G3 X10 Y15.5 I0 J-2",
                              "G1 X10 Y10",       "M30"};
        p->end[0] = 10;
        p->end[1] = 10;
    }
    for (double feed : {3000.0, 5000.0}) {
        // Tangent arcs of R0.5 to 5, 1 to 4 mm long, with 0.3 mm lines between them: each G3
        // lifts Z from -1.0 to -0.8 and the G2 after it takes Z back, so Z turns round at
        // every arc's ends.
        PathProgram *p = add(qPrintable(QStringLiteral("helical chain turning Z round at every "
                                                       "arc at F%1")
                                            .arg(feed)),
                             500);
        p->maxSpeed[0] = p->maxSpeed[1] = 5000;
        p->maxSpeed[2] = 2000;
        p->acceleration[2] = 250;
        PathWriter w(*p);
        w.line(0, 0, -1.0, feed);
        double heading = 0;
        w.helicalChain(heading, {0.5, -1.0, 2.0, -5.0, 3.0, -0.5, 1.5, -4.0},
                       {1.0, 2.0, 3.0, 4.0, 2.5, 1.0, 1.5, 3.5},
                       {0.2, -0.2, 0.2, -0.2, 0.2, -0.2, 0.2, -0.2}, 0.3);
        w.line(w.x() + 5 * std::cos(heading), w.y() + 5 * std::sin(heading), w.z());
        w.end();
    }
    for (int mill = 0; mill < 2; ++mill) {
        // S bends of quarter turns (R0.5 then R1.5, R1 and R1, R1.5 then R0.5) between level
        // lines of 0.2 to 1.2 mm at F3000, each quarter stepping Z off the floor by 0.1 to
        // 0.5 mm or back onto it: the steepest, R0.5 falling 0.5, runs 32 degrees to the plane.
        // Where a level line meets such a quarter, X jumps by a sixth of the path speed while
        // the line ramps with all of X's acceleration beside it.
        PathProgram *p =
            add(mill == 0 ? "quarters stepping Z beside level lines, every axis at 1000"
                          : "quarters stepping Z beside level lines, X Y at 500, Z at 250",
                mill == 0 ? 1000 : 500);
        if (mill == 0) {
            for (double &v : p->maxSpeed)
                v = 3000;
        } else {
            p->maxSpeed[0] = p->maxSpeed[1] = 5000;
            p->maxSpeed[2] = 2000;
            p->acceleration[2] = 250;
        }
        PathWriter w(*p);
        const double floorZ = -1.0;
        double hx = 1, hy = 0;
        int step = 0;
        w.line(0, 0, floorZ, 3000);
        auto quarter = [&](bool left, double r) {
            const double nx = left ? -hy : hy, ny = left ? hx : -hx; // toward the centre
            const double dz = w.z() > floorZ ? floorZ - w.z() : 0.1 * (1 + step++ % 5);
            w.arc(w.x() + r * nx, w.y() + r * ny, left ? M_PI / 2 : -M_PI / 2, dz);
            hx = nx;
            hy = ny;
        };
        auto level = [&](double length) {
            w.line(w.x() + hx * length, w.y() + hy * length, w.z());
        };
        for (int bend = 0; bend < 15; ++bend) {
            const double r1 = 0.5 + 0.5 * (bend % 3), r2 = 2.0 - r1;
            level(0.2 + 0.25 * (bend % 5));
            quarter(true, r1);
            quarter(false, r2);
            level(0.2 + 0.25 * ((bend + 2) % 5));
            quarter(false, r2);
            quarter(true, r1);
        }
        level(5);
        w.end();
    }
    return cases;
}

// The seeds CI runs; the label motion-seeds draws new ones.
const unsigned FixedSeeds[] = {1,           2,           3,           5,          8,
                               13,          21,          34,          55,         89,
                               144,         233,         614266029u,  615531238u, 1802305534u,
                               2816546043u, 3526066134u, 3946603728u, 1157940107u, 671414092u,
                               441946132u,  3716529050u, 852707689u,  3525647111u, 603251352u,
                               2404539976u, 2474908686u, 4029461490u, 2051134183u, 3258594876u,
                               4007998704u, 633573078u,  2546898665u, 877921132u,  2466768904u,
                               12120044u,   2633391431u,
                               // Small tangent arcs at low plane accelerations, planned right
                               // at the limit: a tip of R0.39 turning 98 degrees with Y at
                               // 385 mm/s^2, an R1.7 arc between a short line and an R6.6 arc
                               // with Y at 168.
                               3405797828u, 3251133355u,
                               // Steep helical arcs run as their chords beside short lines, Z
                               // at 190 and 204 mm/s^2.
                               3111370513u, 3287594216u,
                               // Helical arcs between short lines at low plane accelerations,
                               // planned again backwards while braking for a later move: X at
                               // 129 and 67 mm/s^2.
                               1662803644u, 245053461u,
                               // Jumps on Y beside a move that takes all of Y's acceleration,
                               // as the axis feels them: a corner between lines with Y at
                               // 756 mm/s^2, and a 0.67 mm line between helical arcs, about
                               // as long as the smoothing time, with Y at 262; and a 0.67 mm
                               // line from a stop, its ramp held by Y at 137 so that it speeds
                               // up all the way into the next line, 4 degrees off it.
                               3297851382u, 142735659u, 577284215u,
                               // A 3.9 mm line speeding Y up with all of its 360 mm/s^2 between
                               // an R1.65 G3 and an R28.5 G2 5 degrees off it, at F8730.
                               2008302072u};

// Runs the program on the path rig and checks every axis against its limits where the machine
// feels them: the mean speed over 5 ms at most 1 % over the axis maximum, the acceleration over
// two windows of 10 ms (longer at low accelerations, see BlockReplay::accelWindow), after the
// motor smoothing, at most 5 % over the axis acceleration; where the program asks, also over
// windows of its own length on every axis.
int lineOf(const PathRig &rig, int sample)
{
    const QVector<BlockReplay::Sample> &samples = rig.replay.samples();
    return sample >= 0 && sample < samples.size() ? samples[sample].srcLine : -1;
}

void checkLimits(const PathProgram &p)
{
    PathRig rig;
    for (int axis = 0; axis < 3; ++axis)
        rig.setAxis(axis, p.acceleration[axis], p.maxSpeed[axis]);
    rig.core.exactStop = p.exactStopDegrees * M_PI / 180;
    rig.core.arcOverride = p.arcOverride;
    if (p.smoothLevel >= 0)
        rig.core.smoothLevel = p.smoothLevel;
    QVERIFY(rig.run(p.text));
    QVERIFY(rig.compiler.programEnded());
    QCOMPARE(criticalCompilerStop(), 0);
    for (int axis = 0; axis < 3; ++axis)
        QVERIFY2(std::fabs(rig.replay.position(axis) - p.end[axis]) <= EndTolerance,
                 qPrintable(QStringLiteral("axis %1 ends at %2, not %3")
                                .arg(axis)
                                .arg(rig.replay.position(axis))
                                .arg(p.end[axis])));
    double windows[3];
    for (int axis = 0; axis < 3; ++axis)
        windows[axis] =
            BlockReplay::accelWindow(1.0 / WorkMode.stepsPerUnit[axis], p.acceleration[axis]);
    // A factor below 1 lets the plane axes (X and Y) take 1/factor of their acceleration on
    // arcs.
    const double planeAllowance = p.arcOverride < 1.0 ? 1.0 / p.arcOverride : 1.0;
    QVector<double> windowSets{0.0};
    if (p.extraAccelWindow > 0.0)
        windowSets << p.extraAccelWindow;
    for (double fixedWindow : windowSets) {
        if (fixedWindow > 0.0)
            for (double &w : windows)
                w = fixedWindow;
        const BlockReplay::Peaks peaks = rig.replay.peaks(1 << rig.core.smoothLevel, windows);
        for (int axis = 0; axis < 3; ++axis) {
            const double vmax = p.maxSpeed[axis] / 60;
            const double amax = p.acceleration[axis] * (axis < 2 ? planeAllowance : 1.0);
            QVERIFY2(peaks.speed[axis] <= 1.01 * vmax,
                     qPrintable(QStringLiteral("axis %1 at %2 units/s, its maximum %3 (sample %4, "
                                               "line %5)")
                                    .arg(axis)
                                    .arg(peaks.speed[axis])
                                    .arg(vmax)
                                    .arg(peaks.speedSample[axis])
                                    .arg(lineOf(rig, peaks.speedSample[axis]))));
            QVERIFY2(peaks.accel[axis] <= 1.05 * amax,
                     qPrintable(QStringLiteral("axis %1 at %2 units/s^2, its limit %3 (sample %4, "
                                               "line %5, window %6 s)")
                                    .arg(axis)
                                    .arg(peaks.accel[axis])
                                    .arg(amax)
                                    .arg(peaks.accelSample[axis])
                                    .arg(lineOf(rig, peaks.accelSample[axis]))
                                    .arg(windows[axis])));
        }
    }
    for (const BlockReplay::Rapid &r : rig.replay.rapids()) {
        for (int axis = 0; axis < 3; ++axis) {
            double v = 0, a = 0;
            r.axisPeaks(axis, v, a);
            QVERIFY2(v <= 1.01 * p.maxSpeed[axis] / 60 && a <= 1.05 * p.acceleration[axis],
                     qPrintable(QStringLiteral("rapid of line %1: axis %2 at %3 units/s and %4 "
                                               "units/s^2")
                                    .arg(r.srcLine)
                                    .arg(axis)
                                    .arg(v)
                                    .arg(a)));
        }
    }
}

} // namespace

void TstMotionPath::keepsTheMachineLimits_data()
{
    QTest::addColumn<PathProgram>("program");
    for (const auto &c : limitCases())
        QTest::newRow(c.first.constData()) << c.second;
    for (unsigned seed : FixedSeeds)
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << randomPathProgram(seed);
}

void TstMotionPath::keepsTheMachineLimits()
{
    QFETCH(PathProgram, program);
    checkLimits(program);
}

void TstMotionPath::tipsKeepTheMachineLimits_data()
{
    QTest::addColumn<PathProgram>("program");
    // Two mills: X and Y at 500 mm/s^2, and X at 1000 with Y at 300; both with X and Y at
    // 5000 mm/min and Z at 2000 mm/min and 250 mm/s^2.
    const double millAccel[2][2] = {{500, 500}, {1000, 300}};
    for (const auto &mill : millAccel)
        for (int degrees : {30, 90, 111, 150})
            for (double feed : {3000.0, 5840.0})
                for (int dir : {2, 3})
                    for (int step = 0; step <= 96; ++step) {
                        const double r = 0.2 + 0.05 * step;
                        PathProgram p;
                        p.acceleration[0] = mill[0];
                        p.acceleration[1] = mill[1];
                        p.acceleration[2] = 250;
                        p.maxSpeed[0] = p.maxSpeed[1] = 5000;
                        p.maxSpeed[2] = 2000;
                        // Pointing up (G2) or down (G3), the lines 12 mm long: long enough to reach
                        // the feed before the tip and to brake into it.
                        const double turn = (dir == 2 ? -1 : 1) * degrees * M_PI / 180;
                        PathWriter w(p);
                        w.tip(-turn / 2, turn, r, 12, feed);
                        w.end();
                        QTest::newRow(
                            qPrintable(QStringLiteral("G%1 R%2 turning %3 at F%4, X %5 Y %6")
                                           .arg(dir)
                                           .arg(r, 0, 'f', 2)
                                           .arg(degrees)
                                           .arg(feed)
                                           .arg(mill[0])
                                           .arg(mill[1])))
                            << p;
                    }
}

void TstMotionPath::tipsKeepTheMachineLimits()
{
    QFETCH(PathProgram, program);
    checkLimits(program);
}

void TstMotionPath::newSeedsKeepTheMachineLimits()
{
    // Random seeds of their own, for the label that CI does not run: ZEL_PATH_SEEDS=n draws
    // n of them and prints each, so that a failure replays as a fixed row.
    const int count = qEnvironmentVariableIntValue("ZEL_PATH_SEEDS");
    if (count <= 0)
        QSKIP("ZEL_PATH_SEEDS is not set");
    std::random_device device;
    for (int i = 0; i < count; ++i) {
        const unsigned seed = device();
        qInfo() << "seed" << seed;
        checkLimits(randomPathProgram(seed));
        if (QTest::currentTestFailed())
            return;
    }
}

ZEL_TEST(TstMotionPath)
#include "tst_motionpath.moc"
