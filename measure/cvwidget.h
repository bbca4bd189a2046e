#pragma once

#include <screen/zelitemswidget.h>

#include <QXmlStreamAttributes>

class CVView;

// CVWidget: the vision panel of a screen layout: a screen panel from the element's attributes
// (its box, "orientation", "spacing", no margins) holding one CVView made from the same
// attributes; a "width" or "height" that is a number (C notation) fixes that side. GUI thread.
class CVWidget : public ZelItemsWidget
{
    Q_OBJECT

public:
    CVWidget(QWidget *parent, QXmlStreamAttributes &attributes);

    CVView *view = nullptr;
};
