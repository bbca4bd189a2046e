#include <cam/gui/sflipdialog.h>

#include <cam/gui/flipwidget.h>
#include <cam/gui/popupbuttons.h>

#include <QBoxLayout>

SFlipDialog::SFlipDialog(QWidget *parent) : KWidget(parent, true)
{
    auto *layout = new QVBoxLayout(this);
    flipWidget = new FlipWidget(this);
    layout->addWidget(flipWidget, 1);
    auto *row = new QHBoxLayout;
    layout->addLayout(row);
    row->addStretch(1);
    addAcceptCancel(this, row, acceptButton, cancelButton);
}
