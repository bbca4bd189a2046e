/*
 * Builds a page of four left-hand rows in a scroll area; the inherited liftEdit is set, so
 * KToolTab::hideEvent can store the lift once liftVariable is positive.
 */
#include <cam/gui/ktabdxfsinglepass.h>

#include <QGridLayout>
#include <QLineEdit>
#include <QScrollArea>

KTabDxfSinglePass::KTabDxfSinglePass(QWidget *parent) : KToolTab(parent)
{
    QGridLayout *grid = buildScrolledGrid(scrollArea, content);
    liftEdit = addFieldRow(grid, 0, content, tr("Tool lift"));
    // The axis letter is not translated.
    zEdit = addFieldRow(grid, 1, content, QStringLiteral("Z"));
    feedEdit = addFieldRow(grid, 2, content, tr("Feed"));
    feedZEdit = addFieldRow(grid, 3, content, tr("Feed Z"));
    stretchGrid(grid, 3, false);
}
