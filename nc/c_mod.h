#pragma once

#include <nc/ccmdnode.h>

// "MOD": the integer quotient of the operands rounded half away from zero, truncated toward zero
// (7 MOD 2 is 3: programs for this control rely on it).
class C_Mod : public CCmdNode
{
public:
    C_Mod(const char *name_, int priority_);

    int Exec(CProgram *program) override;
};
