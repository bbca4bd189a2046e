// The CAM page's project settings popup: made with the page, switched from the top bar, laid
// out with the tool strips.
#include <cadcam/camarea.h>
#include <cadcam/kprojectsettings.h>
#include <cadcam/ucam.h>
#include <screen/ksvgbutton.h>
#include <screen/kxbutton.h>

#include <QDebug>

// settingsButton must exist already: it becomes the panel's indicator and is connected below.
// buildShell() creates it just before this call.
void UCAM::buildProjectSettings()
{
    projectSettings = new KProjectSettings(this);
    projectSettings->baseWidth = 905;
    projectSettings->baseHeight = 70;
    projectSettings->indicatorButton = settingsButton;
    // These are the names buildShell() gives the six tool strips. Each strip lists
    // "ucad-project-settings" in return, so a renamed panel must be changed on both sides.
    projectSettings->setExclusiveList(
        QStringLiteral("ucad-toolbar-lead;ucad-toolbar-select;ucad-toolbar-sequence;"
                       "ucad-toolbar-nesting;ucad-toolbar-bridge;ucad-toolbar-joint"));
    putFlexWidget(projectSettings, 413, 64, 905, 70, true);
    projectSettings->hide();
    connect(projectSettings->closeButton, &QAbstractButton::pressed, this,
            &UCAM::projectSettingsUpdated);
    connect(projectSettings, &KProjectSettings::applySettings, this, &UCAM::applyProjectSettings);
    connect(settingsButton, &QAbstractButton::pressed, this, &UCAM::slotToggleSettings);
}

// The orientation comes from resizeEvent(), so the panel follows the same choice as the rest of
// the layout.
void UCAM::placeProjectSettings(bool landscape)
{
    if (landscape)
        putFlexWidget(projectSettings, 413, 64, 905, 70, projectSettings->isHidden());
    else
        putFlexWidget(projectSettings, 20, 48, 748, 70, projectSettings->isHidden());
}

// Decides by the panel's own hidden flag, so no separate state is kept. Opening also sets the
// canvas selection mode to 0; closing leaves the mode alone.
void UCAM::slotToggleSettings()
{
    if (projectSettings->isHidden()) {
        camArea->setSelectionMode(0);
        projectSettings->setVisible(true);
        projectSettings->showX();
    } else {
        projectSettings->setVisible(false);
        projectSettings->hideX();
    }
}

// Runs on the panel's close button: hides the panel, then fits the canvas and rulers again.
void UCAM::projectSettingsUpdated()
{
    qDebug() << "KProject::projectSettingsUpdated()";
    projectSettings->hideX();
    checkResize();
}
