#pragma once

#include <nc/ccmdnode.h>

// "+": pushes the sum of the two operands.
class C_Add : public CCmdNode
{
public:
    C_Add(const char *name_, int priority_);

    int Exec(CProgram *program) override;
};
