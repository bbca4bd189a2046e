/*
 * Compares two popped operands and pushes 1.0 or 0.0, which C_If tests against 0.5.
 */
#include <nc/c_boolean.h>
#include <nc/cprogram.h>

#include <QByteArray>
#include <cmath>

// Each name starts at an even offset, so halving gives the code: GT is found at 6, giving 3. An
// unlisted name gives -1 / 2, which is 0.
C_Boolean::C_Boolean(const char *name_, int priority_)
    : CCmdNode(name_, priority_), comparison(int(QByteArray("EQNELTGTLEGE").indexOf(name_)) / 2)
{
}

int C_Boolean::Exec(CProgram *program)
{
    Pop2Vars(program);
    const double l = left.value, r = right.value;
    bool holds = false;
    switch (comparison) {
    case 0:
        holds = std::fabs(l - r) < 1e-9;
        break;
    case 1:
        holds = std::fabs(l - r) > 1e-9;
        break;
    case 2:
        holds = l < r;
        break;
    case 3:
        holds = l > r;
        break;
    case 4:
        holds = l <= r;
        break;
    default:
        holds = l >= r;
        break;
    }
    program->pushWork(holds ? 1.0 : 0.0, -1);
    return 0;
}
