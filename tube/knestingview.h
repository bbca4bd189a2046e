#pragma once

#include <screen/zelitemswidget.h>

class Widget3D;

// KNestingView: the tube CAD screen's panel of the tube parts laid out along one stock. So far
// an empty panel that keeps the nesting mode and the screen's 3D view it mirrors the mode into.
// GUI thread.
class KNestingView : public ZelItemsWidget
{
    Q_OBJECT

public:
    explicit KNestingView(QWidget *parent);

    // Lays the panel out for the 300-pixel column; nothing to lay out.
    void init300() {}
    // A changed mode into isNesting and, with a 3D view, into its nesting flag.
    void setNesting(bool on);

    // The screen's 3D view; null while the screen is hidden.
    Widget3D *tubeWidget = nullptr;
    bool isNesting = false;
};
