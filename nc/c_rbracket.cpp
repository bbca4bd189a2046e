/*
 * Its kind makes ToRPN unstack operators back to the matching open bracket.
 */
#include <nc/c_rbracket.h>
#include <nc/cprogram.h>

C_RBracket::C_RBracket(const char *name_, int priority_) : CCmdNode(name_, priority_)
{
    kind = CloseBracket;
}

int C_RBracket::Exec(CProgram *program)
{
    Q_UNUSED(program);
    return 0;
}
