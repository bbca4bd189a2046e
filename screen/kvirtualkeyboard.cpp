#include <screen/kvirtualkeyboard.h>

#include <machine/zelcnc.h>

KVirtualKeyboard::KVirtualKeyboard(QWidget *parent)
    : KQwertyWidget(parent, nullptr, Floating, 50)
{
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    if (auto *cnc = dynamic_cast<ZelCNC *>(zelcnc); cnc && cnc->hmiStyle() == 1)
        setFixedSize(940, 400);
    move(10, 10);
}
