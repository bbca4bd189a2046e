/*
 * Pushes the truncated quotient from integerQuotient, which C_Rem also uses: -7 MOD 2 is -3.
 */
#include <nc/c_mod.h>
#include <nc/cprogram.h>

C_Mod::C_Mod(const char *name_, int priority_) : CCmdNode(name_, priority_) {}

int C_Mod::Exec(CProgram *program)
{
    Pop2Vars(program);
    program->pushWork(program->integerQuotient(left.value, right.value), -1);
    return 0;
}
