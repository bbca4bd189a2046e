/*
 * Drives one PLC compilation from source lines to bytecode: CompilePrg() parses, checks register
 * use, generates instructions, lays them out until nothing changes and copies the bytes into
 * m_code. The parser works on globals, so parse() resets them and sets `compiling`, through which
 * readInputData() reaches the queued text of the running instance. The parse leaves its results in
 * SyntaxTree and the two tables, which the later steps read. ClearAll() empties these before each
 * parse and on every way out of CompilePrg(), while m_code survives it for GetArray().
 */
#include "cplccompiler.h"

#include "functiondesc.h"
#include "functiontab.h"
#include "intinstr.h"
#include "symdesc.h"
#include "symtab.h"
#include "treenode.h"

#include <cctype>
#include <cstring>

SymTab symbols;
FunctionTab functionsTab;
TreeNode *SyntaxTree = nullptr;
QStringList CompilatorMessages;
int lineno = 0;
int farjump_count = 0;
int _PLCFunctionCounter = 0;

int plcTokenLine = -1;
int plcPreviousTokenLine = -1;
int plcLastToken = 0;

int CPLCCompiler::errors = 0;
int CPLCCompiler::errorLine = -1;
CPLCCompiler *CPLCCompiler::compiling = nullptr;

static const char *const plcReservedNames[CPLCCompiler::ReservedCount] = {
    "proc",  "timer", "vexit", "message", "pwm01",  "pwm02",  "pwm03",
    "pwm04", "dac01", "dac02", "adc01",   "adc02",  "eparam", "reserv",
};

CPLCCompiler::CPLCCompiler()
{
    // These are globals shared by all instances, so creating a compiler also wipes the messages
    // and error count another one left.
    CompilatorMessages.clear();
    errors = 0;
    SymDesc::current_reg = 0;
    SyntaxTree = nullptr;
}

CPLCCompiler::~CPLCCompiler()
{
    // Another instance may be the registered one, so only this object's own registration is
    // withdrawn.
    if (compiling == this)
        compiling = nullptr;
    ClearAll();
}

void CPLCCompiler::setOutFile(const char *name)
{
    m_outFile = QByteArray(name ? name : "").left(254);
}

QByteArray CPLCCompiler::GetArray() const
{
    return QByteArray(reinterpret_cast<const char *>(m_code), m_codeLength);
}

void CPLCCompiler::ErrorSummary()
{
    if (errors)
        CompilatorMessages << QStringLiteral("%1 error(s) were found.").arg(errors);
}

void CPLCCompiler::ErrorSummaryJump()
{
    if (farjump_count)
        CompilatorMessages
            << QStringLiteral("Found %1 FAR jump(s). PLC version 2 required!").arg(farjump_count);
}

bool CPLCCompiler::tooManyVariables()
{
    for (const SymDesc *s = symbols.first(); s; s = s->next) {
        if (s->reg >= RegisterLimit) {
            ++errors;
            // An earlier error keeps its line; only the first one is recorded.
            if (errorLine < 0)
                errorLine = s->line;
            CompilatorMessages << QStringLiteral("Line %1: too many variables: %2")
                                      .arg(s->line)
                                      .arg(QString::fromLatin1(s->name));
            return true;
        }
    }
    return false;
}

int CPLCCompiler::CompilePrg(const QStringList &lines)
{
    parse(lines);
    // A program whose registers the machine would refuse, or wrap onto others, is refused here.
    const bool refused = errors == 0 && tooManyVariables();
    // Runs after the register check, so that a refusal is included in the count.
    ErrorSummary();
    if (m_showVarList)
        symbols.Show(CompilatorMessages);
    if (refused) {
        ClearAll();
        return errors;
    }

    generate();
    FunctionDesc *main = functionsTab.FindDesc("main");
    if (!main || !main->node) {
        ClearAll();
        return -1;
    }
    // The leading jump was generated before main's code existed, so its target can be filled in
    // only now.
    if (m_startJump)
        m_startJump->target = main->entry;
    // Layout may turn this jump into a NOP, which the next round deletes, so the pointer must not
    // outlive this point.
    m_startJump = nullptr;

    QByteArray code;
    // A pass that returns false has changed exactly one instruction. The loop ends because a short
    // jump can only become far or a NOP, and neither is ever changed back.
    do
        removeInstructions(OP_NOP);
    while (!layoutPass(code));

    if (code.size() > CodeBufferSize) {
        // The code buffer would overflow: the previous program stays.
        ++errors;
        CompilatorMessages << QStringLiteral("Program too long: %1 bytes (at most %2).")
                                  .arg(code.size())
                                  .arg(CodeBufferSize);
        ErrorSummary();
        ClearAll();
        return errors;
    }
    std::memcpy(m_code, code.constData(), size_t(code.size()));
    m_codeLength = code.size();

    if (m_showFunctionList)
        functionsTab.Show(CompilatorMessages);
    if (m_disasm)
        disassemble();
    if (m_writeInclude)
        writeInclude();
    if (m_writeByteCode)
        writeByteCode();
    ClearAll();
    return errors;
}

void plcNoteToken(int token)
{
    plcPreviousTokenLine = plcTokenLine;
    plcTokenLine = lineno;
    plcLastToken = token;
}

int readInputData(char *buffer, int size)
{
    return CPLCCompiler::compiling ? CPLCCompiler::compiling->getText(buffer, size) : 0;
}

void CPLCCompiler::queueLines(const QStringList &lines)
{
    for (const QString &line : lines)
        m_queue.append((line + QLatin1Char('\n')).toLatin1());
}

int CPLCCompiler::getText(char *buffer, int size)
{
    int delivered = 0;
    while (!m_queue.isEmpty() && delivered < size) {
        QByteArray &line = m_queue.first();
        // With a 10-byte buffer and queued lines of 6 and 8 bytes, the first call delivers 6 + 4
        // bytes and leaves the last 4 at the head of the queue for the next call.
        const int room = size - delivered;
        if (line.size() <= room) {
            std::memcpy(buffer + delivered, line.constData(), size_t(line.size()));
            delivered += line.size();
            m_queue.removeFirst();
        } else {
            std::memcpy(buffer + delivered, line.constData(), size_t(room));
            delivered += room;
            line.remove(0, room);
        }
    }
    return delivered;
}

void CPLCCompiler::enterReservedSymbols()
{
    for (int i = 0; i < ReservedCount; ++i) {
        // Entry order decides the register numbers, so these names must go in before the parse
        // adds the program's own, with current_reg at 0.
        m_reserved[i] = new SymDesc(QByteArray(plcReservedNames[i]), 0);
        symbols.Add(m_reserved[i]);
    }
    for (int i = 0; i < NumberedCount; ++i) {
        m_numbered[i] = new SymDesc(i, 0);
        symbols.Add(m_numbered[i]);
    }
}

void CPLCCompiler::parse(const QStringList &lines)
{
    // A compilation starts from empty tables, whatever the last one left.
    ClearAll();
    errors = 0;
    SymDesc::current_reg = 0;
    CompilatorMessages.clear();

    queueLines(lines);
    enterReservedSymbols();

    lineno = 0;
    errorLine = -1;
    plcTokenLine = -1;
    plcPreviousTokenLine = -1;
    plcLastToken = 0;
    compiling = this;
    plcParse();
    plcReleaseScanner();
    compiling = nullptr;
}

PlcParseResult CPLCCompiler::ParseLines(const QStringList &lines)
{
    parse(lines);
    PlcParseResult result;
    result.tree = SyntaxTree;
    result.messages = CompilatorMessages;
    result.errors = errors;
    return result;
}

void CPLCCompiler::ClearAll()
{
    functionsTab.clear();
    TreeNode::freeAll();
    IntInstr::clear(m_instructions);
    m_instructions = nullptr;
    m_startJump = nullptr;
    SyntaxTree = nullptr;
    symbols.clear();
    // These arrays point at entries of the symbol table just cleared, so they must not keep the
    // old addresses.
    for (SymDesc *&s : m_reserved)
        s = nullptr;
    for (SymDesc *&s : m_numbered)
        s = nullptr;
    m_queue.clear();
}

int htoi(const char *text)
{
    if (!text || !*text)
        return -1;
    // "0x1F" gives 31 and "010" gives 16. A lone "0" is skipped as a prefix, which leaves no
    // digits and gives 0.
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        text += 2;
    else if (text[0] == '0')
        text += 1;
    quint32 value = 0;
    for (; *text; ++text) {
        // The character functions are undefined for negative values, which a plain char above 127
        // may have.
        const unsigned char c = static_cast<unsigned char>(*text);
        if (!std::isxdigit(c))
            return -1;
        // Each digit shifts the value by four bits, so of more than eight digits the last eight
        // remain: "123456789" gives 0x23456789.
        value = (value << 4) | quint32(std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    return int(value);
}

int plcDecimalValue(const char *text)
{
    // Parsed as a 64-bit number, wrapping, then cut to its low 32 bits as htoi does.
    quint64 value = 0;
    // Stops at the first character that is not a digit. "4294967297" is 2^32 + 1 and gives 1.
    for (; *text >= '0' && *text <= '9'; ++text)
        value = value * 10 + quint64(*text - '0');
    return int(quint32(value));
}
