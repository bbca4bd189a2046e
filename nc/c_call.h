#pragma once

#include <nc/ccmdnode.h>

// "CALL": calls the popped N number.
class C_Call : public CCmdNode
{
public:
    C_Call(const char *name_, int priority_);

    int Exec(CProgram *program) override;
};
