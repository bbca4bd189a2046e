#pragma once

#include <screen/zelitemswidget.h>

#include <QString>

class CCutprocessData;
class KXmlItem;

// KTorchView: the panel beside the cut chart list that shows the torch consumables of the
// highlighted process. It holds the part number of each of the 14 consumables of
// TableConsumables (empty when made) and, when made from an item, the item's `link`. So far it
// paints the panel's background only; refreshView counts its calls. Owned by its parent
// widget. GUI thread.
class KTorchView : public ZelItemsWidget
{
    Q_OBJECT

public:
    KTorchView(QWidget *parent, KXmlItem *item);

    // Every part number emptied.
    void clearParts();
    // The part numbers of `record`, each into its consumable's place.
    void setParts(const CCutprocessData &record);
    // The part number of the consumable of that TableConsumables column; empty for another
    // name.
    QString partNumber(const char *column) const;
    // Repaints the view.
    void refreshView();

    QString link;
    // The part numbers in the order of ConsumableColumns (the columns of TableConsumables).
    QString partNumbers[14];
    // How often refreshView ran.
    int refreshCount = 0;
};
