/*
 * Creates symbols, each taking its register number from one shared counter that is not reset here.
 */
#include "symdesc.h"

int SymDesc::current_reg = 0;

SymDesc::SymDesc(const QByteArray &name, int line) : name(name), line(line), reg(current_reg++) {}

// Pads to two digits without cutting: 5 gives "var05", 100 gives "var100".
SymDesc::SymDesc(int number, int line)
    : name(QByteArray("var") + QByteArray::number(number).rightJustified(2, '0')),
      line(line),
      reg(current_reg++)
{
}
