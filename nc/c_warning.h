#pragma once

#include <nc/ccmdnode.h>

// "WARNING": counts a warning of the program.
class C_Warning : public CCmdNode
{
public:
    C_Warning(const char *name_, int priority_);

    int Exec(CProgram *program) override;
};
