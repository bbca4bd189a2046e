#pragma once

#include <nc/ccmdnode.h>

// "=": stores the right operand into the variable the left operand was read from.
class C_Set : public CCmdNode
{
public:
    C_Set(const char *name_, int priority_);

    int Exec(CProgram *program) override;
};
