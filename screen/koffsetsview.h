#pragma once

#include <screen/zelitemswidget.h>

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

class QLineEdit;
class SLabel;

// One row of a KOffsetsView: the cells of one coordinate system.
struct offset_display_t {
    // The cell of axis k at index k; null for an axis without a column.
    std::array<QLineEdit *, 8> cells{};
    SLabel *title = nullptr;
    // "work-coordinates-%d-" with the row's system number.
    QString itemPrefix;
    // The first G-variable of the system's work offsets; -1 for a system outside 1 to 9.
    int gvarBase = 0;
    int system = 0;
};

// KOffsetsView: the work offsets of chosen coordinate systems (G54 is system 1 ... G59.3
// system 9) as a table of editable cells, one column per chosen axis and one row per chosen
// system, for a screen item of type "offsetsview". The table is built on the first show;
// every show refreshes the cells from the profile items "work-coordinates-%d-" + the axis
// letter; accept writes the cells into the G-variables and sends the changed systems to the
// controller as one G10 L2 batch. A skinned button configured by the same item floats over
// the table and runs accept when pressed. Owns its row records and the button's item; the
// labels, cells and the button are its children. GUI thread.
class KOffsetsView : public ZelItemsWidget
{
    Q_OBJECT

public:
    KOffsetsView(QWidget *parent, KXmlItem *item);
    ~KOffsetsView() override;

    // Every cell from its profile item, 5 decimals with trailing zeros trimmed; a cell whose
    // item is missing keeps its text.
    void init();
    // Each numeric cell written to its G-variable; the rows that changed by more than 0.00001
    // sent as G10 L2 settings in one batch (none opened when nothing changed). Rows of a
    // system outside 1 to 9 are left alone.
    void accept() override;
    // One table row from a row record.
    void appendLine(const QString &title, const QString &itemPrefix, int gvarBase,
                    offset_display_t *row);

    // Axis numbers of the columns (0 x ... 7 v), in column order.
    QVector<int> axes;
    QStringList systemTitles;
    QVector<offset_display_t *> rows;
    QWidget *button = nullptr;
    KXmlItem *buttonItem = nullptr;
    // Button position and size in pixels; 0 = not set.
    int buttonX = 0;
    int buttonY = 0;
    int buttonWidth = 0;
    int buttonHeight = 0;
    int titleWidth = 80;
    int cellWidth = 80;
    int cellHeight = 20;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildTable();
};
