// Fuzz target: the machine position file. The input is the file's bytes, read onto a set of
// values; what is read must write a document that reads back to the same values, with all
// twelve of them and nothing else.
#include "fuzzsupport.h"

#include <machine/machinepositionfile.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <cstring>

static bool sameValues(const MachinePositionFile::Values &a, const MachinePositionFile::Values &b)
{
    return std::memcmp(a.counters, b.counters, sizeof a.counters) == 0 &&
           a.plusOffset == b.plusOffset && a.focusOffset == b.focusOffset;
}

ZEL_FUZZ_TARGET(position)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 16384;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    MachinePositionFile::Values values;
    for (int i = 0; i < MachinePositionFile::Counters; ++i)
        values.counters[i] = i + 1;
    MachinePositionFile::decode(zelFuzzBytes(data, size), values);

    const QByteArray written = MachinePositionFile::encode(values);
    const QJsonObject top = QJsonDocument::fromJson(written).object();
    if (top.size() != 2 || top.value("machine_position").toObject().size() != 10 ||
        top.value("machine_offset").toObject().size() != 2)
        zelFuzzFail("a written file without its twelve values", QString::fromUtf8(written));
    MachinePositionFile::Values back;
    MachinePositionFile::decode(written, back);
    if (!sameValues(values, back))
        zelFuzzFail("a written file that reads back otherwise", QString::fromUtf8(written));
    return 0;
}
