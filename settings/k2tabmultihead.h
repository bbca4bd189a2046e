#pragma once

#include <QList>
#include <QWidget>
#include <array>

class KomboBox;
class NWidget;
class QCheckBox;
class QLineEdit;
class QScrollArea;
class SLabel;

// K2TabMultiHead: the settings page "Multi Head" of a machine with up to eight cutting heads
// (units) on one carriage. Each unit is a tool T01 to T99 whose X length and Y offset in the
// tool table are the unit's offset from the main head; the page edits those two values per
// unit and shows the tool's Z length beside them. The switch, the unit count and the units
// are kept in "cnc-multihead-enabled", "cnc-multihead-number" and "cnc-multihead-unit-1" to
// "-8" (text "T05;12.5;-3;0"), the offsets also in the tools document's
// "tool-length-offset-<tool>-x" and "-y".
//
// The controls are built and loaded on the first show; that load also brings the tool table
// in line with what the rows show. Later shows only refresh the lengths from the tool items.
// accept (only while shown) writes the items and the tool table. The widgets are children of
// the page. GUI thread.
class K2TabMultiHead : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Units = 8;
    static constexpr int Tools = 99;

    explicit K2TabMultiHead(QWidget *parent = nullptr);
    ~K2TabMultiHead() override;

    bool built = false;
    QScrollArea *scrollArea = nullptr;
    NWidget *inner = nullptr;
    // The controls, null until the first show; the unit arrays are indexed by unit - 1.
    QCheckBox *enabled = nullptr;
    KomboBox *unitCount = nullptr;
    std::array<KomboBox *, Units> tools{};
    std::array<QLineEdit *, Units> offsetX{};
    std::array<QLineEdit *, Units> offsetY{};
    std::array<SLabel *, Units> lengthZ{};
    // The labels greyed with the switch: "Number of units", the four column headers and the
    // eight unit labels, in that order.
    QList<SLabel *> labels;

public slots:
    // Loads the items into the controls and brings the tool table in line with them.
    void init();
    // Writes the switch, the count and the units to the items and the tool table.
    void accept();
    // Enables the count with the switch, and the rows of the units counted.
    void checkEnabled();
    // The tool lengths of the enabled units from the tool items; the argument is not used.
    void updateToolLength(int);

public:
    // The enabled units' X and Y offsets into the tool table and the tool items.
    void updateMultiHead();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void build();
};
