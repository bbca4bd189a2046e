/*
 * Pushes left times right with index -1, as a product names no variable.
 */
#include <nc/c_mul.h>
#include <nc/cprogram.h>

C_Mul::C_Mul(const char *name_, int priority_) : CCmdNode(name_, priority_) {}

int C_Mul::Exec(CProgram *program)
{
    Pop2Vars(program);
    program->pushWork(left.value * right.value, -1);
    return 0;
}
