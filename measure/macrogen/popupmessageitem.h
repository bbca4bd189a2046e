#pragma once

#include <QString>

class KXmlItem;

// PopupMessageItem: the numbered popup message items that the macro wizard pages set up for the
// procedures they write ("cnc-popup-message-<n>", shown when G-variable 9100 + n is raised).
// GUI thread.
class PopupMessageItem
{
public:
    // Creates the item `name` (value 0) when it is missing and writes its 21 window attributes
    // in their fixed order, after the item's other attributes: `message` in a box of
    // `boxWidth` pixels (header, message and footer alike) at font size `fontSize`, an OK
    // button, a 600 x 200 window closing after 20 s. The item, or null without a core object.
    static KXmlItem *write(const QString &name, const QString &message, int boxWidth, int fontSize);
};
