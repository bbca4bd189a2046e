// Fuzz target: a job file as the operator opens it. The bytes become a program file that the
// job loads (read and parsed to the end on the calling thread, as every file below the job
// thread's threshold is); then every record is read as the interpreter reads it, and records
// are looked up by source line as the program views do. G-code with its macro language and
// subroutines, and ESSI, are told apart by the job itself. The machine's A axis is rotary.
#include "fuzzsupport.h"

#include <core/qcmdrec.h>
#include <nc/zeljob.h>
#include <support/fakecorebase.h>
#include <support/testfiles.h>

#include <QDebug>

// Line lookups per input: enough to reach the start, the middle and the end of every input.
static constexpr int LineLookups = 64;

ZEL_FUZZ_TARGET(job)(const uint8_t *data, size_t size)
{
    // The job takes files up to 1 GiB; inputs beyond a few pages of program only cost time.
    constexpr size_t MaxInputBytes = 16 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    const QString path = zelFuzzFolder() + QStringLiteral("/job.nc");
    if (!writeTestFile(path, zelFuzzBytes(data, size)))
        zelFuzzFail("cannot write the job file", path);

    FakeCoreBase core;
    core.setMetricModes();
    // A rotary A, as on a tube or a rotary table, so that rotary moves are cut into pieces.
    core.axisTypes[3] = 3;
    ScopedCoreObject scope(&core);
    ZelJob job(nullptr, false);
    // An endless program ends after 100 times its lines plus 100,000 executed lines here, and
    // at 200,000 records: the product's ten million lines would cost a Debug replay minutes.
    job.setParseBounds(100000, 200000);
    job.loadFileNow(path);

    QCmdRec record;
    int number = -1;
    int count = 0;
    while (job.getCmd(&record, count, number))
        ++count;

    const int lines = job.jCountList();
    qDebug().noquote() << "job:" << lines << "lines," << count << "records, parse result"
                       << job.parseError();
    const int step = qMax(1, lines / LineLookups);
    int direction = 1;
    for (int line = 0; line <= lines; line += step) {
        job.getCmdByLine(&record, 0, line, number, direction);
        direction = direction > 0 ? -1 : 1;
    }
    return 0;
}
