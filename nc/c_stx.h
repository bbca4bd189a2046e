#pragma once

#include <nc/ccmdnode.h>

// "STX": saves the top return address.
class C_Stx : public CCmdNode
{
public:
    C_Stx(const char *name_, int priority_);

    int Exec(CProgram *program) override;
};
