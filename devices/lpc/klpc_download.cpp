#include <devices/lpc/klpc.h>

#include <devices/lpc/lpccontext.h>

#include <cstdio>
#include <cstring>

int KLPC::download()
{
    char answer[128];
    unsigned length = 0;

    DebugAppend(QStringLiteral("Synchronizing..."));
    bool synchronized = false;
    for (int attempt = 0; attempt < 100 && !synchronized; ++attempt) {
        DebugAppend(QStringLiteral("*"));
        sendComPort("?");
        std::memset(answer, 0, sizeof answer);
        receiveComPort(answer, sizeof answer - 1, &length, 1, 100);
        // The chip may echo the question mark, and a line can start with NUL bytes.
        unsigned skip = 0;
        while (skip + 1 < length && (answer[skip] == '?' || answer[skip] == '\0'))
            ++skip;
        startTime = QTime::currentTime();
        char *rest = answer + skip;
        FormatCommand(rest, rest);
        synchronized = std::strcmp(rest, "Synchronized\n") == 0;
    }
    if (!synchronized) {
        DebugAppend(QStringLiteral("No answer!"));
        return 0x1001;
    }

    DebugAppend(QStringLiteral("OK\n"));
    sendComPort("Synchronized\r\n");
    receiveComPort(answer, sizeof answer - 1, &length, 2, 1000);
    FormatCommand(answer, answer);
    if (std::strcmp(answer, "Synchronized\nOK\n") != 0) {
        DebugAppend(QStringLiteral("No synchronixzation"));
        return 0x1002;
    }

    char command[64];
    std::snprintf(command, sizeof command, "%s\r\n", context->oscillatorKHz);
    sendComPort(command);
    receiveComPort(answer, sizeof answer - 1, &length, 2, 1000);
    FormatCommand(answer, answer);
    char expected[64];
    std::snprintf(expected, sizeof expected, "%s\nOK\n", context->oscillatorKHz);
    if (std::strcmp(answer, expected) != 0) {
        DebugAppend(QStringLiteral("No answer on Oscillator-Command\n"));
        return 0x1003;
    }
    return 0;
}
