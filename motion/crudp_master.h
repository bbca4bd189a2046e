#pragma once

#include <motion/cread_master.h>

// CRUDP_Master: the UDP link of a link master. Every open binds a new socket on any local IPv4
// address, on the port `MasterPort` names, and moves `MasterPort` on, so each link master of
// the process, and each reopen, takes the next port. Only datagrams from the board's address
// are read. GUI thread, like its base.
// A `MasterPort` of 0 stays 0: every bind then takes a port the system picks (the board
// answers the port a datagram came from), which lets two processes run side by side.
class CRUDP_Master : public CRead_Master
{
    Q_OBJECT

public:
    // The local port of the next bind; 4221 at start, 0 for a port the system picks.
    static quint16 MasterPort;

    explicit CRUDP_Master(CCommon_Master *master, QObject *parent = nullptr);
    // The link to the built-in simulator binds a port the system picks and leaves MasterPort
    // alone: the simulator answers the port a datagram came from, and a second program's link
    // must not take the first one's answers.
    void setSystemPort(bool on) { systemPort = on; }
    ~CRUDP_Master() override;

    int DataRead() override;
    bool dataReady() override;
    int Open() override;
    // Only looks for pending datagrams: a bound socket needs no reopen.
    int ReOpen() override;
    void Close() override;
    // The board's address text and port.
    void SetConfig(const work_mode_t *m) override;

private:
    bool systemPort = false;
};
