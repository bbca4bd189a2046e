#pragma once

#include <QByteArray>

class IntInstr;
class TreeNode;

// One function of a PLC program: its definition node and, once the code generator has run,
// its entry instruction. Belongs to the function table (FunctionTab).
class FunctionDesc
{
public:
    FunctionDesc(const QByteArray &name, TreeNode *node, int line)
        : node(node), name(name), line(line)
    {
    }

    TreeNode *node;             // the definition node
    IntInstr *entry = nullptr;  // first instruction of its code; null before code generation
    QByteArray name;
    int line;                   // the line counter at the end of the definition
    FunctionDesc *next = nullptr;
};
