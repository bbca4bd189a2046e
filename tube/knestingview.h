#pragma once

#include <screen/zelitemswidget.h>

#include <QButtonGroup>

class KLabel;
class KLineEdit;
class KSvgButton;
class NWidget;
class QScrollArea;
class QVBoxLayout;
class Widget3D;

// KNestingView: the tube CAD screen's panel of the tube parts laid out one after another along
// one length of stock. The add button puts a copy of the part on the screen's 3D view into
// NestingList (newest shown first, name above quantity); each entry has a quantity (1 to 20)
// and a delete button. Refresh lays every copy out along the tube axis with the part distance
// (the tube CAD setting nesting_distance) between them, shows the nested stock in the 3D view
// and the stock length used on the length label. The panel owns the entries' widgets and part
// copies: removing an entry deletes them, and the panel going clears NestingList. GUI thread.
class KNestingView : public ZelItemsWidget
{
    Q_OBJECT

public:
    explicit KNestingView(QWidget *parent);
    ~KNestingView() override;

    // Lays the panel out for the 300-pixel column; nothing to lay out.
    void init300() {}
    // Appends a stretch to the list's layout.
    void refreshList();
    // A changed mode: the length label reads 0 inches, the mode goes into isNesting and, with
    // a 3D view, into its nesting flag. An unchanged mode changes nothing.
    void setNesting(bool on);
    // Every entry's widgets and part copy deleted, NestingList emptied.
    void clearNesting();

    // The screen's 3D view; null while the screen is hidden.
    Widget3D *tubeWidget = nullptr;
    bool isNesting = false;
    QScrollArea *scrollArea = nullptr;
    NWidget *listWidget = nullptr;
    QVBoxLayout *listLayout = nullptr;
    KSvgButton *addButton = nullptr;
    KSvgButton *refreshButton = nullptr;
    KLineEdit *distanceEdit = nullptr;
    KLabel *lengthLabel = nullptr;
    // The last delete-button id handed out; the first entry gets 2.
    unsigned int lastId = 1;
    QButtonGroup deleteGroup;

public slots:
    // The rows of a new entry at the top of the list and, with a tube part on the 3D view, the
    // entry with a copy of it appended to NestingList. Without a tube part the rows stay and
    // no entry is added (logged "ERROR::slotAddPart::KPART3D==NULLPTR!").
    void slotAddPart();
    // The first entry of that delete id out of the list with its widgets and part copy;
    // nesting mode is left and the 3D view shows the one part again. An unknown id changes
    // nothing.
    void removeNestingPart(int id);
    // The layout run: nesting mode on; with a 3D view the distance read (an unreadable one
    // becomes 0.4, also in the field), every copy of every entry given its offset along the
    // stock, the nested stock drawn. An entry without a part or without an extent along the
    // tube places no copy.
    void makeNesting();
    // The layout run, then the used stock length on the length label ("0" for no entry).
    void slotRefreshNesting();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
};
