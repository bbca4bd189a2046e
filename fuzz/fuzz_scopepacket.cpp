// Fuzz target: the board's 'M' packets through the core object's message handler into the
// drive scope, shown on the offscreen platform with its packet receiver installed. The first
// two input bytes choose the traces (bit j of the first: the position error of channel j, of
// the second: its speed signal); the rest, 0 to 600 bytes, is one packet from its sub-type
// byte on, in a buffer of exactly its size so that a read past it is a sanitizer report.
// Every buffer keeps its 500 values; a sample packet ('s') that holds a value for each chosen
// trace puts those values at the ends of the first buffers; any other packet, and one that
// holds fewer, leaves the buffers as they were.
#include "fuzzcore.h"
#include "fuzzwidgets.h"

#include <machine/scopedatasink.h>
#include <machine/zelcnc.h>
#include <settings/qx5scope.h>

#include <QCheckBox>
#include <cstring>
#include <memory>
#include <vector>

static constexpr size_t MaxPacketBytes = 600;

ZEL_FUZZ_WIDGETS_TARGET(scopepacket)(const uint8_t *data, size_t size)
{
    if (size < 2 || size > 2 + MaxPacketBytes)
        return 0;
    zelFuzzStart();
    ZelCNC &cnc = zelFuzzCore([](ZelCNC &) {});
    setScopeDataSink(&addScopeData);
    static std::unique_ptr<QX5Scope> scope;
    if (!scope) {
        scope = std::make_unique<QX5Scope>();
        scope->resize(1000, 500);
        scope->show();
    }
    for (int j = 0; j < QX5Scope::Channels; ++j) {
        scope->traceBoxes[size_t(j)]->setChecked(data[0] >> j & 1);
        scope->traceBoxes[size_t(QX5Scope::Channels + j)]->setChecked(data[1] >> j & 1);
    }
    scope->setupPlot();
    int traces = 0;
    for (const QCheckBox *box : scope->traceBoxes)
        traces += box->isChecked();
    for (int n = 0; n < QX5Scope::Traces; ++n) {
        QList<double> &buffer = scope->samples[size_t(n)];
        for (int i = 0; i < buffer.size(); ++i)
            buffer[i] = n * 1000 + i;
    }
    const std::array<QList<double>, QX5Scope::Traces> before = scope->samples;

    std::vector<unsigned char> packet(data + 2, data + size);
    cnc.messageData(packet.data(), int(packet.size()));

    const bool taken = traces > 0 && !packet.empty() && packet[0] == 's' &&
                       packet.size() >= 1 + 4 * size_t(traces);
    for (int n = 0; n < QX5Scope::Traces; ++n) {
        const QList<double> &buffer = scope->samples[size_t(n)];
        if (buffer.size() != QX5Scope::Samples)
            zelFuzzFail("a trace without its 500 values", QString::number(buffer.size()));
        if (!taken || n >= traces) {
            if (buffer != before[size_t(n)])
                zelFuzzFail("a trace changed by a packet that is no whole sample packet",
                            QString::number(n));
            continue;
        }
        qint32 sample = 0;
        std::memcpy(&sample, packet.data() + 1 + 4 * n, 4);
        if (buffer.last() != double(sample) || buffer.first() != before[size_t(n)][1])
            zelFuzzFail("a sample not at its trace's end", QString::number(n));
    }
    return 0;
}
