#pragma once

#include <QByteArray>

// Kinds of symbol the compiler knows; programs create only plain variables.
enum SymType {
    SYM_VARIABLE = 0,
};

// One variable of a PLC program: a name that names a register. Symbols belong to the symbol
// table of the compilation that made them (SymTab); GUI thread only, one compilation at a time.
class SymDesc
{
public:
    // The next free register; every new symbol takes it and counts it up.
    static int current_reg;

    // A variable of that name (names are kept whole, however long).
    SymDesc(const QByteArray &name, int line);
    // The numbered reserved variable "var%02d".
    SymDesc(int number, int line);

    QByteArray name;
    SymType type = SYM_VARIABLE;
    int line = 0;  // line of the first appearance, counted from 0
    int reg = 0;   // register number
    SymDesc *next = nullptr;
};
