#pragma once

#include <screen/klabel.h>

// K2Display: the value label of a two-value spin box; the display built on it sets its text,
// and an entered text goes out with dataChanged. Owned by its parent widget. GUI thread only.
class K2Display : public KLabel
{
    Q_OBJECT

public:
    K2Display(QWidget *parent, KXmlItem *item);
};
