#pragma once

#include <screen/zelitemswidget.h>

#include <QColor>

// KFrameWidget: a panel that paints a rounded border frame, optionally on a filled background,
// around the widgets placed in it; a background skin replaces both. Hidden when made: its owner
// shows it. Panels of other folders derive from it. GUI thread.
class KFrameWidget : public ZelItemsWidget
{
    Q_OBJECT

public:
    // From the item's "bgColor", "border-color", "border-radius" and "border-width"; without
    // an item "#ABCDEF" and "white", radius 6, width 2, no fill.
    KFrameWidget(QWidget *parent, KXmlItem *item);

    int cornerRadius = 6;
    int borderWidth = 2;
    QColor backgroundColour;
    QColor borderColour;
    // A background colour was configured.
    bool fill = false;

protected:
    void paintEvent(QPaintEvent *event) override;
};
