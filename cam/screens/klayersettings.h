#pragma once

#include <screen/zelitemswidget.h>

class KXmlItem;

// KLayerSettings: the CAM page's layer settings panel, the screen panel "UCAM-KProject". As a
// named panel it fills itself 100 ms after it is made with the widgets of the profile's screen
// items that name "UCAM-KProject"; the CAM page places its layer fields on it. It keeps the
// configuration item it was made with (may be null) and never reads it. GUI thread.
class KLayerSettings : public ZelItemsWidget
{
    Q_OBJECT

public:
    KLayerSettings(QWidget *parent, KXmlItem *item);

    KXmlItem *settingsItem = nullptr;
};
