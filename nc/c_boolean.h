#pragma once

#include <nc/ccmdnode.h>

// EQ, NE, LT, GT, LE, GE: 1.0 when the comparison holds, else 0.0. Equality within 1e-9.
class C_Boolean : public CCmdNode
{
public:
    C_Boolean(const char *name_, int priority_);

    int Exec(CProgram *program) override;

    // 0 EQ, 1 NE, 2 LT, 3 GT, 4 LE, 5 GE.
    int comparison;
};
