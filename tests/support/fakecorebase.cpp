/*
 * Stands in for the core object in tests of the engines: variables live in a plain table of 16000
 * values, and calls are recorded for the test to read. Run-control calls and document writes are
 * kept with the thread they came from, each log under its own mutex. A document write goes through
 * recordWrite(), which can be made to block between holdWrite() and releaseWrite() so that a test
 * can look at a writer in mid-write. Calls about units and devices are kept as text lines in
 * unitCalls.
 */
#include <support/fakecorebase.h>

#include <core/zelcnc_hw_t.h>

#include <QMutexLocker>
#include <QThread>
#include <cmath>

// The core object's register file is an array of atomics, read and written by the engines'
// threads at once; the fake's table is a plain one for the tests' sake, so the seam reads and
// writes its values whole, as atomics.
static double loadVariable(const double *variable)
{
    double value;
    __atomic_load(variable, &value, __ATOMIC_SEQ_CST);
    return value;
}

static void storeVariable(double *variable, double value)
{
    __atomic_store(variable, &value, __ATOMIC_SEQ_CST);
}

FakeCoreBase::FakeCoreBase() : variables(16000, 0.0)
{
    m_clock.start();
}

double FakeCoreBase::getFVariable(int n)
{
    // Numbers outside 0 to 15999 read as 0.0. constData() never detaches, so a read does not copy
    // the table.
    return (n >= 0 && n < variables.size()) ? loadVariable(variables.constData() + n) : 0.0;
}

int FakeCoreBase::getIVariable(int n)
{
    // Rounds to the nearest whole number, halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return int(std::lround(getFVariable(n)));
}

// Logged in both call lists before the value is stored, also for a number outside the table, which
// setVariable() then ignores. setVariable() itself leaves no trace, so a test can prepare values
// with it.
void FakeCoreBase::setGVariable(int n, double value)
{
    setGVariableCalls.append({n, value});
    recordRunControl(QStringLiteral("setGVariable"), value, n);
    setVariable(n, value);
}

void FakeCoreBase::recordRunControl(const QString &call, double value, int number)
{
    QMutexLocker lock(&m_runControlMutex);
    m_runControlCalls.append({call, number, value, QThread::currentThread()});
}

QVector<FakeCoreBase::RunControlCall> FakeCoreBase::runControlCalls() const
{
    QMutexLocker lock(&m_runControlMutex);
    return m_runControlCalls;
}

void FakeCoreBase::setVariable(int index, double value)
{
    if (index >= 0 && index < variables.size())
        storeVariable(variables.data() + index, value);
}

double FakeCoreBase::toolRadius(double n) const
{
    // The number is rounded first, so 0.6 means entry 1. Entry 1 is the current tool's radius,
    // entries 2 to 100 come from toolRadii, and the rest give 0.0.
    const int entry = int(std::lround(n));
    if (entry < 1 || entry > 100)
        return 0.0;
    return entry == 1 ? currentToolRadius : toolRadii.value(entry);
}

void FakeCoreBase::setToolRadius0(double r)
{
    setToolRadius0Calls.append(r);
    currentToolRadius = r;
    // While variable 5400 reads as 1, variable 5410 follows with the diameter: r = 1.5 stores 3.
    // This goes through setGVariable(), so it also shows up in the logs.
    if (getIVariable(5400) == 1)
        setGVariable(5410, 2 * r);
}

int FakeCoreBase::axisType(int axis) const
{
    return (axis >= 0 && axis < 9) ? axisTypes[axis] : 0;
}

// Written straight into the table, so no call log shows these values. The writes are not atomic;
// do this before other threads use the table.
void FakeCoreBase::setMetricModes()
{
    variables[4001] = 1;
    variables[4002] = 17;
    variables[4003] = 90;
    variables[4006] = 21;
    variables[5220] = 1;
}

int FakeCoreBase::attributeNumberToInt(const QString &text, bool *ok) const
{
    // With a pin "start" set to 12, the text "#start" gives 12. An unknown name or a text without
    // the hash sign falls through to the decimal reading.
    if (text.startsWith(QLatin1Char('#')) && pins.contains(text.mid(1))) {
        if (ok)
            *ok = true;
        return pins.value(text.mid(1));
    }
    return decimalAttributeNumber(text, ok);
}

void FakeCoreBase::updateXmlCncVar(int device, int number, int value)
{
    updateXmlCncVarCalls.append({device, number, value});
}

void FakeCoreBase::hotKeyChanged(KXmlItem *item, int state)
{
    hotKeyCalls.append({item, state});
}

quint64 FakeCoreBase::previousInputWord(int range) const
{
    return (range >= 0 && range < 3) ? previousInputs[range] : 0;
}

void FakeCoreBase::recordWrite(const QString &document, bool reserve)
{
    QMutexLocker lock(&m_writeMutex);
    // Entered as unfinished before the wait, so a test can see that a held write has begun.
    m_documentWrites.append(
        {document, QThread::currentThread(), reserve, m_clock.elapsed(), false});
    // An index and not a reference, because another thread may append during the wait and move the
    // entries.
    const int index = m_documentWrites.size() - 1;
    // The wait lets go of the mutex, so the log stays readable meanwhile. The loop checks again
    // after each wake-up, which may come without a release.
    while (m_heldDocument == document)
        m_writeReleased.wait(&m_writeMutex);
    m_documentWrites[index].finished = true;
}

void FakeCoreBase::incConfigSaveCounter()
{
    QMutexLocker lock(&m_writeMutex);
    m_saveCounterTimes.append(m_clock.elapsed());
}

QVector<FakeCoreBase::DocumentWrite> FakeCoreBase::documentWrites() const
{
    QMutexLocker lock(&m_writeMutex);
    // A copy of its own, made under the lock: one that shared the records would be read
    // while the writer's next append copies them.
    QVector<DocumentWrite> copy(m_documentWrites);
    copy.detach();
    return copy;
}

// In the order the writes began, held ones included.
QString FakeCoreBase::writtenDocuments() const
{
    QString letters;
    for (const DocumentWrite &write : documentWrites())
        letters += write.document;
    return letters;
}

int FakeCoreBase::writeCount(const QString &document) const
{
    // Counts occurrences in the joined text, which fits documents named by a single letter: "ABA"
    // holds A twice.
    return writtenDocuments().count(document);
}

void FakeCoreBase::holdWrite(const QString &document)
{
    QMutexLocker lock(&m_writeMutex);
    m_heldDocument = document;
}

void FakeCoreBase::releaseWrite()
{
    QMutexLocker lock(&m_writeMutex);
    // Cleared under the lock and before the wake-up, or the woken writer would find its document
    // still held and wait again.
    m_heldDocument.clear();
    m_writeReleased.wakeAll();
}

// Not to be called while a write is held, since recordWrite() returns to its entry by index.
void FakeCoreBase::clearWriteRecords()
{
    QMutexLocker lock(&m_writeMutex);
    m_documentWrites.clear();
    m_saveCounterTimes.clear();
}

int FakeCoreBase::configSaveCounter() const
{
    QMutexLocker lock(&m_writeMutex);
    return m_saveCounterTimes.size();
}

QVector<qint64> FakeCoreBase::configSaveCounterTimesMs() const
{
    QMutexLocker lock(&m_writeMutex);
    return m_saveCounterTimes;
}

void FakeCoreBase::setZelSlaveVariables(int device, int first, unsigned mask,
                                        unsigned short *values)
{
    QStringList written;
    int at = 0;
    // `values` is packed: it has one entry per set bit, not one per bit position. Mask 5 with
    // values 7 and 9 reads 7 for bit 0 and 9 for bit 2, and logs "7,9".
    for (int bit = 0; bit < 32; ++bit) {
        if (mask & (1u << bit))
            written << QString::number(values[at++]);
    }
    unitCalls << QStringLiteral("setZelSlaveVariables %1 %2 %3 %4")
                     .arg(device)
                     .arg(first)
                     .arg(mask)
                     .arg(written.join(QLatin1Char(',')));
}

void FakeCoreBase::saveCurrentPoint(int kind, bool keep)
{
    savedPoints.append({kind, keep});
    // The run-control log gets the kind and the thread; `keep` is found only in the other two
    // records.
    recordRunControl(QStringLiteral("saveCurrentPoint"), kind);
    unitCalls << QStringLiteral("saveCurrentPoint %1 %2").arg(kind).arg(keep);
}

void FakeCoreBase::sendG289reply(unsigned char *bytes, int *values, int n)
{
    QStringList pairs;
    // Two entries with bytes 1, 2 and values 10, 20 give "sendG289reply 2 1:10,2:20".
    for (int i = 0; i < n; ++i)
        pairs << QStringLiteral("%1:%2").arg(bytes[i]).arg(values[i]);
    unitCalls << QStringLiteral("sendG289reply %1 %2").arg(n).arg(pairs.join(QLatin1Char(',')));
}

void FakeCoreBase::sendPlcMoveReply(unsigned char b, unsigned char mask, int *values, int id)
{
    QStringList written;
    // All eight values are logged whatever the mask says, so the caller must supply eight.
    for (int bit = 0; bit < 8; ++bit)
        written << QString::number(values[bit]);
    unitCalls << QStringLiteral("sendPlcMoveReply %1 %2 %3 %4")
                     .arg(b)
                     .arg(mask)
                     .arg(written.join(QLatin1Char(',')))
                     .arg(id);
}

void FakeCoreBase::showPLCUserMessage(int n)
{
    unitCalls << QStringLiteral("showPLCUserMessage %1").arg(n);
}

void FakeCoreBase::sendMultidevPLCFunctions(MarkerDevice *device)
{
    unitCalls << QStringLiteral("sendMultidevPLCFunctions");
    // The hook is optional and runs after the call is logged, so lines it adds come later.
    if (onPlcFunctions)
        onPlcFunctions(device);
}

void FakeCoreBase::dev_thcCfg()
{
    unitCalls << QStringLiteral("dev_thcCfg");
    if (onThcCfg)
        onThcCfg();
}

void FakeCoreBase::plasmaFailReceived(zelcnc_hw_t *record)
{
    // The code is shown as signed, so 0xFFFF reads -1; a null record is logged as 0.
    unitCalls << QStringLiteral("plasmaFailReceived %1").arg(qint16(record ? record->msg_code : 0));
}
