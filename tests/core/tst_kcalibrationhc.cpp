/*
 * Checks a table that pairs heights (z1) with readings (hc): look-ups from height to reading and
 * back, the text file it is loaded from and saved to, and its changed flag. Most tests fill the
 * table with setPoints, then query it; the file tests work in a temporary directory that is
 * removed when the test ends.
 */
#include <core/kcalibrationhc.h>

#include <QtTest>
#include <support/zeltestregistry.h>

#include <QTemporaryDir>

class TstKCalibrationHC : public QObject
{
    Q_OBJECT

private slots:
    void reference_data();
    void reference();
    void halvesAwayFromZero();
    void onePoint();
    void length_data();
    void length();
    void loadLines();
    void missingFileKeepsTable();
    void saveFormat();
    void saveToDirectoryFails();
    void appendSetsChanged();
};

// Returns an empty name if the file cannot be opened or is written only in part, so callers check
// the name first. The file is closed on return, which makes its content complete for the next
// reader. The directory must outlive every use of the name.
static QString writeCalibrationFile(const QTemporaryDir &dir, const QByteArray &text)
{
    const QString name = dir.filePath(QStringLiteral("cnc-hc-calibration.dat"));
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return QString();
    return name;
}

void TstKCalibrationHC::reference_data()
{
    QTest::addColumn<double>("height");
    QTest::addColumn<int>("expected");
    // Points (1, 1000), (2, 2000).
    QTest::newRow("between") << 1.5 << 1500;
    // No extrapolation: from 0 up to the first height the first reading holds, so 0.5 gives 1000
    // and not 500. The last reading holds in the same way past the end.
    QTest::newRow("below the first height") << 0.5 << 1000;
    QTest::newRow("beyond the last") << 3.0 << 2000;
    QTest::newRow("at the last") << 2.0 << 2000;
    // A negative height gives 0, not the first reading.
    QTest::newRow("negative") << -1.0 << 0;
}

void TstKCalibrationHC::reference()
{
    QFETCH(double, height);
    QFETCH(int, expected);
    KCalibrationHC calibration;
    calibration.setPoints({{1.0, 0.0, 1000}, {2.0, 0.0, 2000}});
    QCOMPARE(calibration.getHCRef(height), expected);
    // An empty table answers 0 for every height in the rows.
    QCOMPARE(KCalibrationHC().getHCRef(height), 0);
}

void TstKCalibrationHC::halvesAwayFromZero()
{
    // The step between the points is rounded, half away from zero: +0.5 -> +1, -0.5 -> -1.
    KCalibrationHC calibration;
    calibration.setPoints({{0.0, 0.0, 10}, {2.0, 0.0, 11}});
    QCOMPARE(calibration.getHCRef(1.0), 11);
    // The step is -0.5, rounded to -1, so 11 - 1 = 10. Rounding the sum 10.5 instead would give
    // 11, and only this falling table shows the difference.
    calibration.setPoints({{0.0, 0.0, 11}, {2.0, 0.0, 10}});
    QCOMPARE(calibration.getHCRef(1.0), 10);
}

void TstKCalibrationHC::onePoint()
{
    KCalibrationHC calibration;
    calibration.setPoints({{2.0, 0.0, 700}});
    // A single point serves any height from 0 upwards, before and after its own.
    QCOMPARE(calibration.getHCRef(0.0), 700);
    QCOMPARE(calibration.getHCRef(2.0), 700);
    QCOMPARE(calibration.getHCRef(50.0), 700);
    QCOMPARE(calibration.getHCRef(-0.1), 0);
    // Fewer than two points give no height.
    QCOMPARE(calibration.getHCLength(700), 0.0);
}

void TstKCalibrationHC::length_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("value");
    QTest::addColumn<double>("expected");
    // 1 when readings grow with height, -1 when they fall.
    QTest::addColumn<int>("direction");
    QTest::newRow("rising") << 1000 << 2000 << 1500 << 1.5 << 1;
    // Readings outside the table give the height at the nearer end: 900 is below 1000, so 1.0.
    QTest::newRow("rising, below") << 1000 << 2000 << 900 << 1.0 << 1;
    QTest::newRow("rising, beyond") << 1000 << 2000 << 2500 << 2.0 << 1;
    QTest::newRow("falling") << 2000 << 1000 << 1500 << 1.5 << -1;
    // In a falling table the smallest reading sits at the last height, so 900 gives 2.0 where the
    // rising table gives 1.0.
    QTest::newRow("falling, below the last value") << 2000 << 1000 << 900 << 2.0 << -1;
    QTest::newRow("falling, beyond the first value") << 2000 << 1000 << 2500 << 1.0 << -1;
}

void TstKCalibrationHC::length()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, value);
    QFETCH(double, expected);
    QFETCH(int, direction);
    KCalibrationHC calibration;
    // A first look-up on the reversed table leaves the opposite direction behind.
    calibration.setPoints({{1.0, 0.0, second}, {2.0, 0.0, first}});
    // Only the effect on direction() matters here; the height is dropped.
    calibration.getHCLength(0);
    QCOMPARE(calibration.direction(), -direction);
    calibration.setPoints({{1.0, 0.0, first}, {2.0, 0.0, second}});
    QCOMPARE(calibration.getHCLength(value), expected);
    QCOMPARE(calibration.direction(), direction);
}

void TstKCalibrationHC::loadLines()
{
    // Of the eight lines only the first and the last count: spaces, tabs and a carriage return
    // around two numbers are fine. A semicolon, a third field, an empty line, a word, a fractional
    // reading and an infinite height each make a line be skipped without ending the load.
    QTemporaryDir dir;
    const QString name = writeCalibrationFile(dir, "  1.5   2000 \r\n"
                                        "1.5;2000\n"
                                        "1.5 2000 7\n"
                                        "\n"
                                        "x 10\n"
                                        "2.5 3.5\n"
                                        "inf 10\n"
                                        "\t2.25\t-40\n");
    QVERIFY(!name.isEmpty());
    KCalibrationHC calibration;
    // This point must be gone afterwards: a load replaces the table and does not add to it.
    calibration.setPoints({{9.0, 9.0, 9}});
    QTest::ignoreMessage(QtDebugMsg, "Calibration LOADED: 2");
    calibration.loadCalibration(name);
    const QVector<calibration_hc_data_t> points = calibration.points();
    QCOMPARE(points.size(), 2);
    QCOMPARE(points[0].z1, 1.5);
    // The file has no column for z2, so it comes back as 0.
    QCOMPARE(points[0].z2, 0.0);
    QCOMPARE(points[0].hc, 2000);
    QCOMPARE(points[1].z1, 2.25);
    QCOMPARE(points[1].hc, -40);
}

void TstKCalibrationHC::missingFileKeepsTable()
{
    QTemporaryDir dir;
    KCalibrationHC calibration;
    calibration.setPoints({{1.0, 0.0, 10}});
    // A failed load must not clear the points already held.
    calibration.loadCalibration(dir.filePath(QStringLiteral("none.dat")));
    QCOMPARE(calibration.size(), 1);
    // A directory in place of the file cannot be read: the table stays as well.
    calibration.loadCalibration(dir.path());
    QCOMPARE(calibration.size(), 1);
}

void TstKCalibrationHC::saveFormat()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("cnc-hc-calibration.dat"));
    // The old text is 39 bytes and the new table 28, so a save that did not truncate would leave a
    // tail behind.
    QVERIFY(writeCalibrationFile(dir, "old text that is longer than the table\n") == name);
    KCalibrationHC calibration;
    calibration.setPoints({{1.5, 0.0, 2000}, {0.25, 3.0, -7}});
    QVERIFY(calibration.saveCalibration(name));
    QFile file(name);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Four decimals, two spaces, the reading, a space and CR LF. The file is opened without text
    // mode, so the line ends are compared byte for byte.
    QCOMPARE(file.readAll(), QByteArray("1.5000  2000 \r\n0.2500  -7 \r\n"));
    // Read back: z2 is not kept.
    KCalibrationHC back;
    back.loadCalibration(name);
    QCOMPARE(back.size(), 2);
    QCOMPARE(back.points()[1].z1, 0.25);
    QCOMPARE(back.points()[1].z2, 0.0);
    QCOMPARE(back.points()[1].hc, -7);
}

void TstKCalibrationHC::saveToDirectoryFails()
{
    QTemporaryDir dir;
    KCalibrationHC calibration;
    calibration.setPoints({{1.5, 0.0, 2000}});
    // Failure is reported by the return value, and the directory must still be there afterwards.
    QVERIFY(!calibration.saveCalibration(dir.path()));
    QVERIFY(QFileInfo(dir.path()).isDir());
}

void TstKCalibrationHC::appendSetsChanged()
{
    KCalibrationHC calibration;
    QVERIFY(!calibration.changed());
    calibration.append({1.0, 2.0, 30});
    QVERIFY(calibration.changed());
    QCOMPARE(calibration.points().last().z2, 2.0);
    // The table is taken as it comes: no sorting.
    calibration.append({0.5, 0.0, 10});
    // The lower height stays last, so whoever appends is responsible for the order.
    QCOMPARE(calibration.points().last().z1, 0.5);
}

ZEL_TEST(TstKCalibrationHC)
#include "tst_kcalibrationhc.moc"
