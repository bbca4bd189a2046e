#pragma once

#include <QString>

// FirmwareAddress: where the support page's serial reflash fetches a board's firmware file on
// the download host: the folder "/downloads/firmware/", the file of the chosen board list entry
// and the suffix of the chosen firmware channel.
class FirmwareAddress
{
public:
    static const char *const Folder;

    // The file of a board list entry: "QX1" to "QX7" and "QX10" compared whole, then an entry
    // holding "(QX9)", "(QX8)" or "(QX12)", searched in that order. Empty for an entry of no
    // file of its own ("QX10-PWM"): the page fetches nothing for it.
    static QString fileName(const QString &board);
    // By the channel's index: none for 0 ("Release"), ".last" for 1 ("Night Build"), ".test"
    // for 2 ("Testing"); none for any other.
    static QString channelSuffix(int channel);
    // The folder, the board's file and the channel's suffix; empty when the board has no file.
    static QString path(const QString &board, int channel);
};
