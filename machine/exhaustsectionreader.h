#pragma once

#include <machine/exhaustcontrol_item_t.h>

#include <QString>

class KXmlItem;

// ExhaustSectionReader: how an item "cnc-exhaust-control-section-NN" becomes an exhaust
// section record, the one rule of the profile load and the "Exhaust/Extraction control"
// settings page.
//
// "axis" and "output" are integers, "min" and "max" decimal numbers in machine units (a window
// of 12.5 to 100 runs as typed), each 0 when it is not a number; "inversion" is set only by
// exactly "yes". The axis is bounded to 0 (X) to 2 (Z): the handler reads the position of
// G-variable 5021 + axis, and a number beyond the three axes would make it read some other
// variable. Static helpers; GUI thread.
class ExhaustSectionReader
{
public:
    static constexpr int LastAxis = 2;

    static exhaustcontrol_item_t read(const KXmlItem *item);
    // A limit text as the record's number: 0 when it is not a number.
    static double limit(const QString &text);
    // An axis number as the record keeps it.
    static int boundedAxis(int axis);
};
