#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

#include <optional>

class KXmlItem;

// SHotkeyItem: one entry of the core object's hot-key table `HotKeysList`, built from a
// profile item that binds a keyboard key (or a hardware key) to an action. The entry owns its
// value list; the profile owns the item. GUI thread.
struct SHotkeyItem {
    // The item that defines the entry (not owned).
    KXmlItem *item = nullptr;
    // The Qt key code the entry reacts to, -1 for none, and the Qt keyboard modifiers
    // (Shift 0x02000000, Control 0x04000000, Alt 0x08000000) the press must carry.
    qint32 key = -1;
    quint32 modifiers = 0;
    // The press action text, kept only when it has no action number; the release action text
    // (the item's "action2").
    QString Action;
    QString Action2;
    // The numbers of the item's "data", when it has one: the G-variable forms of the string
    // entry point step through them with `index`.
    std::optional<QVector<double>> values;
    qint32 index = 0;
    // The G-variable of the G-variable forms; -1: the number the action text names.
    qint32 variable = -1;
    // The press and release action numbers (-1 for none) with their parameter texts.
    qint32 actionCode = -1;
    qint32 action2Code = -1;
    QString parameter;
    QString parameter2;
};
