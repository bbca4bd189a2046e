#pragma once

// The CAD/CAM screen of the import rig's profile over a shown work screen, with the plate
// brought in through the import panel as an operator adds it.
#include "importrig.h"

#include <cam/kundorecord.h>
#include <cadcam/kprojectaddcontour.h>
#include <cadcam/ucadcam.h>
#include <cadcam/ucam.h>
#include <screen/ksvgbutton.h>
#include <screen/kxbutton.h>

#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QTest>
#include <QWidget>

// The work screen shown and active, the CAD/CAM screen on it showing its CAM page, the plate
// written into the profile's dnc/ folder, chosen in the import panel and added: the project
// then holds the one part and one undo step. Null when a step fails.
inline UCADCAM *cadCamWithPlate(ImportRig &rig, QWidget &workScreen)
{
    const QString plate = rig.profile.workingDir() + QStringLiteral("/dnc/plate.dxf");
    if (!writeTestFile(plate, ImportRig::plate()))
        return nullptr;
    workScreen.resize(1366, 768);
    workScreen.show();
    QApplication::setActiveWindow(&workScreen);
    if (!QTest::qWaitForWindowActive(&workScreen))
        return nullptr;
    auto *screen = new UCADCAM(&workScreen, nullptr);
    screen->show();
    UCAM &page = *screen->camPage;
    if (!page.isVisible())
        return nullptr;
    pressButton(page.addContourButton);
    KProjectAddContour *panel = page.addContour;
    if (!QTest::qWaitFor([panel] { return !panel->reading(); }, 20000))
        return nullptr;
    panel->slotFolderSelect();
    if (!panel->fileDialog)
        return nullptr;
    // The drawing chosen, the dialog closes; the screen's window is active again.
    QPointer<QFileDialog> dialog = panel->fileDialog;
    emit dialog->fileSelected(plate);
    delete dialog;
    if (!QTest::qWaitFor([panel] { return !panel->reading(); }, 20000))
        return nullptr;
    pressButton(panel->addButton);
    if (!pageSettled(page) || !UCAM::Parts || UCAM::Parts->size() != 1 || UndoList.size() != 1)
        return nullptr;
    return screen;
}
