// Fuzz target: arbitrary bytes as the lines of a PLC program (split at newlines, each byte a
// Latin-1 character) through the compiler. The parse alone gives at most one message, counts
// exactly the errors it reports, and builds a tree only when it reports none. The whole
// compilation then returns 0, -1 or its error count; a program it compiles fits the code
// buffer and runs for up to eight slices on the virtual machine against a recording host.
#include "fuzzsupport.h"

#include <plc/engine/cplccompiler.h>
#include <plc/engine/vmachine.h>
#include <plc/recordinghost.h>

#include <QStringList>

#include <memory>

static constexpr size_t PlcSourceMaxBytes = 16 * 1024;

ZEL_FUZZ_TARGET(plcsource)(const uint8_t *data, size_t size)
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

    const int result = compiler.CompilePrg(lines);
    if (result < -1 || (result > 0 && result != compiler.getErrors()))
        zelFuzzFail("a result that is no error count", QString::number(result));
    if (result != 0)
        return 0;
    const QByteArray bytes = compiler.GetArray();
    if (bytes.size() > CPLCCompiler::CodeBufferSize)
        zelFuzzFail("a program beyond the code buffer", QString::number(bytes.size()));
    if (bytes.isEmpty())
        return 0;
    // A buffer of exactly the program's size: a read past it is a sanitizer report.
    std::unique_ptr<unsigned char[]> code(new unsigned char[size_t(bytes.size())]);
    std::memcpy(code.get(), bytes.constData(), size_t(bytes.size()));
    RecordingHost host;
    VMachine vm(&host);
    vm.SetNewProgram(code.get(), bytes.size());
    for (int slice = 0; slice < 8 && vm.isRunning(); ++slice) {
        vm.Execute();
        host.calls.clear();
    }
    return 0;
}
