/*
 * Tests the aligner at three levels: the head rotation on its own, a CAligner whose fields the
 * test sets, and the measurement's loadAlignCut, which takes its settings from core variables 5811
 * to 5815. Most job tests write a small text file of points into a temporary folder, generate the
 * cut job and read its lines or the contour back. Expected values come from separately written
 * rotations and from contours whose edge directions are known in advance. Cut lines are addressed
 * by position: three header lines, three approach lines, one line per point, then four closing
 * lines.
 */
#include <measure/engine/caligner.h>
#include <measure/engine/kalignerrotation.h>
#include <measure/zelmeasurement.h>
#include <support/debugcollector.h>
#include <support/fakecorebase.h>
#include <support/messagecollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>

#include <QtTest>
#include <cmath>

// The aligner: the head rotation's matrices, the points read from the text file, the B angles
// along the smoothed contour, the cut job's lines, and the core object's entry with its file
// names, settings and failures.
class TstCAligner : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void rotationMatrices_data();
    void rotationMatrices();
    void inverseUndoesRotation();
    void cutFileNames_data();
    void cutFileNames();
    void onlyThreeFieldLinesArePoints();
    void noPointsGiveHeaderAndClosing();
    void spindleWord_data();
    void spindleWord();
    void circleBAngles_data();
    void circleBAngles();
    void pointsTurnedByTheHead_data();
    void pointsTurnedByTheHead();
    void missingInputGivesNoJob();
    void unwritableCutGivesNoJob();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Gives the path of the written cut job, or an empty string when none was made.
    QString loadAlignCut(const QString &name) { return m_measurement->loadAlignCut(path(name)); }

    // Members are destroyed in reverse order, so at the end the measurement goes before the core
    // whose pointer it was given, and the folder goes last.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeCoreBase> m_core;
    std::unique_ptr<ZelMeasurement> m_measurement;
};

namespace
{

constexpr double Pi = 3.14159265358979323846;

// An aggregate without defaults: a plain `Vec out;` holds no defined values until a rotation has
// written all three.
struct Vec {
    double x, y, z;
};

// The elementary rotations, written out here independently of the head rotation's product.
Vec rotX(double t, Vec v)
{
    // A positive angle turns Y towards Z: a quarter turn takes (0, 1, 0) to (0, 0, 1).
    return {v.x, std::cos(t) * v.y - std::sin(t) * v.z, std::sin(t) * v.y + std::cos(t) * v.z};
}
Vec rotY(double t, Vec v)
{
    // A positive angle turns Z towards X, so the minus sign sits in the last row: a quarter turn
    // takes (-5, 10, 2) to (2, 10, 5).
    return {std::cos(t) * v.x + std::sin(t) * v.z, v.y, -std::sin(t) * v.x + std::cos(t) * v.z};
}
Vec rotZ(double t, Vec v)
{
    // A positive angle turns X towards Y: a quarter turn takes (10, 5, 2) to (-5, 10, 2).
    return {std::cos(t) * v.x - std::sin(t) * v.y, std::sin(t) * v.x + std::cos(t) * v.y, v.z};
}

QString vecText(Vec v)
{
    // Fifteen significant digits, so that a difference just above the 1e-12 tolerance still shows
    // in the failure text.
    return QStringLiteral("(%1, %2, %3)")
        .arg(v.x, 0, 'g', 15)
        .arg(v.y, 0, 'g', 15)
        .arg(v.z, 0, 'g', 15);
}

// A macro, because QVERIFY2 has to return from the test function itself and report its line. The
// arguments are evaluated several times and must have no side effects; a braced Vec needs its own
// parentheses because of its commas. A tolerance of 0 demands equal values, and a NaN on either
// side fails.
#define COMPARE_VEC(actual, expected, tolerance)                                                   \
    QVERIFY2(std::fabs((actual).x - (expected).x) <= (tolerance) &&                                \
                 std::fabs((actual).y - (expected).y) <= (tolerance) &&                            \
                 std::fabs((actual).z - (expected).z) <= (tolerance),                              \
             qPrintable(vecText(actual) + " != " + vecText(expected)))

QByteArray pointLines(const QList<Vec> &points)
{
    // Three fields separated by blanks make a line that the aligner takes for a point. Nine
    // decimals keep each coordinate within 5e-10 of the computed one.
    QByteArray out;
    for (const Vec &p : points)
        out += QByteArray::number(p.x, 'f', 9) + ' ' + QByteArray::number(p.y, 'f', 9) + ' ' +
               QByteArray::number(p.z, 'f', 9) + '\n';
    return out;
}

// 36 points on the circle of radius 100 about the origin, from 5 degrees in steps of `step`.
QList<Vec> circle(double step)
{
    QList<Vec> points;
    // With a step of 10 the last point lies at 5 + 350 = 355 degrees, one step short of the first,
    // so the contour goes once round without repeating a point.
    for (int k = 0; k < 36; ++k) {
        const double t = (5 + step * k) * Pi / 180;
        points.append({100 * std::cos(t), 100 * std::sin(t), 0});
    }
    return points;
}

// A rectangle of 60 points 10 apart, counter-clockwise from (100, 0): the top edge y = 0 to
// (-100, 0), the left edge down, the bottom edge y = -100, the right edge up. Point 9, (10, 0),
// lies so deep in the top edge that its smoothed direction is exactly -X: a quarter turn makes
// 270 degrees, and the B angle followed back from the last point's 135 through the right,
// bottom and left edges (180, 270, 360) is 450.
QList<Vec> rectangle()
{
    // The edges give 21, 10, 20 and 9 points. Each later loop starts one step past the corner
    // already added, and the last stops before (100, 0), so no corner appears twice.
    QList<Vec> points;
    for (int x = 100; x >= -100; x -= 10)
        points.append({double(x), 0, 0});
    for (int y = -10; y >= -100; y -= 10)
        points.append({-100, double(y), 0});
    for (int x = -90; x <= 100; x += 10)
        points.append({double(x), -100, 0});
    for (int y = -90; y <= -10; y += 10)
        points.append({100, double(y), 0});
    return points;
}

QStringList cutLines(const QString &file)
{
    const QByteArray bytes = readTestFile(file);
    // Only CR LF separates lines here. A line ending in a bare LF would stay joined to the next,
    // so the line counts in the tests check the endings too.
    QStringList lines = QString::fromLatin1(bytes).split(QLatin1String("\r\n"));
    // The CR LF that closes the last line leaves an empty piece after it, which is no line of the
    // job.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The value of the word `letter` in a cut line; NaN when the line has none.
double cutWord(const QString &line, QChar letter)
{
    // The first word with the letter counts, and a letter without a value is passed over. The NaN
    // for a missing word equals no expected number, so the comparison in the test fails.
    for (const QString &w : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (w.size() > 1 && w.at(0) == letter)
            return w.mid(1).toDouble();
    return std::nan("");
}

} // namespace

// Qt Test calls this before each test function and again for each data row, so a row starts with
// an empty folder and new objects. If the folder can't be made, QVERIFY returns early and Qt Test
// skips the test body.
void TstCAligner::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_core = std::make_unique<FakeCoreBase>();
    m_measurement = std::make_unique<ZelMeasurement>(m_core.get());
}

void TstCAligner::rotationMatrices_data()
{
    QTest::addColumn<QString>("setter");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("c");
    // Quarter turns about one axis show a wrong sign or a swapped axis; the rows with unequal
    // angles show a wrong order of the factors. Only XYZABC is passed `c`.
    const double q = Pi / 2;
    QTest::newRow("XYZABC about X") << "XYZABC" << q << 0.0 << 0.0;
    QTest::newRow("XYZABC about Y") << "XYZABC" << 0.0 << q << 0.0;
    QTest::newRow("XYZABC about Z") << "XYZABC" << 0.0 << 0.0 << q;
    QTest::newRow("XYZABC all three") << "XYZABC" << 0.3 << -1.1 << 2.5;
    QTest::newRow("XYZA_B") << "XYZA_B" << 0.7 << -0.4 << 0.0;
    QTest::newRow("XYZAB") << "XYZAB" << -0.9 << 1.3 << 0.0;
    QTest::newRow("XYZ_AB") << "XYZ_AB" << 0.6 << 2.2 << 0.0;
}

void TstCAligner::rotationMatrices()
{
    QFETCH(QString, setter);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, c);
    KAlignerRotation head;
    // R as the product of the elementary rotations that each setter names.
    std::function<Vec(Vec)> expected;
    if (setter == QLatin1String("XYZABC")) {
        head.SetXYZABC(a, b, c);
        // The innermost rotation is applied first, so this is Rz(c)·Ry(b)·Rx(a).
        expected = [=](Vec v) { return rotZ(c, rotY(b, rotX(a, v))); };
    } else if (setter == QLatin1String("XYZA_B")) {
        head.SetXYZA_B(a, b);
        expected = [=](Vec v) { return rotZ(b, rotX(a, v)); };
    } else if (setter == QLatin1String("XYZAB")) {
        head.SetXYZAB(a, b);
        expected = [=](Vec v) { return rotY(b, rotX(a, v)); };
    } else {
        head.SetXYZ_AB(a, b);
        // Both angles are negated here and X is not involved: Rz(-b)·Ry(-a). Its inverse is
        // Ry(a)·Rz(b), which inverseUndoesRotation checks.
        expected = [=](Vec v) { return rotZ(-b, rotY(-a, v)); };
    }
    // The three axis vectors pin down all nine entries of the rotation; the fourth vector shows
    // that the products are summed properly.
    for (const Vec &v : {Vec{1, 0, 0}, Vec{0, 1, 0}, Vec{0, 0, 1}, Vec{3, -4, 12}}) {
        Vec out;
        head.Rotate5(v.x, v.y, v.z, out.x, out.y, out.z);
        COMPARE_VEC(out, expected(v), 1e-12);
    }
    // The adjugate of a rotation is its transpose.
    const RealMatrix &m = head.matrix();
    // Row i of matrix() must equal the image of axis i, which is column i of the rotation, so the
    // matrix is compared in its transposed form.
    for (int i = 0; i < 3; ++i) {
        Vec e{i == 0 ? 1.0 : 0.0, i == 1 ? 1.0 : 0.0, i == 2 ? 1.0 : 0.0};
        const Vec column = expected(e);
        COMPARE_VEC((Vec{m[size_t(i)][0], m[size_t(i)][1], m[size_t(i)][2]}), column, 1e-12);
    }
    // One result written out by hand, so the check doesn't rest on the helper rotations alone. The
    // cosine of the rounded quarter turn is not exactly 0, hence a tiny tolerance instead of none.
    if (QTest::currentDataTag() == QByteArray("XYZABC about X")) {
        Vec out;
        head.Rotate5(0, 1, 0, out.x, out.y, out.z);
        COMPARE_VEC(out, (Vec{0, 0, 1}), 1e-15);
    }
}

void TstCAligner::inverseUndoesRotation()
{
    KAlignerRotation head;
    // No inverse before SetInvXYZ_AB: all zeros.
    Vec none{1, 1, 1};
    // The vector starts as ones, so the zeros can only have been written by the call.
    head.InvRotate5(5, 6, 7, none.x, none.y, none.z);
    COMPARE_VEC(none, (Vec{0, 0, 0}), 0);

    {
        // Setting the forward rotation logs four lines starting with the heading, while SetInv
        // logs nothing. Each setter has a collector in its own block so that the two are judged
        // apart.
        DebugCollector debug;
        head.SetXYZ_AB(0.4, -2.0);
        QCOMPARE(DebugCollector::lines().size(), 4);
        QCOMPARE(DebugCollector::lines().first(), QStringLiteral("MATRIX::"));
    }
    KAlignerRotation inverse;
    {
        DebugCollector debug;
        // The third angle has no effect on the result: the product checked at the end contains
        // only 0.4 and -2.0.
        inverse.SetInv(0.4, -2.0, 9.0);
        QVERIFY(DebugCollector::lines().isEmpty());
    }
    const Vec p{12.5, -3.25, 40};
    Vec turned, back;
    head.Rotate5(p.x, p.y, p.z, turned.x, turned.y, turned.z);
    inverse.InvRotate5(turned.x, turned.y, turned.z, back.x, back.y, back.z);
    COMPARE_VEC(back, p, 1e-12);
    // Ry(a)·Rz(b) outright.
    Vec direct;
    // The round trip alone would also pass if both directions shared the same mistake, so the
    // inverse is compared with the written-out product as well.
    inverse.InvRotate5(p.x, p.y, p.z, direct.x, direct.y, direct.z);
    COMPARE_VEC(direct, rotY(0.4, rotZ(-2.0, p)), 1e-12);
}

void TstCAligner::cutFileNames_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("cut");
    QTest::newRow("part.txt") << "part.txt"
                              << "part--CUT.nc";
    QTest::newRow("every .txt removed") << "a.txt.b.txt"
                                        << "a.b--CUT.nc";
    // The null string stands for "no job expected"; the suffix is matched with regard to case.
    QTest::newRow("upper case is no aligner file") << "part.TXT" << QString();
}

void TstCAligner::cutFileNames()
{
    QFETCH(QString, input);
    QFETCH(QString, cut);
    QVERIFY(writeTestFile(path(input), "1 2 3\n"));
    MessageCollector messages;
    QCOMPARE(loadAlignCut(input), cut.isEmpty() ? QString() : path(cut));
    // Neither outcome tells the operator anything: a name that doesn't fit is refused silently,
    // with just the empty result to show it.
    QVERIFY(messages.texts().isEmpty());
    QStringList expectedTree{input};
    if (!cut.isEmpty())
        expectedTree << cut;
    expectedTree.sort();
    // The whole folder is compared, so a stray temporary file, or a cut job for the refused name,
    // would fail the test.
    QCOMPARE(listTree(m_dir->path()), expectedTree);
}

void TstCAligner::onlyThreeFieldLinesArePoints()
{
    // Five of these eleven lines have exactly three fields. Tabs, repeated blanks, a CR and a
    // missing final line end don't matter, and a comment is skipped merely because its field count
    // differs.
    const QByteArray points = "#two words\n"
                              "1 2 3\n"
                              "\t4\t 5   6  \r\n"
                              "7 8\n"
                              "1 2 3 4\n"
                              "\n"
                              "   \n"
                              "no 2.5 -1e1\n"
                              "; a comment of five words\n"
                              "nan inf 1e400\n"
                              "-0.5 +7 .25";
    QVERIFY(writeTestFile(path("mixed.txt"), points));
    CAligner aligner;
    // The offset is already contained in contour(): a Z of 3 reads back as 103 and -1e1 as 90.
    aligner.zOffset = 100;
    aligner.inputFileName = path("mixed.txt");
    aligner.outputFileName = path("mixed--CUT.nc");
    QCOMPARE(aligner.generateCut(), CAligner::Result::Written);
    const QVector<point_xyz_t> &c = aligner.contour();
    QCOMPARE(c.size(), 5);
    // Fields that are no number, the values no number can hold among them, read 0.
    const QList<Vec> expected{
        {1, 2, 103}, {4, 5, 106}, {0, 2.5, 90}, {0, 0, 100}, {-0.5, 7, 100.25}};
    for (int i = 0; i < c.size(); ++i) {
        COMPARE_VEC((Vec{c[i].x, c[i].y, c[i].z}), expected[i], 0);
        QCOMPARE(c[i].b, 0.0); // 8 points or fewer: no B angle
    }
    // 3 header, 3 approach, 5 cutting and 4 closing lines.
    QCOMPARE(cutLines(aligner.outputFileName).size(), 15);
}

void TstCAligner::noPointsGiveHeaderAndClosing()
{
    // None of these lines has three fields, so the job has no points. That still counts as
    // success: the path is returned and the file holds the three header and four closing lines
    // without an approach.
    QVERIFY(writeTestFile(path("empty.txt"), "x y\n\n1 2 3 4 5\n"));
    // 5811 is the A angle, 5813 the Y offset and 5814 the height of the Z moves. The closing lines
    // return to the same Y but put A back to 0.
    m_core->setVariable(5811, 45);
    m_core->setVariable(5813, -3.5);
    m_core->setVariable(5814, 25);
    DebugCollector debug;
    QCOMPARE(loadAlignCut("empty.txt"), path("empty--CUT.nc"));
    QCOMPARE(readTestFile(path("empty--CUT.nc")), QByteArray("G90G21 G90 G0 Z25.0\r\n"
                                                             "G90G21 G90 G0 Y-3.5 A45.0 B0\r\n"
                                                             "M3\r\n"
                                                             "G90G21 G90 G0 Z25.0\r\n"
                                                             "M5\r\n"
                                                             "G90G21 G90 G0 Y-3.5 A0 B0\r\n"
                                                             "M30\r\n"));
    QVERIFY(
        DebugCollector::lines().contains(QStringLiteral("Aligner-Generate-Cut: \"%1\" >>>> \"%2\"")
                                             .arg(path("empty.txt"), path("empty--CUT.nc"))));
}

void TstCAligner::spindleWord_data()
{
    QTest::addColumn<double>("speed");
    QTest::addColumn<QString>("line");
    // The speed is cut to a whole number and S is written only if that is above 0: 0.9 becomes 0
    // and gives a bare M3, while 1e12 is held at the largest 32-bit value.
    QTest::newRow("0") << 0.0 << "M3";
    QTest::newRow("truncated") << 12000.7 << "M3 S12000";
    QTest::newRow("negative") << -5.5 << "M3";
    QTest::newRow("just below 1") << 0.9 << "M3";
    QTest::newRow("beyond 32 bits") << 1e12 << "M3 S2147483647";
}

void TstCAligner::spindleWord()
{
    QFETCH(double, speed);
    QFETCH(QString, line);
    QVERIFY(writeTestFile(path("s.txt"), "1 2 3\n"));
    m_core->setVariable(5815, speed);
    // The spindle line is the third of the header. value() gives an empty string for a shorter
    // job, so the comparison fails instead of indexing out of range.
    QCOMPARE(cutLines(loadAlignCut("s.txt")).value(2), line);
}

void TstCAligner::circleBAngles_data()
{
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("increment");
    // B is followed from the last point back to the first without wrapping at 360.
    // Counter-clockwise the last point has 525 - 350 = 175, and 35 steps of 10 lead up to 525;
    // clockwise it has -355 + 350 = -5, and the steps lead down to -355.
    QTest::newRow("counter-clockwise") << 10.0 << 525.0 << -10.0;
    QTest::newRow("clockwise") << -10.0 << -355.0 << 10.0;
}

void TstCAligner::circleBAngles()
{
    QFETCH(double, step);
    QFETCH(double, first);
    QFETCH(double, increment);
    QVERIFY(writeTestFile(path("circle.txt"), pointLines(circle(step))));
    CAligner aligner;
    aligner.inputFileName = path("circle.txt");
    aligner.outputFileName = path("circle--CUT.nc");
    QCOMPARE(aligner.generateCut(), CAligner::Result::Written);
    const QVector<point_xyz_t> &c = aligner.contour();
    QCOMPARE(c.size(), 36);
    for (int i = 0; i < 36; ++i)
        QVERIFY2(std::fabs(c[i].b - (first + increment * i)) < 1e-9,
                 qPrintable(QStringLiteral("point %1: B %2").arg(i).arg(c[i].b, 0, 'g', 15)));
    const QStringList lines = cutLines(aligner.outputFileName);
    QCOMPARE(lines.size(), 3 + 3 + 36 + 4);
    // Six lines precede the cutting lines, so point i is at 6 + i. The words are printed rounded,
    // so they read back as the whole angles although the contour itself is allowed a small error.
    for (int i = 0; i < 36; ++i)
        QCOMPARE(cutWord(lines[6 + i], QLatin1Char('B')), first + increment * i);
}

void TstCAligner::pointsTurnedByTheHead_data()
{
    // The last three columns are the place expected for point 9, (10, 0) in the rectangle. The
    // offsets are added first, then comes the turn by B about Z, and the turn by A about Y is
    // last.
    QTest::addColumn<double>("aAngle");
    QTest::addColumn<double>("yOffset");
    QTest::addColumn<double>("zOffset");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("z");
    // (10, 0, 0) at B 450 turned about Z: (0, 10, 0).
    QTest::newRow("A 0, no offsets") << 0.0 << 0.0 << 0.0 << 0.0 << 10.0 << 0.0;
    // (10, 5, 2) about Z: (-5, 10, 2).
    QTest::newRow("A 0, offsets") << 0.0 << 5.0 << 2.0 << -5.0 << 10.0 << 2.0;
    // (-5, 10, 2) then Ry(90): (2, 10, 5).
    QTest::newRow("A 90, offsets") << 90.0 << 5.0 << 2.0 << 2.0 << 10.0 << 5.0;
}

void TstCAligner::pointsTurnedByTheHead()
{
    QFETCH(double, aAngle);
    QFETCH(double, yOffset);
    QFETCH(double, zOffset);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, z);
    QVERIFY(writeTestFile(path("rect.txt"), pointLines(rectangle())));
    // The settings go in through the core's variables, so this also checks which number feeds
    // which field: 5811 the A angle, 5812 the Z offset, 5813 the Y offset.
    m_core->setVariable(5811, aAngle);
    m_core->setVariable(5812, zOffset);
    m_core->setVariable(5813, yOffset);
    const QStringList lines = cutLines(loadAlignCut("rect.txt"));
    QCOMPARE(lines.size(), 3 + 3 + 60 + 4);
    const QString cut = lines[6 + 9];
    // The blank after the last word belongs to the line's format, and the approach lines checked
    // below end in one too.
    QVERIFY2(cut.startsWith(QLatin1String("G1 ")) && cut.endsWith(QLatin1Char(' ')),
             qPrintable(cut));
    const Vec at{cutWord(cut, QLatin1Char('X')), cutWord(cut, QLatin1Char('Y')),
                 cutWord(cut, QLatin1Char('Z'))};
    // Half a unit of the third decimal, the most that printing with three decimals can add.
    COMPARE_VEC(at, (Vec{x, y, z}), 0.0005);
    QCOMPARE(cutWord(cut, QLatin1Char('A')), aAngle);
    QCOMPARE(cutWord(cut, QLatin1Char('B')), 450.0);
    // The approach: A and B of point 0, then its X and Y, then its place; the first cutting
    // line repeats it.
    const double b0 = cutWord(lines[6], QLatin1Char('B'));
    QCOMPARE(lines[3], QString::asprintf("G0 A%1.3f B%1.3f ", aAngle, b0));
    QCOMPARE(lines[4], QString::asprintf("G0 X%1.3f Y%1.3f A%1.3f B%1.3f ",
                                         cutWord(lines[6], QLatin1Char('X')),
                                         cutWord(lines[6], QLatin1Char('Y')), aAngle, b0));
    // Apart from G0 and G1 the two lines are identical, so cutting begins exactly where the
    // approach ended.
    QCOMPARE(QStringLiteral("G1") + lines[5].mid(2), lines[6]);
}

void TstCAligner::missingInputGivesNoJob()
{
    // A cut job of an earlier run must not pass for this one's.
    QVERIFY(writeTestFile(path("part--CUT.nc"), "G0 X1\n"));
    MessageCollector messages;
    DebugCollector debug;
    QCOMPARE(loadAlignCut("part.txt"), QString());
    QVERIFY(DebugCollector::lines().contains(QStringLiteral("File Open failed!!!")));
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().first().level, 1);
    QVERIFY(messages.texts().first().contains(path("part.txt")));
    // The earlier job stays on disk unchanged; only the empty result tells the caller that it
    // doesn't belong to this run.
    QCOMPARE(readTestFile(path("part--CUT.nc")), QByteArray("G0 X1\n"));
}

void TstCAligner::unwritableCutGivesNoJob()
{
    QVERIFY(writeTestFile(path("part.txt"), "1 2 3\n"));
    // A folder where the cut file belongs, and a cut file below a regular file.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("part--CUT.nc")));
    QVERIFY(writeTestFile(path("plain"), "x"));
    QVERIFY(writeTestFile(path("plain.txt"), "1 2 3\n"));
    MessageCollector messages;
    QCOMPARE(loadAlignCut("part.txt"), QString());
    QCOMPARE(messages.messages().size(), 1);
    QCOMPARE(messages.messages().first().level, 1);
    QVERIFY(messages.texts().first().contains(path("part--CUT.nc")));
    QVERIFY(QFileInfo(path("part--CUT.nc")).isDir());

    // loadAlignCut derives the cut's name from the input's, so an output path below a regular file
    // has to be set on the aligner directly.
    CAligner aligner;
    aligner.inputFileName = path("plain.txt");
    aligner.outputFileName = path("plain/x--CUT.nc");
    QCOMPARE(aligner.generateCut(), CAligner::Result::NoOutput);
    // Neither failure leaves a partial file behind; the slash marks the folder, which is still in
    // place.
    QCOMPARE(listTree(m_dir->path()),
             (QStringList{"part--CUT.nc/", "part.txt", "plain", "plain.txt"}));
}

#undef COMPARE_VEC

// The moc output has to be included below because the class with Q_OBJECT is declared in this
// source file and not in a header.
ZEL_TEST(TstCAligner)
#include "tst_caligner.moc"
