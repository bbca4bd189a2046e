#pragma once

#include <vector>

class FunctionDesc;
class SymDesc;

// One node of a PLC program's syntax tree. The parser makes every node through make(), which
// registers it in to_delete: the tree shares nodes (a call points at the definition node of the
// function it calls), so nodes are freed once, from that list, when the compilation ends.
class TreeNode
{
public:
    enum Kind {
        Program,
        StatementList,
        EmptyStatement,
        ExpressionStatement,
        DoWhile,
        PortRead,
        PortSet,
        PortClear,
        IfThen,
        IfThenElse,
        Assign,
        VariableRead,
        Constant,
        Exit,
        ReadByNumber,
        WriteByNumber,
        Eq,
        Ne,
        Lt,
        Gt,
        Le,
        Ge,
        Mul,
        Div,
        Add,
        Sub,
        Shr,
        Shl,
        And,
        Or,
        Xor,
        Increment,
        Decrement,
        MulAssign,
        DivAssign,
        AddAssign,
        SubAssign,
        G0MoveA,
        G0MoveI,
        FunctionDefinition,
        FunctionCall,
    };

    // A new node, registered in to_delete.
    static TreeNode *make(Kind kind, TreeNode *c0 = nullptr, TreeNode *c1 = nullptr,
                          TreeNode *c2 = nullptr);
    // Frees every registered node.
    static void freeAll();

    Kind kind;
    SymDesc *symbol = nullptr;          // the variable of a variable node
    FunctionDesc *function = nullptr;   // the descriptor of a function definition
    int constant = 0;
    TreeNode *child[3] = {nullptr, nullptr, nullptr};

private:
    explicit TreeNode(Kind kind) : kind(kind) {}
};

// Every node of the current compilation, each once.
extern std::vector<TreeNode *> to_delete;
