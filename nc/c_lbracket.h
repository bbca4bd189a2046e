#pragma once

#include <nc/ccmdnode.h>

// "[": orders the expression; does nothing when run.
class C_LBracket : public CCmdNode
{
public:
    C_LBracket(const char *name_, int priority_);

    int Exec(CProgram *program) override;
};
