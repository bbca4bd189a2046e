#pragma once

#include <QString>

// multidev_config_t: the external units' settings and broadcast state. Held by value in
// ZelCNC; GUI thread.
struct multidev_config_t {
    bool multidev_enabled = false;
    int unit_count = 0;
    // Bits of broadcast events still pending; the slot (0 to 15) of the one in progress.
    int broadcast_bits = 0;
    int broadcast_code = 0;
    QString unit_texts[32];
};
