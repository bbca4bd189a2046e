#pragma once

#include <tube/model/cad3d_properties_t.h>

#include <QString>
#include <QVector>

class KPart3d;
class KSvgButton;
class QHBoxLayout;
class QSpinBox;
class SLabel;

// cad3d_nesting_item_t: one entry of the tube CAD screen's linear nesting: a copy of the edited
// tube part (with the solid it was made from), its name, the quantity of the last layout run,
// the X positions (tube units) at which its copies start on the stock, in copy order, and the
// nesting panel's widgets of the entry. A copy copies the pointers of the part and the widgets;
// the record deletes nothing: the nesting panel deletes the widgets and the part copy when it
// removes the entry or clears the list. GUI thread.
struct cad3d_nesting_item_t {
    // Copies laid out by the last layout run; 0 until the first run.
    int qty = 0;
    // The panel's caption "QTY:", quantity box (1 to 20), name label and delete button.
    SLabel *qtyLabel = nullptr;
    QSpinBox *qtyBox = nullptr;
    SLabel *nameLabel = nullptr;
    KSvgButton *deleteButton = nullptr;
    // The part's name: the STEP file's base name for an imported model, else the tube's name.
    QString filename;
    // The panel's rows: quantity caption, box and delete button; the name.
    QHBoxLayout *qtyRow = nullptr;
    QHBoxLayout *nameRow = nullptr;
    // The entry's kind; always 0.
    int type = 0;
    // The entry's delete-button id in the nesting panel.
    int id = 0;
    KPart3d *part = nullptr;
    QVector<double> offsets;
    // The running stock length after this entry's copies, the part distance after the last
    // copy included.
    double xmax = 0.0;
    // A project node; stays empty.
    cad3d_properties_t properties;
};

// The linear nesting of the tube CAD screen, in list order; empty at start. GUI thread.
extern QVector<cad3d_nesting_item_t> NestingList;
