#pragma once

#include <nc/ccmdnode.h>

// "REM": left - q * right with q the integer quotient of MOD.
class C_Rem : public CCmdNode
{
public:
    C_Rem(const char *name_, int priority_);

    int Exec(CProgram *program) override;
};
