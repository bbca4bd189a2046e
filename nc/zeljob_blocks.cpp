#include <core/kmessage.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <nc/ckerf.h>
#include <nc/zeljob.h>
#include <nc/zelknife.h>

#include <QDebug>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>

namespace
{

// Jobs larger than this start without the knife pass the settings ask for.
constexpr qint64 KnifeFileLimit = 2048000;

} // namespace

int ZelJob::parseListStart(QVector<QCmdRec *> *records)
{
    readIndex = 0;
    initParser(true);
    trcActive = false;
    kerf->clearJob();
    knife->clearJob();
    sourceMode = 6;
    cprog = records;
    m_steps = 0;
    m_lastLine = 0;
    m_linesReached = 0;
    m_parseError = 0;
    m_parseErrorText.clear();
    m_runSinceParse = false;
    callFrames.clear();
    startLineCount(jobLines.size());
    if (records) {
        qDeleteAll(*records);
        records->clear();
    }
    if (!isGProgram())
        return readESSI();

    subListLoaded = false;
    subroutines.clear();
    initParser(true);
    loadSubListL();
    dropKnifeSettingOfLargeJob();
    return readFileBlock(zelcnc ? zelcnc->firstBlockSize() : 8192);
}

void ZelJob::dropKnifeSettingOfLargeJob()
{
    if (fileSize > KnifeFileLimit) {
        cmdState.knifeMode = 0;
        cmdState.knifeJob = 0;
    }
}

int ZelJob::endParse()
{
    parseProgress = 1.0;
    if (file.isOpen())
        file.close();
    callFrames.clear();
    updatePrgRect();
    return 0;
}

void ZelJob::parseFailed(int code)
{
    m_parseErrorText = faultText(code);
    m_parseError = code;
    // Secondary jobs (views, runners of short programs) report through their callers.
    if (!secondary)
        printParserError(code);
}

int ZelJob::parseJobLine(QString &text)
{
    currentLine = &text;
    const int result = MakeLine(text, lineIndex);
    currentLine = nullptr;
    // A fault of the line outranks the end of program it may have asked for.
    if (result > 0)
        return result;
    if (nextCadrMode == 4)
        return 0;
    return result;
}

int ZelJob::readFileBlock(int n)
{
    Q_UNUSED(n);
    if (parseProgress == 1.0)
        return endParse();
    blockEnd += BlockLines;
    const int count = jobLines.size();

    for (;;) {
        int result = -1;
        bool stepped = false;
        if (nextCadrMode != 0) {
            if (!workStack.isEmpty()) {
                qDebug() << "WorkStack is not empty? clear stack..";
                workStack.clear();
            }
            SubroutineBody *body = callFrames.isEmpty() ? nullptr : callFrames.last().staticBody;
            if (body) {
                qDebug() << "STATIC:JUMP";
                // Inside a static body the line index counts the body's own lines, from 0.
                if (sequential == 0) {
                    int found = -1;
                    for (int i = 0; i < body->lines.size() && found < 0; ++i)
                        if (body->lines.at(i).nNumber >= lineIndex)
                            found = i;
                    if (found < 0)
                        result = JumpTargetMissing;
                    else
                        lineIndex = found;
                }
            } else if (findListPos() < 0) {
                // A call or return past the lines ends the program; a missing N number is a
                // fault of the program.
                result = sequential == 1 ? 0 : int(JumpTargetMissing);
            }
            nextCadrMode = 0;
        }

        SubroutineBody *body = callFrames.isEmpty() ? nullptr : callFrames.last().staticBody;
        if (result != -1) {
            // decided above
        } else if (body) {
            // Body lines count as steps too, so that a block stays bounded inside a body.
            stepped = true;
            if (lineIndex < 0 || lineIndex >= body->lines.size()) {
                result = 0;
            } else {
                body->pos = lineIndex;
                QString text = body->lines.at(lineIndex).text.simplified();
                m_lastLine = lineIndex;
                result = parseJobLine(text);
            }
        } else {
            if (readIndex < 0)
                readIndex = 0;
            stepped = true;
            if (readIndex >= count) {
                result = 0;
            } else if (jobLines.bytes(readIndex).size() > MaxLineBytes) {
                lineIndex = readIndex;
                m_lastLine = readIndex;
                result = LineTooLong;
            } else {
                jobLines.text(readIndex, &rawLine);
                QString text = rawLine;
                lineIndex = readIndex;
                parseLine = readIndex;
                ++readIndex;
                m_linesReached = std::max(m_linesReached, readIndex);
                if (!isProgramNumberLine(lineIndex) && parseGComment(text) &&
                    preprocessLine(text)) {
                    m_lastLine = lineIndex;
                    result = parseJobLine(text);
                }
            }
        }
        if (stepped) {
            ++m_steps;
            m_parseStartLine = false;
        }

        if (result != -1) {
            // The message names the line that jumped, not the N number it looked for.
            if (result == JumpTargetMissing)
                lineIndex = m_lastLine;
            if (result != 0)
                parseFailed(result);
            return endParse();
        }
        // A reader on the GUI thread may end the block early: the next one starts from here.
        if (m_steps >= blockEnd || (m_readerBudget && m_readerBudget->spent(m_linesReached))) {
            blockEnd = m_steps;
            parseProgress = count > 0 ? double(readIndex) / double(count + 1) : 0.0;
            return 1;
        }
    }
}

bool ZelJob::isGProgram()
{
    // The first line with code decides, however many comment lines come before it.
    for (int i = 0; i < jobLines.size(); ++i) {
        if (jobLines.bytes(i).isEmpty())
            continue;
        if (isProgramNumberLine(i))
            return true;
        QString copy = jobLines.text(i);
        if (parseGComment(copy)) {
            inCommentBlock = false;
            return isGLine(copy);
        }
    }
    inCommentBlock = false;
    return true;
}

int ZelJob::readESSI()
{
    if (zelcnc)
        zelcnc->initGstate();
    initParser(true);
    cmdState.absolute = 0;
    cmdState.incremental = 1;
    cmdState.radiusComp = 0;
    setLinearUnit(2);
    // The bodies are collected first, as for a list read as ESSI: a call may stand before its
    // definition.
    loadSubListL();
    m_essiLines = 0;
    m_essiRejected = 0;
    startLineCount(jobLines.size());
    // On the job's thread the parse hands the lock to the readers between slices, as the
    // G-code parse does, and ends when a later load or a restart has taken the job over.
    const bool ownThread = QThread::currentThread() == &thread;
    QElapsedTimer slice;
    slice.start();
    int i = 0;
    while (i < jobLines.size()) {
        if (ownThread && parseSliceEnded(slice)) {
            handLockToReaders();
            slice.restart();
            if (!m_threadParsing || reloadRequested || m_parseRequested || exitRequested)
                return 0;
        }
        const QString line = getLine_NS(i);
        const int before = parseLine;
        QCmdRec *record = iso2cmd(line, parseLine);
        if (const int fault = takeEssiFault()) {
            // The records made so far stay; the fault names the line that stopped the parse.
            lineIndex = i;
            parseFailed(fault);
            callFrames.clear();
            break;
        }
        if (record)
            appendEssiRecord(record, false);
        ++parseLine;
        i = parseLine - 1 == before ? i + 1 : parseLine;
    }
    // A program of which nothing could be read is not a program that was read.
    if (m_parseError == 0 && m_essiLines > 0 && m_essiRejected == m_essiLines)
        parseFailed(NoLineAccepted);
    parseProgress = 1.0;
    qDebug() << "ESSI**Set Parse_Program=1";
    ++parseLine;
    qDebug() << "ESSI(2)**Set Parse_Program=1";
    return 0;
}

void ZelJob::loadSubListL()
{
    // Every job is indexed, whatever its size: a call or jump that finds no index would
    // otherwise go on with the next line as if it had been made.
    subroutines.clear();
    fileIndex.clear();
    m_lineIndex.clear();
    m_nPrefixMax.clear();
    lastNNumber = 0;
    subListLoaded = true;
    m_lineIndex.reserve(jobLines.size());
    m_nPrefixMax.reserve(jobLines.size());
    int prefixMax = 0;
    // Lines are decoded only where their first character can start a body: the index covers
    // every line of a large job before its first block.
    for (int i = 0; i < jobLines.size(); ++i) {
        const QLatin1String bytes = jobLines.bytes(i);
        if (bytes.isEmpty())
            continue;
        const uchar lead = uchar(bytes.at(0).toLatin1());
        lastNNumber =
            lead == 'N' || lead == 'n' ? nextNNumber(bytes, lastNNumber) : lastNNumber + 1;
        m_lineIndex.append({i, lastNNumber, i});
        prefixMax = m_nPrefixMax.isEmpty() ? lastNNumber : std::max(prefixMax, lastNNumber);
        m_nPrefixMax.append(prefixMax);
        // A first byte of 0x80 or above begins a character of its own (it may be a digit).
        QString text;
        if (lead >= 0x80)
            text = jobLines.text(i);
        const QChar first = lead < 0x80 ? QChar(lead) : text.isEmpty() ? QChar() : text.at(0);
        if (first == QLatin1Char('O') || first == QLatin1Char('o') || first.isDigit() ||
            first == QLatin1Char('+') || first == QLatin1Char('\'') || first.unicode() <= ' ')
            scanBodyLine(lead < 0x80 ? jobLines.text(i) : text, i, false);
    }
}

int ZelJob::findListPos()
{
    if (!subListLoaded)
        loadSubListL();
    if (sequential == 1) {
        // Calls and returns name a line index.
        if (lineIndex < 0 || lineIndex >= jobLines.size())
            return -1;
        readIndex = lineIndex;
        return readIndex;
    }
    // The first line in program order whose N number reaches the target: the first entry whose
    // running maximum reaches it.
    const auto at = std::lower_bound(m_nPrefixMax.cbegin(), m_nPrefixMax.cend(), lineIndex);
    if (at == m_nPrefixMax.cend())
        return -1;
    readIndex = m_lineIndex.at(int(at - m_nPrefixMax.cbegin())).filePos;
    return readIndex;
}

void ZelJob::knife_trc_start()
{
    if (jobRecords->isEmpty())
        return;
    // The readers skip the knife pass of a job of too many lines: started here on the first
    // block, its output would be all they serve.
    if (lastRecordKnife()) {
        knife->makeKnifeStart(jobRecords, processedRecords, this);
        while (knife->makeKnifeBlock()) {
        }
    } else if (jobRecords->last()->state.radiusComp) {
        trcActive = true;
        // Started only: a block call reads on through the parse, and the readers run it once
        // the program is parsed, within their own time limits.
        kerf->makeStart(jobRecords, processedRecords, this);
    }
}
