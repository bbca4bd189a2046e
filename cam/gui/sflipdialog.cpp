#include <cam/gui/sflipdialog.h>

#include <cam/gui/popupbuttons.h>

SFlipDialog::SFlipDialog(QWidget *parent) : KWidget(parent, true)
{
    layOutAcceptCancel(this, acceptButton, cancelButton);
}
