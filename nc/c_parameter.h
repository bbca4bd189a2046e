#pragma once

#include <nc/ccmdnode.h>

// "#": pushes the numbered variable whose number it pops.
class C_Parameter : public CCmdNode
{
public:
    C_Parameter(const char *name_, int priority_);

    int Exec(CProgram *program) override;
};
