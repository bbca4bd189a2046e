#pragma once

#include <screen/ksvgtoggleswitch.h>

class QPaintEvent;

// KTabButton: a toggle switch bound to its item with the switch's own behaviour, painted as a
// tab: a gray translucent face with translucent white text and outline when off, a black face
// with opaque white ones when on, the outline open at the bottom with rounded top corners. The
// text is the switch's label (a switch built in text mode; none otherwise). Owned by its parent
// widget; nothing in the program builds one. GUI thread.
class KTabButton : public KSvgToggleSwitch
{
    Q_OBJECT

public:
    // The arguments go unchanged to the switch: item, parent, label description or images,
    // skin, and the rotated and text-mode flags.
    KTabButton(KXmlItem *item, QWidget *parent, const QString &spec, const QString &skin,
               bool rotated, bool textMode);
    ~KTabButton() override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
