// Fuzz target: a program command of a screen item and the output of the program. The input is
// the command line (its first line, UTF-8) and the program's output (the rest, raw bytes). The
// command must split into parts without blanks except those of the file name, none of them
// empty and none still holding the file name marker; the output must come out without a zero
// byte, without white space at its ends and without two blanks in a row.
#include "fuzzsupport.h"

#include <machine/zelcnc.h>

static const QString FileName = QStringLiteral("/jobs/my job;x #filename.nc");

ZEL_FUZZ_TARGET(programcommand)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 8192;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    const QByteArray bytes = zelFuzzBytes(data, size);
    const int end = bytes.indexOf('\n');
    const QString cmd = QString::fromUtf8(end < 0 ? bytes : bytes.left(end));
    const QByteArray output = end < 0 ? QByteArray() : bytes.mid(end + 1);

    const QStringList parts = ZelCNC::programArguments(cmd, FileName);
    if (parts.isEmpty() != (cmd.count(QLatin1Char(' ')) == cmd.size()))
        zelFuzzFail("parts of a blank command, or none of a command", cmd);
    for (int i = 0; i < parts.size(); ++i) {
        QString part = parts[i];
        if (part.isEmpty())
            zelFuzzFail("an empty part", cmd);
        if (i > 0 && part.contains(QLatin1String("#filename#")))
            zelFuzzFail("an argument still holding the file name marker", cmd);
        if (i > 0)
            part.remove(FileName);
        if (part.contains(QLatin1Char(' ')))
            zelFuzzFail("a part with a blank", cmd);
    }

    const QString text = ZelCNC::programOutputText(output);
    if (text.contains(QChar(0)))
        zelFuzzFail("a zero byte in the output text", text);
    if (text != text.trimmed() || text.contains(QLatin1String("  ")))
        zelFuzzFail("white space left in the output text", text);
    return 0;
}
