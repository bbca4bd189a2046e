#pragma once

#include <settings/kscrolledpage.h>

#include <QList>

class KToolRowsGrid;
class QGridLayout;
class QLineEdit;
class SLabel;

// K2TabToolLimits: the settings page "Machine Limits for Tools": for each listed tool a lower
// and an upper travel limit of X, Y and Z that replace the axes' ordinary soft limits while it
// is the current tool. The records live in the core object's tool limits table and in the
// items "cnc-tools-limits-N" of the tools document, N the record's index.
//
// The controls are built on the first show; every show reads the records back from the items
// (every index present), rebuilds the tool list from the tools they name and sends the current
// tool's limits to the board. The refresh button rebuilds the rows for the list as typed.
// accept (only while shown) makes the records from the cells that hold a number and replaces
// all limit items by them; the board gets them at the next show or soft-limit send. GUI thread.
class K2TabToolLimits : public KScrolledPage
{
    Q_OBJECT

public:
    static constexpr const char *ItemPrefix = "cnc-tools-limits-";
    static constexpr int Cells = 6;
    static constexpr int FirstToolRow = 2;

    explicit K2TabToolLimits(QWidget *parent = nullptr);
    ~K2TabToolLimits() override;

    // Reads the records from the profile, rebuilds the list and the rows, sends the limits.
    void init();
    void accept() override;
    // Shows the first record of (tool, axis, side) in `edit`, or leaves it empty.
    void fillLine(QLineEdit *edit, int tool, int axis, int max);

    // The indexes of the limit items present, in order; with `repeats` an index held by two
    // items is listed twice.
    QList<int> itemIndexes(bool repeats = false) const;

    // Null until the first show.
    KToolRowsGrid *rows = nullptr;
    QList<SLabel *> headers;
    QGridLayout *grid = nullptr;

public slots:
    // Rebuilds the rows for the list as typed; the records stay.
    void loadTools();
    // Rebuilds the rows from the records.
    void loadLimits();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();
    QList<int> m_tools;
};
