/*
 * Builds a page with a single feed row inside a scroll area that KToolTab keeps at page size.
 */
#include <cam/gui/ktabdxflaser.h>

#include <QGridLayout>
#include <QLineEdit>
#include <QScrollArea>

KTabDxfLaser::KTabDxfLaser(QWidget *parent) : KToolTab(parent)
{
    QGridLayout *grid = buildScrolledGrid(scrollArea, content);
    feedEdit = addFieldRow(grid, 0, content, tr("Feed"));
    stretchGrid(grid, 0, false);
}
