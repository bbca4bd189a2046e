#pragma once

#include <QtGlobal>

// One entry of a CBFifo. For a link frame queued by CCommon_Master::Send, `frame` holds the
// frame up to its sequence byte: byte 0 free for the header, the address byte, the length byte
// L, the payload; `size` is L + 2 and `tag` the int32 of payload bytes 1 to 4 (the block
// number of a controller block). For the streaming device's resend queue `frame` holds the
// copy of a block from byte 0 on and `tag` the block number the device gave.
struct cmd_struct {
    static constexpr int FrameSize = 2048;

    unsigned char frame[FrameSize];
    qint32 size; // meaningful bytes of `frame`
    qint32 tag;
};
