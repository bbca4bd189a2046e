#pragma once

#include <QString>

class CProgram;

// A node of a macro expression. Keyword nodes belong to the parser's keyword table and are
// shared by every expression that uses the keyword; number and address-letter nodes are made
// for one expression (`owned` 1) and go back to the parser's node pool with it.
class CNode
{
public:
    enum Kind { Value = 0, Operator = 1, OpenBracket = 2, CloseBracket = 3 };

    explicit CNode(const char *name_);
    virtual ~CNode();

    // Runs the node on the parser's work stack; the result is a jump or call target or 0.
    // Throws a CProgram result code.
    virtual int Exec(CProgram *program);
    virtual void Print() const;
    virtual void invert();
    virtual int GetPriority() const;

    QString name;
    int nameLength; // characters the tokeniser consumes for the node
    int kind;
    int owned;
};
