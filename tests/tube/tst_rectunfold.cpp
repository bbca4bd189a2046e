// The unrolled section of a rectangular tube: its sections, the unfold and fold of a point and
// their continuity, the outward offset, the direction mapping of TubeRect, and the contour edits
// made on it (fold of a flat line, offset outlines, end kerf, split of a long line).
#include <support/logcapture.h>
#include <support/nearcompare.h>
#include <support/zeltestregistry.h>
#include <tube/model/kontour3d.h>
#include <tube/model/rectsection.h>
#include <tube/model/tuberect.h>

#include "tubesegment.h"

#include <QtTest>

#include <cmath>
#include <stdexcept>

namespace {

// The 100 x 50 section with corner radius 5: b' 45, c' 20, q 2.5 pi.
const double kHalfW = 50.0;
const double kHalfH = 25.0;
const double kRad = 5.0;
const double kArc = 2.5 * M_PI;
// The flat parts add up to 4 * (45 + 20) = 260 and the four quarter arcs to 4 * 2.5 pi, about
// 291.416 in all. One full turn in the flat coordinate has this length.
const double kPerim = 260.0 + 10.0 * M_PI;

// Takes the absolute values of y and z, so one quadrant stands for all four. A flat face is
// accepted up to the centre line of its corner arc. A point beyond both centre lines has to lie
// one radius from the arc centre (45, 20).
bool onRectSection(double y, double z)
{
    const double t = 1e-9;
    const double dy = std::fabs(y) - (kHalfW - kRad);
    const double dz = std::fabs(z) - (kHalfH - kRad);
    if (std::fabs(std::fabs(y) - kHalfW) < t)
        return std::fabs(z) <= kHalfH - kRad + t;
    if (std::fabs(std::fabs(z) - kHalfH) < t)
        return std::fabs(y) <= kHalfW - kRad + t;
    return dy > -t && dz > -t && std::fabs(std::hypot(dy, dz) - kRad) < 1e-9;
}

} // namespace

// The slots run independently, and each builds its own contours, TubeRect and log capture. A slot
// ending in _data fills the table for the slot of the same name, which QtTest then runs once per
// row, so column names and types have to match the QFETCH lines.
class TstRectUnfold : public QObject
{
    Q_OBJECT

private slots:
    void unfoldAndFoldMeetTheSectionBounds_data();
    void unfoldAndFoldMeetTheSectionBounds();
    void foldIsPeriodicAndUndoesTheUnfold();
    void unfoldKeepsTheLowerHalfOfTheFirstFaceContinuous();
    void sectionsOfPointsAndFlatCoordinates_data();
    void sectionsOfPointsAndFlatCoordinates();
    void convert4rectMovesAcrossTheFaceOrOntoTheArc_data();
    void convert4rectMovesAcrossTheFaceOrOntoTheArc();
    void degenerateSectionsNeitherHangNorCrash();
    void mapPointPlacesFacesAndCorners();
    void mapPointRejectsAPointOffTheSurface();
    void tubeRectReducesAnImpossibleRadius_data();
    void tubeRectReducesAnImpossibleRadius();
    void fold2RectFoldsInOnePieceOrAHundred();
    void rectContoursOffsetTheSegments();
    void makeRectUnfoldContourWritesFlatCoordinates();
    void updateEndKerfShiftsAlongTheTubeOnly();
    void splitTopLineCutsALongLine();
};

// The flat Y is 0 in the middle of the +Y face and falls on the way up over the top, so the tables
// and comments here use s = -Y as the distance travelled. Faces have the even sections 0, 2, 4, 6
// and corners the odd ones. The middle of the top, for example, is 20 of the +Y face, one arc and
// 45 of the top: s = 65 + kArc.
void TstRectUnfold::unfoldAndFoldMeetTheSectionBounds_data()
{
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("z");
    QTest::addColumn<double>("Y");
    QTest::addColumn<double>("rotation");
    QTest::addColumn<int>("section");
    QTest::newRow("middle of +Y") << 50.0 << 0.0 << 0.0 << M_PI / 2 << 0;
    // z = 20 is where the arc begins. The shared point belongs to the face, so section 0 is
    // expected and not 1.
    QTest::newRow("top of +Y") << 50.0 << 20.0 << -20.0 << M_PI / 2 << 0;
    QTest::newRow("middle of top") << 0.0 << 25.0 << -(65.0 + kArc) << 0.0 << 2;
    QTest::newRow("middle of -Y") << -50.0 << 0.0 << -(130.0 + 2 * kArc) << -M_PI / 2 << 4;
    QTest::newRow("middle of bottom") << 0.0 << -25.0 << -(195.0 + 3 * kArc) << -M_PI << 6;
    // 45 degrees into corner 1: s = c' + r pi / 4, the face turned by pi / 4.
    QTest::newRow("corner 1 at 45") << 45.0 + kRad * M_SQRT1_2 << 20.0 + kRad * M_SQRT1_2
                                    << -(20.0 + kArc / 2) << M_PI / 4 << 1;
}

void TstRectUnfold::unfoldAndFoldMeetTheSectionBounds()
{
    QFETCH(double, y);
    QFETCH(double, z);
    QFETCH(double, Y);
    QFETCH(double, rotation);
    QFETCH(int, section);
    // 1000 stands for "no previous point", so last is not used for continuity and the result is
    // the plain position in the first turn.
    int got = 1000;
    double last = 0.0;
    ZEL_COMPARE_NEAR(unfoldRect(y, z, kHalfW, kHalfH, kRad, got, last), Y);
    QCOMPARE(got, section);
    // After the call last holds s, the negative of the returned Y, ready to be passed in again
    // with the next point of a contour.
    ZEL_COMPARE_NEAR(last, -Y);
    double fy = 0.0;
    double fz = 0.0;
    // foldRect writes the point to its last two arguments and returns the rotation of the face: pi
    // / 2 on +Y, 0 on top, -pi / 2 on -Y and -pi at the bottom.
    ZEL_COMPARE_NEAR(foldRect(Y, kHalfW, kHalfH, kRad, fy, fz), rotation);
    ZEL_COMPARE_NEAR(fy, y);
    ZEL_COMPARE_NEAR(fz, z);
}

void TstRectUnfold::foldIsPeriodicAndUndoesTheUnfold()
{
    // Covers four turns, two on either side of 0. The perimeter is not a multiple of 3.7, so the
    // samples fall on different places in successive turns and reach faces as well as arcs.
    for (double Y = -2.0 * kPerim; Y <= 2.0 * kPerim; Y += 3.7) {
        double y0 = 0.0, z0 = 0.0, y1 = 0.0, z1 = 0.0;
        const double a0 = foldRect(Y, kHalfW, kHalfH, kRad, y0, z0);
        // One perimeter further on has to give the same point and also the same rotation; the
        // angle does not build up by 2 pi per turn.
        const double a1 = foldRect(Y - kPerim, kHalfW, kHalfH, kRad, y1, z1);
        QVERIFY2(std::fabs(y0 - y1) < 1e-9 && std::fabs(z0 - z1) < 1e-9
                     && std::fabs(a0 - a1) < 1e-9,
                 qPrintable(QString::number(Y)));
        QVERIFY2(onRectSection(y0, z0), qPrintable(QString("%1: %2 %3").arg(Y).arg(y0).arg(z0)));
        // Unfolded again the point comes back, whole perimeters away at most.
        int section = 1000;
        double last = 0.0;
        const double back = unfoldRect(y0, z0, kHalfW, kHalfH, kRad, section, last);
        // The unfold starts without a previous point and so cannot know which turn Y came from. At
        // Y = -2 * kPerim, for instance, the point is (50, 0), which unfolds to 0, two turns away.
        // Hence the check is for a whole number of turns, not for equality.
        const double turns = (back - Y) / kPerim;
        QVERIFY2(std::fabs(turns - std::round(turns)) < 1e-9, qPrintable(QString::number(Y)));
        double y2 = 0.0, z2 = 0.0;
        foldRect(back, kHalfW, kHalfH, kRad, y2, z2);
        QVERIFY2(std::fabs(y2 - y0) < 1e-9 && std::fabs(z2 - z0) < 1e-9,
                 qPrintable(QString::number(Y)));
    }
}

void TstRectUnfold::unfoldKeepsTheLowerHalfOfTheFirstFaceContinuous()
{
    // 45 degrees into corner 7 (centre (45, -20)), then a point on the lower half of +Y.
    int section = 1000;
    double last = 0.0;
    // The returned value is ignored here; what matters is that section and last now describe the
    // corner 7 point and are handed on to the next call.
    unfoldRect(45.0 + kRad * M_SQRT1_2, -20.0 - kRad * M_SQRT1_2, kHalfW, kHalfH, kRad, section, last);
    QCOMPARE(section, 7);
    ZEL_COMPARE_NEAR(last, kPerim - 20.0 - kArc / 2);
    // The point (50, -1) can be read as s = -1 or as s = P - 1 = 290.4. Coming from s = 267.5 in
    // corner 7 the second is the near one. Taking the first would make the flat contour jump back
    // by almost a whole turn.
    ZEL_COMPARE_NEAR(unfoldRect(50.0, -1.0, kHalfW, kHalfH, kRad, section, last), -(kPerim - 1.0));
    QCOMPARE(section, 0);
    ZEL_COMPARE_NEAR(last, kPerim - 1.0);
    // The first point of a contour takes no continuity.
    section = 1000;
    ZEL_COMPARE_NEAR(unfoldRect(50.0, -1.0, kHalfW, kHalfH, kRad, section, last), 1.0);
    ZEL_COMPARE_NEAR(last, -1.0);
}

// The bounds are given in s and reduced to the first turn. Section 0 has two ranges, because s = 0
// lies in the middle of the +Y face: 0 to 20 for the upper half and P - 20 to P for the lower
// half.
void TstRectUnfold::sectionsOfPointsAndFlatCoordinates_data()
{
    QTest::addColumn<double>("Y");
    QTest::addColumn<int>("section");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::newRow("upper +Y") << -10.0 << 0 << 0.0 << 20.0;
    QTest::newRow("face bound inclusive") << -20.0 << 0 << 0.0 << 20.0;
    QTest::newRow("corner 1") << -21.0 << 1 << 20.0 << 20.0 + kArc;
    QTest::newRow("top") << -40.0 << 2 << 20.0 + kArc << 110.0 + kArc;
    QTest::newRow("corner 7") << -(kPerim - 21.0) << 7 << kPerim - 20.0 - kArc << kPerim - 20.0;
    // Y = 1 means s = -1, which wraps to P - 1 and so falls into the second range of section 0.
    QTest::newRow("lower +Y") << 1.0 << 0 << kPerim - 20.0 << kPerim;
    // s = P + 40 is reduced to 40, which lies on the top between 27.85 and 117.85. The bounds come
    // back without the extra turn.
    QTest::newRow("a turn on") << -(kPerim + 40.0) << 2 << 20.0 + kArc << 110.0 + kArc;
}

void TstRectUnfold::sectionsOfPointsAndFlatCoordinates()
{
    QFETCH(double, Y);
    QFETCH(int, section);
    QFETCH(double, from);
    QFETCH(double, to);
    // No expected bound is negative, so a bound that was never written cannot pass for a result.
    double f = -1.0;
    double t = -1.0;
    QCOMPARE(getRectSection2(Y, kHalfW, kHalfH, kRad, f, t), section);
    ZEL_COMPARE_NEAR_TOL(f, from, 1e-9);
    ZEL_COMPARE_NEAR_TOL(t, to, 1e-9);
    double y = 0.0;
    double z = 0.0;
    foldRect(Y, kHalfW, kHalfH, kRad, y, z);
    // The section found from the folded point has to agree with the one found from the flat
    // coordinate, also at Y = -20 where face and arc meet.
    QCOMPARE(getRectSection(y, z, kHalfW, kHalfH), section);
}

// All rows use an offset of 2. A point slightly off a face keeps that deviation: 50.0005 goes to
// 52.0005 and is not first snapped to 50. In a corner the target is the arc of radius 5 + 2 = 7
// about the same centre.
void TstRectUnfold::convert4rectMovesAcrossTheFaceOrOntoTheArc_data()
{
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("z");
    QTest::addColumn<double>("y2");
    QTest::addColumn<double>("z2");
    QTest::newRow("+Y") << 50.0 << 3.0 << 52.0 << 3.0;
    QTest::newRow("0.0005 off +Y") << 50.0005 << 3.0 << 52.0005 << 3.0;
    QTest::newRow("-Y") << -49.9995 << -7.0 << -51.9995 << -7.0;
    QTest::newRow("top") << 20.0 << 25.0005 << 20.0 << 27.0005;
    QTest::newRow("bottom") << -10.0 << -25.0 << -10.0 << -27.0;
    QTest::newRow("corner 1 at 45") << 45.0 + kRad * M_SQRT1_2 << 20.0 + kRad * M_SQRT1_2
                                    << 45.0 + 7.0 * M_SQRT1_2 << 20.0 + 7.0 * M_SQRT1_2;
    // Off the arc, a corner point is projected onto the offset arc.
    QTest::newRow("inside corner 5") << -46.0 << -21.0 << -45.0 - 7.0 * M_SQRT1_2
                                     << -20.0 - 7.0 * M_SQRT1_2;
}

void TstRectUnfold::convert4rectMovesAcrossTheFaceOrOntoTheArc()
{
    QFETCH(double, y);
    QFETCH(double, z);
    QFETCH(double, y2);
    QFETCH(double, z2);
    double gy = 0.0;
    double gz = 0.0;
    convert4rect(y, z, kHalfW, kHalfH, kRad, 2.0, gy, gz);
    ZEL_COMPARE_NEAR(gy, y2);
    ZEL_COMPARE_NEAR(gz, z2);
}

void TstRectUnfold::degenerateSectionsNeitherHangNorCrash()
{
    // Sharp corners: the arcs vanish and the faces meet.
    double y = 0.0;
    double z = 0.0;
    // With radius 0 the +Y face reaches up to z = 25. The flat distance 26 therefore uses 25 on
    // that face and 1 on the top, which ends at y = 50 - 1 = 49.
    foldRect(-26.0, kHalfW, kHalfH, 0.0, y, z);
    ZEL_COMPARE_NEAR(y, 49.0);
    ZEL_COMPARE_NEAR(z, 25.0);
    int section = 1000;
    double last = 0.0;
    ZEL_COMPARE_NEAR(unfoldRect(49.0, 25.0, kHalfW, kHalfH, 0.0, section, last), -26.0);
    double from = 0.0;
    double to = 0.0;
    // The corner of length 0 keeps its number, so the top is still section 2.
    QCOMPARE(getRectSection2(-26.0, kHalfW, kHalfH, 0.0, from, to), 2);
    // A radius beyond half a side and coordinates far out or not numbers come back at once.
    for (double r : {0.0, 30.0, 60.0, -1.0}) {
        // The results are not compared; returning at all is the test. Taking one perimeter at a
        // time off 1e300 would never end, since the difference rounds back to 1e300, and
        // comparisons with a NaN are false.
        for (double Y : {1e300, -1e300, 0.5, std::nan("")}) {
            foldRect(Y, kHalfW, kHalfH, r, y, z);
            getRectSection2(Y, kHalfW, kHalfH, r, from, to);
            // A section other than 1000 makes last count as a previous position, so the continuity
            // step has to cope with a distance of 1e300 too.
            section = 3;
            last = 1e300;
            unfoldRect(10.0, 10.0, kHalfW, kHalfH, r, section, last);
        }
    }
    // Past the perimeter by rounding: the sections' lengths of this section add up to a hair
    // less than its perimeter, so s = P lies beyond the last bound.
    const double b = 10.0 / 7.0;
    const double c = 10.0 / 3.0;
    const double r = 2.0 / 11.0;
    const double perimeter = rectPerimeter(b, c, r);
    // Has to exist before the calls whose messages it is asked for. It stays in use for the NaN
    // case below, which is told apart by its different text.
    LogCapture capture;
    QCOMPARE(getRectSection2(-perimeter, b, c, r, from, to), 0);
    QVERIFY(capture.contains(QStringLiteral("ERROR::getRectSection2()::TOO_LONG::")));
    // A flat coordinate that is no number folds to the middle of the +Y face.
    ZEL_COMPARE_NEAR(foldRect(std::nan(""), kHalfW, kHalfH, kRad, y, z), M_PI / 2);
    QCOMPARE(y, kHalfW);
    QCOMPARE(z, 0.0);
    QVERIFY(capture.contains(QStringLiteral("ERROR###fold_Rect_TOO_LONG::")));
    double y2 = 0.0;
    double z2 = 0.0;
    // With all sizes 0 the point lies on all faces at once and has no direction from a corner
    // centre. The +Y face is taken, so y goes from 0 to 1 instead of becoming a NaN.
    convert4rect(0.0, 0.0, 0.0, 0.0, 0.0, 1.0, y2, z2);
    ZEL_COMPARE_NEAR(y2, 1.0);
}

// TubeRect takes full sizes, whereas the free functions take half sizes. Its u starts at the lower
// end of the +Y face (z = -20) and grows upwards, so the top begins after a whole face of 40 and
// one arc. v is the position along the tube.
void TstRectUnfold::mapPointPlacesFacesAndCorners()
{
    TubeRect rect(100.0, 50.0, 5.0);
    const double g = 45.0;
    const double h = 20.0;
    // -1 marks a section on which no point has been mapped yet.
    QCOMPARE(rect.lastSection, -1);
    ZEL_COMPARE_NEAR(rect.perimeter, kPerim);
    ZEL_COMPARE_NEAR(rect.starts[2], 40.0 + kArc);
    Vec2uv uv = rect.mapPoint(Vec3{7.0, 0.0, 25.0}, 1e-9);
    ZEL_COMPARE_NEAR(uv.u, rect.starts[2] + g);
    ZEL_COMPARE_NEAR(uv.v, 7.0);
    QCOMPARE(rect.lastSection, 2);

    // A new object is needed because mapPoint continues from the lastU and lastSection of the
    // point before; here the corner point is to be the first.
    TubeRect fresh(100.0, 50.0, 5.0);
    uv = fresh.mapPoint(Vec3{0.0, g + kRad * M_SQRT1_2, h + kRad * M_SQRT1_2}, 1e-9);
    ZEL_COMPARE_NEAR(uv.u, fresh.starts[1] + kRad * M_PI / 4);
    // A corner point leaves 9 in lastSection, not the index 1 that selects its start in starts.
    QCOMPARE(fresh.lastSection, 9);

    // From the bottom of +Y round corner 7 backwards, u keeps going below 0.
    TubeRect seam(100.0, 50.0, 5.0);
    // The three calls build on one another, so their order matters. The first puts u at 0; half an
    // arc back is then -3.93 and not P - 3.93, and the middle of the bottom follows at -(7.85 +
    // 45).
    ZEL_COMPARE_NEAR(seam.mapPoint(Vec3{0.0, 50.0, -h}, 1e-9).u, 0.0);
    ZEL_COMPARE_NEAR(seam.mapPoint(Vec3{0.0, g + kRad * M_SQRT1_2, -h - kRad * M_SQRT1_2}, 1e-9).u,
                     -kRad * M_PI / 4);
    ZEL_COMPARE_NEAR(seam.mapPoint(Vec3{0.0, 0.0, -25.0}, 1e-9).u, -(kArc + g));
}

void TstRectUnfold::mapPointRejectsAPointOffTheSurface()
{
    TubeRect rect(100.0, 50.0, 5.0);
    // A valid point first gives lastU and lastSection known values. The failed call must leave
    // both alone, or the next point would continue from a position that was never reached.
    rect.mapPoint(Vec3{0.0, 50.0, 0.0}, 1e-9);
    const double lastU = rect.lastU;
    // Stays empty when nothing is thrown, so the comparison after the catch also fails in that
    // case.
    QString message;
    try {
        rect.mapPoint(Vec3{0.0, 10.0, 5.0}, 1e-9);
    } catch (const std::runtime_error &error) {
        message = QString::fromUtf8(error.what());
    }
    QCOMPARE(message, QStringLiteral("Point not on tube surface within tolerance"));
    QCOMPARE(rect.lastU, lastU);
    QCOMPARE(rect.lastSection, 0);
}

void TstRectUnfold::tubeRectReducesAnImpossibleRadius_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("reduced");
    QTest::newRow("zero") << 10.0 << 20.0 << 0.0 << 10.0 / 2.00001;
    QTest::newRow("negative") << 10.0 << 20.0 << -1.0 << 10.0 / 2.00001;
    QTest::newRow("beyond half the height") << 30.0 << 4.0 << 3.0 << 4.0 / 2.00001;
    QTest::newRow("fits") << 30.0 << 4.0 << 2.0 << 2.0;
}

void TstRectUnfold::tubeRectReducesAnImpossibleRadius()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(double, radius);
    QFETCH(double, reduced);
    LogCapture capture;
    TubeRect rect(width, height, radius);
    ZEL_COMPARE_NEAR(rect.radius, reduced);
    // The message is expected exactly when the radius was changed; the row that fits has to stay
    // silent.
    QCOMPARE(capture.contains(QStringLiteral("Tube Corner Radius Reduced to ")),
             reduced != radius);
    for (double length : rect.lengths)
        QVERIFY(length >= 0.0);
    // Uses the radius after the reduction: each corner takes 2 r off the straight sides and adds a
    // quarter circle. For 30 x 4 with r = 2 this is 68 - 16 + 4 pi.
    ZEL_COMPARE_NEAR(rect.perimeter,
                     2.0 * (width + height) - 8.0 * rect.radius + 2.0 * M_PI * rect.radius);
    // Every corner point of the reduced section is still placed.
    const double g = rect.halfWidth - rect.radius;
    const double h = rect.halfHeight - rect.radius;
    rect.mapPoint(Vec3{0.0, -g - rect.radius * M_SQRT1_2, h + rect.radius * M_SQRT1_2}, 1e-9);
    QCOMPARE(rect.lastSection, 9);
}

void TstRectUnfold::fold2RectFoldsInOnePieceOrAHundred()
{
    Kontour3d inside(0);
    // Both flat coordinates lie on the top, between 27.85 and 117.85, so a single straight piece
    // is enough.
    inside.fold2Rect(1.0, -40.0, 3.0, -60.0, kHalfW, kHalfH, kRad);
    QCOMPARE(inside.outline.size(), 1);
    const KSegment3d &piece = inside.outline.first();
    QCOMPARE(piece.type, 1);
    QCOMPARE(piece.cornerFlag, 0);
    QCOMPARE(piece.center, ZelXPoint());
    ZEL_COMPARE_NEAR(piece.start.x, 1.0);
    // 40 along the section is 20 of the +Y face, 7.85 of arc and 12.15 of the top, which starts at
    // y = 45 and runs towards smaller y.
    ZEL_COMPARE_NEAR(piece.start.y, 45.0 - (40.0 - 20.0 - kArc));
    ZEL_COMPARE_NEAR(piece.start.z, 25.0);
    ZEL_COMPARE_NEAR(piece.end.x, 3.0);
    ZEL_COMPARE_NEAR(piece.end.y, 45.0 - (60.0 - 20.0 - kArc));
    QCOMPARE(piece.start.a, 0.0);

    // Upper +Y face round corner 1 onto the top, and the short way back over the seam into
    // corner 7: 100 joined pieces on the section each time.
    struct Crossing {
        double Y0;
        double Y1;
    };
    // Both pairs are 30 apart in the flat, so the hundred pieces advance 0.3 round the section and
    // 0.1 along x. In the second pair Y = 25 is s = -25: 20 down the lower +Y face and 5 into
    // corner 7.
    for (const Crossing &crossing : {Crossing{-10.0, -40.0}, Crossing{-5.0, 25.0}}) {
        Kontour3d across(0);
        // A segment already in the outline shows that fold2Rect appends to it. The new pieces
        // therefore begin at index 1.
        across.outline.append(tubeSegment(ZelXPoint(), ZelXPoint()));
        across.fold2Rect(0.0, crossing.Y0, 10.0, crossing.Y1, kHalfW, kHalfH, kRad);
        QCOMPARE(across.outline.size(), 101);
        double y = 0.0;
        double z = 0.0;
        foldRect(crossing.Y0, kHalfW, kHalfH, kRad, y, z);
        ZEL_COMPARE_NEAR(across.outline.at(1).start.y, y);
        ZEL_COMPARE_NEAR(across.outline.at(1).start.z, z);
        const double rotation = foldRect(crossing.Y1, kHalfW, kHalfH, kRad, y, z);
        ZEL_COMPARE_NEAR(across.outline.last().end.y, y);
        ZEL_COMPARE_NEAR(across.outline.last().end.z, z);
        ZEL_COMPARE_NEAR(across.outline.last().end.a, rotation);
        ZEL_COMPARE_NEAR(across.outline.last().end.x, 10.0);
        for (int i = 1; i < across.outline.size(); ++i) {
            const KSegment3d &s = across.outline.at(i);
            QVERIFY(onRectSection(s.end.y, s.end.z));
            ZEL_COMPARE_NEAR(s.end.x - s.start.x, 0.1);
            // The first new piece follows the placeholder, which it does not join, so the joints
            // are checked from the second one on.
            if (i > 1)
                QCOMPARE(s.start, across.outline.at(i - 1).end);
            // The short way: no step is more than a hundredth of the flat distance.
            QVERIFY(std::hypot(s.end.y - s.start.y, s.end.z - s.start.z) <= 0.3 + 1e-9);
        }
    }
}

// makeRectContour reads segments and writes the offset copy to outline, leaving segments as they
// were. Angles and cornerFlag are carried over, and the tilt b does not change x here.
void TstRectUnfold::rectContoursOffsetTheSegments()
{
    ZelXPoint start(3.0, 50.0, 4.0);
    start.b = M_PI / 4;
    ZelXPoint end(5.0, 10.0, 25.0);
    end.c = 0.7;
    Kontour3d k(0);
    k.segments = {tubeSegment(start, end)};
    k.segments[0].cornerFlag = 1;
    k.makeRectContour(kHalfW, kHalfH, kRad, 2.0);
    QCOMPARE(k.outline.size(), 1);
    const KSegment3d &out = k.outline.first();
    QCOMPARE(out.start.x, 3.0);
    QCOMPARE(out.start.y, 52.0);
    QCOMPARE(out.start.z, 4.0);
    QCOMPARE(out.start.b, M_PI / 4);
    QCOMPARE(out.end.z, 27.0);
    QCOMPARE(out.end.c, 0.7);
    QCOMPARE(out.cornerFlag, 1);
    QCOMPARE(k.segments.first().start.y, 50.0);

    // Rebuilt from the outline: the segments take the outline, the tilted start moves along X.
    Kontour3d u(0);
    u.outline = {tubeSegment(start, end)};
    u.updateRectContour(kHalfW, kHalfH, kRad, 2.0);
    QCOMPARE(u.segments.size(), 1);
    QCOMPARE(u.segments.first().start, start);
    // With b = pi / 4 and an offset of 2 the start moves by 2 * tan(pi / 4) = 2 along the tube,
    // from 3 to 5. The end has no b and keeps its x of 5.
    ZEL_COMPARE_NEAR(u.outline.first().start.x, 5.0);
    QCOMPARE(u.outline.first().start.y, 52.0);
    QCOMPARE(u.outline.first().end.x, 5.0);
    QCOMPARE(u.outline.first().end.z, 27.0);
}

void TstRectUnfold::makeRectUnfoldContourWritesFlatCoordinates()
{
    Kontour3d k(0);
    k.outline = {tubeSegment(ZelXPoint(1.0, 50.0, 0.0), ZelXPoint(2.0, 0.0, 25.0)),
                 tubeSegment(ZelXPoint(2.0, 0.0, 25.0), ZelXPoint(3.0, 50.0, -1.0))};
    // The flat coordinates are written into existing entries, so the list needs its size before
    // the call.
    k.segments = {KSegment3d(), KSegment3d()};
    k.makeRectUnfoldContour(kHalfW, kHalfH, kRad);
    QCOMPARE(k.segments[0].start, ZelXPoint(1.0, 0.0, 0.0));
    ZEL_COMPARE_NEAR(k.segments[0].end.y, -(65.0 + kArc));
    // The a of a flat point holds its section number, 2 for the top. It is not the rotation, which
    // would be 0 there.
    QCOMPARE(k.segments[0].end.a, 2.0);
    QCOMPARE(k.segments[0].end.z, 0.0);
    // The back of the +Y face, taken the short way from the top face: s = -1.
    ZEL_COMPARE_NEAR(k.segments[1].end.y, 1.0);
    QCOMPARE(k.segments[1].end.x, 3.0);
    // A shorter segment list is written as far as it goes.
    k.segments.resize(1);
    k.makeRectUnfoldContour(kHalfW, kHalfH, kRad);
    QCOMPARE(k.segments.size(), 1);
}

// All three lists have to move together. The centre moves only for types above 1, where it belongs
// to the arc; the centre of a straight segment stays untouched even when it is set.
void TstRectUnfold::updateEndKerfShiftsAlongTheTubeOnly()
{
    KSegment3d straight = tubeSegment(ZelXPoint(1.0, 2.0, 3.0), ZelXPoint(4.0, 5.0, 6.0));
    straight.center = ZelXPoint(7.0, 8.0, 9.0);
    KSegment3d arc = tubeSegment(ZelXPoint(4.0, 5.0, 6.0), ZelXPoint(1.0, 2.0, 3.0), 3);
    arc.center = ZelXPoint(2.0, 3.0, 4.0);
    Kontour3d k(0);
    k.segments = {straight, arc};
    k.outline = {arc};
    k.cutSegments = {straight};
    k.updateEndKerf(0.5);
    QCOMPARE(k.endShift, 0.5);
    for (const QVector<KSegment3d> *list : {&k.segments, &k.outline, &k.cutSegments}) {
        for (const KSegment3d &s : *list) {
            const KSegment3d &before = s.type > 1 ? arc : straight;
            QCOMPARE(s.start, ZelXPoint(before.start.x + 0.5, before.start.y, before.start.z));
            QCOMPARE(s.end, ZelXPoint(before.end.x + 0.5, before.end.y, before.end.z));
            QCOMPARE(s.center.x, before.center.x + (s.type > 1 ? 0.5 : 0.0));
            QCOMPARE(s.center.y, before.center.y);
            QCOMPARE(s.center.z, before.center.z);
        }
    }
}

void TstRectUnfold::splitTopLineCutsALongLine()
{
    ZelXPoint start(0.0, 0.0, 25.0);
    start.b = 0.6;
    ZelXPoint end(3.0, 10.0, 25.0);
    KSegment3d long_ = tubeSegment(start, end);
    long_.cornerFlag = 1;
    long_.center = ZelXPoint(1.0, 1.0, 1.0);
    const KSegment3d after = tubeSegment(end, ZelXPoint(3.0, 12.0, 25.0));
    Kontour3d k(0);
    k.segments = {long_, after};
    // The line is hypot(3, 10) = 10.44 long. Six pieces of 1.74 stay under the limit of 2, while
    // five of 2.09 would not.
    k.splitTopLine(0, 2.0);
    QCOMPARE(k.segments.size(), 7);
    for (int j = 0; j < 6; ++j) {
        const KSegment3d &piece = k.segments.at(j);
        ZEL_COMPARE_NEAR(piece.start.y, 10.0 * j / 6);
        ZEL_COMPARE_NEAR(piece.end.y, 10.0 * (j + 1) / 6);
        ZEL_COMPARE_NEAR(piece.start.x, 3.0 * j / 6);
        // The tilt is spread evenly along the line, from 0.6 at the start to 0 at the end; piece 3
        // starts with 0.3.
        ZEL_COMPARE_NEAR(piece.start.b, 0.6 * (6 - j) / 6);
        QCOMPARE(piece.start.z, 25.0);
        QCOMPARE(piece.cornerFlag, 1);
        QCOMPARE(piece.center, ZelXPoint(1.0, 1.0, 1.0));
    }
    // The outer ends are compared with the given points themselves, so the split line still joins
    // its neighbours. The segment that followed at index 1 is now at index 6.
    QCOMPARE(k.segments.at(0).start, start);
    QCOMPARE(k.segments.at(5).end, end);
    QCOMPARE(k.segments.at(6).end, after.end);

    Kontour3d shortLine(0);
    shortLine.segments = {tubeSegment(ZelXPoint(0.0, 0.0, 25.0), ZelXPoint(0.0, 1.9, 25.0))};
    const QVector<KSegment3d> before = shortLine.segments;
    // None of these calls may change the list: the line of 1.9 is below the limit, 1 and -1 are no
    // valid indices, and a limit of 0 would ask for endless pieces.
    shortLine.splitTopLine(0, 2.0);
    shortLine.splitTopLine(1, 0.1);
    shortLine.splitTopLine(-1, 0.1);
    shortLine.splitTopLine(0, 0.0);
    QCOMPARE(shortLine.segments.size(), 1);
    QCOMPARE(shortLine.segments.first().end, before.first().end);
}

// The class with Q_OBJECT is declared in a .cpp, so the moc output has to be included after it;
// otherwise its meta-object code would be missing when linking.
ZEL_TEST(TstRectUnfold)
#include "tst_rectunfold.moc"
