/*
 * Builds the page of a knife for the given kind and keeps its two-axis box in step with a flag in
 * the core. The constructor places rows by a running counter, so a row that one kind adds or
 * leaves out moves those below it. Showing the page copies the flag into the box, a change of the
 * box hides or shows the Z rows and writes the flag, and hiding the page writes it again. Kind 1
 * has no box and leaves the flag alone in both events.
 */
#include <cam/gui/ktabdxfknife.h>

#include <machine/zelcnc.h>
#include <screen/slabel.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>

KTabDxfKnife::KTabDxfKnife(QWidget *parent, int kind) : KToolTab(parent)
{
    QGridLayout *grid = buildScrolledGrid(scrollArea, content);
    int row = 0;
    // Captures row by reference, so a call uses the counter as it stands then; the caller has to
    // advance it afterwards.
    auto leftRow = [&](QWidget *label, QWidget *field) { addLeftPair(grid, row, label, field); };

    if (kind != 1) {
        noLiftCheck = new QCheckBox(content);
        leftRow(new SLabel(tr("2-axis (Pneumatic Lift)"), content), noLiftCheck);
        ++row;
    }
    liftLabel = new SLabel(tr("Tool lift"), content);
    liftEdit = fieldEdit(content);
    leftRow(liftLabel, liftEdit);
    ++row;
    if (kind == 1) {
        thicknessEdit = fieldEdit(content);
        leftRow(new SLabel(tr("Material thickness"), content), thicknessEdit);
        ++row;
        angleEdit = fieldEdit(content);
        leftRow(new SLabel(tr("V-Knife Angle"), content), angleEdit);
        auto *correction = new SLabel(tr("V-Knife correction"), content);
        correction->setWordWrap(true);
        correctionEdit = fieldEdit(content);
        // Shares the angle's row. For kind 1 that is row 2, just below the header and footer,
        // which take the same right-hand columns in rows 0 and 1.
        addRightPair(grid, row, correction, correctionEdit, 120);
        ++row;
    } else if (kind == 2) {
        auto *correction = new SLabel(tr("Knife correction"), content);
        correction->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        correction->setFixedWidth(120);
        correction->setWordWrap(true);
        correctionEdit = fieldEdit(content);
        leftRow(correction, correctionEdit);
        ++row;
    }
    ++row; // the empty row

    feedEdit = fieldEdit(content);
    leftRow(new SLabel(tr("Feed"), content), feedEdit);
    feedZLabel = new SLabel(tr("Feed Z"), content);
    feedZEdit = fieldEdit(content);
    addRightPair(grid, row, feedZLabel, feedZEdit);
    ++row;
    heightLabel = new SLabel(tr("Working Height"), content);
    heightEdit = fieldEdit(content);
    leftRow(heightLabel, heightEdit);
    ++row;

    vibrationLabel = new SLabel(tr("Vibration"), content);
    vibrationCheck = new QCheckBox(content);
    vibrationOnEdit = fieldEdit(content, 60);
    vibrationOffEdit = fieldEdit(content, 60);
    auto *vibration = new QHBoxLayout;
    vibration->addWidget(vibrationCheck);
    vibration->addWidget(vibrationOnEdit);
    vibration->addWidget(vibrationOffEdit);
    vibration->addStretch(1);
    grid->addWidget(vibrationLabel, row, 0);
    grid->addLayout(vibration, row, 1, 1, 3);

    headerEdit = fieldEdit(content);
    addRightPair(grid, 0, new SLabel(tr("Header"), content), headerEdit);
    footerEdit = fieldEdit(content);
    addRightPair(grid, 1, new SLabel(tr("Footer"), content), footerEdit);
    stretchGrid(grid, row, true);

    // Connected only where the box exists, because the slot reads noLiftCheck without a null test.
    if (noLiftCheck)
        connect(noLiftCheck, &QCheckBox::stateChanged, this, &KTabDxfKnife::updateNoToolLift);
}

void KTabDxfKnife::updateNoToolLift(int state)
{
    Q_UNUSED(state);
    const int twoAxis =
        applyNoToolLift({liftEdit, liftLabel, feedZEdit, feedZLabel, heightEdit, heightLabel}) ? 1
                                                                                               : 0;
    if (auto *cnc = zelCore())
        cnc->dxf_tech_data.knife_no_tool_lift = twoAxis;
}

void KTabDxfKnife::showEvent(QShowEvent *event)
{
    NWidget::showEvent(event);
    ZelCNC *cnc = zelCore();
    // A changed state emits stateChanged, which runs updateNoToolLift and so sets the row
    // visibility too; an equal state emits nothing and leaves the rows as they are.
    if (noLiftCheck && cnc)
        noLiftCheck->setChecked(cnc->dxf_tech_data.knife_no_tool_lift != 0);
}

void KTabDxfKnife::hideEvent(QHideEvent *event)
{
    // Goes straight to NWidget, past KToolTab::hideEvent, so the base's storing of the lift does
    // not run for this page.
    NWidget::hideEvent(event);
    ZelCNC *cnc = zelCore();
    if (noLiftCheck && cnc)
        cnc->dxf_tech_data.knife_no_tool_lift = noLiftCheck->isChecked() ? 1 : 0;
}
