#pragma once

#include <QString>

class KXmlItem;
class QLabel;
class QWidget;

// The item attributes of any widget of a value display (a slider, a combo box): fixed width
// and height, foreground and background colours, font. GUI thread only.
void parseWidgetAttributes(QWidget *widget, KXmlItem *item);
// The item attributes of a caption label (and the plain labels of the screens): colours,
// alignment, font, width, height and tool tip; word wrap on. GUI thread only.
void parseLabelAttributes(QLabel *label, KXmlItem *item);
// The item's `tooltip`, or its "tooltip_" variant of the interface language when that is not
// empty; empty without a `tooltip`.
QString itemToolTip(const KXmlItem *item);
// The item's attribute `name` as a whole decimal number; `fallback` when it is absent or not
// one.
int intAttribute(KXmlItem *item, const char *name, int fallback);
