#pragma once

#include <nc/ccmdnode.h>

// A function of one argument: ROUND, INT, FUP, FIX, ASIN, ACOS, ATAN, SQRT, SIN, COS, TAN,
// EXP, LOG, ABS, INV, LN. Angles are in the program's angle unit (the parser's
// CurrentDim2Rad turns them into radians). A result that is not finite (SQRT or LN of a
// negative number, ASIN of 2) stops the line.
class C_Math1 : public CCmdNode
{
public:
    enum Function {
        Round,
        Int,
        Fup,
        Fix,
        Asin,
        Acos,
        Atan,
        Sqrt,
        Sin,
        Cos,
        Tan,
        Exp,
        Log,
        Abs,
        Inv,
        Ln
    };

    explicit C_Math1(const char *name_, int priority_ = 5);

    int Exec(CProgram *program) override;

    int function;
};
