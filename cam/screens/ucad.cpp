#include <cam/screens/ucad.h>

#include <cad/cadarear.h>

UCAD::UCAD(QWidget *parent, KXmlItem *item_, bool tube_)
    : ZelItemsWidget(parent, QStringLiteral("UCAD-KProject")), tube(tube_)
{
    item = item_;
    baseWidth = 1366;
    baseHeight = 738;
    setBgColor(QStringLiteral("#323232"));
    cadAreaR = new CADAreaR(this, item_);
    putFlexWidget(cadAreaR, 0, 0, 1366, 738, false);
}
