#pragma once

// The board link's counters, which the network settings page shows. Each starts at 0 and only
// the link code changes it, on the GUI thread.
struct link_counters_t {
    // Status packets received, one per raw board packet.
    int statusPackets = 0;
    // Blocks of a program sent to the board again.
    int resentBlocks = 0;
    // Received packets whose 8-bit sequence number was not one more than the previous one.
    int ingoingLost = 0;
    // The board's own count of packets it lost, as its last report gave it.
    int outgoingLost = 0;
    // ROM-image checksum mismatches the board reported.
    int romCrcErrors = 0;
};
