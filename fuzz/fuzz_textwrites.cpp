// Fuzz target: the text writes the command server and the screens' action strings make, one per
// line: "c<n> <text>" setCNCvariable, "s<n> <text>" setSVariable with a read back, "g<n> <text>"
// setGVariable from a text, "d<slave> <number> <value>" directZelDevVar, "z<slave> <delta>
// <number>" changeZelDevVar. Every device command the core object sends must be a well-formed
// variable write or read, and no G-variable may hold a value that is not finite.
#include "fuzzsupport.h"

#include <machine/zelcnc.h>
#include <motion/cmd2core_t.h>

#include <QList>
#include <QStringList>
#include <cmath>
#include <memory>

namespace
{

// Checks each record at the coordinator's call point and deletes it.
class TextWritesCore : public ZelCNC
{
protected:
    void passToCoordinator(cmd2core_t *cmd) override
    {
        const std::unique_ptr<cmd2core_t> record(cmd);
        if (record->num != C_device_cmd)
            return;
        const int n = record->length - 7;
        if (n < 0 || n > 255)
            zelFuzzFail("a device command of impossible length");
        const unsigned char *p = record->data + 3;
        if (record->data[2] == DeviceWriteVariables) {
            if (n < 9 || p[1] != n || p[n - 1] != 0)
                zelFuzzFail("a variable write whose length byte is not its size");
            const bool shortForm = p[0] < 16;
            const int maskAt = shortForm ? 3 : 4;
            quint32 mask = 0;
            for (int i = 0; i < 4; ++i)
                mask |= quint32(p[maskAt + i]) << (8 * i);
            int count = 0;
            for (; mask; mask >>= 1)
                count += int(mask & 1);
            if (count == 0 || n != maskAt + 4 + 2 * count + 1)
                zelFuzzFail("a variable write whose values do not match its mask");
        } else if (record->data[2] == DeviceReadVariables) {
            if (n < 4 || (p[1] != 1 && p[1] != 2) || n != 2 + 2 * p[1])
                zelFuzzFail("a variable read of a wrong size");
        }
    }
};

} // namespace

ZEL_FUZZ_TARGET(textwrites)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 4096;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    // One core object for the process: making one starts its writer thread.
    static std::unique_ptr<TextWritesCore> cnc(new TextWritesCore);
    const QStringList lines = QString::fromUtf8(zelFuzzBytes(data, size)).split(QLatin1Char('\n'));
    QList<int> written;
    for (const QString &line : lines) {
        if (line.isEmpty())
            continue;
        const QChar op = line.at(0);
        const QString rest = line.mid(1);
        const int blank = rest.indexOf(QLatin1Char(' '));
        const QString head = blank < 0 ? rest : rest.left(blank);
        const QString text = blank < 0 ? QString() : rest.mid(blank + 1);
        const QStringList words = text.split(QLatin1Char(' '));
        const long long number = head.toLongLong();
        if (op == QLatin1Char('c')) {
            cnc->setCNCvariable(unsigned(number), text);
        } else if (op == QLatin1Char('s')) {
            cnc->setSVariable(int(number), text);
            cnc->getSVariable(int(number));
        } else if (op == QLatin1Char('g')) {
            cnc->setGVariable(int(number), text);
            written << int(number);
        } else if (op == QLatin1Char('d')) {
            cnc->directZelDevVar(head, quint16(words.value(0).toUInt()), words.value(1).toUInt());
        } else if (op == QLatin1Char('z')) {
            cnc->changeZelDevVar(words.value(0).toInt(), head, quint16(words.value(1).toUInt()));
        }
    }
    for (int n : written) {
        if (!std::isfinite(cnc->getFVariable(n)))
            zelFuzzFail("a G-variable holds a value that is not finite", QString::number(n));
    }
    return 0;
}
