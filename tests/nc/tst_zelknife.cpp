/*
 * Drives ZelKnife over short hand-built record lists and checks what it writes: where the blade is
 * lifted, turned in place or left to turn along the cut, and which C angle the records carry. A
 * fake core supplies the settings, lift height and soft limits, and is built anew for each test. A
 * test changes that core first and then builds a KnifeRun, whose constructor does the whole pass,
 * so later changes would come too late. The last test takes the longer path, from program text
 * through ZelJob. C angles in records are radians, and in axis masks 0x7 covers X, Y and Z while
 * 0x20 is C.
 */
#include <core/qcmdrec.h>
#include <nc/zeljob.h>
#include <nc/zelknife.h>
#include <support/fakecorebase.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>

namespace
{

double deg(double degrees)
{
    return degrees * M_PI / 180.0;
}

// The knife settings and C soft limits a test sets; lift angle 30 degrees, in-place angle 10
// degrees, lift height 5, no glass mode.
class KnifeCore : public FakeCoreBase
{
public:
    KnifeCore()
    {
        // The knife settings hold radians, while the C soft limits set further down are in
        // degrees.
        settings.liftAngle = deg(30);
        settings.inPlaceAngle = deg(10);
        settings.glass = false;
        axisTypes[5] = 5; // C is rotary: its soft limits are given in degrees
    }
    KnifeSettings knifeSettings() const override { return settings; }
    // Type 99 has no lift height; the other types share the one a test can set.
    double tangentKnifeLift(int type) const override { return type == 99 ? 0.0 : lift; }
    int softLimitControlMask() const override { return control; }
    int softLimitMask() const override { return limits; }

    // The overrides above read these fields at each call, so a test can change them through m_core
    // after construction.
    KnifeSettings settings;
    double lift = 5.0;
    // X, Y and Z only: C (0x20) is left out, so turns are unlimited until a test adds it.
    int control = 0x7;
    int limits = 0;
};

// Builds a heap record with both knife flags set, which the knife pass takes up. The mask names X,
// Y and Z only, so a 0x20 seen in the output was added by the knife unless the test set it.
QCmdRec *move(int code, const ZelXPoint &from, const ZelXPoint &to)
{
    QCmdRec *r = new QCmdRec(code);
    r->start = from;
    r->end = to;
    r->axisMask = 0x7;
    r->state.absolute = 1;
    r->state.knifeMode = 1;
    r->state.knifeJob = 1;
    return r;
}

QCmdRec *line(double x0, double y0, double x1, double y1)
{
    return move(QCmdRec::CodeLine, ZelXPoint(x0, y0, 0), ZelXPoint(x1, y1, 0));
}

// A line of `length` from (x, y) in direction `degrees`.
QCmdRec *lineAt(double x, double y, double degrees, double length)
{
    return line(x, y, x + length * std::cos(deg(degrees)), y + length * std::sin(deg(degrees)));
}

// A dir of 1 runs counter-clockwise and -1 clockwise. Equal from and to make a full circle.
QCmdRec *arc(const ZelXPoint &from, const ZelXPoint &to, const ZelXPoint &centre, int dir)
{
    QCmdRec *r = move(QCmdRec::CodeArc, from, to);
    r->center = centre;
    r->arcDir = dir;
    return r;
}

// The mask and positions keep their defaults; only the code and the knife mode are set.
QCmdRec *technology(int code)
{
    QCmdRec *r = new QCmdRec(QCmdRec::CodeTechnology);
    r->techCode = code;
    r->state.knifeMode = 1;
    return r;
}

// Runs the knife over `input` as the job drives it; the output records, owned by the test.
class KnifeRun
{
public:
    explicit KnifeRun(const QVector<QCmdRec *> &input) : job(nullptr, true)
    {
        *job.jobRecords = input;
        // The input must be in the job's list before this call, since an empty list makes the
        // start fail.
        knife.makeKnifeStart(job.jobRecords, &output, &job);
        int blocks = 0;
        // makeKnifeBlock returns false on the call that uses up the input, and that call may still
        // have written records. The cap of 1000 blocks turns a pass that never ends into a failed
        // comparison instead of a hang.
        while (knife.makeKnifeBlock() && ++blocks < 1000) {
        }
    }
    // Frees the written records only; the input stays in the job's list.
    ~KnifeRun() { qDeleteAll(output); }

    QList<int> codes() const
    {
        // Technology records appear by their techCode, so an expected list can mix 2007 with R and
        // L.
        QList<int> out;
        for (const QCmdRec *r : output)
            out << (r->code == QCmdRec::CodeTechnology ? int(r->techCode) : r->code);
        return out;
    }
    const QCmdRec *at(int i) const { return output.at(i); }

    // Declared before the knife, so it is built first and outlives the knife that is bound to it.
    ZelJob job;
    ZelKnife knife{nullptr};
    QVector<QCmdRec *> output;
};

const int R = QCmdRec::CodeRapid;
const int L = QCmdRec::CodeLine;
const int A = QCmdRec::CodeArc;

} // namespace

// Qt Test runs the private slots in order and pairs a slot with its _data function by name, so the
// two must be renamed together.
class TstZelKnife : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startBindsAndEmptiesTheOutput();
    void firstRecordIsLiftedTurnedAndLowered();
    void corners_data();
    void corners();
    void shortMovesMerge();
    void circlesAreNoShortMoves();
    void shortestTurnWithoutLimits();
    void softLimitsKeepTheTurnInTheTravel_data();
    void softLimitsKeepTheTurnInTheTravel();
    void arcTurnsWithItsDirection();
    void lineDrivingCKeepsItsAngle();
    void rapids_data();
    void rapids();
    void liftForms_data();
    void liftForms();
    void programEndEndsThePass();
    void otherRecordsPassWithTheKnifeAngle();
    void jobServesTheKnifeOutput();

private:
    KnifeCore *m_core = nullptr;
    ScopedCoreObject *m_scope = nullptr;
};

// Called before each test and each data row, so settings changed by one row do not reach the next.
void TstZelKnife::init()
{
    m_core = new KnifeCore;
    m_scope = new ScopedCoreObject(m_core);
}

void TstZelKnife::cleanup()
{
    // The scope was made from the core and goes first, in the reverse order of init.
    delete m_scope;
    delete m_core;
}

void TstZelKnife::startBindsAndEmptiesTheOutput()
{
    ZelKnife knife(nullptr);
    QVERIFY(!knife.makeKnifeStart(nullptr, nullptr, nullptr));

    // An empty input deletes nothing.
    QVector<QCmdRec *> input;
    QVector<QCmdRec *> output{new QCmdRec(QCmdRec::CodeLine)};
    ZelJob job(nullptr, true);
    // A refused start leaves the output alone, and the block call after it has nothing to work on.
    QVERIFY(!knife.makeKnifeStart(&input, &output, &job));
    QCOMPARE(output.size(), 1);
    QVERIFY(!knife.makeKnifeBlock());
    QCOMPARE(output.size(), 1);

    input.append(line(0, 0, 10, 0));
    QVERIFY(knife.makeKnifeStart(&input, &output, &job));
    QVERIFY(output.isEmpty());
    QCOMPARE(knife.job, &job);
    // A successful start rewinds the input and forgets the blade angle, which is why the first cut
    // gets a full set-up.
    QCOMPARE(knife.inputIndex, 0);
    QVERIFY(!knife.knifeAngleSet);
    // The single record is used up in this call, so it returns false although it wrote four
    // records: lift, turn, lower and cut.
    QVERIFY(!knife.makeKnifeBlock());
    QCOMPARE(output.size(), 4);
    // This input was never put in the job's list, so the test frees it. Freeing both lists works
    // because the output holds records of its own.
    qDeleteAll(input);
    qDeleteAll(output);
}

void TstZelKnife::firstRecordIsLiftedTurnedAndLowered()
{
    // The blade already points along the first line: it is set up all the same.
    KnifeRun run({line(0, 0, 10, 0)});
    QCOMPARE(run.codes(), (QList<int>{R, R, R, L}));
    const QCmdRec *up = run.at(0);
    QCOMPARE(int(up->axisMask), 0x4);
    QCOMPARE(up->start, ZelXPoint(0, 0, 0));
    QCOMPARE(up->end, ZelXPoint(0, 0, 5));
    const QCmdRec *turn = run.at(1);
    QCOMPARE(int(turn->axisMask), 0x20);
    // The turn starts at the height the lift reached, so the blade is clear of the material while
    // C moves.
    QCOMPARE(turn->start.z, 5.0);
    // QCOMPARE allows doubles a relative error, which shrinks to nothing at zero: this holds for
    // an exact 0 only.
    QCOMPARE(turn->end.c, 0.0);
    const QCmdRec *down = run.at(2);
    QCOMPARE(int(down->axisMask), 0x4);
    QCOMPARE(down->end, ZelXPoint(0, 0, 0));
    const QCmdRec *cut = run.at(3);
    // The cut keeps X, Y and Z and gains C: 0x7 | 0x20 = 0x27.
    QCOMPARE(int(cut->axisMask), 0x27);
    QCOMPARE(cut->start.c, 0.0);
    QCOMPARE(cut->end.c, 0.0);
    // The output is numbered afresh from 0, inserted records included.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(run.at(i)->numNC, i);
}

void TstZelKnife::corners_data()
{
    QTest::addColumn<double>("corner");
    QTest::addColumn<QList<int>>("codes");
    // Lift angle 30, in-place angle 10.
    QTest::newRow("45: lift, turn, lower") << 45.0 << QList<int>{R, R, R, L, R, R, R, L};
    QTest::newRow("20: one turn in place") << 20.0 << QList<int>{R, R, R, L, R, L};
    QTest::newRow("5: along the line") << 5.0 << QList<int>{R, R, R, L, L};
    QTest::newRow("-45: lift, turn, lower") << -45.0 << QList<int>{R, R, R, L, R, R, R, L};
}

// Cuts along X, then turns off by the corner. Records 0 to 2 set the blade up and 3 is the first
// cut, so whatever the corner adds starts at index 4. The size of the corner decides, not its
// sign: -45 is handled like 45.
void TstZelKnife::corners()
{
    QFETCH(double, corner);
    QFETCH(QList<int>, codes);
    KnifeRun run({line(0, 0, 10, 0), lineAt(10, 0, corner, 10)});
    QCOMPARE(run.codes(), codes);
    const QCmdRec *second = run.output.last();
    QCOMPARE(second->end.c, deg(corner));
    if (std::fabs(corner) > 30) {
        QCOMPARE(second->start.c, deg(corner));
        // With a lift the corner adds 4 (lift), 5 (turn) and 6 (lower), and 7 is the second cut.
        QCOMPARE(run.at(5)->start.c, 0.0);
        QCOMPARE(run.at(5)->end.c, deg(corner));
    } else if (std::fabs(corner) > 10) {
        const QCmdRec *turn = run.at(4);
        QCOMPARE(int(turn->axisMask), 0x20);
        // The turn happens at the corner point with Z still at 0, without a lift.
        QCOMPARE(turn->start, ZelXPoint(10, 0, 0));
        QCOMPARE(turn->end.c, deg(corner));
        // After a turn in place the cut's start.c still holds the angle from before the turn, 0,
        // while its end.c holds the 20 degrees.
        QCOMPARE(second->start.c, 0.0);
    } else {
        // The blade turns over the length of the line.
        QCOMPARE(second->start.c, 0.0);
    }
}

void TstZelKnife::shortMovesMerge()
{
    {
        // The 0.1 move is held back and the next line takes over its start, giving one cut from 0
        // to 5.
        KnifeRun run({line(0, 0, 0.1, 0), line(0.1, 0, 5, 0)});
        QCOMPARE(run.codes(), (QList<int>{R, R, R, L}));
        QCOMPARE(run.at(3)->start, ZelXPoint(0, 0, 0));
        QCOMPARE(run.at(3)->end.x, 5.0);
    }
    {
        // A short move at the end stays as it is.
        KnifeRun run({line(0, 0, 10, 0), line(10, 0, 10.1, 0)});
        // There is no following move to join, so it is written as a second cut; the direction is
        // the same, so no turn comes between.
        QCOMPARE(run.codes(), (QList<int>{R, R, R, L, L}));
        QCOMPARE(run.at(4)->start, ZelXPoint(10, 0, 0));
        QCOMPARE(run.at(4)->end.x, 10.1);
    }
    {
        // A short move before a technology record is not joined across it.
        KnifeRun run({line(0, 0, 0.1, 0), technology(2007), line(0.1, 0, 5, 0)});
        // Both lines come out as cuts of their own, with 2007 still between them.
        QCOMPARE(run.codes(), (QList<int>{R, R, R, L, 2007, L}));
    }
}

void TstZelKnife::circlesAreNoShortMoves()
{
    // A full circle and an arc of 359 degrees end close to their starts; both are cut.
    const ZelXPoint start(10, 0, 0);
    // One degree short of the start on a radius of 10: the ends lie only about 0.17 apart, though
    // the path is nearly 63 long. Judging length by the end points would swallow both arcs.
    const ZelXPoint nearlyRound(10 * std::cos(deg(-1)), 10 * std::sin(deg(-1)), 0);
    KnifeRun run({arc(start, start, ZelXPoint(0, 0, 0), 1),
                  arc(start, nearlyRound, ZelXPoint(0, 0, 0), 1),
                  line(nearlyRound.x, nearlyRound.y, 20, 0)});
    const QList<int> codes = run.codes();
    QCOMPARE(codes.count(A), 2);
    // The full circle takes the blade once round with it.
    const QCmdRec *circle = run.at(3);
    QCOMPARE(circle->code, A);
    // The angle is not folded back into one turn: the blade goes from 90 to 450 degrees.
    QCOMPARE(circle->end.c - circle->start.c, 2 * M_PI);
}

void TstZelKnife::shortestTurnWithoutLimits()
{
    // Down (-90), then left (180): 270 degrees the long way, made as -90.
    KnifeRun run({line(0, 0, 0, -10), line(0, -10, -10, -10)});
    // The shorter turn is still 90 degrees, above the lift angle of 30, so it is made lifted.
    QCOMPARE(run.codes(), (QList<int>{R, R, R, L, R, R, R, L}));
    QCOMPARE(run.at(5)->start.c, deg(-90));
    QCOMPARE(run.at(5)->end.c, deg(-180));
    // The cut carries on from the turned angle, -180, and not from the equal direction 180, which
    // would unwind a whole turn.
    QCOMPARE(run.output.last()->end.c, deg(-180));
}

void TstZelKnife::softLimitsKeepTheTurnInTheTravel_data()
{
    QTest::addColumn<bool>("limited");
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<double>("finalAngle");
    // The blade at 350 meets a cut toward 10.
    QTest::newRow("C limits 0..360: -340 lifted") << true << QList<int>{R, R, R, R, L} << 10.0;
    QTest::newRow("no C limits: +20 in place") << false << QList<int>{R, R, L} << 370.0;
}

void TstZelKnife::softLimitsKeepTheTurnInTheTravel()
{
    QFETCH(bool, limited);
    QFETCH(QList<int>, codes);
    QFETCH(double, finalAngle);
    if (limited) {
        // Adds C to the controlled axes and sets bits 5 and 21 (16 + 5) for its limits. The two
        // variables give the travel as 0 to 360 degrees, because the core marks C as rotary.
        m_core->control = 0x27;
        m_core->limits = (1 << 5) | (1 << 21);
        m_core->variables[5426] = 0.0;
        m_core->variables[5436] = 360.0;
    }
    // A rapid that drives C sets the blade (below the lift height it does not turn it).
    QCmdRec *place = move(R, ZelXPoint(0, 0, 0), ZelXPoint(0, 0, 0));
    // Replaces the X, Y, Z mask, so the rapid drives C alone.
    place->axisMask = 0x20;
    place->end.c = deg(350);
    KnifeRun run({place, lineAt(0, 0, 10, 10)});
    // No set-up appears before the cut: the rapid has already given the knife a known angle.
    QCOMPARE(run.codes(), codes);
    const QCmdRec *cut = run.output.last();
    QCOMPARE(cut->end.c, deg(finalAngle));
    // Index 0 is the placing rapid. With limits the lift is 1 and the turn 2; without them the
    // turn follows at 1.
    const QCmdRec *turn = run.at(limited ? 2 : 1);
    QCOMPARE(int(turn->axisMask), 0x20);
    QCOMPARE(turn->start.c, deg(350));
    QCOMPARE(turn->end.c, deg(finalAngle));
}

void TstZelKnife::arcTurnsWithItsDirection()
{
    // Counter-clockwise from 0 to 359.5 degrees about the origin: the end tangent lies 0.5
    // degrees before the start tangent, and the blade turns on with the arc.
    const ZelXPoint end(10 * std::cos(deg(-0.5)), 10 * std::sin(deg(-0.5)), 0);
    KnifeRun run({arc(ZelXPoint(10, 0, 0), end, ZelXPoint(0, 0, 0), 1)});
    QCOMPARE(run.codes(), (QList<int>{R, R, R, A}));
    const QCmdRec *cut = run.at(3);
    // Counter-clockwise the tangent is the radius angle plus 90, so the start at 0 gives 90.
    // Adding the sweep of 359.5 gives 449.5; comparing tangents alone would give 89.5.
    QCOMPARE(cut->start.c, deg(90));
    QCOMPARE(cut->end.c, deg(90 + 359.5));
    QCOMPARE(int(cut->axisMask), 0x27);

    // Clockwise the same arc the other way: the blade turns back with it.
    KnifeRun back({arc(end, ZelXPoint(10, 0, 0), ZelXPoint(0, 0, 0), -1)});
    // Clockwise the tangent is the radius angle minus 90: -90.5 at the start, and the sweep takes
    // it down to -450.
    QCOMPARE(back.at(3)->start.c, deg(-0.5 - 90));
    QCOMPARE(back.at(3)->end.c, deg(-0.5 - 90 - 359.5));
}

void TstZelKnife::lineDrivingCKeepsItsAngle()
{
    QCmdRec *driving = line(10, 0, 20, 0);
    // The line now commands C itself, so its own end angle of 0.3 stands although it runs along X,
    // at 0.
    driving->axisMask |= 0x20;
    driving->end.c = 0.3;
    KnifeRun run({line(0, 0, 10, 0), driving, line(20, 0, 30, 0)});
    // The next line turns the blade back from 0.3 (17 degrees) in place.
    QCOMPARE(run.codes(), (QList<int>{R, R, R, L, L, R, L}));
    QCOMPARE(run.at(4)->end.c, 0.3);
    QCOMPARE(run.at(4)->start.c, 0.0);
    QCOMPARE(run.at(5)->start.c, 0.3);
    QCOMPARE(run.at(5)->end.c, 0.0);
}

void TstZelKnife::rapids_data()
{
    QTest::addColumn<double>("z");
    QTest::addColumn<bool>("turns");
    QTest::newRow("below the lift height: C kept") << 4.0 << false;
    // The lift height itself counts as high enough, so the comparison includes 5.0.
    QTest::newRow("at the lift height: turned to the next cut") << 5.0 << true;
}

void TstZelKnife::rapids()
{
    QFETCH(double, z);
    QFETCH(bool, turns);
    // The rapid runs between two cuts whose directions differ by 90 degrees. A blade kept at 0
    // therefore needs the full lift, turn and lower at the second cut.
    QCmdRec *rapid = move(R, ZelXPoint(10, 0, z), ZelXPoint(10, 10, z));
    KnifeRun run({line(0, 0, 10, 0), rapid, line(10, 10, 10, 20)});
    const QCmdRec *r = run.at(4);
    QCOMPARE(r->code, R);
    QCOMPARE(r->start.c, 0.0);
    QCOMPARE(r->end.c, turns ? deg(90) : 0.0);
    QCOMPARE(bool(r->axisMask & 0x20), turns);
    // A blade turned on the way needs no turn at the cut.
    QCOMPARE(run.codes().mid(5), turns ? (QList<int>{L}) : (QList<int>{R, R, R, L}));
}

void TstZelKnife::liftForms_data()
{
    QTest::addColumn<bool>("commands");
    QTest::addColumn<bool>("glass");
    QTest::addColumn<bool>("relative");
    QTest::addColumn<bool>("isArc");
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<double>("height");
    // The first record starts at Z 2. An absolute lift goes to 5 whatever the start, a relative
    // one to 2 + 5 = 7.
    QTest::newRow("z lift") << false << false << false << false << QList<int>{R, R, R, L} << 5.0;
    QTest::newRow("relative z lift")
        << false << false << true << false << QList<int>{R, R, R, L} << 7.0;
    // 2008 stands in place of the Z lift and 2007 in place of the lowering. No Z height results,
    // so the 0.0 is a filler that is not compared.
    QTest::newRow("by commands") << true << false << false << false << QList<int>{2008, R, 2007, L}
                                 << 0.0;
    // Glass adds 2045 after the turn and before the lowering; in the arc rows neither it nor the
    // lift commands appear.
    QTest::newRow("glass") << false << true << false << false << QList<int>{R, R, 2045, R, L}
                           << 5.0;
    QTest::newRow("glass by commands")
        << true << true << false << false << QList<int>{2008, R, 2045, 2007, L} << 0.0;
    QTest::newRow("arc by commands: z lift")
        << true << false << false << true << QList<int>{R, R, R, A} << 5.0;
    QTest::newRow("glass arc") << false << true << false << true << QList<int>{R, R, R, A} << 5.0;
}

void TstZelKnife::liftForms()
{
    QFETCH(bool, commands);
    QFETCH(bool, glass);
    QFETCH(bool, relative);
    QFETCH(bool, isArc);
    QFETCH(QList<int>, codes);
    QFETCH(double, height);
    m_core->settings.liftByCommands = commands;
    m_core->settings.glass = glass;
    m_core->settings.relativeLift = relative;
    // The quarter circle starts at (10, 0) counter-clockwise, so its tangent is 90 degrees; the
    // line runs at 45.
    QCmdRec *first = isArc ? arc(ZelXPoint(10, 0, 2), ZelXPoint(0, 10, 2), ZelXPoint(0, 0, 2), 1)
                           : line(0, 0, 10, 10);
    if (!isArc) {
        first->start.z = 2;
        first->end.z = 2;
    }
    KnifeRun run({first});
    QCOMPARE(run.codes(), codes);
    const double angle = isArc ? deg(90) : deg(45);
    // Arcs lift by Z even when commands are asked for, so their heights are checked too.
    if (!commands || isArc) {
        QCOMPARE(run.at(0)->end.z, height);
        // The second-last record is the one that lowers the blade, just before the cut: from the
        // lift height back to 2.
        QCOMPARE(run.output.at(codes.size() - 2)->start.z, height);
        QCOMPARE(run.output.at(codes.size() - 2)->end.z, 2.0);
    }
    // Whatever the form, the blade stands turned when it meets the cut.
    QCOMPARE(run.output.at(codes.size() - 2)->end.c, angle);
    QCOMPARE(run.output.last()->start.c, angle);
}

// G10 L80 P5701: the knife variant.
static QCmdRec *variantRecord(int variant)
{
    // The G number goes into techCode, L into param1, P into param2 and Q into paramValue.
    // KnifeRun::codes shows it as CodeGCode, since only technology records are listed by techCode.
    QCmdRec *r = new QCmdRec(QCmdRec::CodeGCode);
    r->techCode = 10;
    r->param1 = 80;
    r->param2 = 5701;
    r->paramValue = variant;
    r->state.knifeMode = 1;
    return r;
}

void TstZelKnife::programEndEndsThePass()
{
    m_core->settings.liftFeed11 = 1200;
    KnifeRun run({variantRecord(11), line(0, 0, 10, 0), technology(2030), line(10, 0, 20, 0)});
    QCOMPARE(run.knife.knifeVariant, 11);
    // 2030 is still written, but the line after it is not: four records in, three out.
    QCOMPARE(run.codes(), (QList<int>{QCmdRec::CodeGCode, L, 2030}));
    // The first knife record is record 1: the blade already points along it.
    QCOMPARE(run.at(1)->end.c, 0.0);

    KnifeRun lifted({variantRecord(11), line(0, 0, 0, 10)});
    // Here the first line runs at 90 degrees, so the blade has to be lifted even though it is not
    // record 0.
    QCOMPARE(lifted.codes(), (QList<int>{QCmdRec::CodeGCode, R, R, R, L}));
    // Variant 11 lifts and lowers at its own feed; the turn is a plain rapid.
    QVERIFY(lifted.at(1)->state.rapidFeedSet);
    QCOMPARE(lifted.at(1)->state.rapidFeed, 1200.0);
    QVERIFY(!lifted.at(2)->state.rapidFeedSet);
    QVERIFY(lifted.at(3)->state.rapidFeedSet);
}

void TstZelKnife::otherRecordsPassWithTheKnifeAngle()
{
    QCmdRec *comment = new QCmdRec(QCmdRec::CodeComment);
    comment->state.knifeMode = 1;
    // An angle the blade does not have, to show which end of the record the knife overwrites.
    comment->start.c = 2.0;
    comment->end.c = 2.0;
    QCmdRec *plain = line(10, 0, 10, 10);
    plain->state.knifeMode = 0;
    KnifeRun run({line(0, 0, 10, 0), comment, technology(2077), plain});
    QCOMPARE(run.codes(), (QList<int>{R, R, R, L, QCmdRec::CodeComment, 2077, L}));
    // The start takes the blade's angle while the end keeps its own 2.0. The next record starts at
    // 0 again, so that 2.0 did not become the blade's angle.
    QCOMPARE(run.at(4)->start.c, 0.0);
    QCOMPARE(run.at(4)->end.c, 2.0);
    QCOMPARE(run.at(5)->start.c, 0.0);
    // A record the knife does not process passes unchanged.
    QCOMPARE(int(run.at(6)->axisMask), 0x7);
    QCOMPARE(run.at(6)->end.c, 0.0);
}

void TstZelKnife::jobServesTheKnifeOutput()
{
    // Must be set before the program is loaded and read, as the job is to run the knife by itself
    // here.
    m_core->knifeSupport = true;
    ZelJob job(nullptr, true);
    QStringList lines{"G10 L80 P7005 Q1", "G1 X10 F1000", "G1 Y10", "M30"};
    job.loadStringList(lines);
    QVector<QCmdRec> served;
    QCmdRec rec;
    int number = -1;
    // getCmd fills the one local record, which is copied on each pass; the limit of 100 stops a
    // job that never reports its end.
    for (int i = 0; job.getCmd(&rec, i, number) && i < 100; ++i)
        served.append(rec);
    // Shows that the records came through the knife pass and not straight from the job's list.
    QVERIFY(!job.processedRecords->isEmpty());
    int cuts = 0;
    int turns = 0;
    for (const QCmdRec &r : served) {
        // Only the knife puts C on these lines, so the C bit marks a cut it has processed.
        if (r.code == L && (r.axisMask & 0x20))
            ++cuts;
        if (r.code == R && r.axisMask == 0x20)
            ++turns;
    }
    QCOMPARE(cuts, 2);
    // The corner of 90 degrees lifts the blade.
    QCOMPARE(turns, 1);
    // The three extra records are the lift, turn and lowering at the corner. The first cut adds
    // none: it is not record 0 and the blade already points along X.
    QCOMPARE(served.size(), job.jobRecords->size() + 3);
    // M30 comes last, so the cut along Y is the one before it.
    const QCmdRec &last = served.at(served.size() - 2);
    QCOMPARE(last.code, L);
    QCOMPARE(last.end.c, deg(90));
}

// Q_OBJECT is used in a .cpp here, so the generated moc code has to be included after the class;
// its name follows the source file's name.
ZEL_TEST(TstZelKnife)
#include "tst_zelknife.moc"
