/*
 * Its kind makes ToRPN stack it as a barrier, then drop it.
 */
#include <nc/c_lbracket.h>
#include <nc/cprogram.h>

C_LBracket::C_LBracket(const char *name_, int priority_) : CCmdNode(name_, priority_)
{
    kind = OpenBracket;
}

int C_LBracket::Exec(CProgram *program)
{
    Q_UNUSED(program);
    return 0;
}
