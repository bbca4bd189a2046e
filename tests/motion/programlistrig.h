#pragma once

#include "compilerig.h"

#include <motion/clinex.h>
#include <motion/cmd2core_t.h>
#include <motion/cprivod.h>
#include <motion/cprogramlist.h>
#include <motion/ctfifo.h>

#include <QList>
#include <cstring>

// The block list and what it talks to, empty at the start and the end of a test: no blocks, no
// records on FromCore, nothing sent, no lead time.
class ListRig : public BlockRig
{
public:
    ListRig() { reset(); }
    ~ListRig() { reset(); }

    // The codes of the records on FromCore, oldest first; the records are taken.
    static QList<int> takeCoreCodes()
    {
        QList<int> codes;
        while (cmd2core_t *record = FromCore.takeFirst()) {
            codes.append(record->num);
            delete record;
        }
        return codes;
    }

private:
    static void reset()
    {
        ProgramList.clearAll(true);
        FromCore.clear();
        ToCompiler.clear();
        sendn = 0;
        ProgramList.holdBack = 0;
        ProgramList.compiling = false;
    }
};

// With the rig's 2^-10 s step period and 1024 steps per unit: a line along X from `fromX` of
// `steps` steps at one unit per second (one step per step).
inline cmdNodeComplex_t lineNode(double fromX, int steps, quint16 code = NodeLine)
{
    cmdNodeComplex_t node = motionNode(code, 0, (steps - 1) / 1024.0);
    node.setEntry(0, PLpointSingle_t{fromX + steps / 1024.0, 1.0, 1.0, 0.0});
    return node;
}

// The line of lineNode, compiled from `fromX`, as the compiler hands it to the block list.
inline CLineX *compiledLine(double fromX, int steps)
{
    cmdNodeComplex_t node = lineNode(fromX, steps);
    CLineX *line = new CLineX(&node);
    const CFC start = point({fromX}, {1.0});
    const CFC end = point({fromX + steps / 1024.0}, {1.0});
    line->initPrivodRec(&start, nullptr, &end);
    line->Compile();
    return line;
}

// A block's bytes in the list, read as T; a zero T when there is no such block.
template <class T> T blockBytes(int number)
{
    T bytes{};
    unsigned char *buffer = nullptr;
    if (ProgramList.GetSendCadrBuffer(number, &buffer) && buffer)
        std::memcpy(&bytes, buffer, qMin(sizeof bytes, size_t(buffer[1])));
    return bytes;
}

inline int blockType(int number)
{
    unsigned char *buffer = nullptr;
    return ProgramList.GetSendCadrBuffer(number, &buffer) && buffer ? buffer[2] : -1;
}
