#include <process/gui/torchimagemanagewidget.h>

TorchImageManageWidget::TorchImageManageWidget(QWidget *parent) : NWidget(parent) {}
