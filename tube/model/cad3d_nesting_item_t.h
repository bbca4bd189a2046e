#pragma once

#include <tube/model/cad3d_properties_t.h>

#include <QString>
#include <QVector>

class KPart3d;

// cad3d_nesting_item_t: one entry of the tube CAD screen's linear nesting: a copy of the edited
// tube part (with the solid it was made from), its name, the quantity of the last layout run
// and the X positions (tube units) at which its copies start on the stock, in copy order. A
// copy copies the pointer of the part; the record deletes nothing. GUI thread.
struct cad3d_nesting_item_t {
    // Copies laid out by the last layout run; 0 until the first run.
    int qty = 0;
    // The part's name: the STEP file's base name for an imported model, else the tube's name.
    QString filename;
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
