#pragma once

#include <motion/cmd2core_t.h>
#include <motion/cmdnodegtech_t.h>
#include <motion/ctfifo.h>

#include <QString>
#include <QStringList>
#include <cstring>

// The records the interpreter queued for the compiler, taken: "start", "end", and a node as
// its technology code with the values of a G10 L2 node.
inline QStringList takeCompilerRecords()
{
    QStringList out;
    while (cmd2core_t *r = ToCompiler.takeFirst()) {
        if (r->num == C_program_start) {
            out << QStringLiteral("start");
        } else if (r->num == C_program_end) {
            out << QStringLiteral("end");
        } else if (r->num == C_node) {
            cmdNodeGTech_t node{};
            std::memcpy(&node, r->data, qMin(sizeof node, sizeof r->data));
            QStringList text{QString::number(node.techCode)};
            for (int k = 0; k + 4 <= node.dataLen; k += 4) {
                qint32 v;
                std::memcpy(&v, node.data + k, 4);
                text << QString::number(v);
            }
            out << text.join(QLatin1Char(' '));
        } else {
            out << QStringLiteral("record %1").arg(r->num);
        }
        delete r;
    }
    return out;
}
