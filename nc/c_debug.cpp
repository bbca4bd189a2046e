/*
 * Pops one value and logs it with the line's index and text; nothing is pushed back, so the value
 * is consumed.
 */
#include <nc/c_debug.h>
#include <nc/cprogram.h>

#include <QDebug>

C_Debug::C_Debug(const char *name_, int priority_) : CCmdNode(name_, priority_) {}

int C_Debug::Exec(CProgram *program)
{
    const Var_t v = PopVar(program);
    qWarning() << program << program->lineIndex << "//"
               << (program->currentLine ? *program->currentLine : QString())
               << "// gcode debug:" << v.value;
    return 0;
}
