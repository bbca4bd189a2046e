#pragma once

#include "plcopcodes.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

class FunctionTab;
class IntInstr;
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

    // The size of the code buffer: the longest program a compilation lays out.
    static constexpr int CodeBufferSize = 8192;
    // Registers a program may use (the virtual machine's).
    static constexpr int RegisterLimit = 88;

    // Compiles one program. 0 on success, the error count when the parse or the layout failed,
    // -1 when there is no function main. The bytecode stays in the code buffer until the next
    // successful layout; a compilation that returns -1 or fails after the parse keeps the
    // previous program there.
    int CompilePrg(const QStringList &lines);
    // A copy of the laid-out program.
    QByteArray GetArray() const;
    int getErrors() const { return errors; }
    // The line of the compiled lines (from 0) where the first error of the last compilation
    // stands; -1 without an error. A token that cannot follow what came before shows the line
    // of the token before it (a missing ";" belongs to the line it is missing from); a
    // character that starts no token, and an error with no token before it, their own line.
    int getErrorLine() const { return errorLine; }

    void setFlagDisasm(bool on) { m_disasm = on; }
    void setFlagWriteInclude(bool on) { m_writeInclude = on; }
    void setFlagShowVarList(bool on) { m_showVarList = on; }
    void setFlagShowFunctionList(bool on) { m_showFunctionList = on; }
    void setFlagWriteByteCode(bool on) { m_writeByteCode = on; }
    // The base name of the ".h" and ".bytecode" files (at most 254 characters are kept).
    void setOutFile(const char *name);

    // Appends "%d error(s) were found." when the last compilation counted errors.
    void ErrorSummary();
    // Appends "Found %d FAR jump(s). PLC version 2 required!" when the last layout used far
    // jumps, which only version 2 of the board's PLC runs.
    void ErrorSummaryJump();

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
    // The line of the first of them (getErrorLine()).
    static int errorLine;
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
    // True, with an error reported at the first variable beyond the last register, when the
    // program has more own variables than the machine has registers.
    bool tooManyVariables();

    // Code generation: the instructions of the tree, the program's leading jump noted.
    void generate();
    // Removes every instruction of that opcode, each reference to it moved to the instruction
    // that followed it (none after the last one).
    void removeInstructions(PlcOpcode opcode);
    // One layout pass into `code`; false when it changed an instruction and must run again.
    bool layoutPass(QByteArray &code);
    // The listings and files of step eleven.
    void disassemble();
    void writeInclude() const;
    void writeByteCode() const;


    unsigned char m_code[CodeBufferSize] = {};
    int m_codeLength = 0;
    SymDesc *m_reserved[ReservedCount] = {};
    SymDesc *m_numbered[NumberedCount] = {};
    bool m_disasm = false;
    bool m_writeInclude = false;
    bool m_showVarList = false;
    bool m_showFunctionList = false;
    bool m_writeByteCode = false;
    QByteArray m_outFile;
    IntInstr *m_instructions = nullptr; // head of the intermediate code
    IntInstr *m_startJump = nullptr;    // the program's leading jump to main
    QList<QByteArray> m_queue;          // source still to be scanned, as Latin-1 bytes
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
// Far instructions of the last layout pass.
extern int farjump_count;
// Call instructions generated; callers reset it before a build and read it after.
extern int _PLCFunctionCounter;

// The scanner notes each token it hands over: the line of the last one and of the one before
// it (-1 while there is none) and the last token's code.
extern int plcTokenLine;
extern int plcPreviousTokenLine;
extern int plcLastToken;
void plcNoteToken(int token);

// Runs the generated parser over the queued source; 0 when the input was accepted.
int plcParse();
// Releases the generated scanner's buffer and start state.
void plcReleaseScanner();
