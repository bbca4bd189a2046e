// Fuzz target: any bytes as the hard-PLC configuration "plc/hard/functions.xml" of a profile,
// read by the core object's loader, then the function table sent by sendPLCFunctions__ to a
// recording coordinator. Every record is a function-table record of at most 128 bytes whose
// length byte is its size, 20 bytes and whole entries, and whose name field ends in a zero.
#include "fuzzsupport.h"

#include <machine/zelcnc.h>
#include <motion/cmd2core_t.h>

#include <QDir>
#include <QFile>
#include <QList>
#include <memory>

namespace
{

// The core object keeping the payloads of its device commands 120.
class TableCore : public ZelCNC
{
public:
    QList<QByteArray> tables;

protected:
    void passToCoordinator(cmd2core_t *cmd) override
    {
        const std::unique_ptr<cmd2core_t> record(cmd);
        if (record->type == RecordCore && record->num == C_device_cmd && record->length >= 7 &&
            record->data[2] == 120)
            tables << QByteArray(reinterpret_cast<const char *>(record->data + 3),
                                 record->length - 7);
    }
};

} // namespace

ZEL_FUZZ_TARGET(plcfunctions)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 64 * 1024;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    static const QString profile = zelFuzzFolder() + QStringLiteral("/fuzz/plcfunctions");
    static const bool made = QDir().mkpath(profile + QStringLiteral("/plc/hard"));
    if (!made)
        zelFuzzFail("no profile folder", profile);
    static std::unique_ptr<TableCore> cnc(new TableCore);
    {
        QFile file(profile + QStringLiteral("/plc/hard/functions.xml"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            zelFuzzFail("the configuration was not written");
    }
    cnc->loadXmlPLC(profile + QLatin1Char('/'));
    cnc->tables.clear();
    cnc->sendPLCFunctions__();
    if (cnc->tables.isEmpty())
        zelFuzzFail("no header record");
    for (const QByteArray &record : cnc->tables) {
        const QString detail = QString::fromLatin1(record.toHex());
        if (record.size() < 20 || record.size() > 128)
            zelFuzzFail("a function record out of 20 to 128 bytes", detail);
        if (record.at(0) != 1 || quint8(record.at(1)) != record.size() || record.at(3) != 0 ||
            (record.size() - 20) % 4 != 0)
            zelFuzzFail("a function record with a wrong head", detail);
        if (record.at(19) != 0)
            zelFuzzFail("a function name without its zero", detail);
    }
    if (cnc->tables.first() != QByteArray("\x01\x14\x00\x00---", 7) + QByteArray(13, '\0'))
        zelFuzzFail("the table does not begin with its header");
    return 0;
}
