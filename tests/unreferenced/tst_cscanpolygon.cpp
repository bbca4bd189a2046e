#include "debuglines.h"

#include <support/debugcollector.h>
#include <support/testfiles.h>
#include <support/zeltestregistry.h>
#include <unreferenced/cscanpolygon.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

class TstCScanPolygon : public QObject
{
    Q_OBJECT

private slots:
    void lineJoinsTheGridWhenTheNextKeyComes_data();
    void lineJoinsTheGridWhenTheNextKeyComes();
    void pointsInFallingXEndInRisingX();
    void clearListsKeepsTheOpenLine();
    void stationsRunFromTheExtremeNearerTheMiddle_data();
    void stationsRunFromTheExtremeNearerTheMiddle();
    void lineTooShort_data();
    void lineTooShort();
    void surfacePointOfALine_data();
    void surfacePointOfALine();
    void surfacePointOfTheGrid_data();
    void surfacePointOfTheGrid();
    void loadFileSkipsWrongLines();
    void loadFileAddsToTheGrid();
    void loadFileThatCannotBeOpened();
    void writeFileColumns();
    void writeFileFailures();
    void writtenFileReadsBackScaledOnceMore();
    void testSurface();
};

namespace {

QVector<double> scanXs(const CScanLine *line)
{
    QVector<double> xs;
    for (const TScanData *point : line->points())
        xs.append(point->x);
    return xs;
}

// Raw points of one scan line at `key`: positions from `firstPosition` in steps of `step`, the
// heights of `heights` (thousandths), one point each.
void addScanRun(CScanPolygon &grid, int key, int firstPosition, int step,
                const QVector<double> &heights)
{
    for (int k = 0; k < heights.size(); ++k)
        grid.AddScanPoint(firstPosition + k * step, key, heights.at(k));
}

// The grid of the surface queries: a flat line at height 2 and a line rising by 0.1 a unit
// from height 4, both of 12 points at x = 100 to 111; the line of `thirdKey` completes the
// second.
void buildQueryGrid(CScanPolygon &grid, int flatKey, int slopedKey, int thirdKey)
{
    QVector<double> flat(13, 2000.0);
    QVector<double> sloped;
    sloped.append(0.0); // the opening point, not stored
    for (int k = 0; k < 12; ++k)
        sloped.append(4000.0 + 100.0 * k);
    grid.AddScanPoint(0, flatKey, 0.0);
    addScanRun(grid, flatKey, 10000, 100, flat.mid(1));
    addScanRun(grid, slopedKey, 9900, 100, sloped);
    grid.AddScanPoint(0, thirdKey, 0.0);
    grid.CalculatePolygon();
}

} // namespace

void TstCScanPolygon::lineJoinsTheGridWhenTheNextKeyComes_data()
{
    QTest::addColumn<int>("pointsAfterOpening");
    QTest::addColumn<int>("completedLines");

    QTest::newRow("11 points join") << 11 << 1;
    QTest::newRow("10 points are discarded") << 10 << 0;
    QTest::newRow("40 points join") << 40 << 1;
}

void TstCScanPolygon::lineJoinsTheGridWhenTheNextKeyComes()
{
    QFETCH(int, pointsAfterOpening);
    QFETCH(int, completedLines);

    CScanPolygon grid;
    // The opening point at a position of its own: it must not be stored.
    grid.AddScanPoint(99999, 2550, 1.0);
    for (int k = 0; k < pointsAfterOpening; ++k)
        grid.AddScanPoint(12000 + 250 * k, 2550, 3500.0 + k);
    QCOMPARE(grid.lines().size(), 0);
    QCOMPARE(grid.currentLine()->points().size(), pointsAfterOpening);

    grid.AddScanPoint(12000, 4150, 3500.0);
    QCOMPARE(grid.lines().size(), completedLines);
    QCOMPARE(grid.positions().size(), completedLines);
    // The new line holds nothing yet: its opening point is not stored either.
    QCOMPARE(grid.currentLine()->points().size(), 0);
    if (completedLines == 0)
        return;
    // Key 2550 lies at 25.5 across, position 12000 at 120 along, height 3500 at 3.5.
    QCOMPARE(grid.positions().at(0), 25.5);
    const CScanLine *line = grid.lines().at(0);
    QCOMPARE(line->points().size(), pointsAfterOpening);
    QCOMPARE(line->points().first()->x, 120.0);
    QCOMPARE(line->points().first()->z, 3.5);
    QCOMPARE(line->points().first()->station, 120.0);
    QCOMPARE(line->points().first()->angle, 0.0);
    QCOMPARE(line->points().last()->x, (12000 + 250 * (pointsAfterOpening - 1)) * 0.01);
    QVERIFY(!scanXs(line).contains(999.99));
}

void TstCScanPolygon::pointsInFallingXEndInRisingX()
{
    CScanPolygon grid;
    grid.AddScanPoint(0, 700, 0.0);
    for (int k = 0; k < 12; ++k)
        grid.AddScanPoint(62000 - 1500 * k, 700, 1000.0 * k);
    grid.AddScanPoint(0, 800, 0.0);
    QCOMPARE(grid.lines().size(), 1);
    const QVector<double> xs = scanXs(grid.lines().at(0));
    QCOMPARE(xs.size(), 12);
    QCOMPARE(xs.first(), 455.0);
    QCOMPARE(xs.last(), 620.0);
    for (int k = 1; k < xs.size(); ++k)
        QVERIFY2(xs.at(k) > xs.at(k - 1), qPrintable(QString::number(k)));
    // The heights travel with their positions: the highest point came first, at 620.
    QCOMPARE(grid.lines().at(0)->points().last()->z, 0.0);
    QCOMPARE(grid.lines().at(0)->points().first()->z, 11.0);
}

void TstCScanPolygon::clearListsKeepsTheOpenLine()
{
    CScanPolygon grid;
    buildQueryGrid(grid, 1000, 2000, 3000);
    for (int k = 0; k < 11; ++k)
        grid.AddScanPoint(10000 + 100 * k, 3000, 1500.0);
    grid.ClearLists();
    QVERIFY(grid.lines().isEmpty());
    QVERIFY(grid.positions().isEmpty());
    QCOMPARE(grid.currentLine()->points().size(), 11);
    // Key 3000 is still the current key: its next point goes on the open line, and the next key
    // makes it the only line of the grid.
    grid.AddScanPoint(11100, 3000, 1500.0);
    QCOMPARE(grid.currentLine()->points().size(), 12);
    grid.AddScanPoint(0, 3100, 0.0);
    QCOMPARE(grid.lines().size(), 1);
    QCOMPARE(grid.positions(), QList<double>({30.0}));
    QCOMPARE(grid.lines().at(0)->points().size(), 12);
}

void TstCScanPolygon::stationsRunFromTheExtremeNearerTheMiddle_data()
{
    QTest::addColumn<QVector<double>>("heights");
    QTest::addColumn<QVector<double>>("stations");
    QTest::addColumn<QVector<double>>("angles");

    // Points at x = 250 to 254. A bump: the highest point (index 2) is the middle, so its
    // station stays 252 and the others lie a diagonal of sqrt(2) apart.
    const double r2 = std::sqrt(2.0);
    const double r5 = std::sqrt(5.0);
    const double r10 = std::sqrt(10.0);
    const double slope2 = std::atan(2.0) * 180.0 / M_PI; // 63.43 degrees
    const double slope3 = std::atan(3.0) * 180.0 / M_PI; // 71.57 degrees
    QTest::newRow("bump") << QVector<double>{0, 1, 2, 1, 0}
                          << QVector<double>{252 - 2 * r2, 252 - r2, 252, 252 + r2, 252 + 2 * r2}
                          << QVector<double>{0, 45, 45, -45, -45};
    // A trough: the lowest point (index 2) is the middle, the highest (index 0) the first.
    QTest::newRow("trough") << QVector<double>{3, 2, 0, 2, 3}
                            << QVector<double>{252 - r5 - r2, 252 - r5, 252, 252 + r5,
                                               252 + r5 + r2}
                            << QVector<double>{0, -45, -slope2, slope2, 45};
    // The lowest (index 1) and the highest (index 3) both one point from the middle: the
    // highest wins, station 253.
    QTest::newRow("tie takes the highest")
        << QVector<double>{4, 1, 3, 6, 5}
        << QVector<double>{253 - r10 - r5 - r10, 253 - r10 - r5, 253 - r10, 253, 253 + r2}
        << QVector<double>{0, -slope3, slope2, slope3, -45};
    // No height above 0: the highest is the first point, the lowest (index 2) is nearer the
    // middle of the four.
    QTest::newRow("below zero") << QVector<double>{-1, -2, -3, -2}
                                << QVector<double>{252 - r2 - r2, 252 - r2, 252, 252 + r2}
                                << QVector<double>{0, -45, -45, 45};
}

void TstCScanPolygon::stationsRunFromTheExtremeNearerTheMiddle()
{
    QFETCH(QVector<double>, heights);
    QFETCH(QVector<double>, stations);
    QFETCH(QVector<double>, angles);

    CScanLine line;
    for (int k = 0; k < heights.size(); ++k)
        line.AddScanPoint(250.0 + k, heights.at(k));
    line.CalculateLine();
    QCOMPARE(line.points().size(), stations.size());
    for (int k = 0; k < stations.size(); ++k) {
        const TScanData *point = line.points().at(k);
        QVERIFY2(std::fabs(point->station - stations.at(k)) < 1e-9,
                 qPrintable(QStringLiteral("station %1: %2").arg(k).arg(point->station, 0, 'g', 12)));
        QVERIFY2(std::fabs(point->angle - angles.at(k)) < 1e-9,
                 qPrintable(QStringLiteral("angle %1: %2").arg(k).arg(point->angle, 0, 'g', 12)));
        QCOMPARE(point->x, 250.0 + k);
        QCOMPARE(point->z, heights.at(k));
    }
}

void TstCScanPolygon::lineTooShort_data()
{
    QTest::addColumn<int>("points");

    QTest::newRow("one point") << 1;
    QTest::newRow("no point") << 0;
}

void TstCScanPolygon::lineTooShort()
{
    QFETCH(int, points);

    CScanLine line;
    for (int k = 0; k < points; ++k)
        line.AddScanPoint(312.5, 7.25);
    DebugCollector log;
    line.CalculateLine();
    QCOMPARE(DebugCollector::lines(), QStringList{QStringLiteral("line too short")});
    for (const TScanData *point : line.points()) {
        QCOMPARE(point->station, 312.5);
        QCOMPARE(point->angle, 0.0);
    }
}

void TstCScanPolygon::surfacePointOfALine_data()
{
    QTest::addColumn<double>("station");
    QTest::addColumn<bool>("found");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("z");
    QTest::addColumn<double>("angle");

    // The bump of points x = 250 to 254, heights 0 1 2 1 0 (diagonals of sqrt 2).
    const double r2 = std::sqrt(2.0);
    QTest::newRow("first point") << 252 - 2 * r2 << true << 250.0 << 0.0 << 45.0;
    QTest::newRow("a quarter into the third pair")
        << 252 + 0.25 * r2 << true << 252.25 << 1.75 << -45.0;
    QTest::newRow("the reference point") << 252.0 << true << 252.0 << 2.0 << -45.0;
    QTest::newRow("the last station") << 252 + 2 * r2 << false << 0.0 << 0.0 << 0.0;
    QTest::newRow("before the first") << 240.0 << false << 0.0 << 0.0 << 0.0;
}

void TstCScanPolygon::surfacePointOfALine()
{
    QFETCH(double, station);
    QFETCH(bool, found);
    QFETCH(double, x);
    QFETCH(double, z);
    QFETCH(double, angle);

    CScanLine line;
    const double heights[] = {0, 1, 2, 1, 0};
    for (int k = 0; k < 5; ++k)
        line.AddScanPoint(250.0 + k, heights[k]);
    line.CalculateLine();
    TScanData out{-1.0, -2.0, -3.0, -4.0};
    QCOMPARE(line.CalcData(station, &out), found);
    if (!found) {
        QCOMPARE(out.x, -1.0);
        QCOMPARE(out.z, -2.0);
        QCOMPARE(out.station, -3.0);
        QCOMPARE(out.angle, -4.0);
        return;
    }
    QVERIFY2(std::fabs(out.x - x) < 1e-9, qPrintable(QString::number(out.x, 'g', 12)));
    QVERIFY2(std::fabs(out.z - z) < 1e-9, qPrintable(QString::number(out.z, 'g', 12)));
    QCOMPARE(out.station, station);
    QVERIFY2(std::fabs(out.angle - angle) < 1e-9, qPrintable(QString::number(out.angle, 'g', 12)));
}

void TstCScanPolygon::surfacePointOfTheGrid_data()
{
    QTest::addColumn<int>("flatKey");
    QTest::addColumn<int>("slopedKey");
    QTest::addColumn<double>("station");
    QTest::addColumn<double>("y");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QVector<double>>("xzc");

    // The flat line gives (105.5, 2, 0) at station 105.5. The sloped line runs from its
    // highest point, (111, 5.1), back in steps of d = sqrt(1.01): station 105.5 lies
    // (6 d - 5.5) / d = 0.5272954 of the way from point 5 to point 6, so (105.5272954,
    // 4.5527295) with the slope of point 6, atan(0.1) = 5.7105931 degrees.
    QTest::newRow("a quarter towards the sloped line")
        << 1000 << 2000 << 105.5 << 12.5 << true
        << QVector<double>{105.5068239, 2.6381824, 1.4276483};
    QTest::newRow("lines in falling order")
        << 2000 << 1000 << 105.5 << 12.5 << true
        << QVector<double>{105.5204716, 3.9145471, 4.2829449};
    QTest::newRow("on the first line") << 1000 << 2000 << 105.5 << 10.0 << true
                                       << QVector<double>{105.5, 2.0, 0.0};
    QTest::newRow("on the last line") << 1000 << 2000 << 105.5 << 20.0 << false
                                      << QVector<double>{};
    QTest::newRow("before the grid") << 1000 << 2000 << 105.5 << 9.99 << false
                                     << QVector<double>{};
    QTest::newRow("past the stations") << 1000 << 2000 << 112.0 << 15.0 << false
                                       << QVector<double>{};
    QTest::newRow("before the stations") << 1000 << 2000 << 99.0 << 15.0 << false
                                         << QVector<double>{};
}

void TstCScanPolygon::surfacePointOfTheGrid()
{
    QFETCH(int, flatKey);
    QFETCH(int, slopedKey);
    QFETCH(double, station);
    QFETCH(double, y);
    QFETCH(bool, found);
    QFETCH(QVector<double>, xzc);

    CScanPolygon grid;
    buildQueryGrid(grid, flatKey, slopedKey, 3000);
    QCOMPARE(grid.lines().size(), 2);
    QCOMPARE(grid.lines().at(0)->points().size(), 12);
    QCOMPARE(grid.lines().at(1)->points().size(), 12);

    DebugCollector log;
    QCOMPARE(grid.CalcPoint(station, y), found);
    if (!found) {
        QCOMPARE(DebugCollector::lines(), QStringList());
        return;
    }
    QCOMPARE(DebugCollector::lines().size(), 1);
    const QStringList words = DebugCollector::lines().at(0).split(QLatin1Char(' '));
    QCOMPARE(words.size(), 8);
    QCOMPARE(words.at(0), QStringLiteral("x="));
    QCOMPARE(words.at(2), QStringLiteral("y="));
    QCOMPARE(words.at(4), QStringLiteral("z="));
    QCOMPARE(words.at(6), QStringLiteral("c="));
    // The log keeps six significant digits.
    const double logged[] = {words.at(1).toDouble(), words.at(5).toDouble(), words.at(7).toDouble()};
    for (int k = 0; k < 3; ++k) {
        QVERIFY2(std::fabs(logged[k] - xzc.at(k)) <= 1e-5 * std::max(1.0, std::fabs(xzc.at(k))),
                 qPrintable(DebugCollector::lines().at(0)));
    }
    QCOMPARE(words.at(3).toDouble(), y);
}

void TstCScanPolygon::loadFileSkipsWrongLines()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("scan.txt"));
    // Line 1 opens key 500; twelve points; two wrong lines among them; key 600 completes it.
    QByteArray text = "0 500 0\n";
    for (int k = 0; k < 12; ++k) {
        text += QByteArray::number(20000 + 50 * k) + " 500.9 " + QByteArray::number(1200 + k)
                + " extra words\n";
        if (k == 3)
            text += "1 2\n";
        if (k == 7)
            text += "  2040 abc 1300\n";
    }
    text += "0 600 0";
    QVERIFY(writeTestFile(path, text));

    CScanPolygon grid;
    DebugCollector log;
    QVERIFY(grid.LoadFile(path));
    QCOMPARE(debugLinesStartingWith(QStringLiteral("wrong scan string:")),
             QStringList({QStringLiteral("wrong scan string: \"1 2\""),
                          QStringLiteral("wrong scan string: \"  2040 abc 1300\"")}));
    QCOMPARE(debugLinesStartingWith(QStringLiteral("read from file")).size(), 14);
    QCOMPARE(debugLinesStartingWith(QStringLiteral("read from file")).at(1),
             QStringLiteral("read from file 20000 500.9 1200"));
    QCOMPARE(debugLinesStartingWith(QStringLiteral("read ")).last(),
             QStringLiteral("read 16 string from \"%1\"").arg(path));
    // The twelve points of key 500 (500.9 truncated) joined the grid and were calculated: the
    // line rises 0.001 a point over 0.5, its highest point the last.
    QCOMPARE(grid.lines().size(), 1);
    QCOMPARE(grid.positions().at(0), 5.0);
    const CScanLine *line = grid.lines().at(0);
    QCOMPARE(line->points().size(), 12);
    QCOMPARE(line->points().at(3)->x, 201.5);
    QCOMPARE(line->points().at(4)->x, 202.0);
    QCOMPARE(line->points().at(4)->z, 1.204);
    QCOMPARE(line->points().last()->station, line->points().last()->x);
    QVERIFY(line->points().first()->station < line->points().first()->x);
    QVERIFY(line->points().at(1)->angle > 0.11 && line->points().at(1)->angle < 0.12);
}

void TstCScanPolygon::loadFileAddsToTheGrid()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("second.txt"));
    QByteArray text;
    for (int key : {7300, 7400}) {
        for (int k = 0; k < 12; ++k)
            text += QByteArray::number(30000 + 100 * k) + ' ' + QByteArray::number(key) + " 800\n";
    }
    // Positions and keys that no int holds, or that are no numbers at all, are no scan points.
    text += "1e12 7400 5\n7400 -3e10 5\nnan 7400 5\n30000 7400 inf\n";
    text += "0 7500 0\n";
    QVERIFY(writeTestFile(path, text));

    CScanPolygon grid;
    buildQueryGrid(grid, 1000, 2000, 3000);
    QCOMPARE(grid.lines().size(), 2);
    DebugCollector log;
    QVERIFY(grid.LoadFile(path));
    QCOMPARE(debugLinesStartingWith(QStringLiteral("wrong scan string:")).size(), 4);
    // The grid keeps its two lines: the line key 3000 opened has no points, so key 7300 empties
    // it, and the file's two lines (11 points each after their opening) join after them.
    QCOMPARE(grid.lines().size(), 4);
    QCOMPARE(grid.positions(), QList<double>({10.0, 20.0, 73.0, 74.0}));
    QCOMPARE(grid.lines().at(2)->points().size(), 11);
    QCOMPARE(grid.lines().at(3)->points().size(), 11);
}

void TstCScanPolygon::loadFileThatCannotBeOpened()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("scan.txt"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("scan.txt")));

    CScanPolygon grid;
    buildQueryGrid(grid, 1000, 2000, 3000);
    DebugCollector log;
    QVERIFY(!grid.LoadFile(path));
    QVERIFY(!grid.LoadFile(dir.filePath(QStringLiteral("missing.txt"))));
    QCOMPARE(DebugCollector::lines(), QStringList());
    QCOMPARE(grid.lines().size(), 2);
}

void TstCScanPolygon::writeFileColumns()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("out.txt"));

    CScanPolygon grid;
    grid.AddScanPoint(0, 10050, 0.0);
    for (int k = 0; k < 11; ++k)
        grid.AddScanPoint(45000 + 125 * k, 10050, 2500.0);
    grid.AddScanPoint(0, 10150, 0.0);
    grid.CalculatePolygon();
    QVERIFY(grid.WriteFile(path));

    const QList<QByteArray> lines = readTestFile(path).split('\n');
    QCOMPARE(lines.size(), 12);
    QCOMPARE(lines.last(), QByteArray());
    // Key 10050 lies at 100.5 across, written truncated; a flat line keeps stations = x.
    QCOMPARE(lines.at(0), QByteArray("450 100 2.5 ; 450 0"));
    QCOMPARE(lines.at(1), QByteArray("451.25 100 2.5 ; 451.25 0"));
    QCOMPARE(lines.at(10), QByteArray("462.5 100 2.5 ; 462.5 0"));
}

void TstCScanPolygon::writeFileFailures()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    CScanPolygon grid;
    buildQueryGrid(grid, 1000, 2000, 3000);

    const QString folder = dir.filePath(QStringLiteral("out.txt"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("out.txt")));
    QVERIFY(!grid.WriteFile(folder));
    QVERIFY(QFileInfo(folder).isDir());

    // A full disk takes the opening of the file but none of its text.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full on this system");
    QVERIFY(!grid.WriteFile(QStringLiteral("/dev/full")));
}

void TstCScanPolygon::writtenFileReadsBackScaledOnceMore()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("round.txt"));

    CScanPolygon written;
    for (int key : {25000, 26000, 27000}) {
        written.AddScanPoint(0, key, 0.0);
        for (int k = 0; k < 12; ++k)
            written.AddScanPoint(60000 + 100 * k, key, 35000.0);
    }
    written.AddScanPoint(0, 28000, 0.0);
    written.CalculatePolygon();
    QCOMPARE(written.lines().size(), 3);
    QVERIFY(written.WriteFile(path));

    // Written x 600 to 611, cross 250, 260, 270, z 35: read as raw numbers they give x 6 to
    // 6.11, keys 2.5 to 2.7 across and heights of 0.035. Each key's first point opens its line,
    // and the last line stays open.
    CScanPolygon read;
    QVERIFY(read.LoadFile(path));
    QCOMPARE(read.lines().size(), 2);
    QCOMPARE(read.positions(), QList<double>({2.5, 2.6}));
    const CScanLine *line = read.lines().at(0);
    QCOMPARE(line->points().size(), 11);
    QCOMPARE(line->points().first()->x, 6.01);
    QCOMPARE(line->points().last()->x, 6.11);
    QCOMPARE(line->points().first()->z, 0.035);
    QCOMPARE(read.currentLine()->points().size(), 11);
}

void TstCScanPolygon::testSurface()
{
    CScanPolygon grid;
    grid.CreateTest();
    QCOMPARE(grid.lines().size(), 43);
    QCOMPARE(grid.positions().size(), 43);
    QCOMPARE(grid.positions().first(), 100.0);
    QCOMPARE(grid.positions().at(1), 116.0);
    QCOMPARE(grid.positions().last(), 772.0);
    for (const CScanLine *line : grid.lines())
        QCOMPARE(line->points().size(), 90);
    // The last key's line stays open.
    QCOMPARE(grid.currentLine()->points().size(), 90);

    // Degrees 46 to 135 arrive in falling position: 450 (135 degrees) first, 618.11 (46) last.
    const CScanLine *line = grid.lines().at(20);
    QCOMPARE(line->points().first()->x, 450.0);
    QCOMPARE(line->points().last()->x, 618.11);
    QVERIFY(std::fabs(line->points().first()->z - 240.416 * std::sin(135.0 * M_PI / 180.0))
            < 1e-9);
    QVERIFY(std::fabs(line->points().at(45)->z - 240.416) < 1e-9);
    // Not calculated: stations still equal x.
    QCOMPARE(line->points().at(30)->station, line->points().at(30)->x);
    QCOMPARE(line->points().at(30)->angle, 0.0);

    // Made again, the grid holds the same, not twice as much.
    grid.CreateTest();
    QCOMPARE(grid.lines().size(), 43);
}

ZEL_TEST(TstCScanPolygon)
#include "tst_cscanpolygon.moc"
