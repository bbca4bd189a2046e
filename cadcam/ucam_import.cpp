// The CAM page's drawing import panel: built hidden as the page's side panel, toggled by the
// import button, its add button starting an import run.
#include <cadcam/klibwidget.h>
#include <cadcam/kprojectaddcontour.h>
#include <cadcam/ucam.h>
#include <screen/ksvgbutton.h>
#include <screen/kxbutton.h>

#include <QDebug>

void UCAM::buildImportPanel()
{
    addContour = new KProjectAddContour(this);
    placeImportPanel(landscape());
    addContour->hide();
    addContour->indicatorButton = addContourButton;
    connect(addContour->addButton, &QAbstractButton::pressed, this,
            QOverload<>::of(&UCAM::addToProject));
    connect(addContour, &ZelItemsWidget::visibilityChanged, this, &UCAM::visibilityChanged);
    // The close button hides the panel first (its own connection); the canvas takes the room.
    connect(addContour->closeButton, &QAbstractButton::pressed, this, &UCAM::checkResize);
    connect(addContourButton, &QAbstractButton::pressed, this, &UCAM::showAddDxfContour);
}

void UCAM::placeImportPanel(bool wide)
{
    if (wide)
        putFlexWidget(addContour, 0, 64, 413, 664, addContour->isHidden());
    else
        putFlexWidget(addContour, 0, 48, 768, 480, addContour->isHidden());
}

void UCAM::addToProject()
{
    if (refusedWhileBusy("UCAM::addToProject()"))
        return;
    if (addContour->reading()) {
        qDebug() << "UCAM::addToProject() is not done: the import panel is reading a drawing";
        return;
    }
    // A folder without drawings leaves no name: nothing to name the job after.
    if (!addContour->currentFileName.isEmpty())
        addedFiles.append(addContour->currentFileName);
    QVector<KImportPart *> *parts = addContour->getParts();
    if (!parts)
        return;
    // The run takes the copies over and frees them at its end, so that a page closed during
    // the run leaves them to it.
    auto *list = new QVector<KImportPart *>(*parts);
    parts->clear();
    startRun(ImportRun, addContour->getScale(), list, true);
    showWaitBox();
}

void UCAM::showAddDxfContour()
{
    if (!addContour->isHidden()) {
        addContour->hideX();
        addContourButton->setValue(0, true);
    } else {
        addContour->showX();
        addContourButton->setValue(1, true);
        libButton->setValue(0, true);
        if (libWidget)
            libWidget->hideX();
    }
    checkResize();
}
