/*
 * Builds the router page and keeps its two-axis box in step with one flag in the core. Showing the
 * page loads the flag into the box, toggling the box hides or shows the Z rows and writes the
 * flag, and hiding the page writes it again. Pages of this class therefore pick up each other's
 * setting when they are next shown.
 */
#include <cam/gui/ktabdxfroutersv.h>

#include <machine/zelcnc.h>
#include <screen/slabel.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QScrollArea>

KTabDxfRouterSV::KTabDxfRouterSV(QWidget *parent) : KToolTab(parent)
{
    QGridLayout *grid = buildScrolledGrid(scrollArea, content);
    spindleEdit = fieldEdit(content);
    addLeftPair(grid, 0, new SLabel(tr("Spindle Speed"), content), spindleEdit);
    headerEdit = fieldEdit(content);
    addRightPair(grid, 0, new SLabel(tr("Header"), content), headerEdit);
    feedEdit = fieldEdit(content);
    addLeftPair(grid, 1, new SLabel(tr("Feed"), content), feedEdit);
    footerEdit = fieldEdit(content);
    addRightPair(grid, 1, new SLabel(tr("Footer"), content), footerEdit);
    noLiftCheck = new QCheckBox(content);
    addLeftPair(grid, 2, new SLabel(tr("2-axes (Pneumatic Lift)"), content), noLiftCheck);
    liftLabel = new SLabel(tr("Tool lift"), content);
    liftEdit = fieldEdit(content);
    addLeftPair(grid, 3, liftLabel, liftEdit);
    workingZLabel = new SLabel(tr("Working Z"), content);
    workingZEdit = fieldEdit(content);
    addLeftPair(grid, 4, workingZLabel, workingZEdit);
    feedZLabel = new SLabel(tr("Feed Z"), content);
    feedZEdit = fieldEdit(content);
    addRightPair(grid, 4, feedZLabel, feedZEdit);
    stretchGrid(grid, 4, true);

    // Connected after the rows are built, because the slot hides or shows widgets from rows 3 and
    // 4 without null tests.
    connect(noLiftCheck, &QCheckBox::stateChanged, this, &KTabDxfRouterSV::updateNoToolLift);
}

void KTabDxfRouterSV::updateNoToolLift(int state)
{
    Q_UNUSED(state);
    const int twoAxis =
        applyNoToolLift({liftEdit, liftLabel, feedZEdit, feedZLabel, workingZEdit, workingZLabel})
            ? 1
            : 0;
    if (auto *cnc = zelCore())
        cnc->dxf_tech_data.router_no_tool_lift = twoAxis;
}

void KTabDxfRouterSV::showEvent(QShowEvent *event)
{
    NWidget::showEvent(event);
    // When this changes the box, the signal runs updateNoToolLift, which adjusts the rows and
    // writes the same value back.
    if (ZelCNC *cnc = zelCore())
        noLiftCheck->setChecked(cnc->dxf_tech_data.router_no_tool_lift != 0);
}

void KTabDxfRouterSV::hideEvent(QHideEvent *event)
{
    // Calls NWidget directly, so the lift storing in KToolTab::hideEvent is not run for this page.
    NWidget::hideEvent(event);
    if (ZelCNC *cnc = zelCore())
        cnc->dxf_tech_data.router_no_tool_lift = noLiftCheck->isChecked() ? 1 : 0;
}
