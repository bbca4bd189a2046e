#pragma once

#include <QList>
#include <QString>

// What the operator chose in the profile archive's load dialog when he accepted it: the archive
// id of each listed row in row order, the current row (-1 without one), whether a cell is
// selected, and the text of the selected row's name cell as it stands.
struct profile_arc_choice_t {
    QList<int> ids;
    int currentRow = -1;
    bool cellSelected = false;
    QString name;
};
