#pragma once

#include <screen/zelitemswidget.h>

#include <QList>
#include <QString>
#include <memory>

class KSvgButton;
class KTorchView;
class KXmlItem;
class QListWidget;
class QTextBrowser;
class ZelListBox;
struct cutcharts_cfg_t;

// KTabCutchart: the cut chart list page of the screen container and of the work screen. It
// lists the plasma processes of the cut chart database (`kdb`) as rows
// "Technology-Vendor-MaterialType-ProcessCurrent-MaterialThickness-PlasmaShieldGases" followed
// by two blanks and the id, narrowed by the store's fixed selection settings and by six filter
// lists (process, material, thickness, current, gases, nozzle) that the settings show or hide;
// shows the highlighted process in three text panes beside the torch view; and loads it into
// the machine after a confirmation box. Every value the operator picks reaches SQL as a bound
// parameter. The database is opened for each operation and closed after it. GUI thread.
class KTabCutchart : public ZelItemsWidget
{
    Q_OBJECT

public:
    explicit KTabCutchart(QWidget *parent = nullptr, KXmlItem *item = nullptr);
    ~KTabCutchart() override;

    KTorchView *torchView = nullptr;
    // Whether the last loadCutcharts found the database prepared (the store prepares each file
    // once); the lists are read only then.
    bool dbPrepared = false;
    std::unique_ptr<ZelListBox> materialList;
    std::unique_ptr<ZelListBox> processList;
    std::unique_ptr<ZelListBox> thicknessList;
    std::unique_ptr<ZelListBox> gasesList;
    std::unique_ptr<ZelListBox> nozzleList;
    std::unique_ptr<ZelListBox> currentList;
    QListWidget *cutchartList = nullptr;
    QTextBrowser *firstPane = nullptr;
    QTextBrowser *secondPane = nullptr;
    QTextBrowser *thirdPane = nullptr;
    // The database id of each row of the cut chart list.
    QList<int> ids;
    KSvgButton *loadButton = nullptr;
    // How often showCutcharts rebuilt the list.
    int rebuilds = 0;

public slots:
    // Fills the filter lists from the database (preparing it the first time), each value once
    // in the order of its first row, all selected; then rebuilds the cut chart list once. A
    // database that cannot be opened is reported at level 1 and changes nothing.
    void loadCutcharts();
    // loadCutcharts while the page shows: the end of an import.
    void reloadShown();
    // Rebuilds the cut chart list under the fixed settings and the filter lists that are
    // shown and have some but not all of their items selected; the first row becomes current.
    void showCutcharts();
    // Asks before loading the current row's process; nothing without a row or when the core
    // object does not find the process.
    void confirmCutchart();
    // Applies the core object's selection record to the machine.
    void loadCutchart();
    // Shows the process whose id ends `text` in the panes and the torch view; a text without
    // an id empties the torch view's parts.
    void updateTorch(QString text);

protected:
    // Shows or hides the filter lists by the settings, then fills them.
    void showEvent(QShowEvent *event) override;

private:
    // The store's selection settings; defaults without a store.
    cutcharts_cfg_t settings() const;
};
