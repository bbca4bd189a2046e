#pragma once

#include <QString>

class KSvgToggleSwitch;
class QWidget;

// One tab of a ZelTabBar: its button (owned by the bar), its page (not owned) and its name.
struct zeltab_item_t {
    KSvgToggleSwitch *button = nullptr;
    QWidget *page = nullptr;
    QString name;
};
