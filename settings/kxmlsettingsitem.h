#pragma once

#include <QString>

class KLabel;
class KXmlItem;
class QHBoxLayout;
class SLabel;

// KXmlSettingsItem: one entry of the profile document view: a "value" item of the document
// shown as its caption and its value display. The first entry of a row holds the row's layout,
// the second none. Owns its caption, display and row (the widgets are children of the view's
// content, so they go with it too); the item belongs to its document. GUI thread.
class KXmlSettingsItem
{
public:
    KXmlSettingsItem() = default;
    ~KXmlSettingsItem();
    KXmlSettingsItem(const KXmlSettingsItem &) = delete;
    KXmlSettingsItem &operator=(const KXmlSettingsItem &) = delete;

    // The caption, display and row deleted and forgotten; the item and text stay.
    void dropWidgets();

    QHBoxLayout *row = nullptr;
    KXmlItem *item = nullptr;
    SLabel *caption = nullptr;
    KLabel *display = nullptr;
    // The item's message, shown by the caption; empty for none.
    QString text;
};
