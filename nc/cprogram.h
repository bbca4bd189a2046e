#pragma once

#include <core/kcmdstate.h>
#include <nc/cgcodecmd.h>
#include <nc/cnodepool.h>
#include <nc/var_t.h>

#include <QFile>
#include <QList>
#include <QObject>
#include <QStack>
#include <QString>
#include <QVector>
#include <QtNumeric>

class CCmdNode;
class QCmdRec;

// One row of the metric thread table used by the threading cycles. Lengths in mm.
struct iso_thread_data_t {
    double pitch;
    double depth; // total depth
    int passes;
    double passDepth[16]; // depth reached after each pass; 0 after the last pass
};

// The NC program parser: turns the text lines of a G-code or ESSI program into program records
// (QCmdRec). It owns the numbered ("#") variables of the macro language, the work stack that
// macro expressions run on, the keyword table, the return stack, the state of the line being
// parsed and the current G-code block; it appends records to the vector it is given (`cprog`,
// owned by the caller).
//
// A parser is built once and used for many parses, by one thread at a time (the GUI thread
// for short-lived parsers, the job thread for the job). Whoever creates it deletes it: the
// QObject has no parent.
//
// The macro evaluator throws result codes as plain integers; they never leave the parser's
// entry points.
class CProgram : public QObject
{
    Q_OBJECT

public:
    // Result codes of a parse. 0 is a normal end; the line loop goes on with -1.
    enum result_t {
        NoNcList = 1,
        NcListEmpty = 2,
        RetStackOverflow = 3,
        RetStackUnderflow = 4,
        WorkStackOverflow = 5,
        WorkStackUnderflow = 6,
        WorkStackNotEmpty = 7,
        MaxProgramSize = 8,
        M99Stop = 9,
        InvalidNextCadrMode = 10,
        InvalidBracketInStack = 11,
        InvalidClosingBracket = 12,
        UnexpectedSymbol = 13,
        InvalidStringNumberMode0 = 14,
        InvalidStringNumberMode1 = 15,
        // Faults that stop the line rather than let a wrong value reach the machine.
        ValueNotFinite = 16,
        JumpTargetMissing = 17,
        MacroNestingTooDeep = 18,
        ArcNotBuilt = 19,
        CycleOutOfBounds = 20
    };
    Q_ENUM(result_t)

    static constexpr int VariableCount = 16000;
    static constexpr int RetStackSize = 32;

    explicit CProgram(QObject *owner);
    ~CProgram() override;

    QObject *owner() const { return m_owner; }

    // Builds the keyword table; clears the return stack and every variable.
    void InitAll();
    // Makes the parser ready for a new parse. Leaves the variables, the counters, the output
    // vector and the keyword table alone.
    void initParser(bool readFromCore);
    // Resets the modal state before a parse.
    void resetGState(bool readVariables);
    // Fills the process-wide list of subroutine bodies from the subroutine folder.
    void loadSubFolder();

    // Numbered variables 0 to 15999; other numbers are refused (logged) and read as 0.
    void setVariable(int n, double v);
    double getFVariable(int n) const;
    int getIVariable(int n) const;
    // Copies the core object's 16,000 G-variables into the parser's variables; without a core
    // object they stay as they are.
    void updateVariables();

    // The operator text of a result code: the line prefix, the line index and the code's text.
    void printParserError(int code);
    // The fixed text of a result code, or "Unknown MakeProgram result=" and the code.
    static QString resultText(int code);

    // Pushes a value on the work stack. A value that is not finite stops the line
    // (ValueNotFinite): it must never reach a variable or an address word.
    void pushWork(double value, int index)
    {
        if (!qIsFinite(value))
            throw int(ValueNotFinite);
        workStack.push({value, index});
    }
    // Quotient of MOD and REM: both operands rounded half away from zero, the quotient
    // truncated toward zero. A divisor that rounds to 0 stops the line (ValueNotFinite).
    static double integerQuotient(double left, double right);

    // Numbered variables.
    double variables[VariableCount];
    // Work stack of macro expressions; empty between lines.
    QStack<Var_t> workStack;
    // Keyword table in the order the tokeniser tries it; owns its nodes.
    QList<CCmdNode *> keywords;
    // First character of each keyword, in table order: the tokeniser skips the others quickly.
    QVector<ushort> keywordInitials;
    // Number and address-letter nodes of the expression being read.
    CNodePool nodePool;

    // Return stack of jumps and calls (line indexes).
    int retStack[RetStackSize];
    int retCount = 0;
    int savedReturn = 0;

    // Line state.
    int lineIndex = 0;
    int nextCadrMode = 0; // 0 next, 1 jump, 2 call, 3 return, 4 end, 5 save, 6 restore, 7 comment
    int jumpTarget = 0;
    int sequential = 0;
    int parseLine = 0;
    int macroDepth = 0;
    int subDefinition = 0;

    // The block being read and the blocks saved while macros run.
    CGcodeCmd cmd;
    QVector<CGcodeCmd> macroCmdStack;

    // Output records, owned by the caller.
    QVector<QCmdRec *> *cprog = nullptr;

    QString rawLine;
    QString *currentLine = nullptr;
    QString fileName;
    QFile file;

    bool inCommentBlock = false;
    bool etchMode = false;
    int errorCount = 0;
    int warningCount = 0;

    QList<iso_thread_data_t> threadTable;

    // Modal state of the block being read.
    KCmdState cmdState;
    // Factor from the program's angle unit to radians; each parser has its own.
    double CurrentDim2Rad = 0.0;
    double lastF = 1000.0;

    // Job reader counters and block size, progress of the parse (0 to 1).
    int readIndex = 0;
    int blockEnd = 0;
    int blockSize = 2048;
    int sourceMode = 6;
    double parseProgress = 0.0;

private:
    void setAngleUnit();

    QObject *m_owner;
};
