#pragma once

#include <motion/cmdnodeheader_t.h>

#include <QByteArray>

// A technology node of code NodeTech (M functions) or NodeFlyTech (on-the-fly commands):
// 54 bytes, queued with cmd2core_t::newRawNode(&node, sizeof node).
#pragma pack(push, 1)
struct cmdNodeTech_t {
    static constexpr int TextSize = 16;

    cmdNodeHeader_t header;
    // NodeTech: the technology code, 2000 + n for the M function n; NodeFlyTech: the record's
    // on-the-fly command number.
    quint16 techCode;
    // The command's name, NUL-terminated ("M07", "M71", "G04", "SPN"); copied into the block.
    char techText[TextSize];

    // The name, at most 15 bytes; a longer text is cut.
    void setText(const QByteArray &text);
    // The name up to its NUL, never past the field.
    QByteArray text() const;
};
#pragma pack(pop)

static_assert(sizeof(cmdNodeTech_t) == 54, "the technology node is 54 bytes");
static_assert(offsetof(cmdNodeTech_t, techCode) == 36, "technology node layout");
static_assert(offsetof(cmdNodeTech_t, techText) == 38, "technology node layout");
