#pragma once

#include <core/qcmdrec.h>

#include <cmath>

// M02 and M30: processing stops after them.
inline bool isProgramEnd(const QCmdRec *rec)
{
    if (rec->code != QCmdRec::CodeTechnology)
        return false;
    const long code = std::lround(rec->techCode);
    return code == 2002 || code == 2030;
}
