#pragma once

#include <QString>

class KXmlItem;

// The value-display interface: what a profile item (KXmlItem::Display), the screen engine and
// the core object call of the display widget bound to an item. The widgets that implement it
// live in the screen folders and are the Qt objects; this base is a plain polymorphic class
// that keeps the value, its limits and the press state. An item holds a non-owning pointer to
// its display, and the display holds its item (not owned either). GUI thread only.
class KDisplayBase
{
public:
    explicit KDisplayBase(KXmlItem *item = nullptr);
    virtual ~KDisplayBase();

    // Takes `v` as the value when the display is visible and the change |v - value| (taken in
    // single precision) is at least `tolerance`, or when `v` is exactly 0 and the change is
    // smaller, or when `forced`. The base only stores; redrawing is the derived display's.
    virtual void setValue(double v, bool forced);
    // Stores the limits and the range flag.
    virtual void setRange(double minimum, double maximum, bool flag);
    // Redraws the display; the base does nothing.
    virtual void updateView();
    // Whether the display is on screen now; the base counts as shown.
    virtual bool IsVisible();
    // The display's text; the base ignores it and has none.
    virtual void setKText(QString text);
    virtual QString ktext();

    // "(" + the item's type + "///" + its name + ")", for diagnostics.
    QString itype() const;

    // Display kind, set by the derived display; 0 and -1 are passed by the periodic refresh.
    int kind = -1;
    KXmlItem *item = nullptr;
    // The last accepted value and its limits.
    double value = 0;
    double minimum = -1e12;
    double maximum = 1e12;
    // Passed with the limits; the derived displays read it.
    bool rangeFlag = false;
    // The smallest change that counts as a new value.
    double tolerance = 0.0001;
    // Mouse button down (dragging an item in screen-edit mode).
    bool pressed = false;
    // Pointer position of the last press or move while dragging, in whole pixels.
    int lastX = 0;
    int lastY = 0;
};
