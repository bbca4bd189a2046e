#include <core/qcmdrec.h>
#include <nc/cprogram.h>

// A G10 L80 record without the side effects of particular variable numbers on the parse, which
// come with the block interpreter.
QCmdRec *CProgram::addG10L80(int n, double v)
{
    QCmdRec *record = new QCmdRec(QCmdRec::CodeGCode);
    record->techCode = 10;
    record->param1 = 80;
    record->param2 = qint16(n);
    record->paramValue = v;
    record->start = currentPoint;
    record->end = currentPoint;
    record->center = currentPoint;
    record->axisMask = 0x700;
    record->setState(&cmdState);
    return record;
}
