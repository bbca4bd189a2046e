/*
 * Hands a stored number to the running program through `pushWork`, and lets that number be
 * replaced or negated in place.
 */
#include <nc/cprogram.h>
#include <nc/cvariable.h>

#include <QDebug>

CVariable::CVariable(double value_) : CNode("V"), value(value_)
{
    kind = Value;
    owned = 1;
}

void CVariable::SetValue(const CVariable *other)
{
    value = other->value;
    kind = other->kind;
}

void CVariable::SetValue(double value_)
{
    value = value_;
    // Resets the kind as well, since copying from another node may have changed it.
    kind = Value;
}

int CVariable::Exec(CProgram *program)
{
    program->pushWork(value, -1);
    return 0;
}

void CVariable::Print() const
{
    qDebug() << "Value=" << value;
}

void CVariable::invert()
{
    value = -value;
}
