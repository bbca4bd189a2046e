#pragma once

#include <screen/zelitemswidget.h>

#include <QString>

class CCutprocessData;
class KXmlItem;
class QImage;

// KTorchView: the pictures of the torch consumables (nozzle, shield, electrode...) of a cut
// process, side by side, each captioned with its part number. The owners write the fourteen
// part numbers and call refreshView, which picks the pictures from the core object's
// cutchart_images (":/art/torches/" + file, else "art/torches/" + file in the working folder);
// paintEvent scales them to fit the view on the background of torch_widget_bg. The view owns
// its pictures. Owned by its parent widget. GUI thread.
class KTorchView : public ZelItemsWidget
{
    Q_OBJECT

public:
    static constexpr int Slots = 10;

    // With an item, `link` is its "link" attribute.
    KTorchView(QWidget *parent, KXmlItem *item);
    ~KTorchView() override;

    // Every part number emptied.
    void clearParts();
    // The part numbers of `record`, each into its consumable's field.
    void setParts(const CCutprocessData &record);
    // The part number of the consumable of that TableConsumables column; empty for another
    // name.
    QString partNumber(const char *column) const;
    // Chooses the pictures for the current part numbers, loads them into the slots (reusing a
    // slot's picture, freeing those of slots no longer used) and schedules a repaint. A
    // (picture, caption) pair matched twice is kept once; the eleventh and later are dropped.
    void refreshView();

    // The part numbers, named after the consumable columns.
    QString ShieldRetainingCap;
    QString Shield;
    QString NozzleRetainingCap;
    QString Nozzle;
    QString SwirlRing;
    QString Electrode;
    QString WaterTube;
    QString Tip;
    QString ShieldRetainer;
    QString ShieldGasDistributor;
    QString ShieldCup;
    QString ShieldCap;
    QString PlasmaGasDistributor;
    QString Cartridge;

    // Slot i shows pictures[i] (null: unused; an empty image: a missing file) over captions[i].
    QImage *pictures[Slots] = {};
    QString captions[Slots];
    // The sum of the widths and the largest height of the pictures in use, in image pixels.
    int totalWidth = 1;
    int maxHeight = 1;
    // The item's "link"; a press never opens it.
    QString link;

protected:
    // Takes the press; nothing else happens and the parent never sees it.
    void mousePressEvent(QMouseEvent *event) override;
    // The background ("white" for torch_widget_bg 0, else "black", kept in bgColor), then the
    // pictures scaled to fit as one centred group, captions alternating top and bottom.
    void paintEvent(QPaintEvent *event) override;

private:
    void freeSlot(int slot);
};
