#pragma once

#include <QList>
#include <QString>

// cutchart_image_t: one picture of the cut-chart screens and the keys it is shown for, from a
// "cutchart-image-" item. Held by value in the core object's list; GUI thread.
struct cutchart_image_t {
    QList<QString> keys;
    QString file;
};
