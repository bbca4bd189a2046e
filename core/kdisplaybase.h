#pragma once

// The value-display interface: what a profile item (KXmlItem::Display) and the core object call
// of the display widget bound to an item. The widgets that implement it live in the screen
// folders; an item holds a non-owning pointer that the display sets when it is built for the
// item. GUI thread only.
class KDisplayBase
{
public:
    virtual ~KDisplayBase() = default;

    // Shows `value`. With `force` false the display may skip a change smaller than its own
    // deviation; with `force` true it shows the value at once.
    virtual void setValue(double value, bool force) = 0;
    // Whether the display is shown on screen now; a display that cannot tell counts as shown.
    virtual bool isVisible() const { return true; }
};
