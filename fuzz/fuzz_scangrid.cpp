// Fuzz target: a surface scan text file read into a scan grid, queried between its lines and
// written back. Only lines of three numbers add points, so every point of the grid is finite,
// every completed line holds more than 10 points and has its cross position; a query or a
// write never fails the process.
#include "fuzzsupport.h"

#include <support/testfiles.h>
#include <unreferenced/cscanpolygon.h>

#include <cmath>

ZEL_FUZZ_TARGET(scangrid)(const uint8_t *data, size_t size)
{
    // A scan of a sheet is a few thousand lines; beyond that an input only costs time.
    constexpr size_t MaxInputBytes = 256 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    const QString path = zelFuzzFolder() + QStringLiteral("/scan.txt");
    if (!writeTestFile(path, zelFuzzBytes(data, size)))
        zelFuzzFail("cannot write the scan file", path);

    CScanPolygon grid;
    if (!grid.LoadFile(path))
        zelFuzzFail("a scan file that exists was not read", path);
    if (grid.lines().size() != grid.positions().size())
        zelFuzzFail("a completed line without its cross position", path);
    for (const CScanLine *line : grid.lines()) {
        if (line->points().size() <= 10)
            zelFuzzFail("a line of 10 points or fewer joined the grid", path);
        for (const TScanData *point : line->points()) {
            if (!std::isfinite(point->x) || !std::isfinite(point->z))
                zelFuzzFail("a scan point that is not finite", path);
        }
    }
    for (double position : grid.positions()) {
        if (!std::isfinite(position))
            zelFuzzFail("a cross position that is not finite", path);
    }

    // Queries on the lines, between the first two and outside the grid.
    for (int i = 0; i < grid.lines().size(); ++i) {
        const QList<TScanData *> &points = grid.lines().at(i)->points();
        const double station = points.at(points.size() / 2)->station;
        const double y = i + 1 < grid.positions().size()
                             ? (grid.positions().at(i) + grid.positions().at(i + 1)) / 2.0
                             : grid.positions().at(i);
        grid.CalcPoint(station, y);
        TScanData out;
        grid.lines().at(i)->CalcData(station, &out);
    }
    if (grid.CalcPoint(0.0, -1e300) || grid.CalcPoint(0.0, 1e300))
        zelFuzzFail("a query far outside the grid found a point", path);

    const QString written = zelFuzzFolder() + QStringLiteral("/written.txt");
    if (!grid.WriteFile(written))
        zelFuzzFail("the grid could not be written", written);
    CScanPolygon again;
    if (!again.LoadFile(written))
        zelFuzzFail("the written grid could not be read", written);
    return 0;
}
