// Fuzz target: the macro language of one NC line alone. The input is the line; the parser
// cleans it and evaluates its macro part (plain address words, variables, expressions, IF,
// GOTO, calls) as the line loop does, without interpreting the block into records. A fault of
// the line stops it with a result code, which the line loop would report.
#include "fuzzsupport.h"

#include <nc/cprogram.h>
#include <support/fakecorebase.h>

#include <QString>

ZEL_FUZZ_TARGET(expression)(const uint8_t *data, size_t size)
{
    // Program lines are rarely longer than a few hundred characters; the tokeniser looks at the
    // rest of the line for every token, so much longer inputs only cost time.
    constexpr size_t MaxInputBytes = 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    FakeCoreBase core;
    core.setMetricModes();
    ScopedCoreObject scope(&core);
    CProgram parser(nullptr);
    parser.initParser(false);

    QString line = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    parser.rawLine = line;
    parser.currentLine = &line;
    parser.cmd.clear();
    parser.nextCadrMode = 0;
    try {
        bool empty = false;
        parser.jumpTarget = parser.ExecuteString(line, empty);
    } catch (int code) {
        // The line loop reports the code and drops what the line left on the work stack.
        parser.printParserError(code);
        parser.workStack.clear();
    }
    parser.currentLine = nullptr;
    return 0;
}
