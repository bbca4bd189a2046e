#pragma once

#include <nc/cnode.h>

// A number literal of a macro expression: pushes its value.
class CVariable : public CNode
{
public:
    explicit CVariable(double value_);

    void SetValue(const CVariable *other);
    void SetValue(double value_);

    int Exec(CProgram *program) override;
    void Print() const override;
    void invert() override;

    double value;
};
