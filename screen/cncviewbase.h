#pragma once

#include <screen/quicktabitem_t.h>

#include <QList>
#include <QSize>
#include <QString>

class QBoxLayout;
class QWidget;
class ZelItemsWidget;

// CNCViewBase: the screen container as the screen layouts build it: its quick-tab pages, its
// quick-popup panels and its size. The screen container implements it. GUI thread.
class CNCViewBase
{
public:
    virtual ~CNCViewBase() = default;
    // A new quick-tab page that takes `layout`, appended to the quick-tab list with the icon
    // quickTabIcon(image).
    virtual void addQuickTab(QBoxLayout *layout, const QString &name, const QString &image,
                             bool separator) = 0;
    // A new hidden quick-popup panel that takes `layout` (ZelItemsWidget::makeQuickPopup),
    // appended to the popup list.
    virtual ZelItemsWidget *addQuickPopup(QBoxLayout *layout, const QString &name,
                                          const QString &wa, const QString &skin) = 0;
    virtual QList<QuickTabItem_t> quickTabs() const = 0;
    virtual QList<ZelItemsWidget *> quickPopups() const = 0;
    // The container's size in pixels.
    virtual QSize containerSize() const = 0;
    // The container as a widget, the end of a popup button's position sum; null: none.
    virtual QWidget *containerWidget() { return nullptr; }
    // The tools view's tab taken off the main tab bar.
    virtual void removeToolsView() {}
};
