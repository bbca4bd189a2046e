#pragma once

#include <nc/kimport2d.h>

#include <QList>

// cut_k45_t: one contour of an enabled V-Knife or Knife-L180 row of the pen/layer table: owned
// copies of its lines and arcs (kinds 1 to 3) in drawing order, the row's Dir. state when the
// record was made (false without a Dir. box), the technology index of the row's item and the
// row's index, so that each layer cuts only its own contours. Owned by the table's contour
// lists; the record deletes its segments. GUI thread.
struct cut_k45_t {
    cut_k45_t() = default;
    cut_k45_t(const cut_k45_t &) = delete;
    cut_k45_t &operator=(const cut_k45_t &) = delete;
    ~cut_k45_t() { qDeleteAll(segments); }

    QList<KImport2D *> segments;
    bool direction = false;
    int rowTechnology = 0;
    int row = -1;
};
