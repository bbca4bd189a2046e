/*
 * Checks getProgramRect, which finds the extents of a list of records, and latheToolCorrection2,
 * which shifts a start and an end point by a tool's corrections. Tests build their records with
 * Program or directly, and install an OffsetCore where offsets or corrections matter. Debug
 * messages are announced with ignoreMessage before the call, since Qt Test fails a test whose
 * announced message never comes. The extents are seeded from the first record's start with 0.001
 * added on the upper side, hence values such as 3.001 and 11.001.
 */
#include <core/programgeometry.h>
#include <core/qcmdrec.h>
#include <core/xrect.h>
#include <support/fakecorebase.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>
#include <memory>
#include <vector>

namespace
{

// The fake core object with the work offset and the tool corrections the helpers read. Only
// tool 7 has corrections, so a wrong tool number shows as no correction at all.
class OffsetCore : public FakeCoreBase
{
public:
    // Notes each axis asked for, even one out of range, so that a test can check which axes are
    // read and in what order.
    double currentWorkOffset(int axis) override
    {
        workOffsetAxes.append(axis);
        return (axis >= 0 && axis < 9) ? workOffset.get(axis) : 0.0;
    }
    double toolCorrection(int tool, int axis) override
    {
        if (tool != 7)
            return 0.0;
        return axis == 0 ? correctionX : axis == 2 ? correctionZ : 0.0;
    }

    ZelXPoint workOffset;
    QVector<int> workOffsetAxes;
    double correctionX = 0.5;
    double correctionZ = 0.25;
};

// A record list that owns its records.
class Program
{
public:
    // The records live on the heap, so the pointers in list stay valid while m_records grows,
    // until the Program is destroyed. The mask 7 holds the bits of x, y and z; a test can change
    // it through the returned pointer.
    QCmdRec *add(int code, const ZelXPoint &start, const ZelXPoint &end)
    {
        m_records.emplace_back(new QCmdRec(code));
        QCmdRec *r = m_records.back().get();
        r->start = start;
        r->end = end;
        r->axisMask = 7;
        list.append(r);
        return r;
    }
    // A G code record carries its offset in center and moves no axis, hence the mask 0 in place of
    // add's 7.
    QCmdRec *addGCode(double g, const ZelXPoint &offset)
    {
        QCmdRec *r = add(QCmdRec::CodeGCode, ZelXPoint(), ZelXPoint());
        r->techCode = g;
        r->center = offset;
        r->axisMask = 0;
        return r;
    }

    QVector<QCmdRec *> list;

private:
    std::vector<std::unique_ptr<QCmdRec>> m_records;
};

const double ProgramTolerance = 1e-9;

bool nearProgram(double a, double b)
{
    return std::fabs(a - b) < ProgramTolerance;
}

// Has to equal the logged text exactly, as ignoreMessage compares a plain string with the whole
// message.
const char *const RectLog = "getProgramRect(XRect& rect, QVector<QCmdRec*> * prog)";

} // namespace

class TstProgramGeometry : public QObject
{
    Q_OBJECT

private slots:
    void emptyProgram();
    void nullRecords();
    void followsWorkSystemRecord();
    void workSystemCodes_data();
    void workSystemCodes();
    void arcExtremes();
    void latheCorrection_data();
    void latheCorrection();
    void latheCorrectionWithoutCore();
};

void TstProgramGeometry::emptyProgram()
{
    OffsetCore core;
    ScopedCoreObject scope(&core);
    XRect rect;
    // Values unlike the default show that a refused call leaves the rectangle alone instead of
    // clearing it.
    rect.min = ZelXPoint(5, 6, 7);
    QVector<QCmdRec *> empty;
    QCOMPARE(getProgramRect(rect, nullptr), -1);
    QCOMPARE(getProgramRect(rect, &empty), -1);
    QCOMPARE(rect.min, ZelXPoint(5, 6, 7));
    QCOMPARE(rect.max, ZelXPoint());
}

// A list holding a null record must not bring the program down: a null head gives no
// extents, a null record further on is passed over.
void TstProgramGeometry::nullRecords()
{
    Program prg;
    prg.add(QCmdRec::CodeRapid, ZelXPoint(), ZelXPoint(4, 0, 0));
    prg.list.append(nullptr);
    prg.add(QCmdRec::CodeLine, ZelXPoint(4, 0, 0), ZelXPoint(4, 5, 0));
    XRect rect;
    QTest::ignoreMessage(QtDebugMsg, RectLog);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^getProgramRect: null record skipped"));
    QCOMPARE(getProgramRect(rect, &prg.list), 0);
    QVERIFY(nearProgram(rect.max.x, 4) && nearProgram(rect.max.y, 5));

    // The good record behind the null does not help, because the extents are seeded from the head.
    QVector<QCmdRec *> headless{nullptr, prg.list.first()};
    XRect untouched;
    QTest::ignoreMessage(QtDebugMsg,
                         QRegularExpression("^getProgramRect: null record at the head"));
    QCOMPARE(getProgramRect(untouched, &headless), -1);
    QCOMPARE(untouched.max, ZelXPoint());
}

// The work offset starts as the core object's and becomes the G55 record's centre point.
void TstProgramGeometry::followsWorkSystemRecord()
{
    OffsetCore core;
    core.workOffset = ZelXPoint(1, 2, 3);
    core.workOffset.a = 40; // only x, y and z are taken from the core object
    ScopedCoreObject scope(&core);

    Program prg;
    ZelXPoint s(0, 0, 0), e(10, 5, -1);
    s.a = 0.5;
    e.a = 0.7;
    prg.add(QCmdRec::CodeRapid, s, e);
    // From here on the offset is (100, 200, 0), also for z, where the core's 3 no longer counts:
    // the line's end at z 0 becomes the minimum.
    prg.addGCode(55, ZelXPoint(100, 200, 0));
    ZelXPoint lineEnd(-5, 3, 0);
    lineEnd.a = 0.6;
    // The line's start is not counted: x 10 in the new offset would give 110, yet the expected
    // maximum is 95, from the end at -5 + 100.
    prg.add(QCmdRec::CodeLine, e, lineEnd);
    // Its mask is 7 like a move's, so its code has to keep the point out of the extents.
    prg.add(QCmdRec::CodeComment, ZelXPoint(), ZelXPoint(1000, 1000, 1000));

    XRect rect;
    QTest::ignoreMessage(QtDebugMsg, RectLog);
    QCOMPARE(getProgramRect(rect, &prg.list), 0);
    QCOMPARE(core.workOffsetAxes, (QVector<int>{0, 1, 2}));
    // Seed (1, 2, 3) from the first start; the rapid ends at (11, 7, 2), the line at
    // (95, 203, 0) in the G55 offset.
    QVERIFY(nearProgram(rect.min.x, 1) && nearProgram(rect.min.y, 2) && nearProgram(rect.min.z, 0));
    QVERIFY(nearProgram(rect.max.x, 95) && nearProgram(rect.max.y, 203) &&
            nearProgram(rect.max.z, 3.001));
    // The other axes are seeded from the first start as well, without any offset.
    QVERIFY(nearProgram(rect.min.a, 0.5));
    // The rapid's end gives 0.7, counted although the mask 7 has no bit for a.
    QVERIFY(nearProgram(rect.max.a, 0.7));
    QVERIFY(nearProgram(rect.min.w, 0) && nearProgram(rect.max.w, 0.001));
}

void TstProgramGeometry::workSystemCodes_data()
{
    QTest::addColumn<double>("g");
    QTest::addColumn<bool>("selects");
    QTest::newRow("G54") << 54.0 << true;
    QTest::newRow("G59") << 59.0 << true;
    // Codes with a decimal are given times ten, so G59.1 is 591. The rows 590 and 594 lie just
    // outside the range 591 to 593.
    QTest::newRow("G59.1") << 591.0 << true;
    QTest::newRow("G59.3") << 593.0 << true;
    QTest::newRow("54.4 rounds to 54") << 54.4 << true;
    QTest::newRow("53.6 rounds to 54") << 53.6 << true;
    QTest::newRow("59.5 rounds to 60") << 59.5 << false;
    QTest::newRow("G53") << 53.0 << false;
    QTest::newRow("G60") << 60.0 << false;
    QTest::newRow("590") << 590.0 << false;
    QTest::newRow("594") << 594.0 << false;
    QTest::newRow("G90") << 90.0 << false;
}

void TstProgramGeometry::workSystemCodes()
{
    QFETCH(double, g);
    QFETCH(bool, selects);
    Program prg;
    // The rapid seeds the extents before the G code changes the offset, so min.x stays 0 even
    // where the code selects a work system.
    prg.add(QCmdRec::CodeRapid, ZelXPoint(), ZelXPoint());
    prg.addGCode(g, ZelXPoint(100, 0, 0));
    prg.add(QCmdRec::CodeLine, ZelXPoint(), ZelXPoint(1, 0, 0));
    XRect rect;
    QTest::ignoreMessage(QtDebugMsg, RectLog);
    QCOMPARE(getProgramRect(rect, &prg.list), 0); // no core object: the offset starts at 0
    QVERIFY2(nearProgram(rect.max.x, selects ? 101 : 1), qPrintable(QString::number(rect.max.x)));
    QVERIFY(nearProgram(rect.min.x, 0));
}

// A half circle counter-clockwise from (10, 0) to (-10, 0) about the origin passes the top.
void TstProgramGeometry::arcExtremes()
{
    OffsetCore core;
    core.workOffset = ZelXPoint(1, 2, 3);
    ScopedCoreObject scope(&core);
    Program prg;
    // With the offset the centre is (1, 2) and the radius 10: the arc starts at (11, 2), passes
    // (1, 12) and ends at (-9, 2). Neither end reaches y 12, so that value has to come from the
    // quadrant point.
    QCmdRec *arc = prg.add(QCmdRec::CodeArc, ZelXPoint(10, 0, 0), ZelXPoint(-10, 0, 0));
    arc->center = ZelXPoint(0, 0, 0);
    arc->arcDir = 1;
    arc->axisMask = 3;
    arc->state.plane = 0;

    XRect rect;
    QTest::ignoreMessage(QtDebugMsg, RectLog);
    // The logged point is the arc's end with the offset; 11.001 is the seed 11 + 0.001, as the arc
    // goes no further right.
    QTest::ignoreMessage(QtDebugMsg, "rect====Arc: (-9.000000, 2.000000) rect: -9 2 >> 11.001 12");
    QCOMPARE(getProgramRect(rect, &prg.list), 0);
    QVERIFY(nearProgram(rect.min.x, -9) && nearProgram(rect.max.x, 11.001));
    QVERIFY(nearProgram(rect.min.y, 2) && nearProgram(rect.max.y, 12));
    QVERIFY(nearProgram(rect.min.z, 3) && nearProgram(rect.max.z, 3.001));
}

void TstProgramGeometry::latheCorrection_data()
{
    // k is latheComp and acts on the end, s is latheCompPrev and acts on the start: 1 subtracts
    // the correction, 2 adds it, 0 leaves the point. With k 3 the end takes the start's shift, so
    // s 1 gives 9.5 and 19.5. With s 3 neither point moves, whatever k is. x joins the mask only
    // for k 0 with s 1 or 2, outside machine coordinates.
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("s");
    QTest::addColumn<bool>("machineCoords");
    QTest::addColumn<double>("startX");
    QTest::addColumn<double>("endX");
    QTest::addColumn<bool>("xAdded");
    // Start x 10, end x 20, tool X correction 0.5.
    const struct {
        int k, s;
        double startX, endX;
        bool xAdded;
    } table[] = {
        {0, 0, 10, 20, false},     {0, 1, 9.5, 20, true},     {0, 2, 10.5, 20, true},
        {0, 3, 10, 20, false},     {1, 0, 10, 19.5, false},   {1, 1, 9.5, 19.5, false},
        {1, 2, 10.5, 19.5, false}, {1, 3, 10, 20, false},     {2, 0, 10, 20.5, false},
        {2, 1, 9.5, 20.5, false},  {2, 2, 10.5, 20.5, false}, {2, 3, 10, 20, false},
        {3, 0, 10, 20, false},     {3, 1, 9.5, 19.5, false},  {3, 2, 10.5, 20.5, false},
        {3, 3, 10, 20, false},
    };
    for (const auto &row : table)
        QTest::addRow("k %d, s %d", row.k, row.s)
            << row.k << row.s << false << row.startX << row.endX << row.xAdded;
    // Machine coordinates affect the mask alone: the start still moves by 0.5, but x is not added.
    QTest::newRow("k 0, s 1, machine coordinates") << 0 << 1 << true << 9.5 << 20.0 << false;
    QTest::newRow("k 0, s 2, machine coordinates") << 0 << 2 << true << 10.5 << 20.0 << false;
}

void TstProgramGeometry::latheCorrection()
{
    QFETCH(int, k);
    QFETCH(int, s);
    QFETCH(bool, machineCoords);
    QFETCH(double, startX);
    QFETCH(double, endX);
    QFETCH(bool, xAdded);
    OffsetCore core;
    ScopedCoreObject scope(&core);
    QCmdRec rec(QCmdRec::CodeLine);
    rec.state.tool = 7;
    rec.state.latheComp = k;
    rec.state.latheCompPrev = s;
    rec.state.machineCoords = machineCoords;
    rec.axisMask = 4; // Z only
    ZelXPoint start(10, 0, 1), end(20, 0, 2);
    latheToolCorrection2(&rec, start, end);
    QVERIFY2(nearProgram(start.x, startX), qPrintable(QString::number(start.x)));
    QVERIFY2(nearProgram(end.x, endX), qPrintable(QString::number(end.x)));
    QCOMPARE(rec.axisMask, quint16(xAdded ? 5 : 4));
    // Z always gets the tool's Z correction.
    QVERIFY(nearProgram(start.z, 1.25));
    QVERIFY(nearProgram(end.z, 2.25));
    QVERIFY(nearProgram(start.y, 0) && nearProgram(end.y, 0));
}

void TstProgramGeometry::latheCorrectionWithoutCore()
{
    // With a core, k 1 and s 2 would move the start to 10.5 and the end to 19.5; without one both
    // points must stay exactly as they are.
    QCmdRec rec(QCmdRec::CodeLine);
    rec.state.tool = 7;
    rec.state.latheComp = 1;
    rec.state.latheCompPrev = 2;
    ZelXPoint start(10, 0, 1), end(20, 0, 2);
    latheToolCorrection2(&rec, start, end);
    QCOMPARE(start, ZelXPoint(10, 0, 1));
    QCOMPARE(end, ZelXPoint(20, 0, 2));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^latheToolCorrection2: no record"));
    latheToolCorrection2(nullptr, start, end);
    QCOMPARE(start, ZelXPoint(10, 0, 1));
}

ZEL_TEST(TstProgramGeometry)
#include "tst_programgeometry.moc"
