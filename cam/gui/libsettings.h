#pragma once

#include <settings/ksettings.h>

#include <QString>

class LibTableWidget;

// LibSettings: the parameter editor of the shape library page: the item-view editor with the
// table of shapes (six columns) inserted first, and the shape chosen in it. It has two states:
// the table state (the table and "_ok" shown; the items, "_open", "_save" and "lib-run"
// hidden) and the shape state (the other way round). Each show refills the table, makes cell
// (0, 0) current and enters the table state; "_open" returns to it. The library editor has no
// settings lock: "lock/lock" stays hidden. The chosen shape survives refills. GUI thread.
class LibSettings : public KSettings
{
    Q_OBJECT

public:
    static constexpr int Columns = 6;

    LibSettings(QWidget *parent, int id);

    // The chosen shape's base path: folder + "/" + base name (the base name alone without a
    // folder, empty when nothing is chosen). With nothing chosen yet the current cell's shape
    // is chosen first.
    QString getShapeName();
    // Up and Down with the table shown: the current cell one row up or down in its column,
    // stopping at the first and last row; the chosen shape stays. Nothing with it hidden.
    void selectUp() override;
    void selectDown() override;

    LibTableWidget *table = nullptr;
    QString shapeName;
    QString shapeFolder;

signals:
    void signalShowTable();

public slots:
    // The table state; signalShowTable emitted.
    void showTable();
    // The shape state.
    void hideTable();
    // The shape of the picture in cell (row, column) chosen; nothing for an empty cell.
    void selectionChanged(int row, int column);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void moveCurrentRow(int step);
};
