#include <motion/zelinterpreter.h>

#include <core/qcmdrec.h>
#include <motion/cmd2core_t.h>
#include <motion/cmdnodegtech_t.h>
#include <motion/ctfifo.h>
#include <nc/kprgstate.h>

#include <QDebug>

// One node per record, its header alone: the record's numbers, code and program state.
void ZelInterpreter::prepare4core(QCmdRec *record, int &nodeNumber)
{
    if (!record)
        return;
    cmdNodeHeader_t header{};
    header.numNC = record->numNC;
    header.srcLine = record->srcLine;
    header.nodeNumber = nodeNumber;
    header.nodeCode = quint16(record->code);
    header.prgState = record->state.prgState;
    ToCompiler.append(cmd2core_t::newRawNode(&header, int(sizeof header)), true);
    lastNumNC = record->numNC;
}

void ZelInterpreter::sendM02(bool check)
{
    // A job run that encoded its whole work list has nothing left to end.
    if (check && workList.isEmpty())
        return;
    cmdNodeGTech_t node{};
    node.setEndOfProgram(lastNumNC, nodeCount);
    ToCompiler.append(cmd2core_t::newRawNode(&node, int(sizeof node)), true);
}
