/*
 * Keeps the state of a macro parser and the services around it: keyword table, variables, run
 * limits and fault texts. InitAll builds the keyword table and zeroes the variables, while
 * resetLineState clears only what belongs to one run. The limits work in sequence: setParseBounds
 * stores them, startLineCount derives the line bound, and countExecutedLine checks lines and
 * records against them. Faults travel as int result codes, returned or thrown, until
 * printParserError turns them into a message and remembers the last one.
 */
#include <core/kmessage.h>
#include <core/numeric.h>
#include <core/qcmdrec.h>
#include <core/zelcncbase.h>
#include <nc/c_add.h>
#include <nc/c_boolean.h>
#include <nc/c_call.h>
#include <nc/c_debug.h>
#include <nc/c_div.h>
#include <nc/c_error.h>
#include <nc/c_if.h>
#include <nc/c_jump.h>
#include <nc/c_lbracket.h>
#include <nc/c_math1.h>
#include <nc/c_mod.h>
#include <nc/c_mul.h>
#include <nc/c_parameter.h>
#include <nc/c_rbracket.h>
#include <nc/c_rem.h>
#include <nc/c_ret.h>
#include <nc/c_rtx.h>
#include <nc/c_set.h>
#include <nc/c_stx.h>
#include <nc/c_sub.h>
#include <nc/c_warning.h>
#include <nc/cprogram.h>

#include <QDebug>
#include <algorithm>
#include <cmath>
#include <unistd.h>

namespace
{

// Pairs a result code with its text. resultText searches the table from the top, so the order does
// not matter unless a code appears twice.
struct ResultText {
    int code;
    const char *text;
};

// The operator texts of the result codes, beside the enum.
const ResultText s_resultTexts[] = {
    {CProgram::NoNcList, "no nclist!"},
    {CProgram::NcListEmpty, "nclist is empty!"},
    {CProgram::RetStackOverflow, "RetStack overflow"},
    {CProgram::RetStackUnderflow, "RetStack underflow"},
    {CProgram::WorkStackOverflow, "WorkStack overflow"},
    {CProgram::WorkStackUnderflow, "WorkStack underflow"},
    {CProgram::WorkStackNotEmpty, "WorkStack nor empty after string exec"},
    {CProgram::MaxProgramSize, "Maximum program size reached"},
    {CProgram::M99Stop, "M99 stop ???"},
    {CProgram::InvalidNextCadrMode, "Invalid NextCadrMode"},
    {CProgram::InvalidBracketInStack, "Invalid ( or ) in stack"},
    {CProgram::InvalidClosingBracket, "Invalid )"},
    {CProgram::UnexpectedSymbol, "Unexpected symbol in string"},
    {CProgram::InvalidStringNumberMode0, "Invalid string number (mode0)"},
    {CProgram::InvalidStringNumberMode1, "Invalid string number (mode1)"},
    {CProgram::ValueNotFinite,
     "Calculation without a finite result (division by zero, value out of range)"},
    {CProgram::JumpTargetMissing, "Jump target not found"},
    {CProgram::MacroNestingTooDeep, "Macros nested too deep"},
    {CProgram::ArcNotBuilt, "Arc cannot be built"},
    {CProgram::CycleOutOfBounds, "Cycle exceeds its bounds"},
    {CProgram::UnknownGCode, "Unknown G code in a block with axis words"},
    {CProgram::SubroutineMissing, "Subroutine not found"},
    {CProgram::ParseRunaway, "Program runs without end (too many lines executed)"},
    {CProgram::ValueOutOfRange, "Value outside the range of its record field"},
    {CProgram::NoLineAccepted, "No line of the program could be read"},
    {CProgram::LineTooLong, "Line is too long"},
    {CProgram::WordWithoutValue, "Address without a value"},
};

// Rows ascend by their first number. The third is the count of values in the list, and the list
// rises to end exactly at the row's second number; keep count, list and end value in step when
// editing a row.
const iso_thread_data_t s_threadTable[] = {
    {0.5, 0.31, 4, {0.1, 0.18, 0.25, 0.31}},
    {0.75, 0.46, 4, {0.16, 0.3, 0.4, 0.46}},
    {1.0, 0.61, 5, {0.18, 0.33, 0.45, 0.55, 0.61}},
    {1.25, 0.77, 6, {0.19, 0.36, 0.5, 0.61, 0.71, 0.77}},
    {1.5, 0.92, 6, {0.22, 0.43, 0.6, 0.74, 0.86, 0.92}},
    {1.75, 1.07, 8, {0.22, 0.43, 0.59, 0.72, 0.83, 0.92, 1.01, 1.07}},
    {2.0, 1.23, 8, {0.24, 0.47, 0.64, 0.8, 0.94, 1.06, 1.17, 1.23}},
    {2.5, 1.53, 10, {0.26, 0.49, 0.68, 0.85, 1.0, 1.13, 1.25, 1.36, 1.47, 1.53}},
    {3.0, 1.84, 12, {0.27, 0.52, 0.72, 0.9, 1.06, 1.2, 1.33, 1.45, 1.57, 1.68, 1.78, 1.84}},
    {3.5, 2.15, 12, {0.33, 0.63, 0.87, 1.08, 1.26, 1.43, 1.58, 1.72, 1.86, 1.98, 2.09, 2.15}},
    {4.0,
     2.45,
     14,
     {0.34, 0.65, 0.89, 1.11, 1.3, 1.47, 1.63, 1.77, 1.91, 2.04, 2.16, 2.28, 2.39, 2.45}},
    {4.5,
     2.76,
     14,
     {0.38, 0.72, 1.0, 1.24, 1.46, 1.66, 1.84, 2.0, 2.16, 2.31, 2.45, 2.58, 2.7, 2.76}},
    {5.0,
     3.07,
     14,
     {0.42, 0.8, 1.12, 1.39, 1.63, 1.85, 2.05, 2.23, 2.41, 2.58, 2.74, 2.89, 3.01, 3.07}},
};

} // namespace

// The owner is stored but not made the QObject parent, so Qt does not delete the parser along with
// it.
CProgram::CProgram(QObject *owner) : QObject(nullptr), m_owner(owner)
{
    for (int &r : retStack)
        r = 0;
    for (const iso_thread_data_t &row : s_threadTable)
        threadTable.append(row);
    InitAll();
    // A parser may evaluate MDI lines before any reset: it starts in the profile's angle unit.
    setAngleUnit();
    // The folder is read once per process, by the first parser that finds bodies in it.
    if (StaticSubroutines.isEmpty())
        loadSubFolder();
}

CProgram::~CProgram()
{
    if (file.isOpen())
        file.close();
    qDeleteAll(keywords);
    keywords.clear();
}

// Deletes and rebuilds the keyword nodes, so node pointers taken from the table earlier dangle
// after this call. It also zeroes every macro variable, which resetLineState does not do.
void CProgram::InitAll()
{
    qDeleteAll(keywords);
    keywords.clear();
    keywords.append(new C_Set("=", -1));
    keywords.append(new C_Parameter("#", 7));
    keywords.append(new C_Add("+", 1));
    keywords.append(new C_Sub("-", 1));
    keywords.append(new C_Mul("*", 2));
    keywords.append(new C_Div("/", 2));
    keywords.append(new C_Rem("REM", 2));
    keywords.append(new C_Mod("MOD", 2));
    for (const char *name : {"EQ", "NE", "LT", "GT", "LE", "GE"})
        keywords.append(new C_Boolean(name, 5));
    keywords.append(new C_LBracket("[", 0));
    keywords.append(new C_RBracket("]", 1));
    for (const char *name : {"ROUND", "INT", "FUP", "FIX", "ASIN", "ACOS", "ATAN", "SQRT", "SIN",
                             "COS", "TAN", "EXP", "LOG", "ABS", "INV", "LN"})
        keywords.append(new C_Math1(name, 5));
    keywords.append(new C_If("IF", 5));
    keywords.append(new C_Ret("RET", 5));
    keywords.append(new C_Call("CALL", 5));
    keywords.append(new C_Jump("JUMP", 5));
    keywords.append(new C_Stx("STX", 5));
    keywords.append(new C_Rtx("RTX", 5));
    keywords.append(new C_Debug("DEBUG", 5));
    keywords.append(new C_Warning("WARNING", 5));
    keywords.append(new C_Error("ERROR", 5));
    // keywordInitials runs parallel to keywords: entry i is the first character of keyword i.
    // Rebuild both together, and give no keyword an empty name, since at(0) needs a character.
    keywordInitials.clear();
    for (const CCmdNode *node : keywords)
        keywordInitials.append(node->name.at(0).unicode());
    retCount = 0;
    for (double &v : variables)
        v = 0.0;
}

void CProgram::initParser(bool readFromCore)
{
    resetLineState();
    resetGState(readFromCore);
}

// Returns the parser to the start of a program. Variables and the last reported fault are kept.
void CProgram::resetLineState()
{
    parseLine = 0;
    lineIndex = 0;
    readIndex = 0;
    blockEnd = 0;
    // A count of 0 empties the return stack; the old entries in retStack stay but no longer count.
    retCount = 0;
    nextCadrMode = 0;
    sequential = 1;
    parseProgress = 0.0;
    currentLine = nullptr;
    macroDepth = 0;
    m_parseStartLine = true;
    workStack.clear();
    GMessageList.clear();
    m_codeCut = false;
    // The index stores positions in assignments, so the two must be cleared together.
    assignments.clear();
    m_assignmentIndex.clear();
}

// Call this before startLineCount, which reads the line base stored here. The record limit can be
// lowered by the caller but never raised above what the machine's memory allows.
void CProgram::setParseBounds(qint64 runawayLineBase, int maxRecords)
{
    m_runawayLineBase = runawayLineBase;
    m_maxRecords = std::min(maxRecords, defaultRecordBound());
}

// Lets the records take up about a quarter of physical memory. An unknown size, given as 0, falls
// back to MaxRecords; a tiny one still allows 1 record.
int CProgram::recordBoundForMemory(qint64 physicalBytes)
{
    if (physicalBytes <= 0)
        return MaxRecords;
    // A record, its place in the record list and the list's room to grow.
    constexpr qint64 recordBytes = qint64(sizeof(QCmdRec) + 2 * sizeof(QCmdRec *));
    // For illustration, at 400 bytes a record 8 GiB would give 2147483648 / 400 = 5368709 records,
    // before the clamp to MaxRecords.
    const qint64 records = physicalBytes / 4 / recordBytes;
    return int(std::clamp<qint64>(records, 1, MaxRecords));
}

qint64 CProgram::physicalMemory()
{
    // Asked of the system once per process and then reused.
    static const qint64 bytes = [] {
        const long pages = sysconf(_SC_PHYS_PAGES);
        const long pageSize = sysconf(_SC_PAGESIZE);
        // sysconf returns -1 when it can't tell, which becomes 0 here, the value
        // recordBoundForMemory reads as unknown.
        return pages > 0 && pageSize > 0 ? qint64(pages) * qint64(pageSize) : qint64(0);
    }();
    return bytes;
}

int CProgram::defaultRecordBound()
{
    return recordBoundForMemory(physicalMemory());
}

// Restarts the count for a run. The bound grows with the program's length, and a negative length
// counts as 0.
void CProgram::startLineCount(int programLines)
{
    m_executedLines = 0;
    m_lineBound = RunawayLinesPerLine * qMax(programLines, 0) + m_runawayLineBase;
}

int CProgram::countExecutedLine()
{
    // Counting comes before comparing, so exactly m_lineBound lines pass: with a bound of 3 the
    // fourth call reports ParseRunaway.
    if (++m_executedLines > m_lineBound)
        return ParseRunaway;
    // A list holding exactly m_maxRecords is still accepted. Without a record list only the line
    // bound applies.
    if (cprog && cprog->size() > m_maxRecords)
        return MaxProgramSize;
    return 0;
}

// Reading clears the fault, so each one is handed out once.
int CProgram::takeEssiFault()
{
    const int fault = m_essiFault;
    m_essiFault = 0;
    return fault;
}

// Sets the factor that turns a programmed angle into radians. Without a controller object unit 0
// applies.
void CProgram::setAngleUnit()
{
    const int unit = zelcnc ? zelcnc->defaultAngularUnit() : 0;
    // This is pi / 180, so 90 becomes 1.5708; the factor for unit 2 is pi / 200, where 100 becomes
    // 1.5708. Other units leave the angle unchanged.
    if (unit == 0)
        CurrentDim2Rad = 0.017453292519943295;
    else if (unit == 2)
        CurrentDim2Rad = 0.015707963267948967;
    else
        CurrentDim2Rad = 1.0;
}

// A number outside 0 to VariableCount - 1 is logged and dropped without raising a parser fault.
// The getters return 0 for such a number, so a caller can't tell it from a variable holding 0.
void CProgram::setVariable(int n, double v)
{
    if (n < 0 || n >= VariableCount) {
        qDebug() << "CProgram::setVariable(): wrong variable number:" << n;
        return;
    }
    variables[n] = v;
}

double CProgram::getFVariable(int n) const
{
    return (n >= 0 && n < VariableCount) ? variables[n] : 0.0;
}

int CProgram::getIVariable(int n) const
{
    return (n >= 0 && n < VariableCount) ? iround(variables[n]) : 0;
}

// Sets the variable and, with keepAssignments on, records its final value once per number.
// Assigning 5 = 1, 7 = 2, 5 = 3 leaves (5, 3), (7, 2): the order is that of the first assignment.
void CProgram::assignVariable(int n, double v)
{
    setVariable(n, v);
    if (!keepAssignments || n < 0 || n >= VariableCount)
        return;
    const auto at = m_assignmentIndex.constFind(n);
    if (at != m_assignmentIndex.constEnd()) {
        assignments[at.value()].second = v;
        return;
    }
    // The insert must precede the append, because the size before appending is the position of the
    // new entry.
    m_assignmentIndex.insert(n, assignments.size());
    assignments.append({n, v});
}

// Overwrites all local variables with the controller's values; without a controller they stay as
// they are. The recorded assignments are not touched.
void CProgram::updateVariables()
{
    if (!zelcnc)
        return;
    for (int n = 0; n < VariableCount; ++n)
        variables[n] = zelcnc->getFVariable(n);
}

// Both operands are rounded to whole numbers first, then the quotient is cut toward zero: 7.6 and
// 2.4 give 8 / 2 = 4, and -7 and 2 give -3.
double CProgram::integerQuotient(double left, double right)
{
    const double l = std::round(left);
    const double r = std::round(right);
    // Tested after rounding, so a divisor such as 0.4 counts as zero too. The cast matters: a
    // handler for int would not catch a thrown enum value.
    if (r == 0.0)
        throw int(ValueNotFinite);
    return std::trunc(l / r);
}

QString CProgram::resultText(int code)
{
    for (const ResultText &entry : s_resultTexts)
        if (entry.code == code)
            return QString::fromLatin1(entry.text);
    return QStringLiteral("Unknown MakeProgram result=") + QString::number(code);
}

// Adds the address letter to the text for WordWithoutValue when one is stored; other codes get
// their plain table text. A stored lower-case r is shown as ",R".
QString CProgram::faultText(int code) const
{
    if (code == WordWithoutValue && !m_faultLetter.isNull()) {
        // The comma form ",R" is the word r of the block: named as written.
        const QString address = m_faultLetter.isLower()
                                    ? QLatin1Char(',') + QString(m_faultLetter.toUpper())
                                    : QString(m_faultLetter);
        return tr("Address %1 has no value").arg(address);
    }
    return resultText(code);
}

void CProgram::refuseWordWithoutValue(QChar letter)
{
    // Stored before the throw, since the exception carries only the code and faultText needs the
    // letter later.
    m_faultLetter = letter;
    throw int(WordWithoutValue);
}

// Both branches keep the code and text as the last fault, then send the same text to the operator
// and the log.
void CProgram::printParserError(int code)
{
    if (code == LineTooLong) {
        // The operator's line number, counted from 1.
        const QString text = tr("Line %1 is too long.").arg(lineIndex + 1);
        m_lastFault = code;
        m_lastFaultMessage = text;
        kmessage(text, 1);
        qWarning().noquote() << text;
        return;
    }
    const QString text = tr("(1)Error in EIA codes: line") + QLatin1Char('(') +
                         QString::number(lineIndex) + QLatin1Char(')') + faultText(code);
    m_lastFault = code;
    m_lastFaultMessage = text;
    kmessage(text, 1);
    qWarning().noquote() << text;
}
