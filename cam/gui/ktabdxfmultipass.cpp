/*
 * Builds a page of four left-hand rows in a scroll area. Setting the inherited liftEdit opts the
 * page into the lift storing of KToolTab::hideEvent, while the other fields are only created here.
 */
#include <cam/gui/ktabdxfmultipass.h>

#include <QGridLayout>
#include <QLineEdit>
#include <QScrollArea>

KTabDxfMultiPass::KTabDxfMultiPass(QWidget *parent) : KToolTab(parent)
{
    QGridLayout *grid = buildScrolledGrid(scrollArea, content);
    liftEdit = addFieldRow(grid, 0, content, tr("Tool lift"));
    thicknessEdit = addFieldRow(grid, 1, content, tr("Material thickness"));
    cutDepthEdit = addFieldRow(grid, 2, content, tr("Cut Depth"));
    feedEdit = addFieldRow(grid, 3, content, tr("Feed"));
    stretchGrid(grid, 3, false);
}
