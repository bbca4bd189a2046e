#pragma once

#include <settings/krowlist.h>
#include <settings/kscrolledpage.h>

#include <QList>

class KIOLeds;
class KScreenMessages;
class KSvgButton;
class QAbstractButton;
class QButtonGroup;
class QVBoxLayout;
struct k2tabiomapping_item_t;

// K2TabIOMapping: the settings page "I/O Expand cards mapping": up to 32 rows that map ports of
// I/O expansions (fast encoder inputs, Modbus registers and coils, the I/O groups of extra
// devices) onto ports of the main board, kept in the profile items "cnc-iomapping-cfg-NN"
// (00 to 31) and in the core object's mapping table (entry i for item i), and below them the
// LED grid of the board's inputs. Built and loaded on the first show; the undo button loads
// again, which also puts the table back without sending it; accept (only while shown) writes
// the rows as items 00, 01, ..., refills the table and sends it to the board. The settings
// window makes it. GUI thread.
class K2TabIOMapping : public KScrolledPage
{
    Q_OBJECT

public:
    static constexpr int MaxRows = 32;

    explicit K2TabIOMapping(QWidget *parent = nullptr);
    ~K2TabIOMapping() override;

    void accept() override;

    QList<k2tabiomapping_item_t *> rows;
    // Null until the first show.
    QVBoxLayout *pageLayout = nullptr;
    QButtonGroup *removeGroup = nullptr;
    // The operator's errors (a refused add among them) over the page while it shows: the
    // settings screen shows no message log beside its pages.
    KScreenMessages *messages = nullptr;
    KSvgButton *addButton = nullptr;
    KSvgButton *undoButton = nullptr;
    KIOLeds *leds = nullptr;

public slots:
    // The rows and the core object's table made anew from the items 00 to 31.
    void init();
    // An empty row above the buttons; refused, with a message, once 32 rows exist.
    void addMItem();
    // The row of the remove button `b` taken out.
    void removeMItem(QAbstractButton *b);

protected:
    void showEvent(QShowEvent *event) override;

private:
    KRowList m_rowList;
};
