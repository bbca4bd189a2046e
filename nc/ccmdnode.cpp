/*
 * Gives operator nodes their priority for ToRPN and moves operands from the parser's work stack
 * into their slots.
 */
#include <nc/ccmdnode.h>
#include <nc/cprogram.h>

#include <QDebug>

CCmdNode::CCmdNode(const char *name_, int priority_)
    : CNode(name_), priority(priority_), left{0.0, -1}, right{0.0, -1}
{
    kind = Operator;
    // Keeps ~CCmdString from releasing shared keyword nodes to the pool; C_GParam sets it to 1.
    owned = 0;
}

int CCmdNode::Exec(CProgram *)
{
    qWarning("CCmdNode::Exec: operator base ran for %s", qPrintable(name));
    return 0;
}

void CCmdNode::Print() const
{
    qWarning("cmd: %s  NodeType= %d", qPrintable(name), kind);
}

int CCmdNode::GetPriority() const
{
    return priority;
}

Var_t CCmdNode::PopVar(CProgram *program)
{
    if (program->workStack.isEmpty())
        throw int(CProgram::WorkStackUnderflow);
    return program->workStack.pop();
}

void CCmdNode::Pop2Vars(CProgram *program)
{
    // The right operand was pushed last, so it comes off first: 7 - 2 pops 2, then 7.
    right = PopVar(program);
    left = PopVar(program);
}

void CCmdNode::DebugStack(CProgram *program) const
{
    qDebug("Stack Debug");
    for (const Var_t &v : program->workStack)
        qDebug() << v.value << v.index;
    qDebug("EndStack");
}
