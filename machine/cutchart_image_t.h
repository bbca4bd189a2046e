#pragma once

#include <QList>
#include <QString>

// cutchart_image_t: one picture of the cut-chart screens and the part numbers it shows, from a
// "cutchart-image-" item. Held by value in the core object's list; GUI thread.
struct cutchart_image_t {
    QList<QString> parts;
    QString file;
};
