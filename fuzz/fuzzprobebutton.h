#pragma once

#include <screen/ksvgbutton.h>

// A skinned button that tells how many connections its press, release and held-press signals
// have, each duplicate counted: the button targets check what a binding added.
class FuzzProbeButton : public KSvgButton
{
public:
    FuzzProbeButton(QWidget *parent, KXmlItem *item) : KSvgButton(parent, item) {}
    int connections() const
    {
        return receivers(SIGNAL(pressed())) + receivers(SIGNAL(released())) +
               receivers(SIGNAL(delayedPressed()));
    }
};
