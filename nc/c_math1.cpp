/*
 * Resolves the function name to a code at construction, then replaces the top stack value with the
 * function's result. CurrentDim2Rad is read on each run, so a node follows a change of angle unit.
 */
#include <nc/c_math1.h>
#include <nc/cprogram.h>

#include <cmath>
#include <cstring>

static int functionOf(const char *name)
{
    // The order must match C_Math1::Function, because the array position is the stored code; a
    // name not found here becomes Abs.
    static const char *const names[] = {"ROUND", "INT",  "FUP", "FIX", "ASIN", "ACOS",
                                        "ATAN",  "SQRT", "SIN", "COS", "TAN",  "EXP",
                                        "LOG",   "ABS",  "INV", "LN"};
    for (int i = 0; i < int(sizeof(names) / sizeof(names[0])); ++i)
        if (std::strcmp(names[i], name) == 0)
            return i;
    return C_Math1::Abs;
}

C_Math1::C_Math1(const char *name_, int priority_)
    : CCmdNode(name_, priority_), function(functionOf(name_))
{
}

int C_Math1::Exec(CProgram *program)
{
    const double x = PopVar(program).value;
    const double k = program->CurrentDim2Rad;
    double r = 0.0;
    switch (function) {
    case Round:
        // Halves away from zero; std::round keeps values beyond the 32-bit range exact.
        r = std::round(x);
        break;
    case Int:
    case Fix:
        r = std::trunc(x);
        break;
    // Rounds away from zero: 2.1 gives 3, -2.1 gives -3. A value within 1e-9 of its truncation
    // takes that instead, so 3.0000000001 gives 3.
    case Fup: {
        const double t = std::trunc(x);
        if (std::fabs(x - t) < 1e-9)
            r = t;
        else
            r = x > 0 ? t + 1 : t - 1;
        break;
    }
    case Asin:
        r = std::asin(x) / k;
        break;
    case Acos:
        r = std::acos(x) / k;
        break;
    case Atan:
        r = std::atan(x) / k;
        break;
    case Sqrt:
        r = std::sqrt(x);
        break;
    case Sin:
        r = std::sin(x * k);
        break;
    case Cos:
        r = std::cos(x * k);
        break;
    case Tan:
        r = std::tan(x * k);
        break;
    case Exp:
        r = std::exp(x);
        break;
    case Log:
        r = std::log10(x);
        break;
    case Inv:
        // Involute, tan(a) - a in radians, converted back to the angle unit.
        r = (std::tan(x * k) - x * k) / k;
        break;
    case Ln:
        r = std::log(x);
        break;
    default:
        r = std::fabs(x);
        break;
    }
    program->pushWork(r, -1);
    return 0;
}
