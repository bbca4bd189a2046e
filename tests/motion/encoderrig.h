#pragma once

#include "interpreterrig.h"

#include <motion/cmdnodecomplex_t.h>
#include <motion/cmdnodegtech_t.h>
#include <motion/cmdnodetech_t.h>
#include <nc/kprgstate.h>

#include <QByteArray>
#include <QVector>
#include <cstring>

// One node as the compiler finds it on ToCompiler: the node's own bytes.
struct QueuedNode {
    QByteArray bytes;

    int size() const { return bytes.size(); }
    cmdNodeHeader_t header() const
    {
        cmdNodeHeader_t h{};
        std::memcpy(&h, bytes.constData(), sizeof h);
        return h;
    }
    cmdNodeComplex_t motion() const
    {
        cmdNodeComplex_t n{};
        std::memcpy(&n, bytes.constData(), size_t(qMin(bytes.size(), int(sizeof n))));
        return n;
    }
    cmdNodeGTech_t gtech() const
    {
        cmdNodeGTech_t n{};
        std::memcpy(&n, bytes.constData(), size_t(qMin(bytes.size(), int(sizeof n))));
        return n;
    }
    cmdNodeTech_t tech() const
    {
        cmdNodeTech_t n{};
        std::memcpy(&n, bytes.constData(), size_t(qMin(bytes.size(), int(sizeof n))));
        return n;
    }
    // The int32 values of a 103-byte node's data.
    QVector<qint32> ints() const
    {
        const cmdNodeGTech_t n = gtech();
        QVector<qint32> out(n.dataLen / 4);
        std::memcpy(out.data(), n.data, size_t(out.size()) * 4);
        return out;
    }
};

// Takes the node records off ToCompiler, oldest first; other records are dropped.
inline QVector<QueuedNode> takeNodes()
{
    QVector<QueuedNode> out;
    while (cmd2core_t *r = ToCompiler.takeFirst()) {
        if (r->num == C_node)
            out.append(
                QueuedNode{QByteArray(reinterpret_cast<const char *>(r->data), r->length - 4)});
        delete r;
    }
    return out;
}

// A record with a program state loaded from the core object's G-variables.
inline QCmdRec *withState(QCmdRec *record)
{
    record->state.prgState = KSnapshotRef<KPrgState>(new KPrgState());
    return record;
}

// The encoder's world: the recording core object with 1000 steps per unit on the linear
// axes, and an interpreter whose modal snapshot matches the G-variables, so that only what a
// test changes goes out.
class EncoderRig : public InterpreterRig
{
public:
    EncoderRig()
    {
        for (int axis = 0; axis < 3; ++axis)
            core.variables[5530 + axis] = 1000;
        interpreter->initModal(nullptr);
    }
    ZelInterpreter &encoder() { return *interpreter; }
    // Encodes `record` as a node of a run under way (node number 1) and deletes it.
    QVector<QueuedNode> encode(QCmdRec *record, int nodeNumber = 1)
    {
        interpreter->prepare4core(record, nodeNumber);
        delete record;
        return takeNodes();
    }
};
