// The lead-in and lead-out programs of tube contours, the cutting codes, the beam approach
// moves and the two angle helpers they share, compared line by line with CR LF.

#include "tubesegment.h"

#include <core/tubesettings.h>
#include <support/fakecorebase.h>
#include <support/logcapture.h>
#include <support/zeltestregistry.h>
#include <tube/model/kontour3d.h>
#include <tube/model/part3d_print_data_t.h>

#include <QtTest>

#include <cmath>
#include <limits>

namespace leadprinttests
{

// A round tube of diameter 4 with cut height 0.06, pierce height 0.15 and time 0.5, lift 0.5,
// cut feed 100, placed at X offset 1.
part3d_print_data_t printRoundRecord()
{
    part3d_print_data_t d;
    d.tubeType = 0;
    d.diameter = 4.0;
    d.diagonal = 4.0;
    d.cutHeight = 0.06;
    d.cutHeight2 = 0.06;
    d.pierceHeight = 0.15;
    d.pierceTime = 0.5;
    d.liftHeight = 0.5;
    d.cutSpeed = 100.0;
    d.xOffset = 1.0;
    return d;
}

// A 2 x 2 rectangular tube of corner radius 0.2 on a torch path 0.1 off.
part3d_print_data_t printRectRecord()
{
    part3d_print_data_t d;
    d.tubeType = 1;
    d.sizeA = 2.0;
    d.sizeB = 2.0;
    d.cornerRadius = 0.2;
    d.cutHeight2 = 0.1;
    return d;
}

// A beam of `kind`, 10 wide and 6 high, the web's top 0.2 over the axis, cut height 0.1,
// lifted to 8 (half the diagonal 14 and 1).
part3d_print_data_t printBeamRecord(int kind)
{
    part3d_print_data_t d;
    d.tubeType = kind;
    d.sizeA = 10.0;
    d.sizeB = 6.0;
    d.cutHeight = 0.1;
    d.halfWebThickness = 0.2;
    d.diagonal = 14.0;
    d.liftHeight = 1.0;
    return d;
}

// One segment around the tube of radius 2 from position angle `from` to `to` (CalcAngle of
// (y, z), degrees) at X 3.
Kontour3d printRoundArc(double from, double to)
{
    Kontour3d contour(0);
    contour.segments.append(tubeSegment(tubeOnSkin(3.0, qDegreesToRadians(from), 2.0),
                                        tubeOnSkin(3.0, qDegreesToRadians(to), 2.0)));
    contour.unrollRadius = 2.0;
    return contour;
}

// A square outline of side 2 on the torch section of a 2 x 2 tube.
Kontour3d printRectOutline()
{
    Kontour3d contour(0);
    const ZelXPoint corners[4] = {ZelXPoint(2, 1.1, 0.8), ZelXPoint(4, 1.1, 0.8),
                                  ZelXPoint(4, 1.1, -0.8), ZelXPoint(2, 1.1, -0.8)};
    for (int i = 0; i < 4; ++i)
        contour.outline.append(tubeSegment(corners[i], corners[(i + 1) % 4]));
    contour.segments = contour.outline;
    return contour;
}

// A face contour of one segment on `surface`.
Kontour3d printFaceContour(int surface)
{
    Kontour3d contour(surface);
    contour.segments.append(tubeSegment(ZelXPoint(0, 0, 0), ZelXPoint(1, 0, 0)));
    return contour;
}

QStringList printedLines(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *t : texts)
        list.append(QString::fromUtf8(t));
    return list;
}

} // namespace leadprinttests

using namespace leadprinttests;

class TstTubeLeadPrint : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void attachAngleRule_data();
    void attachAngleRule();
    void rollXYRPlacesOnRadius();
    void heightWord_data();
    void heightWord();
    void roundLeadInOfCutout_data();
    void roundLeadInOfCutout();
    void roundLeadInAttachesEndPierce();
    void roundLeadInWithoutAxisWords();
    void roundLeadOut_data();
    void roundLeadOut();
    void roundWritersRefuseOtherProfiles();
    void rectLeadIn();
    void rectMiddleLead_data();
    void rectMiddleLead();
    void rectLeadOut_data();
    void rectLeadOut();
    void hBeamLeadInOnSideFace();
    void hBeamKinds_data();
    void hBeamKinds();
    void cuttingCodes_data();
    void cuttingCodes();
    void moveInReferences_data();
    void moveInReferences();
    void edgeProbe_data();
    void edgeProbe();
    void extraCut();
    void extraCutWithoutLength();
    void zeroSizesWriteNumbersOnly();
};

void TstTubeLeadPrint::init()
{
    cad3d_settings = cad3d_settings_t();
    cad3d_settings.tube_pipe_orientation = 1;
    cad3d_settings.cutheight = 0.06;
}

void TstTubeLeadPrint::attachAngleRule_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("reference");
    QTest::addColumn<double>("attached");
    QTest::addColumn<double>("difference");
    QTest::newRow("one turn down") << 7.0 << 0.5 << 0.7168146928204138 << 0.21681469282041377;
    QTest::newRow("within half a turn") << -3.0 << 0.0 << -3.0 << -3.0;
    QTest::newRow("exactly half a turn up") << M_PI << 0.0 << M_PI << M_PI;
    QTest::newRow("exactly half a turn down") << 0.0 << M_PI << 0.0 << -M_PI;
    QTest::newRow("one turn up") << -6.0 << 0.0 << -6.0 + 2 * M_PI << -6.0 + 2 * M_PI;
    QTest::newRow("fifty turns") << 100 * M_PI + 0.1 << 0.0 << 0.1 << 0.1;
}

void TstTubeLeadPrint::attachAngleRule()
{
    QFETCH(double, angle);
    QFETCH(double, reference);
    QFETCH(double, attached);
    QFETCH(double, difference);
    const double d = attachAngle(angle, reference);
    QVERIFY2(std::fabs(angle - attached) < 1e-12, qPrintable(QString::number(angle, 'g', 17)));
    QVERIFY2(std::fabs(d - difference) < 1e-12, qPrintable(QString::number(d, 'g', 17)));

    // An angle that is not a number keeps its value and ends at once.
    double infinite = std::numeric_limits<double>::infinity();
    attachAngle(infinite, 0.0);
    QVERIFY(std::isinf(infinite));
}

void TstTubeLeadPrint::rollXYRPlacesOnRadius()
{
    const ZelXPoint top = rollXYR(5.0, 0.0, 2.0, 3.0);
    QCOMPARE(top.x, 5.0);
    QCOMPARE(top.y, 3.0);
    QVERIFY(std::fabs(top.z) < 1e-12);

    const ZelXPoint quarter = rollXYR(5.0, M_PI * 2.0 / 2.0, 2.0, 3.0);
    QCOMPARE(quarter.x, 5.0);
    QVERIFY(std::fabs(quarter.y) < 1e-12);
    QCOMPARE(quarter.z, -3.0);
    QCOMPARE(quarter.a + quarter.b + quarter.c + quarter.u + quarter.v + quarter.w, 0.0);

    // A contour never unrolled (radius 0) lies at angle 0 instead of at NaN.
    const ZelXPoint flat = rollXYR(1.0, 0.5, 0.0, 3.0);
    QCOMPARE(flat.y, 3.0);
    QCOMPARE(flat.z, 0.0);
}

void TstTubeLeadPrint::heightWord_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("word");
    QTest::newRow("whole") << 2.0 << "2";
    QTest::newRow("three digits") << 12.345 << "12.3";
    QTest::newRow("the example") << 5.12 << "5.12";
    QTest::newRow("negative") << -2.5 << "-2.5";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("rounds up to a thousand") << 999.5 << "1000";
    QTest::newRow("four digits") << 1234.5 << "1230";
    QTest::newRow("tiny") << 0.00001234 << "0.0000123";
}

void TstTubeLeadPrint::heightWord()
{
    QFETCH(double, value);
    QFETCH(QString, word);
    QCOMPARE(tubeHeightWord(value), word);
}

void TstTubeLeadPrint::roundLeadInOfCutout_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("axisB");
    QTest::addColumn<QStringList>("motion");
    QTest::newRow("along X") << 1 << 0
                             << printedLines({"(ROUND==MOVE)G90 G0 X4Y0Z2.5A0B0\r\n",
                                       "(ROUND==SETZ)G92 Z2.06\r\n", "M71\r\n",
                                       "(in)G90 G1 X4.2Y0Z2.06A90B0 F100\r\n"});
    QTest::newRow("along Y") << 2 << 0
                             << printedLines({"(ROUND==MOVE)G90 G0 Y4X0Z2.5A0B0\r\n",
                                       "(ROUND==SETZ)G92 Z2.06\r\n", "M71\r\n",
                                       "(in)G90 G1 Y4.2X0Z2.06A0B90 F100\r\n"});
    // A tilting torch without mitre entries adds no tilt and halves the feed.
    QTest::newRow("tilting torch") << 1 << 1
                                   << printedLines({"(ROUND==MOVE)G90 G0 X4Y0Z2.5A0B0\r\n",
                                             "(ROUND==SETZ)G92 Z2.06\r\n", "M71\r\n",
                                             "(in)G90 G1 X4.2Y0Z2.06A90B0 F50\r\n"});
}

// A cutout's lead pierces on top and meets the cut on the +Y side: the tube turns from 0 to 90
// degrees while the torch stands at the torch radius 2.06.
void TstTubeLeadPrint::roundLeadInOfCutout()
{
    QFETCH(int, orientation);
    QFETCH(int, axisB);
    QFETCH(QStringList, motion);
    cad3d_settings.tube_pipe_orientation = orientation;
    cad3d_settings.AxisB = axisB;
    FakeCoreBase core;
    core.machine = 2;
    ScopedCoreObject scope(&core);
    part3d_print_data_t d = printRoundRecord();
    Kontour3d contour = printRoundArc(90, 0);
    contour.printData = &d;
    KLead3 lead;
    lead.points[0] = ZelXPoint(3.0, 0.0, 2.06);
    lead.points[2] = ZelXPoint(3.2, 2.06, 0.0);

    QStringList list;
    double a = 0.0;
    contour.printRoundLeadIn(list, &lead, a);
    const QStringList expected =
        printedLines({"G10L80 P8085 Q2000 (Z TOP MATERIAL)\r\n", "G10L80 P8086 Q60 (CUT HEIGHT)\r\n",
               "G10L80 P8087 Q150 (PIERCE HEIGHT)\r\n", "G10L80 P8088 Q500 (PIERCE TIME)\r\n",
               "G10L80 P8089 Q0 (EDGE)\r\n"}) +
        motion;
    QCOMPARE(list, expected);
    QCOMPARE(a, M_PI / 2);
}

// An end contour's flat pierce point rolled to position angle 260 degrees, with the start's
// extra rotation u of 90 degrees: a pierce at 350 degrees after a running 10 degrees is
// written as -10.
void TstTubeLeadPrint::roundLeadInAttachesEndPierce()
{
    part3d_print_data_t d = printRoundRecord();
    Kontour3d contour = printRoundArc(90, 0);
    contour.segments[0].start.u = M_PI / 2;
    contour.printData = &d;
    contour.lead.x0 = 3.0;
    contour.lead.y0 = 2.0 * qDegreesToRadians(170.0);
    contour.lead.x2 = 3.2;
    contour.lead.y2 = contour.lead.y0;

    QStringList list;
    double a = qDegreesToRadians(10.0);
    contour.printRoundLeadIn(list, nullptr, a);
    QCOMPARE(list.size(), 9);
    QCOMPARE(list.at(5), QStringLiteral("(ROUND==MOVE)G90 G0 X4Y-2.06Z2.5A-10B0\r\n"));
    QCOMPARE(list.at(6), QStringLiteral("(ROUND==SETZ)G92 Z0\r\n"));
    QCOMPARE(list.at(8), QStringLiteral("(in)G90 G1 X4.2Y-2.06Z0A-10B0 F100\r\n"));
    QVERIFY(std::fabs(a - qDegreesToRadians(-10.0)) < 1e-12);
}

void TstTubeLeadPrint::roundLeadInWithoutAxisWords()
{
    cad3d_settings.tube_pipe_orientation = 3;
    part3d_print_data_t d = printRoundRecord();
    Kontour3d contour = printRoundArc(90, 0);
    contour.printData = &d;
    QStringList list;
    double a = 0.0;
    contour.printRoundLeadIn(list, nullptr, a);
    QCOMPARE(list.size(), 9);
    QCOMPARE(list.at(5), QStringLiteral("\r\n"));
    QCOMPARE(list.at(7), QStringLiteral("M71\r\n"));
    QCOMPARE(list.at(8), QStringLiteral(" F100\r\n"));

    d.cutSpeed = 0.0;
    list.clear();
    contour.printRoundLeadIn(list, nullptr, a);
    QCOMPARE(list.last(), QStringLiteral(" F[#7605]\r\n"));
}

void TstTubeLeadPrint::roundLeadOut_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<double>("from");
    QTest::addColumn<QString>("lift");
    QTest::addColumn<double>("exit");
    // The cut runs from 100 to 90 degrees (turning negative), so the exit lies half a lead
    // (0.2 on diameter 4: 0.1 rad) further; the running rotation of a full turn keeps it.
    QTest::newRow("along X") << 1 << 100.0 << "(ROUND==Lift)G90 G0 Z2.5 B0\r\n\r\n"
                             << 2 * M_PI + 0.1;
    QTest::newRow("along Y") << 2 << 100.0 << "(ROUND==Lift)G90 G0 Z2.5 A0\r\n\r\n"
                             << 2 * M_PI + 0.1;
    QTest::newRow("other orientation") << 0 << 80.0 << "(ROUND==Lift)G90 G0 Z2.5\r\n"
                                       << 2 * M_PI - 0.1;
}

void TstTubeLeadPrint::roundLeadOut()
{
    QFETCH(int, orientation);
    QFETCH(double, from);
    QFETCH(QString, lift);
    QFETCH(double, exit);
    cad3d_settings.tube_pipe_orientation = orientation;
    part3d_print_data_t d = printRoundRecord();
    d.halfLeadSize = 0.2;
    Kontour3d contour = printRoundArc(from, 90);
    contour.printData = &d;
    QStringList list;
    double a = 2 * M_PI;
    contour.printRoundLeadOut(list, nullptr, a);
    QCOMPARE(list, QStringList({QStringLiteral("M74\r\n"), lift}));
    QVERIFY2(std::fabs(a - exit) < 1e-12, qPrintable(QString::number(a, 'g', 17)));

    // A cutout's lead record: the exit is taken at its contact point.
    KLead3 lead;
    lead.points[2] = tubeOnSkin(3.0, 0.0, 2.06);
    a = 0.0;
    list.clear();
    contour.printRoundLeadOut(list, &lead, a);
    QVERIFY(std::fabs(std::fabs(a - M_PI / 2) - 0.1) < 1e-12);
}

void TstTubeLeadPrint::roundWritersRefuseOtherProfiles()
{
    part3d_print_data_t d = printRoundRecord();
    d.tubeType = 1;
    Kontour3d contour = printRoundArc(90, 0);
    contour.printData = &d;
    QStringList list;
    double a = 0.5;
    LogCapture log;
    contour.printRoundLeadIn(list, nullptr, a);
    contour.printRoundLeadOut(list, nullptr, a);
    QCOMPARE(log.count(QStringLiteral("ERROR::ROUND PIPE NOT SUPPOSED HERE!")), 2);
    QVERIFY(list.isEmpty());
    QCOMPARE(a, 0.5);

    // An empty contour writes nothing either.
    Kontour3d empty(0);
    d.tubeType = 0;
    empty.printData = &d;
    empty.printRoundLeadIn(list, nullptr, a);
    empty.printRoundLeadOut(list, nullptr, a);
    QVERIFY(list.isEmpty());
}

// The 2 x 2 tube of corner radius 0.2 on a torch path 0.1 off: the lead lies on the +Y face
// (flat Y -0.5 to -0.3), which the tube turns to the top by 90 degrees.
void TstTubeLeadPrint::rectLeadIn()
{
    FakeCoreBase core;
    core.machine = 2;
    ScopedCoreObject scope(&core);
    part3d_print_data_t d = printRectRecord();
    d.diagonal = 3.0;
    d.liftHeight = 0.5;
    d.xOffset = 1.0;
    Kontour3d contour = printRectOutline();
    contour.outline[0].start.b = qDegreesToRadians(10.0);
    contour.printData = &d;
    contour.lead.x0 = 1.8;
    contour.lead.y0 = -0.5;
    contour.lead.x2 = 2.0;
    contour.lead.y2 = -0.3;
    QStringList list;
    double a = 0.0;
    contour.printRectLeadIn(list, a, false);
    QCOMPARE(list, printedLines({"(RECT==MOVE)G90 G0 X2.8Y-0.5Z2A90B0\r\n", "M71\r\n",
                          "(RECT==SETZ)G92 Z1.1\r\n", "(in1)G90 G1 X3Y-0.3Z1.1A90B10\r\n"}));
    QCOMPARE(a, M_PI / 2);
    QCOMPARE(contour.outline.size(), 4);
}

void TstTubeLeadPrint::rectMiddleLead_data()
{
    QTest::addColumn<int>("pointer");
    QTest::addColumn<int>("segments");
    QTest::addColumn<bool>("middle");
    QTest::newRow("vertex 0") << 0 << 5 << false;
    QTest::newRow("vertex 2") << 2 << 4 << true;
}

void TstTubeLeadPrint::rectMiddleLead()
{
    QFETCH(int, pointer);
    QFETCH(int, segments);
    QFETCH(bool, middle);
    part3d_print_data_t d = printRectRecord();
    Kontour3d contour = printRectOutline();
    contour.printData = &d;
    contour.lead.x2 = 3.0;
    contour.lead.y2 = -0.3;
    contour.lead.is_middle = true;
    contour.lead.pointer = pointer;
    QStringList list;
    double a = 0.0;
    LogCapture log;
    contour.printRectLeadIn(list, a, false);
    QCOMPARE(log.contains(QStringLiteral("ERROR==LEAD==MIDDLE== Only Pointer=0 supported")),
             pointer != 0);
    QVERIFY(log.contains(QStringLiteral("Lead.IsMiddle!!!")));
    QCOMPARE(contour.outline.size(), segments);
    QCOMPARE(contour.lead.is_middle, middle);
    if (pointer == 0) {
        // From the last corner back to the contact point inside the first segment.
        const KSegment3d &closing = contour.outline.last();
        QCOMPARE(closing.start.x, 2.0);
        QCOMPARE(closing.start.z, 0.8);
        QCOMPARE(closing.end.x, 3.0);
        QCOMPARE(closing.end.y, 1.1);
        QCOMPARE(closing.end.z, 0.3);
        QCOMPARE(closing.end.a, M_PI / 2);
    }
    // Written again it adds nothing more.
    contour.printRectLeadIn(list, a, false);
    QCOMPARE(contour.outline.size(), segments);
}

void TstTubeLeadPrint::rectLeadOut_data()
{
    QTest::addColumn<int>("machine");
    QTest::addColumn<int>("process");
    QTest::addColumn<QString>("off");
    QTest::newRow("plasma") << 2 << 0 << "M74\r\n";
    QTest::newRow("laser") << 4 << 0 << "G131P0\r\n";
    QTest::newRow("second process") << 4 << 1 << "M73\r\n";
}

// A 3 x 4 section lifts to half its diagonal and the lift: Z3.
void TstTubeLeadPrint::rectLeadOut()
{
    QFETCH(int, machine);
    QFETCH(int, process);
    QFETCH(QString, off);
    FakeCoreBase core;
    core.machine = machine;
    ScopedCoreObject scope(&core);
    part3d_print_data_t d;
    d.tubeType = 1;
    d.process = process;
    d.sizeA = 3.0;
    d.sizeB = 4.0;
    d.diagonal = 5.0;
    d.liftHeight = 0.5;
    Kontour3d contour = printRectOutline();
    contour.printData = &d;
    QStringList list;
    double a = 0.0;
    contour.printRectLeadOut(list, a);
    QCOMPARE(list, QStringList({off, QStringLiteral("(RECT==UP)G90 G0 Z3B0\r\n")}));

    d.tubeType = 0;
    list.clear();
    LogCapture log;
    contour.printRectLeadOut(list, a);
    contour.printRectLeadIn(list, a, true);
    QCOMPARE(log.count(QStringLiteral("ERROR::ROUND PIPE NOT SUPPOSED HERE!")), 2);
    d.tubeType = 3;
    contour.printRectLeadOut(list, a);
    contour.printRectLeadIn(list, a, true);
    QVERIFY(list.isEmpty());
}

// An H beam cutout on face 3 (toward +Y): the face turned up by +90 degrees, its flat Y
// mirrored into the section (z = -flat Y) and the move-in and lead handed the rotation.
void TstTubeLeadPrint::hBeamLeadInOnSideFace()
{
    FakeCoreBase core;
    core.machine = 2;
    ScopedCoreObject scope(&core);
    part3d_print_data_t d = printBeamRecord(6);
    d.pierceHeight = 0.2;
    d.pierceTime = 0.3;
    Kontour3d contour = printFaceContour(3);
    contour.printData = &d;
    contour.lead.x0 = 5.0;
    contour.lead.y0 = 1.0;
    contour.lead.x2 = 5.5;
    contour.lead.y2 = 1.5;
    QStringList list;
    double a = 0.0;
    contour.printHBeamLeadIn(list, a, 1);
    QCOMPARE(list, printedLines({"(ACH-BEAM==MOVE)G90 G0 X5Y1Z8A90B0\r\n",
                          "G10L80 P8085 Q5000 (Z TOP MATERIAL)\r\n",
                          "G10L80 P8086 Q100 (CUT HEIGHT)\r\n",
                          "G10L80 P8087 Q200 (PIERCE HEIGHT)\r\n",
                          "G10L80 P8088 Q300 (PIERCE TIME)\r\n", "G10L80 P8089 Q1 (EDGE)\r\n",
                          "M71\r\n", "(ACH==SETZ)G92 Z 5.1\r\n", "(ACH==MV Z)G90 G0 Z 5.1\r\n",
                          "(in)G90 G1 X5.5Y1.5Z5.1A90B0\r\n"}));
    QCOMPARE(a, M_PI / 2);
}

void TstTubeLeadPrint::hBeamKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("surface");
    QTest::addColumn<QString>("move");
    QTest::addColumn<bool>("leadOut");
    // The top of a channel: sizeB / 2 + h over the axis, unturned; face 2 turned by -90.
    QTest::newRow("channel top") << 3 << 4 << "(ACH-BEAM==MOVE)G90 G0 X5Y1Z8A0B0\r\n" << true;
    QTest::newRow("angle face 2") << 4 << 2 << "(ACH-BEAM==MOVE)G90 G0 X5Y1Z8A-90B0\r\n"
                                  << true;
    QTest::newRow("kind 7") << 7 << 4 << "" << true;
    QTest::newRow("rectangular") << 1 << 4 << "" << false;
}

void TstTubeLeadPrint::hBeamKinds()
{
    QFETCH(int, kind);
    QFETCH(int, surface);
    QFETCH(QString, move);
    QFETCH(bool, leadOut);
    part3d_print_data_t d = printBeamRecord(kind);
    Kontour3d contour = printFaceContour(surface);
    contour.printData = &d;
    contour.lead.x0 = 5.0;
    contour.lead.y0 = 1.0;
    QStringList list;
    double a = 0.0;
    LogCapture log;
    contour.printHBeamLeadIn(list, a, 3);
    QCOMPARE(list.isEmpty() ? QString() : list.first(), move);
    QCOMPARE(log.contains(QStringLiteral("ERROR::printHBeam_LeadIn()::UNEXPECTED_TUBE_TYPE::")),
             move.isEmpty());
    if (!move.isEmpty()) {
        // Face 2's pierce point (-w, flat y) turned by -90 degrees lies at y 1, z 5.1.
        QCOMPARE(list.at(1), QStringLiteral("G10L80 P8085 Q%1 (Z TOP MATERIAL)\r\n")
                                 .arg(surface == 4 ? 3000 : 5000));
    }
    list.clear();
    contour.printHBeamLeadOut(list);
    QCOMPARE(log.contains(QStringLiteral("ERROR::printHBeam_LeadOut()::UNEXPECTED_TUBE_TYPE::")),
             !leadOut);
    if (leadOut)
        QCOMPARE(list, printedLines({"M74\r\n", "(H-Beam==Lift)G90 G0 Z8 B0\r\n\r\n"}));
    else
        QVERIFY(list.isEmpty());
}

void TstTubeLeadPrint::cuttingCodes_data()
{
    QTest::addColumn<int>("machine");
    QTest::addColumn<int>("process");
    QTest::addColumn<int>("probed");
    QTest::addColumn<QString>("on");
    QTest::addColumn<QString>("off");
    QTest::newRow("second process on a laser") << 4 << 2 << 1 << "M72\r\n" << "M73\r\n";
    QTest::newRow("laser after a probe") << 4 << 0 << 1 << "G131 P1\r\n" << "G131P0\r\n";
    QTest::newRow("plasma after a probe") << 2 << 0 << 1 << "M71 P1\r\n" << "M74\r\n";
    QTest::newRow("plasma") << 2 << 0 << 0 << "M71\r\n" << "M74\r\n";
    QTest::newRow("bevel table") << 3 << 0 << 0 << "M71\r\n" << "M74\r\n";
}

void TstTubeLeadPrint::cuttingCodes()
{
    QFETCH(int, machine);
    QFETCH(int, process);
    QFETCH(int, probed);
    QFETCH(QString, on);
    QFETCH(QString, off);
    FakeCoreBase core;
    core.machine = machine;
    ScopedCoreObject scope(&core);
    Kontour3d contour(4);
    contour.edgeProbed = probed;
    QStringList list;
    contour.printCuttingOn(list, process);
    contour.printCuttingOff(list, process);
    contour.printCuttingOnProcess1(list);
    QCOMPARE(list, QStringList({on, off, QStringLiteral("M72\r\n")}));
}

void TstTubeLeadPrint::moveInReferences_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("pierceTime");
    QTest::addColumn<int>("edge");
    QTest::newRow("type 1") << 3 << 1 << true << 1;
    QTest::newRow("type 2 channel") << 3 << 2 << true << 1;
    QTest::newRow("type 2 H beam") << 6 << 2 << true << 0;
    QTest::newRow("type 3") << 3 << 3 << true << 0;
    QTest::newRow("unknown type") << 3 << 5 << false << 0;
}

// A beam face at z 2.5 with cut height 0.12: the material surface lies at 2.38.
void TstTubeLeadPrint::moveInReferences()
{
    QFETCH(int, kind);
    QFETCH(int, type);
    QFETCH(bool, pierceTime);
    QFETCH(int, edge);
    cad3d_settings.tube_pipe_orientation = 2;
    part3d_print_data_t d;
    d.tubeType = kind;
    d.cutHeight = 0.12;
    d.pierceHeight = 0.2;
    d.pierceTime = 0.75;
    d.diagonal = 8.0;
    d.liftHeight = 1.0;
    Kontour3d contour(4);
    contour.edgeProbed = 1;
    contour.printData = &d;
    QStringList list;
    LogCapture log;
    contour.printMoveIn(list, 3.0, -1.5, 2.5, -M_PI / 2, 0.7, type);
    QStringList expected = printedLines({"(ACH-BEAM==MOVE)G90 G0 Y3X-1.5Z5A0B-90\r\n",
                                  "G10L80 P8085 Q2380 (Z TOP MATERIAL)\r\n",
                                  "G10L80 P8086 Q120 (CUT HEIGHT)\r\n",
                                  "G10L80 P8087 Q200 (PIERCE HEIGHT)\r\n"});
    if (pierceTime)
        expected.append(QStringLiteral("G10L80 P8088 Q750 (PIERCE TIME)\r\n"));
    expected.append(QStringLiteral("G10L80 P8089 Q%1 (EDGE)\r\n").arg(edge));
    QCOMPARE(list, expected);
    QCOMPARE(contour.edgeProbed, 0);
    QCOMPARE(log.contains(QStringLiteral("::printLeadDirect()::UNLNOWN CUT TYPE::")),
             !pierceTime);
}

void TstTubeLeadPrint::edgeProbe_data()
{
    QTest::addColumn<int>("surface");
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("axisB");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("y 0") << 2 << 0.0 << 0
                         << printedLines({"G0 X1 Y0.3 B0\r\n", "M171\r\n", "G0 X1 Y0 B0\r\n"});
    QTest::newRow("positive y") << 3 << 2.0 << 0
                                << printedLines({"G0 X1 Y1.7 B0\r\n", "M171\r\n", "G0 X1 Y2 B0\r\n"});
    QTest::newRow("tilting torch") << 4 << -2.0 << 1
                                   << printedLines({"G0 X1 Y-1.7 B0\r\n", "M171\r\n",
                                             "G0 X1 Y-2 B30\r\n"});
    QTest::newRow("surface 0") << 0 << 0.0 << 0 << QStringList();
}

void TstTubeLeadPrint::edgeProbe()
{
    QFETCH(int, surface);
    QFETCH(double, y);
    QFETCH(int, axisB);
    QFETCH(QStringList, expected);
    // The probe lines keep X along the tube and Y across whatever the orientation.
    cad3d_settings.tube_pipe_orientation = 2;
    cad3d_settings.AxisB = axisB;
    part3d_print_data_t d;
    d.probingOffset = 0.3;
    Kontour3d contour = printFaceContour(surface);
    contour.segments[0].start.b = M_PI / 6;
    contour.printData = &d;
    contour.edgeProbed = 7;
    QStringList list;
    contour.printEdgeProbe(list, 1.0, y);
    QCOMPARE(list, expected);
    QCOMPARE(contour.edgeProbed, expected.isEmpty() ? 7 : 1);
}

// A channel's top end cut at y -3 with an extra cut of 0.25: the approach beyond the edge at
// -3.25, probed 0.2 inside it, cut on with the probe's flag and the creep back to -3.
void TstTubeLeadPrint::extraCut()
{
    FakeCoreBase core;
    core.machine = 2;
    ScopedCoreObject scope(&core);
    part3d_print_data_t d;
    d.tubeType = 3;
    d.extraCut = 0.25;
    d.cutSpeed = 100.0;
    d.creepFactor = 0.5;
    d.probingOffset = 0.2;
    d.cutHeight = 0.1;
    d.pierceHeight = 0.2;
    d.pierceTime = 0.4;
    d.diagonal = 10.0;
    d.liftHeight = 1.0;
    Kontour3d contour = printFaceContour(4);
    contour.printData = &d;
    QStringList list;
    double b = 0.0, outX = 0.0, outY = 0.0;
    contour.printACHExtraCut(list, 2.0, -3.0, 4.0, 0.0, b, outX, outY);
    QCOMPARE(list, printedLines({"(ACH-BEAM==MOVE)G90 G0 X2Y-3.25Z6A0B0\r\n",
                          "G10L80 P8085 Q3900 (Z TOP MATERIAL)\r\n",
                          "G10L80 P8086 Q100 (CUT HEIGHT)\r\n",
                          "G10L80 P8087 Q200 (PIERCE HEIGHT)\r\n",
                          "G10L80 P8088 Q400 (PIERCE TIME)\r\n", "G10L80 P8089 Q1 (EDGE)\r\n",
                          "G0 X2 Y-3.05 B0\r\n", "M171\r\n", "G0 X2 Y-3.25 B0\r\n", "M71 P1\r\n",
                          "(ACH==SETZ)G92 Z 4\r\n", "(ACH==MV Z)G90 G0 Z 4\r\n",
                          "(in)G90 G1 X2Y-3.25Z4A0B0\r\n",
                          "(EXTRA-IN)G1 X2 Y-3 Z4 A0 B0 F50\r\n"}));
    QCOMPARE(outX, 2.0);
    QCOMPARE(outY, -3.0);
}

// No extra cut: the approach ends at the edge itself and no creep line follows; with a
// tilting torch the first segment's tilt comes back in b. A side face is probed as type 1.
void TstTubeLeadPrint::extraCutWithoutLength()
{
    cad3d_settings.AxisB = 1;
    part3d_print_data_t d;
    d.tubeType = 6;
    d.probingOffset = 0.2;
    Kontour3d contour = printFaceContour(2);
    contour.segments[0].start.b = M_PI / 4;
    contour.printData = &d;
    QStringList list;
    double b = 0.0, outX = 0.0, outY = 0.0;
    contour.printACHExtraCut(list, 2.0, -3.0, 4.0, 0.0, b, outX, outY);
    QCOMPARE(b, M_PI / 4);
    QCOMPARE(outY, -3.0);
    QVERIFY(!list.join(QString()).contains(QStringLiteral("(EXTRA-IN)")));
    QVERIFY(list.contains(QStringLiteral("G10L80 P8089 Q1 (EDGE)\r\n")));
    QCOMPARE(list.last(), QStringLiteral("(in)G90 G1 X2Y-3Z4A0B45\r\n"));

    // The creep line at a feed of 0 takes the controller's cutting feed.
    d.extraCut = 0.5;
    list.clear();
    contour.printACHExtraCut(list, 2.0, 3.0, 4.0, 0.0, b, outX, outY);
    QCOMPARE(list.last(), QStringLiteral("(EXTRA-IN)G1 X2 Y3 Z4 A0 B45 F[#7605]\r\n"));
    QCOMPARE(outY, 3.0);
}

// Every writer on a record of zeros, the torch radius and sizes 0 included, writes numbers:
// nothing divides by a size of 0.
void TstTubeLeadPrint::zeroSizesWriteNumbersOnly()
{
    part3d_print_data_t d;
    d.halfLeadSize = 0.2;
    QStringList list;
    double a = 0.0, b = 0.0, outX = 0.0, outY = 0.0;
    KLead3 lead;
    Kontour3d round = printRoundArc(90, 0);
    round.unrollRadius = 0.0;
    round.lead.y0 = 1.0;
    round.printData = &d;
    round.printRoundLeadIn(list, nullptr, a);
    round.printRoundLeadIn(list, &lead, a);
    round.printRoundLeadOut(list, nullptr, a);
    round.printRoundLeadOut(list, &lead, a);
    d.tubeType = 1;
    Kontour3d rect = printRectOutline();
    rect.lead.y0 = 1.0;
    rect.lead.is_middle = true;
    rect.printData = &d;
    rect.printRectLeadIn(list, a, false);
    rect.printRectLeadOut(list, a);
    d.tubeType = 6;
    Kontour3d face = printFaceContour(3);
    face.printData = &d;
    face.printHBeamLeadIn(list, a, 1);
    face.printHBeamLeadOut(list);
    face.printACHExtraCut(list, 0.0, 0.0, 0.0, 0.0, b, outX, outY);
    const QString text = list.join(QString());
    QVERIFY(list.size() > 30);
    QVERIFY2(!text.contains(QStringLiteral("nan"), Qt::CaseInsensitive), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("inf"), Qt::CaseInsensitive), qPrintable(text));
    QVERIFY(std::isfinite(a));
    for (const QString &entry : qAsConst(list))
        QVERIFY(entry.endsWith(QStringLiteral("\r\n")));
}

ZEL_TEST(TstTubeLeadPrint)
#include "tst_tubeleadprint.moc"
