// Fuzz target: arbitrary bytes as the lines of a PLC program (split at newlines, each byte a
// Latin-1 character) through the compiler's scanner and parser. A parse gives at most one
// message, counts exactly the errors it reports, and builds a tree only when it reports none.
#include "fuzzsupport.h"

#include <plc/engine/cplccompiler.h>

#include <QStringList>

static constexpr size_t PlcSourceMaxBytes = 64 * 1024;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    zelFuzzStart();
    if (size > PlcSourceMaxBytes)
        return 0;
    const QStringList lines = QString::fromLatin1(zelFuzzBytes(data, size)).split(QLatin1Char('\n'));

    static CPLCCompiler compiler;
    const PlcParseResult r = compiler.ParseLines(lines);
    if (r.messages.size() > 1)
        zelFuzzFail("more than one message", r.messages.join(QLatin1Char('|')));
    if (r.errors != r.messages.size())
        zelFuzzFail("error count differs from the messages", QString::number(r.errors));
    if ((r.tree != nullptr) != (r.errors == 0))
        zelFuzzFail("a tree with errors or none without", QString::number(r.errors));
    compiler.ClearAll();
    return 0;
}
