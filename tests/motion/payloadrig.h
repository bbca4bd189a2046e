#pragma once

#include "encoderrig.h"

#include <support/bytes.h>

#include <QByteArray>
#include <QVector>
#include <initializer_list>

// The bytes of a node's data as far as its dataLen reaches.
inline QByteArray dataOf(const cmdNodeGTech_t &node)
{
    return QByteArray(reinterpret_cast<const char *>(node.data), qMin(int(node.dataLen), 64));
}

// A modal record of G code `code` (G28.9 as 289) over the axes of `mask`.
inline QCmdRec *makeModal(int code, double value, int srcLine, quint16 mask = 0)
{
    QCmdRec *r = new QCmdRec(QCmdRec::CodeGCode);
    r->techCode = code;
    r->techValue = value;
    r->srcLine = srcLine;
    r->axisMask = mask;
    r->state.absolute = 1;
    return r;
}
