#include <nc/c_gparam.h>
#include <nc/cprogram.h>

C_GParam::C_GParam(const char *name_, int priority_) : CCmdNode(name_, priority_)
{
    owned = 1;
}

void C_GParam::setLetter(const QString &letterName)
{
    name = letterName;
    nameLength = name.size();
}

int C_GParam::Exec(CProgram *program)
{
    const Var_t v = PopVar(program);
    const char letter = name.isEmpty() ? 0 : name.at(0).toLatin1();
    if (letter == '@') {
        program->cmd.SetVar('\\', v.value);
    } else if (letter == 'F' && v.index >= 0) {
        // A feed read straight from variable n: the block interpretation reads the feed from
        // that variable when the move runs.
        program->cmd.SetVar('F', -100000000.0 - v.index);
    } else {
        program->cmd.SetVar(letter, v.value);
    }
    return 0;
}
