// Fuzz target: the board's 'M' messages through the core object's message handler, as the
// packet routing hands them on: the input is a run of messages, each a length byte m and m
// bytes from the sub-type letter on (m = 0: the rest of the input). Each message lies in a
// buffer of exactly its size, so that a read past it is a sanitizer report. A few values of
// the G10 list and axis scales are set first, so the G10 and position messages reach their
// stores. The scan recording is switched on into a temporary folder, so that the scan-data
// messages ('S') write their points. No G-variable may then hold a value that is not finite,
// every scan line must hold finite numbers, and the traffic log keeps 64 lines at most.
#include "fuzzsupport.h"

#include <machine/zelcnc.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <memory>
#include <vector>

ZEL_FUZZ_TARGET(boardmessage)(const uint8_t *data, size_t size)
{
    // A few dozen messages reach every sub-type.
    constexpr size_t MaxInputBytes = 4096;
    if (size < 1 || size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    // One core object for the process: making one starts its writer thread.
    static std::unique_ptr<ZelCNC> cnc(new ZelCNC);
    cnc->clearG10L80Data();
    for (int i = 0; i < 8; ++i) {
        cnc->axisPulsesPerUnit[size_t(i)] = 100.0 * (i + 1);
        cnc->appendG10L80Data(i * 1.5);
    }
    static QTemporaryDir scanFolder;
    cnc->scan_filename = scanFolder.filePath(QStringLiteral("scan"));
    cnc->scan_z_ratio = 0.01;
    cnc->parseD4data(0xd40010, 1);
    size_t pos = 0;
    while (pos < size) {
        std::vector<unsigned char> message = zelFuzzNextChunk(data, size, pos);
        if (message.empty())
            continue;
        cnc->messageData(message.data(), int(message.size()));
    }
    for (int n = 0; n < 16000; ++n) {
        if (!std::isfinite(cnc->getFVariable(n)))
            zelFuzzFail("a G-variable holds a value that is not finite", QString::number(n));
    }
    cnc->parseD4data(0xd40010, 0);
    const QStringList scans = QDir(scanFolder.path()).entryList(QDir::Files);
    for (const QString &name : scans) {
        QFile file(scanFolder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            zelFuzzFail("the scan file cannot be read", name);
        const QByteArray text = file.readAll().toLower();
        if (text.contains("nan") || text.contains("inf"))
            zelFuzzFail("a scan line holds a value that is not finite");
        file.close();
        file.remove();
    }
    if (cnc->trafficLog.size() > 64)
        zelFuzzFail("the traffic log holds more than 64 lines");
    return 0;
}
