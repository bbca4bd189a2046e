#pragma once

#include <QtGlobal>

// One power pair of a raster laser line: the power byte and how many steps it lasts (at most
// 255 once long runs are split).
struct CDataLine {
    quint8 power = 0;
    qint32 steps = 0;
};

// Two plain fields: a list of them holds them in place, one allocation per growth.
Q_DECLARE_TYPEINFO(CDataLine, Q_PRIMITIVE_TYPE);
