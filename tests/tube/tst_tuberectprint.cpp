// The rectangular tube and beam contour programs: the cut line in the tube's words, the
// rectangular cut from its lead's vertex, the end and cutout bevels with their tilt smoothing,
// the beam face cutouts, the H beam's rocked top end and the end pieces of side and top faces,
// compared line by line; then whole programs of a rectangular tube, a channel, an angle and an
// H beam from both chuck sides, parsed back by the program parser.

#include "support/tubejob.h"
#include "support/tubejobparse.h"
#include "support/tubeupdate.h"
#include "tubesegment.h"

#include <core/qcmdrec.h>
#include <core/tubesettings.h>
#include <nc/cprogram.h>
#include <nc/nclist.h>
#include <support/fakecorebase.h>
#include <support/coremetatypes.h>
#include <support/logcapture.h>
#include <support/nearcompare.h>
#include <support/zeltestregistry.h>
#include <tube/model/aiscangle_t.h>
#include <tube/model/aiscchannel_t.h>
#include <tube/model/aiscw_t.h>
#include <tube/model/cad3dparameter.h>
#include <tube/model/kpart3d.h>
#include <tube/model/part3d_print_data_t.h>
#include <tube/model/tubemodel.h>
#include <tube/solid/tubemodel3d.h>

#include <QRegularExpression>
#include <QtTest>

#include <cmath>

namespace rectprinttests
{

// A 2 x 2 rectangular tube, corner radius 0.2, cut height 0.1, lift 0.5, cut feed 100, corner
// feed 50, no leads of its own.
part3d_print_data_t rectPrintRecord()
{
    part3d_print_data_t d;
    d.tubeType = 1;
    d.sizeA = 2.0;
    d.sizeB = 2.0;
    d.diagonal = std::sqrt(8.0);
    d.cornerRadius = 0.2;
    d.cutHeight = 0.1;
    d.cutHeight2 = 0.1;
    d.thickness = 0.1;
    d.liftHeight = 0.5;
    d.cutSpeed = 100.0;
    d.cornerSpeed = 50.0;
    return d;
}

// A beam of `kind` 4 wide and 4 high, the web's top 0.2 over the axis, cut height 0.1, lift
// 0.5, pierce height 0.15 and time 0.5, cut feed 100, creep factor 0.2, probing offset 0.3.
part3d_print_data_t beamPrintRecord(int kind)
{
    part3d_print_data_t d;
    d.tubeType = kind;
    d.sizeA = 4.0;
    d.sizeB = 4.0;
    d.diagonal = std::sqrt(32.0);
    d.cutHeight = 0.1;
    d.cutHeight2 = 0.1;
    d.halfWebThickness = 0.2;
    d.liftHeight = 0.5;
    d.pierceHeight = 0.15;
    d.pierceTime = 0.5;
    d.cutSpeed = 100.0;
    d.creepFactor = 0.2;
    d.probingOffset = 0.3;
    return d;
}

// The square P0 (1, -0.5), P1 (2, -0.5), P2 (2, 0.5), P3 (1, 0.5) on the top of the torch
// section (z 1.1) as the outline, segment i from Pi to Pi+1; the segments the same on the
// surface (z 1). The lead lies at the middle of the top.
Kontour3d rectSquare()
{
    const QVector<ZelXPoint> corners = {ZelXPoint(1, -0.5, 1.1), ZelXPoint(2, -0.5, 1.1),
                                        ZelXPoint(2, 0.5, 1.1), ZelXPoint(1, 0.5, 1.1)};
    Kontour3d contour = tubeClosedChain(0, corners);
    contour.outline = contour.segments;
    for (KSegment3d &s : contour.segments) {
        s.start.z = 1.0;
        s.end.z = 1.0;
    }
    contour.lead.is_middle = false;
    return contour;
}

// Every text a test read through rectLines, checked after the test for numbers that are not
// numbers.
QString rectWritten;

// The lines of a writer's list without their CR LF.
QStringList rectLines(const QStringList &list)
{
    const QString text = list.join(QString());
    rectWritten += text;
    return tubeJobLines(text);
}

QStringList rectCutLines(const QStringList &lines)
{
    QStringList cuts;
    for (const QString &line : lines)
        if (line.startsWith(QStringLiteral("G1 ")))
            cuts << line;
    return cuts;
}

// The value of the word `letter` of a line, comments left out; NaN without one.
double rectWord(const QString &line, QChar letter)
{
    QString text = line;
    text.remove(QRegularExpression(QStringLiteral("\\([^)]*\\)")));
    const QRegularExpression word(QStringLiteral("%1\\s*(-?[0-9]+(?:\\.[0-9]+)?)").arg(letter));
    const QRegularExpressionMatch m = word.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : std::nan("");
}

bool rectFinite(const QString &text)
{
    return !text.contains(QStringLiteral("nan"), Qt::CaseInsensitive) &&
           !text.contains(QStringLiteral("inf"), Qt::CaseInsensitive);
}

// A face-end piece: one line on `surface` from (y0, z0) to (y1, z1) at X x.
Kontour3d beamPiece(int surface, double x, double y0, double z0, double y1, double z1)
{
    Kontour3d contour(surface);
    contour.segments.append(tubeSegment(ZelXPoint(x, y0, z0), ZelXPoint(x, y1, z1)));
    return contour;
}

// A rectangular hole on beam face `surface` at X 10 to 11, across from -0.5 to 0.5, on the
// face's torch path (side faces at y -+2.1, the top at z `top`).
Kontour3d beamHole(int surface, double top)
{
    QVector<ZelXPoint> corners;
    for (const auto &c : {std::make_pair(10.0, -0.5), std::make_pair(11.0, -0.5),
                          std::make_pair(11.0, 0.5), std::make_pair(10.0, 0.5)}) {
        if (surface == 2)
            corners << ZelXPoint(c.first, -2.1, c.second);
        else if (surface == 3)
            corners << ZelXPoint(c.first, 2.1, -c.second);
        else
            corners << ZelXPoint(c.first, c.second, top);
    }
    Kontour3d contour = tubeClosedChain(surface, corners);
    contour.lead.x0 = 10.5;
    contour.lead.y0 = 0.0;
    contour.lead.x2 = 10.5;
    contour.lead.y2 = -0.5;
    contour.lead.pointer = 0;
    contour.lead.is_middle = false;
    return contour;
}

} // namespace rectprinttests

using namespace rectprinttests;

class TstTubeRectPrint : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cutLine_data();
    void cutLine();
    void rectStartsAtLead_data();
    void rectStartsAtLead();
    void rectTakesShortWay();
    void emptyContoursWriteNothing();
    void endBevel_data();
    void endBevel();
    void bevelSmoothing_data();
    void bevelSmoothing();
    void plainBevel_data();
    void plainBevel();
    void topEndRocking_data();
    void topEndRocking();
    void topEndLines();
    void topEndWithoutWidthOrAngle_data();
    void topEndWithoutWidthOrAngle();
    void sideEnd();
    void sideEndReversed_data();
    void sideEndReversed();
    void beamCutoutClose_data();
    void beamCutoutClose();
    void jobsParseBack_data();
    void jobsParseBack();

private:
    FakeCoreBase *core = nullptr;
    ScopedCoreObject *scope = nullptr;
};

void TstTubeRectPrint::init()
{
    TubeShape = TopoDS_Shape();
    StepCfg = step_cfg_t{};
    cad3d_settings = cad3d_settings_t{};
    cad3d_settings.tube_pipe_orientation = 1;
    cad3d_settings.tube_chuck_position = 1;
    cad3d_settings.cutheight = 0.1;
    CutoutsData.clear();
    LeftEndData = cutout_configuration_t{};
    RightEndData = cutout_configuration_t{};
    core = new FakeCoreBase;
    scope = new ScopedCoreObject(core);
}

void TstTubeRectPrint::cleanup()
{
    const QString written = rectWritten;
    rectWritten.clear();
    g_aisc_w_shapes.clear();
    g_aisc_angles.clear();
    g_aisc_channels.clear();
    delete scope;
    scope = nullptr;
    delete core;
    core = nullptr;
    CutoutsData.clear();
    TubeShape = TopoDS_Shape();
    StepCfg = step_cfg_t{};
    cad3d_settings = cad3d_settings_t{};
    QVERIFY2(rectFinite(written), qPrintable(written.left(4000)));
}

void TstTubeRectPrint::cutLine_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<double>("feed");
    QTest::addColumn<QString>("line");
    QTest::newRow("along X, feed variable") << 1 << 0.0 << "G1 X10 Y0 Z2.5 A90 B0 F[#7605]\r\n";
    QTest::newRow("along X, feed 100") << 1 << 100.0 << "G1 X10 Y0 Z2.5 A90 B0 F100\r\n";
    QTest::newRow("along Y") << 2 << 0.0 << "G1 Y10 X0 Z2.5 A0 B90 F[#7605]\r\n";
    QTest::newRow("no orientation") << 3 << 0.0 << "\r\n";
}

void TstTubeRectPrint::cutLine()
{
    QFETCH(int, orientation);
    QFETCH(double, feed);
    QFETCH(QString, line);
    cad3d_settings.tube_pipe_orientation = orientation;
    Kontour3d contour(4);
    QStringList list;
    contour.addHLine(list, 10.0, 0.0, 2.5, M_PI / 2.0, 0.0, feed);
    QCOMPARE(list, QStringList{line});
}

void TstTubeRectPrint::rectStartsAtLead_data()
{
    QTest::addColumn<bool>("keepStart");
    QTest::addColumn<int>("pointer");
    QTest::addColumn<QStringList>("cuts");
    QTest::addColumn<int>("pointerAfter");
    const QStringList fromP0 = {"G1 X1 Y-0.5 Z1.1 A0 B0 F100", "G1 X2 Y-0.5 Z1.1 A0 B0 F100",
                                "G1 X2 Y0.5 Z1.1 A0 B0 F50", "G1 X1 Y0.5 Z1.1 A0 B0 F100"};
    // Segment 1 (P1 to P2) is a corner.
    const QStringList fromP1 = {"G1 X2 Y-0.5 Z1.1 A0 B0 F100", "G1 X2 Y0.5 Z1.1 A0 B0 F50",
                                "G1 X1 Y0.5 Z1.1 A0 B0 F100", "G1 X1 Y-0.5 Z1.1 A0 B0 F100"};
    QTest::newRow("cutout, lead at vertex 3") << false << 3 << fromP0 << 0;
    QTest::newRow("cutout, lead at vertex 0") << false << 0 << fromP1 << 0;
    QTest::newRow("end, lead at vertex 3") << true << 3 << fromP1 << 3;
}

void TstTubeRectPrint::rectStartsAtLead()
{
    QFETCH(bool, keepStart);
    QFETCH(int, pointer);
    QFETCH(QStringList, cuts);
    QFETCH(int, pointerAfter);
    part3d_print_data_t d = rectPrintRecord();
    Kontour3d contour = rectSquare();
    contour.outline[1].cornerFlag = 1;
    contour.lead.pointer = pointer;
    QStringList list;
    double A = 0.0;
    contour.printRectContourForPlasma(list, &d, A, keepStart);
    QCOMPARE(contour.printData, &d);
    const QStringList lines = rectLines(list);
    QCOMPARE(rectCutLines(lines), cuts);
    QCOMPARE(contour.lead.pointer, pointerAfter);
    // The lead-in before, the lead-out and the lift clear of the corners (0.5 + sqrt 2) after.
    QVERIFY(lines.first().startsWith(QStringLiteral("(RECT==MOVE)")));
    QCOMPARE(lines.mid(lines.size() - 3),
             (QStringList{"M74", "(RECT==UP)G90 G0 Z1.9142B0", "(RECT)G90G0 Z1.9142 B0"}));

    // A second process ends with its cutting-off in place of the lead-out.
    d.process = 2;
    list.clear();
    Kontour3d other = rectSquare();
    other.printRectContourForPlasma(list, &d, A, true);
    QCOMPARE(rectLines(list).mid(rectLines(list).size() - 2),
             (QStringList{"M73", "(RECT)G90G0 Z1.9142 B0"}));
}

void TstTubeRectPrint::rectTakesShortWay()
{
    part3d_print_data_t d = rectPrintRecord();
    Kontour3d contour = rectSquare();
    contour.outline = {tubeSegment(ZelXPoint(1, 0, 1.1), ZelXPoint(2, 0, 1.1))};
    contour.outline[0].end.a = qDegreesToRadians(350.0);
    QStringList list;
    double A = qDegreesToRadians(5.0);
    contour.printRectContourForPlasma(list, &d, A, true);
    // 350 degrees after 5 is 10 back: Y = -1.1 sin(-10), Z = 1.1 cos(-10).
    const QStringList cuts = rectCutLines(rectLines(list));
    QCOMPARE(cuts, QStringList{"G1 X2 Y0.191 Z1.0833 A-10 B0 F100"});
    QCOMPARE(A, qDegreesToRadians(-10.0));
}

void TstTubeRectPrint::emptyContoursWriteNothing()
{
    part3d_print_data_t rect = rectPrintRecord();
    part3d_print_data_t beam = beamPrintRecord(6);
    Kontour3d contour(4);
    contour.bevel = true;
    contour.bevelAngle = 30.0;
    QStringList list;
    double A = 0.3, B = 0.2;
    contour.printRectContourForPlasma(list, &rect, A, false);
    QVERIFY(!contour.addEndRectBevel(list, &rect, A, B, 1));
    QVERIFY(!contour.checkPlainBevel(nullptr, list, &rect, A, B));
    contour.printRectContourForBevelPlasma(nullptr, list, &rect, A, B);
    contour.printHBeamCutoutForPlasma(list, &beam, A);
    contour.printHBeamTopEndForPlasma(list, &beam, A);
    contour.printHBeamSideEndForPlasma(list, &beam, A, 0, false);
    contour.printABeamTopEndForPlasma(list, &beam, A);
    QVERIFY(list.isEmpty());
    QCOMPARE(A, 0.3);
    QCOMPARE(B, 0.2);
    QCOMPARE(contour.printData, &beam);
}

void TstTubeRectPrint::endBevel_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("b");
    // (thickness 0.1 + cut height 0.1) sin 30 = 0.1.
    QTest::newRow("left end") << 1 << 1.1 << 30.0;
    QTest::newRow("right end") << 0 << 0.9 << -30.0;
}

void TstTubeRectPrint::endBevel()
{
    QFETCH(int, side);
    QFETCH(double, x);
    QFETCH(double, b);
    part3d_print_data_t d = rectPrintRecord();
    // A straight end at X 1 across the top.
    Kontour3d end(0);
    end.segments = {tubeSegment(ZelXPoint(1, 0.5, 1), ZelXPoint(1, -0.5, 1))};
    end.outline = {tubeSegment(ZelXPoint(1, 0.5, 1.1), ZelXPoint(1, -0.5, 1.1))};
    end.lead.x0 = 0.8;
    end.lead.x2 = 1.0;
    end.lead.is_middle = false;
    QStringList list;
    double A = 0.0, B = 0.0;
    QVERIFY(!end.addEndRectBevel(list, &d, A, B, side));
    QVERIFY(list.isEmpty());

    end.setBevel(30.0);
    QVERIFY(end.addEndRectBevel(list, &d, A, B, side));
    const QStringList lines = rectLines(list);
    QCOMPARE(rectCutLines(lines),
             QStringList{QStringLiteral("G1 X%1 Y-0.5 Z1.1 A0 B%2 F100").arg(x).arg(b)});
    // The lead moves with the cut, and the torch is tilted already where it enters.
    const QString in = lines.at(lines.indexOf(QRegularExpression(QStringLiteral("^\\(in1\\).*"))));
    QCOMPARE(rectWord(in, QLatin1Char('X')), x);
    QCOMPARE(rectWord(in, QLatin1Char('B')), b);
    ZEL_COMPARE_NEAR(B, qDegreesToRadians(b));
}

void TstTubeRectPrint::bevelSmoothing_data()
{
    QTest::addColumn<double>("turn");
    QTest::addColumn<int>("segments");
    QTest::newRow("2 degrees") << 2.0 << 2;
    QTest::newRow("10 degrees") << 10.0 << 3;
}

void TstTubeRectPrint::bevelSmoothing()
{
    QFETCH(double, turn);
    QFETCH(int, segments);
    part3d_print_data_t d = rectPrintRecord();
    const double t = qDegreesToRadians(turn);
    // Along +X on the top, then turned by `turn` toward +Y.
    Kontour3d cutout(0);
    cutout.outline = {tubeSegment(ZelXPoint(0, 0, 1.1), ZelXPoint(1, 0, 1.1)),
                      tubeSegment(ZelXPoint(1, 0, 1.1),
                                  ZelXPoint(1 + std::cos(t), std::sin(t), 1.1))};
    const double bevel = qDegreesToRadians(37.5);
    cutout.addRectBevelAngle(&d, bevel, 0);
    QCOMPARE(cutout.outline.size(), segments);
    // Along +X the cut leans across the tube: no tilt, the whole bevel in the extra rotation.
    const KSegment3d &first = cutout.outline.first();
    ZEL_COMPARE_NEAR(first.end.u, 0.0);
    ZEL_COMPARE_NEAR(first.end.v, -bevel);
    // The direction across the turned segment is 90 + turn degrees.
    const double across = M_PI / 2.0 + t;
    const double u = -std::atan(std::cos(across) * std::tan(bevel));
    const double v = -std::atan(std::sin(across) * std::tan(bevel));
    const KSegment3d &last = cutout.outline.last();
    ZEL_COMPARE_NEAR(last.end.u, u);
    ZEL_COMPARE_NEAR(last.end.v, v);
    if (segments == 2) {
        // A small change: the turned segment starts at the tilt it follows.
        ZEL_COMPARE_NEAR(last.start.u, 0.0);
        ZEL_COMPARE_NEAR(last.start.v, -bevel);
    } else {
        // A segment of no length at the corner turns the torch from one tilt to the other.
        const KSegment3d &corner = cutout.outline.at(1);
        QVERIFY(tubeSamePoint(corner.start, corner.end));
        QVERIFY(tubeSamePoint(corner.start, ZelXPoint(1, 0, 1.1)));
        ZEL_COMPARE_NEAR(corner.start.u, 0.0);
        ZEL_COMPARE_NEAR(corner.start.v, -bevel);
        ZEL_COMPARE_NEAR(corner.end.u, u);
        ZEL_COMPARE_NEAR(corner.end.v, v);
        ZEL_COMPARE_NEAR(last.start.u, u);
    }
}

void TstTubeRectPrint::plainBevel_data()
{
    QTest::addColumn<QVector<ZelXPoint>>("points");
    QTest::addColumn<bool>("surface");
    QTest::addColumn<bool>("written");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    // Along +X on the top, then across: at the first corner the tube turns by the bevel, the
    // torch stays upright.
    QTest::newRow("top") << QVector<ZelXPoint>{ZelXPoint(1, 0, 1), ZelXPoint(2, 0, 1),
                                               ZelXPoint(2, 0.5, 1)}
                         << true << true << -37.5 << 0.0;
    // A cutout folded back from the flat model has its torch path only: its face is found from
    // that path.
    QTest::newRow("top, torch path only")
        << QVector<ZelXPoint>{ZelXPoint(1, 0, 1.1), ZelXPoint(2, 0, 1.1), ZelXPoint(2, 0.5, 1.1)}
        << false << true << -37.5 << 0.0;
    // Upward on a face X = const at the +Y side, as on the +Y face: the torch tilts by the
    // bevel, the tube does not turn.
    QTest::newRow("face X = const") << QVector<ZelXPoint>{ZelXPoint(3, 1, -0.5),
                                                          ZelXPoint(3, 1, 0.5),
                                                          ZelXPoint(3, 0.5, 0.5)}
                                    << true << true << 0.0 << -37.5;
    QTest::newRow("over a corner") << QVector<ZelXPoint>{ZelXPoint(1, 0.5, 1), ZelXPoint(2, 1, 0.5),
                                                         ZelXPoint(2, 1, 0)}
                                   << true << false << 0.0 << 0.0;
    QTest::newRow("over a corner, torch path only")
        << QVector<ZelXPoint>{ZelXPoint(1, 0.5, 1.1), ZelXPoint(2, 1.1, 0.5), ZelXPoint(2, 1.1, 0)}
        << false << false << 0.0 << 0.0;
}

void TstTubeRectPrint::plainBevel()
{
    QFETCH(QVector<ZelXPoint>, points);
    QFETCH(bool, surface);
    QFETCH(bool, written);
    QFETCH(double, a);
    QFETCH(double, b);
    part3d_print_data_t d = rectPrintRecord();
    Kontour3d cutout(0);
    cutout.segments = {tubeSegment(points.at(0), points.at(1)),
                       tubeSegment(points.at(1), points.at(2))};
    cutout.outline = cutout.segments;
    if (!surface)
        cutout.segments.clear();
    cutout.lead.is_middle = false;
    QStringList list;
    double A = 0.0, B = 0.0;
    QVERIFY(!cutout.checkPlainBevel(nullptr, list, &d, A, B));
    cutout.setBevel(37.5);
    LogCapture log;
    QCOMPARE(cutout.checkPlainBevel(nullptr, list, &d, A, B), written);
    if (!written) {
        QVERIFY(list.isEmpty());
        return;
    }
    QVERIFY(log.contains(QStringLiteral("RECT//CHECK//BEVEL//")));
    const QStringList lines = rectLines(list);
    const QStringList cuts = rectCutLines(lines);
    // The second segment turns the tilts by the whole bevel: a segment of no length between.
    QCOMPARE(cuts.size(), 3);
    ZEL_COMPARE_NEAR_TOL(rectWord(cuts.first(), QLatin1Char('A')), a, 1e-4);
    ZEL_COMPARE_NEAR_TOL(rectWord(cuts.first(), QLatin1Char('B')), b, 1e-4);
    for (const QString &cut : cuts)
        QVERIFY(!cut.contains(QLatin1Char('F')));
    // No leads of its own: the cutting-off and the lift clear of the corners.
    QCOMPARE(lines.mid(lines.size() - 2), (QStringList{"M74", "(RECT)G90G0 Z1.9142 B0"}));
}

void TstTubeRectPrint::topEndRocking_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("turn");
    QTest::newRow("-50 to 50") << -50.0 << 50.0 << 0.0;
    QTest::newRow("50 to -50") << 50.0 << -50.0 << 0.0;
    QTest::newRow("-50 to 50 a turn on") << -50.0 << 50.0 << 360.0;
}

void TstTubeRectPrint::topEndRocking()
{
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(double, turn);
    part3d_print_data_t d = beamPrintRecord(6);
    d.webAngle = 10.0;
    d.webRampUp = 0.5;
    Kontour3d top = beamPiece(4, 1.0, from, 0.3, to, 0.3);
    QStringList list;
    double A = qDegreesToRadians(turn) + 0.1;
    top.printHBeamTopEndForPlasma(list, &d, A);
    const double a0 = from < to ? 10.0 : -10.0;
    const QStringList lines = rectLines(list);
    QVERIFY(rectFinite(list.join(QString())));
    QCOMPARE(d.rampLength, 3.0);
    QCOMPARE(d.rampAngle, 20.0);
    // The positioning line before the cutting-on stands at the rocking angle.
    const int on = lines.indexOf(QStringLiteral("M71 P1"));
    QVERIFY(on > 0);
    QVERIFY(lines.at(on - 1).startsWith(QStringLiteral("G0 X1 Y")));
    QCOMPARE(rectWord(lines.at(on - 1), QLatin1Char('A')), turn + a0);
    // Split into pieces of at most 2; level where |y| <= 48.5, the last line at the other
    // rocking angle, raised by the whole ramp.
    const QStringList cuts = rectCutLines(lines);
    QCOMPARE(cuts.size(), 51);
    for (int i = 0; i + 1 < cuts.size(); ++i) {
        QCOMPARE(rectWord(cuts.at(i), QLatin1Char('A')), turn);
        QCOMPARE(rectWord(cuts.at(i), QLatin1Char('Z')), 0.3);
    }
    QCOMPARE(rectWord(cuts.last(), QLatin1Char('A')), turn - a0);
    // Z = -50 sin 10 + 0.3 cos 10 + 0.5 at the far rim.
    ZEL_COMPARE_NEAR_TOL(rectWord(cuts.last(), QLatin1Char('Z')), -7.887, 1e-4);
    ZEL_COMPARE_NEAR(A, qDegreesToRadians(turn - a0));
    for (const KSegment3d &s : top.segments) {
        if (std::fabs(s.end.y) <= 48.5)
            QCOMPARE(s.end.a, 0.0);
    }
}

void TstTubeRectPrint::topEndLines()
{
    part3d_print_data_t d = beamPrintRecord(6);
    d.webAngle = 10.0;
    d.webRampUp = 0.5;
    Kontour3d top = beamPiece(4, 1.0, -1.0, 0.3, 1.0, 0.3);
    QStringList list;
    double A = 0.0;
    top.printHBeamTopEndForPlasma(list, &d, A);
    // Rocked evenly from 10 to -10 along the one line: the turned ends (-+1, 0.3) at +-10
    // degrees, each raised by the whole ramp 0.5.
    const QStringList expected = {"(ACH-BEAM==MOVE)G90 G0 X1Y0Z3.3284A0B0",
                                  "G10L80 P8085 Q200 (Z TOP MATERIAL)",
                                  "G10L80 P8086 Q100 (CUT HEIGHT)",
                                  "G10L80 P8087 Q150 (PIERCE HEIGHT)",
                                  "G10L80 P8088 Q500 (PIERCE TIME)",
                                  "G10L80 P8089 Q0 (EDGE)",
                                  "G0 X1 Y0 B0A0",
                                  "M171",
                                  "G92 Z 0.3",
                                  "G90 G0 Z 3.3",
                                  "G0 X1 Y-1.0369 Z0.6218 A10 B0",
                                  "M71 P1",
                                  "G1 X1 Y1.0369 Z0.6218 A-10 B0 F100",
                                  "M74",
                                  "(H-Beam==Lift)G90 G0 Z3.3284 B0",
                                  ""};
    QCOMPARE(rectLines(list), expected);
    QCOMPARE(top.edgeProbed, 1);

    // The top height in three significant digits.
    d.halfWebThickness = 5.0;
    d.cutHeight2 = 0.1234;
    list.clear();
    Kontour3d high = beamPiece(4, 1.0, -1.0, 5.1234, 1.0, 5.1234);
    high.printHBeamTopEndForPlasma(list, &d, A);
    const QStringList lines = rectLines(list);
    QVERIFY(lines.contains(QStringLiteral("G92 Z 5.12")));
    QVERIFY(lines.contains(QStringLiteral("G90 G0 Z 8.12")));
}

void TstTubeRectPrint::topEndWithoutWidthOrAngle_data()
{
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("webAngle");
    QTest::addColumn<double>("rocked");
    QTest::newRow("line of no width") << -1.0 << 10.0 << 0.0;
    QTest::newRow("web angle 0") << 1.0 << 0.0 << 0.0;
    QTest::newRow("negative web angle") << 1.0 << -10.0 << -10.0;
}

void TstTubeRectPrint::topEndWithoutWidthOrAngle()
{
    QFETCH(double, to);
    QFETCH(double, webAngle);
    QFETCH(double, rocked);
    part3d_print_data_t d = beamPrintRecord(6);
    d.webAngle = webAngle;
    d.webRampUp = 0.5;
    // Along the tube at y -1 when `to` is -1: nothing to rock over.
    Kontour3d top(4);
    top.segments = {tubeSegment(ZelXPoint(1, -1, 0.3), ZelXPoint(to < 0.0 ? 2 : 1, to, 0.3))};
    QStringList list;
    double A = 0.0;
    top.printHBeamTopEndForPlasma(list, &d, A);
    const QString text = list.join(QString());
    QVERIFY2(rectFinite(text), qPrintable(text));
    const QStringList lines = rectLines(list);
    const int on = lines.indexOf(QStringLiteral("M71 P1"));
    QVERIFY(on > 0);
    QCOMPARE(rectWord(lines.at(on - 1), QLatin1Char('A')), rocked);
    const QStringList cuts = rectCutLines(lines);
    QCOMPARE(cuts.size(), 1);
    QCOMPARE(rectWord(cuts.first(), QLatin1Char('A')), -rocked);
    // The torch rises by the ramp whichever way the web angle is given.
    const double rise = rocked != 0.0 ? 0.5 : 0.0;
    const double a = qDegreesToRadians(-rocked);
    ZEL_COMPARE_NEAR_TOL(rectWord(cuts.first(), QLatin1Char('Z')),
                         to * std::sin(a) + 0.3 * std::cos(a) + rise, 1e-4);
}

void TstTubeRectPrint::sideEnd()
{
    part3d_print_data_t d = beamPrintRecord(4);
    d.extraCut = 0.5;
    // On the -Y face from z 1.5 down to -3: the tube turned by -90 degrees brings z across.
    Kontour3d side = beamPiece(2, 5.0, -2.1, 1.5, -2.1, -3.0);
    QStringList list;
    double A = 0.0;
    side.printHBeamSideEndForPlasma(list, &d, A, 0, false);
    const QStringList expected = {"(ACH-BEAM==MOVE)G90 G0 X5Y2Z3.3284A-90B0",
                                  "G10L80 P8085 Q2000 (Z TOP MATERIAL)",
                                  "G10L80 P8086 Q100 (CUT HEIGHT)",
                                  "G10L80 P8087 Q150 (PIERCE HEIGHT)",
                                  "G10L80 P8088 Q500 (PIERCE TIME)",
                                  "G10L80 P8089 Q1 (EDGE)",
                                  "G0 X5 Y1.7 B0",
                                  "M171",
                                  "G0 X5 Y2 B0",
                                  "M71 P1",
                                  "(ACH==SETZ)G92 Z 2.1",
                                  "(ACH==MV Z)G90 G0 Z 2.1",
                                  "(in)G90 G1 X5Y2Z2.1A-90B0",
                                  "(EXTRA-IN)G1 X5 Y1.5 Z2.1 A-90 B0 F20",
                                  "G1 X5 Y1.3 Z2.1 A-90 B0 F20",
                                  "G1 X5 Y-3 Z2.1 A-90 B0 F100",
                                  "(EXTRA-OUT)G1 X5 Y-3.5 B0 F100",
                                  "M74",
                                  "(H-Beam==Lift)G90 G0 Z3.3284 B0",
                                  ""};
    QCOMPARE(rectLines(list), expected);
    QCOMPARE(A, -M_PI / 2.0);
    QCOMPARE(side.reverseCount, 0);

    // Along Y the extra cut out names the tube's axis Y and the tilt A.
    cad3d_settings.tube_pipe_orientation = 2;
    list.clear();
    Kontour3d again = beamPiece(2, 5.0, -2.1, 1.5, -2.1, -3.0);
    again.printHBeamSideEndForPlasma(list, &d, A, 0, false);
    QVERIFY(rectLines(list).contains(QStringLiteral("(EXTRA-OUT)G1 Y5 X-3.5 A0 F100")));
    QVERIFY(rectLines(list).contains(QStringLiteral("G1 Y5 X-3 Z2.1 A0 B-90 F100")));
}

void TstTubeRectPrint::sideEndReversed_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("surface");
    QTest::addColumn<bool>("top");
    QTest::addColumn<double>("y0");
    QTest::addColumn<double>("z0");
    QTest::addColumn<double>("y1");
    QTest::addColumn<double>("z1");
    QTest::addColumn<bool>("reversed");
    QTest::newRow("angle, -Y face from the corner") << 4 << 2 << false << -2.1 << 2.0 << -2.1
                                                    << -3.0 << true;
    QTest::newRow("angle, -Y face to the corner") << 4 << 2 << false << -2.1 << -3.0 << -2.1
                                                  << 2.0 << false;
    QTest::newRow("angle, top from the corner") << 4 << 4 << false << -2.0 << 2.1 << 3.0 << 2.1
                                                << true;
    QTest::newRow("channel, +Y face from the top") << 3 << 3 << false << 2.1 << 2.0 << 2.1
                                                   << -2.0 << true;
    QTest::newRow("channel top piece on a side") << 3 << 2 << true << -2.1 << 2.0 << -2.1
                                                 << -2.0 << true;
    QTest::newRow("angle top piece from the corner") << 4 << 4 << true << -2.0 << 2.1 << 3.0
                                                     << 2.1 << true;
    QTest::newRow("angle top piece elsewhere") << 4 << 4 << true << 3.0 << 2.1 << -2.0 << 2.1
                                               << false;
}

void TstTubeRectPrint::sideEndReversed()
{
    QFETCH(int, kind);
    QFETCH(int, surface);
    QFETCH(bool, top);
    QFETCH(double, y0);
    QFETCH(double, z0);
    QFETCH(double, y1);
    QFETCH(double, z1);
    QFETCH(bool, reversed);
    part3d_print_data_t d = beamPrintRecord(kind);
    Kontour3d piece = beamPiece(surface, 5.0, y0, z0, y1, z1);
    QStringList list;
    double A = 0.0;
    if (top)
        piece.printABeamTopEndForPlasma(list, &d, A);
    else
        piece.printHBeamSideEndForPlasma(list, &d, A, 0, false);
    QCOMPARE(piece.reverseCount, reversed ? 1 : 0);
    // The cut starts at the free edge and ends at the start it was given when reversed.
    const ZelXPoint end = reversed ? ZelXPoint(5, y0, z0) : ZelXPoint(5, y1, z1);
    QVERIFY(tubeSamePoint(piece.segments.last().end, end));
    const QStringList cuts = rectCutLines(rectLines(list));
    QVERIFY(!cuts.isEmpty());
    QVERIFY(!list.join(QString()).contains(QStringLiteral("EXTRA-OUT")));
}

void TstTubeRectPrint::beamCutoutClose_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("surface");
    QTest::addColumn<QString>("close");
    QTest::addColumn<bool>("unknown");
    // The lead meets the contour at (10.5, -0.5) in face coordinates.
    QTest::newRow("H beam web") << 6 << 4 << "G1 X10.5 Y-0.5 Z0.3 A0 B0 F100" << false;
    QTest::newRow("channel top") << 3 << 4 << "G1 X10.5 Y-0.5 Z2.1 A0 B0 F100" << false;
    // The -Y face turned to the torch: (-2.1, -0.5) at -90 degrees.
    QTest::newRow("channel -Y face") << 3 << 2 << "G1 X10.5 Y-0.5 Z2.1 A-90 B0 F100" << false;
    QTest::newRow("angle +Y face") << 4 << 3 << "G1 X10.5 Y-0.5 Z2.1 A90 B0 F100" << false;
    QTest::newRow("rectangular kind") << 1 << 4 << "G1 X10.5 Y-0.5 Z0 A0 B0 F100" << true;
}

void TstTubeRectPrint::beamCutoutClose()
{
    QFETCH(int, kind);
    QFETCH(int, surface);
    QFETCH(QString, close);
    QFETCH(bool, unknown);
    part3d_print_data_t d = beamPrintRecord(kind);
    Kontour3d hole = beamHole(surface, kind == 6 ? 0.3 : 2.1);
    hole.lead.pointer = 2;
    QStringList list;
    double A = 0.0;
    LogCapture log;
    hole.printHBeamCutoutForPlasma(list, &d, A);
    QVERIFY(!log.contains(QStringLiteral("printHBeam_CutoutForPlasma()::UNKNOWN_TUBE::")));
    // From the lead's vertex 2, every segment once.
    QStringList cuts = rectCutLines(rectLines(list));
    QCOMPARE(cuts.size(), 4);
    QCOMPARE(rectWord(cuts.first(), QLatin1Char('X')), 10.0);

    list.clear();
    hole.lead.is_middle = true;
    hole.printHBeamCutoutForPlasma(list, &d, A);
    QCOMPARE(log.contains(QStringLiteral("printHBeam_CutoutForPlasma()::UNKNOWN_TUBE::")),
             unknown);
    cuts = rectCutLines(rectLines(list));
    QCOMPARE(cuts.size(), 5);
    QCOMPARE(cuts.last(), close);
}

void TstTubeRectPrint::jobsParseBack_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("chuck");
    QTest::addColumn<int>("moves");
    QTest::addColumn<bool>("replay");
    for (int chuck : {1, 2}) {
        const QByteArray c = " chuck " + QByteArray::number(chuck);
        QTest::newRow(("rectangular tube" + c).constData()) << 1 << chuck << 0 << true;
        // Every end piece and face cutout approaches from the lift.
        QTest::newRow(("channel" + c).constData()) << 3 << chuck << 9 << false;
        QTest::newRow(("angle" + c).constData()) << 4 << chuck << 6 << false;
        QTest::newRow(("H beam" + c).constData()) << 6 << chuck << 9 << false;
        // The rectangular tree's tube as each beam, through the tube update and the lead pass.
        QTest::newRow(("channel tree" + c).constData()) << 3 << chuck << 0 << true;
        QTest::newRow(("angle tree" + c).constData()) << 4 << chuck << 0 << true;
        QTest::newRow(("H beam tree" + c).constData()) << 6 << chuck << 0 << true;
    }
}

void TstTubeRectPrint::jobsParseBack()
{
    QFETCH(int, kind);
    QFETCH(int, chuck);
    QFETCH(int, moves);
    QFETCH(bool, replay);
    cad3d_settings.tube_chuck_position = chuck;
    cad3d_settings.lead_size = 0.2;
    cad3d_settings.lift_height = 0.5;
    cad3d_settings.cutspeed = 100.0;
    cad3d_settings.pierce_height = 0.15;
    cad3d_settings.pierce_time = 0.5;
    cad3d_settings.extra_cut = 0.25;
    cad3d_settings.extra_cut_creep_speed = 20.0;
    cad3d_settings.probing_offset = 0.3;
    // The settings' web angle and ramp stay 0: the H beam's top end is not rocked.
    TubeModel3D model;
    KPart3d *part = model.getTubePart();
    if (replay) {
        cad3d_properties_t root;
        QVERIFY(cad3dProjectLoad(QStringLiteral(ZEL_TEST_DATA "/rect-weld-motion.pipe3d"), root,
                                 StepCfg));
        for (cad3d_propertes_item_t &item : root.list)
            if (item.type == Cad3dParameter::tube_type)
                item.value = kind;
        // One tube update with a beam's sizes of its table row.
        StepCfg.clearSizes();
        model.parseTube(&root);
        QCOMPARE(part->tubeType, kind);
        if (kind == 6) {
            // Flanges at y = +-5, 0.5 thick and 8 high, the web 0.4, fillets 0.6.
            AiscW_t row;
            row.d = 10.0;
            row.bf = 8.0;
            row.tw = 0.4;
            row.tf = 0.5;
            row.k1 = 0.6;
            g_aisc_w_shapes = {row};
            cad3d_settings.h_shape_size_idx = 0;
            part->width = 10.0;
            part->height = 8.0;
            part->halfWebThickness = 0.2;
            part->flangeThickness = 0.5;
            part->filletRadius = 0.6;
        } else if (kind == 3) {
            // 6 across the web on top, flanges 2 deep.
            AiscChannel_t row;
            row.d = 6.0;
            row.bf = 2.0;
            row.tw = 0.3;
            row.tf = 0.4;
            row.x = 0.3;
            g_aisc_channels = {row};
            cad3d_settings.c_shape_size_idx = 0;
            part->width = 6.0;
            part->height = 2.0;
        } else {
            // Legs of 4 toward -Y and +Z, 0.5 thick.
            AiscAngle_t row;
            row.leg_long = 4.0;
            row.leg_short = 4.0;
            row.thickness = 0.5;
            row.thickness_decimal = 0.5;
            g_aisc_angles = {row};
            cad3d_settings.a_shape_size_idx = 0;
            part->width = 4.0;
            part->height = 4.0;
        }
        model.createTubeShape();
        tubeUpdateConfig(*part);
        model.getWires();
        if (kind == 1) {
            part->rect4leads();
            QVERIFY(!part->leftEnd()->outline.isEmpty());
        } else {
            part->h4leads();
            // Each end piece the writer takes (an angle has no +Y face) and each face cutout.
            moves = 0;
            for (int k = 0; k < 3; ++k) {
                if (kind == 4 && k == 1)
                    continue;
                moves += part->leftFaceEnds[k].segments.isEmpty() ? 0 : 1;
                moves += part->rightFaceEnds[k].segments.isEmpty() ? 0 : 1;
            }
            QCOMPARE(moves, kind == 4 ? 4 : 6);
            for (const Kontour3d &cutout : part->cutoutContours)
                moves += cutout.surface >= 2 && cutout.surface <= 4 ? 1 : 0;
        }
    } else {
        part->tubeType = kind;
        part->width = 4.0;
        part->height = 4.0;
        part->halfWebThickness = 0.2;
        part->minX = 0.0;
        part->maxX = 20.0;
        const double top = kind == 6 ? 0.3 : 2.1;
        for (int end = 0; end < 2; ++end) {
            Kontour3d *pieces = end == 0 ? part->leftFaceEnds : part->rightFaceEnds;
            const double x = end == 0 ? 0.0 : 20.0;
            pieces[0] = beamPiece(2, x, -2.1, -2.0, -2.1, 2.0);
            pieces[1] = beamPiece(3, x, 2.1, 2.0, 2.1, -2.0);
            pieces[2] = beamPiece(4, x, -2.0, top, 2.0, top);
        }
        part->cutoutContours = {beamHole(2, top), beamHole(4, top), beamHole(3, top)};
        if (kind == 4)
            part->cutoutContours.removeLast();
    }
    LogCapture log;
    const QString text = tubeJobText(*part);
    QVERIFY2(rectFinite(text), qPrintable(text));
    const QStringList lines = tubeJobLines(text);
    if (kind == 1) {
        // Both ends and the two holes; the weld-prepared hole on the top is cut bevelled and
        // ends with its lead-out, every other contour lifts clear of the corners.
        QCOMPARE(text.count(QStringLiteral("(RECT==MOVE)")), 4);
        QCOMPARE(log.count(QStringLiteral("RECT//CHECK//BEVEL//")), 1);
        QCOMPARE(text.count(QStringLiteral("(RECT)G90G0 Z")), 3);
    } else {
        QCOMPARE(text.count(QStringLiteral("(ACH-BEAM==MOVE)")), moves);
        // The chuck's far end first.
        const int first = lines.indexOf(QRegularExpression(QStringLiteral("^\\(ACH-BEAM.*")));
        ZEL_COMPARE_NEAR_TOL(rectWord(lines.at(first), QLatin1Char('X')),
                             chuck == 1 ? 0.0 : 20.0, 0.1);
    }

    const TubeJobParse parse = tubeParseJob(*core, lines);
    QCOMPARE(parse.result, 0);
    QCOMPARE(parse.errors, 0);
    QVERIFY(parse.moves > 10);
    // The rotary axis never turns the long way.
    QVERIFY2(parse.largestTurn <= M_PI + 1e-9, qPrintable(QString::number(parse.largestTurn)));
}

ZEL_TEST(TstTubeRectPrint)
#include "tst_tuberectprint.moc"
