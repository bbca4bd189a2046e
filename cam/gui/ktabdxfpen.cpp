/*
 * Builds the pen page and ties its two-axis box to the visibility of the lift and Z rows and to a
 * flag in the core. Hiding the page is left to KToolTab, which reads the lift field's text even
 * while the box keeps that row hidden.
 */
#include <cam/gui/ktabdxfpen.h>

#include <machine/zelcnc.h>
#include <screen/slabel.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QScrollArea>

KTabDxfPen::KTabDxfPen(QWidget *parent) : KToolTab(parent)
{
    QGridLayout *grid = buildScrolledGrid(scrollArea, content);
    feedEdit = fieldEdit(content);
    addLeftPair(grid, 0, new SLabel(tr("Feed"), content), feedEdit);
    headerEdit = fieldEdit(content);
    addRightPair(grid, 0, new SLabel(tr("Header"), content), headerEdit);
    noLiftCheck = new QCheckBox(content);
    addLeftPair(grid, 1, new SLabel(tr("2-axes (Pneumatic Lift)"), content), noLiftCheck);
    footerEdit = fieldEdit(content);
    addRightPair(grid, 1, new SLabel(tr("Footer"), content), footerEdit);
    penLiftLabel = new SLabel(tr("Pen lift"), content);
    liftEdit = fieldEdit(content);
    addLeftPair(grid, 2, penLiftLabel, liftEdit);
    // The axis letter is not translated.
    zLabel = new SLabel(QStringLiteral("Z"), content);
    zEdit = fieldEdit(content);
    addLeftPair(grid, 3, zLabel, zEdit);
    stretchGrid(grid, 3, true);

    // Connected last, since the slot touches the labels and fields of both Z rows and they must
    // exist by then.
    connect(noLiftCheck, &QCheckBox::stateChanged, this, &KTabDxfPen::updateNoToolLift);
}

void KTabDxfPen::updateNoToolLift(int state)
{
    Q_UNUSED(state);
    // Reads the box itself instead of the state argument, so a direct call with any value gives
    // the same result.
    const int twoAxis = applyNoToolLift({liftEdit, penLiftLabel, zEdit, zLabel}) ? 1 : 0;
    if (auto *cnc = dynamic_cast<ZelCNC *>(zelcnc))
        cnc->dxf_tech_data.pen_no_tool_lift = twoAxis;
}
