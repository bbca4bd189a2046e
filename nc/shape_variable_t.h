#pragma once

#include <QString>
#include <QtGlobal>

class KXmlItem;

// One variable of a library shape: the numbered variable it sets, its value, its text and the
// profile item it is edited with (not owned).
struct shape_variable_t {
    quint32 number;
    double value;
    QString text;
    KXmlItem *item;
};
