#pragma once

#include <nc/ccmdnode.h>

// "/": floating-point division; a zero divisor stops the line (not a finite value).
class C_Div : public CCmdNode
{
public:
    C_Div(const char *name_, int priority_);

    int Exec(CProgram *program) override;
};
