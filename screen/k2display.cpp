#include <screen/k2display.h>

K2Display::K2Display(QWidget *parent, KXmlItem *item) : KLabel(parent, item)
{
    readOnly = false;
    kind = kind_bdisplay;
}
