#pragma once

#include <screen/zelitemswidget.h>

#include <QList>
#include <memory>

class KDisplay;
class SLabel;

// One row of a GVarsView: consecutive G-variables from `address` on.
struct gvars_show_group_t {
    // One caption ("#" + the variable number) and one value display per column.
    QList<SLabel *> labels;
    QList<KDisplay *> displays;
    // The first G-variable of the row, never negative.
    int address = 0;
    // The display that shows the address and takes a typed one.
    KDisplay *addressDisplay = nullptr;
};

// GVarsView: a panel that watches G-variables: `rows` rows of `cols` consecutive variables,
// each row starting at the address typed into its address display. The addresses are kept in
// the profile item "cnc-varsview-config" (attribute "pointers", the addresses separated by
// ";"), so that the view opens with the same rows next time. Built for a screen item of type
// "varsview", or without an item as the screen container's G-variables page. The values are
// refreshed every 200 ms while the view is shown; a value typed into a value display returns
// to the variable's value. Owns the two templates its displays are built on and the row
// records; the widgets are its children. GUI thread.
class GVarsView : public ZelItemsWidget
{
    Q_OBJECT

public:
    GVarsView(QWidget *parent, KXmlItem *item);
    ~GVarsView() override;

    // Variables per row (below 1 keeps 8) and rows (below 0 keeps 10).
    int cols = 8;
    int rows = 10;
    QList<gvars_show_group_t *> groups;
    int timerId = -1;
    // The templates of the address displays and of the value displays.
    std::unique_ptr<KXmlItem> addressTemplate;
    std::unique_ptr<KXmlItem> valueTemplate;

signals:
    // Asks the screen container for the work screen; the view never emits it itself.
    void go2work();

public slots:
    // Every row's address read from its display (rounded, not below 0), stored in the profile,
    // and the row refreshed: address, captions and values.
    void addressChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};
