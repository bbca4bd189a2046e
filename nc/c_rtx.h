#pragma once

#include <nc/ccmdnode.h>

// "RTX": restores the saved return address.
class C_Rtx : public CCmdNode
{
public:
    C_Rtx(const char *name_, int priority_);

    int Exec(CProgram *program) override;
};
