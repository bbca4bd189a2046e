#pragma once

#include <nc/ccmdnode.h>

// "-" (a sign in front of a number is folded into it by the tokeniser).
class C_Sub : public CCmdNode
{
public:
    C_Sub(const char *name_, int priority_);

    int Exec(CProgram *program) override;
};
