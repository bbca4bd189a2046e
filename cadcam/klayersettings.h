#pragma once

#include <screen/zelitemswidget.h>

class KComboBox;
class KLabel;
class KSvgButton;
class KXmlItem;
class QCheckBox;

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

    // The fields of one layer's settings, children of the panel made by the CAM page
    // (ucam_layers.cpp); null until then. The captions are in the panel's skin.
    QCheckBox *layerEnabledBox = nullptr;
    KComboBox *layerProcessBox = nullptr;
    KLabel *layerFeedDisplay = nullptr;
    KLabel *layerSlowFeedDisplay = nullptr;
    KLabel *layerSlowDistanceDisplay = nullptr;
    // Shows the stored torch height control only; the operator cannot change it.
    QCheckBox *layerTHCBox = nullptr;
    KLabel *layerOffsetDisplay = nullptr;
    KSvgButton *closeButton = nullptr;
};
