#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

class FunctionTab;
class SymDesc;
class SymTab;
class TreeNode;

// What a parse hands back (CPLCCompiler::ParseLines): the tree, valid until the next
// compilation or ClearAll(), the messages and the error count.
struct PlcParseResult
{
    TreeNode *tree = nullptr;
    QStringList messages;
    int errors = 0;
};

// The compiler of the PLC language: the lines of one program in, the bytecode of the virtual
// machine out. The scanner and parser it runs are generated and keep their state in the
// globals below, so one compilation runs at a time, on the GUI thread; the core object owns
// the one compiler (through its helper in plc/).
class CPLCCompiler
{
public:
    CPLCCompiler();
    CPLCCompiler(const CPLCCompiler &) = delete;
    CPLCCompiler &operator=(const CPLCCompiler &) = delete;
    ~CPLCCompiler();

    // Scans and parses the lines (each queued with "\n" appended, as a compilation does) and
    // hands back the tree, the messages and the error count; the tables stay filled until
    // ClearAll() or the next compilation.
    PlcParseResult ParseLines(const QStringList &lines);

    // Queues each line with "\n" appended, as Latin-1 bytes, for the scanner.
    void queueLines(const QStringList &lines);
    // The scanner's input: queued text moved into the buffer, whole lines as long as they
    // fit, else the first part of the next one. The number of bytes delivered, 0 at the end.
    int getText(char *buffer, int size);

    // Empties the function table, the tree, the symbol table and the source queue.
    void ClearAll();

    // Errors counted by the current or last compilation.
    static int errors;
    // The compiler whose source the scanner reads while a compilation runs, else null.
    static CPLCCompiler *compiling;

    // The reserved symbols: proc, timer, vexit, message, pwm01..pwm04, dac01, dac02, adc01,
    // adc02, eparam, reserv (registers 0 to 13), then var00..var17 (14 to 31).
    static constexpr int ReservedCount = 14;
    static constexpr int NumberedCount = 18;

private:
    // Steps one to four of a compilation: tables reset, lines queued, reserved names entered,
    // the parse run and the scanner released.
    void parse(const QStringList &lines);
    void enterReservedSymbols();

    SymDesc *m_reserved[ReservedCount] = {};
    SymDesc *m_numbered[NumberedCount] = {};
    QList<QByteArray> m_queue; // source still to be scanned, as Latin-1 bytes
};

// The scanner's input hook: getText() of the compiling instance; 0 when none compiles.
int readInputData(char *buffer, int size);

// The value of a hexadecimal constant's text: a leading 0x, 0X or single 0 skipped, then hex
// digits of either case, the low 32 bits kept; -1 for an empty text or a non-hex character.
int htoi(const char *text);

// The value of a decimal constant's text: its low 32 bits.
int plcDecimalValue(const char *text);

// State the scanner and parser share with the compiler (one compilation at a time).
extern SymTab symbols;
extern FunctionTab functionsTab;
extern TreeNode *SyntaxTree;
extern QStringList CompilatorMessages;
extern int lineno;

// Runs the generated parser over the queued source; 0 when the input was accepted.
int plcParse();
// Releases the generated scanner's buffer and start state.
void plcReleaseScanner();
