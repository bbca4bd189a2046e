#pragma once

#include <QString>
#include <QtGlobal>

class KXmlItem;

// One variable of a library shape: the numbered variable it sets (a number outside the
// parser's table sets nothing), its value, its text and the profile item it is edited with
// (not owned).
struct shape_variable_t {
    qint32 number;
    double value;
    QString text;
    KXmlItem *item;
};
