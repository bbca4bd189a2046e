#include "zelreport.h"

#include <core/kglobal.h>
#include <core/numeric.h>
#include <core/zelcncbase.h>
#include <machine/record_length_t.h>
#include <machine/zelcnc.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <climits>
#include <cmath>
#include <limits>

namespace
{
constexpr int PiercesVariable = 8181;
constexpr int CutSecondsVariable = 8182;
constexpr int CutLengthVariable = 8183;
// A position closer than this to the last accepted one (|dx| + |dy|) is not a move.
constexpr double MinimalMove = 0.1;
constexpr int SessionFields = 7;
constexpr int DncFields = 10;

ZelReport::Clock &clockSeam()
{
    static ZelReport::Clock clock;
    return clock;
}

ZelReport::WriteHook &writeHook()
{
    static ZelReport::WriteHook hook;
    return hook;
}

QString sessionsFolder()
{
    return kglobal.reportFolder + QStringLiteral("/sessions");
}
QString dncFolder()
{
    return kglobal.reportFolder + QStringLiteral("/dnc");
}

// The fields of a file line without its line end; they refer into `text`.
QVector<QStringRef> fieldsOf(const QByteArray &line, QString &text)
{
    int size = line.size();
    while (size > 0 && (line.at(size - 1) == '\n' || line.at(size - 1) == '\r'))
        --size;
    text = QString::fromUtf8(line.constData(), size);
    return text.splitRef(QLatin1Char(';'), Qt::KeepEmptyParts);
}

// Seconds up to the end of the year 9999 either way; others read as 0.
constexpr qint64 LatestSeconds = 253402300799;

// Each local-time conversion asks the C library for the time zone, which may read the zone
// file every time: the lines of a file mostly fall on one day, whose offset from UTC is kept.
struct LocalDay {
    qint64 from = 1;
    qint64 to = 0;
    int offset = 0;
};

QDateTime fromSeconds(const QStringRef &field)
{
    static LocalDay day;
    qint64 seconds = field.trimmed().toLongLong();
    if (seconds > LatestSeconds || seconds < -LatestSeconds)
        seconds = 0;
    if (seconds >= day.from && seconds < day.to)
        return QDateTime::fromSecsSinceEpoch(seconds, Qt::OffsetFromUTC, day.offset);
    const QDateTime local = QDateTime::fromSecsSinceEpoch(seconds);
    const QDateTime begin(local.date(), QTime(0, 0));
    const QDateTime end(local.date().addDays(1), QTime(0, 0));
    // A day that changes its offset (daylight saving) is converted line by line.
    if (begin.offsetFromUtc() == end.offsetFromUtc() &&
        begin.offsetFromUtc() == local.offsetFromUtc())
        day = {begin.toSecsSinceEpoch(), end.toSecsSinceEpoch(), local.offsetFromUtc()};
    return local;
}

// The times and counts of the records run from 0 to the top of a 32-bit int; what is added
// past the top stays there.
qint32 saturated(qint64 value)
{
    return qint32(qBound(qint64(0), value, qint64(INT_MAX)));
}

void addSaturated(qint32 &total, qint64 amount)
{
    total = saturated(qint64(total) + amount);
}

constexpr const char *ShortLine = "short line";
constexpr const char *OutOfRange = "line with a value out of range";

bool badLine(QString *fault, const char *why)
{
    if (fault)
        *fault = QLatin1String(why);
    return false;
}

bool isDecimalInteger(const QStringRef &text)
{
    int i = text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')) ? 1 : 0;
    if (i >= text.size())
        return false;
    for (; i < text.size(); ++i) {
        if (!text.at(i).isDigit())
            return false;
    }
    return true;
}

// A time or count field: a field that is no number reads as 0; false for a number outside the
// records' range, which makes its line a bad one.
bool readCount(const QStringRef &field, qint32 &value)
{
    const QStringRef text = field.trimmed();
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    if (!ok) {
        // Digits beyond 64 bits are a number out of range too.
        value = 0;
        return !isDecimalInteger(text);
    }
    if (number < 0 || number > INT_MAX)
        return false;
    value = qint32(number);
    return true;
}

double toReal(const QStringRef &field)
{
    const double value = field.trimmed().toDouble();
    return std::isfinite(value) ? value : 0.0;
}

// Writes the lines to `path` through a temporary file that replaces it only when all of them
// were written.
bool writeLines(const QString &path, const QList<QByteArray> &lines)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qDebug() << "ZelReport: cannot write" << path << file.errorString();
        return false;
    }
    for (int i = 0; i < lines.size(); ++i) {
        const ZelReport::WriteHook &hook = writeHook();
        if ((hook && !hook(path, i)) || file.write(lines.at(i)) != lines.at(i).size()) {
            qDebug() << "ZelReport: writing" << path << "failed at line" << i;
            file.cancelWriting();
            return false;
        }
    }
    if (!file.commit()) {
        qDebug() << "ZelReport: cannot replace" << path << file.errorString();
        return false;
    }
    return true;
}

// The latest "*.csv" file of the folder, made when missing; empty when there is none.
QString latestFile(const QString &folder)
{
    QDir dir(folder);
    if (!dir.exists()) {
        qDebug() << "CREATE-DIR:" << folder;
        if (!QDir().mkpath(folder))
            qDebug() << "ZelReport: cannot create" << folder;
        return QString();
    }
    const QStringList files =
        dir.entryList({QStringLiteral("*.csv")}, QDir::Files | QDir::Readable, QDir::Name);
    return files.isEmpty() ? QString() : dir.filePath(files.last());
}

// Reads the file's lines, each whole, through `read`; lines that are no record are skipped.
template <typename Record, typename Reader> QList<Record> readFile(const QString &path, Reader read)
{
    QList<Record> records;
    if (path.isEmpty())
        return records;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "ZelReport: cannot read" << path << file.errorString();
        return records;
    }
    int number = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        ++number;
        Record record;
        QString fault;
        if (read(line, record, &fault))
            records << record;
        else
            qDebug().noquote() << "ZelReport: skipped" << fault << number << "of" << path;
    }
    return records;
}
} // namespace

void ZelReport::setClock(Clock clock)
{
    clockSeam() = std::move(clock);
}

void ZelReport::setWriteHook(WriteHook hook)
{
    writeHook() = std::move(hook);
}

qint64 ZelReport::nowMs()
{
    const Clock &clock = clockSeam();
    return clock ? clock() : QDateTime::currentMSecsSinceEpoch();
}

QDateTime ZelReport::now()
{
    return QDateTime::fromMSecsSinceEpoch(nowMs());
}

qint64 ZelReport::dayStart()
{
    const qint64 at = nowMs();
    if (at < m_dayStart || at >= m_dayEnd) {
        const QDate today = QDateTime::fromMSecsSinceEpoch(at).date();
        m_dayStart = QDateTime(today, QTime(0, 0)).toMSecsSinceEpoch();
        m_dayEnd = QDateTime(today.addDays(1), QTime(0, 0)).toMSecsSinceEpoch();
    }
    return m_dayStart;
}

qint64 ZelReport::restart(qint64 &timer)
{
    const qint64 at = nowMs();
    const qint64 elapsed = at - timer;
    timer = at;
    return elapsed;
}

ZelReport::ZelReport(ZelCNCBase *core) : m_core(core)
{
    m_moveTimer = m_cutTimer = nowMs();
    loadSessions();
    loadDncStatistics();
    const QDateTime today = now();
    if (sessions.isEmpty() || sessions.last().start.date() != today.date()) {
        session_report_record_t session;
        session.start = today;
        sessions << session;
    }
}

// The job's record whose latest run ends today or later.
bool ZelReport::isCurrentDnc(const dnc_report_record_t &record, qint64 dayStart) const
{
    return record.name == currentJob &&
           record.lastStart.toMSecsSinceEpoch() + record.runTime >= dayStart;
}

dnc_report_record_t *ZelReport::currentForward()
{
    const qint64 today = dayStart();
    for (auto &record : dncRecords) {
        if (isCurrentDnc(record, today))
            return &record;
    }
    return nullptr;
}

dnc_report_record_t *ZelReport::currentBackward()
{
    const qint64 today = dayStart();
    for (int i = dncRecords.size() - 1; i >= 0; --i) {
        if (isCurrentDnc(dncRecords.at(i), today))
            return &dncRecords[i];
    }
    return nullptr;
}

void ZelReport::programStarted(const QString &name)
{
    currentJob = name;
    restart(m_moveTimer);
    restart(m_cutTimer);
    running = true;
    cutting = 0;
    if (dnc_report_record_t *record = currentForward()) {
        record->lastStart = now();
        emit updateDncStat(record);
        return;
    }
    dnc_report_record_t record;
    record.name = name;
    record.firstStart = record.lastStart = now();
    dncRecords << record;
    emit appendDncStat(&dncRecords.last());
}

void ZelReport::programStopped()
{
    if (!running) {
        cutting = 0;
        return;
    }
    running = false;
    const qint64 run = restart(m_moveTimer);
    if (run == 0)
        return;
    session_report_record_t &session = sessions.last();
    addSaturated(session.runTime, run);
    if (dnc_report_record_t *record = currentForward()) {
        addSaturated(record->runTime, run);
        if (cutting) {
            // The cut interval goes to both: the run interval also holds the time not cut.
            const qint64 cut = restart(m_cutTimer);
            addSaturated(record->cutTime, cut);
            addSaturated(session.cutTime, cut);
            cutting = 0;
        }
        saveSessions();
        saveDncStatistics();
        emit updateDncStat(record);
    } else {
        saveDncStatistics();
        saveSessions();
    }
}

void ZelReport::appendPoint(double x, double y)
{
    const double dx = x - lastX;
    const double dy = y - lastY;
    if (std::fabs(dx) + std::fabs(dy) < MinimalMove)
        return;
    lastX = x;
    lastY = y;
    if (!running)
        return;
    const float d = float(std::sqrt(dx * dx + dy * dy) * 0.001);
    const qint64 run = restart(m_moveTimer);
    qint64 cut = 0;
    if (cutting) {
        appendCutLength(d);
        cut = restart(m_cutTimer);
    } else {
        appendLength(d);
    }
    addSaturated(cutTimeMs, cut);
    if (m_core)
        m_core->setVariable(CutSecondsVariable, cutTimeMs / 1000);
    appendTime(run, cut);
}

void ZelReport::appendTime(qint64 run, qint64 cut)
{
    session_report_record_t &session = sessions.last();
    addSaturated(session.runTime, run);
    addSaturated(session.cutTime, cut);
    if (dnc_report_record_t *record = currentBackward()) {
        addSaturated(record->runTime, run);
        addSaturated(record->cutTime, cut);
        emit updateDncStat(record);
    }
}

void ZelReport::appendCutLength(float d)
{
    session_report_record_t &session = sessions.last();
    session.cutLength += d;
    session.totalLength += d;
    cutLengthSum += d;
    if (dnc_report_record_t *record = currentBackward()) {
        record->cutLength += d;
        record->totalLength += d;
        emit updateDncStat(record);
    }
}

void ZelReport::appendLength(float d)
{
    if (currentJob.isEmpty())
        return;
    sessions.last().totalLength += d;
    if (dnc_report_record_t *record = currentBackward()) {
        record->totalLength += d;
        emit updateDncStat(record);
    }
}

void ZelReport::appendLength()
{
    if (RecordLength.isEmpty()) {
        lastLine = 0;
        return;
    }
    double sum = m_core ? m_core->getFVariable(CutLengthVariable) : cutLengthSum;
    for (const record_length_t &entry : qAsConst(RecordLength)) {
        if (entry.line == lastLine)
            continue;
        lastLine = entry.line;
        if (entry.code == 90 || entry.code == 91)
            sum += entry.length;
    }
    RecordLength.clear();
    cutLengthSum = sum;
    if (m_core)
        m_core->setVariable(CutLengthVariable, sum);
}

void ZelReport::updateCuttingTime()
{
    if (!m_core)
        return;
    // Any program may write the seconds: truncated to whole milliseconds, within the range.
    const double ms = m_core->getFVariable(CutSecondsVariable) * 1000;
    cutTimeMs = ms >= double(INT_MAX) ? INT_MAX : ms > 0 ? qint32(ms) : 0;
}

void ZelReport::cuttingEvent(int on)
{
    if (on)
        cuttingStarted();
    else
        cuttingFinished();
}

void ZelReport::cuttingStarted()
{
    cutting = 1;
    restart(m_cutTimer);
    if (m_core) {
        // iround stops at the top of the int range, and so does the count.
        const qint64 pierces = qint64(iround(m_core->getFVariable(PiercesVariable))) + 1;
        m_core->setGVariable(PiercesVariable, double(qMin(pierces, qint64(INT_MAX))));
    }
    if (sessions.isEmpty())
        return;
    addSaturated(sessions.last().pierces, 1);
    if (dnc_report_record_t *record = currentForward()) {
        addSaturated(record->pierces, 1);
        emit updateDncStat(record);
    }
}

void ZelReport::cuttingFinished()
{
    if (!cutting) {
        qDebug() << "ZelReport::cuttingFinished(): Error: here is no Cutting?";
        return;
    }
    cutting = 0;
    const qint64 cut = restart(m_cutTimer);
    if (cut == 0)
        return;
    if (dnc_report_record_t *record = currentForward()) {
        addSaturated(record->cutTime, cut);
        emit updateDncStat(record);
    }
}

QString ZelReport::dayFileName() const
{
    return sessions.last().start.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".csv");
}

// A save holds the records of the last session's day: those loaded from an earlier day stay in
// their own day's file. Records after midnight of a session that began the day before belong to
// that session's file.
bool ZelReport::saveSessions()
{
    if (sessions.isEmpty())
        return false;
    const QDate day = sessions.last().start.date();
    QList<QByteArray> lines;
    for (const auto &session : qAsConst(sessions)) {
        if (session.start.date() >= day)
            lines << sessionLine(session);
    }
    QDir().mkpath(sessionsFolder());
    return writeLines(sessionsFolder() + QLatin1Char('/') + dayFileName(), lines);
}

bool ZelReport::saveDncStatistics()
{
    if (sessions.isEmpty())
        return false;
    const QDate day = sessions.last().start.date();
    QList<QByteArray> lines;
    for (const auto &record : qAsConst(dncRecords)) {
        if (record.lastStart.date() >= day)
            lines << dncLine(record);
    }
    QDir().mkpath(dncFolder());
    return writeLines(dncFolder() + QLatin1Char('/') + dayFileName(), lines);
}

QByteArray ZelReport::sessionLine(const session_report_record_t &record)
{
    const QString line =
        record.start.toString(QStringLiteral("yyyy.MM.dd")) +
        QString::asprintf(";%lld;%d;%d;%d;%9.2f;%9.2f", record.start.toSecsSinceEpoch(),
                          record.runTime, record.cutTime, record.pierces, record.cutLength,
                          record.totalLength) +
        QStringLiteral("\r\n");
    return line.toLatin1();
}

QByteArray ZelReport::dncLine(const dnc_report_record_t &record)
{
    // A field separator or a line break in the name would shift every later field.
    QString name = record.name;
    for (QChar &c : name) {
        if (c == QLatin1Char(';') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char('_');
    }
    const QString format = QStringLiteral("yyyy.MM.dd hh:mm:ss;");
    const QString line =
        name + QLatin1Char(';') + record.firstStart.toString(format) +
        record.lastStart.toString(format) +
        QString::asprintf("%lld;%lld;%d;%d;%d;%9.3f;%9.3f", record.firstStart.toSecsSinceEpoch(),
                          record.lastStart.toSecsSinceEpoch(), record.runTime, record.cutTime,
                          record.pierces, double(record.cutLength), double(record.totalLength)) +
        QStringLiteral("\r\n");
    return line.toUtf8();
}

bool ZelReport::readSessionLine(const QByteArray &line, session_report_record_t &record,
                                QString *fault)
{
    QString text;
    const QVector<QStringRef> fields = fieldsOf(line, text);
    if (fields.size() < SessionFields)
        return badLine(fault, ShortLine);
    if (!readCount(fields.at(2), record.runTime) || !readCount(fields.at(3), record.cutTime) ||
        !readCount(fields.at(4), record.pierces))
        return badLine(fault, OutOfRange);
    record.start = fromSeconds(fields.at(1));
    record.cutLength = toReal(fields.at(5));
    record.totalLength = toReal(fields.at(6));
    return true;
}

bool ZelReport::readDncLine(const QByteArray &line, dnc_report_record_t &record, QString *fault)
{
    QString text;
    const QVector<QStringRef> fields = fieldsOf(line, text);
    if (fields.size() < DncFields)
        return badLine(fault, ShortLine);
    // A job record keeps its lengths in single precision.
    const double cutLength = toReal(fields.at(8));
    const double totalLength = toReal(fields.at(9));
    if (!readCount(fields.at(5), record.runTime) || !readCount(fields.at(6), record.cutTime) ||
        !readCount(fields.at(7), record.pierces) ||
        std::fabs(cutLength) > double(std::numeric_limits<float>::max()) ||
        std::fabs(totalLength) > double(std::numeric_limits<float>::max()))
        return badLine(fault, OutOfRange);
    // The file-name part: the folders of a path are dropped.
    const QStringRef name = fields.at(0);
    record.name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1).toString();
    record.firstStart = fromSeconds(fields.at(3));
    record.lastStart = fromSeconds(fields.at(4));
    record.cutLength = float(cutLength);
    record.totalLength = float(totalLength);
    return true;
}

void ZelReport::loadSessions()
{
    sessions = readFile<session_report_record_t>(latestFile(sessionsFolder()), readSessionLine);
}

void ZelReport::loadDncStatistics()
{
    dncRecords = readFile<dnc_report_record_t>(latestFile(dncFolder()), readDncLine);
}

ZelReportBase *newZelReport(ZelCNC *core)
{
    return new ZelReport(core);
}
