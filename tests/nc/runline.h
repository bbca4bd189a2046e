#pragma once

#include <nc/ccmdstring.h>
#include <nc/cprogram.h>

#include <QString>

// One macro line on the parser as the line loop runs it: the block and the next-line mode are
// cleared first, and the block holds the line's words afterwards. Returns -1 when the line
// went through, else the result code it stopped with; `target` gets the line's jump or call
// target.
inline int runLine(CProgram &parser, const QString &line, int *target = nullptr)
{
    parser.cmd.clear();
    parser.nextCadrMode = 0;
    try {
        CCmdString expression(&line);
        const int result = expression.Exec(&parser);
        if (target)
            *target = result;
        return -1;
    } catch (int code) {
        return code;
    }
}
