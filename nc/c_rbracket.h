#pragma once

#include <nc/ccmdnode.h>

// "]": orders the expression; does nothing when run.
class C_RBracket : public CCmdNode
{
public:
    C_RBracket(const char *name_, int priority_);

    int Exec(CProgram *program) override;
};
