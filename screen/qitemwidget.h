#pragma once

#include <screen/zelitemswidget.h>

// QItemWidget: a margin-free row of a panel that holds an item's display and its button.
// Widgets placed into it take part in its owner's flex layer. Owned by its parent panel.
// GUI thread.
class QItemWidget : public ZelItemsWidget
{
    Q_OBJECT

public:
    explicit QItemWidget(ZelItemsWidget *parent);

    // The owner's records.
    QList<FlexItem> &flexList() override;

    ZelItemsWidget *parentPanel = nullptr;
};
