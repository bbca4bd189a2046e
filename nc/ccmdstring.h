#pragma once

#include <QString>
#include <QVarLengthArray>

class CNode;
class CProgram;

// Evaluates the macro part of one cleaned NC line on a parser. Plain address words at the
// front (G1X10Y-2.5) go straight into the parser's block; the rest is split into tokens
// against the parser's keyword table, signs are folded into numbers, the tokens are put into
// postfix order by priority and run on the parser's work stack. Made, run once and destroyed
// by the line loop, on the parser's thread.
//
// Faults are thrown as CProgram result codes (plain integers); the nodes made for the
// expression go back to the parser's pool whatever happens.
class CCmdString
{
public:
    explicit CCmdString(const QString *line);
    // A line the caller knows to be in upper case already.
    enum UpperCaseText { UpperCase };
    CCmdString(const QString &upperLine, UpperCaseText);
    ~CCmdString();
    CCmdString(const CCmdString &) = delete;
    CCmdString &operator=(const CCmdString &) = delete;

    // Evaluates the line; returns the result of the last node run (a jump or call target),
    // 0 when nothing ran. A line that leaves values on the work stack stops here with
    // WorkStackNotEmpty, before its block can be interpreted.
    int Exec(CProgram *program);

    // Takes plain address words off the front; true when that consumed the whole text.
    bool SimpleParse(CProgram *program);
    // Turns GOTO into JUMP, or drops it after an IF.
    void CheckGoto();
    // Takes one token off the front of the text.
    void ParseToToken(CProgram *program);
    // Folds a sign into the number that follows it where an operand is expected.
    void CheckNegative();
    // Stops the line (WordWithoutValue) at the first address letter that nothing after it
    // can give a value: the end of the tokens, another letter, a closing bracket, an operator
    // or keyword that takes no operand from the right, or "#" signs without a number.
    void CheckWordValues(CProgram *program) const;
    // Orders the tokens into `program` (postfix).
    void ToRPN();
    void DebugPreProgram() const;
    void DebugProgram() const;

    // Upper-case copy of the line; `m_pos` characters of it are consumed.
    QString text;
    QVarLengthArray<CNode *, 32> tokens;
    QVarLengthArray<CNode *, 32> program;
    // The line had more than blanks after this text (a comment, a quoted text or a tail the
    // filters removed): a letter the text ends with has no value, where a letter at the very end
    // of the line is the word with the value 0.
    bool cutAfterText = false;

private:
    int remaining() const { return text.size() - m_pos; }
    // A number node for the next `length` characters, consumed.
    void appendNumber(CProgram *parser, int length);

    int m_pos = 0;
    bool m_gotoLeft = true;
    CProgram *m_parser = nullptr;
};
