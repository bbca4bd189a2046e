#pragma once

#include <nc/ccmdnode.h>

// "JUMP" (and GOTO): jumps to the popped N number.
class C_Jump : public CCmdNode
{
public:
    C_Jump(const char *name_, int priority_);

    int Exec(CProgram *program) override;
};
