#include <screen/kvirtualkeyboard.h>

#include <machine/zelcnc.h>

#include <QLayout>

static constexpr int KeyboardKeySize = 50;
// Keys per row as the widget sizes them from its width.
static constexpr int KeyColumns = 14;

KVirtualKeyboard::KVirtualKeyboard(QWidget *parent)
    : KQwertyWidget(parent, nullptr, Floating, KeyboardKeySize)
{
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    if (auto *cnc = dynamic_cast<ZelCNC *>(zelcnc); cnc && cnc->hmiStyle() == 1) {
        setFixedSize(940, 400);
    } else {
        // The parent's layout does not manage the keyboard, so nothing else sizes it: the width
        // at which the keys keep their size, the height their rows take.
        const int width = KeyColumns * (KeyboardKeySize + 1) + 2 * Margin;
        resize(width, layout() ? layout()->sizeHint().height() : KeyboardKeySize * 6);
    }
    move(10, 10);
}
