/*
 * Leaves its accept and cancel buttons to layOutAcceptCancel() to arrange.
 */
#include <cam/sflipdialog.h>

#include <cam/popupbuttons.h>

SFlipDialog::SFlipDialog(QWidget *parent) : KWidget(parent, true)
{
    layOutAcceptCancel(this, acceptButton, cancelButton);
}
