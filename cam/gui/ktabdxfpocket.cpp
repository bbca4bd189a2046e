/*
 * Builds the pocket page from plain left-hand rows, except for the finishing row, which is put
 * together by hand because its label carries a check box. Setting liftEdit makes KToolTab store
 * the lift when the page is hidden.
 */
#include <cam/gui/ktabdxfpocket.h>

#include <screen/slabel.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>

KTabDxfPocket::KTabDxfPocket(QWidget *parent) : KToolTab(parent)
{
    QGridLayout *grid = buildScrolledGrid(scrollArea, content);
    liftEdit = addFieldRow(grid, 0, content, tr("Tool lift"));
    bottomEdit = addFieldRow(grid, 1, content, tr("Pocket Bottom"));
    cutDepthEdit = addFieldRow(grid, 2, content, tr("Cut Depth"));
    toolDiameterEdit = addFieldRow(grid, 3, content, tr("Tool Diameter"));
    auto *finishing = new QHBoxLayout;
    finishing->addWidget(new SLabel(tr("Finishing"), content));
    finishingCheck = new QCheckBox(content);
    finishing->addWidget(finishingCheck);
    grid->addLayout(finishing, 4, 0);
    finishCutEdit = fieldEdit(content);
    // Spans columns 1 and 2 like the fields made by addFieldRow, so it lines up with the rows
    // above and below.
    grid->addWidget(finishCutEdit, 4, 1, 1, 2);
    feedEdit = addFieldRow(grid, 5, content, tr("Feed"));
    stretchGrid(grid, 5, false);
}
