#pragma once

#include <settings/krowlist.h>
#include <settings/kscrolledpage.h>

#include <QList>

class KScreenMessages;
class KSvgButton;
class QAbstractButton;
class QButtonGroup;
class QVBoxLayout;
struct ktabxsensor_item_t;

// K2TabXSensors: the settings page "X-Alarms": a free list of extra alarm inputs, one row per
// profile item "cnc-xsensor-cfg-NNN" (an "item" element numbered from 001 in list order)
// carrying the input, the contact type, what the alarm blocks, its message and a software and
// a hardware PLC handler name. The rows are stored in the profile only; nothing reads them at
// run time. Built and loaded on the first show; the undo button loads again; accept (only
// while shown) replaces every item of the list by the rows. At most 255 rows, so that the
// three-digit numbers hold. The settings window makes it. GUI thread.
class K2TabXSensors : public KScrolledPage
{
    Q_OBJECT

public:
    static constexpr int MaxRows = 255;

    explicit K2TabXSensors(QWidget *parent = nullptr);
    ~K2TabXSensors() override;

    void accept() override;

    QList<ktabxsensor_item_t *> rows;
    // Null until the first init().
    KSvgButton *addButton = nullptr;
    KSvgButton *undoButton = nullptr;
    QButtonGroup *removeGroup = nullptr;
    // The operator's errors (a refused add among them) over the page while it shows: the
    // settings screen shows no message log beside its pages.
    KScreenMessages *messages = nullptr;
    // Null until the first show.
    QVBoxLayout *pageLayout = nullptr;

public slots:
    // The rows made anew from the profile's items, in document order; rows not saved go.
    void init();
    // An empty row above the undo and add buttons; refused, with a message, once the list
    // holds 255 rows.
    void addHItem();
    // The row of the remove button `b` taken out.
    void removeHItem(QAbstractButton *b);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // A new empty last row, whatever the bound.
    ktabxsensor_item_t *appendRow();

    KRowList m_rowList;
};
