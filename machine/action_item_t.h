#pragma once

#include <QString>

class KXmlItem;

// action_item_t: an operator action waiting in the core object's queue until 32 ms have passed
// since the last one ran.
struct action_item_t {
    QString action;
    int number = 0;
    KXmlItem *item = nullptr;
    bool flag = false;
};
