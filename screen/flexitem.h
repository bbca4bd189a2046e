#pragma once

class QWidget;

// FlexItem: one placement of a panel's flex layer, in the panel's design units (its base width
// by base height). An x or y of -1 centres the child in the main window; a maximum flag makes
// the child take the panel's whole current width or height. The widget is not owned.
struct FlexItem {
    bool maxWidth = false;
    bool maxHeight = false;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    QWidget *widget = nullptr;
};
