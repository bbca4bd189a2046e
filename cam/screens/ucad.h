#pragma once

#include <screen/zelitemswidget.h>

#include <QList>

class CADAreaR;
class KSvgButton;
class KXButton;
class KXmlItem;

// UCAD: the CAD page of the CAD/CAM screen, the screen panel "UCAD-KProject". For now it holds
// the drawing area with its rulers (CADAreaR), which the image page's traced polylines are
// handed to, and the page and close buttons that bring the host's CAM page back (the host's
// showUCAM(), when it has one); its drawing tools come later. `tube` marks the page of the
// tube CAD screen. GUI thread.
class UCAD : public ZelItemsWidget
{
    Q_OBJECT

public:
    UCAD(QWidget *parent, KXmlItem *item, bool tube);
    ~UCAD() override;

    CADAreaR *cadAreaR = nullptr;
    KXButton *pageButton = nullptr;
    KSvgButton *closeButton = nullptr;
    bool tube = false;

signals:
    // The page is left for the CAM page.
    void hideUCAD();
    // The drawing is to go to the CAM project.
    void addCADToProject();
    void addCustomCutout();

private:
    // The configuration item of the page button; the page owns it.
    KXmlItem *pageItem = nullptr;
};
