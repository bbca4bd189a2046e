/*
 * Builds a page of two rows, lift and feed; filling liftEdit is what lets KToolTab::hideEvent
 * store the lift.
 */
#include <cam/gui/ktabdxflaserpointer.h>

#include <QGridLayout>
#include <QLineEdit>
#include <QScrollArea>

KTabDxfLaserPointer::KTabDxfLaserPointer(QWidget *parent) : KToolTab(parent)
{
    QGridLayout *grid = buildScrolledGrid(scrollArea, content);
    liftEdit = addFieldRow(grid, 0, content, tr("Laser Pointer lift"));
    feedEdit = addFieldRow(grid, 1, content, tr("Feed"));
    stretchGrid(grid, 1, false);
}
