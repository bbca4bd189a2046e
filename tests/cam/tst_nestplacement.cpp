// The sheet placement: empty inputs, the sheet record, the first part's vertex, gravity with and
// without merged edges, rotation retries, ties after truncation, shared edges with holes, the
// removal by id, the ranking of candidates that leave parts off, and random sets of parts
// against our own overlap check.
#include "nestshapes.h"
#include "overlapcheck.h"

#include <cam/nest/knestingprocess.h>
#include <cam/nest/nesthelpers.h>
#include <cam/nest/nestplacement.h>
#include <support/debugcollector.h>
#include <support/zeltestregistry.h>

#include <QtTest>

#include <cmath>
#include <random>

using namespace nestshapes;

namespace
{

NPart sheetOf(qint64 w, qint64 h)
{
    NPart sheet = partOf({{0, 0}, {0, h}, {w, h}, {w, 0}});
    sheet.id = 5000000;
    return sheet;
}

NPart rectPart(int id, qint64 w, qint64 h, int rotation = 0)
{
    NPart part = partOf(rectangle(0, 0, w, h));
    part.id = id;
    part.source = id;
    part.rotation = rotation;
    return part;
}

knest_config_t gravity(bool mergeLines)
{
    knest_config_t config;
    config.mergeLines = mergeLines;
    return config;
}

struct Placement
{
    QVector<sheet_placements_t> sheets;
    double fitness = 0;
    nest_placement_control_t control;
};

Placement place(QVector<NPart> parts, const NPart &sheet, const knest_config_t &config)
{
    QVector<NPart> sheets{sheet};
    Placement result;
    int count = 0;
    result.sheets = placeParts(sheets, parts, config, count, result.fitness, &result.control);
    return result;
}

bool near(double a, double b, double tolerance)
{
    return std::fabs(a - b) <= tolerance;
}

} // namespace

class TstNestPlacement : public QObject
{
    Q_OBJECT

private slots:
    void emptyInputs();
    void addSheet_data();
    void addSheet();
    void singlePartGoesLeftThenDown();
    void gravityPlacesSideBySide();
    void mergedEdgeLowersScore();
    void rotationRetries_data();
    void rotationRetries();
    void noRotationPlacesNothing();
    void tiesGoToSmallerShift();
    void mergedLengthTable_data();
    void mergedLengthTable();
    void mergedLengthCountsHoleEdgesOnce();
    void partsWithPlacedIdAllRemoved();
    void fullCandidateRanksFirst();
    void partWithoutPointsIsCharged();
    void randomSetsStayInSheetApart();
    void resetAndScalars();
};

void TstNestPlacement::emptyInputs()
{
    QVector<NPart> noSheets;
    QVector<NPart> parts{rectPart(1001, 10 * Mm, 10 * Mm)};
    int count = 0;
    double fitness = 42;
    QVERIFY(placeParts(noSheets, parts, gravity(false), count, fitness).isEmpty());
    QCOMPARE(fitness, 42.0);

    QVector<NPart> sheets{sheetOf(100 * Mm, 50 * Mm)};
    QVector<NPart> noParts;
    QVERIFY(placeParts(sheets, noParts, gravity(false), count, fitness).isEmpty());
    QCOMPARE(fitness, 0.0);
    QCOMPARE(sheets.size(), 1);
}

void TstNestPlacement::addSheet_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<qint64>("w");
    QTest::addColumn<qint64>("h");
    QTest::newRow("100 x 50") << 100.0 << 50.0 << 100 * Mm << 50 * Mm;
    // 2.5 and -2.5 units: half away from zero.
    QTest::newRow("halves") << 2.5e-6 << -2.5e-6 << qint64(3) << qint64(-3);
}

void TstNestPlacement::addSheet()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(qint64, w);
    QFETCH(qint64, h);
    KNestingProcess worker(NestConfig, 0);
    worker.addSheet(width, height);
    QCOMPARE(worker.waitingSheets().size(), 1);
    const NPart &sheet = worker.waitingSheets().front();
    QCOMPARE(text(sheet.points), text(Path64{{0, 0}, {0, h}, {w, h}, {w, 0}}));
    QCOMPARE(sheet.id, 5000000);
    QCOMPARE(sheet.source, 0);
    QCOMPARE(sheet.rotation, 0);
    QVERIFY(sheet.children.isEmpty());
}

void TstNestPlacement::singlePartGoesLeftThenDown()
{
    // The square of 10 from (20, 30) may put its first point on (0, 0) to (90, 40): the vertex
    // of smallest x and then y is (0, 0), a shift of (-20, -30).
    NPart part = partOf(rectangle(20 * Mm, 30 * Mm, 10 * Mm, 10 * Mm));
    part.id = 1004;
    part.source = 1004;
    const Placement result = place({part}, sheetOf(100 * Mm, 50 * Mm), gravity(true));
    QCOMPARE(result.sheets.size(), 1);
    QCOMPARE(result.sheets[0].sheet_id, 5000000);
    QCOMPARE(result.sheets[0].positions.size(), 1);
    const nest_position_t &at = result.sheets[0].positions[0];
    QVERIFY(at.defined);
    QCOMPARE(at.x, -20 * Mm);
    QCOMPARE(at.y, -30 * Mm);
    QCOMPARE(at.id, 1004);
    QCOMPARE(at.rotation, 0.0);
    QCOMPARE(at.source, QString(QChar(1004 & 0xff)));
    QCOMPARE(result.fitness, 0.0);
    QCOMPARE(result.control.unplacedArea, 0.0);
}

void TstNestPlacement::gravityPlacesSideBySide()
{
    // 40 x 30 three times on 100 x 50: the first at (0, 0); the second's free region (40, 0)
    // to (60, 20) scores 2 x 80 + 30 = 190 mm at (40, 0); the third has nowhere to go and is
    // charged 1e8 x 1200 / 5000.
    const Placement result = place({rectPart(1001, 40 * Mm, 30 * Mm), rectPart(1002, 40 * Mm, 30 * Mm),
                                    rectPart(1003, 40 * Mm, 30 * Mm)},
                                   sheetOf(100 * Mm, 50 * Mm), gravity(false));
    QCOMPARE(result.sheets.size(), 1);
    const QVector<nest_position_t> &at = result.sheets[0].positions;
    QCOMPARE(at.size(), 2);
    QCOMPARE(at[0].x, qint64(0));
    QCOMPARE(at[0].y, qint64(0));
    QCOMPARE(at[1].x, 40 * Mm);
    QCOMPARE(at[1].y, qint64(0));
    QCOMPARE(at[1].id, 1002);
    const double sheetArea = 100.0 * Mm * 50.0 * Mm;
    QCOMPARE(result.fitness, 80.0 * Mm / sheetArea + 190.0 * Mm + 1e8 * 1200.0 / 5000.0);
    QCOMPARE(result.control.unplaced.size(), 1);
    QCOMPARE(result.control.unplaced[0].id, 1003);
    QCOMPARE(result.control.unplacedArea, 40.0 * Mm * 30.0 * Mm);
    QVERIFY(result.control.evaluated);
}

void TstNestPlacement::mergedEdgeLowersScore()
{
    // With the defaults the second rectangle's edge at x = 40 lies on the first's for 30 mm
    // (longer than 36 units, 0 across): its score drops by 0.5 x 30,000,000.
    const QVector<NPart> parts{rectPart(1001, 40 * Mm, 30 * Mm), rectPart(1002, 40 * Mm, 30 * Mm)};
    const Placement off = place(parts, sheetOf(100 * Mm, 50 * Mm), gravity(false));
    const Placement on = place(parts, sheetOf(100 * Mm, 50 * Mm), gravity(true));
    QCOMPARE(on.sheets[0].positions.size(), 2);
    const nest_position_t &second = on.sheets[0].positions[1];
    QCOMPARE(second.x, 40 * Mm);
    QCOMPARE(second.y, qint64(0));
    QCOMPARE(off.fitness - on.fitness, 0.5 * 30 * Mm);
    QCOMPARE(second.merged_length, 30.0 * Mm);
    QCOMPARE(second.merged_segments.size(), 1);
    const nest_segment_t &shared = second.merged_segments[0];
    QCOMPARE(shared.x1, 40 * Mm);
    QCOMPARE(shared.x2, 40 * Mm);
    QCOMPARE(qMin(shared.y1, shared.y2), qint64(0));
    QCOMPARE(qMax(shared.y1, shared.y2), 30 * Mm);
    QCOMPARE(off.sheets[0].positions[1].merged_length, 0.0);
}

void TstNestPlacement::rotationRetries_data()
{
    QTest::addColumn<int>("rotationCount");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("last");
    // 360 / count in whole degrees, once after every miss: 4 x 90, 7 x 51.
    QTest::newRow("4 from 30") << 4 << 30 << 390;
    QTest::newRow("7 from 0") << 7 << 0 << 357;
}

void TstNestPlacement::rotationRetries()
{
    QFETCH(int, rotationCount);
    QFETCH(int, start);
    QFETCH(int, last);
    knest_config_t config = gravity(false);
    config.rotationCount = rotationCount;
    const NPart sheet = sheetOf(30 * Mm, 80 * Mm);

    // 60 x 20 fits the 30 x 80 sheet turned by 90: one retry. Turned, its corner (60, 20)
    // goes to (-19999999, 60000000) (cos 90 degrees truncated), so its first point lands at
    // x = 19999999 or 20000000, through the rescale of the inner fit polygon.
    if (rotationCount == 4) {
        const Placement fits = place({rectPart(1001, 60 * Mm, 20 * Mm)}, sheet, config);
        QCOMPARE(fits.sheets.size(), 1);
        const nest_position_t &at = fits.sheets[0].positions[0];
        QCOMPARE(at.rotation, 90.0);
        QVERIFY2(near(double(at.x), 20.0 * Mm, 2) && near(double(at.y), 0, 2),
                 qPrintable(QStringLiteral("%1 %2").arg(at.x).arg(at.y)));
        QVERIFY(fits.control.unplaced.isEmpty());
    }

    // 60 x 60 fits in no turn: it ends the step times the count past its start, unreduced,
    // and is charged 1e8 x 3600 / 2400, less what the truncated turns take off its area (each
    // corner moves by less than a unit a turn: under 1e-6 of it).
    DebugCollector log;
    const Placement never = place({rectPart(1002, 60 * Mm, 60 * Mm, start)}, sheet, config);
    QVERIFY(never.sheets.isEmpty());
    QCOMPARE(never.control.unplaced.size(), 1);
    QCOMPARE(never.control.unplaced[0].rotation, last);
    QVERIFY2(near(never.fitness, 1e8 * 3600.0 / 2400.0, 150),
             qPrintable(QString::number(never.fitness, 'f', 3)));
    QVERIFY(log.lines().contains("something went wrong"));
}

void TstNestPlacement::noRotationPlacesNothing()
{
    // Without a rotation nothing is tried (and nothing divides by zero): every part is charged.
    for (int count : {0, -3}) {
        knest_config_t config = gravity(false);
        config.rotationCount = count;
        DebugCollector log;
        const Placement result = place({rectPart(1001, 10 * Mm, 10 * Mm), rectPart(1002, 20 * Mm, 10 * Mm)},
                                       sheetOf(100 * Mm, 50 * Mm), config);
        QVERIFY(result.sheets.isEmpty());
        QCOMPARE(result.fitness, 1e8 * (100.0 + 200.0) / 5000.0);
        QCOMPARE(result.control.unplaced.size(), 2);
        QVERIFY(log.lines().contains("something went wrong"));
    }
}

void TstNestPlacement::tiesGoToSmallerShift()
{
    // Above a bar of the sheet's width, 100 x 10, a square of 10 scores 2 x 100 + 20 at both
    // (0, 10) and (90, 10): the smaller x wins.
    const Placement wide = place({rectPart(1001, 100 * Mm - 1, 10 * Mm), rectPart(1002, 10 * Mm, 10 * Mm)},
                                 sheetOf(100 * Mm, 50 * Mm), gravity(false));
    QCOMPARE(wide.sheets[0].positions.size(), 2);
    QCOMPARE(wide.sheets[0].positions[1].x, qint64(0));
    QCOMPARE(wide.sheets[0].positions[1].y, 10 * Mm);

    // Under an arch of 99 x 49 whose opening (20, 0) to (80, 39) faces down, a square of 10 has
    // the free region (20, 0) to (70, 29) and lies within the arch's box at every corner of it:
    // all four score 2 x 99 + 49. The smallest x and then the smallest y wins: (20, 0).
    NPart arch = partOf({{0, 0}, {20 * Mm, 0}, {20 * Mm, 39 * Mm}, {80 * Mm, 39 * Mm}, {80 * Mm, 0},
                         {99 * Mm, 0}, {99 * Mm, 49 * Mm}, {0, 49 * Mm}});
    arch.id = 1001;
    arch.source = 1001;
    const Placement under = place({arch, rectPart(1002, 10 * Mm, 10 * Mm)}, sheetOf(100 * Mm, 50 * Mm),
                                  gravity(false));
    QCOMPARE(under.sheets[0].positions.size(), 2);
    QCOMPARE(under.sheets[0].positions[1].x, 20 * Mm);
    QCOMPARE(under.sheets[0].positions[1].y, qint64(0));
    QCOMPARE(under.fitness, 99.0 * Mm / (100.0 * Mm * 50.0 * Mm) + 247.0 * Mm);

    // Beside a bar of the sheet's height less a unit, 10 x (50 mm - 1), a square of 10 scores
    // 2 x 20 + 50 mm - 1 at (10, 0) and at (10, 40 mm - 1): the equal x and the smaller y win.
    const Placement tall = place({rectPart(1001, 10 * Mm, 50 * Mm - 1), rectPart(1002, 10 * Mm, 10 * Mm)},
                                 sheetOf(100 * Mm, 50 * Mm), gravity(false));
    QCOMPARE(tall.sheets[0].positions.size(), 2);
    QCOMPARE(tall.sheets[0].positions[1].x, 10 * Mm);
    QCOMPARE(tall.sheets[0].positions[1].y, qint64(0));
}

void TstNestPlacement::mergedLengthTable_data()
{
    QTest::addColumn<Path64>("placed");
    QTest::addColumn<Path64>("part");
    QTest::addColumn<double>("length");
    const Path64 square = rectangle(0, 0, 1000, 1000);
    // The part's left edge on the square's right edge, in part (1000 of 400 .. 1400).
    QTest::newRow("partial") << square << rectangle(1000, 400, 500, 1000) << 600.0;
    // Within 0.03 across counts, 1 across does not.
    QTest::newRow("off by 0.02") << square
                                 << Path64{{1000, 0}, {2000, 0}, {2000, 1000}, {1000, 1000}}
                                 << 1000.0;
    QTest::newRow("off by one") << square << rectangle(1001, 0, 1000, 1000) << 0.0;
    // An overlap of 36 units is not longer than the shortest that counts.
    QTest::newRow("36 long") << square << rectangle(1000, 964, 500, 500) << 0.0;
    QTest::newRow("37 long") << square << rectangle(1000, 963, 500, 500) << 37.0;
    // Touching end to end on one line shares nothing.
    QTest::newRow("end to end") << square << rectangle(1000, 1000, 500, 500) << 0.0;
}

void TstNestPlacement::mergedLengthTable()
{
    QFETCH(Path64, placed);
    QFETCH(Path64, part);
    QFETCH(double, length);
    const merged_length_t merged = mergedLength({partOf(placed)}, partOf(part), 36, 0.03);
    QVERIFY2(near(merged.length, length, 1e-6), qPrintable(QString::number(merged.length)));
    QCOMPARE(merged.segments.size(), length > 0 ? 1 : 0);
}

void TstNestPlacement::mergedLengthCountsHoleEdgesOnce()
{
    // A square of 40 mm in the hole (20, 20) to (60, 60) of a placed square of 100 mm: its four
    // edges lie on the hole's, 160 mm in all, each once; the placed outline shares nothing.
    NPart placed = partOf(rectangle(0, 0, 100 * Mm, 100 * Mm));
    placed.children.append(partOf(reversed(rectangle(20 * Mm, 20 * Mm, 40 * Mm, 40 * Mm))));
    const merged_length_t merged =
        mergedLength({placed}, partOf(rectangle(20 * Mm, 20 * Mm, 40 * Mm, 40 * Mm)), 36, 0.03);
    QCOMPARE(merged.length, 160.0 * Mm);
    QCOMPARE(merged.segments.size(), 4);
}

void TstNestPlacement::partsWithPlacedIdAllRemoved()
{
    // Three parts of one id on a sheet that holds one: the one placed takes all three off the
    // working list, so none is charged.
    const Placement result = place({rectPart(1001, 40 * Mm, 30 * Mm), rectPart(1001, 40 * Mm, 30 * Mm),
                                    rectPart(1001, 40 * Mm, 30 * Mm)},
                                   sheetOf(50 * Mm, 40 * Mm), gravity(false));
    QCOMPARE(result.sheets.size(), 1);
    QCOMPARE(result.sheets[0].positions.size(), 1);
    QVERIFY(result.control.unplaced.isEmpty());
    QCOMPARE(result.fitness, 0.0);
    QCOMPARE(result.control.unplacedArea, 0.0);
}

void TstNestPlacement::fullCandidateRanksFirst()
{
    // 40 x 20, 40 x 25 and a square of 15 on 60 x 50. Upright: the second above the first at
    // (0, 20), scoring 2 x 40 + 45; the square beside them at (40, 0), 2 x 55 + 45 = 155 mm,
    // all placed. Both turned: 20 x 40 and 25 x 40 side by side, 2 x 45 + 40 = 130 mm, leave
    // the square no room, charged 1e8 x 225 / 3000 = 7.5e6: lower, yet a part short.
    const NPart sheet = sheetOf(60 * Mm, 50 * Mm);
    const QVector<NPart> upright{rectPart(1001, 40 * Mm, 20 * Mm), rectPart(1002, 40 * Mm, 25 * Mm),
                                 rectPart(1003, 15 * Mm, 15 * Mm)};
    QVector<NPart> turned = upright;
    turned[0].rotation = 90;
    turned[1].rotation = 90;

    QVector<nest_individual_t> population(2);
    population[0].placement = turned;
    population[0].index = 0;
    population[1].placement = upright;
    population[1].index = 1;
    for (nest_individual_t &individual : population) {
        const Placement result = place(individual.placement, sheet, gravity(false));
        individual.sheets = result.sheets;
        individual.fitness = result.fitness;
        individual.unplacedArea = result.control.unplacedArea;
    }
    const double sheetArea = 60.0 * Mm * 50.0 * Mm;
    // Exact for the upright one; the turned parts' corners truncate by a unit.
    QCOMPARE(population[1].fitness, 55.0 * Mm / sheetArea + 155.0 * Mm);
    QCOMPARE(population[1].unplacedArea, 0.0);
    QVERIFY2(near(population[0].fitness, 130.0 * Mm + 7.5e6, 4),
             qPrintable(QString::number(population[0].fitness, 'f', 3)));
    QCOMPARE(population[0].unplacedArea, 15.0 * Mm * 15.0 * Mm);

    std::sort(population.begin(), population.end(), comparePopulationByFitness);
    QCOMPARE(population[0].index, 1);
    QCOMPARE(population[1].index, 0);
}

void TstNestPlacement::partWithoutPointsIsCharged()
{
    // A part without points, or a flat one (no area, so the convolution has nothing to sweep),
    // has no fit anywhere: skipped on the sheet, charged its area of 0, and the next part is
    // placed as the first.
    NPart empty;
    empty.id = 1001;
    empty.source = 1001;
    NPart flat = partOf({{0, 0}, {10 * Mm, 0}, {20 * Mm, 0}});
    flat.id = 1003;
    flat.source = 1003;
    const Placement result = place({empty, flat, rectPart(1002, 10 * Mm, 10 * Mm)},
                                   sheetOf(100 * Mm, 50 * Mm), gravity(true));
    QCOMPARE(result.sheets.size(), 1);
    QCOMPARE(result.sheets[0].positions.size(), 1);
    QCOMPARE(result.sheets[0].positions[0].id, 1002);
    QCOMPARE(result.control.unplaced.size(), 2);
    QCOMPARE(result.fitness, 0.0);

    // A sheet of no size holds nothing and divides by nothing.
    const Placement none = place({rectPart(1002, 10 * Mm, 10 * Mm)}, sheetOf(0, 0), gravity(true));
    QVERIFY(none.sheets.isEmpty());
    QVERIFY(std::isfinite(none.fitness));
    QCOMPARE(none.fitness, 1e8 * 100.0 * Mm * Mm);
}

void TstNestPlacement::randomSetsStayInSheetApart()
{
    // 50 sets of 5 to 20 parts (rectangles, L-shapes, star polygons of 5 to 12 mm and more) on
    // a sheet of 250 x 150 mm, merged edges on for every other set: every placed outline, turned
    // and shifted as its position says, lies in the sheet and off every other.
    const double margin = 1e-4; // mm: the truncated turns move a corner by a unit or two
    int placedParts = 0;
    int allParts = 0;
    for (int seed = 1; seed <= 50; ++seed) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> count(5, 20);
        std::uniform_real_distribution<double> size(5.0, 60.0);
        QVector<NPart> parts;
        const int n = count(random);
        for (int i = 0; i < n; ++i) {
            NPart part;
            const qint64 a = qint64(size(random) * Mm);
            const qint64 b = qint64(size(random) * Mm);
            switch (i % 3) {
            case 0:
                part.points = rectangle(0, 0, a, b);
                break;
            case 1:
                part.points = {{0, 0}, {a, 0}, {a, b / 3}, {a / 3, b / 3}, {a / 3, b}, {0, b}};
                break;
            default:
                part.points = starPolygon(random, std::uniform_int_distribution<int>(4, 12)(random),
                                          0, 0, 0.4 * double(a) / Mm, double(a) / Mm);
            }
            part.id = 1000 + i;
            part.source = 1000 + i;
            part.rotation = 90 * std::uniform_int_distribution<int>(0, 3)(random);
            parts.append(part);
        }
        const double w = 250;
        const double h = 150;
        const Placement result =
            place(parts, sheetOf(qint64(w * Mm), qint64(h * Mm)), gravity(seed % 2 == 0));
        const QByteArray where = "seed " + QByteArray::number(seed);
        QVERIFY2(result.sheets.size() == 1, where.constData());
        QVector<overlapcheck::Shape> outlines;
        for (const nest_position_t &at : result.sheets[0].positions) {
            const NPart &part = parts[at.id - 1000];
            const NPart turned = part.rotate(at.rotation);
            overlapcheck::Shape shape{loopInMm(turned.points, double(at.x) / Mm, double(at.y) / Mm), {}};
            for (const QPointF &p : shape.outer) {
                QVERIFY2(p.x() >= -margin && p.x() <= w + margin && p.y() >= -margin
                             && p.y() <= h + margin,
                         (where + " part " + QByteArray::number(at.id) + " off the sheet").constData());
            }
            for (int k = 0; k < outlines.size(); ++k) {
                QVERIFY2(!overlapcheck::overlap(outlines[k], shape, margin),
                         (where + " part " + QByteArray::number(at.id) + " overlaps the "
                          + QByteArray::number(k) + "th")
                             .constData());
            }
            outlines.append(shape);
        }
        QVERIFY2(!outlines.isEmpty(), where.constData());
        placedParts += outlines.size();
        allParts += parts.size();
    }
    // Most parts find a place: the check has something to check.
    QVERIFY2(placedParts * 2 > allParts,
             qPrintable(QStringLiteral("%1 of %2").arg(placedParts).arg(allParts)));
}

void TstNestPlacement::resetAndScalars()
{
    nest_position_t position;
    position.defined = true;
    position.x = 5;
    position.y = 6;
    position.id = 1007;
    position.rotation = 90;
    position.source = QStringLiteral("a");
    position.hull = rectangle(0, 0, 1, 1);
    position.merged_length = 12;
    position.merged_segments.append({1, 2, 3, 4});
    initNestPosition(position);
    QVERIFY(!position.defined);
    QCOMPARE(position.x, qint64(0));
    QCOMPARE(position.y, qint64(0));
    QCOMPARE(position.id, 0);
    QCOMPARE(position.rotation, 0.0);
    QCOMPARE(position.merged_length, 0.0);
    // The source text and the lists stay.
    QCOMPARE(position.source, QStringLiteral("a"));
    QCOMPARE(int(position.hull.size()), 4);
    QCOMPARE(position.merged_segments.size(), 1);

    QCOMPARE(::min(2.0, -1.0), -1.0);
    QCOMPARE(::max(2.0, -1.0), 2.0);
    QCOMPARE(::min(3.0, 3.0), 3.0);
}

ZEL_TEST(TstNestPlacement)
#include "tst_nestplacement.moc"
