#pragma once

#include <QHostAddress>
#include <QtGlobal>
#include <functional>

// Ports for a component that must be told its UDP port before it binds (a link master's first
// port, the simulator's own). Everything else binds port 0 and hands on the port it got.

// A port free on `address` just now, with the `count` - 1 ports after it free too: the system
// picks it for a probe socket, which is closed again. 0 when none is found.
quint16 freeUdpPort(int count = 1, const QHostAddress &address = QHostAddress::LocalHost);

// Calls `bind` with a port freeUdpPort(count, address) picked; when `bind` reports that the
// port was taken between the pick and its bind (it returns false), once more with a new one.
// True when a bind succeeded.
bool bindOnFreePort(const std::function<bool(quint16)> &bind, int count = 1,
                    const QHostAddress &address = QHostAddress::LocalHost);
