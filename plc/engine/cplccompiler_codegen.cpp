// CPLCCompiler's code generator: the syntax tree into the list of intermediate instructions.
#include "cplccompiler.h"

#include "functiondesc.h"
#include "functiontab.h"
#include "intinstr.h"
#include "symdesc.h"
#include "treenode.h"

#include <vector>

namespace {

// The instructions of one node, in order.
struct PlcCodeRun
{
    // Both pointers are null for an empty run and both are set otherwise. The run doesn't own its
    // instructions; they are chained through `next` and end up in the compiler's list.
    IntInstr *first = nullptr;
    IntInstr *last = nullptr;

    IntInstr *add(IntInstr *instruction)
    {
        if (last)
            last->next = instruction;
        else
            first = instruction;
        last = instruction;
        return instruction;
    }
    IntInstr *add(PlcOpcode opcode, int value = 0, IntInstr *target = nullptr)
    {
        return add(new IntInstr(opcode, value, target));
    }
    void add(const PlcCodeRun &run)
    {
        // Appending an empty run must leave `last` alone; copying its null would lose the tail of
        // the chain.
        if (!run.first)
            return;
        if (last)
            last->next = run.first;
        else
            first = run.first;
        last = run.last;
    }
    // A label: where a jump lands. Its target is the jump that refers to it.
    IntInstr *label(IntInstr *jump)
    {
        IntInstr *l = add(OP_JUMPTARGET, 0, jump);
        // A forward jump is added before its destination exists, so its target stays null until
        // the label is placed here.
        jump->target = l;
        return l;
    }
};

// Turns a tree into one chain of stack-machine instructions by recursion: node() builds the run
// for a node from the runs of its children, and operands come before the instruction that uses
// them. The helpers cover the node shapes that several kinds share.
class PlcCodeGenerator
{
public:
    // Set when the Program node is visited and handed to the compiler, which aims it at main once
    // all code exists.
    IntInstr *startJump = nullptr;

    PlcCodeRun node(const TreeNode *n);

private:
    PlcCodeRun list(const TreeNode *n);
    PlcCodeRun binary(const TreeNode *n, PlcOpcode opcode, bool rightFirst);
    PlcCodeRun unary(const TreeNode *n, PlcOpcode opcode);
    PlcCodeRun compound(const TreeNode *n, PlcOpcode opcode);
    static PlcCodeRun constant(int value);
};

PlcCodeRun PlcCodeGenerator::list(const TreeNode *n)
{
    // A statement list leans left, one node per statement: walk it without recursion.
    std::vector<const TreeNode *> items;
    while (n->kind == TreeNode::StatementList) {
        items.push_back(n->child[1]);
        n = n->child[0];
    }
    PlcCodeRun run = node(n);
    // The walk down collects the statements last to first. For a; b; c it gathers c, then b, and
    // stops at a, so a is generated first and the rest in reverse order of collection.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        run.add(node(*it));
    return run;
}

PlcCodeRun PlcCodeGenerator::binary(const TreeNode *n, PlcOpcode opcode, bool rightFirst)
{
    // The operand generated last ends on top of the stack. With rightFirst, a - b becomes: code of
    // b, code of a, SUB.
    PlcCodeRun run = node(n->child[rightFirst ? 1 : 0]);
    run.add(node(n->child[rightFirst ? 0 : 1]));
    run.add(opcode);
    return run;
}

PlcCodeRun PlcCodeGenerator::unary(const TreeNode *n, PlcOpcode opcode)
{
    PlcCodeRun run = node(n->child[0]);
    run.add(opcode);
    return run;
}

PlcCodeRun PlcCodeGenerator::compound(const TreeNode *n, PlcOpcode opcode)
{
    PlcCodeRun run = node(n->child[0]);
    // The variable is read after the expression, which puts it on top of the stack as the left
    // operand. For x -= e this gives e, GET_REG x, SUB, SET_REG x, the same operand order that
    // binary() makes for Sub and Div with rightFirst.
    run.add(OP_GET_REG, n->symbol->reg);
    run.add(opcode);
    run.add(OP_SET_REG, n->symbol->reg);
    return run;
}

PlcCodeRun PlcCodeGenerator::constant(int value)
{
    PlcCodeRun run;
    // Picks the shortest push that holds the value: 200 takes PUSH8, 300 takes PUSH16. Negative
    // values match none of the ranges and take PUSH32, so -1 is stored in all four bytes.
    if (value == 0)
        run.add(OP_PUSH0);
    else if (value == 1)
        run.add(OP_PUSH1);
    else if (value >= 2 && value <= 255)
        run.add(OP_PUSH8, value);
    else if (value >= 256 && value <= 65535)
        run.add(OP_PUSH16, value);
    else
        run.add(OP_PUSH32, value);
    return run;
}

PlcCodeRun PlcCodeGenerator::node(const TreeNode *n)
{
    PlcCodeRun run;
    switch (n->kind) {
    case TreeNode::Program:
        // Comes first in the program because execution has to get past the function bodies to
        // main. It has no target yet.
        startJump = run.add(OP_JUMP);
        run.add(node(n->child[0]));
        break;
    case TreeNode::StatementList:
        return list(n);
    case TreeNode::EmptyStatement:
        // The placeholder gives the statement a first instruction that a loop or a function entry
        // can refer to. CompilePrg() removes it before layout and moves such references to the
        // instruction after it.
        run.add(OP_NOP);
        break;
    case TreeNode::ExpressionStatement:
        // The value stays on the data stack.
        return node(n->child[0]);
    case TreeNode::FunctionDefinition:
        run = node(n->child[0]);
        if (n->function->name != "main")
            run.add(OP_RET);
        // Calls generated later, and the leading jump in the case of main, take their target from
        // this entry. It has to follow the body's code, since the first instruction is unknown
        // before that.
        n->function->entry = run.first;
        break;
    case TreeNode::FunctionCall:
        // Calls reach only functions defined earlier, whose code exists.
        run.add(OP_CALL, 0, functionsTab.FindCodeRef(n->child[0]));
        ++_PLCFunctionCounter;
        break;
    // Layout: condition, IF_NOT to the label, body, label.
    case TreeNode::IfThen: {
        run = node(n->child[0]);
        IntInstr *skip = run.add(OP_IF_NOT);
        run.add(node(n->child[1]));
        run.label(skip);
        break;
    }
    // Layout: condition, IF_NOT to the else label, first branch, JUMP to the end label, else
    // label, second branch, end label. The JUMP keeps the first branch from running on into the
    // second.
    case TreeNode::IfThenElse: {
        run = node(n->child[0]);
        IntInstr *toElse = run.add(OP_IF_NOT);
        run.add(node(n->child[1]));
        IntInstr *toEnd = run.add(OP_JUMP);
        run.label(toElse);
        run.add(node(n->child[2]));
        run.label(toEnd);
        break;
    }
    case TreeNode::DoWhile: {
        run = node(n->child[0]);
        // Taken before the condition is appended. The loop refers backwards to an instruction that
        // already exists, so it needs no label.
        IntInstr *body = run.first;
        run.add(node(n->child[1]));
        run.add(OP_WAIT, 0, body);
        break;
    }
    case TreeNode::Assign:
        // The expression is computed before the register is written, so x = x + 1 still reads the
        // old x.
        run = node(n->child[0]);
        run.add(OP_SET_REG, n->symbol->reg);
        break;
    case TreeNode::Increment:
        run.add(OP_UINC_REG, n->symbol->reg);
        break;
    case TreeNode::Decrement:
        run.add(OP_UDEC_REG, n->symbol->reg);
        break;
    case TreeNode::MulAssign: return compound(n, OP_MUL);
    case TreeNode::DivAssign: return compound(n, OP_DIV);
    case TreeNode::AddAssign: return compound(n, OP_ADD);
    case TreeNode::SubAssign: return compound(n, OP_SUB);
    case TreeNode::VariableRead:
        run.add(OP_GET_REG, n->symbol->reg);
        break;
    case TreeNode::Constant:
        return constant(n->constant);
    case TreeNode::PortRead: return unary(n, OP_PORTGET);
    case TreeNode::PortSet: return unary(n, OP_PORTSET);
    case TreeNode::PortClear: return unary(n, OP_PORTCLR);
    case TreeNode::ReadByNumber: return unary(n, OP_VARGET);
    case TreeNode::Exit: return unary(n, OP_EXIT);
    case TreeNode::WriteByNumber: return binary(n, OP_VARSET, false);
    case TreeNode::G0MoveA:
    case TreeNode::G0MoveI:
        // The three arguments are pushed in source order, leaving the third on top of the stack.
        run = node(n->child[0]);
        run.add(node(n->child[1]));
        run.add(node(n->child[2]));
        run.add(n->kind == TreeNode::G0MoveA ? OP_G0MOVEA : OP_G0MOVEI);
        break;
    case TreeNode::Eq: return binary(n, OP_EQ, false);
    case TreeNode::Ne: return binary(n, OP_NE, false);
    case TreeNode::Lt: return binary(n, OP_LT, false);
    case TreeNode::Gt: return binary(n, OP_GT, false);
    case TreeNode::Le: return binary(n, OP_LE, false);
    case TreeNode::Ge: return binary(n, OP_GE, false);
    case TreeNode::Mul: return binary(n, OP_MUL, false);
    case TreeNode::Add: return binary(n, OP_ADD, false);
    case TreeNode::And: return binary(n, OP_AND, false);
    case TreeNode::Or: return binary(n, OP_OR, false);
    case TreeNode::Xor: return binary(n, OP_XOR, false);
    // The machine takes the left operand from the top of the stack for these.
    case TreeNode::Sub: return binary(n, OP_SUB, true);
    case TreeNode::Div: return binary(n, OP_DIV, true);
    case TreeNode::Shr: return binary(n, OP_SHR, true);
    case TreeNode::Shl: return binary(n, OP_SHL, true);
    }
    return run;
}

} // namespace

void CPLCCompiler::generate()
{
    IntInstr::clear(m_instructions);
    m_instructions = nullptr;
    m_startJump = nullptr;
    if (!SyntaxTree) {
        CompilatorMessages << QStringLiteral("No tree!");
        // Without a tree the list is a single NOP, and there is no leading jump to aim.
        m_instructions = new IntInstr(OP_NOP);
        return;
    }
    PlcCodeGenerator generator;
    // The head is enough to keep, as the remaining instructions hang on it through `next`. From
    // here on the compiler owns them.
    m_instructions = generator.node(SyntaxTree).first;
    m_startJump = generator.startJump;
}
