/*
 * Pushes left minus right with index -1, as a difference names no variable.
 */
#include <nc/c_sub.h>
#include <nc/cprogram.h>

C_Sub::C_Sub(const char *name_, int priority_) : CCmdNode(name_, priority_) {}

int C_Sub::Exec(CProgram *program)
{
    Pop2Vars(program);
    program->pushWork(left.value - right.value, -1);
    return 0;
}
