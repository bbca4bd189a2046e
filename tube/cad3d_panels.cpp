// The tube CAD screen's left-column panels, the profile picker, the file dialogs and the
// size and cut-chart slots.
#include <tube/cad3d.h>

#include <core/numeric.h>
#include <machine/zelcnc.h>
#include <process/gui/kcutchartview.h>
#include <screen/hmistyle.h>
#include <screen/kxbutton.h>
#include <tube/cad3dschedule.h>
#include <tube/cad3dscheduleround.h>
#include <tube/cad3dsettings.h>
#include <tube/knestingview.h>

#include <QDebug>
#include <QDir>
#include <QFileDialog>

namespace
{

// Switches the screen between its panels and keeps their buttons in step, a button value of 1
// standing for a panel on show. The settings page and the profile picker are built on demand and
// destroyed on closing, while the cut chart and nesting views live on and are just shown and
// hidden. Nesting ends through hideNestingView, which leaves the mode as well as hiding the view.
// File dialogs do not block: openFileDialog returns at once and the chosen name reaches a member
// function later, by signal.
constexpr int PickerWidth = 750;
constexpr int PickerHeight = 500;

bool isOn(const KXButton *button)
{
    return iround(button->value) != 0;
}

} // namespace

namespace
{

// A left-column panel or the picker taken out of the screen's layout and deleted, its button 0.
template <class Panel> void closePanel(ZelItemsWidget &screen, Panel *&panel, KXButton *button)
{
    // The delete below is immediate, so this suits callers outside the panel's own signals;
    // closeScheduleLater serves the other case. The pointer comes in by reference, so the screen's
    // own member ends up null and a second call stops here.
    if (!panel)
        return;
    button->setValue(0, true);
    screen.removeFlexWidget(panel);
    // The link is cut before the delete, so nothing the panel runs while being destroyed can reach
    // the button through it.
    panel->indicatorButton = nullptr;
    delete panel;
    panel = nullptr;
}

} // namespace

void CAD3D::closeSettings()
{
    closePanel(*this, settings_panel, settings_button);
}

void CAD3D::closeSchedule()
{
    closePanel(*this, schedule_panel, schedule_button);
}

void CAD3D::showPipeProperties()
{
    closeSettings();
    if (cutchart_view->isVisible()) {
        cutchart_button->setValue(0, true);
        cutchart_view->hide();
    }
    // The settings are saved only when nesting was on show, and after hideNestingView has ended
    // the mode.
    if (nesting_view->isVisible()) {
        hideNestingView();
        jsonSaveSettings();
    }
    closeSchedule();
    properties_button->setValue(1, true);
}

void CAD3D::openCutchart()
{
    qDebug() << "CAD3D::openCutchart()";
    // The view's visibility, not the button's value, decides between opening and closing.
    if (cutchart_view->isVisible()) {
        cutchart_view->hide();
        cutchart_button->setValue(0, true);
        return;
    }
    cutchart_view->show();
    cutchart_view->raise();
    cutchart_button->setValue(1, true);
    properties_button->setValue(0, true);
    closeSettings();
    if (nesting_view->isVisible())
        hideNestingView();
    closeSchedule();
}

void CAD3D::openNesting()
{
    qDebug() << "CAD3D::openNesting()" << nesting_button->value;
    if (!nesting_view)
        return;
    // Here the button's value decides: a second press takes this path, and hideNestingView relies
    // on the value still being on to end the mode.
    if (isOn(nesting_button)) {
        qDebug() << "HideNesting::";
        hideNestingView();
        jsonSaveSettings();
        return;
    }
    nesting_view->tubeWidget = widget3d;
    nesting_view->show();
    nesting_view->raise();
    nesting_button->setValue(1, true);
    properties_button->setValue(0, true);
    closeSettings();
    if (cutchart_view->isVisible()) {
        cutchart_button->setValue(0, true);
        cutchart_view->hide();
    }
}

void CAD3D::openSettings()
{
    qDebug() << "CAD3D::openSettings()";
    // A visible page is dropped, a hidden one is shown again as it was, and a missing one is
    // built.
    if (settings_panel && settings_panel->isVisible()) {
        settings_button->setValue(0, true);
        removeFlexWidget(settings_panel);
        settings_panel->indicatorButton = nullptr;
        // The page lives until control is back in the event loop, but the null pointer already
        // lets the next press build a new one.
        settings_panel->deleteLater();
        settings_panel = nullptr;
        properties_button->setValue(1, true);
        return;
    }
    if (settings_panel) {
        settings_panel->showX();
        settings_panel->raise();
        settings_button->setValue(1, true);
    } else {
        settings_panel = new CAD3DSettings(this);
        settings_panel->setFocusPolicy(Qt::NoFocus);
        settings_panel->indicatorButton = settings_button;
        connect(settings_panel, &CAD3DSettings::refreshTube, this, &CAD3D::updateTubeDelayed);
        settings_panel->baseWidth = side_width;
        // Sizes count in a layout 768 high: with side_top at 100 the page is 668 high and reaches
        // the bottom edge.
        settings_panel->baseHeight = 768 - side_top;
        putFlexWidget(settings_panel, 0, side_top, side_width, 768 - side_top, false);
        settings_panel->show();
        settings_panel->raise();
    }
    closeSchedule();
    properties_button->setValue(0, true);
    cutchart_view->hide();
    cutchart_button->setValue(0, true);
    settings_button->setValue(1, true);
    hideNestingView();
}

void CAD3D::openSchedule()
{
    // The pointer alone tells open from closed, since closing the picker deletes it.
    if (schedule_panel) {
        closeSchedule();
        return;
    }
    schedule_panel = new CAD3DSchedule(this, properties, cutchart_view);
    schedule_panel->setFocusPolicy(Qt::NoFocus);
    schedule_panel->indicatorButton = schedule_button;
    // The round pipe panel's last buttons pressed again; its show restores the settings' pair.
    if (CAD3DScheduleRound *round = schedule_panel->round_panel) {
        // Replayed before the size signals are connected below, so one sent meanwhile does not
        // reach updateSizeRound.
        round->slotSchedule(round_schedule);
        round->slotSize(round_nps);
    }
    // Centres the picker in the view: a view_rect of 300, 50, 1050, 700 gives x = 300 + 300 / 2 =
    // 450 and y = 50 + 200 / 2 = 150.
    const int x = view_rect[0] + (view_rect[2] - PickerWidth) / 2;
    const int y = view_rect[1] + (view_rect[3] - PickerHeight) / 2;
    schedule_panel->baseWidth = PickerWidth;
    schedule_panel->baseHeight = PickerHeight;
    putFlexWidget(schedule_panel, x, y, PickerWidth, PickerHeight, false);
    schedule_panel->show();
    schedule_panel->raise();
    connect(schedule_panel, &CAD3DSchedule::updateSizeRound, this, &CAD3D::updateSizeRound);
    connect(schedule_panel, &CAD3DSchedule::updateSizeRect, this, &CAD3D::updateSizeRect);
    connect(schedule_panel, &CAD3DSchedule::updateSizeACH, this, &CAD3D::updateSizeACH);
    schedule_button->setValue(1, true);
    if (cutchart_view->isVisible()) {
        cutchart_button->setValue(0, true);
        cutchart_view->hide();
    }
    if (nesting_view->isVisible())
        hideNestingView();
    if (settings_panel && settings_panel->isVisible()) {
        settings_button->setValue(0, true);
        // Hidden rather than closed, so openSettings can bring the same page back.
        settings_panel->hide();
    }
}

void CAD3D::hideNestingView()
{
    // Mode and redraw depend on the button, so a call with nesting off costs no tube update; the
    // view is hidden either way.
    if (isOn(nesting_button)) {
        nesting_button->setValue(0, true);
        setNesting(false);
        updateTube();
    }
    nesting_view->hide();
}

QString CAD3D::dialogFolder()
{
    auto *cnc = dynamic_cast<ZelCNC *>(zelcnc);
    if (!cnc)
        return QString();
    const QStringList folders = cnc->jobFolders();
    if (folders.isEmpty())
        return QString();
    QString folder = folders.first();
    // An entry "~/jobs" with the home path /home/user becomes /home/user/jobs.
    folder.replace(QLatin1Char('~'), QDir::homePath());
    return folder;
}

void CAD3D::openFileDialog(const QString &filter, bool save, void (CAD3D::*receiver)(QString),
                           bool styled)
{
    // One dialog at a time: while the pointer is set, a further request is ignored. Cancelling
    // clears it in fileDialogRejected.
    if (file_dialog)
        return;
    auto *dialog = new QFileDialog(this);
    dialog->setModal(false);
    dialog->setNameFilter(filter);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (styled)
        dialog->setStyleSheet(HMIStyle);
    const QString folder = dialogFolder();
    // With no folder known, the dialog keeps its own starting directory.
    if (!folder.isEmpty())
        dialog->setDirectory(folder);
    connect(dialog, &QFileDialog::fileSelected, this, receiver);
    connect(dialog, &QDialog::rejected, this, &CAD3D::fileDialogRejected);
    file_dialog = dialog;
    dialog->show();
}

void CAD3D::openProject()
{
    openFileDialog(QStringLiteral("PIPE CAD-3D files (*.pipe3d)"), false, &CAD3D::jsonLoad, false);
}

void CAD3D::saveProject()
{
    openFileDialog(QStringLiteral("PIPE CAD-3D files (*.pipe3d)"), true, &CAD3D::jsonSave, false);
}

void CAD3D::openStep()
{
    openFileDialog(QStringLiteral("STEP files (*.step *.stp *.STEP *.STP)"), false,
                   &CAD3D::loadStep, true);
}

void CAD3D::fileDialogRejected()
{
    file_dialog = nullptr;
}
