/*
 * Lays out the CAD page on a 1366 x 738 base: the drawing area, a page button at the top left and
 * a close button at the top right. Both buttons lead to the same slot of the host.
 */
#include <cam/screens/ucad.h>

#include <cad/cadarear.h>
#include <core/kxmlitem.h>
#include <screen/ksvgbutton.h>
#include <screen/kxbutton.h>

UCAD::UCAD(QWidget *parent, KXmlItem *item_, bool tube_)
    : ZelItemsWidget(parent, QStringLiteral("UCAD-KProject")), tube(tube_)
{
    item = item_;
    baseWidth = 1366;
    baseHeight = 738;
    setBgColor(QStringLiteral("#323232"));
    cadAreaR = new CADAreaR(this, item_);
    putFlexWidget(cadAreaR, 52, 66, 1312, 604, false);

    // Made in code rather than taken from the profile, and filled before the button that is
    // constructed with it.
    pageItem = new KXmlItem();
    pageItem->setAttribute(QStringLiteral("xattr"), QStringLiteral("0;0;122;66;led;red;round"));
    pageItem->setAttribute(QStringLiteral("address"), QStringLiteral("widget"));
    pageItem->setAttribute(QStringLiteral("images"), QStringLiteral("ucad/cad;ucad/cad-active"));
    pageButton = new KXButton(this, pageItem);
    pageButton->initXButton(122, 66, QStringLiteral("ucad/cad"), QStringLiteral("ucad/cad-active"));
    pageButton->setValue(1, true);
    putFlexWidget(pageButton, 0, 0, 122, 66, false);
    closeButton = new KSvgButton(this, QStringLiteral("transparent"), 50);
    closeButton->setImages(QStringLiteral("ucad/close"), QStringLiteral("ucad/close"));
    putFlexWidget(closeButton, 1310, 8, 50, 50, false);
    // The host's CAM page, by slot name: a host without it gets no connection.
    if (parent && parent->metaObject()->indexOfSlot("showUCAM()") >= 0) {
        // The string form of connect finds the slot at run time, so the page needs no header of
        // its host's class.
        connect(pageButton, SIGNAL(released()), parent, SLOT(showUCAM()));
        connect(closeButton, SIGNAL(released()), parent, SLOT(showUCAM()));
    }
}

UCAD::~UCAD()
{
    // The button reads its item while it goes.
    delete pageButton;
    // Left to the base class, the button would be deleted only after this item was gone.
    delete pageItem;
}
