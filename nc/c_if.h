#pragma once

#include <nc/ccmdnode.h>

// "IF": jumps to the popped target when the condition below it exceeds 0.5.
class C_If : public CCmdNode
{
public:
    C_If(const char *name_, int priority_);

    int Exec(CProgram *program) override;
};
