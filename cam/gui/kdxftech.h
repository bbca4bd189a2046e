#pragma once

#include <QTabWidget>

class KTabDxfKnife;
class KTabDxfLaser;
class KTabDxfLaserPointer;
class KTabDxfMarker;
class KTabDxfMultiPass;
class KTabDxfPen;
class KTabDxfPlasma;
class KTabDxfPocket;
class KTabDxfRouterSV;
class KTabDxfSinglePass;

// KDxfTech: the technology tabs of the drawing import, one page per import tool whose
// technology is switched on in the drawing-import settings. A page is built the first time the
// widget is shown with its switch on and stays for the widget's lifetime. Each show loads the
// pages from the profile item "cnc-interface-hpgl-import" (the Pockets and Plasma/Gas pages from
// "cnc-interface-dxf-pocket-cfg" and "cnc-interface-dxf-plasma-cfg") and the tool-lift
// G-variables 8650 to 8663; accept writes them back; fillDXFTechVars hands the pages to the core
// object's technology record, which the program generators read. GUI thread.
class KDxfTech : public QTabWidget
{
    Q_OBJECT

public:
    explicit KDxfTech(QWidget *parent = nullptr);

    // The pages, null until built.
    KTabDxfPlasma *plasmaTab = nullptr;
    KTabDxfRouterSV *routerSTab = nullptr;
    KTabDxfRouterSV *routerVTab = nullptr;
    KTabDxfKnife *knifeTab = nullptr;
    KTabDxfKnife *vKnifeTab = nullptr;
    KTabDxfKnife *halfKnifeTab = nullptr;
    KTabDxfKnife *sKnifeTab = nullptr;
    KTabDxfKnife *kissKnifeTab = nullptr;
    KTabDxfKnife *creasingTab = nullptr;
    KTabDxfSinglePass *engravingTab = nullptr;
    KTabDxfPen *penTab = nullptr;
    KTabDxfLaserPointer *laserPointerTab = nullptr;
    KTabDxfMultiPass *multiPassTab = nullptr;
    KTabDxfMarker *markingTab = nullptr;
    KTabDxfLaser *laserTab = nullptr;
    KTabDxfPocket *pocketTab = nullptr;

    // Builds the missing pages whose technology is switched on, appending their tabs; never
    // removes one.
    void addTabs();
    // Fills the pages from the profile and the lift G-variables, then the technology record.
    void init();
    // Writes the pages to the profile and the lift G-variables, then the technology record.
    void accept();
    // Fills the core object's technology record from the pages.
    void fillDXFTechVars();

protected:
    void showEvent(QShowEvent *event) override;
};
