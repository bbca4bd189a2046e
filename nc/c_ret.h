#pragma once

#include <nc/ccmdnode.h>

// "RET": returns from a call.
class C_Ret : public CCmdNode
{
public:
    C_Ret(const char *name_, int priority_);

    int Exec(CProgram *program) override;
};
