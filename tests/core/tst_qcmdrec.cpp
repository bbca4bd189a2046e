/*
 * Checks single records: defaults, copies, feed conversion, flag layout, and the geometry of
 * lines, arcs and splines. Records are filled by hand or by arc(), which derives start and end
 * from angles, and their methods are called without a program around them. Where a result depends
 * on the machine's units, circle tolerance or axis types, a FakeCoreBase is installed first. The
 * box checks grow an XRect, so what it holds before the call matters.
 */
#include <core/qcmdrec.h>
#include <core/xrect.h>
#include <support/fakecorebase.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{

// An arc of radius r about (cx, cy) in the XY plane from angle a1 to angle a2 (degrees).
QCmdRec arc(double cx, double cy, double r, double a1, double a2, int dir)
{
    // Equal angles give identical start and end points, which makes a full circle. A dir of 1 runs
    // counter-clockwise, -1 clockwise.
    QCmdRec rec(QCmdRec::CodeArc);
    const double k = M_PI / 180;
    rec.start = ZelXPoint(cx + r * std::cos(a1 * k), cy + r * std::sin(a1 * k), 0);
    rec.end = ZelXPoint(cx + r * std::cos(a2 * k), cy + r * std::sin(a2 * k), 0);
    rec.setCenterPoint(cx, cy, 0);
    rec.arcDir = dir;
    return rec;
}

XRect emptyRect()
{
    // The box is inside out: the first point added replaces both limits, and an axis that gets no
    // point keeps the extreme values, which a test can look for.
    XRect r;
    const double big = std::numeric_limits<double>::max();
    for (int i = 0; i < NUM_AXES_XPOINT; ++i) {
        r.min.set(i, big);
        r.max.set(i, -big);
    }
    return r;
}

bool nearRecord(double a, double b)
{
    return std::fabs(a - b) < 1e-9;
}

} // namespace

class TstQCmdRec : public QObject
{
    Q_OBJECT

private slots:
    void newRecord();
    void feedSpeed_data();
    void feedSpeed();
    void flagBytesKeepTheirPositions();
    void copying();
    void rotatingCopy();
    void fullCircle();
    void arcLengthOfAHelix();
    void completeCircle();
    void lengths();
    void distanceFromTheRotaryAxes();
    void arcBoundingBox_data();
    void arcBoundingBox();
    void arcBoundingBoxWithOffset();
};

void TstQCmdRec::newRecord()
{
    QCmdRec rec;
    QCOMPARE(rec.code, 255);
    QCOMPARE(rec.numNC, -1);
    QCOMPARE(rec.srcLine, -1);
    QCOMPARE(rec.arcDir, 1);
    QVERIFY(!rec.isFeedrateSet());
    QCOMPARE(int(rec.state.incremental), 3);
    QCOMPARE(int(rec.state.rapidFeedSet), 1);
    QVERIFY(!rec.state.prgState);
    QCOMPARE(QCmdRec(90).code, 90);
    QCOMPARE(QCmdRec(static_cast<const QCmdRec *>(nullptr)).code, 255);
}

void TstQCmdRec::feedSpeed_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("inchMachine");
    QTest::addColumn<double>("f");
    QTest::addColumn<double>("feed");
    QTest::addColumn<bool>("feedSet");
    QTest::addColumn<bool>("feedrateSet");
    QTest::newRow("below the threshold") << 0 << 0 << 0.0005 << 0.0005 << false << false;
    // The two flags have different limits: 0.001 is enough for feedSet, while isFeedrateSet is
    // still false there.
    QTest::newRow("at the threshold") << 0 << 0 << 0.001 << 0.001 << true << false;
    QTest::newRow("millimetre program") << 0 << 0 << 800.0 << 800.0 << true << true;
    QTest::newRow("inch program, mm machine") << 1 << 0 << 10.0 << 254.0 << true << true;
    QTest::newRow("mm program, inch machine") << 0 << 1 << 254.0 << 10.0 << true << true;
    QTest::newRow("inch program, inch machine") << 1 << 1 << 10.0 << 10.0 << true << true;
    QTest::newRow("tenths, inch machine") << 2 << 1 << 254.0 << 10.0 << true << true;
}

void TstQCmdRec::feedSpeed()
{
    QFETCH(int, units);
    QFETCH(int, inchMachine);
    QFETCH(double, f);
    QFETCH(double, feed);
    QFETCH(bool, feedSet);
    QFETCH(bool, feedrateSet);
    FakeCoreBase core;
    core.inch = inchMachine;
    ScopedCoreObject scope(&core);
    QCmdRec rec;
    // Has to be set before the feed, since setFeedSpeed converts by the unit at the moment of the
    // call.
    rec.state.units = quint8(units);
    QVERIFY(nearRecord(rec.state.setFeedSpeed(f), feed));
    QVERIFY(nearRecord(rec.state.feed, feed));
    QCOMPARE(rec.state.feedSet, feedSet);
    QCOMPARE(rec.isFeedrateSet(), feedrateSet);
}

// The ESSI defaults and the job's pass tests address the flags by bit position: unit 2 is bit
// 3 of the first byte, an incremental move bit 19 of the flag word.
void TstQCmdRec::flagBytesKeepTheirPositions()
{
    // Copies the five bytes that follow a pointer's size from the start of the state. This rests
    // on the pointer coming first and on how the compiler packs bit fields, so a moved flag shows
    // up as another hex string.
    auto flagBytes = [](const KCmdState &s) {
        unsigned char bytes[5];
        std::memcpy(bytes, reinterpret_cast<const unsigned char *>(&s) + sizeof(KPrgState *), 5);
        return QByteArray(reinterpret_cast<const char *>(bytes), 5).toHex();
    };
    KCmdState s;
    QCOMPARE(flagBytes(s), QByteArray("0000000000"));
    s.units = 2;
    s.incremental = 1;
    // units 2 sets bit 3 of byte 0, giving 08. Bit 19 is bit 3 of byte 2, as 19 = 2 * 8 + 3, so
    // incremental 1 gives 08 there.
    QCOMPARE(flagBytes(s), QByteArray("0800080000"));
    s = KCmdState();
    s.plane = 2;
    s.cssMode = 1;
    s.rotation = 1;
    s.knifeMode = 1;
    s.latheComp = 3;
    s.mirror = 8;
    QCOMPARE(flagBytes(s), QByteArray("8080801083"));
}

void TstQCmdRec::copying()
{
    QCmdRec src = arc(1, 2, 5, 0, 90, -1);
    src.numNC = 12;
    src.techCode = 2003;
    src.param1 = 80;
    src.state.tool = 7;
    src.state.feed = 500;
    // Set to something other than 0 to show that a copy does not take it over but starts at 0.
    src.lengthXYZ = 3.0;

    QCmdRec copy(&src);
    QCOMPARE(copy.code, 91);
    QCOMPARE(copy.numNC, 12);
    QCOMPARE(copy.arcDir, -1);
    QCOMPARE(copy.end, src.end);
    QCOMPARE(copy.center, src.center);
    QCOMPARE(copy.techCode, 2003.0);
    QCOMPARE(copy.param1, qint16(80));
    QCOMPARE(int(copy.state.tool), 7);
    QCOMPARE(copy.state.feed, 500.0);
    QCOMPARE(copy.lengthXYZ, 0.0);

    copy.fillCmd(nullptr);
    QCOMPARE(copy.numNC, 12);
    QCOMPARE(copy.end, src.end);
}

void TstQCmdRec::rotatingCopy()
{
    QCmdRec src(QCmdRec::CodeLine);
    src.start = ZelXPoint(5, 5, 1);
    src.end = ZelXPoint(1, 0, 2);
    src.center = ZelXPoint(0, 3, 0);
    // A quarter turn and the scale 2 apply to end and center, not to start: (1, 0) turns to (0, 1)
    // and becomes (0, 2), and (0, 3) turns to (-3, 0) and becomes (-6, 0). The end's z stays 2,
    // unscaled.
    QCmdRec turned(&src, M_PI / 2, 2.0);
    QCOMPARE(turned.start, src.start);
    QVERIFY(nearRecord(turned.end.x, 0) && nearRecord(turned.end.y, 2) &&
            nearRecord(turned.end.z, 2));
    QVERIFY(nearRecord(turned.center.x, -6) && nearRecord(turned.center.y, 0));
    QCmdRec same(&src, 0.0, 1.0);
    QCOMPARE(same.end, src.end);
}

void TstQCmdRec::fullCircle()
{
    QCmdRec ccw = arc(0, 0, 2, 0, 0, 1);
    QCmdRec cw = arc(0, 0, 2, 0, 0, -1);
    // Start and end coincide, so the plain angle between them is 0; it counts as a whole turn with
    // the sign of the direction.
    QVERIFY(nearRecord(ccw.getDeltaAn(), 2 * M_PI));
    QVERIFY(nearRecord(cw.getDeltaAn(), -2 * M_PI));
    // A closed arc runs once around its circle of radius 2 either way.
    QVERIFY(nearRecord(ccw.getArcLength(), 4 * M_PI));
    QVERIFY(nearRecord(cw.getArcLength(), 4 * M_PI));
    // And its extents are the whole circle: (-2, -2) to (2, 2) about the centre (0, 0).
    for (const QCmdRec &r : {ccw, cw}) {
        // Seeded with the start (2, 0), so the other three sides have to come from the quadrant
        // points.
        XRect box{r.start, r.start};
        r.Check_Arc_Rect(box);
        QVERIFY(nearRecord(box.min.x, -2) && nearRecord(box.min.y, -2));
        QVERIFY(nearRecord(box.max.x, 2) && nearRecord(box.max.y, 2));
    }
}

void TstQCmdRec::arcLengthOfAHelix()
{
    QCmdRec rec = arc(0, 0, 1, 0, 180, 1);
    rec.end.z = 3;
    // The half circle of radius 1 has length pi and the rise is 3; the helix is the hypotenuse of
    // the two, about 4.34.
    QVERIFY(nearRecord(rec.getArcLength(), std::sqrt(M_PI * M_PI + 9)));
    QVERIFY(nearRecord(rec.getDeltaAn(), M_PI));
    double dz = 0;
    QVERIFY(nearRecord(rec.getSRadiusZ(1, dz), 1.0));
    // dz is start minus end, 0 - 3, so a rising helix gives a negative value.
    QCOMPARE(dz, -3.0);

    // XZ plane: x and z are the arc axes, y the helix.
    QCmdRec xz(QCmdRec::CodeArc);
    xz.state.plane = 1;
    xz.start = ZelXPoint(2, 0, 0);
    xz.end = ZelXPoint(0, 0, 2);
    xz.arcDir = 1;
    QVERIFY(nearRecord(xz.getSRadius1(), 2.0));
    QVERIFY(nearRecord(xz.getEndAngle(1), M_PI / 2));

    QCmdRec bad = rec;
    // Plane 3 is no arc plane, and the methods answer 0 for it.
    bad.state.plane = 3;
    QCOMPARE(bad.getSRadius1(), 0.0);
    QCOMPARE(bad.getArcLength(), 0.0);
}

void TstQCmdRec::completeCircle()
{
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    QCmdRec rec = arc(0, 0, 5, 0, 0, 1);
    QVERIFY(rec.completeCircle());
    rec.end.y += 0.00002;
    QVERIFY(!rec.completeCircle());
    core.circleTolerance = 0.001;
    QVERIFY(rec.completeCircle());
    // The tolerance is still the wide one that accepted this arc, so the refusal comes from the
    // plane.
    rec.state.plane = 3;
    QVERIFY(!rec.completeCircle());
    QCmdRec line(QCmdRec::CodeLine);
    QVERIFY(!line.completeCircle());
}

void TstQCmdRec::lengths()
{
    QCmdRec rotary(QCmdRec::CodeLine);
    rotary.end.a = 0.5;
    // Without a linear move the length is taken from the rotary axis, and getL3 also stores it in
    // lengthXYZ. Below, with x and y moving, the a travel of 10 is left out.
    QCOMPARE(rotary.getL3(), 0.5);
    QCOMPARE(rotary.lengthXYZ, 0.5);

    QCmdRec line(QCmdRec::CodeLine);
    line.end = ZelXPoint(3, 4, 0);
    line.end.a = 10;
    QCOMPARE(line.getL3(), 5.0);
    QVERIFY(nearRecord(line.getAngle1(), std::atan2(4.0, 3.0)));

    // A straight Bezier from 0 to 3 along x with its control points on the line.
    QCmdRec spline(QCmdRec::CodeSpline);
    spline.end = ZelXPoint(3, 0, 0);
    spline.center.x = 1;
    // The second control point's x is kept in center.a, the first one's in center.x. The points 0,
    // 1, 2, 3 are evenly spaced, so the curve is simply x = 3t.
    spline.center.a = 2;
    QVERIFY(nearRecord(spline.SplineLength(), 3.0));
    double dx = 0, dy = 0, dz = 0;
    // The derivative of 3t is 3, and SplineSpeeds gives a tenth of it.
    spline.SplineSpeeds(0.0, dx, dy, dz);
    QVERIFY(nearRecord(dx, 0.3) && nearRecord(dy, 0) && nearRecord(dz, 0));
}

void TstQCmdRec::distanceFromTheRotaryAxes()
{
    FakeCoreBase core;
    // x, y, z linear; the fourth axis is A (type 3), the sixth C (type 5).
    for (int axis = 0; axis < 6; ++axis)
        core.axisTypes[axis] = axis;
    ScopedCoreObject scope(&core);
    QCmdRec rec(QCmdRec::CodeLine);
    rec.start = ZelXPoint(3, 4, 0);
    QVERIFY(nearRecord(rec.getLengthStartXY(), 5.0));
    QVERIFY(nearRecord(rec.getLengthStartXZ(), 3.0));
    QVERIFY(nearRecord(rec.getLengthStartYZ(), 4.0));
    // A quarter turn of C swaps the shares of x and y: the distance in XY stays 5, while XZ
    // becomes 4 and YZ becomes 3.
    rec.start.c = M_PI / 2;
    QVERIFY(nearRecord(rec.getLengthStartXY(), 5.0));
    QVERIFY(nearRecord(rec.getLengthStartXZ(), 4.0));
    QVERIFY(nearRecord(rec.getLengthStartYZ(), 3.0));
}

void TstQCmdRec::arcBoundingBox_data()
{
    QTest::addColumn<double>("a1");
    QTest::addColumn<double>("a2");
    QTest::addColumn<int>("dir");
    QTest::addColumn<QRectF>("box"); // x, y, width, height of the x/y extents
    // About 9.85 and 1.74; by symmetry they are also y and x at 80 degrees.
    const double c10 = 10 * std::cos(10 * M_PI / 180), s10 = 10 * std::sin(10 * M_PI / 180);
    QTest::newRow("10 to 80 ccw stays in its quadrant")
        << 10.0 << 80.0 << 1 << QRectF(s10, s10, c10 - s10, c10 - s10);
    QTest::newRow("80 to 10 ccw passes all four") << 80.0 << 10.0 << 1 << QRectF(-10, -10, 20, 20);
    QTest::newRow("80 to 100 ccw passes the top")
        << 80.0 << 100.0 << 1 << QRectF(-s10, c10, 2 * s10, 10 - c10);
    QTest::newRow("100 to 10 cw passes the top")
        << 100.0 << 10.0 << -1 << QRectF(-s10, s10, s10 + c10, 10 - s10);
    // Clockwise from 10 the arc passes 0, 270 and 180 degrees, so x spans -10 to 10 and y begins
    // at -10. It stops at 100 without passing the top, so the largest y is c10, not 10.
    QTest::newRow("10 to 100 cw passes three boundaries")
        << 10.0 << 100.0 << -1 << QRectF(-10, -10, 20, 10 + c10);
}

void TstQCmdRec::arcBoundingBox()
{
    QFETCH(double, a1);
    QFETCH(double, a2);
    QFETCH(int, dir);
    QFETCH(QRectF, box);
    const QCmdRec rec = arc(0, 0, 10, a1, a2, dir);
    XRect r = emptyRect();
    rec.Check_Arc_Rect(r);
    QVERIFY2(nearRecord(r.min.x, box.left()) && nearRecord(r.max.x, box.right()),
             qPrintable(QStringLiteral("x %1 %2").arg(r.min.x).arg(r.max.x)));
    QVERIFY2(nearRecord(r.min.y, box.top()) && nearRecord(r.max.y, box.bottom()),
             qPrintable(QStringLiteral("y %1 %2").arg(r.min.y).arg(r.max.y)));
    QCOMPARE(r.min.z, 0.0);
    QCOMPARE(r.max.w, -std::numeric_limits<double>::max());
}

void TstQCmdRec::arcBoundingBoxWithOffset()
{
    QCmdRec rec = arc(0, 0, 10, 80, 10, 1);
    rec.axisMask = 0x3;
    // If the ends were taken in for z, this 7 would show up as 12 with the offset.
    rec.start.z = rec.end.z = 7;
    XRect r = emptyRect();
    const ZelXPoint off(100, 200, 5);
    rec.Check_Arc_Rect_Offset(r, off);
    QVERIFY(nearRecord(r.min.x, 90) && nearRecord(r.max.x, 110));
    QVERIFY(nearRecord(r.min.y, 190) && nearRecord(r.max.y, 210));
    // z is outside the mask: only the quadrant points reach it, with the offset alone.
    QCOMPARE(r.min.z, 5.0);
    QCOMPARE(r.max.z, 5.0);
}

ZEL_TEST(TstQCmdRec)
#include "tst_qcmdrec.moc"
