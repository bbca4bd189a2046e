#include <nc/cprogram.h>

// Until the ESSI reader exists no ESSI line gives a record.
QCmdRec *CProgram::iso2cmd(QString line, int &index)
{
    Q_UNUSED(line);
    Q_UNUSED(index);
    return nullptr;
}
