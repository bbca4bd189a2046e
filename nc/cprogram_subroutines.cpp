/*
 * Finds subroutine bodies and runs the calls to them. The loadSubList() overloads scan the
 * program, from disk or from an NCList, into subroutines, while loadSubFolder() reads whole files
 * into the global StaticSubroutines; getSubroutine() searches both. subRun() pushes a frame on
 * callFrames for a call, and subEnd() either repeats the body or pops the frame and returns. A
 * list has to be loaded before the first call, because getSubroutine() finds nothing while
 * subListLoaded is false.
 */
#include <core/kmessage.h>
#include <core/numeric.h>
#include <core/zelcncbase.h>
#include <nc/cprogram.h>
#include <nc/nclist.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

QList<SubroutineBody> StaticSubroutines;

namespace
{

// The variable number of each argument letter of G65 is its position here; "_" is none.
const char s_g65Letters[] = "_ABCIJKDEF_H_M___QRSTUVWXYZ";

int g65Variable(char letter)
{
    // Without this test '_' would match the placeholder at position 10 and pass for an argument.
    if (letter == '_' || letter == 0)
        return 0;
    for (int n = 1; s_g65Letters[n] != 0; ++n)
        if (s_g65Letters[n] == letter)
            return n;
    return 0;
}

// Digits of a subroutine pattern; digits that do not fit an int give 0.
int patternNumber(const QString &digits)
{
    bool ok = false;
    const int n = digits.toInt(&ok, 10);
    return ok ? n : 0;
}

} // namespace

bool CProgram::hasGCode(const CGcodeCmd *block, double code)
{
    for (int i = 0; i < block->count(); ++i) {
        const GParam_t &w = block->word(i);
        if (w.letter == 'G' && std::fabs(w.value - code) < 0.000001)
            return true;
    }
    return false;
}

// Counts words, not distinct variables: A1 A2 is two, just as appendG65Parameters() uses two save
// slots for it.
int CProgram::g65ArgumentCount(const CGcodeCmd *block)
{
    int n = 0;
    for (int i = 0; i < block->count(); ++i)
        if (g65Variable(block->word(i).letter) != 0)
            ++n;
    return n;
}

// On entry *target is the line to return to; on success it becomes the start of the body. An
// unknown id returns false with *target and callFrames unchanged.
bool CProgram::subRun(CGcodeCmd *block, int *target)
{
    const int id = block->GetIntVar('P');
    SubroutineBody *body = getSubroutine(id);
    if (!body) {
        qDebug() << "Some problems while running M98/M99: sub wasn't found:" << id;
        return false;
    }
    int repeat = 1;
    // L takes precedence over K, and K over Q; with none of them the count stays 1.
    if (block->isMask('L'))
        repeat = block->GetIntVar('L');
    else if (block->isMask('K'))
        repeat = block->GetIntVar('K');
    else if (block->isMask('Q'))
        repeat = block->GetIntVar('Q');

    SubroutineHeader frame;
    frame.start = body->start;
    frame.returnLine = *target;
    frame.id = id;
    frame.repeat = repeat;
    frame.rotation = 0.0;
    frame.scale = 1.0;
    frame.savedCount = 0;
    // Points into StaticSubroutines, so it holds good only until loadSubFolder() refills that
    // list.
    frame.staticBody = body->isStatic ? body : nullptr;
    *target = body->start;
    // G65 passes arguments wherever it stands among the block's G words.
    if (hasGCode(block, 65.0))
        appendG65Parameters(block, &frame);
    // Pushed last because the list stores a copy: values saved in the local frame after this would
    // be lost to subEnd().
    callFrames.append(frame);
    return true;
}

void CProgram::appendG65Parameters(CGcodeCmd *block, SubroutineHeader *frame)
{
    qDebug() << "appendG65Parameters():" << frame->id;
    for (int i = 0; i < block->count(); ++i) {
        const GParam_t &w = block->word(i);
        const int n = g65Variable(w.letter);
        if (n == 0)
            continue;
        if (frame->savedCount >= SubroutineHeader::MaxSaved) {
            // The caller refuses such a call; a value that cannot be restored is never set.
            qWarning() << "appendG65Parameters(): more than" << SubroutineHeader::MaxSaved
                       << "arguments, the rest is dropped";
            return;
        }
        // The old value is saved before the new one is set. If variable 1 holds 7, A1 A2 saves 7
        // and then 1 and leaves 2 set; subEnd() puts back 1 and then 7.
        frame->savedIndexes[frame->savedCount] = n;
        frame->savedValues[frame->savedCount] = getFVariable(n);
        ++frame->savedCount;
        setVariable(n, w.value);
    }
}

// Returns 0 only after a frame was popped. With a frame open, 1 means that the body runs again
// from *target; with no frame open, 1 leaves *target as it was.
int CProgram::subEnd(int *target)
{
    if (callFrames.isEmpty())
        return 1;
    SubroutineHeader &frame = callFrames.last();
    if (frame.subExit() > 0) {
        *target = frame.start;
        return 1;
    }
    // Backwards, so that a letter given twice gets back the value from before the call.
    for (int i = frame.savedCount - 1; i >= 0; --i)
        setVariable(frame.savedIndexes[i], frame.savedValues[i]);
    *target = frame.returnLine;
    // Must come last, since frame is a reference to the element removed here.
    callFrames.removeLast();
    return 0;
}

// The first match wins, so a body from the folder hides a program body with the same id. The
// pointer leads into one of the two lists and must not be kept across a reload of it.
SubroutineBody *CProgram::getSubroutine(int id)
{
    if (!subListLoaded) {
        qDebug() << "G-code program is too big to use subroutines";
        return nullptr;
    }
    for (SubroutineBody &body : StaticSubroutines)
        if (body.id == id)
            return &body;
    for (SubroutineBody &body : subroutines)
        if (body.id == id)
            return &body;
    return nullptr;
}

void CProgram::scanBodyLine(const QString &text, int index, bool logFound)
{
    QString digits;
    if (leadingWord(text, 'O', true, &digits)) {
        SubroutineBody body;
        // The O line is only a label, so the body begins one line further: O100 at index 4 gives
        // start 5. The other form below starts at its own line.
        body.start = index + 1;
        body.id = patternNumber(digits);
        if (logFound)
            qDebug() << "Sub found:" << body.id;
        subroutines.append(body);
    }
    if (essiBodyStart(text, &digits)) {
        const int id = patternNumber(digits);
        // Digits that overflow arrive as 0, so they are reported here too and no body is stored.
        if (id >= 1001 && id <= 9999) {
            SubroutineBody body;
            body.start = index;
            body.id = id;
            subroutines.append(body);
        } else {
            kmessage(tr("Parser: Illegal range for Subroutine ID") + QString::asprintf(":%d", id),
                     1);
        }
    }
}

void CProgram::loadSubList()
{
    qDebug() << "void CProgram::loadSubList()";
    // Stays false through each early return below, which makes getSubroutine() refuse all ids,
    // those from the folder included.
    subListLoaded = false;
    subroutines.clear();
    QFile source(fileName);
    if (!source.exists()) {
        qDebug() << "FileName:" << fileName << " doesn't exist.";
        return;
    }
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "Error Open file:" << fileName;
        return;
    }
    const qint64 limit = zelcnc ? zelcnc->smallFileLimit() : 300000;
    if (source.size() > limit)
        return;

    subListLoaded = true;
    lastNNumber = 0;
    fileIndex.clear();
    int m = 0;
    while (!source.atEnd()) {
        // Read before readLine() moves on, so that fileIndex holds the offset of the line's first
        // byte.
        const qint64 position = source.pos();
        const QString text = QString::fromLatin1(source.readLine()).simplified();
        ++m;
        QString digits;
        // A line without a number counts on from the one before: N10 and two plain lines give 10,
        // 11, 12.
        lastNNumber =
            leadingWord(text, 'N', true, &digits) ? patternNumber(digits) : lastNNumber + 1;
        fileIndex.append({m - 1, lastNNumber, int(position)});
        scanBodyLine(text, m - 1, false);
    }
}

void CProgram::loadSubList(NCList *list)
{
    // No size limit applies here, and a null list counts as loaded but empty.
    subListLoaded = true;
    subroutines.clear();
    lastNNumber = 0;
    if (!list)
        return;
    for (int i = 0; i < list->count(); ++i) {
        const QString &text = list->text(i);
        lastNNumber = nextNNumber(text, lastNNumber);
        if (nc_line_t *line = list->entry(i))
            line->nNumber = lastNNumber;
        scanBodyLine(text, i, true);
    }
}

void CProgram::loadSubFolder()
{
    StaticSubroutines.clear();
    const QDir folder(subFolderPrefix + QStringLiteral("subroutines/"));
    if (!folder.exists())
        return;
    // Name order matters when two files give the same id, as getSubroutine() takes the first.
    const QFileInfoList entries = folder.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &entry : entries) {
        QString digits;
        if (!leadingWord(entry.fileName(), 'O', false, &digits) || digits.isEmpty())
            continue;
        QFile source(entry.filePath());
        if (!source.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        SubroutineBody body;
        body.id = patternNumber(digits);
        bool oLineSeen = false;
        int nNumber = 0;
        while (!source.atEnd()) {
            nc_line_t line;
            line.text = QString::fromLatin1(source.readLine()).simplified();
            // Counts from 1, while body.start counts from 0.
            line.index = body.lines.size() + 1;
            nNumber = nextNNumber(line.text, nNumber);
            line.nNumber = nNumber;
            QString oDigits;
            if (!oLineSeen && leadingWord(line.text, 'O', false, &oDigits)) {
                oLineSeen = true;
                // The start is the O line itself, not the line after it as in scanBodyLine(). The
                // id comes from the file name; a different number in this line is only logged.
                body.start = body.lines.size();
                if (patternNumber(oDigits) != body.id)
                    qDebug() << "SUBROUTINES: WRONG SYNTAX: O-filename & O-number are different!!!"
                             << body.id << patternNumber(oDigits);
            }
            body.lines.append(line);
        }
        body.pos = 0;
        body.isStatic = true;
        StaticSubroutines.append(body);
    }
}
