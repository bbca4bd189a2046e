#pragma once

#include <motion/cmd2core_t.h>

#include <QByteArray>
#include <QtGlobal>

// A copy of one core record (to the coordinator or from FromCore): type, code, length and the
// data bytes its length covers.
struct CoreRecord {
    int type = 0;
    int code = 0;
    int length = 0;
    QByteArray data;

    static CoreRecord of(const cmd2core_t &r)
    {
        // The length counts the type and the code in front of the data.
        const int dataBytes = qBound(0, r.length - 4, int(cmd2core_t::DataSize));
        return CoreRecord{r.type, r.num, r.length,
                          QByteArray(reinterpret_cast<const char *>(r.data), dataBytes)};
    }
};
