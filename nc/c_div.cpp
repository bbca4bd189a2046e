/*
 * Pushes left over right with index -1, as a quotient names no variable.
 */
#include <nc/c_div.h>
#include <nc/cprogram.h>

C_Div::C_Div(const char *name_, int priority_) : CCmdNode(name_, priority_) {}

int C_Div::Exec(CProgram *program)
{
    Pop2Vars(program);
    program->pushWork(left.value / right.value, -1);
    return 0;
}
