// Fuzz target: what an external unit sends its driver. The input is a run of packets, each a
// length byte n and n bytes (n = 0: the rest of the input), the bytes from the type letter on.
// Each goes to the driver in a buffer of exactly its count, so that a read past the packet is
// a sanitizer report; the status records it queues are handed back to it as the core object's
// drain does. Every fourth packet is also read as the message code and parameters of a status
// record.
#include "fuzzsupport.h"

#include <motion/ccommon_master.h>
#include <motion/markerdevice.h>
#include <motion/markermutex.h>
#include <support/fakecorebase.h>

#include <cstring>
#include <vector>

// What the link adds to a packet: the sequence, the CRC and two bytes.
static constexpr size_t Trailer = 5;

static void drain(MarkerDevice &device)
{
    QList<zelcnc_hw_t *> records;
    {
        QMutexLocker lock(&MarkerMutex);
        records.swap(device.statusQueue);
    }
    for (zelcnc_hw_t *record : records) {
        device.dispatchMessage(record);
        delete record;
    }
}

ZEL_FUZZ_TARGET(marker)(const uint8_t *data, size_t size)
{
    constexpr size_t MaxInputBytes = 8192;
    if (size > MaxInputBytes)
        return 0;
    zelFuzzStart();
    FakeCoreBase core;
    ScopedCoreObject scope(&core);
    MarkerDevice device(new CCommon_Master(0));
    device.unitNumber = 1;

    size_t pos = 0;
    int packets = 0;
    while (pos < size) {
        const std::vector<unsigned char> chunk = zelFuzzNextChunk(data, size, pos);
        const size_t n = chunk.size();
        std::vector<unsigned char> packet(n + 1 + Trailer, 0);
        packet[0] = 0x82;
        zelFuzzCopy(packet.data() + 1, chunk);
        // The hardware packets count only once the push has ended.
        device.notConfigured = (packets & 1) != 0;
        device.Dispatcher(packet.data(), unsigned(packet.size()));
        if (packets % 4 == 3) {
            zelcnc_hw_t record;
            std::memset(&record, 0, sizeof record);
            zelFuzzCopy(&record.msg_code, chunk, 10);
            device.dispatchMessage(&record);
        }
        for (unsigned char group = 0; group < 17; ++group) {
            device.getInputs08(group);
            device.getOutputs08(group);
        }
        drain(device);
        ++packets;
        if (device.packetCycle < 0 || device.packetCycle > 100)
            zelFuzzFail("packet cycle", QString::number(device.packetCycle));
    }
    return 0;
}
