#pragma once

#include <screen/zelitemswidget.h>

class CADAreaR;
class KXmlItem;

// UCAD: the CAD page of the CAD/CAM screen, the screen panel "UCAD-KProject". For now it holds
// only the drawing area with its rulers (CADAreaR) filling the page, which the image page's
// traced polylines are handed to; its tools come later. `tube` marks the page of the tube CAD
// screen. GUI thread.
class UCAD : public ZelItemsWidget
{
    Q_OBJECT

public:
    UCAD(QWidget *parent, KXmlItem *item, bool tube);

    CADAreaR *cadAreaR = nullptr;
    bool tube = false;

signals:
    // The page is left for the CAM page.
    void hideUCAD();
    // The drawing is to go to the CAM project.
    void addCADToProject();
    void addCustomCutout();
};
