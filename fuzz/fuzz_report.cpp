// Fuzz target: the daily statistics files as the report reads them back at start. The first
// byte picks the reader (even: the sessions file, odd: the jobs file); the rest is the file,
// split into lines as the file reader splits it. Every line read as a record is written out
// again and must read back to the same record, its name in one field.
#include "fuzzsupport.h"

#include <app/zelreport.h>

#include <QByteArrayList>

static bool sameSession(const session_report_record_t &a, const session_report_record_t &b)
{
    return a.start == b.start && a.runTime == b.runTime && a.cutTime == b.cutTime &&
           a.pierces == b.pierces;
}

// The name as the jobs file holds it: separators and line breaks become "_".
static QString writtenName(QString name)
{
    for (QChar &c : name) {
        if (c == QLatin1Char(';') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char('_');
    }
    return name;
}

static bool sameJob(const dnc_report_record_t &a, const dnc_report_record_t &b)
{
    return a.name == writtenName(b.name) && a.firstStart == b.firstStart &&
           a.lastStart == b.lastStart && a.runTime == b.runTime && a.cutTime == b.cutTime &&
           a.pierces == b.pierces;
}

ZEL_FUZZ_TARGET(report)(const uint8_t *data, size_t size)
{
    // Statistics files of a day are a few hundred lines; longer inputs only cost time.
    constexpr size_t MaxInputBytes = 64 * 1024;
    if (size < 1 || size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    const bool jobs = data[0] & 1;
    const QByteArray bytes = zelFuzzBytes(data + 1, size - 1);
    for (const QByteArray &line : bytes.split('\n')) {
        if (jobs) {
            dnc_report_record_t record;
            if (!ZelReport::readDncLine(line, record))
                continue;
            const QByteArray written = ZelReport::dncLine(record);
            if (written.count('\n') != 1 || !written.endsWith("\r\n"))
                zelFuzzFail("a job line not ended once", QString::fromUtf8(written));
            dnc_report_record_t read;
            if (!ZelReport::readDncLine(written, read) || !sameJob(read, record))
                zelFuzzFail("a job line that does not read back", QString::fromUtf8(written));
        } else {
            session_report_record_t record;
            if (!ZelReport::readSessionLine(line, record))
                continue;
            const QByteArray written = ZelReport::sessionLine(record);
            session_report_record_t read;
            if (!ZelReport::readSessionLine(written, read) || !sameSession(read, record))
                zelFuzzFail("a session line that does not read back", QString::fromLatin1(written));
        }
    }
    return 0;
}
