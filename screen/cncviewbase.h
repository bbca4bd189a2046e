#pragma once

#include <screen/quicktabitem_t.h>

#include <QList>
#include <QPoint>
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
    // The page shown now; null: none.
    virtual QWidget *currentPage() const { return nullptr; }
    // The container's position within its parent.
    virtual QPoint containerPos() const { return QPoint(); }
    // The pages shown: diagnose, editor, library, variables, tools, work, report, log,
    // support, settings, the user screen (an empty name) or the named one; the named user
    // screen toggled with the work screen.
    virtual void go2diag() {}
    virtual void go2edit() {}
    virtual void go2lib() {}
    virtual void go2vars() {}
    virtual void go2tools() {}
    virtual void go2work() {}
    virtual void go2report() {}
    virtual void go2log() {}
    virtual void go2support() {}
    virtual void go2cfg() {}
    virtual void go2user(const QString &name) { (void)name; }
    virtual void toggleUser(const QString &name) { (void)name; }
    // The job turned by the core object's last confirmed sheet angle on the rotate page;
    // nothing without one.
    virtual void rotateNC() {}
    // The container closed.
    virtual void close() {}
    // Whether the log screen exists; its message list emptied.
    virtual bool hasLogScreen() const { return false; }
    virtual void clearLogList() {}
};
