// The knife, pass and pocket generators of the pen/layer table on a real core object and the
// fixture profile, the table built without a side selection: the test sets the generator
// state, the technology record and the lift G-variables, hands in segments and compares the
// program lines, worked out by hand; the programs written parse without an error.
#include "techrig.h"

#include <cam/gui/hpglpenswidget.h>
#include <core/qcmdrec.h>
#include <machine/dxf_tech_data_t.h>
#include <nc/cprogram.h>
#include <nc/kimport2d.h>
#include <nc/nclist.h>
#include <support/zeltestregistry.h>
#include <views/ncview.h>

#include <QtTest>

#include <cmath>
#include <memory>

namespace pengenerators
{

constexpr double Deg = M_PI / 180.0;

KImport2D *segment(int kind, double x0, double y0, double x1, double y1, double cx = 0,
                   double cy = 0)
{
    auto *s = new KImport2D(kind);
    s->start = X3Point(x0, y0, 0);
    s->end = X3Point(x1, y1, 0);
    s->center = X3Point(cx, cy, 0);
    s->rx = s->ry = std::hypot(x0 - cx, y0 - cy);
    return s;
}

KImport2D *rapid(double x, double y)
{
    return segment(KImport2D::Rapid, x, y, x, y);
}

KImport2D *line(double x0, double y0, double x1, double y1)
{
    return segment(KImport2D::Line, x0, y0, x1, y1);
}

// Every line followed by CR LF, as the generators end them.
QStringList crlf(const QStringList &lines)
{
    QStringList out;
    for (const QString &l : lines)
        out << l + QStringLiteral("\r\n");
    return out;
}

// The generators' rig: the table on the fixture's core object, origin and offsets 0, the
// tangential knife's values of the Knife (technology 6) and the lift G-variables set.
struct GeneratorRig {
    GeneratorRig()
    {
        table.reset(new HPGLPensWidget(nullptr, &view, nullptr));
        ZelCNC &c = *rig.core;
        c.hpgl_offset_x = c.hpgl_offset_y = 0;
        c.knife_min_angle = c.knife_min_angle2 = 30 * Deg;
        c.knife_glass = 0;
        c.soft_limit_axes_mask = 0x7;
        c.dxf_knife45 = true;
        dxf_tech_data_t &d = c.dxf_tech_data;
        d.knife_no_tool_lift = 0;
        d.m_knife_up = 8;
        d.m_knife_down = 7;
        for (int v = 8650; v <= 8664; ++v)
            c.setVariable(v, 0);
        c.setVariable(8650, 5);
        table->originX = table->originY = 0;
        table->techIndex = 6;
        table->techHeight = -1;
        table->techFeedZ = 300;
        table->techFeed = 1000;
        table->currentPoint = X3Point(50, 50, 0);
    }
    ~GeneratorRig()
    {
        table.reset();
        qDeleteAll(moves);
    }
    ZelCNC &core() { return *rig.core; }
    // The moves handed to makeLineKnife one by one from `from` on, as the program generator
    // does; the lines written.
    QStringList knife(QVector<KImport2D *> list, int from = 0)
    {
        moves = list;
        table->moveList = &moves;
        for (int i = from; i < moves.size(); ++i) {
            table->segmentIndex = i;
            table->makeLineKnife(moves.at(i), 1, table->techIndex);
        }
        return table->programLines;
    }
    // C soft-limited within min .. max degrees, both sides set.
    void limitC(double min, double max)
    {
        core().soft_limit_axes_mask |= 1 << 5;
        const bool rotary = ZelCNCBase::isRotaryAxisType(core().axisType(5));
        core().setSoftLimit(0, 5, rotary ? min : min * Deg);
        core().setSoftLimit(1, 5, rotary ? max : max * Deg);
    }
    // The V-knife's values: blade 22.5 degrees, thickness 2, correction 0, lift #8653 5.
    void vKnife(double feed = 0)
    {
        dxf_tech_data_t &d = core().dxf_tech_data;
        d.knife45_angle = 22.5;
        d.knife45_thickness = 2;
        d.knife45_width = 0;
        d.knife45_feed = feed;
        core().setVariable(8653, 5);
    }

    TechRig rig{QByteArray()};
    NCView view{nullptr, QStringLiteral("generators")};
    std::unique_ptr<HPGLPensWidget> table;
    QVector<KImport2D *> moves;
};

// The closed square (0, 0) .. (10, 10), counter-clockwise.
QVector<KImport2D *> square()
{
    return {line(0, 0, 10, 0), line(10, 0, 10, 10), line(10, 10, 0, 10), line(0, 10, 0, 0)};
}

// The quarter arc about the origin from (10, 0) to (0, 10), counter-clockwise.
KImport2D *quarterArc()
{
    return segment(KImport2D::ArcCounterClockwise, 10, 0, 0, 10, 0, 0);
}

// The V-knife pass of quarterArc forward and backward.
const QStringList ArcForward{"G0 X7.100505 Y0.000000 Z5.000000 C90.000000",
                             "G1 X10.000000 Y0.000000 Z-2.000000",
                             "G3 X0.000000 Y10.000000 Z-2.000000 I-10.000000 J0.000000 C180.000000",
                             "G1 X0.000000 Y7.100505 Z5.000000"};
const QStringList ArcBackward{
    "G0 X0.000000 Y12.899495 Z5.000000 C0.000000", "G1 X0.000000 Y10.000000 Z-2.000000",
    "G2 X10.000000 Y0.000000 Z-2.000000 I0.000000 J-10.000000 C-90.000000",
    "G1 X12.899495 Y-0.000000 Z5.000000"};

// Parses the lines as a program: the parser's error count, the moves (rapids, lines, arcs)
// it made and where the last one ends.
int parsedMoves(const QStringList &lines, int &errors, ZelXPoint &last)
{
    QStringList text;
    for (const QString &l : lines)
        text << QString(l).remove(QStringLiteral("\r\n"));
    NCList list;
    list.load(&text);
    CProgram parser(nullptr);
    QVector<QCmdRec *> records;
    parser.parseList(&list, &records, false);
    errors = parser.errorCount;
    int moves = 0;
    for (const QCmdRec *r : records)
        if (r->code == QCmdRec::CodeRapid || r->code == QCmdRec::CodeLine ||
            r->code == QCmdRec::CodeArc) {
            ++moves;
            last = r->end;
        }
    qDeleteAll(records);
    return moves;
}

} // namespace pengenerators

using namespace pengenerators;

class TstHPGLPensGenerators : public QObject
{
    Q_OBJECT

private slots:
    void knifeCorner();
    void knifeTurns_data();
    void knifeTurns();
    void knifeArcs();
    void knifeCircle();
    void knifePneumaticAndGlass();
    void knifeFeedsAndFirstLine();
    void knifeLookAhead();
    void vKnifeLine();
    void vKnifeCorners();
    void vKnifeDirection_data();
    void vKnifeDirection();
    void vKnifeSwitchAndEmpty();
    void knife180();
    void multiPassDepths_data();
    void multiPassDepths();
    void multiPassOpenContour();
    void pocket_data();
    void pocket();
    void programsParse();
};

void TstHPGLPensGenerators::knifeCorner()
{
    // A rapid, a line along the blade, a collinear line and a square corner: the corner alone
    // lifts and turns the blade.
    GeneratorRig g;
    const QStringList lines =
        g.knife({rapid(0, 0), line(0, 0, 5, 0), line(5, 0, 10, 0), line(10, 0, 10, 10)});
    QCOMPARE(lines, crlf({"G0 Z5 (+LIFT)", "G0 X0.0000 Y0.0000 C0.00", "G1 Z-1 F300",
                          "G1 X5.0000 Y0.0000 C0.00 F1000", "G1 X10.0000 Y0.0000 C0.00 F1000",
                          "G0 Z5 (+LIFT)", "G90 G0 C90.00", "G1 Z-1 F300",
                          "G1 X10.0000 Y10.0000 C90.00 F1000"}));
    QCOMPARE(g.table->knifeAngle, 90 * Deg);
    QCOMPARE(g.table->currentPoint.x, 10.0);
    QCOMPARE(g.table->currentPoint.y, 10.0);
}

void TstHPGLPensGenerators::knifeTurns_data()
{
    QTest::addColumn<double>("blade");
    QTest::addColumn<double>("direction");
    QTest::addColumn<double>("turnInPlace");
    QTest::addColumn<bool>("softLimited");
    QTest::addColumn<QStringList>("lines");
    const QStringList lifted{"G0 Z5 (+LIFT)", "G90 G0 C%1", "G1 Z-1 F300"};
    auto turned = [&](const QString &c, const QString &xy) {
        return crlf({lifted[0], lifted[1].arg(c), lifted[2], "G1 " + xy + " C" + c + " F1000"});
    };
    QTest::newRow("collinear") << 0.0 << 0.0 << 30.0 << false
                               << crlf({"G1 X10.0000 Y0.0000 C0.00 F1000"});
    QTest::newRow("20 degrees, min2 10")
        << 0.0 << 20.0 << 10.0 << false << crlf({"G1 C20.00", "G1 X9.3969 Y3.4202 C20.00 F1000"});
    QTest::newRow("20 degrees, no min2")
        << 0.0 << 20.0 << 30.0 << false << crlf({"G1 X9.3969 Y3.4202 C20.00 F1000"});
    QTest::newRow("190 degrees the short way")
        << 0.0 << 190.0 << 30.0 << false << turned("-170.00", "X-9.8481 Y-1.7365");
    QTest::newRow("past 180 unlimited")
        << 160.0 << -160.0 << 30.0 << false << turned("200.00", "X-9.3969 Y-3.4202");
    QTest::newRow("past 3600 turns") << 160.0 + 3600 * 360 << -160.0 << 30.0 << false
                                     << turned("1296200.00", "X-9.3969 Y-3.4202");
    QTest::newRow("soft-limited goes to the direction")
        << 170.0 << -160.0 << 30.0 << true << turned("-160.00", "X-9.3969 Y-3.4202");
}

void TstHPGLPensGenerators::knifeTurns()
{
    QFETCH(double, blade);
    QFETCH(double, direction);
    QFETCH(double, turnInPlace);
    QFETCH(bool, softLimited);
    GeneratorRig g;
    g.core().knife_min_angle2 = turnInPlace * Deg;
    if (softLimited)
        g.limitC(-360, 360);
    g.table->knifeAngle = blade * Deg;
    g.table->currentPoint = X3Point(0, 0, 0);
    const double dx = 10 * std::cos(direction * Deg), dy = 10 * std::sin(direction * Deg);
    QStringList lines = g.knife({rapid(0, 0), line(0, 0, dx, dy)}, 1);
    QTEST(lines, "lines");
}

void TstHPGLPensGenerators::knifeArcs()
{
    // Quarter arcs started along their start tangent: clockwise lowers C by 90 degrees,
    // counter-clockwise raises it, without a lift.
    {
        GeneratorRig g;
        g.table->currentPoint = X3Point(0, -10, 0);
        g.table->knifeAngle = 180 * Deg;
        const QStringList lines =
            g.knife({rapid(0, -10), segment(KImport2D::ArcClockwise, 0, -10, -10, 0)}, 1);
        QCOMPARE(lines, crlf({"G2 X-10.0000 Y0.0000 I0.0000 J10.0000 C90.00 F1000.0"}));
    }
    {
        GeneratorRig g;
        g.table->currentPoint = X3Point(10, 0, 0);
        g.table->knifeAngle = 90 * Deg;
        const QStringList lines = g.knife({rapid(10, 0), quarterArc()}, 1);
        QCOMPARE(lines, crlf({"G3 X0.0000 Y10.0000 I-10.0000 J0.0000 C180.00 F1000.0"}));
    }
    // A full circle from where the blade stands is dropped: nothing written, nothing moved.
    GeneratorRig g;
    g.table->currentPoint = X3Point(10, 0, 0);
    g.table->knifeAngle = 33 * Deg;
    QVERIFY(g.knife({rapid(10, 0), segment(KImport2D::ArcClockwise, 10, 0, 10, 0)}, 1).isEmpty());
    QCOMPARE(g.table->knifeAngle, 33 * Deg);
    QCOMPARE(g.table->currentPoint.x, 10.0);
}

void TstHPGLPensGenerators::knifeCircle()
{
    // The readers' circle of four clockwise quarter arcs from its lowest point: the blade
    // turns to 180 degrees on the rapid in and then turns with every arc, past -180.
    GeneratorRig g;
    const QStringList lines =
        g.knife({rapid(0, -10), segment(KImport2D::ArcClockwise, 0, -10, -10, 0),
                 segment(KImport2D::ArcClockwise, -10, 0, 0, 10),
                 segment(KImport2D::ArcClockwise, 0, 10, 10, 0),
                 segment(KImport2D::ArcClockwise, 10, 0, 0, -10)});
    QCOMPARE(lines, crlf({"G0 Z5 (+LIFT)", "G0 X0.0000 Y-10.0000 C180.00", "G1 Z-1 F300",
                          "G2 X-10.0000 Y0.0000 I0.0000 J10.0000 C90.00 F1000.0",
                          "G2 X0.0000 Y10.0000 I10.0000 J0.0000 C0.00 F1000.0",
                          "G2 X10.0000 Y0.0000 I0.0000 J-10.0000 C-90.00 F1000.0",
                          "G2 X0.0000 Y-10.0000 I-10.0000 J0.0000 C-180.00 F1000.0"}));
}

void TstHPGLPensGenerators::knifePneumaticAndGlass()
{
    // A pneumatic knife lifts and lowers by its M codes and never writes Z; glass mode puts
    // M46 before the rapid and M45 before the lifted turn of a line, none before an arc's.
    const auto moves = [] {
        return QVector<KImport2D *>{
            rapid(0, 0), line(0, 0, 10, 0), line(10, 0, 10, 10),
            segment(KImport2D::ArcCounterClockwise, 10, 10, 30, 10, 20, 10)};
    };
    GeneratorRig g;
    g.core().dxf_tech_data.knife_no_tool_lift = 1;
    QCOMPARE(
        g.knife(moves()),
        crlf({"M08", "G0 X0.0000 Y0.0000 C0.00", "M07", "G1 X10.0000 Y0.0000 C0.00 F1000", "M08",
              "G90 G0 C90.00", "M07", "G1 X10.0000 Y10.0000 C90.00 F1000", "M08", "G90 G0 C-90.00",
              "M07", "G3 X30.0000 Y10.0000 I10.0000 J0.0000 C90.00 F1000.0"}));

    GeneratorRig glass;
    glass.core().knife_glass = 1;
    QCOMPARE(
        glass.knife(moves()),
        crlf({"M46", "G0 Z5 (+LIFT)", "G0 X0.0000 Y0.0000 C0.00", "G1 Z-1 F300",
              "G1 X10.0000 Y0.0000 C0.00 F1000", "M45", "G0 Z5 (+LIFT)", "G90 G0 C90.00",
              "G1 Z-1 F300", "G1 X10.0000 Y10.0000 C90.00 F1000", "G0 Z5 (+LIFT)", "G90 G0 C-90.00",
              "G1 Z-1 F300", "G3 X30.0000 Y10.0000 I10.0000 J0.0000 C90.00 F1000.0"}));
}

void TstHPGLPensGenerators::knifeFeedsAndFirstLine()
{
    // Feeds of 0.5 write no F; a move list that begins with a line along the blade still
    // lifts, turns and lowers for it; the lift height is the technology's (S-Knife #8654).
    GeneratorRig g;
    g.table->techFeed = 0.5;
    g.table->techFeedZ = 0.5;
    g.table->techIndex = 11;
    g.core().setVariable(8654, 2.5);
    g.table->currentPoint = X3Point(0, 0, 0);
    QCOMPARE(g.knife({line(0, 0, 10, 0), segment(KImport2D::ArcClockwise, 10, 0, 20, 0, 15, 0)}),
             crlf({"G0 Z2.5 (+LIFT)", "G90 G0 C0.00", "G1 Z-1", "G1 X10.0000 Y0.0000 C0.00",
                   "G0 Z2.5 (+LIFT)", "G90 G0 C90.00", "G1 Z-1",
                   "G2 X20.0000 Y0.0000 I5.0000 J0.0000 C-90.00"}));
}

void TstHPGLPensGenerators::knifeLookAhead()
{
    // The look-ahead skips rapids and segments without length and gives the direction of
    // the next cut within the C limits; none past the last one.
    GeneratorRig g;
    g.moves = {rapid(0, 0), line(3, 3, 3, 3), rapid(10, 0),
               segment(KImport2D::ArcCounterClockwise, 10, 0, 0, 10, 0, 0), line(0, 10, -10, 0)};
    g.table->moveList = &g.moves;
    double a = 7;
    QVERIFY(g.table->getNextAngle(0, a));
    QCOMPARE(a, 90 * Deg);
    QVERIFY(g.table->getNextAngle(3, a));
    QCOMPARE(a, -135 * Deg);
    a = 7;
    QVERIFY(!g.table->getNextAngle(4, a));
    QCOMPARE(a, 7.0);
    // A line of no length takes the look-ahead direction, the arc's.
    g.table->currentPoint = X3Point(0, 0, 0);
    g.table->segmentIndex = 1;
    g.table->makeLineKnife(g.moves.at(1), 1, 6);
    QCOMPARE(g.table->programLines, crlf({"G0 Z5 (+LIFT)", "G90 G0 C90.00", "G1 Z-1 F300",
                                          "G1 X3.0000 Y3.0000 C90.00 F1000"}));
    // Soft-limited within 0 .. 360: the line's -135 degrees goes one turn up, 400 one down.
    g.limitC(0, 360);
    QVERIFY(g.table->getNextAngle(3, a));
    QCOMPARE(a, 225 * Deg);
    double high = 400 * Deg;
    g.table->checkAngleRange(high);
    QCOMPARE(high, 40 * Deg);
    // Only one turn: an angle two turns below stays outside.
    double low = -800 * Deg;
    g.table->checkAngleRange(low);
    QCOMPARE(low, -440 * Deg);
}

void TstHPGLPensGenerators::vKnifeLine()
{
    // Blade 22.5 degrees, thickness 2, lift 5: the entry tan(22.5) * 7 to the left, the
    // plunge down the blade into the path at -2, the cut, the retract the same way out.
    for (double feed : {0.0, 1000.0}) {
        GeneratorRig g;
        g.vKnife(feed);
        g.table->k45Segments = {line(0, 0, 10, 0)};
        g.table->makeFullPassK45(1);
        QCOMPARE(
            g.table->programLines,
            crlf({"G0 X0.000000 Y2.899495 Z5.000000 C0.000000", "G1 X0.000000 Y0.000000 Z-2.000000",
                  feed > 0 ? "G1 X10.000000 Y0.000000 Z-2.000000 F1000.0"
                           : "G1 X10.000000 Y0.000000 Z-2.000000 ",
                  "G1 X10.000000 Y2.899495 Z5.000000"}));
        QVERIFY(g.table->k45Segments.isEmpty());
    }
}

void TstHPGLPensGenerators::vKnifeCorners()
{
    // A square at lift angle 30: every corner retracts and enters again with C turned 90
    // degrees further, unwrapped past 180.
    GeneratorRig g;
    g.vKnife();
    g.table->k45Segments = square();
    g.table->makeFullPassK45(1);
    const QStringList &lines = g.table->programLines;
    QCOMPARE(lines.size(), 16);
    const QStringList entries{"G0 X0.000000 Y2.899495 Z5.000000 C0.000000",
                              "G0 X7.100505 Y0.000000 Z5.000000 C90.000000",
                              "G0 X10.000000 Y7.100505 Z5.000000 C180.000000"};
    for (int i = 0; i < 3; ++i)
        QCOMPARE(lines.at(4 * i), entries.at(i) + "\r\n");
    QVERIFY(lines.at(12).startsWith("G0 X") && lines.at(12).endsWith(" C270.000000\r\n"));
    QCOMPARE(lines.at(5), QString("G1 X10.000000 Y0.000000 Z-2.000000\r\n"));
    QCOMPARE(lines.at(7), QString("G1 X7.100505 Y10.000000 Z5.000000\r\n"));
    QCOMPARE(g.table->passAngle, 270 * Deg);

    // Corners of 10 degrees: one entry, one plunge, the cuts without C, one retract.
    GeneratorRig shallow;
    shallow.vKnife();
    const double c10 = 10 * std::cos(10 * Deg), s10 = 10 * std::sin(10 * Deg);
    shallow.table->k45Segments = {line(0, 0, 10, 0), line(10, 0, 10 + c10, s10)};
    shallow.table->makeFullPassK45(1);
    QCOMPARE(shallow.table->programLines,
             crlf({"G0 X0.000000 Y2.899495 Z5.000000 C0.000000",
                   "G1 X0.000000 Y0.000000 Z-2.000000", "G1 X10.000000 Y0.000000 Z-2.000000 ",
                   "G1 X19.848078 Y1.736482 Z-2.000000 ", "G1 X19.344586 Y4.591927 Z5.000000"}));

    // A lift angle of 180 degrees: only the cuts.
    GeneratorRig flat;
    flat.vKnife();
    flat.core().knife_min_angle = M_PI;
    flat.table->k45Segments = square();
    flat.table->makeFullPassK45(1);
    QCOMPARE(flat.table->programLines,
             crlf({"G1 X10.000000 Y0.000000 Z-2.000000 ", "G1 X10.000000 Y10.000000 Z-2.000000 ",
                   "G1 X0.000000 Y10.000000 Z-2.000000 ", "G1 X0.000000 Y0.000000 Z-2.000000 "}));
}

void TstHPGLPensGenerators::vKnifeDirection_data()
{
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<bool>("doublePass");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("forward") << false << false << crlf(ArcForward);
    QTest::newRow("Dir.") << true << false << crlf(ArcBackward);
    QTest::newRow("double pass") << false << true << crlf(ArcForward + ArcBackward);
    QTest::newRow("Dir. and double pass") << true << true << crlf(ArcBackward + ArcForward);
}

void TstHPGLPensGenerators::vKnifeDirection()
{
    // Backward the arc turns the other way (G2 for G3) with I, J from its end, the bevel on
    // the other side; a double pass walks back with an entry of its own.
    QFETCH(bool, reverse);
    QFETCH(bool, doublePass);
    GeneratorRig g;
    g.vKnife();
    g.table->k45Reverse = reverse;
    g.table->k45DoublePass = doublePass;
    g.table->k45Segments = {quarterArc()};
    g.table->makeFullPassK45(1);
    QTEST(g.table->programLines, "lines");
}

void TstHPGLPensGenerators::vKnifeSwitchAndEmpty()
{
    // The V-knife switch off: nothing written, the contour kept; an empty collection writes
    // nothing.
    GeneratorRig g;
    g.vKnife();
    g.core().dxf_knife45 = false;
    g.table->k45Segments = {line(0, 0, 10, 0)};
    g.table->makeFullPassK45(1);
    QVERIFY(g.table->programLines.isEmpty());
    QCOMPARE(g.table->k45Segments.size(), 1);
    g.core().dxf_knife45 = true;
    QVector<KImport2D *> none;
    g.table->makePassK45(&none, 1, false);
    g.table->makeFullPassK180(1);
    QVERIFY(g.table->programLines.isEmpty());
}

void TstHPGLPensGenerators::knife180()
{
    // The Knife's feed, depth and plunge feed, lift #8654: the square gets entry, plunge,
    // cut and lift at every corner; without a plunge feed the plunge has no F.
    for (double feedZ : {300.0, 0.0}) {
        GeneratorRig g;
        dxf_tech_data_t &d = g.core().dxf_tech_data;
        d.knife_feed = 1000;
        d.knife_height = -1;
        d.knife_feed_z = feedZ;
        g.core().setVariable(8654, 5);
        g.table->k180Segments = square();
        g.table->makeFullPassK180(1);
        const QString plunge = feedZ > 0 ? "G1 Z-1.000 F300" : "G1 Z-1.000";
        QCOMPARE(
            g.table->programLines,
            crlf({"G0 X 0.000 Y 0.000 C 0.000", plunge, "G1 X  10.000 Y   0.000 Z  -1.000 F1000.0",
                  "G0 Z 5.000", "G0 X10.000 Y 0.000 C90.000", plunge,
                  "G1 X  10.000 Y  10.000 Z  -1.000 F1000.0", "G0 Z 5.000",
                  "G0 X10.000 Y10.000 C180.000", plunge, "G1 X   0.000 Y  10.000 Z  -1.000 F1000.0",
                  "G0 Z 5.000", "G0 X 0.000 Y10.000 C270.000", plunge,
                  "G1 X   0.000 Y   0.000 Z  -1.000 F1000.0", "G0 Z 5.000"}));
        QVERIFY(g.table->k180Segments.isEmpty());
    }
    // Feed 0, an arc and a flat lift angle: the cut alone, its blank before CR LF, no F.
    GeneratorRig g;
    g.core().knife_min_angle = M_PI;
    QVector<KImport2D *> arc{quarterArc(), line(0, 10, -10, 10)};
    g.table->makePassK180(&arc, 2, false, 0, -1, 5, 0);
    QCOMPARE(g.table->programLines,
             crlf({"G3 X0.000000 Y20.000000 Z-1.000000 I-20.000000 J0.000000 C180.000000",
                   "G1 X -20.000 Y  20.000 Z  -1.000 "}));
    qDeleteAll(arc);
}

void TstHPGLPensGenerators::multiPassDepths_data()
{
    QTest::addColumn<double>("thickness");
    QTest::addColumn<double>("step");
    QTest::addColumn<QStringList>("depths");
    QTest::newRow("3 by 1") << 3.0 << 1.0 << QStringList{"-1.000000", "-2.000000", "-3.000000"};
    QTest::newRow("2.5 by 1") << 2.5 << 1.0 << QStringList{"-1.000000", "-2.000000", "-2.500000"};
    QTest::newRow("3 by 1.0000005")
        << 3.0 << 1.0000005 << QStringList{"-1.000001", "-2.000001", "-3.000000"};
    QTest::newRow("thickness 0") << 0.0 << 1.0 << QStringList{"0"};
}

void TstHPGLPensGenerators::multiPassDepths()
{
    // A closed contour: every pass goes straight down at its start and cuts it around.
    QFETCH(double, thickness);
    QFETCH(double, step);
    QFETCH(QStringList, depths);
    GeneratorRig g;
    dxf_tech_data_t &d = g.core().dxf_tech_data;
    d.m3c_thickness = thickness;
    d.m3c_cut_depth = step;
    d.m3c_feed = 0;
    g.core().setVariable(8662, 7);
    g.table->contourSegments = {line(0, 0, 10, 0),
                                segment(KImport2D::ArcCounterClockwise, 10, 0, 0, 0, 5, 0)};
    g.table->make2ndPassM3C_dxf(&g.table->contourSegments, 1, 0, 0, 0, 0);
    const QStringList &lines = g.table->programLines;
    QCOMPARE(lines.size(), 3 * depths.size());
    for (int i = 0; i < depths.size(); ++i) {
        const QString down = lines.at(3 * i);
        QVERIFY2(down.startsWith("G1 X0.000000 Y0.000000 Z"), qPrintable(down));
        const QString z = down.mid(24).chopped(2);
        if (depths.at(i) == "0")
            QCOMPARE(z.toDouble(), 0.0);
        else
            QCOMPARE(z, depths.at(i));
        QCOMPARE(lines.at(3 * i + 1), QString("G1 X10.000000 Y0.000000\r\n"));
        QCOMPARE(lines.at(3 * i + 2), QString("G3 X0.000000 Y0.000000 I-5.000000 J0.000000\r\n"));
    }
    QVERIFY(g.table->contourSegments.isEmpty());
}

void TstHPGLPensGenerators::multiPassOpenContour()
{
    // An open contour: each later pass lifts to #8662, goes back and plunges; no final lift.
    GeneratorRig g;
    dxf_tech_data_t &d = g.core().dxf_tech_data;
    d.m3c_thickness = 2;
    d.m3c_cut_depth = 1;
    d.m3c_feed = 1500;
    g.core().setVariable(8662, 7);
    g.table->contourSegments = {line(1, 1, 11, 1)};
    g.table->make2ndPassM3C_dxf(&g.table->contourSegments, 2, 1, 1, 100, 0);
    QCOMPARE(g.table->programLines,
             crlf({"G1 X100.000000 Y0.000000 Z-1.000000 F1500", "G1 X120.000000 Y0.000000 F1500",
                   "G0 Z7.000000", "G0 X100.000000 Y0.000000", "G1 Z-2.000000 F1500",
                   "G1 X120.000000 Y0.000000 F1500"}));
    QVERIFY(g.table->contourSegments.isEmpty());
    QVector<KImport2D *> none;
    g.table->make2ndPassM3C_dxf(&none, 1, 0, 0, 0, 0);
    g.table->make2ndPassPocket_dxf(&none, 1, 0, 0, 0, 0);
    QCOMPARE(g.table->programLines.size(), 6);
}

void TstHPGLPensGenerators::pocket_data()
{
    QTest::addColumn<double>("feed");
    QTest::addColumn<double>("currentZ");
    QTest::addColumn<QStringList>("start");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("up, feed 0") << 0.0 << 4.0
                                << QStringList{"G0 X100.000000 Y50.000000", "G1 Z-2.000000"}
                                << QString();
    QTest::newRow("down, feed 1500")
        << 1500.0 << 0.0 << QStringList{"G1 X100.000000 Y50.000000 Z-2.000000 F1500"}
        << QString(" F1500");
    QTest::newRow("up, feed 1250.5")
        << 1250.5 << 4.0000001 << QStringList{"G0 X100.000000 Y50.000000", "G1 Z-2.000000 F1250.5"}
        << QString(" F1250.5");
}

void TstHPGLPensGenerators::pocket()
{
    // The pocket once at its depth, mapped (scale 2, origin (1, 1), offset (100, 50)); a gap
    // bridged at depth; the lift to #8663 at the end, kept in currentZ.
    QFETCH(double, feed);
    QFETCH(double, currentZ);
    QFETCH(QStringList, start);
    QFETCH(QString, suffix);
    GeneratorRig g;
    g.core().dxf_tech_data.pocket_cut_depth = 2;
    g.core().dxf_tech_data.pocket_feed = feed;
    g.core().setVariable(8663, 4);
    g.table->currentZ = currentZ;
    g.table->contourSegments = {line(1, 1, 6, 1),
                                segment(KImport2D::ArcCounterClockwise, 6, 1, 1, 1, 3.5, 1),
                                line(1, 2, 6, 2)};
    g.table->make2ndPassPocket_dxf(&g.table->contourSegments, 2, 1, 1, 100, 50);
    QCOMPARE(g.table->programLines,
             crlf(start + QStringList{"G1 X110.000000 Y50.000000" + suffix,
                                      "G3 X100.000000 Y50.000000 I-5.000000 J0.000000" + suffix,
                                      "G1 X100.000000 Y52.000000 Z-2.000000" + suffix,
                                      "G1 X110.000000 Y52.000000" + suffix, "G0 Z4.000000(Lift)"}));
    QCOMPARE(g.table->currentZ, 4.0);
    QVERIFY(g.table->contourSegments.isEmpty());
}

void TstHPGLPensGenerators::programsParse()
{
    // What the generators write reads as a program: every move a record, no error.
    GeneratorRig g;
    g.vKnife(800);
    g.core().dxf_tech_data.knife_height = -1;
    g.core().dxf_tech_data.pocket_cut_depth = 1;
    g.core().dxf_tech_data.pocket_feed = 1200;
    g.core().setVariable(8654, 5);
    g.core().setVariable(8663, 3);
    g.knife({rapid(0, 0), line(0, 0, 10, 0), line(10, 0, 10, 10),
             segment(KImport2D::ArcCounterClockwise, 10, 10, 30, 10, 20, 10)});
    const int knifeLines = g.table->programLines.size();
    g.table->k45Segments = square();
    g.table->k45Segments << quarterArc();
    g.table->makeFullPassK45(1);
    g.table->k180Segments = {quarterArc(), line(0, 10, -10, 10)};
    g.table->makeFullPassK180(1);
    g.table->contourSegments = {quarterArc()};
    g.table->make2ndPassPocket_dxf(&g.table->contourSegments, 1, 0, 0, 0, 0);
    int errors = -1;
    ZelXPoint last;
    QVERIFY(g.table->programLines.size() > knifeLines);
    QVERIFY(parsedMoves(g.table->programLines, errors, last) > 30);
    QCOMPARE(errors, 0);
    // The pocket's lift over the end of its arc.
    QCOMPARE(last.x, 0.0);
    QCOMPARE(last.y, 10.0);
    QCOMPARE(last.z, 3.0);
}

ZEL_TEST(TstHPGLPensGenerators)
#include "tst_hpglpenswidget_generators.moc"
