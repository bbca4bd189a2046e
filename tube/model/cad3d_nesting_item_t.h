#pragma once

#include <QVector>

class KPart3d;

// cad3d_nesting_item_t: one entry of the tube CAD screen's linear nesting: a copy of the edited
// tube part (with the solid it was made from) and the X positions (tube units) at which its
// copies start on the stock, in copy order. GUI thread.
struct cad3d_nesting_item_t {
    KPart3d *part = nullptr;
    QVector<double> offsets;
};

// The linear nesting of the tube CAD screen, in list order; empty at start. GUI thread.
extern QVector<cad3d_nesting_item_t> NestingList;
