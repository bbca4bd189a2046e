#include <support/freeport.h>

#include <QUdpSocket>
#include <memory>
#include <vector>

quint16 freeUdpPort(int count, const QHostAddress &address)
{
    // The system's pick is free; a run of ports after it usually is, and another pick is
    // tried when one of them is not.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::vector<std::unique_ptr<QUdpSocket>> probes;
        probes.push_back(std::make_unique<QUdpSocket>());
        if (!probes[0]->bind(address, 0))
            continue;
        const quint16 base = probes[0]->localPort();
        if (int(base) + count > 65536)
            continue;
        bool free = true;
        for (int i = 1; i < count && free; ++i) {
            probes.push_back(std::make_unique<QUdpSocket>());
            free = probes.back()->bind(address, quint16(base + i));
        }
        if (free)
            return base;
    }
    qWarning("no free UDP port found");
    return 0;
}

bool bindOnFreePort(const std::function<bool(quint16)> &bind, int count,
                    const QHostAddress &address)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        const quint16 port = freeUdpPort(count, address);
        if (port != 0 && bind(port))
            return true;
    }
    return false;
}
