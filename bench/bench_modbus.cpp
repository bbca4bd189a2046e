// The host Modbus engine's frame decoder: 10,000 back-to-back 7-byte RTU responses
// (01 03 02 00 2A 39 9B) fed through the port's readyRead() in 64-byte chunks, the decoder armed
// for a response once. After the first response the bytes decode as requests from another
// master whose CRCs fail: the decoder does its constant work per byte either way. The engine's
// log is off, as in a program run without debugging. Goal: under 5 ms on one core.
#include "quietbenchmarks.h"

#include <devices/modbus/zelxmodbus.h>
#include <machine/zelserialport.h>

#include <QLoggingCategory>

#include <memory>

namespace
{

// A port that hands out one chunk per read.
class ChunkPort : public ZelSerialPort
{
public:
    QStringList availablePorts() const override { return {}; }
    bool open(const QString &, int, int) override { return false; }
    void close() override {}
    bool isOpen() const override { return false; }
    QString errorString() const override { return QString(); }
    QSerialPort::SerialPortError error() const override { return QSerialPort::NoError; }
    QByteArray readAll() override
    {
        QByteArray bytes;
        bytes.swap(chunk);
        return bytes;
    }
    qint64 write(const QByteArray &) override { return -1; }
    bool flush() override { return false; }
    qint64 bytesToWrite() const override { return 0; }

    QByteArray chunk;
};

class CountingModbus : public ZelXModbus
{
public:
    using ZelXModbus::ZelXModbus;
    int responses = 0;

protected:
    int parseResponse() override
    {
        ++responses;
        return 0;
    }
};

void BM_ModbusDecode10000Responses(benchmark::State &state)
{
    const QByteArray one = QByteArray::fromHex("010302002a399b");
    QByteArray stream;
    for (int i = 0; i < 10000; ++i)
        stream += one;
    for (auto _ : state) {
        auto device = std::make_unique<ChunkPort>();
        ChunkPort *port = device.get();
        CountingModbus bus(std::move(device));
        bus.receive_msg_req();
        for (int at = 0; at < stream.size(); at += 64) {
            port->chunk = stream.mid(at, 64);
            bus.readyRead();
        }
        benchmark::DoNotOptimize(bus.receivedBytes());
        state.counters["responses"] = bus.responses;
    }
}
BENCHMARK(BM_ModbusDecode10000Responses)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QLoggingCategory::setFilterRules(QStringLiteral("zel.modbus.debug=false"));
    return runQuietBenchmarks(argc, argv);
}
