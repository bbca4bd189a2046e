#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

// ZelTab_h: a named container of the work screen into which later layout elements put panels:
// a tab widget ("zeltabwidget", the container of "zeltabitems") or a panel made with
// `children` = "yes" (the container of "zellayoutitems"). The widget drops out when it is
// destroyed.
struct ZelTab_h {
    enum Kind { TabWidget, Panel };

    QPointer<QWidget> widget;
    QString name;
    Kind kind = Panel;
};
