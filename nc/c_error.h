#pragma once

#include <nc/ccmdnode.h>

// "ERROR": counts an error of the program.
class C_Error : public CCmdNode
{
public:
    C_Error(const char *name_, int priority_);

    int Exec(CProgram *program) override;
};
