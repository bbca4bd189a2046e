#pragma once

#include <QString>

class QBoxLayout;
class WorkViewBase;

// One quick-tab page of the screen container: its layout, its page, its layout name, its icon
// and whether a separator goes with the tab.
struct QuickTabItem_t {
    QBoxLayout *layout = nullptr;
    WorkViewBase *page = nullptr;
    QString name;
    QString icon;
    bool separator = false;
};

// The icon of a quick tab of `image`: "tabs/" and the name, "_cancel" without one.
inline QString quickTabIcon(const QString &image)
{
    return image.isEmpty() ? QStringLiteral("_cancel") : QStringLiteral("tabs/") + image;
}
