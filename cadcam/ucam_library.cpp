// The CAM page's shape library panel: built hidden as the page's side panel, toggled by the
// library button, its add button starting a shape run.
#include <cadcam/klibwidget.h>
#include <cadcam/kprojectaddcontour.h>
#include <cadcam/ucam.h>
#include <screen/ksvgbutton.h>
#include <screen/kxbutton.h>

#include <QDebug>

void UCAM::buildLibraryPanel()
{
    libWidget = new KLibWidget(this);
    placeLibraryPanel(landscape());
    libWidget->hide();
    if (libWidget->addButton)
        connect(libWidget->addButton, &QAbstractButton::pressed, this, &UCAM::addShapeToProject);
    connect(libWidget, &ZelItemsWidget::visibilityChanged, this, &UCAM::visibilityChanged);
    connect(libButton, &QAbstractButton::pressed, this, &UCAM::showAddLibContour);
}

void UCAM::placeLibraryPanel(bool wide)
{
    if (wide)
        putFlexWidget(libWidget, 0, 64, 413, 664, libWidget->isHidden());
    else
        putFlexWidget(libWidget, 0, 48, 768, 480, libWidget->isHidden());
}

void UCAM::addShapeToProject()
{
    if (!libWidget || refusedWhileBusy("UCAM::addShapeToProject()"))
        return;
    QVector<KImportPart *> *parts = libWidget->getParts();
    if (!parts)
        return;
    // The run takes the list with its parts and frees them when its thread has ended.
    startRun(ShapeRun, 1.0, parts, true);
}

void UCAM::showAddLibContour()
{
    if (!libWidget->isHidden()) {
        libWidget->hideX();
        libButton->setValue(0, true);
    } else {
        libWidget->showX();
        addContour->hideX();
        addContourButton->setValue(0, true);
        libButton->setValue(1, true);
    }
    checkResize();
}
