#pragma once

#include <nc/cnode.h>
#include <nc/var_t.h>

// An operator, function, keyword or address letter of a macro expression. The operand slots
// hold the operands of the node's latest execution only: one keyword node serves every
// occurrence of its keyword.
class CCmdNode : public CNode
{
public:
    CCmdNode(const char *name_, int priority_);

    int Exec(CProgram *program) override;
    void Print() const override;
    int GetPriority() const override;

    // The top of the work stack, removed; an empty stack throws WorkStackUnderflow.
    Var_t PopVar(CProgram *program);
    // Right operand from the top, left operand from the entry below it.
    void Pop2Vars(CProgram *program);
    void DebugStack(CProgram *program) const;

    int priority;
    Var_t left;
    Var_t right;
};
