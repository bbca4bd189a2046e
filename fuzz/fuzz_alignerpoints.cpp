// Fuzz target: an aligner point file. The input is the file's bytes, turned into a cut job by
// CAligner. The job is written whole: three header lines, for a contour of n points three
// approach lines and n cutting lines, four closing lines, each ended by CR LF; and for points
// within a machine's reach every number written is finite.
#include "fuzzsupport.h"

#include <measure/engine/caligner.h>

#include <QDir>

#include <cmath>

static constexpr double Reach = 1e6;

ZEL_FUZZ_TARGET(alignerpoints)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 65536;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    const QDir folder(zelFuzzFolder());
    QFile input(folder.filePath(QStringLiteral("points.txt")));
    if (!input.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        input.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        zelFuzzFail("the point file could not be written");
    input.close();

    CAligner aligner;
    aligner.aAngle = 30;
    aligner.yOffset = 2.5;
    aligner.zOffset = -1;
    aligner.safeZ = 50;
    aligner.spindleSpeed = 12000;
    aligner.inputFileName = input.fileName();
    aligner.outputFileName = folder.filePath(QStringLiteral("points--CUT.nc"));
    if (aligner.generateCut() != CAligner::Result::Written)
        zelFuzzFail("a readable point file gave no cut job");

    QFile cut(aligner.outputFileName);
    if (!cut.open(QIODevice::ReadOnly))
        zelFuzzFail("the cut job cannot be read back");
    const QByteArray job = cut.readAll();
    const int n = aligner.contour().size();
    const QList<QByteArray> lines = job.split('\n');
    const int expected = 3 + (n ? 3 + n : 0) + 4;
    if (!job.endsWith("\r\n") || lines.size() != expected + 1)
        zelFuzzFail("a cut job of another length than its contour's",
                    QStringLiteral("%1 points, %2 lines").arg(n).arg(lines.size() - 1));
    int cutting = 0;
    for (int i = 0; i < expected; ++i) {
        if (!lines[i].endsWith('\r'))
            zelFuzzFail("a cut line without CR LF", QString::fromLatin1(lines[i]));
        cutting += lines[i].startsWith("G1 ");
    }
    if (cutting != n)
        zelFuzzFail("another count of cutting lines than of points");

    bool withinReach = true;
    for (const point_xyz_t &p : aligner.contour()) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            zelFuzzFail("a point read that is not finite");
        withinReach = withinReach && std::fabs(p.x) <= Reach && std::fabs(p.y) <= Reach &&
                      std::fabs(p.z) <= Reach;
    }
    if (withinReach && (job.contains("nan") || job.contains("inf")))
        zelFuzzFail("a number written that is not finite", QString::fromLatin1(job.left(2000)));
    return 0;
}
