#pragma once

#include <nc/ccmdnode.h>

// "DEBUG": writes the popped value with the line to the debug log.
class C_Debug : public CCmdNode
{
public:
    C_Debug(const char *name_, int priority_);

    int Exec(CProgram *program) override;
};
