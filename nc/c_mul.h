#pragma once

#include <nc/ccmdnode.h>

// "*": pushes the product of the two operands.
class C_Mul : public CCmdNode
{
public:
    C_Mul(const char *name_, int priority_);

    int Exec(CProgram *program) override;
};
