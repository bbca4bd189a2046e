/*
 * Assigns through the left operand's index, which C_Parameter supplied; nothing is pushed back.
 */
#include <nc/c_set.h>
#include <nc/cprogram.h>

C_Set::C_Set(const char *name_, int priority_) : CCmdNode(name_, priority_) {}

int C_Set::Exec(CProgram *program)
{
    Pop2Vars(program);
    program->assignVariable(left.index, right.value);
    return 0;
}
