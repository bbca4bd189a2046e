// Fuzz target: a cutter command file. The bytes become "part.uc", which CSailFileReader
// converts into "part.uc.nc" with a job limit of 1 MiB. The conversion must succeed unless the
// job passes the limit, and then write nothing; a written job begins with the header, ends with
// "M30", and every line of it is a comment, a tool change of tools 1 to 32 or a move whose
// numbers are finite, with a feed word of "F" and an integer or none. A second conversion by
// the same reader gives the same bytes, and the source is released after each.
#include "fuzzsupport.h"

#include <cam/csailfilereader.h>
#include <support/testfiles.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace
{

constexpr qint64 JobLimit = qint64(1) << 20;

bool finiteNumber(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}

void checkJob(const QByteArray &job)
{
    if (!job.startsWith("G90 G91.1 G21 G40\n") || !job.endsWith("\nM30\n"))
        zelFuzzFail("the job lacks its first or last line");
    static const QRegularExpression move(
        QStringLiteral("^(?:G0 x (\\S+) y (\\S+)|G1 x (\\S+) y (\\S+)|G1 X(\\S+) Y(\\S+)) "
                       "(F-?\\d+)?(?: ; .*)?$"));
    static const QRegularExpression tool(QStringLiteral("^ M6 T([1-9]|[12][0-9]|3[0-2])$"));
    QList<QByteArray> lines = job.split('\n');
    lines.removeLast(); // after the last line feed
    for (int i = 1; i + 1 < lines.size(); ++i) {
        const QString line = QString::fromUtf8(lines.at(i));
        if (line.startsWith(QLatin1String("; error")) || line.startsWith(QLatin1String(";  ")))
            continue;
        if (tool.match(line).hasMatch())
            continue;
        const QRegularExpressionMatch m = move.match(line);
        if (!m.hasMatch())
            zelFuzzFail("a job line is no comment, tool change or move", line);
        for (int group = 1; group <= 6; ++group)
            if (m.capturedStart(group) >= 0 && !finiteNumber(m.captured(group)))
                zelFuzzFail("a move's number is not finite", line);
        if (line.contains(QLatin1String(" ; ")) && !line.startsWith(QLatin1String("G1 x ")))
            zelFuzzFail("only an arc carries its source line", line);
    }
}

} // namespace

ZEL_FUZZ_TARGET(cutterfile)(const uint8_t *data, size_t size)
{
    // A few thousand lines reach every path; larger inputs only take longer.
    constexpr size_t MaxInputBytes = 64 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    const QString source = zelFuzzFolder() + QStringLiteral("/part.uc");
    const QString job = source + QStringLiteral(".nc");
    QFile::remove(job);
    if (!writeTestFile(source, zelFuzzBytes(data, size)))
        zelFuzzFail("cannot write the source", source);

    CSailFileReader reader(source);
    reader.jobLimit = JobLimit;
    const int result = reader.ucfileread();
    if (reader.sourceFile || reader.sourceStream)
        zelFuzzFail("the conversion keeps the source open");
    if (result != 0) {
        if (result != -1)
            zelFuzzFail("the conversion gives neither 0 nor -1");
        if (QFile::exists(job))
            zelFuzzFail("a refused conversion wrote a job");
        return 0;
    }
    const QByteArray first = readTestFile(job);
    checkJob(first);
    if (first.size() > JobLimit)
        zelFuzzFail("the job passes its limit");

    if (reader.ucfileread() != 0 || readTestFile(job) != first)
        zelFuzzFail("a second conversion gives another job");
    return 0;
}
