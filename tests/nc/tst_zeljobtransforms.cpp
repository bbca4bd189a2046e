/*
 * Checks the geometry of record lists against values worked out by hand: mirroring, swapping,
 * turning, scaling, grid copies, cutting into pieces and wrapping onto a cylinder. A test builds a
 * few records, gives them to a job through setProgram or passes them as a list, runs one transform
 * and compares points, directions and counts. A fresh WriterCore is in place during each test and
 * notes the programs the job hands over for writing, so the output tests need no files. Records in
 * a test's own lists belong to the test, which deletes them at its end.
 */
#include "arcrecord.h"
#include "jobrig.h"

#include <core/kfliptransformation.h>
#include <nc/cprgconvert.h>
#include <nc/show2dmove.h>
#include <nc/splitcmd.h>
#include <support/messagecollector.h>
#include <support/zeltestregistry.h>

#include <QRegularExpression>
#include <QtTest>

#include <cmath>

namespace
{

// For values computed in double precision. verifyPoint allows 1e-6, and the display records in
// single precision 1e-5.
constexpr double Eps = 1e-9;

// The core object with the program writers recorded.
class WriterCore : public JobCore
{
public:
    // Writes nothing and reports success. A null list is noted as -1, so it can be told from an
    // empty one, which gives 0.
    bool generateGCodes_FromPrg(QVector<QCmdRec *> *records, const QString &name, bool append,
                                KFlipTransformation *transform, bool keepSourceText,
                                QObject *job) override
    {
        Q_UNUSED(append);
        Q_UNUSED(transform);
        Q_UNUSED(keepSourceText);
        Q_UNUSED(job);
        written << name;
        writtenSizes << (records ? records->size() : -1);
        return true;
    }
    // Shares the two lists with the program writer; the name tells which call an entry came from.
    bool generateDots(QVector<QCmdRec *> *records, const QString &name, bool append) override
    {
        Q_UNUSED(append);
        written << name;
        writtenSizes << (records ? records->size() : -1);
        return true;
    }
    void incVisionProgress() override { ++visionSteps; }

    // The two lists grow together, so the same index in both belongs to the same call.
    QStringList written;
    QList<int> writtenSizes;
    int visionSteps = 0;
};

// Builds a straight move that the caller owns. Passing false for absolute marks it as incremental,
// which the grid copy treats differently.
QCmdRec *move(int code, ZelXPoint from, ZelXPoint to, bool absolute = true)
{
    QCmdRec *r = new QCmdRec(code);
    r->start = from;
    r->end = to;
    // For a straight move the center field holds the increments and not a point: (1,2,0) to
    // (3,4,5) gives (2,2,5). Transforms have to turn and scale it as a distance.
    r->center = ZelXPoint(to.x - from.x, to.y - from.y, to.z - from.z);
    r->state.absolute = absolute ? 1 : 0;
    r->axisMask = 0;
    // Bit 0x1 stands for X and 0x2 for Y, set when that coordinate changes. A move that stays in
    // place gets no bits, nor does one along Z.
    if (to.x != from.x)
        r->axisMask |= 0x1;
    if (to.y != from.y)
        r->axisMask |= 0x2;
    return r;
}

QCmdRec *mcode(int m)
{
    QCmdRec *r = new QCmdRec(QCmdRec::CodeTechnology);
    // M30 becomes 2030, the value the grid tests count as the program end.
    r->techCode = 2000 + m;
    r->state.absolute = 1;
    return r;
}

void verifyPoint(const ZelXPoint &p, double x, double y)
{
    // Compares X and Y, not Z. A failure returns from this helper alone: the test is marked as
    // failed but carries on after the call.
    QVERIFY2(std::fabs(p.x - x) < 1e-6 && std::fabs(p.y - y) < 1e-6,
             qPrintable(QStringLiteral("%1 != (%2, %3)").arg(p.out(2)).arg(x).arg(y)));
}

// Hands `records` to the job as its program.
void setProgram(ZelJob &job, QVector<QCmdRec *> records)
{
    // The records passed in are deleted straight afterwards, so a caller that needs one later has
    // to copy it first.
    job.changeProgram(&records);
    qDeleteAll(records);
}

} // namespace

// Transforms of the job and of record and display lists, the grid copy, the cylinder wrap and
// the derived program outputs.
class TstZelJobTransforms : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row, so no recorded output carries
    // over from one to the next.
    void init()
    {
        m_core.reset(new WriterCore);
        m_core->setMetricModes();
        m_scoped.reset(new ScopedCoreObject(m_core.data()));
    }
    void cleanup()
    {
        // The scope goes before the core, since it was set up with a pointer to it.
        m_scoped.reset();
        m_core.reset();
    }

    // A quarter arc (10,0) -> (0,10) about the origin, counter-clockwise.
    void mirrorReversesArcsUnlessSwapped_data()
    {
        QTest::addColumn<bool>("mirrorX");
        QTest::addColumn<bool>("mirrorY");
        QTest::addColumn<bool>("swapXY");
        QTest::addColumn<int>("dir");
        QTest::addColumn<double>("startX");
        QTest::addColumn<double>("startY");
        QTest::addColumn<double>("endX");
        QTest::addColumn<double>("endY");
        // X changes its sign, so (10,0) becomes (-10,0) while (0,10) stays. A single reflection
        // reverses the turn, from 1 to -1.
        QTest::newRow("mirror X") << true << false << false << -1 << -10.0 << 0.0 << 0.0 << 10.0;
        // (-10,0) swapped is (0,-10); (0,10) swapped is (10,0): the turn is counter-clockwise.
        QTest::newRow("mirror X and swap")
            << true << false << true << 1 << 0.0 << -10.0 << 10.0 << 0.0;
        // Two reflections make a half turn: both points change sides and the direction stays 1.
        QTest::newRow("mirror both") << true << true << false << 1 << -10.0 << 0.0 << 0.0 << -10.0;
        // Swapping the axes is a reflection too, so by itself it reverses the arc.
        QTest::newRow("swap only") << false << false << true << -1 << 0.0 << 10.0 << 10.0 << 0.0;
    }
    void mirrorReversesArcsUnlessSwapped()
    {
        QFETCH(bool, mirrorX);
        QFETCH(bool, mirrorY);
        QFETCH(bool, swapXY);
        QFETCH(int, dir);
        QFETCH(double, startX);
        QFETCH(double, startY);
        QFETCH(double, endX);
        QFETCH(double, endY);
        RecordingJob job;
        setProgram(job,
                   {arcRecord(ZelXPoint(10, 0, 0), ZelXPoint(0, 10, 0), ZelXPoint(0, 0, 0), 1)});
        KFlipTransformation t;
        t.mirrorX = mirrorX;
        t.mirrorY = mirrorY;
        t.swapXY = swapXY;
        QVector<QCmdRec *> out;
        // Returns the number of records written to the list, whereas applyScale below returns 0
        // for success.
        QCOMPARE(job.scaleXY(&out, &t, false), 1);
        QCOMPARE(out.size(), 1);
        QCOMPARE(out[0]->arcDir, dir);
        verifyPoint(out[0]->start, startX, startY);
        verifyPoint(out[0]->end, endX, endY);
        // For an arc, center is the real centre point. It lies at the origin, which none of these
        // transforms moves.
        verifyPoint(out[0]->center, 0, 0);

        // The in-place transform of a record list turns arcs the same way.
        QVector<QCmdRec *> list{
            arcRecord(ZelXPoint(10, 0, 0), ZelXPoint(0, 10, 0), ZelXPoint(0, 0, 0), 1)};
        QCOMPARE(job.applyScale(&list, &t), 0);
        QCOMPARE(list[0]->arcDir, dir);
        verifyPoint(list[0]->end, endX, endY);
        qDeleteAll(out);
        qDeleteAll(list);
    }

    // A line along X of 10 turned by 90 degrees, whichever angles make up the turn.
    void rotationMovesLineOntoY_data()
    {
        QTest::addColumn<double>("sheet");
        QTest::addColumn<double>("general");
        QTest::addColumn<double>("program");
        QTest::newRow("general angle") << 0.0 << 90.0 << 0.0;
        QTest::newRow("sheet angle") << 90.0 << 0.0 << 0.0;
        QTest::newRow("program angle") << 0.0 << 0.0 << 90.0;
        // The three angles add up: 30 + 45 + 15 = 90.
        QTest::newRow("split") << 30.0 << 45.0 << 15.0;
    }
    void rotationMovesLineOntoY()
    {
        QFETCH(double, sheet);
        QFETCH(double, general);
        QFETCH(double, program);
        RecordingJob job;
        setProgram(job, {move(QCmdRec::CodeLine, ZelXPoint(0, 0, 0), ZelXPoint(10, 0, 0))});
        KFlipTransformation t;
        t.angleSheet = sheet;
        t.angle = general;
        t.anglePrg = program;
        QVector<QCmdRec *> out;
        QCOMPARE(job.scaleXY(&out, &t, false), 1);
        const QCmdRec *r = out.value(0);
        QVERIFY(r);
        verifyPoint(r->start, 0, 0);
        verifyPoint(r->end, 0, 10);
        verifyPoint(r->center, 0, 10); // the increments turn too
        // The input moves in X alone and has bit 0x1. After the turn the move runs along Y, so the
        // Y bit has to be there.
        QCOMPARE(r->axisMask & 0x2, 0x2);
        // The turn is also carried in the C value of the end point, in radians.
        QVERIFY(std::fabs(r->end.c - M_PI / 2) < Eps);
        qDeleteAll(out);
    }

    void scaleDoublesDistancesAndIncrements()
    {
        RecordingJob job;
        setProgram(job,
                   {move(QCmdRec::CodeRapid, ZelXPoint(0, 0, 0), ZelXPoint(1, 2, 0)),
                    move(QCmdRec::CodeLine, ZelXPoint(1, 2, 0), ZelXPoint(3, 4, 5)),
                    arcRecord(ZelXPoint(3, 4, 5), ZelXPoint(-3, 4, 5), ZelXPoint(0, 4, 5), 1)});
        KFlipTransformation t;
        t.scale = 2.0;
        QVector<QCmdRec *> out;
        QCOMPARE(job.scaleXY(&out, &t, false), 3);
        verifyPoint(out[0]->end, 2, 4);
        verifyPoint(out[0]->center, 2, 4);
        verifyPoint(out[1]->start, 2, 4);
        verifyPoint(out[1]->end, 6, 8);
        verifyPoint(out[1]->center, 4, 4);
        QCOMPARE(out[1]->end.z, 5.0); // Z is not scaled
        // The arc's centre scales as a point, (0,4) to (0,8), while the straight moves above scale
        // their increments.
        verifyPoint(out[2]->center, 0, 8);
        verifyPoint(out[2]->end, -6, 8);
        QCOMPARE(out[2]->arcDir, 1);

        // Scale 1 leaves every length as it is.
        t.scale = 1.0;
        // The job's own program is read again: the second end point is (3,4) and not (6,8), so the
        // first call left the program unscaled.
        QCOMPARE(job.scaleXY(&out, &t, false), 3);
        QCOMPARE(out.size(), 3); // the earlier output was replaced
        verifyPoint(out[1]->end, 3, 4);
        verifyPoint(out[1]->center, 2, 2);
        qDeleteAll(out);
    }

    void g53MovePassesScaleXYButNotApplyScale()
    {
        RecordingJob job;
        QCmdRec *machine = move(QCmdRec::CodeRapid, ZelXPoint(1, 1, 0), ZelXPoint(5, 0, 0));
        machine->state.machineCoords = 1;
        // Copied before setProgram deletes the original; the copy serves the in-place transform
        // further down.
        QCmdRec *copy = new QCmdRec(*machine);
        setProgram(job, {machine});
        KFlipTransformation t;
        t.mirrorX = true;
        t.angle = 90;
        QVector<QCmdRec *> out;
        QCOMPARE(job.scaleXY(&out, &t, false), 1);
        // A record in machine coordinates comes through with its points exactly as they were,
        // hence the comparison without a tolerance.
        QCOMPARE(out[0]->start, ZelXPoint(1, 1, 0));
        QCOMPARE(out[0]->end, ZelXPoint(5, 0, 0));
        QCOMPARE(out[0]->axisMask, quint16(0x3));

        QVector<QCmdRec *> list{copy};
        // The in-place transform makes no exception for machine coordinates. The result also fixes
        // the order: turning first and mirroring afterwards would give (0,5).
        QCOMPARE(job.applyScale(&list, &t), 0);
        // (5,0) mirrored is (-5,0), turned by 90 degrees (0,-5).
        verifyPoint(list[0]->end, 0, -5);
        QCOMPARE(list[0]->axisMask, quint16(0x3)); // masks are left alone in place
        qDeleteAll(out);
        qDeleteAll(list);
    }

    void compensatedRecordsTurnWithoutFlags()
    {
        RecordingJob job;
        QCmdRec *tech = mcode(3);
        // Both records are M codes with the same center; this flag decides whether that point
        // turns as well.
        tech->state.radiusComp = 1;
        tech->center = ZelXPoint(2, 0, 0);
        QCmdRec *plain = mcode(5);
        plain->center = ZelXPoint(2, 0, 0);
        setProgram(job, {tech, plain});
        KFlipTransformation t;
        t.angle = 90;
        QVector<QCmdRec *> out;
        QCOMPARE(job.scaleXY(&out, &t, false), 2);
        verifyPoint(out[0]->center, 0, 2); // the compensated record: every point
        verifyPoint(out[1]->center, 2, 0); // another record: start and end only
        qDeleteAll(out);
    }

    void nullListsAndEmptyJob()
    {
        RecordingJob job;
        KFlipTransformation t;
        QCOMPARE(job.scaleXY(nullptr, &t, false), -1);
        QCOMPARE(job.applyScale(nullptr, &t), -1);
        QVector<QCmdRec *> out{new QCmdRec(QCmdRec::CodeLine)};
        // An empty job is no error: the result is 0 and the record already in the list is gone.
        // The list is then used below as the empty source.
        QCOMPARE(job.scaleXY(&out, &t, true), 0);
        QVERIFY(out.isEmpty());
        QVector<QCmdRec *> target{new QCmdRec(QCmdRec::CodeLine)};
        QCOMPARE(job.rowColumnNesting(nullptr, &target, 1, 1, 0, 0), -1);
        QCOMPARE(job.rowColumnNesting(&out, &target, 1, 1, 0, 0), -1); // empty source
        QCOMPARE(target.size(), 1);                                    // left alone
        QCOMPARE(job.rowColumnNesting(&target, nullptr, 1, 1, 0, 0), -1);
        qDeleteAll(target);
    }

    // A 10 by 5 part: rapid to the origin, two lines, a grid marker and M30.
    void gridKeepsOneProgramEnd()
    {
        RecordingJob job;
        QCmdRec *marker = new QCmdRec(QCmdRec::CodeGCode);
        marker->techCode = 10;
        marker->param1 = 80;
        marker->param2 = 5526;
        QCmdRec *toOrigin = move(QCmdRec::CodeRapid, ZelXPoint(0, 0, 0), ZelXPoint(0, 0, 0));
        // Start and end are the same, so move() set no bits. They are set by hand to make this a
        // positioning move in X and Y.
        toOrigin->axisMask = 0x3;
        QVector<QCmdRec *> source{
            toOrigin, move(QCmdRec::CodeLine, ZelXPoint(0, 0, 0), ZelXPoint(10, 0, 0)),
            move(QCmdRec::CodeLine, ZelXPoint(10, 0, 0), ZelXPoint(10, 5, 0)), marker, mcode(30)};
        QVector<QCmdRec *> target{new QCmdRec(QCmdRec::CodeLine)};
        QCOMPARE(job.rowColumnNesting(&source, &target, 2, 3, 2.0, 3.0), 0);
        // Of the five source records the marker and the M30 are not repeated. Six copies of three
        // records and one M30 at the end make 19.
        QCOMPARE(target.size(), 6 * 3 + 1);
        int ends = 0;
        for (const QCmdRec *r : qAsConst(target)) {
            // techCode is a floating-point value, so it is rounded before the comparison.
            if (r->code == QCmdRec::CodeTechnology && std::lround(r->techCode) == 2030)
                ++ends;
            QVERIFY(r->code != QCmdRec::CodeGCode);
        }
        QCOMPARE(ends, 1);
        QCOMPARE(target.last()->code, int(QCmdRec::CodeTechnology));
        // Row 1, column 2: offsets 2 x (10 + 2) = 24 and 1 x (5 + 3) = 8.
        const QCmdRec *last = target[5 * 3 + 2];
        // Copies are laid out row by row: row 1, column 2 is copy 1 x 3 + 2 = 5, and index 2
        // within it is the line along Y. Its start (10,0) moves to (34,8).
        verifyPoint(last->start, 34, 8);
        verifyPoint(last->end, 34, 13);
        verifyPoint(last->center, 0, 5); // the increments stay
        // Row 0, column 1.
        verifyPoint(target[3 + 1]->end, 22, 0);

        // A row count of zero fails and also empties the target, unlike an empty source, which
        // leaves the target alone.
        QCOMPARE(job.rowColumnNesting(&source, &target, 0, 3, 2.0, 3.0), -1);
        QVERIFY(target.isEmpty());
        // Copying a list into itself would delete the program before it is read.
        QCOMPARE(job.rowColumnNesting(&source, &source, 2, 3, 2.0, 3.0), -1);
        QCOMPARE(source.size(), 5);
        qDeleteAll(source);
    }

    // The same on a parsed program, into the processed records.
    void gridOfParsedProgram()
    {
        RecordingJob job;
        QStringList lines{QStringLiteral("G90 G0 X0 Y0"), QStringLiteral("G1 X10 F100"),
                          QStringLiteral("G1 Y5"), QStringLiteral("M30")};
        job.loadStringList(lines);
        auto ends = [](const QVector<QCmdRec *> *list) {
            int n = 0;
            for (const QCmdRec *r : *list)
                if (r->code == QCmdRec::CodeTechnology && std::lround(r->techCode) == 2030)
                    ++n;
            return n;
        };
        QCOMPARE(ends(job.jobRecords), 1);
        // This overload takes the parsed program as its source and fills processedRecords.
        QCOMPARE(job.rowColumnNesting(2, 3, 2.0, 3.0), 0);
        QCOMPARE(ends(job.processedRecords), 1);
        // The number of records the parser makes is not assumed: whatever it is, everything but
        // the M30 is repeated six times.
        QCOMPARE(job.processedRecords->size(), 6 * (job.jobRecords->size() - 1) + 1);
        double maxX = 0.0, maxY = 0.0;
        for (const QCmdRec *r : qAsConst(*job.processedRecords)) {
            maxX = std::max(maxX, r->end.x);
            maxY = std::max(maxY, r->end.y);
        }
        QVERIFY(std::fabs(maxX - 34) < 1e-5); // 2 x (10 + 2) + 10
        QVERIFY(std::fabs(maxY - 13) < 1e-5); // 1 x (5 + 3) + 5
    }

    void gridLinksIncrementalCopies()
    {
        RecordingJob job;
        QVector<QCmdRec *> source{
            move(QCmdRec::CodeLine, ZelXPoint(0, 0, 0), ZelXPoint(10, 0, 0), false),
            move(QCmdRec::CodeLine, ZelXPoint(10, 0, 0), ZelXPoint(10, 5, 0), false)};
        QVector<QCmdRec *> target;
        QCOMPARE(job.rowColumnNesting(&source, &target, 1, 2, 2.0, 0.0), 0);
        // Two copies of two records and one link between them. There is no M30 in the source, and
        // none is added.
        QCOMPARE(target.size(), 5);
        const QCmdRec *link = target[2];
        QCOMPARE(link->code, int(QCmdRec::CodeRapid));
        // Incremental records carry on from wherever the tool stands. The first copy ends at
        // (10,5), while the second has to begin at (10 + 2, 0) = (12,0), so a rapid by (2,-5)
        // joins them.
        verifyPoint(link->start, 10, 5);
        verifyPoint(link->end, 12, 0);
        verifyPoint(link->center, 2, -5);
        QCOMPARE(link->axisMask & 0x3, 0x3);
        verifyPoint(target[3]->start, 12, 0);
        verifyPoint(target[4]->end, 22, 5);
        qDeleteAll(source);
        qDeleteAll(target);
    }

    void displayRecordsFlipInSinglePrecision()
    {
        RecordingJob job;
        QList<Show2DMove *> src;
        QList<Show2DMove *> dst;
        KFlipTransformation t;
        t.mirrorX = true;
        // An empty source list is refused here, whereas the record version returns 0 for an empty
        // job.
        QCOMPARE(job.scaleXY(&src, &dst, &t), -1);
        Show2DMove *s = new Show2DMove;
        s->startX = 10;
        s->startY = 0;
        s->endX = 0;
        s->endY = 10;
        s->centerX = 0;
        s->centerY = 0;
        s->code = QCmdRec::CodeArc;
        s->dir = 1;
        src << s;
        t.scale = 3.0; // not applied to the display
        QCOMPARE(job.scaleXY(&src, &dst, &t), 0);
        QCOMPARE(dst.size(), 1);
        QCOMPARE(dst[0]->dir, qint16(-1));
        QCOMPARE(dst[0]->code, qint16(QCmdRec::CodeArc));
        // Mirrored from 10 to -10; with the scale of 3 applied it would be -30.
        QVERIFY(std::fabs(dst[0]->startX + 10) < 1e-5);
        QVERIFY(std::fabs(dst[0]->endY - 10) < 1e-5);
        qDeleteAll(src);
        qDeleteAll(dst);
    }

    void cylinderWrap()
    {
        CPrgConvert converter;
        // B = x / |R| = pi / 2.
        QVector<QCmdRec *> list{
            move(QCmdRec::CodeLine, ZelXPoint(0, 0, 0), ZelXPoint(5 * M_PI, 0, 0))};
        // The list is changed in place. At a quarter turn x = 10 * sin(pi/2) = 10 and z = -10 * (1
        // - cos(pi/2)) = -10, while a point at x = 0 stays where it is.
        converter.Convert2DToCurved(&list, 10.0);
        QVERIFY(std::fabs(list[0]->end.x - 10) < Eps);
        QVERIFY(std::fabs(list[0]->end.z + 10) < Eps);
        QVERIFY(std::fabs(list[0]->start.x) < Eps && std::fabs(list[0]->start.z) < Eps);
        QVector<QCmdRec *> inner{
            move(QCmdRec::CodeLine, ZelXPoint(0, 0, 0), ZelXPoint(5 * M_PI, 0, 0))};
        // A negative radius keeps the angle and the X value but bends the other way, so Z comes
        // out as +10.
        converter.Convert2DToCurved(&inner, -10.0);
        QVERIFY(std::fabs(inner[0]->end.x - 10) < Eps);
        QVERIFY(std::fabs(inner[0]->end.z - 10) < Eps);
        qDeleteAll(list);
        qDeleteAll(inner);
    }

    void cylinderSplit()
    {
        CPrgConvert converter;
        QVector<QCmdRec *> out;
        QScopedPointer<QCmdRec> lineRec(
            move(QCmdRec::CodeLine, ZelXPoint(0, 0, 0), ZelXPoint(1, 0, 0)));
        // The pieces are new records; the source stays with its scoped pointer.
        converter.SplitCmd(lineRec.data(), &out, 0.1, 0.003);
        QCOMPARE(out.size(), 11); // round(1 / 0.1) + 1
        verifyPoint(out.first()->start, 0, 0);
        verifyPoint(out.first()->end, 1.0 / 11, 0);
        verifyPoint(out.last()->end, 1, 0);
        // Each piece needs its own increment, 1/11, and not that of the whole line.
        verifyPoint(out.last()->center, 1.0 / 11, 0);
        qDeleteAll(out);
        // qDeleteAll frees the records but leaves their pointers in the list, which is used again
        // below.
        out.clear();
        QScopedPointer<QCmdRec> rapid(
            move(QCmdRec::CodeRapid, ZelXPoint(0, 0, 0), ZelXPoint(0, 100, 0)));
        converter.SplitCmd(rapid.data(), &out, 0.1, 0.003);
        // A rapid ignores the step of 0.1 and uses 50: round(100 / 50) + 1 = 3.
        QCOMPARE(out.size(), 3); // steps of 50
        QCOMPARE(out[1]->code, int(QCmdRec::CodeRapid));
        qDeleteAll(out);
        out.clear();
        QScopedPointer<QCmdRec> tech(mcode(3));
        converter.SplitCmd(tech.data(), &out, 0.1, 0.003);
        QCOMPARE(out.size(), 1);
        // A record that is not a move comes back as a copy. The same pointer would be deleted
        // twice, by the list and by the scoped pointer.
        QVERIFY(out[0] != tech.data());
        qDeleteAll(out);
    }

    void jobWrapsOntoCylinder()
    {
        RecordingJob job;
        setProgram(job, {move(QCmdRec::CodeLine, ZelXPoint(0, 0, 0), ZelXPoint(1, 0, 0))});
        QVector<QCmdRec *> out{new QCmdRec(QCmdRec::CodeLine)};
        job.convert(&out, 0, 10.0);
        // The line is cut before it is wrapped, so the pieces follow the curve; wrapping the whole
        // line would leave a single chord. The record that was in the list is replaced, otherwise
        // there would be 12.
        QCOMPARE(out.size(), 11);
        // A length of 1 on a radius of 10 is an angle of 0.1, which puts the end near x = 0.998
        // and z = -0.05.
        QVERIFY(std::fabs(out.last()->end.x - 10 * std::sin(0.1)) < Eps);
        QVERIFY(std::fabs(out.last()->end.z + 10 * (1 - std::cos(0.1))) < Eps);
        qDeleteAll(out);
    }

    void surfaceSplitCutsLinesAndArcs()
    {
        QVector<QCmdRec *> list{
            move(QCmdRec::CodeLine, ZelXPoint(0, 0, 0), ZelXPoint(2.5, 0, 0)), mcode(3),
            // A quarter of a unit circle, length pi / 2.
            arcRecord(ZelXPoint(1, 0, 0), ZelXPoint(0, 1, 0), ZelXPoint(0, 0, 0), 1)};
        // Works on the list itself. The line of 2.5 gives three equal pieces, the M code stays one
        // record and the arc of about 1.571 gives two.
        splitCmd(&list, 1.0);
        QCOMPARE(list.size(), 3 + 1 + 2);
        verifyPoint(list[0]->end, 2.5 / 3, 0);
        verifyPoint(list[2]->end, 2.5, 0);
        QCOMPARE(list[3]->code, int(QCmdRec::CodeTechnology));
        QCOMPARE(list[4]->code, int(QCmdRec::CodeArc));
        // Half of the quarter arc ends at 45 degrees. The pieces stay arcs about the same centre
        // and do not become chords.
        verifyPoint(list[4]->end, std::sqrt(0.5), std::sqrt(0.5));
        verifyPoint(list[4]->center, 0, 0);
        verifyPoint(list[5]->end, 0, 1);
        qDeleteAll(list);
    }

    void knifeOutput()
    {
        RecordingJob job;
        job.writeKnife();
        QVERIFY(m_core->written.isEmpty());
        // The job owns what is in processedRecords, so the test does not delete this record.
        job.processedRecords->append(mcode(3));
        job.writeKnife();
        QCOMPARE(m_core->written.size(), 1);
        // The digits differ from run to run, so the name is checked against a pattern.
        QVERIFY2(QRegularExpression(QStringLiteral("^knife_\\d\\d_\\d\\d_\\d\\d_\\d\\d\\d\\.nc$"))
                     .match(m_core->written[0])
                     .hasMatch(),
                 qPrintable(m_core->written[0]));
        QCOMPARE(m_core->writtenSizes[0], 1);
    }

    void visionCorrectionWithoutCameraData()
    {
        RecordingJob job;
        QStringList lines{QStringLiteral("REC X1 Y1"), QStringLiteral("REC X2 Y1")};
        job.loadStringList(lines);
        job.fileName = QStringLiteral("part.nc");
        // Gives the processed records something to lose, so that finding them empty afterwards
        // proves they were cleared.
        job.processedRecords->append(mcode(3));
        MessageCollector messages;
        // With no camera data the call reports the error, yet still runs to its end: the flag is
        // set, both parsed records remain and a program is written under the job's name with
        // ".vision" added.
        job.applyDistortionCorrection();
        QVERIFY(job.visionCorrected);
        QCOMPARE(job.jobRecords->size(), 2);
        QVERIFY(job.processedRecords->isEmpty());
        QVERIFY(
            messages.texts().contains(QStringLiteral("Error: Empty Camera Data, cannot proceed")));
        QCOMPARE(m_core->written, QStringList{QStringLiteral("part.nc.vision")});
        QVERIFY(m_core->visionSteps >= 5);
    }

    void dotsAndSurfacePath()
    {
        RecordingJob job;
        QStringList lines{QStringLiteral("REC X2.5 Y0"), QStringLiteral("REC X2.5 Y1")};
        job.loadStringList(lines);
        job.printDots();
        // Printing the dots leaves the program uncut, which the count after generateZpath depends
        // on.
        QCOMPARE(job.jobRecords->size(), 2);
        QCOMPARE(m_core->written, QStringList{QStringLiteral("dots.txt")});
        QCOMPARE(m_core->writtenSizes[0], 2);
        // The path probing cuts the lines in pieces of at most 1 first.
        job.generateZpath(QStringLiteral("path.nc"));
        // The number of pieces is the whole steps in the length plus one: 2.5 gives three, and the
        // second move, exactly 1 long, gives two.
        QCOMPARE(job.jobRecords->size(), 3 + 2);
        QCOMPARE(job.applyZpath(QStringLiteral("path.nc")), 0);
        QCOMPARE(job.applyZmap(QStringLiteral("map.nc")), 0);
    }

private:
    // Declared before the scope, so that on destruction the scope is released first, in the same
    // order as in cleanup().
    QScopedPointer<WriterCore> m_core;
    QScopedPointer<ScopedCoreObject> m_scoped;
};

ZEL_TEST(TstZelJobTransforms)
#include "tst_zeljobtransforms.moc"
