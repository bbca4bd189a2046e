#pragma once

#include <screen/kqwertywidget.h>

// KVirtualKeyboard: the floating keyboard of the operator screens, a KQwertyWidget of kind 2
// with 50 px keys, frameless and on top, at (10, 10) of its parent; 940 x 400 in screen style
// 1, else as large as its 50 px keys need. The core object makes one and shows or hides it,
// raised over the screen. GUI thread.
class KVirtualKeyboard : public KQwertyWidget
{
    Q_OBJECT

public:
    explicit KVirtualKeyboard(QWidget *parent);
};
