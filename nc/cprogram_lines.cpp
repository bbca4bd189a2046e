#include <core/kmessage.h>
#include <core/qcmdrec.h>
#include <nc/ccmdstring.h>
#include <nc/cprogram.h>
#include <nc/cprogramparts.h>
#include <nc/nclist.h>

#include <QDebug>
#include <cmath>
#include <utility>

namespace
{

// Control characters and the blank: what the filters squeeze out of a line.
// True when only blanks and control characters follow position `at` of `text`.
bool onlyBlanksAfter(const QString &text, int at)
{
    for (int i = at + 1; i < text.size(); ++i)
        if (!isBlankOrControl(text.at(i)) && text.at(i).unicode() != 0)
            return false;
    return true;
}

// Quoted text, greedy from the first to the last double quote. True when the text removed was
// the end of the line (blanks aside).
bool removeQuotedText(QString &text)
{
    const int first = text.indexOf(QLatin1Char('"'));
    if (first < 0)
        return false;
    const int last = text.lastIndexOf(QLatin1Char('"'));
    if (last <= first)
        return false;
    const bool end = onlyBlanksAfter(text, last);
    text.remove(first, last - first + 1);
    return end;
}

void removeBlanks(QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : qAsConst(text))
        if (!isBlankOrControl(c) && c.unicode() != 0)
            kept.append(c);
    text = kept;
}

// True when the text was cut.
bool cutAt(QString &text, QChar c)
{
    const int at = text.indexOf(c);
    if (at < 0)
        return false;
    text.truncate(at);
    return true;
}

// The first of ";", "%" and ":" ends the code of a line. True when the text was cut.
bool cutTail(QString &text)
{
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char(';') || c == QLatin1Char('%') || c == QLatin1Char(':')) {
            text.truncate(i);
            return true;
        }
    }
    return false;
}

bool isQuotedKeyword(const QString &line, const char *keyword)
{
    return line.contains(QLatin1Char('"') + QLatin1String(keyword) + QLatin1Char('"'));
}

// Character classes of the plain-line scanner, for the ASCII range: anything else, the blank, a
// letter, a digit, point or minus.
enum : quint8 { OtherChar = 0, BlankChar = 1, LetterChar = 2, NumberChar = 3 };

struct PlainClasses {
    quint8 of[128] = {};
    PlainClasses()
    {
        for (int c = 'A'; c <= 'Z'; ++c)
            of[c] = LetterChar;
        for (int c = '0'; c <= '9'; ++c)
            of[c] = NumberChar;
        of[int('.')] = NumberChar;
        of[int('-')] = NumberChar;
        of[int(' ')] = BlankChar;
    }
};

const PlainClasses &plainClasses()
{
    static const PlainClasses classes;
    return classes;
}

int plainClass(const quint8 *of, ushort u)
{
    return u < 128 ? int(of[u]) : int(OtherChar);
}

// The plain-line scanner as a table: the state says whether a blank (or the start of the line)
// and whether a letter came last; a blank keeps the letter state, since the blanks go and the
// letters either side of one then touch.
enum : quint8 { AfterBlank = 1, AfterLetter = 2, NotPlain = 4 };
constexpr quint8 PlainNext[4][4] = {
    // other     blank                    letter       number
    {NotPlain, AfterBlank, AfterLetter, 0},            // after a number
    {NotPlain, NotPlain, AfterLetter, 0},              // after a blank or at the start
    {NotPlain, AfterBlank | AfterLetter, NotPlain, 0}, // after a letter
    {NotPlain, NotPlain, NotPlain, 0},                 // after a letter and a blank
};

// A plain code line after the blanks are gone: address words only ("G1X12.5Y-3"), no two
// letters side by side. Nothing of the comment filter, the rewrites or the macro filter
// applies to such a text.
bool isPlainCodeWord(const QString &line)
{
    const quint8 *of = plainClasses().of;
    const QChar *p = line.constData();
    int state = AfterBlank; // the start: an empty text is not plain
    for (int i = 0, n = line.size(); i < n; ++i) {
        const int k = plainClass(of, p[i].unicode());
        if (k == BlankChar)
            return false;
        state = PlainNext[state][k];
        if (state == NotPlain)
            return false;
    }
    return !(state & AfterBlank);
}

// Address words and single blanks, simplified ("G1 X12.5 Y-3"): the line becomes the plain code
// word without its blanks (one allocation at most) and true is returned; anything else leaves it
// as it is. Most lines of a large program are like this, so they skip the filters' copies.
bool takePlainCodeLine(QString &line)
{
    const quint8 *of = plainClasses().of;
    const QChar *p = line.constData();
    const int n = line.size();
    if (n > 256)
        return false;
    ushort kept[256]; // not QChar: its constructor would clear the whole buffer
    int count = 0;
    int state = AfterBlank; // no blank may lead
    for (int i = 0; i < n; ++i) {
        const ushort u = p[i].unicode();
        const int k = plainClass(of, u);
        state = PlainNext[state][k];
        if (state == NotPlain)
            return false;
        kept[count] = u;
        count += k >> 1; // letters and numbers are kept, blanks go
    }
    if (state & AfterBlank)
        return false; // a trailing blank, or an empty line
    if (count != n)
        line = QString(reinterpret_cast<const QChar *>(kept), count);
    return true;
}

} // namespace

QString CProgram::removeComments(const QString &text, int &depth, bool *endDropped)
{
    QString kept;
    kept.reserve(text.size());
    int openedAt = -1;    // position in `kept` of a comment opened in this text
    bool dropped = false; // the last character that is not a blank was dropped
    for (const QChar c : text) {
        const bool blank = isBlankOrControl(c) || c.unicode() == 0;
        if (c == QLatin1Char('(')) {
            if (depth == 0 && openedAt < 0)
                openedAt = kept.size();
            ++depth;
        } else if (c == QLatin1Char(')') && depth > 0) {
            --depth;
            if (depth == 0) {
                if (openedAt >= 0)
                    kept.truncate(openedAt);
                openedAt = -1;
            }
            dropped = true;
            continue;
        }
        const bool keep = depth == 0 || openedAt >= 0;
        if (keep)
            kept.append(c);
        if (!blank)
            dropped = !keep;
    }
    if (endDropped)
        *endDropped = dropped;
    return kept;
}

bool CProgram::isPlainText(const QString &line) const
{
    // Shared with the last line the comment filter found plain: the same text, no new scan.
    if (!line.isEmpty() && line.isSharedWith(m_plainText))
        return true;
    return isPlainCodeWord(line);
}

int CProgram::ExecuteString(QString line, bool &empty)
{
    empty = false;
    // Whether more than blanks stood after the code on the line: what the job reader's filter
    // removed, and what the filters here remove.
    bool cut = std::exchange(m_codeCut, false);
    if (isPlainText(line)) {
        CCmdString plain(line, CCmdString::UpperCase);
        plain.cutAfterText = cut;
        return plain.Exec(this);
    }
    line = line.simplified();

    if (line.startsWith(QLatin1String("#MSGSYN_ACKPLC"))) {
        const QString raw = rawLine.simplified();
        if (!raw.contains(QLatin1String("#MSG")) || !raw.contains(QLatin1String("SYN_ACK")) ||
            !raw.contains(QLatin1String("PLC")))
            return 0;
        QString message = rawLine;
        const int n = ParseMarkingMsg(&message);
        if (n < 0)
            return 0;
        const QString code =
            QString::asprintf(message == QLatin1String(".") ? "M196P%d" : "M195P%d", n);
        CCmdString marking(&code);
        return marking.Exec(this);
    }

    int depth = 0;
    bool commentAtEnd = false;
    line = removeComments(line, depth, &commentAtEnd);
    cut = removeQuotedText(line) || commentAtEnd || cut;
    removeBlanks(line);
    if (line.startsWith(QLatin1Char('/')))
        line.clear();
    cut = cutTail(line) || cut;
    // What follows a "(" that does not close on the line is a comment.
    cut = cutAt(line, QLatin1Char('(')) || cut;

    if (line.isEmpty()) {
        empty = true;
        return 0;
    }
    CCmdString macro(&line);
    macro.cutAfterText = cut;
    return macro.Exec(this);
}

int CProgram::MakeLine(const QString &line, int &index)
{
    if (macroDepth == 0)
        m_lineFault = 0;
    cmd.clear();
    nextCadrMode = 0;
    // Every line counts, those of macros and bodies too: an endless loop may run in any of them.
    if (const int bound = countExecutedLine()) {
        // Inside a macro the code ends only the macro; the fault stops the calling line too.
        m_lineFault = bound;
        return bound;
    }
    try {
        bool empty = false;
        jumpTarget = ExecuteString(line, empty);
        if (empty)
            nextCadrMode = 7;
        sequential = 1;
        switch (nextCadrMode) {
        case 7:
            appendComment(line);
            break;
        case 1:
        case 2:
            sequential = 0;
            break;
        case 0:
            nextCadrMode = gc2cmd(&cmd, &jumpTarget);
            break;
        case 3:
        case 4:
        case 5:
        case 6:
            break;
        default:
            qWarning() << "invalid GLineResult" << nextCadrMode;
            break;
        }
    } catch (int code) {
        qDebug() << "CATCH CProgram::Make_Line()" << line << index;
        // The next line must not find this line's operands.
        workStack.clear();
        return code;
    }

    if (m_lineFault != 0) {
        const int fault = m_lineFault;
        if (macroDepth == 0)
            m_lineFault = 0;
        return fault;
    }
    if (!workStack.isEmpty()) {
        workStack.clear();
        return WorkStackNotEmpty;
    }
    if (nextCadrMode > 7)
        return InvalidNextCadrMode;

    switch (nextCadrMode) {
    case 1:
        index = jumpTarget;
        break;
    case 2:
        if (retCount >= RetStackSize)
            return RetStackOverflow;
        retStack[retCount++] = index + 1;
        index = jumpTarget;
        break;
    case 3:
        if (retCount == 0)
            return M99Stop;
        index = retStack[--retCount];
        break;
    case 4:
        return 0;
    case 5:
        if (retCount == 0)
            return RetStackUnderflow;
        savedReturn = retStack[retCount - 1];
        ++index;
        nextCadrMode = 0;
        break;
    case 6:
        if (retCount == 0)
            return RetStackUnderflow;
        retStack[retCount - 1] = savedReturn;
        ++index;
        nextCadrMode = 0;
        break;
    default:
        ++index;
        break;
    }
    return -1;
}

SubroutineBody *CProgram::runningStaticBody()
{
    return callFrames.isEmpty() ? nullptr : callFrames.last().staticBody;
}

int CProgram::MakeProgram(NCList *list, bool restart)
{
    if (!list)
        return NoNcList;
    if (list->count() == 0)
        return NcListEmpty;
    if (restart)
        initParser(false);
    else
        resetLineState();
    // Frames left by an earlier parse that ended inside a call belong to another program.
    callFrames.clear();
    m_lineFault = 0;
    startLineCount(list->count());

    int lastLine = 0; // the line a failed jump came from
    for (;;) {
        QString text;
        const bool inStaticBody = runningStaticBody() != nullptr;
        const int stop = takeNextLine(list, text);
        if (stop != -1) {
            // The fault names the line that jumped, not the N number it looked for.
            if (stop == JumpTargetMissing)
                lineIndex = lastLine;
            return stop;
        }
        if (!inStaticBody)
            parseLine = lineIndex;
        lastLine = lineIndex;
        currentLine = &text;
        const int result = MakeLine(text, lineIndex);
        currentLine = nullptr;
        m_parseStartLine = false;
        if (result != -1)
            return result;
        if (nextCadrMode == 4)
            return 0;
    }
}

int CProgram::takeNextLine(NCList *list, QString &text)
{
    if (SubroutineBody *body = runningStaticBody()) {
        // Inside a static body the line index counts the body's own lines.
        if (nextCadrMode != 0 && sequential == 0) {
            int found = -1;
            for (int i = 0; i < body->lines.size() && found < 0; ++i)
                if (body->lines.at(i).nNumber >= lineIndex)
                    found = i;
            if (found < 0) {
                qDebug() << "MakeProgram: N" << lineIndex << "not in subroutine" << body->id;
                return JumpTargetMissing;
            }
            lineIndex = found;
        }
        if (lineIndex < 0 || lineIndex >= body->lines.size()) {
            nextCadrMode = 4;
            return 0;
        }
        body->pos = lineIndex;
        text = body->lines.at(lineIndex).text;
        return -1;
    }
    if (nextCadrMode != 0) {
        if (jumpInNCList(list, text, lineIndex) == 0)
            return -1;
        // A return or call target past the list ends the program; a missing N number is a
        // fault of the program.
        return sequential == 1 ? 0 : int(JumpTargetMissing);
    }
    if (lineIndex < 0 || lineIndex >= list->count()) {
        nextCadrMode = 4;
        return 0;
    }
    text = list->text(lineIndex);
    return -1;
}

bool CProgram::parseGList(NCList *list)
{
    loadSubList(list);
    deleteRecords();
    const int result = MakeProgram(list, true);
    if (result == 0)
        return true;
    printParserError(result);
    return false;
}

void CProgram::deleteRecords()
{
    if (!cprog)
        return;
    qDeleteAll(*cprog);
    cprog->clear();
}

bool CProgram::takeRecordList(QVector<QCmdRec *> *records)
{
    if (records)
        cprog = records;
    if (!cprog) {
        qDebug() << "cprog is not initialized!";
        return false;
    }
    deleteRecords();
    return true;
}

void CProgram::appendEssiRecord(QCmdRec *record, bool exactZeroMarker)
{
    record->setState(&cmdState);
    appendCProg(record);
    if (record->code != QCmdRec::CodeArc)
        return;
    const bool fullCircle =
        exactZeroMarker ? record->techValue == 0.0 : std::fabs(record->techValue) < 1e-9;
    if (fullCircle)
        checkDXFCompleteCircle(cprog, record);
}

void CProgram::parseList(NCList *list, QVector<QCmdRec *> *records, bool keep)
{
    m_lastFault = 0;
    m_lastFaultMessage.clear();
    if (file.isOpen())
        file.close();
    loadSubList(list);
    fileName.clear();
    if (!takeRecordList(records))
        return;
    initParser(keep);
    // Frames left by an earlier parse that ended inside a call would turn and scale the moves
    // of this list.
    callFrames.clear();

    // ESSI defaults: incremental moves in tenths of a millimetre.
    cmdState.absolute = 0;
    cmdState.incremental = 1;
    setLinearUnit(2);

    if (!list)
        return;
    startLineCount(list->count());
    for (; parseLine < list->count(); ++parseLine) {
        const QString line = list->text(parseLine);
        if (essiSkip == 0 && isGLine(line)) {
            initParser(keep);
            parseGList(list);
            return;
        }
        const int before = parseLine;
        QCmdRec *record = iso2cmd(line, parseLine);
        if (essiFaultStops(before))
            return;
        if (parseLine != before)
            qDebug() << "parseList: jump from:" << before << " to:" << parseLine;
        if (record)
            appendEssiRecord(record, false);
    }
}

bool CProgram::essiFaultStops(int line)
{
    const int fault = takeEssiFault();
    if (fault == 0)
        return false;
    // The records made so far stay, as after a fault of a G-code list.
    callFrames.clear();
    lineIndex = line;
    printParserError(fault);
    return true;
}

void CProgram::parseMDILine(NCList *list, QVector<QCmdRec *> *records)
{
    if (!takeRecordList(records) || !list)
        return;
    startLineCount(list->count());
    for (int i = 0; i < list->count(); ++i) {
        const QString line = list->text(i);
        qDebug().noquote() << "NCLINE_" + line;
        if (essiSkip == 0 && isGLine(line)) {
            loadSubList(list);
            deleteRecords();
            const int result = MakeProgram(list, false);
            qDebug().noquote() << "G-LINE?? NCLINE_" + line;
            qDebug() << "result_t result=" << result << cprog->size();
            if (result != 0)
                printParserError(result);
            return;
        }
        const int before = i;
        QCmdRec *record = iso2cmd(line, i);
        if (essiFaultStops(before))
            return;
        if (record)
            appendEssiRecord(record, true);
    }
}

void CProgram::parseLibList(QList<shape_variable_t> *vars, NCList *list,
                            QVector<QCmdRec *> *records)
{
    sourceMode = 4;
    fileName.clear();
    if (vars) {
        for (const shape_variable_t &v : qAsConst(*vars)) {
            qDebug() << "!!!set vars" << v.number << v.value;
            setVariable(v.number, v.value);
        }
    }
    parseList(list, records, false);
}

void CProgram::abortRead()
{
    if (file.isOpen())
        file.close();
    callFrames.clear();
}

void CProgram::parseMacro(QStringList *lines)
{
    if (macroDepth + 1 > RetStackSize) {
        qDebug() << "Too deep recursive level for Macros. Parsing aborted!";
        m_lineFault = MacroNestingTooDeep;
        return;
    }
    ++macroDepth;
    macroCmdStack.append(cmd);
    // The macro's lines reuse the target and the kind of target of the calling line.
    const int callerTarget = jumpTarget;
    const int callerSequential = sequential;
    NCList *macro = new NCList;
    macro->load(lines);
    fillNNumbers(macro);
    int index = 0;
    for (;;) {
        QString text;
        if (nextCadrMode == 4)
            break;
        if (nextCadrMode != 0) {
            if (jumpInNCList(macro, text, index) != 0)
                break;
        } else {
            if (index < 0 || index >= macro->count())
                break;
            text = macro->text(index);
        }
        if (MakeLine(text, index) != -1)
            break;
    }
    // An end of program inside the macro ends the calling program too.
    if (nextCadrMode != 4)
        nextCadrMode = 0;
    --macroDepth;
    cmd = macroCmdStack.takeLast();
    jumpTarget = callerTarget;
    sequential = callerSequential;
    delete macro;
}

void CProgram::applyProcessKeyword(QString &line)
{
    if (isQuotedKeyword(line, "BEAMON"))
        line = QLatin1String(etchMode ? "M45" : "M71");
    else if (isQuotedKeyword(line, "CUTON"))
        line = QStringLiteral("M711");
    else if (isQuotedKeyword(line, "BEAMOFF"))
        line = QLatin1String(etchMode ? "M46" : "M74");
    else if (isQuotedKeyword(line, "PIERON"))
        line = QStringLiteral("M71");
    else if (isQuotedKeyword(line, "SPLINE")) {
        if (etchMode) {
            etchMode = false;
            line = QStringLiteral("M6 T1");
        }
    } else if (isQuotedKeyword(line, "ETCH")) {
        if (!etchMode) {
            etchMode = true;
            line = QStringLiteral("M6 T3");
        }
    }
}

bool CProgram::parseGComment(QString &line)
{
    m_codeCut = false;
    if (!inCommentBlock && takePlainCodeLine(line)) {
        m_plainText = line;
        return true;
    }
    line = line.simplified();

    // The process keywords are quoted: a line without a double quote has none of them.
    if (line.contains(QLatin1Char('"')))
        applyProcessKeyword(line);

    if (inCommentBlock && line.startsWith(QLatin1String("$ENDIF"))) {
        inCommentBlock = false;
        m_commentDepth = 0;
        line.clear();
        return false;
    }

    // A block left open by an earlier line ends at its closing parenthesis; the code after it
    // stays.
    const bool wasInBlock = inCommentBlock;
    int depth = inCommentBlock ? qMax(m_commentDepth, 1) : 0;
    bool cut = false;
    line = removeComments(line, depth, &cut);
    if (wasInBlock) {
        m_commentDepth = depth;
        if (depth > 0) {
            line.clear();
            return false;
        }
        qDebug() << "StopComment:";
        inCommentBlock = false;
    }

    cut = removeQuotedText(line) || cut;
    removeBlanks(line);
    if (line.startsWith(QLatin1Char('/'))) {
        line.clear();
        return false;
    }
    cut = cutAt(line, QLatin1Char(';')) || cut;
    cut = cutAt(line, QLatin1Char(':')) || cut;
    cut = cutAt(line, QLatin1Char('%')) || cut;

    // A comment that does not close on the line starts a block; the code before it stays.
    const int open = line.indexOf(QLatin1Char('('));
    if (open >= 0) {
        const QString comment = line.mid(open);
        qDebug().noquote() << "StartComment:" << comment;
        int openDepth = 0;
        removeComments(comment, openDepth);
        m_commentDepth = qMax(openDepth, 1);
        inCommentBlock = true;
        line.truncate(open);
        cut = true;
    }

    if (line.startsWith(QLatin1String("$IF"))) {
        line.clear();
        inCommentBlock = true;
        m_commentDepth = 1;
    }
    // MakeLine's evaluation of the line tells a letter the code ends with from one the line
    // ends with.
    m_codeCut = cut;
    return !line.isEmpty();
}

bool CProgram::preprocessLine(QString &line)
{
    if (isPlainText(line))
        return true; // no "#" and no two letters side by side: no rewrite can match
    static const char *const rewrites[][2] = {
        {"#CS", ";"}, {"#CONTOUR", ";"}, {"INCH", "G20;"}, {"METRIC", "G21;"}};
    for (const auto &rewrite : rewrites) {
        const QLatin1String from(rewrite[0]);
        const int at = line.indexOf(from);
        if (at >= 0)
            line.replace(at, from.size(), QLatin1String(rewrite[1]));
    }
    return !line.isEmpty();
}

bool CProgram::isGLine(QString line)
{
    cutAt(line, QLatin1Char(';'));
    for (const QChar c : qAsConst(line)) {
        const ushort u = c.unicode();
        const bool essi = (u >= '+' && u <= '9') || u == ' ';
        if (!essi)
            return true;
    }
    return false;
}

bool CProgram::checkCmdLine(QString line)
{
    if (isGLine(line))
        return true;
    // The line is read, not run: what the reader changes of the parse is put back, or a
    // checked move would shift the records of the lines that follow.
    const KCmdState state = cmdState;
    const ZelXPoint point = currentPoint;
    const double feed = programFeed;
    const int skip = essiSkip;
    const int definition = essiDefinition;
    const int firstMode = firstDistanceMode;
    const int modeSeen = distanceModeSeen;
    const QList<SubroutineHeader> frames = callFrames;
    const QList<SubroutineBody> bodies = subroutines;
    int index = 0;
    m_essiCheckOnly = true;
    QCmdRec *record = iso2cmd(line, index);
    m_essiCheckOnly = false;
    // A call refused for its depth is the running parse's concern, not the checked line's.
    takeEssiFault();
    cmdState = state;
    currentPoint = point;
    programFeed = feed;
    essiSkip = skip;
    essiDefinition = definition;
    firstDistanceMode = firstMode;
    distanceModeSeen = modeSeen;
    callFrames = frames;
    subroutines = bodies;
    if (record) {
        delete record;
        return true;
    }
    kmessage(tr("Error in ESSI codes") + QStringLiteral(": \"") + line + QStringLiteral("\"!"), 1);
    return false;
}
